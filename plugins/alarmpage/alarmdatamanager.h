#pragma once
// The process-wide alarm store: the newest 200 alarms, oldest first, held by value. The monitor
// logic pushes every alarm it receives through addAlarm on the GUI thread; pages read the vector
// after alarmDataChanged(). The store lives from the first instance() until ReleaseInstance(),
// and the vector behind alarmDatas() lives exactly as long; a later instance() makes a new,
// empty store that earlier pages are not connected to.

#include "movrelglobal.h"

#include <dtrecords.h>
#include <logthrottle.h>

#include <QObject>
#include <QVector>

class MOVREL_EXPORT AlarmDataManager : public QObject
{
    Q_OBJECT

public:
    // The store, created without parent on the first call.
    static AlarmDataManager *instance();
    // Deletes the store, if any. Its alarms and the vector handed out by alarmDatas() go with it.
    static void ReleaseInstance();

    // Stores a copy of the whole record, dropping the oldest alarm once 200 are stored, and emits
    // alarmDataChanged(). Null does nothing. The record is filled outside, so its GUID text is
    // read only within its 104 bytes. Writes the debug line "addAlarm(),size:..,guid:..,type:.."
    // for at most 5 alarms at once and 4 a second after that; the next line written after some
    // were held back ends with ",not logged before:N".
    void addAlarm(const __tagDtAlarmData *alarm);
    // The stored alarms, oldest first; valid for the store's life.
    QVector<__tagDtAlarmData> *alarmDatas();

signals:
    void alarmDataChanged();

private:
    friend class AlarmModel;

    explicit AlarmDataManager(QObject *parent = nullptr);
    ~AlarmDataManager() override;

    // The live store whose vector `alarms` is, or null: lets a model watch the store it reads.
    static AlarmDataManager *storeOf(const QVector<__tagDtAlarmData> *alarms);

    QVector<__tagDtAlarmData> m_alarmDatas;
    Orvane::LogThrottle m_debugLines;

    static AlarmDataManager *_instance;
};
