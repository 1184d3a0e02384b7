#include "myitemdelegate.h"

MyItemDelegate::MyItemDelegate(QObject *parent)
    : QItemDelegate(parent)
{
}

MyItemDelegate::~MyItemDelegate() = default;

QSize MyItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // QRect::bottom() - top() is the height less one: + 26 makes the row 25 pixels taller.
    return QSize(0, option.rect.bottom() - option.rect.top() + 26);
}

void MyItemDelegate::setEditorData(QWidget *, const QModelIndex &) const { }
