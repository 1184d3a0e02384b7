#pragma once
// Private to the configuration service: a list read from the data-access layer, handed back to its
// matching release call when the holder goes, on every path out of the function that read it.

#include "csysteminfo.h"

template<typename List, void (CSystemInfo::*Release)(List *)>
class DbList
{
public:
    DbList(CSystemInfo *database, List *list)
        : m_database(database)
        , m_list(list)
    {
    }
    ~DbList()
    {
        if (m_list)
            (m_database->*Release)(m_list);
    }
    DbList(const DbList &) = delete;
    DbList &operator=(const DbList &) = delete;

    explicit operator bool() const { return m_list != nullptr; }
    int count() const { return m_list && m_list->count > 0 ? m_list->count : 0; }
    auto *items() const { return m_list && m_list->count > 0 ? m_list->items : nullptr; }
    const auto &operator[](int index) const { return m_list->items[index]; }

private:
    CSystemInfo *m_database;
    List *m_list;
};

using DeviceList = DbList<DT_DEVICE_PARAM_LIST, &CSystemInfo::ReleaseDeviceParamList>;
using ChannelList = DbList<DT_CHANNEL_PARAM_LIST, &CSystemInfo::ReleaseChannelParamList>;
using StorageList = DbList<DT_STORAGE_INFO_LIST, &CSystemInfo::ReleaseStorageInfoList>;
using UserList = DbList<DT_USER_INFO_LIST, &CSystemInfo::ReleaseUserInfo>;
using RightsList = DbList<DT_USER_CHANNEL_RIGHTS_LIST, &CSystemInfo::ReleaseChannelRightsList>;
using ServerList = DbList<DT_SERVER_INFO_LIST, &CSystemInfo::ReleaseServerParamList>;
