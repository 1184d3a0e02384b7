#include "treeviewcombobox.h"

#include <QAbstractItemView>
#include <QEvent>

TreeViewComboBox::TreeViewComboBox(QWidget *parent)
    : QComboBox(parent)
{
    // QComboBox emits activated() for a click or Enter/Return in the popup right after it has
    // closed the popup; a close without activation emits nothing.
    connect(this, &QComboBox::activated, this, &TreeViewComboBox::onActivated);
}

TreeViewComboBox::~TreeViewComboBox() = default;

void TreeViewComboBox::showPopup()
{
    m_closedAt = QPersistentModelIndex();
    QComboBox::showPopup();
    // The pick is a persistent index: after a model reset or the removal of its row it is
    // invalid, and a plain index kept from before would hand freed or wrong data to the view.
    if (m_current.isValid())
        view()->setCurrentIndex(m_current);
}

void TreeViewComboBox::hidePopup()
{
    // Hovering moves the view's current item, so what is current now is only a candidate: it is
    // picked when the close turns out to be an activation (onActivated). Escape and a click
    // outside close the popup the same way and must not pick the hovered item.
    const QPersistentModelIndex underPopup(view()->currentIndex());
    QComboBox::hidePopup();
    m_closedAt = underPopup;
}

bool TreeViewComboBox::event(QEvent *event)
{
    // The closed box activates on its own keys and wheel, moving along the top level. A candidate
    // left by a popup closed without activation must not be picked by such an activation. (While
    // the popup is open its keys reach the box through keyPressEvent, not here.)
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::Wheel)
        m_closedAt = QPersistentModelIndex();
    return QComboBox::event(event);
}

void TreeViewComboBox::onActivated()
{
    const QModelIndex picked = m_closedAt;
    m_closedAt = QPersistentModelIndex();
    // An activation of the closed box (keys, wheel) moves within the top level only and is the
    // base's business; only a popup activation picks from the tree.
    if (picked.isValid())
        setTreeViewCurrentIndex(picked);
}

void TreeViewComboBox::setTreeViewCurrentIndex(const QModelIndex &index)
{
    if (!index.isValid() || index == m_current)
        return;
    m_current = index;
    // The box shows the item at the current row below the root: point the root at the item's
    // parent to show it, then return to the top level so the popup shows the whole tree.
    setRootModelIndex(index.parent());
    setCurrentIndex(index.row());
    setRootModelIndex(QModelIndex());
    emit treeViewIndexChanged(index);
}
