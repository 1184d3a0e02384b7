#pragma once

#include "ysoldeglobal.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace ThreadLib {

// A read-write lock for data that many threads read and few change.
//
// - Readers never wait for each other. Each reader counts itself in a counter of its own cache
//   line (threads are spread over a fixed set of them), so concurrent readers do not contend.
// - A thread that already reads may read again without waiting, also while a writer waits for
//   the lock; a fresh reader waits while a writer holds the lock or waits for it, so writers are
//   not starved.
// - The writing thread may take the lock again, for writing or reading; each counts as a write.
// - A thread that reads cannot become a writer: LockWrite returns false at once instead of
//   waiting for itself.
// - Unlock releases the calling thread's innermost hold, read or write.
//
// LockRead always succeeds and returns true.
class YSOLDE_EXPORT ReadWriteMutex
{
public:
    ReadWriteMutex();
    ReadWriteMutex(const ReadWriteMutex &) = delete;
    ReadWriteMutex &operator=(const ReadWriteMutex &) = delete;
    ~ReadWriteMutex();

    bool LockRead();
    bool LockWrite();
    void Unlock();

    // True while a writer holds the lock or waits for it (for diagnostics and tests).
    bool IsWriterPending() const { return m_writePending.load(); }

    static constexpr int SlotCount = 32;

private:
    struct alignas(64) ReaderSlot
    {
        std::atomic<int> readers { 0 };
    };

    bool ownsWrite() const;
    int readerCount() const;
    void wakeWaiters();

    ReaderSlot m_slots[SlotCount];
    alignas(64) std::atomic<bool> m_writePending { false }; // a writer holds the lock or waits
    std::atomic<std::thread::id> m_writer {};
    int m_writeDepth = 0; // touched by the writing thread only
    std::mutex m_writerMutex; // held by the writing thread from LockWrite to its last Unlock
    std::mutex m_waitMutex;
    std::condition_variable m_changed;
};

} // namespace ThreadLib
