/*
 * Keeps two lists of borrowed node pointers, the cameras gathered from the tree and those whose
 * names pass the filter, and serves its rows from the second. Both setters rebuild the shown list
 * inside a model reset, because rows and internal pointers handed out before may no longer match.
 * Icons, MIME type and drag data come from VideoModel's static functions.
 */
#include "videolistmodel.h"

#include "videomodel.h"

#include <cclient.h>

#include <QMimeData>

VideoListModel::VideoListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

VideoListModel::~VideoListModel() = default;

void VideoListModel::reSetDeviceTreeNode(CTreeNodeInfo *root)
{
    beginResetModel();
    m_cameras = VideoModel::camerasUnder(root);
    // The filter text outlives the old tree and applies to the new one at once.
    applyFilter();
    endResetModel();
}

void VideoListModel::setFilter(const QString &text)
{
    beginResetModel();
    m_filter = text;
    applyFilter();
    endResetModel();
}

// Call this between beginResetModel() and endResetModel(), since it changes the row count without
// row signals. With cameras "Gate 1" and "Yard", the filter "gate" leaves one row; m_cameras keeps
// both, so clearing the filter needs no new tree walk.
void VideoListModel::applyFilter()
{
    m_shown.clear();
    for (CTreeNodeInfo *camera : qAsConst(m_cameras)) {
        if (m_filter.isEmpty() || camera->name().contains(m_filter, Qt::CaseInsensitive))
            m_shown.append(camera);
    }
}

QVector<CTreeNodeInfo *> VideoListModel::nodeList(const QModelIndex &index) const
{
    // A row from another model would pick an unrelated camera here, hence the model check;
    // isValid() already rules out negative rows.
    if (!index.isValid() || index.model() != this || index.row() >= m_shown.size())
        return {};
    return { m_shown.at(index.row()) };
}

QModelIndex VideoListModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || column != 0 || row < 0 || row >= m_shown.size())
        return {};
    return createIndex(row, 0, m_shown.at(row));
}

int VideoListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant VideoListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.model() != this || index.row() >= m_shown.size())
        return {};
    const CTreeNodeInfo *camera = m_shown.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return camera->name();
    case Qt::DecorationRole:
        return VideoModel::iconFor(camera);
    default:
        return {};
    }
}

Qt::ItemFlags VideoListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList VideoListModel::mimeTypes() const
{
    return { VideoModel::cameraMimeType() };
}

QMimeData *VideoListModel::mimeData(const QModelIndexList &indexes) const
{
    QVector<CTreeNodeInfo *> cameras;
    for (const QModelIndex &index : indexes) {
        for (CTreeNodeInfo *camera : nodeList(index)) {
            if (!cameras.contains(camera))
                cameras.append(camera);
        }
    }
    return VideoModel::cameraMimeData(cameras);
}

#include "moc_videolistmodel.cpp"
