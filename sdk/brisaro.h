#pragma once
// Brisaro, the client SDK: the suite's one door to devices and to the recording server.
//
// A flat C interface of integer handles. Connection, task and play-window handles are 0 or more;
// a handle that names no live object is answered with -1. Results are ints: creating calls return
// the new handle, closing calls and most setters 1; a result that comes from the network or codec
// layer is passed on unchanged (negative = failure); the SDK's own failures are -1, and -3 only
// when the decoder of a stream play does not start. No call shows anything to a user.
//
// Start the SDK with DtInitClientSDK and match every start with one BrisaroCleanup. While it is
// not started every call answers -1 (the two connection-status listener calls answer 0).
//
// Callbacks run on the network and codec layers' threads and get the caller's user word as their
// last argument; user words and opaque values (p, p1 ...) are pointer-sized. Records passed in
// stay the caller's: the SDK copies what it keeps.
//
// Threads: the SDK starts none. Connection-status listeners run with the connection registry
// read-locked, so a listener must not add or remove listeners (such a call answers 0 and changes
// nothing) or clean the SDK up; answer, search and event callbacks may call any export, also
// while a clean-up runs. Live-view, playback and download frame callbacks run under their
// task's mutex, which is recursive: a frame callback may stop its own task (the frame then goes
// no further), but two frame callbacks must not stop each other's tasks. A stop closes the
// stream first, so it returns once the callback that is running has returned, whatever is still
// queued. Stop a connection's tasks before disconnecting it, and the tasks that draw in a play
// window before destroying the window.

#include "dtrecords.h"

#include <stdint.h>

#if defined(BRISARO_BUILD)
#define BRISARO_EXPORT __attribute__((visibility("default")))
#else
#define BRISARO_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Media records that cross the SDK's boundary; their layouts belong to the streaming calls.
typedef struct __tagDtFrameInfo DT_FRAME_INFO; // one media frame
typedef struct __tagDtPlaybackRequest DT_PLAYBACK_REQUEST; // a playback or download request
typedef struct __tagDtRecordParam DT_RECORD_PARAM; // local recording parameters

// ---- Callback types ----

// A connection's status changed: (connection handle, status, user word).
typedef void (*DtSdkConnectStatusCallback)(int connection, int status, void *user);
// LAN search results and parameter answers: (value, answer type, data, user word). A search
// answers type 7 with one DT_DEVICE_NET_PARAM at *data, and type 8 at its end.
typedef int (*DtSdkSearchCallback)(int value, int answerType, void **data, void *user);
// Device events of a connection, and player messages of its decoding tasks, told apart by
// (value1, value2); `event` lives for the call:
// - (1, 1): a player message; `event` points to two ints {message, value} (8 bytes). Never a
//   device event: the network layer drops a device's event of that kind.
// - any other pair: a device event, delivered only while an event reception of the connection
//   is started (DtSdkStartEvent until DtSdkStopEvent or DtSdkCloseEvent); `event` points to the
//   bytes the device sent followed by one NUL byte (at least that byte can be read; a text reads
//   as a C string). How many bytes come before it is the event kind's to say: read no further
//   than a kind you know carries.
typedef void (*DtSdkEventCallback)(const void *event, int value1, int value2, void *user);
// A decoded frame of a task: (task handle, value from the codec layer, user word).
typedef void (*DtSdkCodecCallback)(int task, intptr_t value, void *user);
// Drawing over the video: (value from the codec layer, user word).
typedef void (*DtSdkVideoDrawCallback)(intptr_t value, void *user);
// Position of a player or a playback: (position, user word).
typedef void (*DtSdkPositionCallback)(int position, void *user);
// An alarm: three values as the device delivers them, user word.
typedef void (*DtSdkAlarmCallback)(int value1, int value2, int value3, void *user);
// Live-view frames.
typedef void (*DtSdkRealplayCallback)(DT_FRAME_INFO *frame, void *user);
// Playback frames; the result goes back to the network layer.
typedef int (*DtSdkPlaybackCallback)(DT_FRAME_INFO *frame, void *user);
// Download frames: (task handle, frame, user word).
typedef void (*DtSdkDownloadCallback)(int task, DT_FRAME_INFO *frame, void *user);
// The answer of a record search: (value from the network layer, user word).
typedef void (*DtSdkRecordSearchCallback)(int value, void *user);

// ---- Start and clean-up ----

// 1, or -1 when the codec or the network layer does not start (then nothing is created).
BRISARO_EXPORT int DtInitClientSDK(void);
// 1. The clean-up of the last start destroys every task, connection and play window and the
// module register, and stops both layers.
BRISARO_EXPORT int BrisaroCleanup(void);

// ---- Module register: (manufacturer code, type) -> module file ----

// 1 when the network layer serves the access-module file for the pair; -1 when the pair is
// registered already, the file is refused or null, or the SDK is not started. One file may
// serve several pairs and is loaded once.
BRISARO_EXPORT int DtSdkRegisterMariskPlugin(int vendor, int type, const char *file);
// Forgets the pair (and the file, so that registering it again loads it anew). Always -1.
BRISARO_EXPORT int DtSdkUnRegisterMariskPlugin(int vendor, int type);
// Hands two values to the access module of a registered file. Always -1.
BRISARO_EXPORT int DtSdkSetMariskPluginParam(const char *file, int p1, int p2);
// As DtSdkRegisterMariskPlugin, for display modules of the codec layer.
BRISARO_EXPORT int DtSdkRegisterPlevanePlugin(int vendor, int type, const char *file);
// As DtSdkUnRegisterMariskPlugin, for display modules. Always -1.
BRISARO_EXPORT int DtSdkUnRegisterPlevanePlugin(int vendor, int type);

// ---- Connections, LAN search, status listeners ----

BRISARO_EXPORT int DtSdkAddConnectStatusInform(DtSdkConnectStatusCallback callback, void *user);
BRISARO_EXPORT int DtSdkRemoveConnectStatusInform(DtSdkConnectStatusCallback callback);
BRISARO_EXPORT int DtSdkSetEventCallback(int connection, DtSdkEventCallback callback, void *user);
BRISARO_EXPORT int DtSdkOpenSearchDevice(
    const DT_DEVICE_PARAM *probe, int flag, DtSdkSearchCallback callback, void *user);
BRISARO_EXPORT int DtSdkCloseSearchDevice(int search);
BRISARO_EXPORT int DtSdkSetWaitTime(const DT_DEVICE_PARAM *device, int t1, int t2, int t3);
BRISARO_EXPORT int DtSdkConnectDevice(const DT_DEVICE_PARAM *devices, int count);
BRISARO_EXPORT int DtSdkSetAutoConnect(int connection, int flag);
BRISARO_EXPORT int DtSdkDisConnectDevice(int connection);
BRISARO_EXPORT int DtSdkLoginDevice(int connection);
BRISARO_EXPORT int DtSdkLogoutDevice(int connection);
BRISARO_EXPORT int DtSdkSendHeartbeat(int connection);

// ---- Parameter requests: (connection, request type, records, count, answer callback, user) ----

BRISARO_EXPORT int DtSdkSetStorageParam(
    int connection, int request, void *records, int count, DtSdkSearchCallback answer, void *user);
BRISARO_EXPORT int DtSdkGetStorageParam(
    int connection, int request, void *records, int count, DtSdkSearchCallback answer, void *user);
BRISARO_EXPORT int DtSdkSetChannelScheduleParam(
    int connection, int request, void *records, int count, DtSdkSearchCallback answer, void *user);
BRISARO_EXPORT int DtSdkGetChannelScheduleParam(
    int connection, int request, void *records, int count, DtSdkSearchCallback answer, void *user);
BRISARO_EXPORT int DtSdkSetUserParam(
    int connection, int request, void *records, int count, DtSdkSearchCallback answer, void *user);
BRISARO_EXPORT int DtSdkGetUserParam(
    int connection, int request, void *records, int count, DtSdkSearchCallback answer, void *user);
BRISARO_EXPORT int DtSdkSetChannelRightsParam(
    int connection, int request, void *records, int count, DtSdkSearchCallback answer, void *user);
BRISARO_EXPORT int DtSdkGetChannelRightsParam(
    int connection, int request, void *records, int count, DtSdkSearchCallback answer, void *user);
BRISARO_EXPORT int DtSdkSetDeviceParam(int connection, int request, DT_DEVICE_PARAM *devices,
    int deviceCount, DT_CHANNEL_PARAM *channels, int channelCount, DtSdkSearchCallback answer,
    void *user);
BRISARO_EXPORT int DtSdkGetDeviceParam(int connection, int request, DT_DEVICE_PARAM *devices,
    int deviceCount, DT_CHANNEL_PARAM *channels, int channelCount, DtSdkSearchCallback answer,
    void *user);
BRISARO_EXPORT int DtSdkSetSchedules(
    int connection, int request, void *records, int count, DtSdkSearchCallback answer, void *user);
BRISARO_EXPORT int DtSdkGetSchedules(
    int connection, int request, void *records, int count, DtSdkSearchCallback answer, void *user);
BRISARO_EXPORT int DtSdkSetServerParam(
    int connection, int request, void *records, int count, DtSdkSearchCallback answer, void *user);
BRISARO_EXPORT int DtSdkSetServerInfo2(
    int connection, int request, void *records, int count, DtSdkSearchCallback answer, void *user);
BRISARO_EXPORT int DtSdkGetServerParam(
    int connection, int request, void *records, int count, DtSdkSearchCallback answer, void *user);
BRISARO_EXPORT int DtSdkGetServerInfo2(
    int connection, int request, void *records, int count, DtSdkSearchCallback answer, void *user);
BRISARO_EXPORT int DtSdkGetViewGroupInfo(
    int connection, intptr_t p1, intptr_t p2, DtSdkSearchCallback answer, void *user);
BRISARO_EXPORT int DtSdkSetViewGroupData(
    int connection, intptr_t p1, intptr_t p2, DtSdkSearchCallback answer, void *user);
BRISARO_EXPORT int DtSdkGetViewGroupData(
    int connection, intptr_t p1, intptr_t p2, DtSdkSearchCallback answer, void *user);
BRISARO_EXPORT int DtSdkGetUserRightsInfo(
    int connection, intptr_t p1, DtSdkSearchCallback answer, void *user);
BRISARO_EXPORT int DtSdkSetArchiveParam(
    int connection, int request, void *records, int count, DtSdkSearchCallback answer, void *user);
BRISARO_EXPORT int DtSdkGetArchiveParam(
    int connection, int request, void *records, int count, DtSdkSearchCallback answer, void *user);
BRISARO_EXPORT int DtSdkSetEventInfo(
    int connection, int request, void *records, int count, DtSdkSearchCallback answer, void *user);
BRISARO_EXPORT int DtSdkGetEventInfo(
    int connection, int request, void *records, int count, DtSdkSearchCallback answer, void *user);
BRISARO_EXPORT int DtSdkSetNetParam(
    int connection, int request, void *records, int count, DtSdkSearchCallback answer, void *user);
BRISARO_EXPORT int DtSdkGetNetParam(
    int connection, int request, void *records, int count, DtSdkSearchCallback answer, void *user);
BRISARO_EXPORT int DtSdkUpgrade(int connection, intptr_t p);
// The device's version text goes into the caller's buffer (64 bytes).
BRISARO_EXPORT int DtSdkGetVersion(int connection, char *version);

// ---- Decoding, local play, decoder controls ----

BRISARO_EXPORT int DtSdkStartPlayFile(const char *file, int vendor, int window);
BRISARO_EXPORT int DtSdkStartPlayStream(int vendor, int type, int window);
BRISARO_EXPORT int DtSdkInputStreamData(int task, DT_FRAME_INFO *frame);
BRISARO_EXPORT int DtSdkStopPlayFile(int task);
BRISARO_EXPORT int DtSdkStopPlayStream(int task);
BRISARO_EXPORT int DtSdkSetPlayWindow(int task, int window);
BRISARO_EXPORT int DtSdkSetCodecCallback(
    int task, int s1, int s2, int s3, DtSdkCodecCallback callback, void *user);
BRISARO_EXPORT int DtSdkSetVideoDrawCallback(int task, DtSdkVideoDrawCallback callback, void *user);
BRISARO_EXPORT int DtSdkSetPlayerPositionCallback(
    int task, DtSdkPositionCallback callback, void *user);
BRISARO_EXPORT int DtSdkGetVideoSize(int task, int *width, int *height);
BRISARO_EXPORT int DtSdkShowRect(int task, intptr_t p);
BRISARO_EXPORT int DtSdkSnapshot(int task, intptr_t p1, intptr_t p2);
// key: two ints, (manufacturer code, type) of the display module.
BRISARO_EXPORT int DtSdkSnapshotFromFile(const int *key, const char *file);
BRISARO_EXPORT int DtSdkRefreshWindow(int task);
BRISARO_EXPORT int DtSdkOpenSound(int task);
BRISARO_EXPORT int DtSdkCloseSound(int task);
BRISARO_EXPORT int DtSdkGetDataRate(int task, float *rate, unsigned int *total, int *elapsed);

// ---- Live view, record search, playback, download ----

BRISARO_EXPORT int DtSdkRealplay(int connection, int channel);
BRISARO_EXPORT int DtSdkSetRealplayCallback(int task, DtSdkRealplayCallback callback, void *user);
BRISARO_EXPORT int DtSdkStartRealplay(int task);
BRISARO_EXPORT int DtSdkStopRealplay(int task);
BRISARO_EXPORT int DtSdkRequestKeyFrame(int task);
BRISARO_EXPORT int DtSdkSwitchStream(int task, int stream);
BRISARO_EXPORT int DtSdkSearchRecord(int connection, int channel, const void *request,
    DtSdkRecordSearchCallback callback, void *user);
BRISARO_EXPORT int DtSdkPlayback(int connection, int channel, const DT_PLAYBACK_REQUEST *request);
BRISARO_EXPORT int DtSdkSetPlaybackCallback(int task, DtSdkPlaybackCallback callback, void *user);
BRISARO_EXPORT int DtSdkSetPlaybackPositionCallback(
    int task, DtSdkPositionCallback callback, void *user);
BRISARO_EXPORT int DtSdkStartPlayback(int task);
BRISARO_EXPORT int DtSdkStopPlayback(int task);
BRISARO_EXPORT int DtSdkDownload(int connection, int channel, const DT_PLAYBACK_REQUEST *request);
BRISARO_EXPORT int DtSdkSetDownloadCallback(int task, DtSdkDownloadCallback callback, void *user);
BRISARO_EXPORT int DtSdkSetDonwnloadPositionCallback(
    int task, DtSdkPositionCallback callback, void *user);
BRISARO_EXPORT int DtSdkStartDownload(int task);
BRISARO_EXPORT int DtSdkStopDownload(int task);

// ---- Local recording ----

BRISARO_EXPORT int DtSdkCreateRecord(const DT_RECORD_PARAM *params);
BRISARO_EXPORT int DtSdkInputRecordData(int task, DT_FRAME_INFO *frame);
BRISARO_EXPORT int DtSdkCloseRecord(int task);
BRISARO_EXPORT int DtSdkStartRecord(int task, const DT_RECORD_PARAM *params);
BRISARO_EXPORT int DtSdkStopRecord(int task);

// ---- Alarms, events, controls, pictures ----
// A device may send more alarms and events than a callback takes: those not yet handed on are
// bounded per connection and the rest is dropped (the network layer counts them), and a
// disconnect drops what is still waiting, so it waits only for the callback that runs.

BRISARO_EXPORT int DtSdkAlarm(int connection);
BRISARO_EXPORT int DtSdkAddAlarmParam(int task, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4);
BRISARO_EXPORT int DtSdkDelAlarmParam(int task, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4);
BRISARO_EXPORT int DtSdkSetAlarmCallback(int task, DtSdkAlarmCallback callback, void *user);
BRISARO_EXPORT int DtSdkStartAlarm(int task);
BRISARO_EXPORT int DtSdkStopAlarm(int task);
BRISARO_EXPORT int DtSdkEvent(int connection);
BRISARO_EXPORT int DtSdkAddEventParam(int task, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4);
BRISARO_EXPORT int DtSdkDelEventParam(int task, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4);
BRISARO_EXPORT int DtSdkStartEvent(int task);
BRISARO_EXPORT int DtSdkStopEvent(int task);
BRISARO_EXPORT int DtSdkCloseEvent(int task);
BRISARO_EXPORT int DtSdkControl(
    int connection, const DT_DEVICE_PARAM *device, int unused, int channel);
BRISARO_EXPORT int DtSdkStopControl(int task);
BRISARO_EXPORT int DtSdkPtzControl(
    int connection, const DT_DEVICE_PARAM *device, int unused, int channel, int command);
BRISARO_EXPORT int DtSdkPlaybackControl(
    int connection, const DT_DEVICE_PARAM *device, int unused, int channel, const void *control);
BRISARO_EXPORT int DtSdkManualRecord(
    int connection, const DT_DEVICE_PARAM *device, int unused, int channel, int command);
BRISARO_EXPORT int DtSdkDownloadPicture(
    int connection, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4);
BRISARO_EXPORT int DtSdkStopDownloadPicture(int task);
BRISARO_EXPORT int DtSdkDownloadPicture2(int connection, intptr_t p1, intptr_t p2);

// ---- Play windows ----

// nativeWindow: the caller's native window handle (non-null).
BRISARO_EXPORT int DtSdkCreateWindow(uintptr_t nativeWindow);
BRISARO_EXPORT int DtSdkCaptureWindowScreen(int window, intptr_t p);
BRISARO_EXPORT int DtSdkDestroyWindow(int window);

#ifdef __cplusplus
}
#endif
