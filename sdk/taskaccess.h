#pragma once

#include "cclientsdk.h"

#include "mutexobject.h"

namespace ClientSDK {

// Runs `work` on the task `handle` under the task's mutex; -1 for a stale handle or a task that
// is stopping. The task's reference is dropped after the mutex is released.
template<typename Work>
int withLiveTask(int handle, Work work)
{
    const CReferenceHolder<CTaskObject> task = CClientSdk::instance().FindTask(handle);
    if (!task)
        return -1;
    ThreadLib::MutexObject lock(task->m_mutex);
    if (task->m_closing)
        return -1;
    return work(*task.get());
}

} // namespace ClientSDK
