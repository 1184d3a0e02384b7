/*
 * Hands out the storage records of one channel, either from a single read indexed by key in the
 * constructor or from a fresh read in each forEachRecord() call.
 */
#include "storagebychannel.h"

#include "dttextfield.h"

namespace {

CDataList<DT_STORAGE_INFO_LIST> readAll(StorageByChannel::Read read)
{
    if (read != StorageByChannel::Read::AllAtOnce)
        return { nullptr, nullptr };
    DT_STORAGE_INFO filter {};
    return DataAccess::storage(DT_REQ_STORAGE_GET_ALL, &filter, 0);
}

} // namespace

StorageByChannel::StorageByChannel(Read read)
    : m_allAtOnce(read == Read::AllAtOnce)
    , m_all(readAll(read))
{
    m_byKey.reserve(m_all.count());
    // Ascending indexes keep the list order: keys A, B, A give 0 and 2 for A and 1 for B.
    for (int i = 0; i < m_all.count(); ++i)
        m_byKey[DtText::bytes(m_all[i].channelGuid)].append(i);
}

void StorageByChannel::forEachRecord(const DT_STORAGE_INFO &filter,
    const std::function<void(const DT_STORAGE_INFO &record)> &visit) const
{
    // The layer compares the key's bytes up to its first NUL and selects nothing by an empty one.
    const QByteArray key = DtText::bytes(filter.channelGuid);
    if (key.isEmpty())
        return;
    if (!m_allAtOnce) {
        // The list lives only for this loop, so `visit` must not keep a reference to the record.
        for (const DT_STORAGE_INFO &record : DataAccess::storage(DT_REQ_STORAGE_GET, &filter, 1))
            visit(record);
        return;
    }
    const auto found = m_byKey.constFind(key);
    if (found == m_byKey.cend())
        return;
    for (const int index : *found)
        visit(m_all[index]);
}
