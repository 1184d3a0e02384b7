#pragma once
// A flat list of the views of every view group, in tree order: one column, no children. Each
// index carries its view's CTreeNodeInfo as internal pointer. The shared instance
// (pvViewGroupListModel()) also tells when the view groups were saved (dataSaved()).

#include "fennickglobal.h"

#include <QAbstractListModel>
#include <QVector>

class CTreeNodeInfo;

class FENNICK_EXPORT ViewGroupListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit ViewGroupListModel(QObject *parent = nullptr);
    ~ViewGroupListModel() override;

    // Resets onto the views under `root` (not owned; null empties the list). `editable` is
    // accepted and not interpreted: views are not renamed here. The filter is kept.
    void reSetViewGroupTreeNode(CTreeNodeInfo *root, bool editable);
    // Shows only the views whose name contains `text`, case-insensitively; "" shows all.
    void setFilter(const QString &text);
    // The row of the view whose key is `guid` among the shown rows, or an invalid index (also
    // for an empty key or a valid parent).
    QModelIndex findByGUID(const QString &guid, const QModelIndex &parent = QModelIndex()) const;
    // The key text of a view node's record; empty for null.
    static QString viewGuid(const CTreeNodeInfo *view);

    QModelIndex index(
        int row, int column = 0, const QModelIndex &parent = QModelIndex()) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

signals:
    void dataSaved();

private:
    void applyFilter();

    CTreeNodeInfo *m_root = nullptr;
    QVector<CTreeNodeInfo *> m_views; // every view under m_root
    QVector<CTreeNodeInfo *> m_shown; // the views that pass the filter
    QString m_filter;
};
