#include "readwritemutex.h"

#include <cstdio>
#include <cstdlib>

namespace ThreadLib {

namespace {

constexpr int kMaxHeldReads = 16;

struct HeldRead
{
    const ReadWriteMutex *mutex;
    int depth;
};

// What this thread knows about its own reads: its reader slot and the locks it reads. Plain data
// with a constant initialiser in the initial-exec model, so that reaching it costs no call on
// the look-up path.
struct ThreadReads
{
    int slot; // -1 until the thread first reads
    int count;
    HeldRead held[kMaxHeldReads];

    HeldRead *find(const ReadWriteMutex *mutex)
    {
        for (int i = 0; i < count; ++i) {
            if (held[i].mutex == mutex)
                return &held[i];
        }
        return nullptr;
    }

    int readerSlot()
    {
        if (slot < 0) {
            static std::atomic<unsigned> nextSlot { 0 };
            slot = static_cast<int>(
                nextSlot.fetch_add(1, std::memory_order_relaxed) % ReadWriteMutex::SlotCount);
        }
        return slot;
    }

    void add(const ReadWriteMutex *mutex)
    {
        if (count == kMaxHeldReads) {
            // One thread reading this many different locks at once is a design fault of the
            // caller; going on would lose track of a read and deadlock a writer later.
            std::fprintf(stderr, "ThreadLib::ReadWriteMutex: a thread reads more than %d locks\n",
                kMaxHeldReads);
            std::abort();
        }
        held[count++] = HeldRead { mutex, 1 };
    }

    void remove(HeldRead *read) { *read = held[--count]; }
};

__attribute__((tls_model("initial-exec"))) thread_local ThreadReads t_reads { -1, 0, {} };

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
    ThreadReads &reads = t_reads;
    if (HeldRead *held = reads.find(this)) {
        // Nested read: this thread is already counted, so no writer can hold the lock now.
        ++held->depth;
        return true;
    }
    if (m_writePending.load(std::memory_order_relaxed) && ownsWrite()) {
        ++m_writeDepth;
        return true;
    }
    std::atomic<int> &slot = m_slots[reads.readerSlot()].readers;
    for (;;) {
        slot.fetch_add(1);
        if (!m_writePending.load())
            break;
        slot.fetch_sub(1);
        wakeWaiters(); // the writer may have counted this thread
        std::unique_lock<std::mutex> lock(m_waitMutex);
        m_changed.wait(lock, [this] { return !m_writePending.load(); });
    }
    reads.add(this);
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
    // A writing thread never has a read of its own lock on record (its reads count as writes),
    // so a recorded read tells the two cases apart.
    ThreadReads &reads = t_reads;
    if (HeldRead *held = reads.find(this)) {
        if (--held->depth > 0)
            return;
        reads.remove(held);
        m_slots[reads.slot].readers.fetch_sub(1);
        if (m_writePending.load())
            wakeWaiters();
        return;
    }
    if (!ownsWrite())
        return; // not held by this thread: nothing to release
    if (--m_writeDepth > 0)
        return;
    m_writer.store(std::thread::id(), std::memory_order_relaxed);
    m_writePending.store(false);
    m_writerMutex.unlock();
    wakeWaiters();
}

} // namespace ThreadLib
