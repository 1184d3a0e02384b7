/*
 * Seven reads of the same shape: each takes the process's data-access instance, passes the
 * request, filter and count to the matching read call, and wraps the result in a holder that
 * releases it. The filter and count go through unchanged.
 */
#include "cdatalist.h"

namespace DataAccess {

// The flag argument of every read is false throughout the console.

CDataList<DT_DEVICE_PARAM_LIST> devices(int request, const DT_DEVICE_PARAM *filter, int count)
{
    CSystemInfo *db = CSystemInfo::GetInstence();
    // The holder is built in place in the caller, as it cannot be copied. The read runs before its
    // constructor, which then asks the same instance whether that read failed.
    return { db, db ? db->GetDeviceParam(request, filter, count, false) : nullptr };
}

CDataList<DT_CHANNEL_PARAM_LIST> channels(int request, const DT_CHANNEL_PARAM *filter, int count)
{
    CSystemInfo *db = CSystemInfo::GetInstence();
    return { db, db ? db->GetChannelParam(request, filter, count, false) : nullptr };
}

CDataList<DT_STORAGE_INFO_LIST> storage(int request, const DT_STORAGE_INFO *filter, int count)
{
    CSystemInfo *db = CSystemInfo::GetInstence();
    return { db, db ? db->GetStorageInfo(request, filter, count, false) : nullptr };
}

CDataList<DT_SCHEDULES_INFO_LIST> schedules(int request, const DT_SCHEDULES_INFO *filter, int count)
{
    CSystemInfo *db = CSystemInfo::GetInstence();
    return { db, db ? db->GetSchedulesInfo(request, filter, count, false) : nullptr };
}

CDataList<DT_ARCHIVE_INFO_LIST> archives(int request, const DT_ARCHIVE_INFO *filter, int count)
{
    CSystemInfo *db = CSystemInfo::GetInstence();
    return { db, db ? db->GetArchiveParam(request, filter, count, false) : nullptr };
}

CDataList<DT_USER_INFO_LIST> users(int request, const DT_USER_INFO *filter, int count)
{
    // The holder keeps this pointer for the release, so the instance must outlive the list.
    CSystemInfo *db = CSystemInfo::GetInstence();
    return { db, db ? db->GetUserInfo(request, filter, count, false) : nullptr };
}

CDataList<DT_USER_CHANNEL_RIGHTS_LIST> channelRights(
    int request, const DT_USER_CHANNEL_RIGHTS *filter, int count)
{
    CSystemInfo *db = CSystemInfo::GetInstence();
    return { db, db ? db->GetChannelRightsParam(request, filter, count, false) : nullptr };
}

} // namespace DataAccess
