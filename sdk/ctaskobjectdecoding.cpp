#include "ctaskobject.h"

#include "cclientsdk.h"
#include "decodingcallbacks.h"
#include "sdktrace.h"

#include "mutexobject.h"
#include "plevane.h"

#include <cstring>

namespace ClientSDK {

namespace {

void *taskWord(int handle)
{
    return reinterpret_cast<void *>(static_cast<intptr_t>(handle));
}

uint32_t frameBytes(const DT_FRAME_INFO &frame)
{
    // Unsigned sum: lengths come from the network or the caller and may be anything.
    return static_cast<uint32_t>(frame.length) + static_cast<uint32_t>(frame.lengths[0])
        + static_cast<uint32_t>(frame.lengths[1]) + static_cast<uint32_t>(frame.lengths[2]);
}

// A codec context for a stream whose frames carry `frame`'s display key and media header.
CODEC_CONTEXT *streamContext(const DT_FRAME_INFO &frame)
{
    CODEC_CONTEXT *codec = Alloc_CODEC_CONTEXT();
    if (!codec)
        return nullptr;
    codec->displayModuleId = CClientSdk::instance().FindPlevanePlugin(frame.vendor, frame.type);
    codec->mode = 2;
    static_assert(sizeof frame.header <= sizeof codec->media, "media header fits");
    std::memcpy(codec->media, &frame.header, sizeof frame.header);
    return codec;
}

} // namespace

int CTaskObject::InputData(DT_FRAME_INFO *frame)
{
    if (!frame)
        return -1;
    ThreadLib::MutexObject lock(m_mutex);
    int result = -1;
    // The download callback sees every frame, also those arriving while the task stops.
    if (m_downloadCallback)
        m_downloadCallback(GetID(), frame, m_downloadUser);
    if (m_closing)
        return result;
    m_rate.Add(CDataRate::Now(), frameBytes(*frame));
    // m_mutex is recursive: a callback may stop its own task and return here. Then the task has
    // released its decoder, and the frame goes no further.
    if (m_realplayCallback) {
        m_realplayCallback(frame, m_realplayUser);
        if (m_closing)
            return result;
    }
    if (m_playbackCallback) {
        result = m_playbackCallback(frame, m_playbackUser);
        if (m_closing)
            return result;
    }
    if (!m_window && !m_codecCallback && m_type != TypePlayStream)
        return result;
    // A decoder whose open failed keeps its context: later frames go to it, and the codec layer
    // refuses them.
    if (!m_codec && !OpenCodec(frame))
        return result;
    return DtInputData(m_codec, frame);
}

bool CTaskObject::OpenCodec(const DT_FRAME_INFO *frame)
{
    m_codec = streamContext(*frame);
    if (!m_codec)
        return false;
    if (DtOpenCodecObject(m_codec) < 0) {
        sdkTrace(TraceStream::Error, "Cannot Open Codec object\n");
        return false;
    }
    int started;
    if (m_window) {
        // Held across the start: the window's context is not destroyed under the codec layer.
        ThreadLib::MutexObject windowLock(m_window->m_mutex);
        started = DtStartPlay(m_codec, m_window->m_context);
    } else {
        started = DtStartPlay(m_codec, nullptr);
    }
    if (started < 0) {
        sdkTrace(TraceStream::Error, "Cannot Start Play\n");
        return false;
    }
    void *word = taskWord(GetID());
    DtSetPlayerMessageCallback(m_codec, funPlayerMessageCallback, word);
    if (m_codecCallback) {
        DtSetCodecCallback(
            m_codec, m_codecParams[0], m_codecParams[1], m_codecParams[2], funCodecCallback, word);
    }
    if (m_drawCallback)
        DtSetVideoDrawCallback(m_codec, funVideoDrawCallback, word);
    if (m_playerPosCallback)
        DtSetPlayerPositionCallback(m_codec, funPlayerPositionCallback, word);
    if (m_recordPending) {
        m_recordPending = false;
        DtStartRecord(m_codec, &m_pendingRecordParams);
    }
    return true;
}

int CTaskObject::InputRecordData(DT_FRAME_INFO *frame)
{
    if (!frame)
        return -1;
    ThreadLib::MutexObject lock(m_mutex);
    if (m_closing)
        return -1;
    if (m_codec)
        return DtInputRecordData(m_codec, frame);
    const size_t length = frame->length > 0 ? static_cast<size_t>(frame->length) : 0;
    if (!keyFrameGate(frame->header.codec, frame->data, length, m_keyFrameGathered))
        return -1;
    m_codec = streamContext(*frame);
    if (!m_codec)
        return -1;
    m_holdsRecorder = true;
    // Its result is not consulted: the first frame's result tells whether the recorder writes.
    DtCreateRecordObject(m_codec, &m_recordParams);
    m_keyFrameData = {};
    m_keyFrameData.data = m_keyFrameGathered.bytes.data();
    m_keyFrameData.length = static_cast<int32_t>(m_keyFrameGathered.bytes.size());
    return DtInputRecordData(m_codec, &m_keyFrameData);
}

// ---- The decoder's callbacks: Plevane's threads, the task handle as user word ----

namespace {

// The task named by a callback's user word, or an empty holder (and the trace naming `kind`'s
// data) when it is gone.
CReferenceHolder<CTaskObject> callbackTask(void *user, const char *kind)
{
    const int handle = static_cast<int>(reinterpret_cast<intptr_t>(user));
    CReferenceHolder<CTaskObject> task = CClientSdk::instance().FindTask(handle);
    if (!task)
        sdkTrace(
            TraceStream::Error, "%s data still arrive after task closed id=%d\n", kind, handle);
    return task;
}

const char *const codecData = "Codec";

// Calls the caller's callback `callback` of the task named by `user` (with its user word `word`)
// through `call`, outside every lock of the task.
template<typename Callback, typename Call>
int forward(void *user, const char *kind, Callback CTaskObject::*callback, void *CTaskObject::*word,
    Call call)
{
    const CReferenceHolder<CTaskObject> task = callbackTask(user, kind);
    if (!task)
        return 1;
    Callback function;
    void *functionUser;
    {
        std::lock_guard<std::mutex> lock(task->m_outputMutex);
        function = task.get()->*callback;
        functionUser = task.get()->*word;
    }
    if (function)
        call(function, task->GetID(), functionUser);
    return 1;
}

} // namespace

int funCodecCallback(intptr_t value, void *user)
{
    return forward(user, codecData, &CTaskObject::m_codecCallback, &CTaskObject::m_codecUser,
        [&](DtSdkCodecCallback callback, int task, void *word) { callback(task, value, word); });
}

int funVideoDrawCallback(intptr_t value, void *user)
{
    return forward(user, codecData, &CTaskObject::m_drawCallback, &CTaskObject::m_drawUser,
        [&](DtSdkVideoDrawCallback callback, int, void *word) { callback(value, word); });
}

int funPlayerPositionCallback(int position, void *user)
{
    return forward(user, "Realplay", &CTaskObject::m_playerPosCallback,
        &CTaskObject::m_playerPosUser,
        [&](DtSdkPositionCallback callback, int, void *word) { callback(position, word); });
}

int funPlayerMessageCallback(int message, int value, void *user)
{
    const CReferenceHolder<CTaskObject> task = callbackTask(user, codecData);
    if (!task)
        return 1;
    CReferenceHolder<CConnection> connection;
    {
        std::lock_guard<std::mutex> lock(task->m_outputMutex);
        connection = task->m_connection;
    }
    if (!connection)
        return 1;
    const CConnection::EventCallback event = connection->GetEventCallback();
    if (event.first) {
        int pair[2] = { message, value };
        event.first(pair, 1, 1, event.second);
    }
    return 1;
}

} // namespace ClientSDK
