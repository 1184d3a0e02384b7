#include "cdeviceoperation.h"

#include "cdatalist.h"
#include "cpasswordsettings.h"
#include "csysteminfo.h"
#include "ctarvexdefaults.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "orvanepaths.h"

#include "brisaro.h"

#include <QDateTime>
#include <QDebug>
#include <QMutexLocker>
#include <QSettings>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

QStringList pendingAddresses;
QStringList pendingPorts;

namespace {

using DeviceList = CDataList<DT_DEVICE_PARAM_LIST>;
using ChannelList = CDataList<DT_CHANNEL_PARAM_LIST>;
using StorageList = CDataList<DT_STORAGE_INFO_LIST>;
using UserList = CDataList<DT_USER_INFO_LIST>;
using RightsList = CDataList<DT_USER_CHANNEL_RIGHTS_LIST>;
using ServerList = CDataList<DT_SERVER_INFO_LIST>;

constexpr int DefaultServerPort = 8685;
constexpr int AnswerSearchResult = 7;
constexpr int AnswerSearchEnd = 8;

// Every database write and SDK call leaves one line: the callee's label and its result.
int traced(const char *label, int result)
{
    qDebug() << label << result;
    return result;
}

void newGuid(char (&field)[48])
{
    CSystemInfo::GetGuid(field, static_cast<int>(sizeof field));
}

// Copies a key field as it is (keys are ASCII; the copy stops at the source's terminator).
template<std::size_t N, std::size_t M>
void copyKey(char (&to)[N], const char (&from)[M])
{
    DtText::setBytes(to, DtText::bytes(from));
}

// The storage settings a new channel starts with. The root folder of the recording and archiving
// paths is the data root.
DT_STORAGE_INFO defaultStorage(const DT_CHANNEL_PARAM &channel)
{
    DT_STORAGE_INFO storage {};
    copyKey(storage.channelGuid, channel.key);
    DtText::set(storage.recordPath, QStringLiteral("%1Orvane/Record").arg(Orvane::rootFolder()));
    DtText::set(storage.recordPathNonUnc, QStringLiteral("DatabasePathNonUNC"));
    DtText::set(storage.archivePath, QStringLiteral("%1Orvane/Archives").arg(Orvane::rootFolder()));
    DtText::set(storage.archivePathNonUnc, QStringLiteral("archivePathNonUNC"));
    std::fill(std::begin(storage.reservedValues1), std::end(storage.reservedValues1), 10);
    storage.retentionMinutes = 7200;
    storage.recordMode = DT_RECORD_MODE_NEVER;
    storage.preRecord = 1;
    storage.postRecord = 1;
    storage.preRecordSeconds = 3;
    storage.postRecordSeconds = 3;
    std::fill(std::begin(storage.reservedValues2), std::end(storage.reservedValues2), 10);
    storage.reservedFlag1 = 1;
    storage.reservedFlag2 = 1;
    storage.reservedValue3 = 300;
    storage.recordStream = 0;
    return storage;
}

// A rights record granting everything: all 19 flag bytes set.
DT_USER_CHANNEL_RIGHTS fullRights(const char (&channelGuid)[48], const char (&userGuid)[48])
{
    DT_USER_CHANNEL_RIGHTS rights {};
    newGuid(rights.key);
    copyKey(rights.channelGuid, channelGuid);
    copyKey(rights.userGuid, userGuid);
    auto *flags = reinterpret_cast<unsigned char *>(&rights)
        + offsetof(DT_USER_CHANNEL_RIGHTS, cameraAccess);
    std::memset(flags, 1, sizeof rights - offsetof(DT_USER_CHANNEL_RIGHTS, cameraAccess));
    return rights;
}

// The local server's devices (request 6 with the owner key as filter).
DeviceList localServerDevices(CSystemInfo *database)
{
    DT_DEVICE_PARAM filter {};
    DtText::set(filter.ownerGuid, QStringLiteral(DT_OWNER_SERVER_GUID));
    return DeviceList(database,
        database ? database->GetDeviceParam(DT_REQ_DEVICE_GET_ALL, &filter, 0, false) : nullptr);
}

// A search result as a device record: the fields a device found on the LAN can give, every
// other byte zero. The texts come from the network and are cut to the record's fields.
DT_DEVICE_PARAM deviceFromNet(const DT_DEVICE_NET_PARAM &net)
{
    DT_DEVICE_PARAM device {};
    newGuid(device.guid);
    DtText::set(device.ownerGuid, QStringLiteral(DT_OWNER_SERVER_GUID));
    device.vendor = net.vendor;
    device.deviceType = net.deviceType;
    DtText::setBytes(device.serial, DtText::bytes(net.serial));
    DtText::setBytes(device.name, DtText::bytes(net.name));
    DtText::setBytes(device.address, DtText::bytes(net.ip));
    device.port = net.httpPort;
    device.httpPort = net.httpPort;
    device.rtspPort = net.rtspPort;
    device.channelCount = net.channelCount;
    device.netValue = net.deviceValue;
    return device;
}

// Seconds from 1970-01-01 00:00:00 local time to the local time now: the stamp the view-group
// records carry.
int32_t localSecondsNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    return static_cast<int32_t>(now.toSecsSinceEpoch() + now.offsetFromUtc());
}

} // namespace

CDeviceOperation::CDeviceOperation(QObject *parent)
    : QObject(parent)
{
}

CDeviceOperation::~CDeviceOperation() = default;

// ---- recording-server connection ----

int CDeviceOperation::connectServer()
{
    DT_DEVICE_PARAM server {};
    server.vendor = DT_VENDOR_OWN;
    server.deviceType = DT_DEVTYPE_RECORDING_SERVER;
    DtText::set(server.address, QStringLiteral("127.0.0.1"));
    server.port = DefaultServerPort;
    server.httpPort = DefaultServerPort;

    CSystemInfo *database = CSystemInfo::GetInstence();
    const ServerList servers(database,
        database ? database->GetServerParam(DT_REQ_SERVER_GET_ALL, nullptr, 0, false) : nullptr);
    for (int i = 0; i < servers.count(); ++i) {
        server.port = servers[i].localPort;
        server.httpPort = servers[i].localPort;
    }

    const CTarvexDefaults defaults;
    DtText::set(server.user, defaults.serverUser());
    DtText::set(server.password, defaults.serverPassword());

    const QSettings config(QStringLiteral("TarvexConfig.ini"), QSettings::IniFormat);
    const QString host = config.value(QStringLiteral("/SERVER/HOST")).toString();
    if (!host.isEmpty())
        DtText::set(server.address, host);
    const QString user = config.value(QStringLiteral("/SERVER/USER")).toString();
    if (!user.isEmpty())
        DtText::set(server.user, user);
    const QString password = CPasswordSettings::read(config, QStringLiteral("/SERVER/PASS"));
    if (!password.isEmpty())
        DtText::set(server.password, password);

    qDebug().noquote() << " LINK SERVER " << DtText::get(server.address)
                       << DtText::get(server.user);
    return traced("DtSdkConnectServer:", DtSdkConnectDevice(&server, 1));
}

int CDeviceOperation::disconnectDevice(int handle)
{
    return traced("DtSdkDisConnectDevice: ", DtSdkDisConnectDevice(handle));
}

// ---- devices and storage ----

int CDeviceOperation::addDevice(
    DT_DEVICE_PARAM *devices, int deviceCount, DT_CHANNEL_PARAM *channels, int channelCount)
{
    CSystemInfo *database = CSystemInfo::GetInstence();
    if (!database)
        return DT_OP_DATABASE_FAILED;
    const int channelTotal = channels ? std::max(channelCount, 0) : 0;

    std::vector<DT_STORAGE_INFO> storage;
    storage.reserve(static_cast<size_t>(channelTotal));
    for (int c = 0; c < channelTotal; ++c)
        storage.push_back(defaultStorage(channels[c]));

    // Every existing user gets every right on the new channels. Without users there is nobody to
    // give rights to, and none are written; users that cannot be read would leave the new
    // channels without the rights they must have, so nothing is written then.
    std::vector<DT_USER_CHANNEL_RIGHTS> rights;
    {
        const DT_USER_INFO filter {};
        const UserList users(
            database, database->GetUserInfo(DT_REQ_USER_GET_ALL, &filter, 0, false));
        if (users.failed())
            return DT_OP_DATABASE_FAILED;
        rights.reserve(static_cast<size_t>(channelTotal) * static_cast<size_t>(users.count()));
        for (int c = 0; c < channelTotal; ++c) {
            for (int u = 0; u < users.count(); ++u)
                rights.push_back(fullRights(channels[c].key, users[u].guid));
        }
    }
    const int rightsCount = static_cast<int>(rights.size());

    // Each write is all or nothing, so a failed one wrote nothing: only the writes before it are
    // deleted again. Deleting by the failed write's keys would hit records stored before the
    // call under those keys (a device or channel key already in use).
    const auto removeRights = [&] {
        traced("SetChannelRightsParam",
            database->SetChannelRightsParam(DT_REQ_RIGHTS_DELETE, rights.data(), rightsCount));
    };
    const auto removeStorage = [&] {
        traced("SetStorageInfo",
            database->SetStorageInfo(DT_REQ_STORAGE_DELETE, storage.data(), channelTotal));
    };

    if (traced("SetChannelRightsParam",
            database->SetChannelRightsParam(DT_REQ_RIGHTS_ADD, rights.data(), rightsCount))
        < 0)
        return DT_OP_DATABASE_FAILED;
    if (traced("SetStorageInfo",
            database->SetStorageInfo(DT_REQ_STORAGE_ADD, storage.data(), channelTotal))
        < 0) {
        removeRights();
        return DT_OP_DATABASE_FAILED;
    }
    if (traced("SetDeviceParam: ",
            database->SetDeviceParam(
                DT_REQ_DEVICE_ADD, devices, deviceCount, channels, channelCount))
        < 0) {
        removeRights();
        removeStorage();
        return DT_OP_DATABASE_FAILED;
    }

    // The rights stay in the database; the recording server is told of devices and storage only.
    return pushToServer([&](int handle) {
        const int pushed = traced("DtSdkSetDeviceParam: ",
            DtSdkSetDeviceParam(handle, DT_REQ_DEVICE_ADD, devices, deviceCount, channels,
                channelCount, &CDeviceOperation::sdkCallback, this));
        if (pushed < 0)
            return pushed;
        return traced("DtSdkSetStorageParam: ",
            DtSdkSetStorageParam(handle, DT_REQ_STORAGE_ADD, storage.data(), channelTotal,
                &CDeviceOperation::sdkCallback, this));
    });
}

int CDeviceOperation::modifyDevice(
    DT_DEVICE_PARAM *devices, int deviceCount, DT_CHANNEL_PARAM *channels, int channelCount)
{
    CSystemInfo *database = CSystemInfo::GetInstence();
    if (!database)
        return DT_OP_DATABASE_FAILED;
    if (traced("SetDeviceParam: ",
            database->SetDeviceParam(
                DT_REQ_DEVICE_MODIFY, devices, deviceCount, channels, channelCount))
        < 0)
        return DT_OP_DATABASE_FAILED;

    return pushToServer([&](int handle) {
        return traced("DtSdkSetDeviceParam: ",
            DtSdkSetDeviceParam(handle, DT_REQ_DEVICE_MODIFY, devices, deviceCount, channels,
                channelCount, &CDeviceOperation::sdkCallback, this));
    });
}

int CDeviceOperation::deleteDevices(
    DT_DEVICE_PARAM *devices, int deviceCount, DT_CHANNEL_PARAM *channels, int channelCount)
{
    CSystemInfo *database = CSystemInfo::GetInstence();
    if (!database)
        return DT_OP_DATABASE_FAILED;
    const int devicesTotal = devices ? std::max(deviceCount, 0) : 0;

    // The devices' channels as stored, one filter per device; the list goes to the server with
    // the deletion, since callers pass no channel records of their own.
    std::vector<DT_CHANNEL_PARAM> filters(static_cast<size_t>(devicesTotal));
    for (int d = 0; d < devicesTotal; ++d)
        copyKey(filters[static_cast<size_t>(d)].deviceKey, devices[d].guid);
    const ChannelList stored(database,
        database->GetChannelParam(DT_REQ_DEVICE_GET, filters.data(), devicesTotal, false));
    // What cannot be read cannot be deleted with the devices: nothing is deleted then, rather
    // than leaving storage records and rights of channels that are gone.
    if (stored.failed())
        return DT_OP_DATABASE_FAILED;

    // Their storage records and rights, each kind in one read with a filter record per channel
    // (not one read per channel): they are only deleted by key, so their order does not matter.
    std::vector<DT_STORAGE_INFO> storage;
    std::vector<DT_USER_CHANNEL_RIGHTS> rights;
    if (stored.count() > 0) {
        std::vector<DT_STORAGE_INFO> storageFilters(static_cast<size_t>(stored.count()));
        std::vector<DT_USER_CHANNEL_RIGHTS> rightsFilters(static_cast<size_t>(stored.count()));
        for (int c = 0; c < stored.count(); ++c) {
            copyKey(storageFilters[static_cast<size_t>(c)].channelGuid, stored[c].key);
            copyKey(rightsFilters[static_cast<size_t>(c)].channelGuid, stored[c].key);
        }
        const StorageList storageOfChannels(database,
            database->GetStorageInfo(
                DT_REQ_STORAGE_GET, storageFilters.data(), stored.count(), false));
        if (storageOfChannels.failed())
            return DT_OP_DATABASE_FAILED;
        const RightsList rightsOfChannels(database,
            database->GetChannelRightsParam(
                DT_REQ_RIGHTS_GET, rightsFilters.data(), stored.count(), false));
        if (rightsOfChannels.failed())
            return DT_OP_DATABASE_FAILED;
        storage.assign(storageOfChannels.begin(), storageOfChannels.end());
        rights.assign(rightsOfChannels.begin(), rightsOfChannels.end());
    }

    if (traced("SetDeviceParam: ",
            database->SetDeviceParam(
                DT_REQ_DEVICE_DELETE, devices, deviceCount, channels, channelCount))
        < 0)
        return DT_OP_DATABASE_FAILED;
    // Leftover storage or rights rows are only logged: the devices are gone either way.
    traced("SetStorageInfo: ",
        database->SetStorageInfo(
            DT_REQ_STORAGE_DELETE, storage.data(), static_cast<int>(storage.size())));
    traced("SetChannelRightsParam: ",
        database->SetChannelRightsParam(
            DT_REQ_RIGHTS_DELETE, rights.data(), static_cast<int>(rights.size())));

    return pushToServer([&](int handle) {
        return traced("DtSdkSetDeviceParam: ",
            DtSdkSetDeviceParam(handle, DT_REQ_DEVICE_DELETE, devices, deviceCount, stored.items(),
                stored.count(), &CDeviceOperation::sdkCallback, this));
    });
}

int CDeviceOperation::modifyStorage(DT_STORAGE_INFO *records, int count)
{
    CSystemInfo *database = CSystemInfo::GetInstence();
    if (!database)
        return DT_OP_DATABASE_FAILED;
    if (traced("SetStorageInfo: ", database->SetStorageInfo(DT_REQ_STORAGE_MODIFY, records, count))
        < 0)
        return DT_OP_DATABASE_FAILED;

    return pushToServer([&](int handle) {
        return traced("DtSdkSetStorageParam: ",
            DtSdkSetStorageParam(handle, DT_REQ_STORAGE_MODIFY, records, count,
                &CDeviceOperation::sdkCallback, this));
    });
}

// ---- device probes and LAN search ----

int CDeviceOperation::connectDevice(DT_DEVICE_PARAM device)
{
    return traced("DtSdkConnectDevice:", DtSdkConnectDevice(&device, 1));
}

int CDeviceOperation::testLogin(DT_DEVICE_PARAM device)
{
    const int handle = connectDevice(device);
    if (handle < 0)
        return handle;
    const int login = traced("DtSdkLoginDevice: ", DtSdkLoginDevice(handle));
    traced("DtSdkLogoutDevice: ", DtSdkLogoutDevice(handle));
    disconnectDevice(handle);
    return login;
}

DT_DEVICE_NET_PARAM CDeviceOperation::probeNetParam(DT_DEVICE_PARAM device)
{
    DT_DEVICE_NET_PARAM net {};
    const int handle = traced("DtSdkConnectDevice: ", DtSdkConnectDevice(&device, 1));
    if (handle < 0)
        return net;
    if (traced("DtSdkLoginDevice: ", DtSdkLoginDevice(handle)) < 0) {
        disconnectDevice(handle);
        return net;
    }
    // The request fills the record before it returns; the record is taken as it is then.
    traced("DtSdkGetNetParam: ",
        DtSdkGetNetParam(
            handle, DT_REQ_NET_PARAM_GET, &net, 1, &CDeviceOperation::sdkCallback, this));
    traced("DtSdkLogoutDevice: ", DtSdkLogoutDevice(handle));
    disconnectDevice(handle);
    return net;
}

int CDeviceOperation::startSearch(int deviceType, int protocol, int flag)
{
    DT_DEVICE_PARAM probe {};
    probe.vendor = protocol;
    probe.deviceType = deviceType;
    return traced("DtSdkOpenSearchDevice: ",
        DtSdkOpenSearchDevice(&probe, flag, &CDeviceOperation::sdkCallback, this));
}

int CDeviceOperation::sdkCallback(int value, int type, void **data, void *user)
{
    auto *self = static_cast<CDeviceOperation *>(user);
    if (!self)
        return 0;
    QMutexLocker lock(&self->m_mutex);
    if (type == AnswerSearchResult) {
        if (!data || !*data)
            return 0;
        DT_DEVICE_NET_PARAM net;
        std::memcpy(&net, *data, sizeof net);
        emit self->deviceInfo(deviceFromNet(net), net);
    } else if (type == AnswerSearchEnd) {
        DT_DEVICE_NET_PARAM end {};
        DtText::set(end.name, QStringLiteral(DT_SEARCH_END_NAME));
        emit self->deviceInfo(deviceFromNet(end), end);
    } else if (value < 0) {
        // Any other type answers a parameter request with the peer's result. The operation
        // returned once its request was sent, so a refusal, a time-out or a lost link shows only
        // here. The answer carries no record; request type and result are all there is to log.
        qWarning().noquote()
            << tr("Request %1 was refused or failed (result %2)").arg(type).arg(value);
    }
    return 0;
}

bool CDeviceOperation::isNameUnused(bool channels, const QString &name)
{
    CSystemInfo *database = CSystemInfo::GetInstence();
    if (!database)
        return true;
    if (channels) {
        const DT_CHANNEL_PARAM filter {};
        const ChannelList all(
            database, database->GetChannelParam(DT_REQ_DEVICE_GET_ALL, &filter, 0, false));
        for (int i = 0; i < all.count(); ++i) {
            if (DtText::get(all[i].name) == name)
                return false;
        }
        return true;
    }
    const DeviceList devices = localServerDevices(database);
    for (int i = 0; i < devices.count(); ++i) {
        if (DtText::get(devices[i].name) == name)
            return false;
    }
    return true;
}

int findExistingDevice(const QString &address, int port)
{
    {
        const DeviceList devices = localServerDevices(CSystemInfo::GetInstence());
        for (int i = 0; i < devices.count(); ++i) {
            if (DtText::get(devices[i].address) == address && devices[i].port == port)
                return -1;
        }
    }
    // A port text that is no number reads as 0, as the entry rows read their own port.
    const int rows = std::min(pendingAddresses.size(), pendingPorts.size());
    for (int i = 0; i < rows; ++i) {
        if (pendingAddresses.at(i) == address && pendingPorts.at(i).toInt(nullptr, 10) == port)
            return -2;
    }
    return 0;
}

int findExistingP2PDevice(const QString &p2pId)
{
    {
        const DeviceList devices = localServerDevices(CSystemInfo::GetInstence());
        for (int i = 0; i < devices.count(); ++i) {
            const DT_DEVICE_PARAM &device = devices[i];
            const bool p2p = device.deviceType == DT_DEVTYPE_P2P_IPC
                || device.deviceType == DT_DEVTYPE_P2P_NVR;
            if (p2p && DtText::get(device.serial) == p2pId)
                return -1;
        }
    }
    return pendingAddresses.contains(p2pId) ? -2 : 0;
}

// ---- users, rights, archives ----

int CDeviceOperation::addUser(DT_USER_INFO *user)
{
    CSystemInfo *database = CSystemInfo::GetInstence();
    if (!database || !user)
        return DT_OP_DATABASE_FAILED;

    newGuid(user->guid);
    copyKey(user->accessGuid, user->guid);
    user->editSharedViews = 1;
    user->editPrivateViews = 1;
    user->liveView = 1;
    user->playback = 1;
    user->editViews = 1;
    user->managementAccess = 1;

    const DT_CHANNEL_PARAM filter {};
    const ChannelList channels(
        database, database->GetChannelParam(DT_REQ_DEVICE_GET_ALL, &filter, 0, false));
    // Channels that cannot be read would leave the user without the rights it must have.
    if (channels.failed())
        return DT_OP_DATABASE_FAILED;
    std::vector<DT_USER_CHANNEL_RIGHTS> rights;
    for (int c = 0; c < channels.count(); ++c)
        rights.push_back(fullRights(channels[c].key, user->guid));
    const int rightsCount = static_cast<int>(rights.size());

    // The user's private view group: one view "Default" with one 2x2 layout.
    DT_VIEW_CELL cells[4] {};
    DT_VIEW_LAYOUT layout {};
    DT_VIEW_DATA view {};
    DT_VIEW_GROUP group {};
    newGuid(group.guid);
    copyKey(group.ownerGuid, user->guid);
    group.value96 = 0;
    DtText::set(group.name, QStringLiteral("Private"));
    group.groupKind = 3;
    group.creationTime = localSecondsNow();
    DtText::setBytes(group.ownerName, DtText::bytes(user->name));
    group.views = &view;
    group.viewCount = 1;

    newGuid(view.guid);
    copyKey(view.groupGuid, group.guid);
    DtText::set(view.name, QStringLiteral("Default"));
    view.layouts = &layout;
    view.layoutCount = 1;

    newGuid(layout.guid);
    copyKey(layout.viewGuid, view.guid);
    DtText::set(layout.name, tr("Default(2x2)"));
    layout.value160 = 1;
    layout.value164 = 0;
    layout.cells = cells;
    layout.cellCount = 4;
    for (int i = 0; i < 4; ++i) {
        DT_VIEW_CELL &cell = cells[i];
        newGuid(cell.guid);
        copyKey(cell.layoutGuid, layout.guid);
        cell.index = i;
        newGuid(cell.item.guid);
        copyKey(cell.item.parentGuid, cell.guid);
    }

    if (traced("SetViewGroupData", database->SetViewGroupData(&group)) < 0)
        return DT_OP_DATABASE_FAILED;
    // From here on a failure leaves the view group in place: it names a user that does not exist
    // and is removed with that user's key by a later deleteUser.
    if (channels
        && traced("SetChannelRightsParam",
               database->SetChannelRightsParam(DT_REQ_RIGHTS_ADD, rights.data(), rightsCount))
            < 0)
        return DT_OP_DATABASE_FAILED;
    if (traced("SetUserInfo: ", database->SetUserInfo(DT_REQ_USER_ADD, user, 1)) >= 0)
        return DT_OP_OK;
    if (channels)
        traced("SetChannelRightsParam",
            database->SetChannelRightsParam(DT_REQ_RIGHTS_DELETE, rights.data(), rightsCount));
    return DT_OP_DATABASE_FAILED;
}

int CDeviceOperation::modifyUser(DT_USER_INFO *users, int count)
{
    CSystemInfo *database = CSystemInfo::GetInstence();
    if (!database)
        return DT_OP_DATABASE_FAILED;
    return traced("SetUserInfo: ", database->SetUserInfo(DT_REQ_USER_MODIFY, users, count)) < 0
        ? DT_OP_DATABASE_FAILED
        : DT_OP_OK;
}

int CDeviceOperation::deleteUser(const QString &userGuid)
{
    CSystemInfo *database = CSystemInfo::GetInstence();
    if (!database)
        return DT_OP_DATABASE_FAILED;
    DT_USER_INFO user {};
    DtText::set(user.guid, userGuid);
    DtText::set(user.accessGuid, userGuid);
    if (traced("SetUserInfo: ", database->SetUserInfo(DT_REQ_USER_DELETE, &user, 1)) < 0)
        return DT_OP_DATABASE_FAILED;

    // A rights record holding only the user key stands for all of that user's rights.
    DT_USER_CHANNEL_RIGHTS rights {};
    DtText::set(rights.userGuid, userGuid);
    traced("SetChannelRightsParam: ",
        database->SetChannelRightsParam(DT_REQ_RIGHTS_DELETE, &rights, 1));
    DT_VIEW_GROUP groups {};
    DtText::set(groups.ownerGuid, userGuid);
    traced("SetViewGroupData: ", database->DeleteViewGroupData(&groups));
    // The account is gone; leftover rights or view groups are only logged.
    return DT_OP_OK;
}

int CDeviceOperation::modifyChannelRights(DT_USER_CHANNEL_RIGHTS *rights, int count)
{
    CSystemInfo *database = CSystemInfo::GetInstence();
    if (!database)
        return DT_OP_DATABASE_FAILED;
    return traced("SetChannelRightsParam",
               database->SetChannelRightsParam(DT_REQ_RIGHTS_MODIFY, rights, count))
            < 0
        ? DT_OP_DATABASE_FAILED
        : DT_OP_OK;
}

int CDeviceOperation::addArchive(DT_ARCHIVE_INFO *records, int count)
{
    return pushArchive(
        DT_REQ_ARCHIVE_ADD, records, count, "add Archive", "add DtSdkSetArchiveParam: ");
}

int CDeviceOperation::deleteArchive(DT_ARCHIVE_INFO *records, int count)
{
    return pushArchive(
        DT_REQ_ARCHIVE_DELETE, records, count, "dleArchive", "delete DtSdkSetArchiveParam: ");
}

int CDeviceOperation::pushArchive(int request, DT_ARCHIVE_INFO *records, int count,
    const char *databaseLabel, const char *pushLabel)
{
    CSystemInfo *database = CSystemInfo::GetInstence();
    if (!database)
        return DT_OP_DATABASE_FAILED;
    if (traced(databaseLabel, database->SetArchiveParam(request, records, count)) < 0)
        return DT_OP_DATABASE_FAILED;

    return pushToServer([&](int handle) {
        return traced(pushLabel,
            DtSdkSetArchiveParam(
                handle, request, records, count, &CDeviceOperation::sdkCallback, this));
    });
}

int CDeviceOperation::pushToServer(const std::function<int(int)> &pushes)
{
    const int handle = connectServer();
    if (handle < 0)
        return DT_OP_SERVER_FAILED;
    const int result = pushes(handle);
    disconnectDevice(handle);
    return result >= 0 ? DT_OP_OK : DT_OP_SERVER_FAILED;
}
