#pragma once
// Alarm records as the monitor logic fills them, for the alarm page's tests.

#include <dtrecords.h>

#include <QByteArray>
#include <QString>

#include <cstring>

namespace AlarmRecords {

// A zeroed record with a GUID and a type; the other fields carry a pattern so that a store that
// copies less than the whole record shows.
inline DT_ALARM_DATA alarm(const QString &guid, int type = 1)
{
    DT_ALARM_DATA record;
    std::memset(&record, 0, sizeof record);
    const QByteArray text = guid.toUtf8().left(int(sizeof record.guid) - 1);
    std::memcpy(record.guid, text.constData(), size_t(text.size()));
    std::memcpy(record.deviceGuid, "device-key", 10);
    std::memcpy(record.deviceName, "Hall \xe2\x80\x93 east", 12);
    record.alarmType = type;
    record.channel = 3;
    record.value3 = -7;
    record.time = 1767225600;
    for (size_t i = 0; i < sizeof record.reserved2; ++i)
        record.reserved2[i] = uint8_t(i * 7 + 1);
    return record;
}

inline QString guidOf(const DT_ALARM_DATA &record)
{
    return QString::fromUtf8(record.guid, int(qstrnlen(record.guid, sizeof record.guid)));
}

} // namespace AlarmRecords
