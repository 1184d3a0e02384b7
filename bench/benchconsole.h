#pragma once
// What the console benchmarks set up in their database: a local server's devices with camera
// channels, and the server record pointed at the recording server they run.

#include "csysteminfo.h"
#include "dtshared.h"
#include "dttextfield.h"

#include <QDir>
#include <QString>

#include <cstring>
#include <vector>

// Creates the data-access instance and opens the SQLite database "velmora" in the data root.
// Null when it cannot be used.
inline CSystemInfo *openBenchDatabase()
{
    CSystemInfo *db = CSystemInfo::CreateInstence();
    db->SetEngine("");
    if (db->ConnectDatabase("", 0, "", "", "velmora") < 0 || db->LoadSystemInfo() < 0)
        return nullptr;
    return db;
}

// Stores `devices` devices of the local server with `channelsPerDevice` camera channels each,
// named "NVR <d>" and "Camera <d>-<c>" (1-based), in one write. The channels written are appended
// to `written` when it is given. False when the write failed.
inline bool storeCameras(CSystemInfo *db, int devices, int channelsPerDevice,
    std::vector<DT_CHANNEL_PARAM> *written = nullptr)
{
    std::vector<DT_DEVICE_PARAM> deviceRecords;
    std::vector<DT_CHANNEL_PARAM> channels;
    for (int d = 0; d < devices; ++d) {
        DT_DEVICE_PARAM device {};
        CSystemInfo::GetGuid(device.guid, int(sizeof device.guid));
        DtText::set(device.ownerGuid, QStringLiteral(DT_OWNER_SERVER_GUID));
        device.vendor = DT_VENDOR_OWN;
        device.deviceType = DT_DEVTYPE_IPC;
        DtText::set(device.name, QStringLiteral("NVR %1").arg(d + 1));
        DtText::set(device.address, QStringLiteral("192.168.1.%1").arg(d + 10));
        device.port = 8000;
        device.channelCount = channelsPerDevice;
        deviceRecords.push_back(device);
        for (int c = 0; c < channelsPerDevice; ++c) {
            DT_CHANNEL_PARAM channel {};
            CSystemInfo::GetGuid(channel.key, int(sizeof channel.key));
            std::memcpy(channel.deviceKey, device.guid, sizeof channel.deviceKey);
            DtText::set(channel.name, QStringLiteral("Camera %1-%2").arg(d + 1).arg(c + 1));
            channel.index = c;
            channel.kind = DT_CHANNEL_KIND_CAMERA;
            std::memcpy(channel.state.key, channel.key, sizeof channel.state.key);
            channel.state.created = 1;
            channels.push_back(channel);
        }
    }
    if (db->SetDeviceParam(
            DT_REQ_DEVICE_ADD, deviceRecords.data(), devices, channels.data(), int(channels.size()))
        < 0)
        return false;
    if (written)
        written->insert(written->end(), channels.begin(), channels.end());
    return true;
}

// Stores the schedule "Night" and `devices` x `channelsPerDevice` cameras as storeCameras does,
// each with a storage record: temporary recording and archiving folders, 5 days, motion detection
// on even channel indexes and timer recording on "Night" on odd ones. False when a write failed.
inline bool storeCamerasWithStorage(CSystemInfo *db, int devices, int channelsPerDevice)
{
    DT_SCHEDULES_INFO night {};
    CSystemInfo::GetGuid(night.key, int(sizeof night.key));
    DtText::set(night.name, QStringLiteral("Night"));
    std::vector<DT_CHANNEL_PARAM> channels;
    if (db->SetSchedulesInfo(DT_REQ_SCHEDULE_ADD, &night, 1) < 0
        || !storeCameras(db, devices, channelsPerDevice, &channels))
        return false;
    std::vector<DT_STORAGE_INFO> storage;
    for (const DT_CHANNEL_PARAM &channel : channels) {
        DT_STORAGE_INFO record {};
        std::memcpy(record.channelGuid, channel.key, sizeof record.channelGuid);
        DtText::set(record.recordPath, QDir::tempPath() + QStringLiteral("/record"));
        DtText::set(record.archivePath, QDir::tempPath() + QStringLiteral("/archive"));
        record.retentionMinutes = 7200;
        record.recordMode = channel.index % 2 ? DT_RECORD_MODE_SCHEDULE : DT_RECORD_MODE_MOTION;
        record.schedule = night;
        record.preRecordSeconds = 3;
        record.postRecordSeconds = 3;
        storage.push_back(record);
    }
    return db->SetStorageInfo(DT_REQ_STORAGE_ADD, storage.data(), int(storage.size())) >= 0;
}

// Sets the local port of the first stored server record, where the console looks for the
// recording server.
inline bool pointServerRecordAt(int port)
{
    CSystemInfo *db = CSystemInfo::GetInstence();
    DT_SERVER_INFO_LIST *list = db->GetServerParam(DT_REQ_SERVER_GET_ALL, nullptr, 0, false);
    DT_SERVER_INFO record {};
    const bool found = list && list->count > 0;
    if (found)
        record = list->items[0];
    db->ReleaseServerParamList(list);
    record.localPort = port;
    return found && db->SetServerParam(DT_REQ_SERVER_MODIFY, &record, 1) >= 0;
}
