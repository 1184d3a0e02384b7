#pragma once
// An item delegate for item views with tall rows: every row is 25 pixels taller than the style's
// own row, and an editor opens with its own initial content instead of the model's value (the
// delegate loads nothing into it). Painting and writing an editor's value back are the base's.

#include "quellonglobal.h"

#include <QItemDelegate>

class QUELLON_EXPORT MyItemDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit MyItemDelegate(QObject *parent = nullptr);
    ~MyItemDelegate() override;

    // Width 0 (the view decides), height the base's size hint height + 25.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
};
