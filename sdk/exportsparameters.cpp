// Parameter requests and the two synchronous requests. Each request is a task that lives from
// its export to its one answer (funParamCallback); a synchronous request's task lives for the
// call.

#include "brisaro.h"

#include "ctaskobject.h"

#include "marisk.h"

using ClientSDK::CTaskObject;
using ClientSDK::funParamCallback;

namespace {

using Kind = CTaskObject::RequestKind;

// Results: the task handle (or -1), or the network layer's own result.
Kind handle(const char *trace = nullptr)
{
    // True in the second field selects the task handle as the export's result; the third stays
    // false, as in layerResult().
    return Kind { trace, true, false };
}

// For exports that hand back what the operation returned. The caller gets no task handle from such
// a call, so the number must not be used as one.
Kind layerResult(const char *trace = nullptr)
{
    return Kind { trace, false, false };
}

// (connection, request type, records, count, answer callback, user) to the network layer's
// operation of the same shape.
template<auto Operation, typename Records>
int recordsRequest(const Kind &kind, int connection, int request, Records *records, int count,
    DtSdkSearchCallback answer, void *user)
{
    // Request supplies the context and the task word, and the lambda adds the rest. It captures by
    // reference, so it must run before Request returns: the arguments live only in this call's
    // frame. The caller's answer and user go to Request, not to the network layer.
    return CTaskObject::Request(
        kind, connection, answer, user, [&](DEVICE_CONTEXT *context, void *task) {
            // Operation is a template argument, so its signature is checked at compile time for
            // each export. The network layer gets funParamCallback with the task word as its user
            // value, and that word ties the answer to this request's task.
            return Operation(context, request, records, count, &funParamCallback, task);
        });
}

// The shape for requests with two arrays, each followed by its own count. Both arrays stay
// non-const, so one template serves setting and getting.
template<auto Operation>
int deviceRequest(const Kind &kind, int connection, int request, DT_DEVICE_PARAM *devices,
    int deviceCount, DT_CHANNEL_PARAM *channels, int channelCount, DtSdkSearchCallback answer,
    void *user)
{
    return CTaskObject::Request(
        kind, connection, answer, user, [&](DEVICE_CONTEXT *context, void *task) {
            // Both counts are plain int, so swapping them would still compile; keep each one next
            // to its array.
            return Operation(context, request, devices, deviceCount, channels, channelCount,
                &funParamCallback, task);
        });
}

// Two pointer-sized values take the place of request, records and count. They are passed on
// untouched, so what they mean is settled by the operation alone.
template<auto Operation>
int valuesRequest(const Kind &kind, int connection, intptr_t p1, intptr_t p2,
    DtSdkSearchCallback answer, void *user)
{
    return CTaskObject::Request(
        kind, connection, answer, user, [&](DEVICE_CONTEXT *context, void *task) {
            return Operation(context, p1, p2, &funParamCallback, task);
        });
}

} // namespace

extern "C" {

int DtSdkSetStorageParam(
    int connection, int request, void *records, int count, DtSdkSearchCallback answer, void *user)
{
    // The cast makes Records deduce to const void, while the exported C signature keeps its plain
    // void pointer.
    return recordsRequest<&DtSetStorageParam>(
        handle(), connection, request, static_cast<const void *>(records), count, answer, user);
}

int DtSdkGetStorageParam(
    int connection, int request, void *records, int count, DtSdkSearchCallback answer, void *user)
{
    // Even a get passes its records as const, so the operation is not handed a writable array.
    // DtSdkGetNetParam differs in this.
    return recordsRequest<&DtGetStorageParam>(handle("DtSdkGetStorageParam\n"), connection, request,
        static_cast<const void *>(records), count, answer, user);
}

int DtSdkSetChannelScheduleParam(
    int connection, int request, void *records, int count, DtSdkSearchCallback answer, void *user)
{
    // No trace text is given, so the Kind carries a null trace; the result is still the task
    // handle.
    return recordsRequest<&DtSetChannelScheduleParam>(
        handle(), connection, request, static_cast<const void *>(records), count, answer, user);
}

int DtSdkGetChannelScheduleParam(
    int connection, int request, void *records, int count, DtSdkSearchCallback answer, void *user)
{
    return recordsRequest<&DtGetChannelScheduleParam>(
        handle(), connection, request, static_cast<const void *>(records), count, answer, user);
}

int DtSdkSetUserParam(
    int connection, int request, void *records, int count, DtSdkSearchCallback answer, void *user)
{
    // The result is the operation's own, not a handle. Switching to handle() would compile, but
    // would change what callers read from the same int.
    return recordsRequest<&DtSetUserParam>(layerResult("DtSdkSetUserParam\n"), connection, request,
        static_cast<const void *>(records), count, answer, user);
}

int DtSdkGetUserParam(
    int connection, int request, void *records, int count, DtSdkSearchCallback answer, void *user)
{
    // Built by hand because neither helper sets the third field. The second stays false, as in
    // layerResult(). The three values are positional, so a change to the order of RequestKind's
    // fields must be followed here and in both helpers.
    return recordsRequest<&DtGetUserParam>(Kind { "DtSdkGetUserParam\n", false, true }, connection,
        request, static_cast<const void *>(records), count, answer, user);
}

int DtSdkSetChannelRightsParam(
    int connection, int request, void *records, int count, DtSdkSearchCallback answer, void *user)
{
    return recordsRequest<&DtSetChannelRightsParam>(handle("DtSdkSetChannelRightsParam\n"),
        connection, request, static_cast<const void *>(records), count, answer, user);
}

int DtSdkGetChannelRightsParam(
    int connection, int request, void *records, int count, DtSdkSearchCallback answer, void *user)
{
    return recordsRequest<&DtGetChannelRightsParam>(handle("DtSdkGetChannelRightsParam\n"),
        connection, request, static_cast<const void *>(records), count, answer, user);
}

int DtSdkSetSchedules(
    int connection, int request, void *records, int count, DtSdkSearchCallback answer, void *user)
{
    // The trace text follows the operation's name, so look for DtSdkSetSchedulesParam in a log.
    return recordsRequest<&DtSetSchedulesParam>(handle("DtSdkSetSchedulesParam\n"), connection,
        request, static_cast<const void *>(records), count, answer, user);
}

int DtSdkGetSchedules(
    int connection, int request, void *records, int count, DtSdkSearchCallback answer, void *user)
{
    return recordsRequest<&DtGetSchedulesParam>(handle("DtSdkGetSchedulesParam\n"), connection,
        request, static_cast<const void *>(records), count, answer, user);
}

int DtSdkSetServerParam(
    int connection, int request, void *records, int count, DtSdkSearchCallback answer, void *user)
{
    return recordsRequest<&DtSetServerParam>(handle("DtSdkSetServerParam\n"), connection, request,
        static_cast<const void *>(records), count, answer, user);
}

int DtSdkSetServerInfo2(
    int connection, int request, void *records, int count, DtSdkSearchCallback answer, void *user)
{
    // Same operation and same trace as DtSdkSetServerParam. The trace cannot tell the two exports
    // apart, and a change to one belongs in the other as well.
    return recordsRequest<&DtSetServerParam>(handle("DtSdkSetServerParam\n"), connection, request,
        static_cast<const void *>(records), count, answer, user);
}

int DtSdkGetServerParam(
    int connection, int request, void *records, int count, DtSdkSearchCallback answer, void *user)
{
    return recordsRequest<&DtGetServerParam>(handle("DtSdkGetServerParam\n"), connection, request,
        static_cast<const void *>(records), count, answer, user);
}

int DtSdkGetServerInfo2(
    int connection, int request, void *records, int count, DtSdkSearchCallback answer, void *user)
{
    // Likewise a second exported name for what DtSdkGetServerParam does, down to the trace.
    return recordsRequest<&DtGetServerParam>(handle("DtSdkGetServerParam\n"), connection, request,
        static_cast<const void *>(records), count, answer, user);
}

int DtSdkSetArchiveParam(
    int connection, int request, void *records, int count, DtSdkSearchCallback answer, void *user)
{
    return recordsRequest<&DtSetArchiveParam>(handle("DtSdkSetArchiveParam\n"), connection, request,
        static_cast<const void *>(records), count, answer, user);
}

int DtSdkGetArchiveParam(
    int connection, int request, void *records, int count, DtSdkSearchCallback answer, void *user)
{
    return recordsRequest<&DtGetArchiveParam>(handle("DtSdkGetArchiveParam\n"), connection, request,
        static_cast<const void *>(records), count, answer, user);
}

int DtSdkSetEventInfo(
    int connection, int request, void *records, int count, DtSdkSearchCallback answer, void *user)
{
    return recordsRequest<&DtSetEventInfo>(handle("DtSdkSetEventInfo\n"), connection, request,
        static_cast<const void *>(records), count, answer, user);
}

int DtSdkGetEventInfo(
    int connection, int request, void *records, int count, DtSdkSearchCallback answer, void *user)
{
    return recordsRequest<&DtGetEventInfo>(handle("DtSdkGetEventInfo\n"), connection, request,
        static_cast<const void *>(records), count, answer, user);
}

int DtSdkSetNetParam(
    int connection, int request, void *records, int count, DtSdkSearchCallback answer, void *user)
{
    // Returns the operation's own result, so the caller gets no task handle from this call.
    return recordsRequest<&DtSetNetParam>(layerResult(), connection, request,
        static_cast<const void *>(records), count, answer, user);
}

// The record is filled when the call returns.
int DtSdkGetNetParam(
    int connection, int request, void *records, int count, DtSdkSearchCallback answer, void *user)
{
    // There is no cast to const here: Records deduces to void, so DtGetNetParam receives a
    // writable pointer and can fill the caller's record.
    return recordsRequest<&DtGetNetParam>(
        layerResult(), connection, request, records, count, answer, user);
}

int DtSdkSetDeviceParam(int connection, int request, DT_DEVICE_PARAM *devices, int deviceCount,
    DT_CHANNEL_PARAM *channels, int channelCount, DtSdkSearchCallback answer, void *user)
{
    // Device requests return the operation's own result in both directions, unlike the view group
    // requests below, which return a handle.
    return deviceRequest<&DtSetDeviceParam>(layerResult("DtSdkSetDeviceParam\n"), connection,
        request, devices, deviceCount, channels, channelCount, answer, user);
}

int DtSdkGetDeviceParam(int connection, int request, DT_DEVICE_PARAM *devices, int deviceCount,
    DT_CHANNEL_PARAM *channels, int channelCount, DtSdkSearchCallback answer, void *user)
{
    return deviceRequest<&DtGetDeviceParam>(layerResult("DtSdkGetDeviceParam\n"), connection,
        request, devices, deviceCount, channels, channelCount, answer, user);
}

int DtSdkGetViewGroupInfo(
    int connection, intptr_t p1, intptr_t p2, DtSdkSearchCallback answer, void *user)
{
    // The two values go through in the order given; both are intptr_t, so a swap would not be
    // caught by the compiler.
    return valuesRequest<&DtGetViewGroupInfo>(
        handle("DtSdkGetViewGroupInfo\n"), connection, p1, p2, answer, user);
}

int DtSdkSetViewGroupData(
    int connection, intptr_t p1, intptr_t p2, DtSdkSearchCallback answer, void *user)
{
    return valuesRequest<&DtSetViewGroupData>(handle(), connection, p1, p2, answer, user);
}

int DtSdkGetViewGroupData(
    int connection, intptr_t p1, intptr_t p2, DtSdkSearchCallback answer, void *user)
{
    return valuesRequest<&DtGetViewGroupData>(
        handle("DtSdkGetViewGroupData\n"), connection, p1, p2, answer, user);
}

int DtSdkGetUserRightsInfo(int connection, intptr_t p1, DtSdkSearchCallback answer, void *user)
{
    // Calls Request directly because valuesRequest passes two values and this operation takes one.
    // The pairing stays the same: funParamCallback together with the task word.
    return CTaskObject::Request(handle("DtSdkGetUserRightsInfo\n"), connection, answer, user,
        [&](DEVICE_CONTEXT *context, void *task) {
            return DtGetUserRightsInfo(context, p1, &funParamCallback, task);
        });
}

int DtSdkUpgrade(int connection, intptr_t p)
{
    // The lambda gets only the context, with no task word or callback, because nothing is answered
    // later. The caller waits until DtUpgrade has returned.
    return CTaskObject::SyncRequest(
        connection, [p](DEVICE_CONTEXT *context) { return DtUpgrade(context, p); });
}

// The console passes 64 bytes; the network layer writes at most 63 and the terminator.
int DtSdkGetVersion(int connection, char *version)
{
    // Only the pointer is copied into the lambda, not the buffer, so the caller's buffer must stay
    // valid until this returns.
    return CTaskObject::SyncRequest(
        connection, [version](DEVICE_CONTEXT *context) { return DtGetVersion(context, version); });
}
}
