#include "readwritemutex.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace ThreadLib {

namespace {

constexpr int kMaxHeldReads = 16;
constexpr int kOwnSlots = ReadWriteMutex::OwnSlotCount;
constexpr int kSharedSlot = kOwnSlots; // the counter that threads without one of their own share
static_assert(kOwnSlots == 64, "slot owners are kept in one 64-bit word");

bool registerProcessBarrier()
{
    const char *off = std::getenv("YSOLDE_NO_MEMBARRIER");
    if (off && std::strcmp(off, "1") == 0)
        return false;
    // Registration fails where the kernel (or a seccomp filter) does not offer the expedited
    // private barrier; readers then take the atomic path, which needs no help from the writer.
    return ::syscall(__NR_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0;
}

const bool g_processBarrier = registerProcessBarrier();

// A full memory barrier on every running thread of this process: after it returns, each
// reader's plain counter store made before that reader looked at the pending flag is visible.
void processBarrier()
{
    if (::syscall(__NR_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0) != 0) {
        // Registered at load time, so this cannot fail; going on without it could let a writer
        // in beside a reader.
        std::fprintf(stderr, "ThreadLib::ReadWriteMutex: membarrier failed\n");
        std::abort();
    }
}

// Bit i is set while a live thread owns reader counter i.
std::atomic<unsigned long long> g_slotOwners { 0 };

int takeOwnSlot()
{
    unsigned long long owners = g_slotOwners.load(std::memory_order_relaxed);
    for (;;) {
        if (~owners == 0)
            return kSharedSlot;
        const int free = __builtin_ctzll(~owners);
        if (g_slotOwners.compare_exchange_weak(owners, owners | (1ULL << free)))
            return free;
    }
}

struct HeldRead
{
    const ReadWriteMutex *mutex;
    int depth;
};

// What this thread knows about its own reads: its reader slot and the locks it reads. Plain data
// with a constant initialiser in the initial-exec model, so that reaching it costs no call on
// the look-up path.
//
// A thread with a counter of its own that it changes with plain stores keeps no record of the
// locks it reads: its counter in a lock is its number of reads of that lock, since no other
// thread changes it. Only threads on the shared counter, or with atomic counters, record their
// reads in `held`.
struct ThreadReads
{
    int slot; // -1 until the thread first reads
    int plainSlot; // `slot` while it is the thread's own and changed with plain stores, else -1
    int plainLocks; // locks this thread reads through its plain counter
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

    int readerSlot();

    // Whether this thread's counter is its own and changed with plain stores.
    bool ownsSlot() const { return slot < kOwnSlots && g_processBarrier; }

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

    void remove(HeldRead *read)
    {
        // Usually the read is the last one on record: dropping it must not copy the entry onto
        // itself, since reading it back right after the depth store stalls the processor.
        HeldRead *last = &held[--count];
        if (read != last)
            *read = *last;
    }
};

__attribute__((tls_model("initial-exec"))) thread_local ThreadReads t_reads { -1, -1, 0, 0, {} };

// Gives a thread's own counter back when the thread ends. Kept apart from t_reads so that the
// look-up path reaches plain data only.
struct SlotReturn
{
    ~SlotReturn()
    {
        ThreadReads &reads = t_reads;
        // Reads still held are counted in this slot, and their release (from later thread-exit
        // code) must find it: the slot then stays with this thread for good. Otherwise reads
        // after this use the shared counter.
        if (reads.count > 0 || reads.plainLocks > 0 || reads.slot >= kOwnSlots)
            return;
        const int slot = reads.slot;
        reads.slot = kSharedSlot;
        reads.plainSlot = -1;
        g_slotOwners.fetch_and(~(1ULL << slot));
    }
};

int ThreadReads::readerSlot()
{
    if (slot < 0) {
        slot = takeOwnSlot();
        if (slot < kOwnSlots) {
            static thread_local SlotReturn slotReturn;
            (void)slotReturn;
            if (g_processBarrier)
                plainSlot = slot;
        }
    }
    return slot;
}

} // namespace

bool ReadWriteMutex::UsesProcessBarrier()
{
    return g_processBarrier;
}

// Memory order: each side writes its own word (the reader its count, the writer the pending
// flag) and then reads the other's, so either the reader sees the writer and steps back, or the
// writer sees the reader and waits for it. On the shared counter both writes are sequentially
// consistent. A reader with a counter of its own stores plainly and orders only the compiler;
// the writer's process-wide barrier stands in for the fence the reader leaves out. The same
// holds for the release: either the writer sees the lowered count, or the reader sees the
// pending flag and wakes it.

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
    // The look-up path: a thread with a plain counter of its own, and no writer about.
    ThreadReads &reads = t_reads;
    if (reads.plainSlot >= 0) {
        std::atomic<int> &mine = m_slots[reads.plainSlot].readers;
        const int held = mine.load(std::memory_order_relaxed);
        if (held > 0) {
            // Nested read: this thread is counted already, so no writer can hold the lock now.
            mine.store(held + 1, std::memory_order_relaxed);
            return true;
        }
        mine.store(1, std::memory_order_relaxed);
        std::atomic_signal_fence(std::memory_order_seq_cst);
        if (!m_writePending.load(std::memory_order_acquire)) {
            ++reads.plainLocks;
            return true;
        }
        mine.store(0, std::memory_order_release);
    }
    return lockReadSlowly();
}

// Apart from LockRead, so that the look-up path stays a short leaf function.
__attribute__((noinline)) bool ReadWriteMutex::lockReadSlowly()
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
    const bool own = reads.ownsSlot();
    for (;;) {
        if (own) {
            slot.store(slot.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
            std::atomic_signal_fence(std::memory_order_seq_cst);
            if (!m_writePending.load(std::memory_order_acquire))
                break;
            slot.store(slot.load(std::memory_order_relaxed) - 1, std::memory_order_release);
        } else {
            slot.fetch_add(1);
            if (!m_writePending.load())
                break;
            slot.fetch_sub(1);
        }
        wakeWaiters(); // the writer may have counted this thread
        std::unique_lock<std::mutex> lock(m_waitMutex);
        m_changed.wait(lock, [this] { return !m_writePending.load(); });
    }
    if (own)
        ++reads.plainLocks;
    else
        reads.add(this);
    return true;
}

bool ReadWriteMutex::readsOnThisThread() const
{
    ThreadReads &reads = t_reads;
    if (reads.plainSlot >= 0)
        return m_slots[reads.plainSlot].readers.load(std::memory_order_relaxed) > 0;
    return reads.find(this) != nullptr;
}

bool ReadWriteMutex::LockWrite()
{
    if (ownsWrite()) {
        ++m_writeDepth;
        return true;
    }
    if (readsOnThisThread())
        return false;
    m_writerMutex.lock();
    m_writePending.store(true);
    if (g_processBarrier)
        processBarrier();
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
    ThreadReads &reads = t_reads;
    if (reads.plainSlot >= 0) {
        std::atomic<int> &mine = m_slots[reads.plainSlot].readers;
        const int held = mine.load(std::memory_order_relaxed);
        if (held > 1) {
            mine.store(held - 1, std::memory_order_relaxed);
            return;
        }
        if (held == 1) {
            --reads.plainLocks;
            mine.store(0, std::memory_order_release);
            std::atomic_signal_fence(std::memory_order_seq_cst);
            if (m_writePending.load(std::memory_order_relaxed))
                wakeWaiters();
            return;
        }
    }
    unlockSlowly();
}

__attribute__((noinline)) void ReadWriteMutex::unlockSlowly()
{
    // A writing thread never has a read of its own lock on record (its reads count as writes),
    // so a recorded read tells the two cases apart.
    ThreadReads &reads = t_reads;
    if (HeldRead *held = reads.find(this)) {
        if (--held->depth > 0)
            return;
        reads.remove(held);
        std::atomic<int> &slot = m_slots[reads.slot].readers;
        slot.fetch_sub(1);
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
