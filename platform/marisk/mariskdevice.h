#pragma once
// Connections, LAN search and parameter requests of the network-access layer.
//
// A device is named by a DEVICE_CONTEXT: its module id picks the access module, its last device
// record gives address, connect port, user and password. The layer copies what it needs from a
// context, and from any record array, inside the call that receives it and never keeps the
// pointer; a connection is known by the context's device word, which is unique per allocation.
//
// Threads: each connection has a reader thread and a callback thread of its own; each search runs
// on a thread of its own. Every callback of this header runs on one of those threads.
//
// Answers: a parameter request that returns 0 or more was sent before the call returned and gets
// exactly one answer, (result, request type, nullptr, user): the device's result, or a failure
// value below when the answer does not come within the answer time-out, the link is lost, or the
// connection is closed. The request type of an answer is never 7 or 8 (the answer types of the
// search), so one function can serve as search and answer callback.
//
// Closing (DtDisConnectDevice, DtStopSearchDevice, ReleaseMarisk) delivers every outstanding
// answer and the end of a search before it returns (alarms and events still queued are dropped,
// see Alarms and events), and waits for callbacks in flight, except
// when it is called on one of this layer's callback threads: then what is outstanding follows
// right after the running callback returns. The wait is bounded (30 s per close; a release 30 s
// in all): a callback still running then is left to finish, and its thread ends on its own.
//
// Every call after ReleaseMarisk, and before InitializeMarisk, returns -1 and does nothing.

#include "dtrecords.h"
#include "mariskmodules.h" // the layer's life, and MARISK_EXPORT
#include "torvane.h"

#include <cstdint>

extern "C" {

// Results. 0 or more is success; the device's own refusal is passed on as it answered (-2).
enum MariskResult {
    MARISK_OK = 0,
    MARISK_ERROR = -1, // bad argument, unknown connection or module, layer not started
    MARISK_REFUSED = -2, // the device refused: credentials, not logged in, push refused
    MARISK_TIMEOUT = -3, // no answer within the answer (or connect) time-out
    MARISK_LINK_LOST = -4, // the link broke or was closed before the answer came
    MARISK_UNREACHABLE = -5, // no TCP connection could be made
    MARISK_NOT_SUPPORTED = -6, // the operation has no counterpart in the device protocol
};

// Connection status values of DtSetConnectStatusInform.
enum MariskStatus {
    MARISK_STATUS_DISCONNECTED = 0, // the link broke (never reported for DtDisConnectDevice)
    MARISK_STATUS_CONNECTED = 1, // the link was made again by auto-connect
    MARISK_STATUS_RECONNECTING = 2, // auto-connect is trying to make the link again
};

// Search answer types.
enum MariskSearchAnswer {
    MARISK_SEARCH_FOUND = 7, // *data points to one DT_DEVICE_NET_PARAM, every text terminated
    MARISK_SEARCH_END = 8, // once per search; *data points to a record named "search_device_end"
};

// (value, type, data, user). Search: (0, 7, &record) per device, then (devices found, 8, &end).
// Parameter answers: (result, request type, nullptr). The result is not used.
typedef int (*MariskAnswerCallback)(int value, int type, void **data, void *user);
typedef MariskAnswerCallback MariskSearchCallback;
typedef int (*MariskStatusCallback)(int status, void *user);
typedef void (*MariskEventCallback)(const void *event, int a, int b, void *user);

// ---- Connections ----

// Opens the link to the last record's address and connect port and greets the device; a link to
// the recording server (device type 902) authenticates here with the record's user and password.
// Blocks at most the connect time-out. 0, or a negative result.
MARISK_EXPORT int DtConnectDevice(DEVICE_CONTEXT *context);
// Closes the link (see Closing above), or ends the search the context started. 0, or -1 when
// the context names neither.
MARISK_EXPORT int DtDisConnectDevice(DEVICE_CONTEXT *context);
// Status changes of the link go to `callback` (status, user) on the connection's callback thread.
// Changes between DtConnectDevice and the first call of this (the last 8 of them) are delivered
// right after it, so a link that breaks at once is still reported.
MARISK_EXPORT int DtSetConnectStatusInform(
    DEVICE_CONTEXT *context, MariskStatusCallback callback, void *user);
// Logs in with the user and password of the context's last record. The device's result.
MARISK_EXPORT int DtLoginDevice(DEVICE_CONTEXT *context);
MARISK_EXPORT int DtLogoutDevice(DEVICE_CONTEXT *context);
MARISK_EXPORT int DtSendHeartbeat(DEVICE_CONTEXT *context);
// Nonzero: a broken link is made again (status 2, then 1, or 0 when that fails).
MARISK_EXPORT int DtSetAutoConnect(DEVICE_CONTEXT *context, int flag);
// Device events go to `callback` (event, a, b, user) while the link's event reception is started
// (see Alarms and events). `event` points to the bytes of the event as the device sent them,
// followed by one NUL byte, so that at least one byte can always be read and a text reads as a
// C string; it lives for the call. The number of bytes is the event kind's (a, b) to say: a
// caller reads only as far as a kind it knows carries. The kind (1, 1) is the SDK's own
// (a player message: two ints) and never comes from a device.
MARISK_EXPORT int DtSetEventCallback(
    DEVICE_CONTEXT *context, MariskEventCallback callback, void *user);
// Time-outs in milliseconds for the context's access module: connect (name look-up, link and
// greeting together; log-in), answer (every other answer) and search window. A value of 0 or less
// keeps the current one; values are kept within 10 ms and 60 s. They apply to connections and
// searches started afterwards. Defaults 3000, 5000 and 1000, or
// MARISK_WAIT_TIMES="connect,answer,search" at start.
MARISK_EXPORT int DtSetWaitTime(DEVICE_CONTEXT *context, int connectMs, int answerMs, int searchMs);

// ---- LAN search ----

// Probes every target address (PROTOCOL.md) and reports each device that answers within the
// search window (twice as long when `flag` asks for several network segments), then the end.
// The search is named by the context's device word until DtStopSearchDevice.
MARISK_EXPORT int DtStartSearchDevice(
    DEVICE_CONTEXT *context, int flag, MariskSearchCallback callback, void *user);
// Ends the search; its end marker has been delivered when this returns. 0, or -1.
MARISK_EXPORT int DtStopSearchDevice(DEVICE_CONTEXT *context);

// ---- Parameter requests ----
// (context, request type, records, count, answer callback, user): the records are copied inside
// the call, count times the request type's record size (PROTOCOL.md). -1 for a null context,
// records null with a count above 0, a negative count, records for a request type without a
// record layout, and the request types 7 and 8.

MARISK_EXPORT int DtSetStorageParam(DEVICE_CONTEXT *context, int requestType, const void *records,
    int count, MariskAnswerCallback callback, void *user);
MARISK_EXPORT int DtGetStorageParam(DEVICE_CONTEXT *context, int requestType, const void *records,
    int count, MariskAnswerCallback callback, void *user);
MARISK_EXPORT int DtSetChannelScheduleParam(DEVICE_CONTEXT *context, int requestType,
    const void *records, int count, MariskAnswerCallback callback, void *user);
MARISK_EXPORT int DtGetChannelScheduleParam(DEVICE_CONTEXT *context, int requestType,
    const void *records, int count, MariskAnswerCallback callback, void *user);
MARISK_EXPORT int DtSetUserParam(DEVICE_CONTEXT *context, int requestType, const void *records,
    int count, MariskAnswerCallback callback, void *user);
MARISK_EXPORT int DtGetUserParam(DEVICE_CONTEXT *context, int requestType, const void *records,
    int count, MariskAnswerCallback callback, void *user);
MARISK_EXPORT int DtSetChannelRightsParam(DEVICE_CONTEXT *context, int requestType,
    const void *records, int count, MariskAnswerCallback callback, void *user);
MARISK_EXPORT int DtGetChannelRightsParam(DEVICE_CONTEXT *context, int requestType,
    const void *records, int count, MariskAnswerCallback callback, void *user);
MARISK_EXPORT int DtSetSchedulesParam(DEVICE_CONTEXT *context, int requestType, const void *records,
    int count, MariskAnswerCallback callback, void *user);
MARISK_EXPORT int DtGetSchedulesParam(DEVICE_CONTEXT *context, int requestType, const void *records,
    int count, MariskAnswerCallback callback, void *user);
MARISK_EXPORT int DtSetServerParam(DEVICE_CONTEXT *context, int requestType, const void *records,
    int count, MariskAnswerCallback callback, void *user);
MARISK_EXPORT int DtGetServerParam(DEVICE_CONTEXT *context, int requestType, const void *records,
    int count, MariskAnswerCallback callback, void *user);
MARISK_EXPORT int DtSetArchiveParam(DEVICE_CONTEXT *context, int requestType, const void *records,
    int count, MariskAnswerCallback callback, void *user);
MARISK_EXPORT int DtGetArchiveParam(DEVICE_CONTEXT *context, int requestType, const void *records,
    int count, MariskAnswerCallback callback, void *user);
MARISK_EXPORT int DtSetEventInfo(DEVICE_CONTEXT *context, int requestType, const void *records,
    int count, MariskAnswerCallback callback, void *user);
MARISK_EXPORT int DtGetEventInfo(DEVICE_CONTEXT *context, int requestType, const void *records,
    int count, MariskAnswerCallback callback, void *user);
// Network records (1,392 bytes each).
MARISK_EXPORT int DtSetNetParam(DEVICE_CONTEXT *context, int requestType, const void *records,
    int count, MariskAnswerCallback callback, void *user);
// Waits for the device's record and writes it into records[0] before it returns (count must be
// at least 1); the answer callback follows on the callback thread as for every request. A
// negative result leaves the record untouched and is not answered.
MARISK_EXPORT int DtGetNetParam(DEVICE_CONTEXT *context, int requestType, void *records, int count,
    MariskAnswerCallback callback, void *user);

// Devices with their channels.
MARISK_EXPORT int DtSetDeviceParam(DEVICE_CONTEXT *context, int requestType,
    const DT_DEVICE_PARAM *devices, int deviceCount, const DT_CHANNEL_PARAM *channels,
    int channelCount, MariskAnswerCallback callback, void *user);
MARISK_EXPORT int DtGetDeviceParam(DEVICE_CONTEXT *context, int requestType,
    const DT_DEVICE_PARAM *devices, int deviceCount, const DT_CHANNEL_PARAM *channels,
    int channelCount, MariskAnswerCallback callback, void *user);

// View groups and user rights: the values travel as numbers; their answers carry request type 0.
MARISK_EXPORT int DtGetViewGroupInfo(
    DEVICE_CONTEXT *context, intptr_t p1, intptr_t p2, MariskAnswerCallback callback, void *user);
MARISK_EXPORT int DtSetViewGroupData(
    DEVICE_CONTEXT *context, intptr_t p1, intptr_t p2, MariskAnswerCallback callback, void *user);
MARISK_EXPORT int DtGetViewGroupData(
    DEVICE_CONTEXT *context, intptr_t p1, intptr_t p2, MariskAnswerCallback callback, void *user);
MARISK_EXPORT int DtGetUserRightsInfo(
    DEVICE_CONTEXT *context, intptr_t p1, MariskAnswerCallback callback, void *user);

// ---- Synchronous requests ----

// Firmware upgrade has no counterpart in the device protocol: MARISK_NOT_SUPPORTED on an open
// link, -1 otherwise.
MARISK_EXPORT int DtUpgrade(DEVICE_CONTEXT *context, intptr_t parameter);
// Writes the device's version text into `version`, which must hold 64 bytes: at most 63 bytes
// of text (cut at a character boundary) and the terminator. On failure `version` holds "".
MARISK_EXPORT int DtGetVersion(DEVICE_CONTEXT *context, char *version);

// ---- Streams ----
//
// Live view, playback and download of a channel. A stream is named by its CHANNEL_CONTEXT and
// kind until it is closed or stopped; the context's channel number picks the device's channel.
// Each stream delivers its frames in order on a thread of its own, to
// `callback(kind, frame, user)` with kind 1 live, 2 playback, 3 download; the frame and its data
// live for the call, and the frame's display key is the device's (manufacturer code, device
// type). The result of the callback is not used.
//
// Nothing piles up for a slow callback: a playback or download holds at most
// MARISK_STREAM_WINDOW frames in flight and is granted more as frames are handed on, so the
// device slows down with the caller; a live view, which the device paces, drops the frames of a
// caller more than MARISK_STREAM_WINDOW frames behind up to the next key frame
// (Marisk_DroppedFrames counts them).
//
// Closing (DtCloseRealplay, DtPlaybackStop, DtDownloadStop, and a disconnect for every stream of
// the link): no frame is delivered after the call returns, and the stream's thread is joined,
// waiting at most 30 s for a running callback. Called on one of this layer's threads (inside any
// of its callbacks), the call does not wait: the stream delivers nothing after the callback that
// is running returns.

enum { MARISK_STREAM_WINDOW = 32 };

typedef int (*MariskFrameCallback)(int kind, DT_FRAME_INFO *frame, void *user);
// The answer of a record search: (files found, or a negative result; user).
typedef int (*MariskRecordSearchCallback)(int value, void *user);
// An alarm of the device: (a, b, c, user), the values as the device sent them.
typedef int (*MariskAlarmCallback)(int a, int b, int c, void *user);

// Opens the live view of the channel. 0, or a negative result (the device's refusal, a stream
// of that kind already open for `channel`).
MARISK_EXPORT int DtOpenRealplay(
    DEVICE_CONTEXT *context, CHANNEL_CONTEXT *channel, MariskFrameCallback callback, void *user);
// Closes it. Safe for a channel, connection or context that never had one open (then -1 and
// nothing happens).
MARISK_EXPORT int DtCloseRealplay(DEVICE_CONTEXT *context, CHANNEL_CONTEXT *channel);
// Plays the request's file records in order, paced by the device. The request and its records
// are copied inside the call. -1 also for a null request, a negative count, or records missing.
MARISK_EXPORT int DtPlaybackRecord(DEVICE_CONTEXT *context, CHANNEL_CONTEXT *channel,
    const DT_PLAYBACK_REQUEST *request, MariskFrameCallback callback, void *user);
MARISK_EXPORT int DtPlaybackStop(DEVICE_CONTEXT *context, CHANNEL_CONTEXT *channel);
// Sends a DT_PLAYBACK_CONTROL to the device's playbacks of the channel whose key equals the
// control's key. -1 for a key without its NUL within its 72 bytes; else the device's result.
MARISK_EXPORT int DtPlaybackCtrl(
    DEVICE_CONTEXT *context, CHANNEL_CONTEXT *channel, const void *control);
// As DtPlaybackRecord, but as fast as the caller takes the frames.
MARISK_EXPORT int DtDownloadRecord(DEVICE_CONTEXT *context, CHANNEL_CONTEXT *channel,
    const DT_PLAYBACK_REQUEST *request, MariskFrameCallback callback, void *user);
MARISK_EXPORT int DtDownloadStop(DEVICE_CONTEXT *context, CHANNEL_CONTEXT *channel);

// Searches the channel's recorded files. `request` is a DT_RECORD_SEARCH, copied inside the
// call; its `files` buffer receives up to `capacity` records (0 to 4,096) before the one answer,
// `callback(files found, user)` or a negative result, so the caller keeps that buffer until the
// answer. 0 once sent, or -1.
MARISK_EXPORT int DtSearchRecord(DEVICE_CONTEXT *context, CHANNEL_CONTEXT *channel,
    const void *request, MariskRecordSearchCallback callback, void *user);

// ---- Alarms and events ----
// Alarm reception: DtAlarm opens it, DtStartAlarm starts it, DtStopAlarm stops and ends it.
// Alarms go to the one alarm callback of the link (a second DtSetAlarmCallback replaces the
// first) on the connection's callback thread. Event reception has the same steps; events go to
// the event callback (DtSetEventCallback) only from the call of DtStartEvent until the call of
// DtStopEvent or DtCloseEvent (a start the device refuses delivers nothing); events the device
// sends at other times are dropped. The values are passed to the device as they are. Each call
// answers the device's result.
//
// A device chooses how many alarms and events it sends; the layer keeps only a bounded backlog of
// them. Those not yet handed to the callbacks of a connection are at most
// MARISK_DELIVERY_QUEUE_JOBS, with at most MARISK_DELIVERY_QUEUE_BYTES of event bytes (or one
// larger event alone); what does not fit, and what is still waiting when the connection closes,
// is dropped and counted (Marisk_DroppedDeliveries). Answers and status changes are never
// dropped. An ALARM frame shorter than its three values, or an EVENT frame whose
// size field is negative or does not match the bytes that follow, or of the kind (1, 1), is
// dropped and counted (Marisk_MalformedFrames); the link stays.

enum {
    MARISK_DELIVERY_QUEUE_JOBS = 1024,
    MARISK_DELIVERY_QUEUE_BYTES = 4 * 1024 * 1024,
};

MARISK_EXPORT int DtAlarm(DEVICE_CONTEXT *context);
MARISK_EXPORT int DtSetAlarmCallback(
    DEVICE_CONTEXT *context, MariskAlarmCallback callback, void *user);
MARISK_EXPORT int DtAddAlarmParam(
    DEVICE_CONTEXT *context, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4);
MARISK_EXPORT int DtDelAlarmParam(
    DEVICE_CONTEXT *context, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4);
MARISK_EXPORT int DtStartAlarm(DEVICE_CONTEXT *context);
MARISK_EXPORT int DtStopAlarm(DEVICE_CONTEXT *context);
MARISK_EXPORT int DtEvent(DEVICE_CONTEXT *context);
MARISK_EXPORT int DtAddEventParam(
    DEVICE_CONTEXT *context, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4);
MARISK_EXPORT int DtDelEventParam(
    DEVICE_CONTEXT *context, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4);
MARISK_EXPORT int DtStartEvent(DEVICE_CONTEXT *context);
MARISK_EXPORT int DtStopEvent(DEVICE_CONTEXT *context);
MARISK_EXPORT int DtCloseEvent(DEVICE_CONTEXT *context);

// ---- Device commands ----

// The device's result.
MARISK_EXPORT int DtPtzControl(DEVICE_CONTEXT *context, CHANNEL_CONTEXT *channel, int command);
MARISK_EXPORT int DtManualRecord(DEVICE_CONTEXT *context, CHANNEL_CONTEXT *channel, int command);
// Pictures: p1 = channel number, p2 = output path (const char *, NUL-terminated). The file is
// created exclusively: an existing file is never overwritten (-1). DtDownloadPicture creates
// it in the call and writes the device's picture into it when the picture arrives (0 once
// sent); DtStopDownloadPicture cancels what is outstanding on the link, removing files not
// written yet. DtDownloadPicture2 writes the picture before it returns. p3 and p4 are unused.
MARISK_EXPORT int DtDownloadPicture(
    DEVICE_CONTEXT *context, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4);
MARISK_EXPORT int DtStopDownloadPicture(DEVICE_CONTEXT *context);
MARISK_EXPORT int DtDownloadPicture2(DEVICE_CONTEXT *context, intptr_t p1, intptr_t p2);

// ---- For tests ----
// The calls of the Streams, Alarms and events, and Device commands sections are counted and
// observed with the calls of mariskmodules.h (MariskTest_CallCount, MariskTest_SetObserver; the
// id passed to the observer is 0).

// Threads of the layer started and not yet joined.
MARISK_EXPORT int Marisk_LiveThreads(void);
// Connections and searches the layer holds open.
MARISK_EXPORT int Marisk_OpenLinks(void);
// Live-view frames dropped for callers that fell behind (see Streams), since the start.
MARISK_EXPORT long long Marisk_DroppedFrames(void);
// MEDIA frames dropped because no open stream of the link had their id or they were shorter
// than their header, since the start.
MARISK_EXPORT long long Marisk_MalformedMedia(void);
// Alarms and events dropped, since the start: they did not fit into their connection's queue,
// their connection was closing, or (events) the link's event reception was not started.
MARISK_EXPORT long long Marisk_DroppedDeliveries(void);
// ALARM and EVENT frames dropped as malformed (see Alarms and events), since the start.
MARISK_EXPORT long long Marisk_MalformedFrames(void);

// A connection's reader holds at most this many bytes read ahead (read from the link and not yet
// cut into frames and handed on), or one whole frame when a frame is larger; the rest waits in
// the socket, so a device that sends faster than its frames are handled is slowed down instead
// of filling memory.
enum { MARISK_READ_AHEAD_BYTES = 256 * 1024 };
// The most bytes any connection's reader has held read ahead since the last call; the call
// starts the count again.
MARISK_EXPORT long long MariskTest_TakeReadAheadPeak(void);
}
