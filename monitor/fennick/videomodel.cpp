/*
 * Presents a borrowed tree of CTreeNodeInfo nodes to Qt views without a copy: an index holds its
 * node as internal pointer, and nodeOf() turns it back, with the invalid index standing for the
 * root. The root itself is never a row, so index(), parent() and rowCount() must agree that its
 * children are the top level. The static functions gather cameras and build icons and drag data
 * without a model instance, so that other models can share them.
 */
#include "videomodel.h"

#include <cclient.h>

#include <QIcon>
#include <QMimeData>

namespace {

// Skerrin's tree icons; they resolve once the resource library is loaded and are null before.
QIcon nodeIcon(const CTreeNodeInfo *node)
{
    switch (node->GetTreeNodeType()) {
    case TREE_NODE_DEVICE:
        return QIcon(QStringLiteral(":/Resources/images/Logic/tree-folder.png"));
    case TREE_NODE_CAMERA:
        return QIcon(node->isDisabled()
                ? QStringLiteral(":/Resources/images/Logic/expander-video-offline.png")
                : QStringLiteral(":/Resources/images/Logic/expander-video.png"));
    default:
        return QIcon();
    }
}

// Walks depth-first, which gives the cameras in tree order. A camera ends its branch, so nodes
// below it are not visited. The node must not be null; camerasUnder() checks that.
void collectCameras(CTreeNodeInfo *node, QVector<CTreeNodeInfo *> &cameras)
{
    if (node->GetTreeNodeType() == TREE_NODE_CAMERA) {
        cameras.append(node);
        return;
    }
    for (CTreeNodeInfo *child : node->children())
        collectCameras(child, cameras);
}

} // namespace

VideoModel::VideoModel(QObject *parent)
    : QAbstractItemModel(parent)
{
}

VideoModel::~VideoModel() = default;

QString VideoModel::cameraMimeType()
{
    return QStringLiteral("application/x-orvane-camera-guids");
}

QVector<CTreeNodeInfo *> VideoModel::camerasUnder(CTreeNodeInfo *node)
{
    QVector<CTreeNodeInfo *> cameras;
    if (node)
        collectCameras(node, cameras);
    return cameras;
}

QMimeData *VideoModel::cameraMimeData(const QVector<CTreeNodeInfo *> &cameras)
{
    if (cameras.isEmpty())
        return nullptr;
    // Each key ends with a newline, the last one too: keys "a" and "b" give "a\nb\n", so a reader
    // that splits on newlines gets an empty last part.
    QByteArray keys;
    for (const CTreeNodeInfo *camera : cameras) {
        keys += camera->guid();
        keys += '\n';
    }
    auto *mime = new QMimeData;
    mime->setData(cameraMimeType(), keys);
    return mime;
}

QIcon VideoModel::iconFor(const CTreeNodeInfo *node)
{
    return node ? nodeIcon(node) : QIcon();
}

void VideoModel::reSetDeviceTreeNode(CTreeNodeInfo *root)
{
    // The reset makes views drop their indexes, whose internal pointers lead into the old tree.
    beginResetModel();
    m_root = root;
    endResetModel();
}

void VideoModel::reSetFromClient()
{
    const CClient *client = CClient::GetInstence();
    reSetDeviceTreeNode(client ? client->GetDeviceTree() : nullptr);
}

QVector<CTreeNodeInfo *> VideoModel::nodeList(const QModelIndex &index) const
{
    // Without a root, an index kept from an earlier tree is turned away before its pointer is
    // followed.
    if (!m_root || !index.isValid() || index.model() != this)
        return {};
    return camerasUnder(static_cast<CTreeNodeInfo *>(index.internalPointer()));
}

void VideoModel::setEvent(__tagDtEventInfo *event, int a, int b)
{
    static_cast<void>(event);
    static_cast<void>(a);
    static_cast<void>(b);
}

// The result is null for an invalid index on an empty model, so callers that dereference it check
// m_root first. A valid index is not checked against the model: its pointer is taken as a node.
CTreeNodeInfo *VideoModel::nodeOf(const QModelIndex &index) const
{
    if (!index.isValid())
        return m_root;
    return static_cast<CTreeNodeInfo *>(index.internalPointer());
}

QModelIndex VideoModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!m_root || column != 0 || (parent.isValid() && parent.column() != 0))
        return {};
    // The row is passed on without a range check here; a null child becomes an invalid index.
    CTreeNodeInfo *child = nodeOf(parent)->child(row);
    return child ? createIndex(row, 0, child) : QModelIndex();
}

QModelIndex VideoModel::parent(const QModelIndex &child) const
{
    if (!m_root || !child.isValid())
        return {};
    CTreeNodeInfo *parentNode = nodeOf(child)->parent();
    // Children of the root have no parent index, because index() hands out none for the root.
    // Returning one would add a level that views could not reach from the top.
    if (!parentNode || parentNode == m_root)
        return {};
    // The row is the parent's own place among its siblings, not the child's, so that this index
    // equals the one index() gives for the same node.
    return createIndex(parentNode->row(), 0, parentNode);
}

int VideoModel::rowCount(const QModelIndex &parent) const
{
    // By Qt's convention for trees, only column 0 has children.
    if (!m_root || (parent.isValid() && parent.column() != 0))
        return 0;
    return nodeOf(parent)->childCount();
}

int VideoModel::columnCount(const QModelIndex &parent) const
{
    static_cast<void>(parent);
    return 1;
}

QVariant VideoModel::data(const QModelIndex &index, int role) const
{
    if (!m_root || !index.isValid())
        return {};
    const CTreeNodeInfo *node = nodeOf(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return node->name();
    case Qt::DecorationRole:
        return iconFor(node);
    default:
        return {};
    }
}

Qt::ItemFlags VideoModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList VideoModel::mimeTypes() const
{
    return { cameraMimeType() };
}

QMimeData *VideoModel::mimeData(const QModelIndexList &indexes) const
{
    // A dragged device brings its cameras; a camera picked twice (itself and through its device)
    // goes once.
    QVector<CTreeNodeInfo *> cameras;
    for (const QModelIndex &index : indexes) {
        for (CTreeNodeInfo *camera : nodeList(index)) {
            // Order follows the first pick: with a device holding c1 and c2, picking c2 and then
            // the device gives c2, c1.
            if (!cameras.contains(camera))
                cameras.append(camera);
        }
    }
    return cameraMimeData(cameras);
}

#include "moc_videomodel.cpp"
