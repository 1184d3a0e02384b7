#pragma once
// The storage records a page lists, read once. A page that shows every camera reads all storage
// records in one go (105) and finds each camera's records through a hash of the channel keys;
// reading them camera by camera (104 each) cost some twenty times more with 256 cameras. A page
// that shows one camera reads that camera's records alone when it asks for them.
//
// forEachRecord() gives exactly what a 104 read with the same filter gives: the records whose
// channel key equals the filter's key byte for byte, in list order, none for an empty key;
// records of a channel no page asks for are never given.

#include "dtrecords.h"
#include "service/cdatalist.h"

#include <QByteArray>
#include <QHash>
#include <QVarLengthArray>

#include <functional>

class StorageByChannel
{
public:
    enum class Read {
        AllAtOnce, // one read of every record now, for a page that lists every camera
        PerChannel, // one read per forEachRecord(), for a page that lists one camera
    };

    explicit StorageByChannel(Read read);
    StorageByChannel(const StorageByChannel &) = delete;
    StorageByChannel &operator=(const StorageByChannel &) = delete;

    // Calls `visit` with each record of the channel whose key `filter` holds (its channel key
    // field; the rest is not looked at).
    void forEachRecord(const DT_STORAGE_INFO &filter,
        const std::function<void(const DT_STORAGE_INFO &record)> &visit) const;

private:
    const bool m_allAtOnce;
    // Every record when read all at once; else empty.
    const CDataList<DT_STORAGE_INFO_LIST> m_all;
    // Channel key bytes -> indexes into m_all, in list order (a key is normally unique).
    QHash<QByteArray, QVarLengthArray<int, 1>> m_byKey;
};
