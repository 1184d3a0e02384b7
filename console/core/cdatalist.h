#pragma once
// A list read through the data-access layer, handed back with its release call when the object
// goes out of scope, so every list is released once on every way out of a function. No instance
// of the layer, or a read that matched nothing, gives an empty list.

#include "csysteminfo.h"

#include <type_traits>

template<typename List>
class CDataList
{
public:
    using Item = std::remove_pointer_t<decltype(List::items)>;
    using Release = void (CSystemInfo::*)(List *);

    CDataList(CSystemInfo *db, List *list, Release release)
        : m_db(db)
        , m_list(list)
        , m_release(release)
    {
    }
    ~CDataList()
    {
        if (m_db && m_list)
            (m_db->*m_release)(m_list);
    }
    CDataList(const CDataList &) = delete;
    CDataList &operator=(const CDataList &) = delete;

    int count() const { return m_list && m_list->count > 0 ? m_list->count : 0; }
    bool isEmpty() const { return count() == 0; }
    const Item *begin() const { return m_list ? m_list->items : nullptr; }
    const Item *end() const { return begin() + count(); }

private:
    CSystemInfo *m_db;
    List *m_list;
    Release m_release;
};

// Reads through the process's data-access instance (CSystemInfo::GetInstence()).
namespace DataAccess {

CDataList<DT_DEVICE_PARAM_LIST> devices(int request, const DT_DEVICE_PARAM *filter, int count);
CDataList<DT_CHANNEL_PARAM_LIST> channels(int request, const DT_CHANNEL_PARAM *filter, int count);
CDataList<DT_STORAGE_INFO_LIST> storage(int request, const DT_STORAGE_INFO *filter, int count);
CDataList<DT_USER_INFO_LIST> users(int request, const DT_USER_INFO *filter, int count);

} // namespace DataAccess
