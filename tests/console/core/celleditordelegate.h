#pragma once
// A delegate that edits its cells with one of the composite editors, as the recording and storage
// pages do: the editor gets the cell's text with setText() and gives it back with text() when the
// delegate commits.

#include "core/qeditbox.h"
#include "core/qpatheditbutton.h"

#include <QStyledItemDelegate>

class CellEditorDelegate : public QStyledItemDelegate
{
public:
    enum Kind { Duration, Folder };

    CellEditorDelegate(Kind kind, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_kind(kind)
    {
    }

    QWidget *createEditor(
        QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        if (m_kind == Duration)
            return new QEditBox(parent);
        return new QPathEditButton(QString(), parent);
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QString value = index.data(Qt::EditRole).toString();
        if (auto *duration = qobject_cast<QEditBox *>(editor))
            duration->setText(value);
        else if (auto *path = qobject_cast<QPathEditButton *>(editor))
            path->setText(value);
    }
    void setModelData(
        QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *duration = qobject_cast<QEditBox *>(editor))
            model->setData(index, duration->text(), Qt::EditRole);
        else if (auto *path = qobject_cast<QPathEditButton *>(editor))
            model->setData(index, path->text(), Qt::EditRole);
    }

private:
    Kind m_kind;
};
