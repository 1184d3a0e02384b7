/*
 * Joins two database reads into a map from device key to channel indexes, which allows() then
 * consults from memory. read() first collects the channel keys the user's rights records grant,
 * then looks those keys up among the stored channels to learn each one's device and index. Results
 * are built in locals and stored at the end, so a failed read leaves the previous answer standing.
 */
#include "alarmrightsfilter.h"

#include <csysteminfo.h>
#include <dtshared.h>
#include <dttextfield.h>

#include <memory>

namespace {

// A list of the data layer, handed back to it on every path.
struct RightsRelease
{
    CSystemInfo *system;
    void operator()(DT_USER_CHANNEL_RIGHTS_LIST *list) const
    {
        system->ReleaseChannelRightsList(list);
    }
};
struct ChannelsRelease
{
    CSystemInfo *system;
    void operator()(DT_CHANNEL_PARAM_LIST *list) const { system->ReleaseChannelParamList(list); }
};

} // namespace

bool AlarmRightsFilter::read(CSystemInfo *system, const DT_USER_INFO &user)
{
    // Needs no database, so this succeeds even when system is null.
    if (user.userType == DT_USER_SUPER) {
        m_everything = true;
        m_channels.clear();
        return true;
    }
    if (!system)
        return false;

    // The channel keys on which the user both sees the camera and subscribed to its alarms.
    QSet<QByteArray> subscribed;
    const QByteArray userKey = DtText::bytes(user.guid);
    if (!userKey.isEmpty()) {
        DT_USER_CHANNEL_RIGHTS filter {};
        DtText::setBytes(filter.userGuid, userKey);
        const std::unique_ptr<DT_USER_CHANNEL_RIGHTS_LIST, RightsRelease> rights(
            system->GetChannelRightsParam(DT_REQ_RIGHTS_GET, &filter, 1, false),
            RightsRelease { system });
        // A null list alone counts as no records; only together with LastReadFailed() does it
        // abort.
        if (!rights && system->LastReadFailed())
            return false;
        for (int i = 0; rights && rights->items && i < rights->count; ++i) {
            const DT_USER_CHANNEL_RIGHTS &record = rights->items[i];
            if (record.cameraAccess != 0 && record.alarms != 0
                && DtText::bytes(record.userGuid) == userKey)
                subscribed.insert(DtText::bytes(record.channelGuid));
        }
    }

    // Alarms name a channel by its index on the device.
    QHash<QByteArray, QSet<int>> channels;
    if (!subscribed.isEmpty()) {
        const std::unique_ptr<DT_CHANNEL_PARAM_LIST, ChannelsRelease> stored(
            system->GetChannelParam(DT_REQ_DEVICE_GET_ALL, nullptr, 0, false),
            ChannelsRelease { system });
        if (!stored && system->LastReadFailed())
            return false;
        for (int i = 0; stored && stored->items && i < stored->count; ++i) {
            const DT_CHANNEL_PARAM &channel = stored->items[i];
            // Subscribed channels with indexes 0 and 3 on one device give that device the set {0,
            // 3}; a device without any gets no entry.
            if (subscribed.contains(DtText::bytes(channel.key)))
                channels[DtText::bytes(channel.deviceKey)].insert(channel.index);
        }
    }
    // Resets what an earlier read for a super user may have set.
    m_everything = false;
    m_channels.swap(channels);
    return true;
}

void AlarmRightsFilter::clear()
{
    m_everything = false;
    m_channels.clear();
}

bool AlarmRightsFilter::allows(const QByteArray &deviceKey, int channel) const
{
    if (m_everything)
        return true;
    // constFind adds no entry for an unknown device, and the end check must precede the
    // dereference.
    const auto device = m_channels.constFind(deviceKey);
    return device != m_channels.cend() && device->contains(channel);
}
