/*
 * Forwards the instance calls of the data layer to the private object behind `d`, once that
 * object's admit() has found the caller on the thread the instance belongs to. A refused call does
 * not reach the database: a read gives null, a numeric call gives -1, LastReadFailed gives true,
 * and a refused release leaves its list alone. The process's instance sits in an atomic pointer
 * that creation and destruction change under a mutex, while GetInstence reads it without one.
 * Creation also ties the instance to the application object, whose end runs DestroyInstence.
 */
#include "csysteminfo.h"

#include "csysteminfo_p.h"
#include "dttextfield.h"
#include "ferrowinlog.h"

#include <QCoreApplication>
#include <QThread>
#include <QUuid>

#include <atomic>
#include <cstring>
#include <mutex>

Q_LOGGING_CATEGORY(lcFerrowin, "orvane.ferrowin")

namespace {

// The process's instance. It is made by CreateInstence and destroyed by DestroyInstence or, at
// the latest, with the application object; the pointer itself may be read from any thread.
std::atomic<CSystemInfo *> g_instance { nullptr };
// Held while g_instance is changed, so that the null test and the store in CreateInstence act as
// one step. Readers go without it, since the pointer is atomic.
std::mutex g_instanceMutex;

// Without an application object there is no GUI thread to compare with, so the calling thread
// passes; CSystemInfoPrivate then takes the creating thread as the owner.
bool onApplicationThread()
{
    const QCoreApplication *application = QCoreApplication::instance();
    return !application || QThread::currentThread() == application->thread();
}

// A free function because qAddPostRoutine takes a plain function pointer. If DestroyInstence ran
// earlier, the pointer is null by now and the call does nothing.
void destroyWithApplication()
{
    CSystemInfo::DestroyInstence();
}

} // namespace

CSystemInfo::CSystemInfo()
    : d(std::make_unique<CSystemInfoPrivate>())
{
}

// Defaulted here and not in the header: the unique_ptr can delete CSystemInfoPrivate only where
// that class is complete.
CSystemInfo::~CSystemInfo() = default;

CSystemInfo *CSystemInfo::CreateInstence()
{
    if (!onApplicationThread()) {
        qCWarning(lcFerrowin, "CSystemInfo::CreateInstence refused: called outside the GUI thread");
        return nullptr;
    }
    const std::lock_guard<std::mutex> lock(g_instanceMutex);
    if (!g_instance.load()) {
        g_instance.store(new CSystemInfo); // owned by g_instance until DestroyInstence
        if (QCoreApplication::instance()) {
            // Taken out before it is added, so that create, destroy, create again leaves the
            // routine registered once and not twice.
            qRemovePostRoutine(destroyWithApplication);
            qAddPostRoutine(destroyWithApplication);
        }
    }
    return g_instance.load();
}

CSystemInfo *CSystemInfo::GetInstence()
{
    return g_instance.load();
}

void CSystemInfo::DestroyInstence()
{
    CSystemInfo *instance = g_instance.load();
    // The thread check belongs to the instance, so the null test has to come first. A second call,
    // or one before creation, ends here.
    if (!instance || !instance->d->admit("DestroyInstence"))
        return;
    {
        const std::lock_guard<std::mutex> lock(g_instanceMutex);
        // The pointer is cleared before the delete, so that a GetInstence from another thread gets
        // null from here on and not an object that is being torn down.
        g_instance.store(nullptr);
    }
    delete instance; // the singleton's owner lets go of it here
}

void CSystemInfo::GetGuid(char *buffer, int size)
{
    if (!buffer || size <= 0)
        return;
    const QByteArray text = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toLatin1();
    // The text has 36 characters and needs a NUL behind it: a size of 36 is refused, 37 is the
    // smallest that passes. A short buffer is zeroed, since a cut-off key could pass for a whole
    // one.
    if (size <= text.size()) {
        qCWarning(lcFerrowin, "CSystemInfo::GetGuid: a key needs %lld bytes, the buffer has %d",
            static_cast<long long>(text.size() + 1), size);
        std::memset(buffer, 0, static_cast<std::size_t>(size));
        return;
    }
    DtText::setBytes(buffer, static_cast<std::size_t>(size), text);
}

void CSystemInfo::SetEngine(const char *engine)
{
    if (d->admit("SetEngine"))
        d->setEngine(engine);
}

int CSystemInfo::ConnectDatabase(
    const char *host, int port, const char *user, const char *password, const char *name)
{
    return d->admit("ConnectDatabase") ? d->connectDatabase(host, port, user, password, name) : -1;
}

int CSystemInfo::LoadSystemInfo()
{
    return d->admit("LoadSystemInfo") ? d->loadSystemInfo() : -1;
}

// ---- reads ----

DT_DEVICE_PARAM_LIST *CSystemInfo::GetDeviceParam(
    int request, const DT_DEVICE_PARAM *filter, int count, bool)
{
    // None of the reads looks at the trailing flag. The reads of schedules, servers and archives
    // pass on only the request and ignore the filter and the count as well.
    return d->admit("GetDeviceParam") ? d->getDevices(request, filter, count) : nullptr;
}

DT_CHANNEL_PARAM_LIST *CSystemInfo::GetChannelParam(
    int request, const DT_CHANNEL_PARAM *filter, int count, bool)
{
    return d->admit("GetChannelParam") ? d->getChannels(request, filter, count) : nullptr;
}

DT_STORAGE_INFO_LIST *CSystemInfo::GetStorageInfo(
    int request, const DT_STORAGE_INFO *filter, int count, bool)
{
    return d->admit("GetStorageInfo") ? d->getStorage(request, filter, count) : nullptr;
}

DT_SCHEDULES_INFO_LIST *CSystemInfo::GetSchedulesInfo(
    int request, const DT_SCHEDULES_INFO *, int, bool)
{
    return d->admit("GetSchedulesInfo") ? d->getSchedules(request) : nullptr;
}

DT_USER_INFO_LIST *CSystemInfo::GetUserInfo(
    int request, const DT_USER_INFO *filter, int count, bool)
{
    return d->admit("GetUserInfo") ? d->getUsers(request, filter, count) : nullptr;
}

DT_USER_CHANNEL_RIGHTS_LIST *CSystemInfo::GetChannelRightsParam(
    int request, const DT_USER_CHANNEL_RIGHTS *filter, int count, bool)
{
    return d->admit("GetChannelRightsParam") ? d->getRights(request, filter, count) : nullptr;
}

DT_SERVER_INFO_LIST *CSystemInfo::GetServerParam(int request, const DT_SERVER_INFO *, int, bool)
{
    return d->admit("GetServerParam") ? d->getServers(request) : nullptr;
}

DT_ARCHIVE_INFO_LIST *CSystemInfo::GetArchiveParam(int request, const DT_ARCHIVE_INFO *, int, bool)
{
    return d->admit("GetArchiveParam") ? d->getArchives(request) : nullptr;
}

// ---- releases ----

void CSystemInfo::ReleaseDeviceParamList(DT_DEVICE_PARAM_LIST *list)
{
    // Bound to the owner thread like the reads, because the list is taken back by the same object
    // that handed it out. After a refusal the caller still holds the list and has to release it
    // again from the right thread.
    if (d->admit("ReleaseDeviceParamList"))
        d->release(list, "ReleaseDeviceParamList");
}

void CSystemInfo::ReleaseChannelParamList(DT_CHANNEL_PARAM_LIST *list)
{
    if (d->admit("ReleaseChannelParamList"))
        d->release(list, "ReleaseChannelParamList");
}

void CSystemInfo::ReleaseStorageInfoList(DT_STORAGE_INFO_LIST *list)
{
    if (d->admit("ReleaseStorageInfoList"))
        d->release(list, "ReleaseStorageInfoList");
}

void CSystemInfo::ReleaseSchedulesInfoList(DT_SCHEDULES_INFO_LIST *list)
{
    if (d->admit("ReleaseSchedulesInfoList"))
        d->release(list, "ReleaseSchedulesInfoList");
}

void CSystemInfo::ReleaseUserInfo(DT_USER_INFO_LIST *list)
{
    if (d->admit("ReleaseUserInfo"))
        d->release(list, "ReleaseUserInfo");
}

void CSystemInfo::ReleaseChannelRightsList(DT_USER_CHANNEL_RIGHTS_LIST *list)
{
    if (d->admit("ReleaseChannelRightsList"))
        d->release(list, "ReleaseChannelRightsList");
}

void CSystemInfo::ReleaseServerParamList(DT_SERVER_INFO_LIST *list)
{
    if (d->admit("ReleaseServerParamList"))
        d->release(list, "ReleaseServerParamList");
}

void CSystemInfo::ReleaseArchiveParamList(DT_ARCHIVE_INFO_LIST *list)
{
    if (d->admit("ReleaseArchiveParamList"))
        d->release(list, "ReleaseArchiveParamList");
}

// ---- writes ----

int CSystemInfo::SetDeviceParam(int request, const DT_DEVICE_PARAM *devices, int deviceCount,
    const DT_CHANNEL_PARAM *channels, int channelCount)
{
    // A refusal here and a failure further in both come back as a negative result; the warning in
    // the log tells them apart.
    return d->admit("SetDeviceParam")
        ? d->setDevices(request, devices, deviceCount, channels, channelCount)
        : -1;
}

int CSystemInfo::SetStorageInfo(int request, const DT_STORAGE_INFO *records, int count)
{
    return d->admit("SetStorageInfo") ? d->setStorage(request, records, count) : -1;
}

int CSystemInfo::SetSchedulesInfo(int request, const DT_SCHEDULES_INFO *records, int count)
{
    return d->admit("SetSchedulesInfo") ? d->setSchedules(request, records, count) : -1;
}

int CSystemInfo::SetUserInfo(int request, const DT_USER_INFO *records, int count)
{
    return d->admit("SetUserInfo") ? d->setUsers(request, records, count) : -1;
}

int CSystemInfo::SetChannelRightsParam(
    int request, const DT_USER_CHANNEL_RIGHTS *records, int count)
{
    return d->admit("SetChannelRightsParam") ? d->setRights(request, records, count) : -1;
}

int CSystemInfo::SetServerParam(int request, const DT_SERVER_INFO *records, int count)
{
    return d->admit("SetServerParam") ? d->setServers(request, records, count) : -1;
}

int CSystemInfo::SetArchiveParam(int request, const DT_ARCHIVE_INFO *records, int count)
{
    return d->admit("SetArchiveParam") ? d->setArchives(request, records, count) : -1;
}

int CSystemInfo::SetViewGroupData(const DT_VIEW_GROUP *group)
{
    return d->admit("SetViewGroupData") ? d->setViewGroup(group) : -1;
}

int CSystemInfo::DeleteViewGroupData(const DT_VIEW_GROUP *group)
{
    return d->admit("DeleteViewGroupData") ? d->deleteViewGroups(group) : -1;
}

DT_VIEW_GROUP_LIST *CSystemInfo::GetViewGroupData(const DT_VIEW_GROUP *filter)
{
    return d->admit("GetViewGroupData") ? d->getViewGroups(filter) : nullptr;
}

void CSystemInfo::ReleaseViewGroupData(DT_VIEW_GROUP_LIST *list)
{
    if (d->admit("ReleaseViewGroupData"))
        d->release(list, "ReleaseViewGroupData");
}

int CSystemInfo::VerifyUser(const char *name, const char *password, DT_USER_INFO *user)
{
    return d->admit("VerifyUser") ? d->verifyUser(name, password, user) : -1;
}

bool CSystemInfo::LastReadFailed() const
{
    // A refused call answers true, so a caller on the wrong thread cannot take its null list for
    // "nothing matches". The stored state of the last read is not touched.
    return d->admit("LastReadFailed") ? d->lastReadFailed() : true;
}
