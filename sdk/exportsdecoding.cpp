// Decoding tasks: local play of a file or of a stream the caller feeds, and the controls of a
// task's decoder.

#include "brisaro.h"
#include "cclientsdk.h"
#include "decodingcallbacks.h"
#include "sdktrace.h"
#include "taskaccess.h"

#include "mutexobject.h"
#include "plevane.h"

#include <cstring>

using ClientSDK::CClientSdk;
using ClientSDK::CReferenceHolder;
using ClientSDK::CSdkPlayWindow;
using ClientSDK::CTaskObject;
using ClientSDK::sdkTrace;
using ClientSDK::TraceStream;
using ClientSDK::withLiveTask;

namespace {

void *taskWord(int handle)
{
    // The handle travels by value in the pointer-sized word. A callback that arrives late then
    // looks up a handle that is gone, where a task pointer would dangle.
    return reinterpret_cast<void *>(static_cast<intptr_t>(handle));
}

// The task's decoder (its codec context), or null; a recorder is no decoder.
CODEC_CONTEXT *decoderOf(const CTaskObject &task)
{
    // m_codec serves recorders too, so the flag decides whether the context may be given to
    // decoder calls.
    return task.m_holdsRecorder ? nullptr : task.m_codec;
}

// Runs `call` on the task's decoder; -1 without one.
template<typename Call>
int withDecoder(int handle, Call call)
{
    // The codec pointer is fetched and used within one withLiveTask call and must not be kept
    // beyond it: discardTask releases the codec under the task's mutex.
    return withLiveTask(handle, [&](CTaskObject &task) {
        CODEC_CONTEXT *codec = decoderOf(task);
        return codec ? call(codec) : -1;
    });
}

// Stores a decoded-output callback of the task; with an open decoder hands its trampoline to the
// codec layer through `hand` and answers the layer's result, else -1 (the decoder's opening hands
// it on).
template<typename Callback, typename Hand>
int setOutputCallback(int task, Callback CTaskObject::*member, void *CTaskObject::*word,
    Callback callback, void *user, Hand hand)
{
    return withLiveTask(task, [&](CTaskObject &found) {
        {
            // Callback and user word change together under this lock, so a reader holding it
            // cannot pair a new function with an old word. The inner block ends before hand runs,
            // which keeps the codec layer from being entered with m_outputMutex held.
            std::lock_guard<std::mutex> output(found.m_outputMutex);
            found.*member = callback;
            found.*word = user;
        }
        CODEC_CONTEXT *codec = decoderOf(found);
        return codec ? hand(codec, taskWord(found.GetID())) : -1;
    });
}

// The play window `handle` when it has a window context, else an empty holder.
CReferenceHolder<CSdkPlayWindow> usableWindow(int handle)
{
    CReferenceHolder<CSdkPlayWindow> window = CClientSdk::instance().FindWindow(handle);
    if (window) {
        // m_context belongs to the window and is read under the window's mutex. The play starts
        // call this with the task's mutex already held, so the order is task first, then window.
        ThreadLib::MutexObject lock(window->m_mutex);
        if (!window->m_context)
            window.reset();
    }
    return window;
}

// Starts the decoder of a local play task, drawing in its window when it has one.
int startPlay(CTaskObject &task)
{
    if (!task.m_window)
        return DtStartPlay(task.m_codec, nullptr);
    // The check in usableWindow released this mutex again, so the context is read afresh here, and
    // the lock stays until DtStartPlay has returned.
    ThreadLib::MutexObject lock(task.m_window->m_mutex);
    return DtStartPlay(task.m_codec, task.m_window->m_context);
}

// Releases what a local play task holds and takes it out of the registry.
void discardTask(CReferenceHolder<CTaskObject> task)
{
    // Read now, because the holder is empty by the time RemoveTask needs the handle.
    const int handle = task->GetID();
    {
        ThreadLib::MutexObject lock(task->m_mutex);
        // Set under the same lock as the release, so a thread that waited for the mutex finds the
        // task closing and not just stripped of its resources. Failed starts come here too,
        // possibly with a null window or codec.
        task->m_closing = true;
        task->ReleaseResources();
    }
    task.reset();
    CClientSdk::instance().RemoveTask(handle);
}

} // namespace

extern "C" {

int DtSdkStartPlayFile(const char *file, int vendor, int window)
{
    sdkTrace(TraceStream::Error, "Play Media File\n");
    // The name goes into the codec context with its NUL.
    if (!file || strnlen(file, sizeof CODEC_CONTEXT::media) == sizeof CODEC_CONTEXT::media)
        return -1;
    CClientSdk &sdk = CClientSdk::instance();
    CReferenceHolder<CTaskObject> task = sdk.CreateTask();
    if (!task)
        return -1;
    const int handle = task->GetID();
    // Each failure below only leaves this false, so the cleanup stands in one place, after the
    // lock has ended.
    bool started = false;
    {
        // The task is in the registry already, so the mutex is held from the choice of the window
        // until the decoder runs or has failed.
        ThreadLib::MutexObject lock(task->m_mutex);
        task->m_window = usableWindow(window);
        if (!task->m_window) {
            sdkTrace(TraceStream::Error, "Invalid Window\n");
        } else if ((task->m_codec = Alloc_CODEC_CONTEXT()) != nullptr) {
            task->m_codec->displayModuleId = sdk.FindPlevanePlugin(vendor, 1);
            task->m_codec->mode = 1;
            // The copy fits: the check on entry refused a name with no NUL within the size of
            // media, so the longest one accepted is one character shorter than the field.
            std::strcpy(task->m_codec->media, file);
            if (DtOpenCodecObject(task->m_codec) < 0)
                sdkTrace(TraceStream::Error, "Cannot Open Codec object\n");
            else if (startPlay(*task.get()) < 0)
                sdkTrace(TraceStream::Error, "Cannot Start Play\n");
            else
                started = true;
        }
        // The type is set only once play has started; until then the task keeps the one CreateTask
        // gave it.
        if (started)
            task->m_type = CTaskObject::TypePlayFile;
    }
    if (!started) {
        // discardTask gives up this function's reference, so the scoped lock above must have ended
        // first: it refers to a mutex inside the task.
        discardTask(std::move(task));
        return -1;
    }
    return handle;
}

int DtSdkStartPlayStream(int vendor, int type, int window)
{
    sdkTrace(TraceStream::Error, "Play Stream Data\n");
    CClientSdk &sdk = CClientSdk::instance();
    CReferenceHolder<CTaskObject> task = sdk.CreateTask();
    if (!task)
        return -1;
    const int handle = task->GetID();
    // Stays -1 when the codec context cannot be allocated or opened. A decoder that opened but did
    // not start answers -3, so the caller can tell the two apart.
    int result = -1;
    {
        ThreadLib::MutexObject lock(task->m_mutex);
        task->m_window = usableWindow(window);
        // Unlike file play, a missing window only leaves a trace here: the start goes on, and
        // startPlay passes a null window context.
        if (!task->m_window)
            sdkTrace(TraceStream::Error, "Invalid Window\n");
        if ((task->m_codec = Alloc_CODEC_CONTEXT()) != nullptr) {
            // The same pair selects the display module and the mode: (0, 9) gives mode 3, while
            // (1, 9) and (0, 1) both give 2.
            task->m_codec->displayModuleId = sdk.FindPlevanePlugin(vendor, type);
            // Display key (0, 9) is a byte stream cut anywhere; the others carry one access unit
            // a frame.
            task->m_codec->mode = vendor == 0 && type == 9 ? 3 : 2;
            if (DtOpenCodecObject(task->m_codec) < 0) {
                sdkTrace(TraceStream::Error, "Cannot Open Codec object\n");
            } else if (startPlay(*task.get()) < 0) {
                sdkTrace(TraceStream::Error, "Cannot Start Play\n");
                result = -3;
            } else {
                task->m_type = CTaskObject::TypePlayStream;
                result = handle;
            }
        }
    }
    if (result < 0)
        discardTask(std::move(task));
    return result;
}

int DtSdkInputStreamData(int task, DT_FRAME_INFO *frame)
{
    if (!frame)
        return -1;
    // The holder keeps the task alive during InputData even if another thread stops it meanwhile.
    const CReferenceHolder<CTaskObject> found = CClientSdk::instance().FindTask(task);
    if (!found)
        return -1;
    // The path's own result is not reported: a frame the decoder refused still answers 1.
    found->InputData(frame);
    return 1;
}

int DtSdkStopPlayFile(int task)
{
    CReferenceHolder<CTaskObject> found = CClientSdk::instance().FindTask(task);
    if (!found)
        return -1;
    discardTask(std::move(found));
    return 1;
}

int DtSdkStopPlayStream(int task)
{
    // Both starts fill the same two members, window and codec, so one teardown serves both.
    return DtSdkStopPlayFile(task);
}

int DtSdkSetPlayWindow(int task, int window)
{
    // Declared outside the lambda so that the old window's reference is dropped after withLiveTask
    // has returned. If it is the last one, the window does not end in the middle of work on the
    // task.
    CReferenceHolder<CSdkPlayWindow> replaced;
    const int result = withLiveTask(task, [&](CTaskObject &found) {
        // The task holds one reference to its window: the one it replaces goes.
        replaced = std::move(found.m_window);
        found.m_window = usableWindow(window);
        // The old window has been moved out already and is not put back, so a failed change leaves
        // the task without a window.
        if (!found.m_window) {
            sdkTrace(TraceStream::Error, "Invalid Window\n");
            return -1;
        }
        return 1;
    });
    return result;
}

int DtSdkSetCodecCallback(int task, int s1, int s2, int s3, DtSdkCodecCallback callback, void *user)
{
    return withLiveTask(task, [&](CTaskObject &found) {
        {
            // The three parameters, the callback and its user word form one set and are replaced
            // under one lock, so a reader holding it does not see a mixture.
            std::lock_guard<std::mutex> output(found.m_outputMutex);
            found.m_codecParams[0] = s1;
            found.m_codecParams[1] = s2;
            found.m_codecParams[2] = s3;
            found.m_codecCallback = callback;
            found.m_codecUser = user;
        }
        // The layer's result is dropped and a missing decoder is no failure: the answer is 1 once
        // the values are stored, where the draw and position setters answer -1 without a decoder.
        if (CODEC_CONTEXT *codec = decoderOf(found))
            DtSetCodecCallback(
                codec, s1, s2, s3, ClientSDK::funCodecCallback, taskWord(found.GetID()));
        return 1;
    });
}

int DtSdkSetVideoDrawCallback(int task, DtSdkVideoDrawCallback callback, void *user)
{
    return setOutputCallback(task, &CTaskObject::m_drawCallback, &CTaskObject::m_drawUser, callback,
        user, [](CODEC_CONTEXT *codec, void *word) {
            // The layer gets the trampoline and the task handle; the caller's own function and
            // word stay in the task.
            return DtSetVideoDrawCallback(codec, ClientSDK::funVideoDrawCallback, word);
        });
}

int DtSdkSetPlayerPositionCallback(int task, DtSdkPositionCallback callback, void *user)
{
    return setOutputCallback(task, &CTaskObject::m_playerPosCallback, &CTaskObject::m_playerPosUser,
        callback, user, [](CODEC_CONTEXT *codec, void *word) {
            return DtSetPlayerPositionCallback(codec, ClientSDK::funPlayerPositionCallback, word);
        });
}

int DtSdkGetVideoSize(int task, int *width, int *height)
{
    if (!width || !height)
        return -1;
    *width = 0;
    *height = 0;
    // Both sizes are 0 by now, so a stale handle or a task without a decoder answers -1 with 0 by
    // 0 and no leftover values.
    return withDecoder(
        task, [&](CODEC_CONTEXT *codec) { return DtGetVideoSize(codec, width, height); });
}

int DtSdkShowRect(int task, intptr_t p)
{
    return withDecoder(task, [&](CODEC_CONTEXT *codec) { return DtShowRect(codec, p); });
}

int DtSdkSnapshot(int task, intptr_t p1, intptr_t p2)
{
    return withDecoder(task, [&](CODEC_CONTEXT *codec) { return DtSnapshot(codec, p1, p2); });
}

int DtSdkSnapshotFromFile(const int *key, const char *file)
{
    CClientSdk &sdk = CClientSdk::instance();
    if (!key || !file || !sdk.IsStarted())
        return -1;
    // This context belongs to the call alone: it enters no task or registry, so it is freed below
    // whether or not the snapshot succeeds.
    CODEC_CONTEXT *codec = Alloc_CODEC_CONTEXT();
    if (!codec)
        return -1;
    // The key must hold at least two ints, vendor and then type, as in DtSdkStartPlayStream.
    codec->displayModuleId = sdk.FindPlevanePlugin(key[0], key[1]);
    const int result = DtSnapshotFromFile(codec, file);
    Free_CODEC_CONTEXT(codec);
    return result;
}

int DtSdkRefreshWindow(int task)
{
    return withDecoder(task, [](CODEC_CONTEXT *codec) { return DtRefreshWindow(codec); });
}

int DtSdkOpenSound(int task)
{
    return withDecoder(task, [](CODEC_CONTEXT *codec) { return DtOpenSound(codec); });
}

int DtSdkCloseSound(int task)
{
    return withDecoder(task, [](CODEC_CONTEXT *codec) { return DtCloseSound(codec); });
}

int DtSdkGetDataRate(int task, float *rate, unsigned int *total, int *elapsed)
{
    const CReferenceHolder<CTaskObject> found = CClientSdk::instance().FindTask(task);
    if (!found)
        return -1;
    // One reading fills all three outputs, so they describe the same moment. Each pointer may be
    // null, no decoder is needed, and an unknown handle leaves the outputs untouched.
    const ClientSDK::CDataRate::Reading reading = found->m_rate.Read(ClientSDK::CDataRate::Now());
    if (rate)
        *rate = reading.rate;
    if (total)
        *total = reading.total;
    if (elapsed)
        *elapsed = reading.elapsed;
    return 1;
}
}
