/*
 * Compares what a camera's row shows with its stored record and overwrites the record's field only
 * on a difference. Both functions return true only when they wrote something, so the caller can
 * add up the results to decide whether to save.
 */
#include "storagerecordedit.h"

#include "dtshared.h"
#include "dttextfield.h"

#include <cstring>

namespace StorageRecordEdit {

bool updateText(char *field, std::size_t width, const QString &value)
{
    if (DtText::get(field, width) == value)
        return false;
    const QByteArray utf8 = value.toUtf8();
    // One byte of the width stays free for the terminating zero, and the limit counts UTF-8 bytes,
    // not characters: with a width of 8, seven ASCII letters fit but four two-byte letters do not.
    if (std::size_t(utf8.size()) > width - 1) {
        qWarning("A path of %d bytes does not fit the storage record; the stored one is kept",
            int(utf8.size()));
        return false;
    }
    DtText::setBytes(field, width, utf8);
    return true;
}

bool updateSchedule(DT_STORAGE_INFO &record, int mode, const QString &shown,
    const CDataList<DT_SCHEDULES_INFO_LIST> &schedules, const QString &translatedAlways)
{
    const bool scheduled = mode != DT_RECORD_MODE_ALWAYS && mode != DT_RECORD_MODE_NEVER;
    const QString wanted = scheduled ? shown : QString();
    if (DtText::get(record.schedule.name) == wanted)
        return false;
    const QString stored = wanted == translatedAlways ? QStringLiteral(DT_SCHEDULE_ALWAYS) : wanted;
    for (const DT_SCHEDULES_INFO &schedule : schedules) {
        if (stored.isEmpty()) {
            std::memset(&record.schedule, 0, sizeof record.schedule);
            return true;
        }
        if (DtText::get(schedule.name) == stored) {
            record.schedule = schedule;
            return true;
        }
    }
    return false;
}

} // namespace StorageRecordEdit
