#pragma once
// The alarm page's processing panel: a head with the title and an arrow button, over a row of
// processing states (radio buttons), an idea field and OK/Reset. The arrow button collapses the
// row; the panel starts collapsed. Nothing is connected to the states or the buttons yet: the
// panel records nothing.

#include <QFrame>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class AlarmProcessWidget : public QFrame
{
    Q_OBJECT

public:
    explicit AlarmProcessWidget(QWidget *parent = nullptr);
    ~AlarmProcessWidget() override;

public slots:
    // On: collapsed (content hidden, the arrow at the bottom of the head, tool tip "Expand");
    // off: expanded (content shown, the arrow at the top, tool tip "Callapse").
    void onMinBtnToggled(bool checked);

private:
    QGridLayout *m_headLayout;
    QLabel *m_titleLabel;
    QPushButton *m_minBtn;
    QWidget *m_content;
    QRadioButton *m_settledRadio;
    QRadioButton *m_unsettledRadio;
    QRadioButton *m_processingRadio;
    QRadioButton *m_mistakeRadio;
    QRadioButton *m_ignoreRadio;
    QLabel *m_ideaLabel;
    QLineEdit *m_ideaEdit;
    QPushButton *m_okBtn;
    QPushButton *m_resetBtn;
};
