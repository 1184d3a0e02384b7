/*
 * Decides in editorEvent() whether a mouse release may flip a cell's check state, and writes the
 * flip through the model's setData(). Other events return false without reaching the base class,
 * so its own toggling never runs.
 */
#include "qcheckboxdelegate.h"

#include <QEvent>

QCheckBoxDelegate::QCheckBoxDelegate(int lower, int upper, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_lower(lower)
    , m_upper(upper)
{
}

QCheckBoxDelegate::~QCheckBoxDelegate() = default;

void QCheckBoxDelegate::setCheckRule(int skippedColumn, int dependentMode)
{
    m_skippedColumn = skippedColumn;
    m_dependentMode = dependentMode;
}

bool QCheckBoxDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
    const QStyleOptionViewItem &option, const QModelIndex &index)
{
    Q_UNUSED(option);
    const int column = index.column();
    if (column == m_skippedColumn)
        return false;
    if (m_dependentMode > 0 && (column == 5 || column == 6)
        && !index.siblingAtColumn(4).data(Qt::CheckStateRole).toBool())
        return false;
    // Both bounds are exclusive: with lower 1 and upper 8, columns 2 to 7 can toggle.
    if (column <= m_lower || column >= m_upper)
        return false;
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const bool set = index.data(Qt::CheckStateRole).toBool();
    return model->setData(index, set ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

#include "moc_qcheckboxdelegate.cpp"
