#include "ctaskobject.h"

#include "cclientsdk.h"
#include "sdktrace.h"

#include "marisk.h"
#include "mutexobject.h"
#include "plevane.h"

#include <cstring>

namespace ClientSDK {

namespace {

void *taskWord(int handle)
{
    return reinterpret_cast<void *>(static_cast<intptr_t>(handle));
}

} // namespace

CTaskObject::CTaskObject(int type)
    : m_type(type)
{
}

CTaskObject::~CTaskObject()
{
    switch (m_type) {
    case TypeRealplay: {
        if (m_connection && m_channel) {
            if (const CConnection::Context context = m_connection->GetContext())
                DtCloseRealplay(context.get(), m_channel);
        }
        ThreadLib::MutexObject lock(m_mutex);
        m_closing = true;
        ReleaseResources();
        break;
    }
    case TypePlayback:
        // A playback nobody stopped still runs on the device: stop it there, then release.
        StopPlayback();
        break;
    case TypeDownload: {
        // The same for a download. Its stream is named by the channel context freed below, so
        // left open it would also refuse a later download whose context reuses that address.
        if (m_connection && m_channel) {
            if (const CConnection::Context context = m_connection->GetContext())
                DtDownloadStop(context.get(), m_channel);
        }
        ThreadLib::MutexObject lock(m_mutex);
        m_closing = true;
        ReleaseResources();
        break;
    }
    case TypeControl: {
        ThreadLib::MutexObject lock(m_mutex);
        m_closing = true;
        if (m_channel)
            Free_CHANNEL_CONTEXT(m_channel);
        m_channel = nullptr;
        SetConnection({});
        break;
    }
    default:
        if (m_holdsRecorder && m_codec) {
            // A recorder was never a decoder: closing it as one would leave its file open.
            DtCloseRecordObject(m_codec);
            Free_CODEC_CONTEXT(m_codec);
            m_codec = nullptr;
        }
        ReleaseResources();
        break;
    }
    m_keyFrameData = {};
    m_keyFrameGathered = {};
    sdkTrace(TraceStream::Output, "%s Type=%d, ID=%d\n", "ClientSDK::CTaskObject::~CTaskObject",
        m_type, GetID());
}

void CTaskObject::ReleaseResources()
{
    if (m_channel)
        Free_CHANNEL_CONTEXT(m_channel);
    m_channel = nullptr;
    SetConnection({});
    if (m_codec) {
        WINDOW_CONTEXT *window = nullptr;
        if (m_window) {
            ThreadLib::MutexObject lock(m_window->m_mutex);
            window = m_window->m_context;
        }
        DtStopPlay(m_codec, window);
        DtCloseCodecObject(m_codec);
        Free_CODEC_CONTEXT(m_codec);
        m_codec = nullptr;
    }
    m_files.clear();
    m_files.shrink_to_fit();
    m_window.reset();
}

void CTaskObject::SetConnection(CReferenceHolder<CConnection> connection)
{
    {
        // The decoder's message callback reads the connection under this lock alone.
        std::lock_guard<std::mutex> output(m_outputMutex);
        std::swap(m_connection, connection);
    }
    // The old reference is dropped here, outside the lock: it may be the connection's last.
}

bool CTaskObject::RequestKeyIs(const char *key) const
{
    // A prefix is not enough: the control of "cam1" must not reach the playback of "cam10".
    constexpr size_t width = sizeof m_request.key;
    const size_t length = strnlen(key, width);
    if (length == width)
        return false;
    ThreadLib::MutexObject lock(m_mutex);
    return strnlen(m_request.key, width) == length && std::memcmp(m_request.key, key, length) == 0;
}

namespace {

// Looks the connection up for a new task and keeps its reference in the task, with the answer
// callback: the connection's context, held for the outside call, or empty (and the trace) for a
// stale handle or a connection without context.
CConnection::Context attachConnection(
    CTaskObject &task, int connection, DtSdkSearchCallback callback, void *user)
{
    CReferenceHolder<CConnection> owner = CClientSdk::instance().FindConnection(connection);
    CConnection::Context context = owner ? owner->GetContext() : nullptr;
    if (!context) {
        sdkTrace(TraceStream::Error, "Invalid Connection\n");
        return context;
    }
    // In place before the request goes out: its answer may come before the request returns.
    ThreadLib::MutexObject lock(task.m_mutex);
    task.SetConnection(std::move(owner));
    task.m_answerCallback = callback;
    task.m_userData = user;
    return context;
}

} // namespace

int CTaskObject::Request(const RequestKind &kind, int connection, DtSdkSearchCallback callback,
    void *user, const std::function<int(DEVICE_CONTEXT *, void *)> &send)
{
    if (kind.trace)
        sdkTrace(TraceStream::Error, "%s", kind.trace);
    CClientSdk &sdk = CClientSdk::instance();
    CReferenceHolder<CTaskObject> task = sdk.CreateTask();
    if (!task)
        return -1;
    const int handle = task->GetID();
    if (kind.logsUserParam)
        sdkLog(600, "ClientSDK::CTaskObject::GetUserParam", "GetUserParam 1\n");

    int result = -1;
    if (const CConnection::Context context
        = attachConnection(*task.get(), connection, callback, user)) {
        result = send(context.get(), taskWord(handle));
        if (kind.logsUserParam)
            sdkLog(600, "ClientSDK::CTaskObject::GetUserParam", "GetUserParam 2  ret:%d\n", result);
    }
    if (result < 0)
        sdk.RemoveTask(handle);
    if (kind.answersHandle)
        return result >= 0 ? handle : -1;
    return result;
}

int CTaskObject::SyncRequest(int connection, const std::function<int(DEVICE_CONTEXT *)> &call)
{
    CClientSdk &sdk = CClientSdk::instance();
    CReferenceHolder<CTaskObject> task = sdk.CreateTask();
    if (!task)
        return -1;
    const CConnection::Context context
        = attachConnection(*task.get(), connection, nullptr, nullptr);
    const int result = context ? call(context.get()) : -1;
    sdk.RemoveTask(task->GetID());
    return result;
}

CReferenceHolder<CTaskObject> CTaskObject::TakeForAnswer(void *user, const char *source)
{
    const int handle = static_cast<int>(reinterpret_cast<intptr_t>(user));
    CClientSdk &sdk = CClientSdk::instance();
    CReferenceHolder<CTaskObject> task = sdk.FindTask(handle);
    // Only the thread that takes the task out of the registry answers the caller: a second
    // answer, or one racing another removal, finds nothing left to take.
    if (!task || !sdk.RemoveTask(handle)) {
        sdkTrace(
            TraceStream::Error, "%s data still arrive after task closed id=%d\n", source, handle);
        task.reset();
    }
    return task;
}

int funParamCallback(int value1, int value2, void **value3, void *user)
{
    const CReferenceHolder<CTaskObject> task = CTaskObject::TakeForAnswer(user, "WebService");
    if (!task)
        return 1;
    DtSdkSearchCallback callback = nullptr;
    void *userData = nullptr;
    {
        ThreadLib::MutexObject lock(task->m_mutex);
        callback = task->m_answerCallback;
        userData = task->m_userData;
    }
    if (callback)
        callback(value1, value2, value3, userData);
    return 1;
}

} // namespace ClientSDK
