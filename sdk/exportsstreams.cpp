// Live view, record search, playback and download of a device's channel. Each stream task is
// created and bound to its connection and channel first, and started by a second call, so that
// the caller can set its callbacks and play window in between; its stop export ends it.

#include "brisaro.h"

#include "cclientsdk.h"
#include "ctaskobject.h"
#include "sdktrace.h"

#include "marisk.h"
#include "mutexobject.h"

#include <cstdint>
#include <limits>
#include <new>

using ClientSDK::CClientSdk;
using ClientSDK::CConnection;
using ClientSDK::CReferenceHolder;
using ClientSDK::CTaskObject;
using ClientSDK::sdkTrace;
using ClientSDK::TraceStream;

namespace {

using Task = CReferenceHolder<CTaskObject>;
using StopSteps = void (*)(CTaskObject &task);

// The records of one request, with their size, must be countable in 32 bits.
constexpr size_t MaxRecordFiles = std::numeric_limits<uint32_t>::max() / sizeof(DT_RECORD_FILE);

void *taskWord(int handle)
{
    return reinterpret_cast<void *>(static_cast<intptr_t>(handle));
}

CClientSdk &sdk()
{
    return CClientSdk::instance();
}

// Binds a new task to the connection and the channel; false (and the trace) for a stale handle
// or a connection without context.
bool bind(CTaskObject &task, int connection, int channel)
{
    CReferenceHolder<CConnection> owner = sdk().FindConnection(connection);
    const CConnection::Context context = owner ? owner->GetContext() : nullptr;
    if (!context) {
        sdkTrace(TraceStream::Error, "Invalid Connection\n");
        return false;
    }
    ThreadLib::MutexObject lock(task.m_mutex);
    task.SetConnection(std::move(owner));
    task.m_channel = Alloc_CHANNEL_CONTEXT(context->deviceWord, channel, 1);
    return true;
}

// The remote stop of a live view or download, then the release.
template<int (*RemoteStop)(DEVICE_CONTEXT *, CHANNEL_CONTEXT *)>
void stopStream(CTaskObject &task)
{
    const CTaskObject::StreamStop stop = task.BeginStreamStop();
    if (!stop.claimed)
        return;
    if (stop.context)
        RemoteStop(stop.context.get(), stop.channel);
    task.FinishStreamStop();
}

void stopPlayback(CTaskObject &task)
{
    task.StopPlayback();
}

// A new task of `type` bound to the connection's channel; empty when there is none (a failed
// binding runs `stopSteps` first and leaves no task).
Task createBound(int type, int connection, int channel, StopSteps stopSteps)
{
    Task task = sdk().CreateTask(type);
    if (!task)
        return task;
    if (!bind(*task.get(), connection, channel)) {
        if (stopSteps)
            stopSteps(*task.get());
        const int handle = task->GetID();
        task.reset();
        sdk().RemoveTask(handle);
    }
    return task;
}

// The stop export's shape: trace, look-up, the task's stop steps, removal.
int stopTask(int handle, const char *trace, StopSteps stopSteps)
{
    sdkTrace(TraceStream::Error, "%s", trace);
    Task task = sdk().FindTask(handle);
    if (!task)
        return -1;
    stopSteps(*task.get());
    task.reset();
    sdk().RemoveTask(handle);
    return 1;
}

// Runs `store` on the task under its mutex: 1, or -1 for a stale handle or a task that stops.
template<typename Store>
int storeInTask(int handle, Store store)
{
    Task task = sdk().FindTask(handle);
    if (!task)
        return -1;
    ThreadLib::MutexObject lock(task->m_mutex);
    if (task->m_closing)
        return -1;
    store(*task.get());
    return 1;
}

// A request whose record count or records cannot be copied is refused before any task exists.
bool requestFits(const DT_PLAYBACK_REQUEST *request)
{
    if (!request || request->count < 0)
        return false;
    const size_t count = size_t(request->count);
    return count <= MaxRecordFiles && (count == 0 || request->files);
}

// Playback and download: a bound task holding its own copy of the request and its records, so
// that the caller may free both once the export returns.
int createRecorded(
    int type, int connection, int channel, const DT_PLAYBACK_REQUEST *request, StopSteps stopSteps)
{
    if (!requestFits(request))
        return -1;
    Task task = createBound(type, connection, channel, stopSteps);
    if (!task)
        return -1;
    const size_t count = size_t(request->count);
    try {
        ThreadLib::MutexObject lock(task->m_mutex);
        task->m_files.assign(request->files, request->files + count);
        task->m_request = *request;
        task->m_request.files = task->m_files.data();
    } catch (const std::bad_alloc &) {
        stopSteps(*task.get());
        const int handle = task->GetID();
        task.reset();
        sdk().RemoveTask(handle);
        return -1;
    }
    return task->GetID();
}

// Starts a playback or download of the task's own copy of its request.
using RecordedOpen = int (*)(
    DEVICE_CONTEXT *, CHANNEL_CONTEXT *, const DT_PLAYBACK_REQUEST *, MariskFrameCallback, void *);

int startRecorded(
    int handle, const char *failureTrace, RecordedOpen open, MariskFrameCallback frames)
{
    Task task = sdk().FindTask(handle);
    if (!task)
        return -1;
    CTaskObject &object = *task.get();
    return object.StartStream(
        failureTrace, [&](DEVICE_CONTEXT *context, CHANNEL_CONTEXT *channel, void *user) {
            return open(context, channel, &object.m_request, frames, user);
        });
}

} // namespace

extern "C" {

// ---- Live view ----

int DtSdkRealplay(int connection, int channel)
{
    const Task task = createBound(
        CTaskObject::TypeRealplay, connection, channel, &stopStream<&DtCloseRealplay>);
    return task ? task->GetID() : -1;
}

int DtSdkSetRealplayCallback(int task, DtSdkRealplayCallback callback, void *user)
{
    return storeInTask(task, [&](CTaskObject &object) {
        object.m_realplayCallback = callback;
        object.m_realplayUser = user;
    });
}

int DtSdkStartRealplay(int task)
{
    Task object = sdk().FindTask(task);
    return object ? object->StartRealplay() : -1;
}

int DtSdkStopRealplay(int task)
{
    return stopTask(task, "Stop Real Play\n", &stopStream<&DtCloseRealplay>);
}

int DtSdkRequestKeyFrame(int task)
{
    // The network layer has no key-frame request.
    if (sdk().FindTask(task))
        sdkTrace(TraceStream::Error, "Cannot KwRequestKeyFrame\n");
    return -1;
}

int DtSdkSwitchStream(int, int)
{
    // Nor a stream switch on an open live view.
    return -1;
}

// ---- Record search ----

int DtSdkSearchRecord(int connection, int channel, const void *request,
    DtSdkRecordSearchCallback callback, void *user)
{
    Task task = createBound(CTaskObject::TypeRecordSearch, connection, channel, nullptr);
    if (!task)
        return -1;
    const int handle = task->GetID();
    CConnection::Context context;
    CHANNEL_CONTEXT *channelContext = nullptr;
    {
        ThreadLib::MutexObject lock(task->m_mutex);
        task->m_searchCallback = callback;
        task->m_userData = user;
        context = task->m_connection->GetContext();
        channelContext = task->m_channel;
    }
    // Not under the task's mutex: the answer may come before this returns, and its callback
    // takes that mutex. The network layer copies the request.
    int result = -1;
    if (context)
        result = DtSearchRecord(context.get(), channelContext, request,
            &ClientSDK::funSearchCallback, taskWord(handle));
    else
        sdkTrace(TraceStream::Error, "Invalid Connection\n");
    if (result >= 0)
        return handle;
    task.reset();
    sdk().RemoveTask(handle);
    return -1;
}

// ---- Playback ----

int DtSdkPlayback(int connection, int channel, const DT_PLAYBACK_REQUEST *request)
{
    sdkTrace(TraceStream::Error, "DtSdkPlayback\n");
    return createRecorded(CTaskObject::TypePlayback, connection, channel, request, &stopPlayback);
}

int DtSdkSetPlaybackCallback(int task, DtSdkPlaybackCallback callback, void *user)
{
    return storeInTask(task, [&](CTaskObject &object) {
        object.m_playbackCallback = callback;
        object.m_playbackUser = user;
    });
}

int DtSdkSetPlaybackPositionCallback(int task, DtSdkPositionCallback callback, void *user)
{
    // Stored only: the network layer reports no playback position.
    return storeInTask(task, [&](CTaskObject &object) {
        object.m_playbackPosCallback = callback;
        object.m_playbackPosUser = user;
    });
}

int DtSdkStartPlayback(int task)
{
    return startRecorded(
        task, "Cannot KwPlaybackRecord\n", &DtPlaybackRecord, &ClientSDK::funPlaybackCallback);
}

int DtSdkStopPlayback(int task)
{
    return stopTask(task, "Stop Playback\n", &stopPlayback);
}

// ---- Download ----

int DtSdkDownload(int connection, int channel, const DT_PLAYBACK_REQUEST *request)
{
    sdkTrace(TraceStream::Error, "DtSdkDownload\n");
    return createRecorded(
        CTaskObject::TypeDownload, connection, channel, request, &stopStream<&DtDownloadStop>);
}

int DtSdkSetDownloadCallback(int task, DtSdkDownloadCallback callback, void *user)
{
    return storeInTask(task, [&](CTaskObject &object) {
        object.m_downloadCallback = callback;
        object.m_downloadUser = user;
    });
}

int DtSdkSetDonwnloadPositionCallback(int, DtSdkPositionCallback, void *)
{
    // A download reports no position.
    return -1;
}

int DtSdkStartDownload(int task)
{
    return startRecorded(
        task, "Cannot KwDownloadRecord\n", &DtDownloadRecord, &ClientSDK::funDownloadCallback);
}

int DtSdkStopDownload(int task)
{
    return stopTask(task, "Stop Download\n", &stopStream<&DtDownloadStop>);
}
}
