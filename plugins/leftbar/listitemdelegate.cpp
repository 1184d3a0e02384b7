/*
 * Fixes the row height of a list and supplies a line editor with a length limit; painting and
 * writing the edited text back stay with QStyledItemDelegate.
 */
#include "listitemdelegate.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {

constexpr int RowHeight = 25;

} // namespace

ListItemDelegate::ListItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

ListItemDelegate::~ListItemDelegate() = default;

void ListItemDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
}

QSize ListItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    static_cast<void>(index);
    return QSize(option.rect.width(), RowHeight);
}

QWidget *ListItemDelegate::createEditor(
    QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    static_cast<void>(option);
    static_cast<void>(index);
    auto *editor = new QLineEdit(parent);
    // The editor owns the validator and deletes it. A 22nd typed character is refused; the field
    // may be emptied while typing, but that counts as unfinished input, not as acceptable.
    editor->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^.{1,21}$")), editor));
    return editor;
}

void ListItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *lineEdit = qobject_cast<QLineEdit *>(editor);
    // Any other editor type casts to null and is left unfilled.
    if (!index.isValid() || !lineEdit)
        return;
    lineEdit->setText(index.data(Qt::DisplayRole).toString());
}
