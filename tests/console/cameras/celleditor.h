#pragma once
// Opens a delegate's editor on a cell the way a view does (create, then fill from the cell),
// without a view; the test owns the editor. Null when the cell has no editor of that class.

#include <QAbstractItemDelegate>
#include <QStyleOptionViewItem>

#include <memory>

template<typename Editor>
std::unique_ptr<Editor> openCellEditor(QAbstractItemDelegate &delegate, const QModelIndex &index)
{
    std::unique_ptr<QWidget> widget(delegate.createEditor(nullptr, QStyleOptionViewItem(), index));
    std::unique_ptr<Editor> editor(qobject_cast<Editor *>(widget.get()));
    if (!editor)
        return nullptr;
    widget.release();
    delegate.setEditorData(editor.get(), index);
    return editor;
}
