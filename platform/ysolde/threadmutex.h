#pragma once

#include "ysoldeglobal.h"

#include <mutex>

namespace ThreadLib {

// A recursive mutex: the thread that holds it may lock it again and must unlock it as often as
// it locked it; other threads wait until it is free. Recursion lets code that already holds an
// object's mutex (a callback running under it, say) call operations of the same object that
// lock it too. Lock always succeeds and returns true.
class YSOLDE_EXPORT ThreadMutex
{
public:
    ThreadMutex();
    ThreadMutex(const ThreadMutex &) = delete;
    ThreadMutex &operator=(const ThreadMutex &) = delete;
    virtual ~ThreadMutex();

    bool Lock();
    // False when another thread holds the mutex; never waits.
    bool TryLock();
    void Unlock();

private:
    std::recursive_mutex m_mutex;
};

} // namespace ThreadLib
