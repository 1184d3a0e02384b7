#pragma once
// The floors' read of a page that lists every camera's storage: the channels and every storage
// record in one read each, matched by channel key through a hash. `makeRow(channel, record)`
// turns each camera that has a record into the page's row; cameras without one are left out, as
// the pages leave them out.

#include "benchfloor.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "service/cdatalist.h"

#include <QByteArray>
#include <QHash>

#include <vector>

template<typename MakeRow>
std::vector<PlainRowsModel::Row> camerasWithStorage(MakeRow makeRow)
{
    const DT_CHANNEL_PARAM filter {};
    const DT_STORAGE_INFO storageFilter {};
    const auto channels = DataAccess::channels(DT_REQ_DEVICE_GET_ALL, &filter, 0);
    const auto stored = DataAccess::storage(DT_REQ_STORAGE_GET_ALL, &storageFilter, 0);
    QHash<QByteArray, const DT_STORAGE_INFO *> byKey;
    byKey.reserve(stored.count());
    for (const DT_STORAGE_INFO &record : stored)
        byKey.insert(DtText::bytes(record.channelGuid), &record);
    std::vector<PlainRowsModel::Row> rows;
    for (const DT_CHANNEL_PARAM &channel : channels) {
        if (const DT_STORAGE_INFO *record = byKey.value(DtText::bytes(channel.key)))
            rows.push_back(makeRow(channel, *record));
    }
    return rows;
}
