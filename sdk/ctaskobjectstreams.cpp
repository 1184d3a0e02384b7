#include "ctaskobject.h"

#include "cclientsdk.h"
#include "sdktrace.h"

#include "marisk.h"
#include "mutexobject.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace ClientSDK {

namespace {

void *taskWord(int handle)
{
    return reinterpret_cast<void *>(static_cast<intptr_t>(handle));
}

int handleOf(void *user)
{
    return static_cast<int>(reinterpret_cast<intptr_t>(user));
}

} // namespace

CTaskObject::StreamStop CTaskObject::BeginStreamStop()
{
    StreamStop stop;
    CReferenceHolder<CConnection> connection;
    {
        std::lock_guard<std::mutex> claim(m_streamMutex);
        if (!m_stopClaimed) {
            // Claimed before the remote stop: a start that comes later must not open a stream on
            // the channel this stop is about to free, and a second stop must not close it twice.
            m_stopClaimed = true;
            stop.claimed = true;
            // The channel changes only when the task is bound and when the claiming stop
            // releases it; the connection is read under the lock it is also written under.
            stop.channel = m_channel;
            std::lock_guard<std::mutex> output(m_outputMutex);
            connection = m_connection;
        }
    }
    if (!stop.claimed) {
        // Returns after the frame in progress, like the stop that claimed the task. The mutex
        // is recursive: a frame callback that stops its own task does not wait for itself.
        ThreadLib::MutexObject lock(m_mutex);
        return stop;
    }
    if (connection && stop.channel)
        stop.context = connection->GetContext();
    if (!stop.context)
        stop.channel = nullptr;
    return stop;
}

void CTaskObject::FinishStreamStop()
{
    ThreadLib::MutexObject lock(m_mutex);
    m_closing = true;
    ReleaseResources();
}

int CTaskObject::StartStream(const char *failureTrace,
    const std::function<int(DEVICE_CONTEXT *, CHANNEL_CONTEXT *, void *)> &open)
{
    // Held across the open: a stop on another thread claims the task only after the open
    // returned, and then closes what it opened. Not m_mutex: frames may arrive before the open
    // returns, and one whose callback stops the task takes this lock under m_mutex.
    std::lock_guard<std::mutex> claim(m_streamMutex);
    CReferenceHolder<CConnection> connection;
    if (!m_stopClaimed) {
        std::lock_guard<std::mutex> output(m_outputMutex);
        connection = m_connection;
    }
    const CConnection::Context context
        = connection && m_channel ? connection->GetContext() : nullptr;
    if (!context) {
        sdkTrace(TraceStream::Error, "%s", failureTrace);
        return -1;
    }
    return open(context.get(), m_channel, taskWord(GetID()));
}

int CTaskObject::StartRealplay()
{
    return StartStream("Cannot KwOpenRealplay\n",
        [this](DEVICE_CONTEXT *context, CHANNEL_CONTEXT *channel, void *task) {
            std::string devices;
            for (int i = 0; i < context->recordCount; ++i) {
                const DT_DEVICE_PARAM &record = context->records[i];
                char line[1200];
                // Address and port only: the records also carry the login.
                std::snprintf(line, sizeof line, "Dev[%d]: vender=%d type=%d ip=%.*s port=%d. ", i,
                    record.vendor, record.deviceType, int(sizeof record.address), record.address,
                    record.port);
                devices += line;
            }
            sdkLog(600, "ClientSDK::CTaskObject::StartRealplay", "Realplay ID=%d %s", GetID(),
                devices.c_str());
            return DtOpenRealplay(context, channel, &funRealplayCallback, task);
        });
}

int CTaskObject::StopPlayback()
{
    static const char *const function = "ClientSDK::CTaskObject::StopPlayback";
    const StreamStop stop = BeginStreamStop();
    if (!stop.claimed)
        return 1; // stopped already (a stop export, then the destruction)
    sdkLog(600, function, " CTaskObject::StopPlayback() -------- 1");
    if (stop.context)
        DtPlaybackStop(stop.context.get(), stop.channel);
    sdkLog(600, function, " CTaskObject::StopPlayback() -------- 2");
    FinishStreamStop();
    sdkLog(600, function, " CTaskObject::StopPlayback() -------- 3");
    return 1;
}

// ---- Frames and answers from the network layer, on its threads ----

namespace {

// The task a frame is for, or the trace of a frame from `source` that came after its task
// was stopped.
CReferenceHolder<CTaskObject> frameTask(void *user, const char *source)
{
    const int handle = handleOf(user);
    CReferenceHolder<CTaskObject> task = CClientSdk::instance().FindTask(handle);
    if (!task)
        sdkTrace(
            TraceStream::Error, "%s data still arrive after task closed id=%d\n", source, handle);
    return task;
}

} // namespace

int funRealplayCallback(int, DT_FRAME_INFO *frame, void *user)
{
    if (const auto task = frameTask(user, "Realplay"))
        task->InputData(frame);
    return 1;
}

int funPlaybackCallback(int, DT_FRAME_INFO *frame, void *user)
{
    const auto task = frameTask(user, "Playback");
    return task ? task->InputData(frame) : -1;
}

int funDownloadCallback(int, DT_FRAME_INFO *frame, void *user)
{
    // The download shares the playback's text.
    if (const auto task = frameTask(user, "Playback"))
        task->InputData(frame);
    return 1;
}

int funSearchCallback(int value, void *user)
{
    // One answer per search.
    const CReferenceHolder<CTaskObject> task = CTaskObject::TakeForAnswer(user, "Search");
    if (!task)
        return 1;
    DtSdkRecordSearchCallback callback = nullptr;
    void *userData = nullptr;
    {
        ThreadLib::MutexObject lock(task->m_mutex);
        callback = task->m_searchCallback;
        userData = task->m_userData;
    }
    if (callback)
        callback(value, userData);
    return 1;
}

} // namespace ClientSDK
