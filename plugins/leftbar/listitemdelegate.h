#pragma once
// The look of the left bar's flat lists (views, camera search): rows 25 pixels high, and a name
// editor that takes 1 to 21 characters.

#include "zentaroglobal.h"

#include <QStyledItemDelegate>

class ZENTARO_EXPORT ListItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ListItemDelegate(QObject *parent = nullptr);
    ~ListItemDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    // The option's width, 25 high.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // A QLineEdit child of `parent` that accepts 1 to 21 characters.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    // The editor starts with the item's display text.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
};
