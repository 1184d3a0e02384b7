#pragma once
// A flat list of the cameras of a device tree, for the camera search. Each index carries its
// camera's CTreeNodeInfo as internal pointer; the tree is not owned (see VideoModel). Cameras
// drag as from the camera tree.

#include "fennickglobal.h"

#include <QAbstractListModel>
#include <QVector>

class CTreeNodeInfo;

class FENNICK_EXPORT VideoListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit VideoListModel(QObject *parent = nullptr);
    ~VideoListModel() override;

    // Resets onto the cameras under `root` (not owned; null empties the list).
    void reSetDeviceTreeNode(CTreeNodeInfo *root);
    // Shows only the cameras whose name contains `text`, case-insensitively; "" shows all.
    void setFilter(const QString &text);
    // The camera nodes of `index` (its own node for a camera row).
    QVector<CTreeNodeInfo *> nodeList(const QModelIndex &index) const;

    QModelIndex index(
        int row, int column = 0, const QModelIndex &parent = QModelIndex()) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;

private:
    void applyFilter();

    QVector<CTreeNodeInfo *> m_cameras; // every camera under the root, in tree order
    QVector<CTreeNodeInfo *> m_shown;
    QString m_filter;
};
