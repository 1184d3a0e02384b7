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
//   line, so concurrent readers do not contend. The first OwnSlotCount threads that read get a
//   counter each of their own, which they change with plain stores: the writer makes those
//   stores visible with a process-wide memory barrier (Linux membarrier) before it counts the
//   readers, so a read costs no atomic read-modify-write, and the counter itself tells how often
//   its thread reads the lock. Further threads, and every thread where the kernel offers no such
//   barrier, share one more counter with atomic increments and keep a record of their reads
//   (16 locks at most at once).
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

    // Threads that may own a reader counter at the same time; the rest share one more.
    static constexpr int OwnSlotCount = 64;
    static constexpr int SlotCount = OwnSlotCount + 1;

    // Whether readers with a counter of their own skip the atomic read-modify-write (decided
    // once when the library loads; the environment variable YSOLDE_NO_MEMBARRIER=1 turns it
    // off, so that tests can run the other way too).
    static bool UsesProcessBarrier();

private:
    struct alignas(64) ReaderSlot
    {
        std::atomic<int> readers { 0 };
    };

    bool lockReadSlowly();
    void unlockSlowly();
    bool readsOnThisThread() const;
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
