#pragma once

#include "threadmutex.h"

namespace ThreadLib {

// Holds a ThreadMutex (or ThreadMutex_Windows) locked for the life of a scope.
class MutexObject
{
public:
    explicit MutexObject(ThreadMutex &mutex)
        : m_mutex(mutex)
    {
        m_mutex.Lock();
    }
    ~MutexObject() { m_mutex.Unlock(); }

    MutexObject(const MutexObject &) = delete;
    MutexObject &operator=(const MutexObject &) = delete;

private:
    ThreadMutex &m_mutex;
};

} // namespace ThreadLib
