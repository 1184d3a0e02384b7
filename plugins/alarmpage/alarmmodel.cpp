/*
 * Presents a vector of alarms owned elsewhere as table rows under fixed headers. setAlarmData
 * chooses the vector and, when it is the store's, ties the model to the store's destruction;
 * rowCount relies on that tie before it dereferences the vector. Cells stay empty and read-only.
 */
#include "alarmmodel.h"

#include "alarmdatamanager.h"

#include <QSize>

AlarmModel::AlarmModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_headers({ tr("ID"), tr("Processing Status"), tr("Alarm Type"), tr("Alarm Time"),
          tr("Device"), tr("Channel") })
{
}

AlarmModel::~AlarmModel() = default;

void AlarmModel::setAlarmData(QVector<__tagDtAlarmData> *alarms)
{
    if (!alarms)
        return;

    // Needed even when the vector is the same one: it grows and drops entries without row signals,
    // so the reset is what makes a view ask for the size again.
    beginResetModel();
    // Without this, repeated calls would pile up connections, and the end of an earlier store
    // would clear a vector set since.
    QObject::disconnect(m_storeWatch);
    m_alarms = alarms;
    m_store = AlarmDataManager::storeOf(alarms);
    // Kept apart from m_store, which is null both for a foreign vector and for a released store.
    m_readsStore = !m_store.isNull();
    if (m_readsStore) {
        m_storeWatch
            = connect(m_store.data(), &QObject::destroyed, this, &AlarmModel::forgetReleasedStore);
    }
    endResetModel();
}

void AlarmModel::forgetReleasedStore()
{
    // The store's alarms are gone already; the guard in rowCount answers 0 meanwhile.
    beginResetModel();
    m_alarms = nullptr;
    m_readsStore = false;
    endResetModel();
}

int AlarmModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_alarms)
        return 0;
    // A store's vector is read only while the store lives.
    if (m_readsStore && m_store.isNull())
        return 0;
    return int(m_alarms->size());
}

int AlarmModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant AlarmModel::data(const QModelIndex &index, int role) const
{
    Q_UNUSED(index);
    Q_UNUSED(role);
    return QVariant();
}

bool AlarmModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Q_UNUSED(index);
    Q_UNUSED(value);
    Q_UNUSED(role);
    return false;
}

QVariant AlarmModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_headers.size())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return m_headers.at(section);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case Qt::SizeHintRole:
        return QSize(150, 30);
    default:
        return QVariant();
    }
}

Qt::ItemFlags AlarmModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}
