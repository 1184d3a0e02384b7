/*
 * Forwards to one std::recursive_mutex; each TryLock that returns true needs its own Unlock, as
 * Lock does.
 */
#include "threadmutex.h"

namespace ThreadLib {

ThreadMutex::ThreadMutex() = default;

ThreadMutex::~ThreadMutex() = default;

bool ThreadMutex::Lock()
{
    m_mutex.lock();
    return true;
}

bool ThreadMutex::TryLock()
{
    return m_mutex.try_lock();
}

void ThreadMutex::Unlock()
{
    m_mutex.unlock();
}

} // namespace ThreadLib
