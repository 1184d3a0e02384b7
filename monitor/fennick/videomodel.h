#pragma once
// The shared camera-tree model: CClient's device tree (devices, their cameras). Each index
// carries its CTreeNodeInfo as internal pointer. Cameras can be dragged: the MIME data
// (cameraMimeType()) holds their keys, one per line; a dragged device brings its cameras.
//
// The model does not own the tree. Whoever destroys the tree it shows (CClient::DestroyInstence)
// resets the model first or right after (reSetFromClient()), before the event loop runs again.

#include "fennickglobal.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QVector>

class CTreeNodeInfo;
struct __tagDtEventInfo;

class FENNICK_EXPORT VideoModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit VideoModel(QObject *parent = nullptr);
    ~VideoModel() override;

    // Resets the model onto `root` (not owned; null empties it).
    void reSetDeviceTreeNode(CTreeNodeInfo *root);
    // Resets onto the device tree of CClient::GetInstence(), or empties the model without one.
    void reSetFromClient();

    // The camera nodes under `index` (the node itself when it is a camera), in tree order.
    QVector<CTreeNodeInfo *> nodeList(const QModelIndex &index) const;
    // Accepted and not interpreted: the event is opaque to the model.
    void setEvent(__tagDtEventInfo *event, int a, int b);

    QModelIndex index(
        int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;

    // Shared with the camera search list, so that both drag the same data.
    static QString cameraMimeType();
    // Null for an empty list; the caller owns the result (a drag takes it).
    static QMimeData *cameraMimeData(const QVector<CTreeNodeInfo *> &cameras);
    // The camera nodes in `node`'s subtree, `node` itself when it is a camera.
    static QVector<CTreeNodeInfo *> camerasUnder(CTreeNodeInfo *node);
    // A device's folder, an enabled or a switched-off camera; null for other nodes.
    static QIcon iconFor(const CTreeNodeInfo *node);

private:
    CTreeNodeInfo *nodeOf(const QModelIndex &index) const;

    CTreeNodeInfo *m_root = nullptr;
};
