#pragma once
// A list read through the data-access layer, handed back to its matching release call when the
// holder goes out of scope, so every list is released once on every way out of a function. No
// instance of the layer, a read that matched nothing, and a read that failed all give an empty
// list; failed() tells a failed read (or no instance) from "nothing matched".

#include "csysteminfo.h"

#include <type_traits>

// The release call that belongs to each kind of list.
inline auto releaseFor(DT_DEVICE_PARAM_LIST *)
{
    return &CSystemInfo::ReleaseDeviceParamList;
}
inline auto releaseFor(DT_CHANNEL_PARAM_LIST *)
{
    return &CSystemInfo::ReleaseChannelParamList;
}
inline auto releaseFor(DT_STORAGE_INFO_LIST *)
{
    return &CSystemInfo::ReleaseStorageInfoList;
}
inline auto releaseFor(DT_SCHEDULES_INFO_LIST *)
{
    return &CSystemInfo::ReleaseSchedulesInfoList;
}
inline auto releaseFor(DT_USER_INFO_LIST *)
{
    return &CSystemInfo::ReleaseUserInfo;
}
inline auto releaseFor(DT_USER_CHANNEL_RIGHTS_LIST *)
{
    return &CSystemInfo::ReleaseChannelRightsList;
}
inline auto releaseFor(DT_SERVER_INFO_LIST *)
{
    return &CSystemInfo::ReleaseServerParamList;
}
inline auto releaseFor(DT_ARCHIVE_INFO_LIST *)
{
    return &CSystemInfo::ReleaseArchiveParamList;
}

template<typename List>
class CDataList
{
public:
    using Item = std::remove_pointer_t<decltype(List::items)>;

    // Built right after the read that gave `list`, before any other read.
    CDataList(CSystemInfo *db, List *list)
        : m_db(db)
        , m_list(list)
        , m_failed(!db || (!list && db->LastReadFailed()))
    {
    }
    ~CDataList()
    {
        if (m_db && m_list)
            (m_db->*releaseFor(m_list))(m_list);
    }
    CDataList(const CDataList &) = delete;
    CDataList &operator=(const CDataList &) = delete;

    explicit operator bool() const { return m_list != nullptr; }
    // The database could not be read: the list is empty, but that says nothing about what is
    // stored.
    bool failed() const { return m_failed; }
    int count() const { return m_list && m_list->count > 0 ? m_list->count : 0; }
    bool isEmpty() const { return count() == 0; }
    Item *items() const { return count() > 0 ? m_list->items : nullptr; }
    const Item &operator[](int index) const { return m_list->items[index]; }
    const Item *begin() const { return items(); }
    const Item *end() const { return begin() + count(); }

private:
    CSystemInfo *m_db;
    List *m_list;
    bool m_failed;
};

// Reads through the process's data-access instance (CSystemInfo::GetInstence()).
namespace DataAccess {

CDataList<DT_DEVICE_PARAM_LIST> devices(int request, const DT_DEVICE_PARAM *filter, int count);
CDataList<DT_CHANNEL_PARAM_LIST> channels(int request, const DT_CHANNEL_PARAM *filter, int count);
CDataList<DT_STORAGE_INFO_LIST> storage(int request, const DT_STORAGE_INFO *filter, int count);
CDataList<DT_SCHEDULES_INFO_LIST> schedules(
    int request, const DT_SCHEDULES_INFO *filter, int count);
CDataList<DT_ARCHIVE_INFO_LIST> archives(int request, const DT_ARCHIVE_INFO *filter, int count);
CDataList<DT_USER_INFO_LIST> users(int request, const DT_USER_INFO *filter, int count);
CDataList<DT_USER_CHANNEL_RIGHTS_LIST> channelRights(
    int request, const DT_USER_CHANNEL_RIGHTS *filter, int count);

} // namespace DataAccess
