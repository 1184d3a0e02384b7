#include "tabwidget.h"

#include "tabbar.h"

#include <QPushButton>
#include <QStyleOptionTabWidgetFrame>

TabWidget::TabWidget(QWidget *parent)
    : QTabWidget(parent)
    , m_addBtn(new QPushButton(this))
{
    m_addBtn->setProperty("buttonType", QStringLiteral("typeIconBtn"));
    m_addBtn->setObjectName(QStringLiteral("addNewTabBtn"));
    m_addBtn->setToolTip(tr("New Tab"));
    m_addBtn->hide();
    connect(m_addBtn, &QPushButton::clicked, this, &TabWidget::tabAddRequested);

    auto *bar = new TabBar;
    bar->setUsesScrollButtons(true);
    // The bar is not "closable" in QTabBar's sense (its close buttons are ours), so setTabBar does
    // not relay its close requests: this is the one relay.
    connect(bar, &QTabBar::tabCloseRequested, this, &QTabWidget::tabCloseRequested);
    connect(bar, &TabBar::tabIndependentRequested, this, &TabWidget::tabIndependentRequested);
    connect(bar, &TabBar::tabLayoutChanged, this, &TabWidget::onTabLayoutChanged);
    setTabBar(bar);
}

TabWidget::~TabWidget() = default;

void TabWidget::setTabBarVisible(bool visible)
{
    tabBar()->setVisible(visible);
    m_addBtn->setVisible(visible);
}

void TabWidget::initStyleOption(QStyleOptionTabWidgetFrame *option) const
{
    QTabWidget::initStyleOption(option);
    // The style gives the bar at most the width left beside the corner widgets: counting the add
    // button (bar height square) and its gap as part of the right corner keeps the button inside
    // the widget however many tabs there are. Without a visible bar there is nothing to reserve.
    const int side = option->tabBarSize.height();
    if (side > 0) {
        QSize &corner = option->rightCornerWidgetSize;
        corner.setWidth(qMax(corner.width(), 0) + side + 5);
    }
}

void TabWidget::onTabLayoutChanged()
{
    const QRect bar = tabBar()->geometry();
    m_addBtn->setFixedSize(bar.height(), bar.height());
    m_addBtn->move(bar.left() + bar.width() - 1 + 5, bar.top());
    m_addBtn->show();
    m_addBtn->raise();
}
