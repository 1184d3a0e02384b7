#pragma once
// How a page writes a camera's row back into a copy of its stored storage record: each helper
// changes the field only when the row differs and says whether it did, so a save writes only the
// records that changed and every byte the page does not show stays as read.

#include "dtrecords.h"
#include "dttextfield.h"
#include "service/cdatalist.h"

#include <QByteArray>
#include <QHash>

#include <QString>

namespace StorageRecordEdit {

// The first row of each channel key, as a save looks rows up once per stored record.
template<typename Model, typename Row>
QHash<QByteArray, Row *> rowsByKey(const Model *model)
{
    QHash<QByteArray, Row *> rows;
    rows.reserve(model->count());
    for (int row = model->count() - 1; row >= 0; --row)
        rows.insert(DtText::bytes(model->item(row)->info.channelGuid), model->item(row));
    return rows;
}

// Sets `field` to `value` when they differ; true when it did.
template<typename T, typename V>
bool setIfChanged(T &field, const V &value)
{
    if (field == static_cast<T>(value))
        return false;
    field = static_cast<T>(value);
    return true;
}

// Flags are compared as on or off: a stored flag byte other than 1 that the row shows as on is
// no change and stays as read.
inline bool updateFlag(uint8_t &field, bool value)
{
    if ((field != 0) == value)
        return false;
    field = value ? 1 : 0;
    return true;
}

// A text that does not fit the field whole is not written: a cut path would name another folder.
// The pages refuse such paths where they enter a row; this keeps the stored one if any got there.
bool updateText(char *field, std::size_t width, const QString &value);
template<std::size_t N>
bool updateText(char (&field)[N], const QString &value)
{
    return updateText(field, N, value);
}

// Makes the record's embedded schedule the one the row shows. `shown` is the row's schedule
// name as displayed (`translatedAlways` for the built-in one); the record keeps no schedule when
// `mode` records always or never. Names are compared as they stand: under a translated
// interface a camera on "ALWAYS" differs here and takes the list's "ALWAYS" record again.
bool updateSchedule(DT_STORAGE_INFO &record, int mode, const QString &shown,
    const CDataList<DT_SCHEDULES_INFO_LIST> &schedules, const QString &translatedAlways);

} // namespace StorageRecordEdit
