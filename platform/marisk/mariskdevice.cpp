// The exported connection, search and request calls: each checks its arguments, finds the layer
// and the connection, and hands over to MariskNetwork or MariskLink.

#include "mariskdevice.h"

#include "dttextfield.h"
#include "marisknetwork.h"
#include "mariskprotocol.h"
#include "mariskthread.h"

#include <climits>
#include <cstring>

using namespace MariskProtocol;

namespace {

template<typename Work>
int withNetwork(Work work)
{
    // Stays in scope until work returns, so the network is in use for the whole call. It tests
    // false when there is no network to use, and the call then fails without running work.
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
        // The local shared_ptr keeps the link alive while work runs, even if the network lets go
        // of it on another thread meanwhile.
        const std::shared_ptr<MariskLink> link = network.link(context);
        return link ? work(*link) : MARISK_ERROR;
    });
}

// The PARAM payload, with every record copied now; false for arguments that cannot be sent.
bool paramPayload(int operation, int requestType, const void *records, int count,
    const void *records2, int count2, int recordSize2, qint64 p1, qint64 p2, QByteArray &payload)
{
    // Negative counts are refused first, since they would become negative sizes in the arithmetic
    // below.
    if (isSearchAnswerType(requestType) || count < 0 || count2 < 0)
        return false;
    // A null array is accepted as long as its count is 0, which is how requests without records or
    // without a second array come through.
    if ((count > 0 && !records) || (count2 > 0 && !records2))
        return false;
    // The first array is sized by the request type, the second by the caller's recordSize2. With a
    // count of 0 no size is looked up, so a request type without a record layout can still be sent
    // when it carries no records.
    const int recordSize1 = count > 0 ? recordSize(requestType) : 0;
    if (count > 0 && recordSize1 == 0)
        return false; // no record layout for this request type: nothing can be sized
    // Widened before multiplying: 3,000,000 records of 1,000 bytes make 3,000,000,000, which is
    // more than an int holds. The limit check below then compares the true size.
    const qint64 size1 = qint64(count) * recordSize1;
    const qint64 size2 = qint64(count2) * recordSize2;
    // The sum covers both arrays plus an allowance for the fixed fields. For 10 records of 100
    // bytes and 2 of 50, it is 1000 + 100 + 64 = 1164 that must not exceed MaxBody.
    if (size1 + size2 + 64 > qint64(MaxBody))
        return false;
    Writer out;
    out.reserve(qsizetype(48 + size1 + size2));
    // The order of the fields is the message layout: operation, request type, the two values, then
    // a count and a record size for each array, and the arrays last. The sizes precede the bytes
    // they describe, so moving a field changes the format.
    out.i32(operation).i32(requestType).i64(p1).i64(p2);
    // Both record sizes are written as 0 for an empty array, whatever size the caller passed.
    out.i32(count).i32(recordSize1).i32(count2).i32(count2 > 0 ? recordSize2 : 0);
    out.raw(records, qsizetype(size1)).raw(records2, qsizetype(size2));
    // Assigned only on success; when the function returns false the caller's payload is unchanged.
    payload = out.data();
    return true;
}

// Shared body of the requests that carry one array. Bad arguments fail before the network is
// looked up. The request type is used twice: paramPayload sizes the records by it, and send
// receives it along with the callback.
int recordsRequest(DEVICE_CONTEXT *context, int operation, int requestType, const void *records,
    int count, MariskAnswerCallback callback, void *user)
{
    QByteArray payload;
    if (!paramPayload(operation, requestType, records, count, nullptr, 0, 0, 0, 0, payload))
        return MARISK_ERROR;
    return withLink(
        context, [&](MariskLink &link) { return link.send(payload, requestType, callback, user); });
}

// The device records are sized by the request type, like those of recordsRequest, so the type has
// to be one that sizes DT_DEVICE_PARAM records. The channel records have a fixed size, and either
// list may be empty.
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
    // With both counts at 0, paramPayload needs no record layout for type 0 and writes just the
    // fixed fields, with p1 and p2 widened to 64 bits.
    QByteArray payload;
    if (!paramPayload(operation, 0, nullptr, 0, nullptr, 0, 0, qint64(p1), qint64(p2), payload))
        return MARISK_ERROR;
    return withLink(
        context, [&](MariskLink &link) { return link.send(payload, 0, callback, user); });
}

// ---- Streams, commands and their test counts ----

// Counts a call and shows it to the test observer, on the calling thread; returns `result`.
int observed(const char *name, int result)
{
    // Callers pass the finished result as an argument, so the work has already been done when the
    // call is counted. Failures are counted as well, including arguments refused before a link was
    // looked up.
    return Marisk::finishCall(name, 0, result);
}

// The channel pointer and the kind are both handed to the link, so a close has to name the same
// kind as its open: a channel can be asked for as live, playback or download.
int closeStream(DEVICE_CONTEXT *context, qint32 kind, CHANNEL_CONTEXT *channel)
{
    if (!channel)
        return MARISK_ERROR;
    return withLink(context, [&](MariskLink &link) { return link.closeStream(kind, channel); });
}

// Playback and download: the request's key and its file records are copied now.
int openRecorded(DEVICE_CONTEXT *context, qint32 kind, CHANNEL_CONTEXT *channel,
    const DT_PLAYBACK_REQUEST *request, MariskFrameCallback callback, void *user)
{
    if (!request || request->count < 0 || (request->count > 0 && !request->files))
        return MARISK_ERROR;
    // Computed in 64 bits, so a large count cannot wrap round and slip under the MaxBody check.
    const qint64 size = qint64(request->count) * RecordFileSize;
    if (size + RequestDataSize + 64 > qint64(MaxBody))
        return MARISK_ERROR;
    // The explicit length copies RequestDataSize bytes from the start of key, not just those up to
    // its first NUL, so the data has the same length for every request.
    const QByteArray requestData(request->key, RequestDataSize);
    // With a count of 0 the size is 0 and files may be null; QByteArray then makes an empty array.
    const QByteArray files(reinterpret_cast<const char *>(request->files), qsizetype(size));
    return withLink(context, [&](MariskLink &link) {
        return link.openStream(kind, channel, requestData, files, callback, user);
    });
}

// A search that asks for more than this many records is refused, not cut down to the limit.
constexpr int MaxSearchCapacity = 4096;

// Sends the search and returns; the records and the count arrive later through callback. The
// caller's files buffer must stay valid until then, since only its address is kept. If no link is
// found, MARISK_ERROR is returned and callback does not run.
int searchRecord(DEVICE_CONTEXT *context, CHANNEL_CONTEXT *channel, const void *request,
    MariskRecordSearchCallback callback, void *user)
{
    if (!channel || !request || !callback)
        return MARISK_ERROR;
    DT_RECORD_SEARCH search;
    // Copied out of the untyped pointer, so the caller's record needs no particular alignment and
    // is not read again after this.
    std::memcpy(&search, request, sizeof search);
    if (search.capacity < 0 || search.capacity > MaxSearchCapacity
        || (search.capacity > 0 && !search.files))
        return MARISK_ERROR;
    Writer out;
    out.i32(channel->channel).i64(search.startTime).i64(search.endTime).i32(search.capacity);
    // Taken as plain locals because the answer handler copies what it uses: search itself is gone
    // by the time the answer arrives.
    DT_RECORD_FILE *files = search.files;
    const int capacity = search.capacity;
    return withLink(context, [&](MariskLink &link) {
        return link.sendHandled(
            OpSearchRecord, out.data(), [=](int result, const QByteArray &answer) {
                // The records land in the caller's buffer before its one answer.
                if (result >= 0) {
                    // The device's count is checked against both the buffer and the bytes
                    // received. With a capacity of 10, a result of 3 needs exactly 3 *
                    // RecordFileSize bytes; a result of 12, or 3 with a shorter answer, reaches
                    // the callback as MARISK_ERROR and leaves the buffer untouched.
                    if (result > capacity || answer.size() != qsizetype(result) * RecordFileSize)
                        result = MARISK_ERROR;
                    else if (result > 0)
                        std::memcpy(files, answer.constData(), size_t(answer.size()));
                }
                callback(result, user);
            });
    });
}

// Writes the four values for each action, with 0 for those not given, so the payload has the same
// layout whether the action opens, adds or stops.
QByteArray subscriptionPayload(qint32 kind, qint32 action, intptr_t p1 = 0, intptr_t p2 = 0,
    intptr_t p3 = 0, intptr_t p4 = 0)
{
    Writer out;
    out.i32(kind).i32(action).i64(p1).i64(p2).i64(p3).i64(p4);
    return out.data();
}

// Passes a null answer to the link: the caller gets the call's result and nothing else.
int subscription(DEVICE_CONTEXT *context, qint32 kind, qint32 action, intptr_t p1 = 0,
    intptr_t p2 = 0, intptr_t p3 = 0, intptr_t p4 = 0)
{
    const QByteArray payload = subscriptionPayload(kind, action, p1, p2, p3, p4);
    return withLink(
        context, [&](MariskLink &link) { return link.call(OpSubscription, payload, nullptr); });
}

// Starts, stops or closes the link's event reception. Events are let through from before the
// start is sent, since the device may send its first event before its answer is read; from
// before a stop or close is sent, none is.
int eventReception(DEVICE_CONTEXT *context, qint32 action)
{
    const bool start = action == SubscriptionStart;
    const QByteArray payload = subscriptionPayload(SubscribeEvent, action);
    return withLink(context, [&](MariskLink &link) {
        link.setEventReception(start);
        const int result = link.call(OpSubscription, payload, nullptr);
        // Takes the permission back when the start failed. A stop or close that fails does not
        // turn reception on again, so after either of them events stay shut out until the next
        // start.
        if (start && result < 0)
            link.setEventReception(false);
        return result;
    });
}

// Sends the channel number and a command value; op tells the device which family of commands the
// value belongs to.
int channelCommand(DEVICE_CONTEXT *context, quint16 op, CHANNEL_CONTEXT *channel, int command)
{
    if (!channel)
        return MARISK_ERROR;
    Writer out;
    out.i32(channel->channel).i32(command);
    return withLink(context, [&](MariskLink &link) { return link.call(op, out.data(), nullptr); });
}

// The output path of a picture call, copied; false for a null path or one without its NUL
// within PATH_MAX bytes.
bool picturePath(intptr_t value, QByteArray &path)
{
    // The integer argument carries a char pointer, as the exported picture calls have only
    // pointer-sized values.
    const char *text = reinterpret_cast<const char *>(value);
    if (!text)
        return false;
    // The search stops at the first NUL and looks at no more than PATH_MAX bytes, so the NUL
    // counts towards the limit. An empty path, with the NUL at offset 0, is refused too.
    const void *end = std::memchr(text, '\0', PATH_MAX);
    if (!end || end == text)
        return false;
    // The length leaves out the NUL: "/a.jpg" has it at offset 6, so 6 bytes are copied.
    path = QByteArray(text, static_cast<const char *>(end) - text);
    return true;
}

} // namespace

extern "C" {

// ---- Connections ----

int DtConnectDevice(DEVICE_CONTEXT *context)
{
    // Goes to the network and not through withLink, which would fail for a context that has no
    // link yet.
    return withNetwork([&](MariskNetwork &network) { return network.connect(context); });
}

int DtDisConnectDevice(DEVICE_CONTEXT *context)
{
    return withNetwork([&](MariskNetwork &network) { return network.disconnect(context); });
}

// The callback is stored on the link, so this returns MARISK_ERROR for a context that has none.
// The other calls that set a callback or an option through withLink behave the same way.
int DtSetConnectStatusInform(DEVICE_CONTEXT *context, MariskStatusCallback callback, void *user)
{
    return withLink(context, [&](MariskLink &link) {
        link.setStatusCallback(callback, user);
        return MARISK_OK;
    });
}

int DtLoginDevice(DEVICE_CONTEXT *context)
{
    // The credentials come from the record that lastRecord finds for the context, not from
    // arguments. They are copied into byte arrays before the link is looked up.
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

// Registers the callback and nothing more; DtStartEvent is what lets events through.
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

// These functions differ only in the operation they send. The getters send their records just as
// the setters do, and the answer goes to the callback. Each line expands to a whole function, so
// it takes no semicolon.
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
    // Sends all count records but fills in only the first. Unlike the other getters it also hands
    // the answer back through records, so the caller's array is writable here.
    QByteArray payload;
    if (!paramPayload(GetNet, requestType, records, count, nullptr, 0, 0, 0, 0, payload))
        return MARISK_ERROR;
    return withLink(context, [&](MariskLink &link) {
        QByteArray answer;
        // Told the size of one network record, the number of bytes the copy below takes from
        // answer. On a negative result records keeps what the caller put there.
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

// The view-group calls and DtGetUserRightsInfo share valuesRequest and differ only in the
// operation; p1 and p2 are passed on without being interpreted.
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
    // The rights request has one value; the second is sent as 0 to keep the common layout.
    return valuesRequest(context, GetUserRightsInfo, p1, 0, callback, user);
}

// ---- Synchronous requests ----

int DtUpgrade(DEVICE_CONTEXT *context, intptr_t)
{
    // Sends nothing. The link is still looked up, so a context without one gets MARISK_ERROR and
    // one with a link gets MARISK_NOT_SUPPORTED.
    return withLink(context, [](MariskLink &) { return int(MARISK_NOT_SUPPORTED); });
}

int DtGetVersion(DEVICE_CONTEXT *context, char *version)
{
    if (!version)
        return MARISK_ERROR;
    // Cleared before the link is looked up, so the caller reads an empty string if the call fails.
    version[0] = '\0';
    return withLink(context, [&](MariskLink &link) {
        QByteArray answer;
        const int result = link.call(OpVersion, QByteArray(), &answer);
        if (result >= 0) {
            // Bytes after the first NUL are cut off: "2.1", a NUL and two more bytes give end = 3
            // and the text "2.1". Without a NUL end is -1 and the whole answer is used, within the
            // 64-byte limit.
            const qsizetype end = answer.indexOf('\0');
            // 64 bytes: the caller's buffer size.
            DtText::setBytes(version, 64, end < 0 ? answer : answer.left(end));
        }
        return result;
    });
}

// ---- Streams ----

int DtOpenRealplay(
    DEVICE_CONTEXT *context, CHANNEL_CONTEXT *channel, MariskFrameCallback callback, void *user)
{
    // A live stream has no recording to select, so the request data and the file records are both
    // empty.
    return observed("DtOpenRealplay", withLink(context, [&](MariskLink &link) {
        return link.openStream(StreamLive, channel, QByteArray(), QByteArray(), callback, user);
    }));
}

int DtCloseRealplay(DEVICE_CONTEXT *context, CHANNEL_CONTEXT *channel)
{
    return observed("DtCloseRealplay", closeStream(context, StreamLive, channel));
}

// Playback and DtDownloadRecord differ only in the stream kind; openRecorded checks and copies the
// request for both.
int DtPlaybackRecord(DEVICE_CONTEXT *context, CHANNEL_CONTEXT *channel,
    const DT_PLAYBACK_REQUEST *request, MariskFrameCallback callback, void *user)
{
    return observed("DtPlaybackRecord",
        openRecorded(context, StreamPlayback, channel, request, callback, user));
}

int DtPlaybackStop(DEVICE_CONTEXT *context, CHANNEL_CONTEXT *channel)
{
    return observed("DtPlaybackStop", closeStream(context, StreamPlayback, channel));
}

int DtPlaybackCtrl(DEVICE_CONTEXT *context, CHANNEL_CONTEXT *channel, const void *control)
{
    // Starts as a failure so that refused arguments still reach observed at the end and are
    // counted like any other call.
    int result = MARISK_ERROR;
    const char *bytes = static_cast<const char *>(control);
    // The key must end within its field: nothing past the record is read.
    if (channel && bytes && std::memchr(bytes, '\0', sizeof(DT_PLAYBACK_CONTROL::key))) {
        Writer out;
        // Sends ControlSize bytes from the start of the record, so what follows the NUL in the key
        // field goes along too.
        out.i32(channel->channel).raw(bytes, ControlSize);
        result = withLink(context,
            [&](MariskLink &link) { return link.call(OpPlaybackControl, out.data(), nullptr); });
    }
    return observed("DtPlaybackCtrl", result);
}

int DtDownloadRecord(DEVICE_CONTEXT *context, CHANNEL_CONTEXT *channel,
    const DT_PLAYBACK_REQUEST *request, MariskFrameCallback callback, void *user)
{
    return observed("DtDownloadRecord",
        openRecorded(context, StreamDownload, channel, request, callback, user));
}

int DtDownloadStop(DEVICE_CONTEXT *context, CHANNEL_CONTEXT *channel)
{
    return observed("DtDownloadStop", closeStream(context, StreamDownload, channel));
}

int DtSearchRecord(DEVICE_CONTEXT *context, CHANNEL_CONTEXT *channel, const void *request,
    MariskRecordSearchCallback callback, void *user)
{
    return observed("DtSearchRecord", searchRecord(context, channel, request, callback, user));
}

// ---- Alarms and events ----

int DtAlarm(DEVICE_CONTEXT *context)
{
    // Sends only the open action, with its four values at 0. Adding parameters and starting are
    // separate requests made by DtAddAlarmParam and DtStartAlarm.
    return observed("DtAlarm", subscription(context, SubscribeAlarm, SubscriptionOpen));
}

int DtSetAlarmCallback(DEVICE_CONTEXT *context, MariskAlarmCallback callback, void *user)
{
    return observed("DtSetAlarmCallback", withLink(context, [&](MariskLink &link) {
        link.setAlarmCallback(callback, user);
        return MARISK_OK;
    }));
}

int DtAddAlarmParam(DEVICE_CONTEXT *context, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4)
{
    return observed(
        "DtAddAlarmParam", subscription(context, SubscribeAlarm, SubscriptionAdd, p1, p2, p3, p4));
}

int DtDelAlarmParam(DEVICE_CONTEXT *context, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4)
{
    return observed("DtDelAlarmParam",
        subscription(context, SubscribeAlarm, SubscriptionDelete, p1, p2, p3, p4));
}

int DtStartAlarm(DEVICE_CONTEXT *context)
{
    return observed("DtStartAlarm", subscription(context, SubscribeAlarm, SubscriptionStart));
}

int DtStopAlarm(DEVICE_CONTEXT *context)
{
    // Alarm reception has no close call of its own: stopping ends it, so that it can be opened
    // again.
    const int result = subscription(context, SubscribeAlarm, SubscriptionStop);
    // Sent even when the stop failed, and its own result is ignored: the caller gets the stop's.
    // The two requests are counted as one call.
    subscription(context, SubscribeAlarm, SubscriptionClose);
    return observed("DtStopAlarm", result);
}

int DtEvent(DEVICE_CONTEXT *context)
{
    // Opening goes through subscription and leaves the reception flag alone; DtStartEvent is the
    // call that turns it on.
    return observed("DtEvent", subscription(context, SubscribeEvent, SubscriptionOpen));
}

int DtAddEventParam(DEVICE_CONTEXT *context, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4)
{
    return observed(
        "DtAddEventParam", subscription(context, SubscribeEvent, SubscriptionAdd, p1, p2, p3, p4));
}

int DtDelEventParam(DEVICE_CONTEXT *context, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4)
{
    return observed("DtDelEventParam",
        subscription(context, SubscribeEvent, SubscriptionDelete, p1, p2, p3, p4));
}

int DtStartEvent(DEVICE_CONTEXT *context)
{
    return observed("DtStartEvent", eventReception(context, SubscriptionStart));
}

int DtStopEvent(DEVICE_CONTEXT *context)
{
    return observed("DtStopEvent", eventReception(context, SubscriptionStop));
}

// Turns reception off as DtStopEvent does and differs only in the action sent, so a close without
// an earlier stop also shuts events out.
int DtCloseEvent(DEVICE_CONTEXT *context)
{
    return observed("DtCloseEvent", eventReception(context, SubscriptionClose));
}

// ---- Device commands ----

int DtPtzControl(DEVICE_CONTEXT *context, CHANNEL_CONTEXT *channel, int command)
{
    return observed("DtPtzControl", channelCommand(context, OpPtz, channel, command));
}

int DtManualRecord(DEVICE_CONTEXT *context, CHANNEL_CONTEXT *channel, int command)
{
    return observed("DtManualRecord", channelCommand(context, OpManualRecord, channel, command));
}

int DtDownloadPicture(DEVICE_CONTEXT *context, intptr_t p1, intptr_t p2, intptr_t, intptr_t)
{
    QByteArray path;
    int result = MARISK_ERROR;
    // p2 holds the address of the output path and p1 a number that is narrowed to 32 bits. A
    // refused path skips the link, and the call is still counted, as a failure.
    if (picturePath(p2, path)) {
        result = withLink(
            context, [&](MariskLink &link) { return link.downloadPicture(qint32(p1), path); });
    }
    return observed("DtDownloadPicture", result);
}

int DtStopDownloadPicture(DEVICE_CONTEXT *context)
{
    return observed("DtStopDownloadPicture",
        withLink(context, [](MariskLink &link) { return link.stopPictureDownloads(); }));
}

// Checks its arguments as DtDownloadPicture does and differs only in the link method it calls.
int DtDownloadPicture2(DEVICE_CONTEXT *context, intptr_t p1, intptr_t p2)
{
    QByteArray path;
    int result = MARISK_ERROR;
    if (picturePath(p2, path)) {
        result = withLink(
            context, [&](MariskLink &link) { return link.downloadPictureNow(qint32(p1), path); });
    }
    return observed("DtDownloadPicture2", result);
}

// ---- For tests ----

int Marisk_LiveThreads(void)
{
    return MariskThread::live();
}

int Marisk_OpenLinks(void)
{
    // The result is a count, so having no network is reported as 0 and not as a negative error.
    MariskNetwork::Use network;
    return network ? network->openCount() : 0;
}

} // extern "C"
