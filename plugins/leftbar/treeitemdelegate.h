#pragma once
// The look of the left bar's camera tree: full-width rows painted by hand, separated by lines,
// with the skin's branch arrows (pvSkinMgr(), "LeftBar") left of a row that has children. The
// colours come from a hidden TreeItemDelegateColors child of the delegate's parent widget, named
// "treeItemDelegateColors", which the application's style sheet sets (the monitor logic's skin
// does); until then they are invalid colours, which Qt paints black.
//
// The row spans the parent widget's width (the left bar's), and the second line is drawn at the
// parent's height - 1.

#include "zentaroglobal.h"

#include <QPointer>
#include <QStyledItemDelegate>

class TreeItemDelegateColors;

class ZENTARO_EXPORT TreeItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TreeItemDelegate(QObject *parent = nullptr);
    ~TreeItemDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    // The option's width, 25 high.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    // Belongs to the parent widget; the delegate deletes it only when there is none.
    QPointer<TreeItemDelegateColors> m_colors;
};
