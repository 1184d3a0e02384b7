/*
 * Flattens a view-group tree into a list of its view nodes and shows those whose names pass the
 * filter. A new root walks the tree again, while a new filter only rescans the gathered list; both
 * work inside a model reset. The nodes are borrowed and kept as plain pointers between resets, so
 * the model must be given another root, or null, before a destroyed tree's rows are read again.
 */
#include "viewgrouplistmodel.h"

#include <cclient.h>
#include <dttextfield.h>

namespace {

// A view ends its branch; any other node is only passed through, so groups at any depth add their
// views but no row of their own. The node must not be null.
void collectViews(CTreeNodeInfo *node, QVector<CTreeNodeInfo *> &views)
{
    if (node->GetTreeNodeType() == TREE_NODE_VIEW) {
        views.append(node);
        return;
    }
    for (CTreeNodeInfo *child : node->children())
        collectViews(child, views);
}

} // namespace

ViewGroupListModel::ViewGroupListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

ViewGroupListModel::~ViewGroupListModel() = default;

QString ViewGroupListModel::viewGuid(const CTreeNodeInfo *view)
{
    // The key comes out of a fixed-width record: never read past its 48 bytes.
    return view ? DtText::get(view->GetViewInfo()->guid) : QString();
}

void ViewGroupListModel::reSetViewGroupTreeNode(CTreeNodeInfo *root, bool editable)
{
    beginResetModel();
    m_root = root;
    static_cast<void>(editable);
    // collectViews() only appends, so the old tree's views have to go first; with a null root the
    // list then stays empty.
    m_views.clear();
    if (m_root)
        collectViews(m_root, m_views);
    applyFilter();
    endResetModel();
}

void ViewGroupListModel::setFilter(const QString &text)
{
    beginResetModel();
    m_filter = text;
    applyFilter();
    endResetModel();
}

void ViewGroupListModel::applyFilter()
{
    m_shown.clear();
    for (CTreeNodeInfo *view : qAsConst(m_views)) {
        if (m_filter.isEmpty() || view->name().contains(m_filter, Qt::CaseInsensitive))
            m_shown.append(view);
    }
}

// Searches the shown rows from the top, so a view hidden by the filter is not found, and of two
// views with the same key the upper one wins.
QModelIndex ViewGroupListModel::findByGUID(const QString &guid, const QModelIndex &parent) const
{
    // An empty key names no view (a view read without one must not be picked by a missing entry).
    if (parent.isValid() || guid.isEmpty())
        return {};
    for (int row = 0; row < m_shown.size(); ++row) {
        if (viewGuid(m_shown.at(row)) == guid)
            return createIndex(row, 0, m_shown.at(row));
    }
    return {};
}

QModelIndex ViewGroupListModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || column != 0 || row < 0 || row >= m_shown.size())
        return {};
    return createIndex(row, 0, m_shown.at(row));
}

int ViewGroupListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant ViewGroupListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.model() != this || index.row() >= m_shown.size())
        return {};
    const CTreeNodeInfo *view = m_shown.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    // The name answers the edit role too, but rows stay read-only: the flags inherited from Qt's
    // list model do not include ItemIsEditable.
    case Qt::EditRole:
    case Qt::ToolTipRole:
        return view->name();
    default:
        return {};
    }
}

#include "moc_viewgrouplistmodel.cpp"
