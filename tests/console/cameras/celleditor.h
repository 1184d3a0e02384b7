#pragma once
// Opens a delegate's editor on a cell the way a view does (create, then fill from the cell),
// without a view; the test owns the editor. Null when the cell has no editor of that class.

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QStyleOptionViewItem>
#include <QTest>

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

// The texts of a combo box's items, in order.
inline QStringList itemsOf(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// Adds the schedule `name` in an open schedule editor (a row's "Edit") and saves it, as the
// administrator does: "New", the name, "OK".
inline void addScheduleInEditor(QWidget *editor, const QString &name)
{
    QTest::mouseClick(editor->findChild<QPushButton *>("newButton"), Qt::LeftButton);
    auto *field = editor->findChild<QLineEdit *>("nameEdit");
    field->selectAll();
    QTest::keyClicks(field, name);
    QTest::mouseClick(editor->findChild<QPushButton *>("okButton"), Qt::LeftButton);
}
