#pragma once
// The shared camera-tree model: CClient's device tree (devices, their cameras). Each index
// carries its CTreeNodeInfo as internal pointer. Cameras can be dragged (their keys as MIME data).

#include "fennickglobal.h"

#include <QAbstractItemModel>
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

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;

private:
    CTreeNodeInfo *m_root = nullptr;
};
