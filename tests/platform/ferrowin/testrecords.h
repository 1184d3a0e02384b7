#pragma once
// Records for the data-access tests: patterned ones for byte-exact round trips and plain ones
// with readable keys for the filter and delete fixtures.

#include "dtrecords.h"
#include "dttextfield.h"

#include <QByteArray>
#include <QList>

#include <cstring>

namespace TestRecords {

// Every byte set from `seed`, never 0: reserved ranges are non-zero and text fields have no
// terminator at all, so nothing can be lost or added unseen.
template<class Record>
Record patterned(int seed)
{
    Record record;
    auto *bytes = reinterpret_cast<unsigned char *>(&record);
    for (std::size_t i = 0; i < sizeof(Record); ++i)
        bytes[i]
            = static_cast<unsigned char>(1 + (i * 31 + static_cast<std::size_t>(seed) * 17) % 251);
    return record;
}

// Writes a key text and its terminator and leaves the rest of the field as it was (patterned
// bytes after the terminator must come back too).
template<std::size_t N>
void putKey(char (&field)[N], const QByteArray &key)
{
    std::memcpy(field, key.constData(), static_cast<std::size_t>(key.size()));
    field[key.size()] = '\0';
}

template<class Record>
QByteArray bytesOf(const Record &record)
{
    return QByteArray(reinterpret_cast<const char *>(&record), sizeof(Record));
}

template<class Record>
QByteArray bytesOf(const QList<Record> &records)
{
    QByteArray bytes;
    for (const Record &record : records)
        bytes += bytesOf(record);
    return bytes;
}

inline DT_DEVICE_PARAM device(
    const QByteArray &key, const QByteArray &owner, const QString &name = QString())
{
    DT_DEVICE_PARAM record {};
    DtText::setBytes(record.guid, key);
    DtText::setBytes(record.ownerGuid, owner);
    DtText::set(record.name, name.isEmpty() ? QString::fromLatin1(key) : name);
    record.vendor = 13;
    record.deviceType = 201;
    return record;
}

inline DT_CHANNEL_PARAM channel(const QByteArray &key, const QByteArray &deviceKey, int index = 0)
{
    DT_CHANNEL_PARAM record {};
    DtText::setBytes(record.key, key);
    DtText::setBytes(record.deviceKey, deviceKey);
    DtText::set(record.name, QString::fromLatin1(key));
    record.index = index;
    record.kind = 200;
    DtText::setBytes(record.state.key, key);
    record.state.created = 1;
    return record;
}

inline DT_STORAGE_INFO storage(const QByteArray &channelKey)
{
    DT_STORAGE_INFO record {};
    DtText::setBytes(record.channelGuid, channelKey);
    record.retentionMinutes = 7200;
    record.recordMode = 1;
    return record;
}

inline DT_USER_INFO user(const QByteArray &key, const QString &name,
    const QByteArray &password = QByteArray(), int type = 2)
{
    DT_USER_INFO record {};
    DtText::setBytes(record.guid, key);
    DtText::set(record.name, name);
    DtText::setBytes(record.password, password);
    record.userType = type;
    DtText::setBytes(record.accessGuid, key);
    return record;
}

inline DT_USER_CHANNEL_RIGHTS rights(
    const QByteArray &key, const QByteArray &channelKey, const QByteArray &userKey)
{
    DT_USER_CHANNEL_RIGHTS record {};
    DtText::setBytes(record.key, key);
    DtText::setBytes(record.channelGuid, channelKey);
    DtText::setBytes(record.userGuid, userKey);
    std::memset(&record.cameraAccess, 1, 19);
    return record;
}

inline DT_ARCHIVE_INFO archive(const QByteArray &key, const char *time)
{
    DT_ARCHIVE_INFO record {};
    DtText::setBytes(record.key, key);
    DtText::setBytes(record.time, time);
    return record;
}

inline DT_SCHEDULES_INFO schedule(const QByteArray &key, const QString &name)
{
    DT_SCHEDULES_INFO record {};
    DtText::setBytes(record.key, key);
    DtText::set(record.name, name);
    return record;
}

} // namespace TestRecords
