#include "readwritemutex.h"

#include <vector>

namespace ThreadLib {

namespace {

struct HeldRead
{
    const ReadWriteMutex *mutex;
    int depth;
};

// What this thread knows about its own reads: its reader slot and the locks it reads.
struct ThreadReads
{
    ThreadReads()
    {
        static std::atomic<unsigned> nextSlot { 0 };
        slot = static_cast<int>(
            nextSlot.fetch_add(1, std::memory_order_relaxed) % ReadWriteMutex::SlotCount);
        held.reserve(8);
    }

    HeldRead *find(const ReadWriteMutex *mutex)
    {
        for (HeldRead &read : held) {
            if (read.mutex == mutex)
                return &read;
        }
        return nullptr;
    }

    int slot;
    std::vector<HeldRead> held;
};

thread_local ThreadReads t_reads;

} // namespace

// Memory order: the reader's count increment and the writer's pending flag are both sequentially
// consistent, and each side reads the other's after its own write, so either the reader sees the
// writer and steps back, or the writer sees the reader and waits for it.

ReadWriteMutex::ReadWriteMutex() = default;

ReadWriteMutex::~ReadWriteMutex() = default;

bool ReadWriteMutex::ownsWrite() const
{
    return m_writer.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

int ReadWriteMutex::readerCount() const
{
    int count = 0;
    for (const ReaderSlot &slot : m_slots)
        count += slot.readers.load();
    return count;
}

void ReadWriteMutex::wakeWaiters()
{
    // Taking the mutex orders the change before a waiter's check of its condition.
    {
        std::lock_guard<std::mutex> lock(m_waitMutex);
    }
    m_changed.notify_all();
}

bool ReadWriteMutex::LockRead()
{
    if (ownsWrite()) {
        ++m_writeDepth;
        return true;
    }
    ThreadReads &reads = t_reads;
    if (HeldRead *held = reads.find(this)) {
        // Nested read: this thread is already counted, so no writer can hold the lock now.
        ++held->depth;
        return true;
    }
    std::atomic<int> &slot = m_slots[reads.slot].readers;
    for (;;) {
        slot.fetch_add(1);
        if (!m_writePending.load())
            break;
        slot.fetch_sub(1);
        wakeWaiters(); // the writer may have counted this thread
        std::unique_lock<std::mutex> lock(m_waitMutex);
        m_changed.wait(lock, [this] { return !m_writePending.load(); });
    }
    reads.held.push_back({ this, 1 });
    return true;
}

bool ReadWriteMutex::LockWrite()
{
    if (ownsWrite()) {
        ++m_writeDepth;
        return true;
    }
    if (t_reads.find(this))
        return false;
    m_writerMutex.lock();
    m_writePending.store(true);
    {
        std::unique_lock<std::mutex> lock(m_waitMutex);
        m_changed.wait(lock, [this] { return readerCount() == 0; });
    }
    m_writer.store(std::this_thread::get_id(), std::memory_order_relaxed);
    m_writeDepth = 1;
    return true;
}

void ReadWriteMutex::Unlock()
{
    if (ownsWrite()) {
        if (--m_writeDepth > 0)
            return;
        m_writer.store(std::thread::id(), std::memory_order_relaxed);
        m_writePending.store(false);
        m_writerMutex.unlock();
        wakeWaiters();
        return;
    }
    ThreadReads &reads = t_reads;
    HeldRead *held = reads.find(this);
    if (!held)
        return; // not held by this thread: nothing to release
    if (--held->depth > 0)
        return;
    *held = reads.held.back();
    reads.held.pop_back();
    m_slots[reads.slot].readers.fetch_sub(1);
    if (m_writePending.load())
        wakeWaiters();
}

} // namespace ThreadLib
