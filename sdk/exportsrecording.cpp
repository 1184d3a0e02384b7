// Local recording: a recording task fed by the caller, and the recording of a decoding task.

#include "brisaro.h"
#include "cclientsdk.h"
#include "taskaccess.h"

#include "mutexobject.h"
#include "plevane.h"

using ClientSDK::CClientSdk;
using ClientSDK::CReferenceHolder;
using ClientSDK::CTaskObject;

extern "C" {

int DtSdkCreateRecord(const DT_RECORD_PARAM *params)
{
    if (!params)
        return -1;
    const CReferenceHolder<CTaskObject> task = CClientSdk::instance().CreateTask();
    if (!task)
        return -1;
    ThreadLib::MutexObject lock(task->m_mutex);
    task->m_recordParams = *params;
    return task->GetID();
}

int DtSdkInputRecordData(int task, DT_FRAME_INFO *frame)
{
    const CReferenceHolder<CTaskObject> found = CClientSdk::instance().FindTask(task);
    if (!found || !frame)
        return -1;
    return found->InputRecordData(frame);
}

int DtSdkCloseRecord(int task)
{
    CClientSdk &sdk = CClientSdk::instance();
    CReferenceHolder<CTaskObject> found = sdk.FindTask(task);
    if (!found)
        return -1;
    {
        ThreadLib::MutexObject lock(found->m_mutex);
        found->m_closing = true;
        if (found->m_holdsRecorder && found->m_codec) {
            DtCloseRecordObject(found->m_codec);
            Free_CODEC_CONTEXT(found->m_codec);
            found->m_codec = nullptr;
            found->m_holdsRecorder = false;
        }
    }
    found.reset();
    sdk.RemoveTask(task);
    return 1;
}

// Both hold the task's mutex: a stop of the task frees its decoder under it, and a recording
// must neither start on a freed decoder nor after the stop returned.
int DtSdkStartRecord(int task, const DT_RECORD_PARAM *params)
{
    if (!params)
        return -1;
    return ClientSDK::withLiveTask(task, [&](CTaskObject &found) {
        if (found.m_codec && !found.m_holdsRecorder)
            return DtStartRecord(found.m_codec, params);
        // The decoder's opening starts it.
        found.m_recordPending = true;
        found.m_pendingRecordParams = *params;
        return 0;
    });
}

int DtSdkStopRecord(int task)
{
    return ClientSDK::withLiveTask(task, [](CTaskObject &found) {
        found.m_recordPending = false;
        return found.m_codec && !found.m_holdsRecorder ? DtStopRecord(found.m_codec) : 0;
    });
}
}
