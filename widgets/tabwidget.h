#pragma once
// A QTabWidget whose tabs each carry an "Independent Window" and a "Close Tab" button (see
// TabBar), followed by a "New Tab" button at the end of the bar. It only reports: a press on a
// tab's close button emits the base's tabCloseRequested(index), its other button
// tabIndependentRequested(index), and the add button tabAddRequested(). Removing or detaching a
// page is the receiver's work; nothing here changes the tabs.
//
// The add button ("addNewTabBtn", buttonType "typeIconBtn") stays hidden until the bar lays out
// its tabs for the first time; from then on every layout of the bar shows it, height x height,
// five pixels past the bar's last column. The bar is laid out narrower by that much, so a bar
// full of tabs scrolls them and the button stays inside the widget, next to the bar's scroll
// arrows. Its look comes from the application's style sheet.

#include "quellonglobal.h"

#include <QTabWidget>

class QPushButton;

class QUELLON_EXPORT TabWidget : public QTabWidget
{
    Q_OBJECT

public:
    explicit TabWidget(QWidget *parent = nullptr);
    ~TabWidget() override;

    // Shows or hides the bar and the add button together.
    void setTabBarVisible(bool visible);

signals:
    void tabIndependentRequested(int index);
    void tabAddRequested();

protected:
    // Reserves the add button's room at the bar's end (see above).
    void initStyleOption(QStyleOptionTabWidgetFrame *option) const override;

protected slots:
    void onTabLayoutChanged();

private:
    QPushButton *m_addBtn;
};
