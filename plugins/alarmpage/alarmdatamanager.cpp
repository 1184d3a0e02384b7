#include "alarmdatamanager.h"

#include <QByteArray>
#include <QtDebug>

namespace {

// The store keeps the newest alarms only, so a device that keeps raising alarms cannot grow it
// without end.
constexpr int kMaxAlarms = 200;

} // namespace

AlarmDataManager *AlarmDataManager::_instance = nullptr;

AlarmDataManager::AlarmDataManager(QObject *parent)
    : QObject(parent)
{
    m_alarmDatas.reserve(kMaxAlarms);
}

AlarmDataManager::~AlarmDataManager() = default;

AlarmDataManager *AlarmDataManager::instance()
{
    if (!_instance)
        _instance = new AlarmDataManager(nullptr);
    return _instance;
}

void AlarmDataManager::ReleaseInstance()
{
    AlarmDataManager *store = _instance;
    // Cleared first, so that nothing reached from the destruction finds a half-destroyed store.
    _instance = nullptr;
    delete store;
}

AlarmDataManager *AlarmDataManager::storeOf(const QVector<__tagDtAlarmData> *alarms)
{
    if (_instance && alarms == &_instance->m_alarmDatas)
        return _instance;
    return nullptr;
}

void AlarmDataManager::addAlarm(const __tagDtAlarmData *alarm)
{
    if (!alarm)
        return;

    // One line per alarm while alarms come at a human pace; under a flood a few a second, the
    // first line after a pause saying how many were not written.
    qint64 leftOut = 0;
    if (m_debugLines.allow(&leftOut)) {
        // The GUID field may arrive without its NUL: never read past its 104 bytes.
        const QByteArray guid(alarm->guid, int(qstrnlen(alarm->guid, sizeof alarm->guid)));
        if (leftOut == 0) {
            qDebug("addAlarm(),size:%d,guid:%s,type:%d", int(m_alarmDatas.size()), guid.constData(),
                int(alarm->alarmType));
        } else {
            qDebug("addAlarm(),size:%d,guid:%s,type:%d,not logged before:%lld",
                int(m_alarmDatas.size()), guid.constData(), int(alarm->alarmType), leftOut);
        }
    }

    if (m_alarmDatas.size() >= kMaxAlarms)
        m_alarmDatas.removeFirst();
    m_alarmDatas.append(*alarm);
    emit alarmDataChanged();
}

QVector<__tagDtAlarmData> *AlarmDataManager::alarmDatas()
{
    return &m_alarmDatas;
}
