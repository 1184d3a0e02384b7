#pragma once
// The alarm table's model: six columns with headers over a vector of alarms it does not own.
// The cells answer no role (which field a column shows is not decided); the rows follow the
// vector's size. When the vector is the store's, the model watches the store: once the store is
// released the model forgets the vector and has no rows, so a view never reads freed alarms. It
// does not follow a later store by itself.

#include "movrelglobal.h"

#include <dtrecords.h>

#include <QAbstractTableModel>
#include <QMetaObject>
#include <QPointer>
#include <QStringList>
#include <QVector>

class AlarmDataManager;

class MOVREL_EXPORT AlarmModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit AlarmModel(QObject *parent = nullptr);
    ~AlarmModel() override;

    // Resets the model onto alarms (not owned; it must outlive its use here unless it is the
    // store's vector). Null is ignored and keeps the current vector.
    void setAlarmData(QVector<__tagDtAlarmData> *alarms);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void forgetReleasedStore();

    QStringList m_headers;
    QVector<__tagDtAlarmData> *m_alarms = nullptr;
    // The store m_alarms belongs to, if any. Cleared as soon as the store starts to go, before
    // its destroyed() reaches forgetReleasedStore.
    QPointer<AlarmDataManager> m_store;
    bool m_readsStore = false;
    QMetaObject::Connection m_storeWatch;
};
