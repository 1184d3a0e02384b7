#pragma once
// Internal to the widget library: the head of a ToolBoxItem. A checkable title button
// ("headerLabel", 32 px high) with the small button ("searchBtn" or "addBtn", 30 x 30) over its
// right end, and under them the search panel (50 px high: "Search" and the line edit "lineEdit").
// The library sets no icons or colours: the application's style sheet addresses these names and
// the class name ToolBoxItemHead (also the context of its translations).

#include "toolboxitem.h"

#include <QFrame>

class QLineEdit;
class QPushButton;

class ToolBoxItemHead : public QFrame
{
    Q_OBJECT

public:
    ToolBoxItemHead(
        const QString &title, ToolBoxItemHeadButtonRole role, QWidget *parent = nullptr);
    ~ToolBoxItemHead() override;

    void setSelected(bool selected);

    // Turns a press or double click on the title button into clicked() and consumes it, so the
    // mouse never toggles the title's check state.
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void searchTextChanged(const QString &text);
    void buttonClicked(int btnRole);
    void clicked();

protected slots:
    // A search button opens or closes the search panel; every role reports the click.
    void onBtnClicked();

private:
    int m_role;
    QPushButton *m_titleButton;
    QPushButton *m_smallButton;
    QWidget *m_searchPanel;
    QLineEdit *m_searchEdit;
};
