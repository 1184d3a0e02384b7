#pragma once
// Unsaved-changes bar: the yellow strip an editing page shows once it holds changes. It shows the
// time of the latest change and asks whether to save; the page decides what the answer means.

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

class CSaveTip : public QWidget
{
    Q_OBJECT
public:
    // Hidden until the first showTip().
    explicit CSaveTip(QWidget *parent = nullptr);
    ~CSaveTip() override;

    // Shows the bar with the current time; pages call it on every change they notice.
    void showTip();

signals:
    // True for "Yes", false for "No". Emitted before the bar hides, so a page that saves in its
    // slot has finished when the bar disappears.
    void saveCfg(bool save);

public slots:
    void selSave();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showTime();
    // Caps the question at two lines of the bar's font.
    void limitMessage();
    // Shows the question in the message's width: whole when two lines hold it, else its first
    // line and a second one that ends in "...".
    void fitMessage();

    QLabel *m_time;
    QLabel *m_message = nullptr;
    QString m_question;
    QPushButton *m_yes;
    QPushButton *m_no;
};
