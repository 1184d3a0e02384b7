/*
 * Paints tree rows entirely by itself: background, border lines, branch arrow, icon, then text,
 * each over the one before. Colours come from a hidden helper widget made in the constructor; the
 * page's size comes from the delegate's parent when that is a widget. Without the helper, paint
 * draws nothing.
 */
#include "treeitemdelegate.h"

#include "treeitemdelegatecolors.h"

#include <pvaccess.h>
#include <skinmgr.h>

#include <QIcon>
#include <QPainter>

namespace {

constexpr int RowHeight = 25;

} // namespace

TreeItemDelegate::TreeItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
    , m_colors(new TreeItemDelegateColors(qobject_cast<QWidget *>(parent)))
{
    m_colors->setObjectName(QStringLiteral("treeItemDelegateColors"));
    m_colors->setGeometry(0, 0, 0, 0);
    m_colors->hide();
}

TreeItemDelegate::~TreeItemDelegate()
{
    // A widget parent deletes the helper with its children; only a helper without parent is
    // deleted here.
    if (m_colors && !m_colors->parent())
        delete m_colors.data();
}

void TreeItemDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!m_colors)
        return;
    // Hidden, so never polished by showing: the style sheet's colours arrive only through this.
    m_colors->ensurePolished();
    const auto *page = qobject_cast<const QWidget *>(parent());
    // QRect::right() is x + width - 1, so a row at 0 and 200 wide gives 199, and the 1 restores
    // 200.
    const int pageWidth = page ? page->width() : option.rect.right() + 1;
    const int pageHeight = page ? page->height() : option.rect.bottom() + 1;

    painter->save();

    // Starts at 0 rather than at the item's x, so the colour also covers the indentation. Moving
    // the top keeps the bottom: 25 high becomes 24.
    QRect row(0, option.rect.y(), pageWidth, option.rect.height());
    row.setTop(row.top() + 1);
    const bool selected = option.state & QStyle::State_Selected;
    const bool highlighted = selected || (option.state & QStyle::State_MouseOver);
    painter->fillRect(row, highlighted ? m_colors->itemHoverBkColor() : m_colors->itemBkColor());

    painter->setPen(QPen(
        QBrush(m_colors->itemBorderColor()), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->drawLine(0, row.top(), pageWidth, row.top());
    painter->drawLine(0, pageHeight - 1, pageWidth, pageHeight - 1);

    if (option.state & QStyle::State_Children) {
        // Lies in the indentation left of the item: for an item at x 40 it spans 20 to 33, 15 high
        // in a row of 25.
        QRect arrow = option.rect.adjusted(-20, 5, 0, -5);
        arrow.setWidth(14);
        const QString file = (option.state & QStyle::State_Open)
            ? QStringLiteral("tree-arrow-open.png")
            : QStringLiteral("tree-arrow-close.png");
        const QPixmap pixmap
            = pvSkinMgr()->getPixmap(QStringLiteral("LeftBar"), file, QSize(), -1, -1);
        if (!pixmap.isNull())
            painter->drawPixmap(arrow, pixmap);
    }

    const QVariant decoration = index.data(Qt::DecorationRole);
    if (decoration.userType() == QMetaType::QIcon) {
        const QRect iconCell = option.rect.adjusted(1, 6, 0, -5);
        const QSize iconSize(20, 14);
        const QPixmap icon
            = qvariant_cast<QIcon>(decoration).pixmap(iconSize, QIcon::Normal, QIcon::Off);
        if (!icon.isNull())
            painter->drawPixmap(QRect(iconCell.topLeft(), iconSize), icon);
    }

    painter->setPen(selected ? m_colors->selectTextColor() : m_colors->textColor());
    painter->setFont(option.font);
    // The icon ends 21 from the item's left, so 25 leaves a gap of 4; items without an icon keep
    // the same indent.
    painter->drawText(option.rect.adjusted(25, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
        index.data(Qt::DisplayRole).toString());

    painter->restore();
}

QSize TreeItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    static_cast<void>(index);
    return QSize(option.rect.width(), RowHeight);
}
