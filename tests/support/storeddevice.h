#pragma once
// A device of the local server with one camera, stored through the data layer: what the tests
// and benchmarks of the monitor's alarm feed put into a user's tree. Header only, for targets
// that link the data layer (Ferrowin).

#include "csysteminfo.h"
#include "dtshared.h"
#include "dttextfield.h"

#include <QByteArray>

namespace TestSupport {

// Stores `record` (as a peer or the simulator gives it, address and port set) under the key
// `key`, named after it and owned by the local server, with one camera on channel 0: key
// "<key>-CH", name "<key> camera". False when the data layer refuses it.
inline bool storeOneCameraDevice(DT_DEVICE_PARAM record, const QByteArray &key)
{
    DtText::setBytes(record.guid, key);
    DtText::set(record.ownerGuid, QStringLiteral(DT_OWNER_SERVER_GUID));
    DtText::set(record.name, QString::fromLatin1(key));
    record.channelCount = 1;
    DT_CHANNEL_PARAM channel {};
    DtText::setBytes(channel.key, key + "-CH");
    DtText::setBytes(channel.deviceKey, key);
    DtText::set(channel.name, QString::fromLatin1(key + " camera"));
    channel.index = 0;
    channel.kind = DT_CHANNEL_KIND_CAMERA;
    CSystemInfo *system = CSystemInfo::GetInstence();
    return system && system->SetDeviceParam(DT_REQ_DEVICE_ADD, &record, 1, &channel, 1) >= 0;
}

} // namespace TestSupport
