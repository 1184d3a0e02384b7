#include "myitemdelegate.h"

MyItemDelegate::MyItemDelegate(QObject *parent)
    : QItemDelegate(parent)
{
}

MyItemDelegate::~MyItemDelegate() = default;

QSize MyItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The row's own height comes from the base's size hint (text, icon and check box in the
    // option's font and style, or the model's size hint): a view asks before it lays the row out,
    // so option.rect is still empty here and says nothing about the row.
    return QSize(0, QItemDelegate::sizeHint(option, index).height() + 25);
}

void MyItemDelegate::setEditorData(QWidget *, const QModelIndex &) const { }
