/*
 * Gives each inserted tab a pair of buttons and turns a press on either into a signal carrying the
 * tab's present index. tabInserted builds the pair and makes the bar the event filter of both;
 * eventFilter recognises them by object name and asks tabOfButton which tab they stand on.
 */
#include "tabbar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>

namespace {
QPushButton *makeTabButton(const QString &name, const QString &toolTip, QWidget *parent)
{
    // The name is more than a hook for style sheets: eventFilter tells the two buttons apart by
    // it.
    auto *button = new QPushButton(parent);
    button->setProperty("buttonType", QStringLiteral("typeToolBtn"));
    button->setObjectName(name);
    button->setToolTip(toolTip);
    button->setFixedSize(16, 16);
    return button;
}
} // namespace

TabBar::TabBar(QWidget *parent)
    : QTabBar(parent)
{
}

TabBar::~TabBar() = default;

bool TabBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return QTabBar::eventFilter(watched, event);

    auto *button = qobject_cast<QWidget *>(watched);
    if (!button)
        return QTabBar::eventFilter(watched, event);

    const QString name = watched->objectName();
    if (name == QLatin1String("independentBtn") || name == QLatin1String("closeTabBtn")) {
        // A negative index means that no tab lies under the button; the press then goes on to it
        // instead of being swallowed.
        const int index = tabOfButton(button);
        if (index >= 0) {
            if (name == QLatin1String("independentBtn"))
                emit tabIndependentRequested(index);
            else
                emit tabCloseRequested(index);
            return true;
        }
    }
    return QTabBar::eventFilter(watched, event);
}

void TabBar::tabInserted(int index)
{
    auto *holder = new QWidget(this);
    auto *layout = new QHBoxLayout(holder);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    QPushButton *independent
        = makeTabButton(QStringLiteral("independentBtn"), tr("Independent Window"), holder);
    QPushButton *close = makeTabButton(QStringLiteral("closeTabBtn"), tr("Close Tab"), holder);
    independent->installEventFilter(this);
    close->installEventFilter(this);
    layout->addWidget(independent);
    layout->addWidget(close);

    setTabButton(index, QTabBar::RightSide, holder);
    setTabData(index, QVariant::fromValue<qulonglong>(reinterpret_cast<quintptr>(holder)));
}

void TabBar::tabRemoved(int)
{
    // QTabBar deletes the removed tab's holder with its buttons.
}

void TabBar::tabLayoutChange()
{
    emit tabLayoutChanged();
}

// The tab under the button's top-left corner: tabs move (insertion, removal, drag), so the index
// is found at the moment of the press rather than remembered.
int TabBar::tabOfButton(QWidget *button) const
{
    // tabAt expects bar coordinates, but the button lies inside its holder, so its corner goes
    // through screen coordinates: a button at (0, 0) in a holder at (120, 4) of the bar is looked
    // up at (120, 4).
    return tabAt(mapFromGlobal(button->mapToGlobal(QPoint(0, 0))));
}
