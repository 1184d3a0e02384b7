// Alarm and event reception, one-shot device controls (PTZ, manual record, playback control) and
// picture downloads. Each is a task on a connection. Alarms reach the task's callback through
// funAlarmCallback; events reach the connection's event callback. A one-shot control opens a
// control task on the device's channel, sends one command under the task's mutex and closes the
// task again.

#include "brisaro.h"

#include "cclientsdk.h"
#include "sdktrace.h"
#include "taskaccess.h"

#include "marisk.h"
#include "mutexobject.h"
#include "plevane.h"

#include <cstring>
#include <functional>

using ClientSDK::CClientSdk;
using ClientSDK::CConnection;
using ClientSDK::CReferenceHolder;
using ClientSDK::CTaskObject;
using ClientSDK::sdkLog;
using ClientSDK::sdkTrace;
using ClientSDK::TraceStream;

namespace {

using ContextCall = int (*)(DEVICE_CONTEXT *);
using ParamCall = int (*)(DEVICE_CONTEXT *, intptr_t, intptr_t, intptr_t, intptr_t);
using ChannelCall = std::function<int(DEVICE_CONTEXT *, CHANNEL_CONTEXT *)>;

CClientSdk &sdk()
{
    return CClientSdk::instance();
}

void *taskWord(int handle)
{
    return reinterpret_cast<void *>(static_cast<intptr_t>(handle));
}

// A new task of `type` that keeps the connection; empty, and no task left, when the handle is
// stale or the connection has no device context.
CReferenceHolder<CTaskObject> createOnConnection(int connection, int type, bool traceInvalid)
{
    CReferenceHolder<CTaskObject> task = sdk().CreateTask(type);
    if (!task)
        return task;
    CReferenceHolder<CConnection> owner = sdk().FindConnection(connection);
    if (owner && owner->GetContext()) {
        ThreadLib::MutexObject lock(task->m_mutex);
        task->SetConnection(std::move(owner));
        return task;
    }
    if (traceInvalid)
        sdkTrace(TraceStream::Error, "Invalid Connection\n");
    sdk().RemoveTask(task->GetID());
    return {};
}

// The device context of the task's connection, held for the outside call; empty when the task
// has no connection or the connection was disconnected.
CConnection::Context taskContext(CTaskObject &task)
{
    CReferenceHolder<CConnection> connection;
    {
        ThreadLib::MutexObject lock(task.m_mutex);
        connection = task.m_connection;
    }
    return connection ? connection->GetContext() : nullptr;
}

// A new task on the connection whose work `start` begins: the task's handle, or -1 (no task
// left) when the connection is unusable or `start` answers a negative result.
int startOnConnection(
    int connection, int type, bool traceInvalid, const std::function<int(DEVICE_CONTEXT *)> &start)
{
    CReferenceHolder<CTaskObject> task = createOnConnection(connection, type, traceInvalid);
    if (!task)
        return -1;
    const int handle = task->GetID();
    const CConnection::Context context = taskContext(*task.get());
    if (!context || start(context.get()) < 0) {
        task.reset();
        sdk().RemoveTask(handle);
        return -1;
    }
    return handle;
}

// One step of a reception on its task's connection: the network layer's result; -1 for a stale
// handle, or with the `missing` trace when the connection has no context. `removes`: the task
// leaves the registry afterwards, whatever the result.
int receptionStep(
    int handle, const char *trace, const char *missing, ContextCall call, bool removes)
{
    if (trace)
        sdkTrace(TraceStream::Error, "%s", trace);
    int result = -1;
    {
        const CReferenceHolder<CTaskObject> task = sdk().FindTask(handle);
        if (!task)
            return -1;
        if (const CConnection::Context context = taskContext(*task.get()))
            result = call(context.get());
        else
            sdkTrace(TraceStream::Error, "%s", missing);
    }
    if (removes)
        sdk().RemoveTask(handle);
    return result;
}

// Adds or deletes a reception value: the network layer's result (-1 without context), or 1
// whatever it was when `reportsResult` is false.
int receptionParam(int handle, const char *trace, ParamCall call, intptr_t p1, intptr_t p2,
    intptr_t p3, intptr_t p4, bool reportsResult)
{
    sdkTrace(TraceStream::Error, "%s", trace);
    const CReferenceHolder<CTaskObject> task = sdk().FindTask(handle);
    if (!task)
        return -1;
    int result = -1;
    if (const CConnection::Context context = taskContext(*task.get()))
        result = call(context.get(), p1, p2, p3, p4);
    return reportsResult ? result : 1;
}

// Alarms enter here from the network layer: (three values, task handle as user word).
int funAlarmCallback(int a, int b, int c, void *user)
{
    const int handle = static_cast<int>(reinterpret_cast<intptr_t>(user));
    sdkLog(700, "ClientSDK::funAlarmCallback", "Receive Alarm From Plug-In ID = %d", handle);
    // The look-up's reference keeps the task alive while the caller's callback runs, which may
    // stop this very task.
    const CReferenceHolder<CTaskObject> task = sdk().FindTask(handle);
    if (!task) {
        sdkTrace(TraceStream::Error, "Alarm data still arrive after task closed id=%d\n", handle);
        return 1;
    }
    DtSdkAlarmCallback callback = nullptr;
    void *userData = nullptr;
    {
        ThreadLib::MutexObject lock(task->m_mutex);
        if (!task->m_closing) {
            callback = task->m_alarmCallback;
            userData = task->m_userData;
        }
    }
    if (callback) {
        sdkLog(700, "ClientSDK::CTaskObject::AlarmCallback", "Alarm Call Back");
        callback(a, b, c, userData);
    }
    return 1;
}

// The connection that carries a command for `device`: the given one when it serves that
// device, else any connection that does. It is not an access check: any live connection to the
// address and port carries it, whatever it logged in with.
CReferenceHolder<CConnection> connectionFor(int connection, const DT_DEVICE_PARAM &device)
{
    CReferenceHolder<CConnection> given = sdk().FindConnection(connection);
    if (given && given->Serves(device))
        return given;
    given.reset();
    return sdk().FindConnectionByAddress(&device);
}

int stopControl(int handle)
{
    sdkTrace(TraceStream::Error, "Stop Control\n");
    {
        const CReferenceHolder<CTaskObject> task = sdk().FindTask(handle);
        if (!task)
            return -1;
        ThreadLib::MutexObject lock(task->m_mutex);
        task->m_closing = true;
        if (task->m_channel)
            Free_CHANNEL_CONTEXT(task->m_channel);
        task->m_channel = nullptr;
        task->SetConnection({});
    }
    sdk().RemoveTask(handle);
    return 1;
}

// A control task on the device's channel: its handle, or -1 (no task left).
int openControl(int connection, const DT_DEVICE_PARAM *device, int channel)
{
    if (!device)
        return -1;
    CReferenceHolder<CConnection> chosen = connectionFor(connection, *device);
    if (!chosen)
        return -1;
    CReferenceHolder<CTaskObject> task = sdk().CreateTask(CTaskObject::TypeControl);
    if (!task)
        return -1;
    const int handle = task->GetID();
    if (const CConnection::Context context = chosen->GetContext()) {
        ThreadLib::MutexObject lock(task->m_mutex);
        task->SetConnection(std::move(chosen));
        task->m_channel = Alloc_CHANNEL_CONTEXT(context->deviceWord, channel, 1);
        return handle;
    }
    sdkTrace(TraceStream::Error, "Invalid Connection\n");
    {
        ThreadLib::MutexObject lock(task->m_mutex);
        task->m_closing = true;
    }
    task.reset();
    sdk().RemoveTask(handle);
    return -1;
}

// Sends one command over a control task of its own: the command's result, or -1.
int oneShotControl(
    int connection, const DT_DEVICE_PARAM *device, int channel, const ChannelCall &call)
{
    const int control = openControl(connection, device, channel);
    if (control < 0)
        return -1;
    const int result = ClientSDK::withLiveTask(control, [&call](CTaskObject &task) {
        if (!task.m_connection || !task.m_channel)
            return -1;
        const CConnection::Context context = task.m_connection->GetContext();
        return context ? call(context.get(), task.m_channel) : -1;
    });
    stopControl(control);
    return result;
}

// The local player of the playback whose key is the control record's, after the device took the
// control (`deviceResult`): its result, -1 for an empty key or a playback without decoder, or
// `deviceResult` when no playback has the key. The playback's decoder is used under its mutex,
// so that a stop running meanwhile cannot free it.
int controlLocalPlayer(const DT_PLAYBACK_CONTROL &control, int deviceResult)
{
    if (control.key[0] == '\0')
        return -1;
    const CReferenceHolder<CTaskObject> playback = sdk().FindTaskByRequestKey(control.key);
    if (!playback)
        return deviceResult;
    ThreadLib::MutexObject lock(playback->m_mutex);
    if (playback->m_closing || !playback->m_codec)
        return -1;
    return DtPlayerCtrl(playback->m_codec, &control);
}

} // namespace

extern "C" {

int DtSdkAlarm(int connection)
{
    sdkTrace(TraceStream::Output, "@@@ %s @@@\n", "DtSdkAlarm");
    return startOnConnection(connection, CTaskObject::TypeAlarm, true, &DtAlarm);
}

int DtSdkAddAlarmParam(int task, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4)
{
    return receptionParam(task, "DtSdkAddAlarmParam\n", &DtAddAlarmParam, p1, p2, p3, p4, true);
}

int DtSdkDelAlarmParam(int task, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4)
{
    return receptionParam(task, "DtSdkDelAlarmParam\n", &DtDelAlarmParam, p1, p2, p3, p4, false);
}

int DtSdkSetAlarmCallback(int task, DtSdkAlarmCallback callback, void *user)
{
    sdkTrace(TraceStream::Error, "DtSdkSetAlarmCallback\n");
    const CReferenceHolder<CTaskObject> found = sdk().FindTask(task);
    if (!found)
        return -1;
    if (const CConnection::Context context = taskContext(*found.get())) {
        {
            ThreadLib::MutexObject lock(found->m_mutex);
            if (found->m_closing)
                return 1;
            found->m_alarmCallback = callback;
            found->m_userData = user;
        }
        DtSetAlarmCallback(context.get(), &funAlarmCallback, taskWord(task));
    }
    return 1;
}

int DtSdkStartAlarm(int task)
{
    return receptionStep(task, "DtSdkStartAlarm\n", "Cannot StartAlarm\n", &DtStartAlarm, false);
}

int DtSdkStopAlarm(int task)
{
    return receptionStep(task, "DtSdkStopAlarm\n", "Cannot StopAlarm\n", &DtStopAlarm, true);
}

int DtSdkEvent(int connection)
{
    sdkTrace(TraceStream::Output, "@@@ %s @@@\n", "DtSdkEvent");
    return startOnConnection(connection, CTaskObject::TypeEvent, true, &DtEvent);
}

int DtSdkAddEventParam(int task, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4)
{
    return receptionParam(task, "DtSdkAddEventParam\n", &DtAddEventParam, p1, p2, p3, p4, true);
}

int DtSdkDelEventParam(int task, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4)
{
    return receptionParam(task, "DtSdkDelEventParam\n", &DtDelEventParam, p1, p2, p3, p4, false);
}

int DtSdkStartEvent(int task)
{
    return receptionStep(task, "DtSdkStartEvent\n", "Cannot StartEvent\n", &DtStartEvent, false);
}

int DtSdkStopEvent(int task)
{
    return receptionStep(task, "DtSdkStopEvent\n", "Cannot StopEvent\n", &DtStopEvent, false);
}

int DtSdkCloseEvent(int task)
{
    return receptionStep(task, nullptr, "Cannot StopEvent\n", &DtCloseEvent, true);
}

int DtSdkControl(int connection, const DT_DEVICE_PARAM *device, int, int channel)
{
    return openControl(connection, device, channel);
}

int DtSdkStopControl(int task)
{
    return stopControl(task);
}

int DtSdkPtzControl(int connection, const DT_DEVICE_PARAM *device, int, int channel, int command)
{
    return oneShotControl(
        connection, device, channel, [command](DEVICE_CONTEXT *context, CHANNEL_CONTEXT *target) {
            return DtPtzControl(context, target, command);
        });
}

int DtSdkManualRecord(int connection, const DT_DEVICE_PARAM *device, int, int channel, int command)
{
    return oneShotControl(
        connection, device, channel, [command](DEVICE_CONTEXT *context, CHANNEL_CONTEXT *target) {
            return DtManualRecord(context, target, command);
        });
}

int DtSdkPlaybackControl(
    int connection, const DT_DEVICE_PARAM *device, int, int channel, const void *control)
{
    if (!control)
        return -1;
    const auto *record = static_cast<const DT_PLAYBACK_CONTROL *>(control);
    // The key is read within its field only: a record without its NUL there names no playback.
    if (strnlen(record->key, sizeof record->key) == sizeof record->key) {
        sdkTrace(TraceStream::Error, "Cannot KwPlaybackCtrl\n");
        return -1;
    }
    return oneShotControl(
        connection, device, channel, [record](DEVICE_CONTEXT *context, CHANNEL_CONTEXT *target) {
            int result = DtPlaybackCtrl(context, target, record);
            if (result >= 0)
                result = controlLocalPlayer(*record, result);
            if (result < 0)
                sdkTrace(TraceStream::Error, "Cannot KwPlaybackCtrl\n");
            return result;
        });
}

int DtSdkDownloadPicture(int connection, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4)
{
    return startOnConnection(connection, CTaskObject::TypeRequest, false,
        [&](DEVICE_CONTEXT *context) { return DtDownloadPicture(context, p1, p2, p3, p4); });
}

int DtSdkStopDownloadPicture(int task)
{
    {
        const CReferenceHolder<CTaskObject> found = sdk().FindTask(task);
        if (!found)
            return -1;
        if (const CConnection::Context context = taskContext(*found.get()))
            DtStopDownloadPicture(context.get());
    }
    sdk().RemoveTask(task);
    return 1;
}

int DtSdkDownloadPicture2(int connection, intptr_t p1, intptr_t p2)
{
    CReferenceHolder<CTaskObject> task
        = createOnConnection(connection, CTaskObject::TypeRequest, false);
    if (!task)
        return -1;
    const int handle = task->GetID();
    const CConnection::Context context = taskContext(*task.get());
    const int result = context ? DtDownloadPicture2(context.get(), p1, p2) : -1;
    task.reset();
    sdk().RemoveTask(handle);
    // The handle names no task any more: it only tells the caller the picture was written.
    return result >= 0 ? handle : -1;
}
}
