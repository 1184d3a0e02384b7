// The exported connection, search and request calls: each checks its arguments, finds the layer
// and the connection, and hands over to MariskNetwork or MariskLink.

#include "mariskdevice.h"

#include "dttextfield.h"
#include "marisknetwork.h"
#include "mariskprotocol.h"
#include "mariskthread.h"

#include <cstring>

using namespace MariskProtocol;

namespace {

template<typename Work>
int withNetwork(Work work)
{
    MariskNetwork::Use network;
    if (!network)
        return MARISK_ERROR;
    return work(*network);
}

// Runs `work` on the open link of `context`.
template<typename Work>
int withLink(const DEVICE_CONTEXT *context, Work work)
{
    return withNetwork([&](MariskNetwork &network) {
        const std::shared_ptr<MariskLink> link = network.link(context);
        return link ? work(*link) : MARISK_ERROR;
    });
}

// The PARAM payload, with every record copied now; false for arguments that cannot be sent.
bool paramPayload(int operation, int requestType, const void *records, int count,
    const void *records2, int count2, int recordSize2, qint64 p1, qint64 p2, QByteArray &payload)
{
    if (isSearchAnswerType(requestType) || count < 0 || count2 < 0)
        return false;
    if ((count > 0 && !records) || (count2 > 0 && !records2))
        return false;
    const int recordSize1 = count > 0 ? recordSize(requestType) : 0;
    if (count > 0 && recordSize1 == 0)
        return false; // no record layout for this request type: nothing can be sized
    const qint64 size1 = qint64(count) * recordSize1;
    const qint64 size2 = qint64(count2) * recordSize2;
    if (size1 + size2 + 64 > qint64(MaxBody))
        return false;
    Writer out;
    out.reserve(qsizetype(48 + size1 + size2));
    out.i32(operation).i32(requestType).i64(p1).i64(p2);
    out.i32(count).i32(recordSize1).i32(count2).i32(count2 > 0 ? recordSize2 : 0);
    out.raw(records, qsizetype(size1)).raw(records2, qsizetype(size2));
    payload = out.data();
    return true;
}

int recordsRequest(DEVICE_CONTEXT *context, int operation, int requestType, const void *records,
    int count, MariskAnswerCallback callback, void *user)
{
    QByteArray payload;
    if (!paramPayload(operation, requestType, records, count, nullptr, 0, 0, 0, 0, payload))
        return MARISK_ERROR;
    return withLink(
        context, [&](MariskLink &link) { return link.send(payload, requestType, callback, user); });
}

int deviceRequest(DEVICE_CONTEXT *context, int operation, int requestType,
    const DT_DEVICE_PARAM *devices, int deviceCount, const DT_CHANNEL_PARAM *channels,
    int channelCount, MariskAnswerCallback callback, void *user)
{
    QByteArray payload;
    if (!paramPayload(operation, requestType, devices, deviceCount, channels, channelCount,
            int(sizeof(DT_CHANNEL_PARAM)), 0, 0, payload))
        return MARISK_ERROR;
    return withLink(
        context, [&](MariskLink &link) { return link.send(payload, requestType, callback, user); });
}

// View-group and rights requests carry two values and no records; their answers carry request
// type 0.
int valuesRequest(DEVICE_CONTEXT *context, int operation, intptr_t p1, intptr_t p2,
    MariskAnswerCallback callback, void *user)
{
    QByteArray payload;
    if (!paramPayload(operation, 0, nullptr, 0, nullptr, 0, 0, qint64(p1), qint64(p2), payload))
        return MARISK_ERROR;
    return withLink(
        context, [&](MariskLink &link) { return link.send(payload, 0, callback, user); });
}

} // namespace

extern "C" {

// ---- Connections ----

int DtConnectDevice(DEVICE_CONTEXT *context)
{
    return withNetwork([&](MariskNetwork &network) { return network.connect(context); });
}

int DtDisConnectDevice(DEVICE_CONTEXT *context)
{
    return withNetwork([&](MariskNetwork &network) { return network.disconnect(context); });
}

int DtSetConnectStatusInform(DEVICE_CONTEXT *context, MariskStatusCallback callback, void *user)
{
    return withLink(context, [&](MariskLink &link) {
        link.setStatusCallback(callback, user);
        return MARISK_OK;
    });
}

int DtLoginDevice(DEVICE_CONTEXT *context)
{
    const DT_DEVICE_PARAM *device = MariskNetwork::lastRecord(context);
    if (!device)
        return MARISK_ERROR;
    const QByteArray user = DtText::bytes(device->user);
    const QByteArray password = DtText::bytes(device->password);
    return withLink(context, [&](MariskLink &link) { return link.login(user, password); });
}

int DtLogoutDevice(DEVICE_CONTEXT *context)
{
    return withLink(context, [](MariskLink &link) { return link.logout(); });
}

int DtSendHeartbeat(DEVICE_CONTEXT *context)
{
    return withLink(
        context, [](MariskLink &link) { return link.call(OpHeartbeat, QByteArray(), nullptr); });
}

int DtSetAutoConnect(DEVICE_CONTEXT *context, int flag)
{
    return withLink(context, [&](MariskLink &link) {
        link.setAutoConnect(flag != 0);
        return MARISK_OK;
    });
}

int DtSetEventCallback(DEVICE_CONTEXT *context, MariskEventCallback callback, void *user)
{
    return withLink(context, [&](MariskLink &link) {
        link.setEventCallback(callback, user);
        return MARISK_OK;
    });
}

int DtSetWaitTime(DEVICE_CONTEXT *context, int connectMs, int answerMs, int searchMs)
{
    return withNetwork([&](MariskNetwork &network) {
        return network.setWaitTime(context, connectMs, answerMs, searchMs);
    });
}

// ---- LAN search ----

int DtStartSearchDevice(
    DEVICE_CONTEXT *context, int flag, MariskSearchCallback callback, void *user)
{
    return withNetwork(
        [&](MariskNetwork &network) { return network.startSearch(context, flag, callback, user); });
}

int DtStopSearchDevice(DEVICE_CONTEXT *context)
{
    return withNetwork([&](MariskNetwork &network) { return network.stopSearch(context); });
}

// ---- Parameter requests ----

#define MARISK_RECORDS_REQUEST(name, operation)                                                    \
    int name(DEVICE_CONTEXT *context, int requestType, const void *records, int count,             \
        MariskAnswerCallback callback, void *user)                                                 \
    {                                                                                              \
        return recordsRequest(context, operation, requestType, records, count, callback, user);    \
    }

MARISK_RECORDS_REQUEST(DtSetStorageParam, SetStorage)
MARISK_RECORDS_REQUEST(DtGetStorageParam, GetStorage)
MARISK_RECORDS_REQUEST(DtSetChannelScheduleParam, SetChannelSchedule)
MARISK_RECORDS_REQUEST(DtGetChannelScheduleParam, GetChannelSchedule)
MARISK_RECORDS_REQUEST(DtSetUserParam, SetUser)
MARISK_RECORDS_REQUEST(DtGetUserParam, GetUser)
MARISK_RECORDS_REQUEST(DtSetChannelRightsParam, SetChannelRights)
MARISK_RECORDS_REQUEST(DtGetChannelRightsParam, GetChannelRights)
MARISK_RECORDS_REQUEST(DtSetSchedulesParam, SetSchedules)
MARISK_RECORDS_REQUEST(DtGetSchedulesParam, GetSchedules)
MARISK_RECORDS_REQUEST(DtSetServerParam, SetServer)
MARISK_RECORDS_REQUEST(DtGetServerParam, GetServer)
MARISK_RECORDS_REQUEST(DtSetArchiveParam, SetArchive)
MARISK_RECORDS_REQUEST(DtGetArchiveParam, GetArchive)
MARISK_RECORDS_REQUEST(DtSetEventInfo, SetEventInfo)
MARISK_RECORDS_REQUEST(DtGetEventInfo, GetEventInfo)
MARISK_RECORDS_REQUEST(DtSetNetParam, SetNet)

#undef MARISK_RECORDS_REQUEST

int DtGetNetParam(DEVICE_CONTEXT *context, int requestType, void *records, int count,
    MariskAnswerCallback callback, void *user)
{
    // The answer lands in records[0], so the request type must size network records.
    if (count < 1 || recordSize(requestType) != int(sizeof(DT_DEVICE_NET_PARAM)))
        return MARISK_ERROR;
    QByteArray payload;
    if (!paramPayload(GetNet, requestType, records, count, nullptr, 0, 0, 0, 0, payload))
        return MARISK_ERROR;
    return withLink(context, [&](MariskLink &link) {
        QByteArray answer;
        const int result = link.callAnswered(
            payload, requestType, int(sizeof(DT_DEVICE_NET_PARAM)), callback, user, &answer);
        if (result >= 0)
            std::memcpy(records, answer.constData(), sizeof(DT_DEVICE_NET_PARAM));
        return result;
    });
}

int DtSetDeviceParam(DEVICE_CONTEXT *context, int requestType, const DT_DEVICE_PARAM *devices,
    int deviceCount, const DT_CHANNEL_PARAM *channels, int channelCount,
    MariskAnswerCallback callback, void *user)
{
    return deviceRequest(context, SetDevice, requestType, devices, deviceCount, channels,
        channelCount, callback, user);
}

int DtGetDeviceParam(DEVICE_CONTEXT *context, int requestType, const DT_DEVICE_PARAM *devices,
    int deviceCount, const DT_CHANNEL_PARAM *channels, int channelCount,
    MariskAnswerCallback callback, void *user)
{
    return deviceRequest(context, GetDevice, requestType, devices, deviceCount, channels,
        channelCount, callback, user);
}

int DtGetViewGroupInfo(
    DEVICE_CONTEXT *context, intptr_t p1, intptr_t p2, MariskAnswerCallback callback, void *user)
{
    return valuesRequest(context, GetViewGroupInfo, p1, p2, callback, user);
}

int DtSetViewGroupData(
    DEVICE_CONTEXT *context, intptr_t p1, intptr_t p2, MariskAnswerCallback callback, void *user)
{
    return valuesRequest(context, SetViewGroupData, p1, p2, callback, user);
}

int DtGetViewGroupData(
    DEVICE_CONTEXT *context, intptr_t p1, intptr_t p2, MariskAnswerCallback callback, void *user)
{
    return valuesRequest(context, GetViewGroupData, p1, p2, callback, user);
}

int DtGetUserRightsInfo(
    DEVICE_CONTEXT *context, intptr_t p1, MariskAnswerCallback callback, void *user)
{
    return valuesRequest(context, GetUserRightsInfo, p1, 0, callback, user);
}

// ---- Synchronous requests ----

int DtUpgrade(DEVICE_CONTEXT *context, intptr_t)
{
    return withLink(context, [](MariskLink &) { return int(MARISK_NOT_SUPPORTED); });
}

int DtGetVersion(DEVICE_CONTEXT *context, char *version)
{
    if (!version)
        return MARISK_ERROR;
    version[0] = '\0';
    return withLink(context, [&](MariskLink &link) {
        QByteArray answer;
        const int result = link.call(OpVersion, QByteArray(), &answer);
        if (result >= 0) {
            const qsizetype end = answer.indexOf('\0');
            // 64 bytes: the caller's buffer size.
            DtText::setBytes(version, 64, end < 0 ? answer : answer.left(end));
        }
        return result;
    });
}

// ---- Streams ----

int DtCloseRealplay(DEVICE_CONTEXT *context, CHANNEL_CONTEXT *channel)
{
    if (!context || !channel)
        return MARISK_ERROR;
    // No live view is ever open on a link yet: there is nothing to close.
    return MARISK_ERROR;
}

// ---- For tests ----

int Marisk_LiveThreads(void)
{
    return MariskThread::live();
}

int Marisk_OpenLinks(void)
{
    MariskNetwork::Use network;
    return network ? network->openCount() : 0;
}

} // extern "C"
