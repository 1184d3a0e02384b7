#include "readwritemutex.h"

#include "testmain.h"

#include <QObject>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using ThreadLib::ReadWriteMutex;

namespace {

constexpr auto kPatience = 5s; // long enough for any machine; a hang fails after it
constexpr auto kGrace = 100ms; // how long a blocked thread is given to show it is not blocked

// Waits until the condition holds or the patience runs out.
template<typename Condition>
bool eventually(Condition condition)
{
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

} // namespace

class TestReadWriteMutex : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void readersDoNotWaitForEachOther();
    void nestedReadSkipsAWaitingWriter();
    void freshReaderWaitsForAWaitingWriter();
    void writerMayLockAgainAndRead();
    void readerCannotBecomeWriter();
    void writersExcludeEveryoneUnderLoad_data();
    void writersExcludeEveryoneUnderLoad();
};

void TestReadWriteMutex::initTestCase()
{
    // The suite runs twice: readers with counters of their own (plain stores, the writer's
    // process-wide barrier) and, with YSOLDE_NO_MEMBARRIER=1, atomic counters only.
    if (qEnvironmentVariable("YSOLDE_NO_MEMBARRIER") == QLatin1String("1"))
        QVERIFY(!ReadWriteMutex::UsesProcessBarrier());
    qInfo("process-wide barrier: %s", ReadWriteMutex::UsesProcessBarrier() ? "yes" : "no");
}

void TestReadWriteMutex::readersDoNotWaitForEachOther()
{
    ReadWriteMutex lock;
    QVERIFY(lock.LockRead());
    std::promise<void> secondReads;
    std::promise<void> release;
    std::thread other([&] {
        lock.LockRead();
        secondReads.set_value();
        release.get_future().wait();
        lock.Unlock();
    });
    const bool entered = secondReads.get_future().wait_for(kPatience) == std::future_status::ready;
    release.set_value();
    other.join();
    lock.Unlock();
    QVERIFY2(entered, "a second reader waited for the first");
}

void TestReadWriteMutex::nestedReadSkipsAWaitingWriter()
{
    ReadWriteMutex lock;
    lock.LockRead();
    std::atomic<bool> written { false };
    std::thread writer([&] {
        lock.LockWrite();
        written = true;
        lock.Unlock();
    });
    QVERIFY(eventually([&] { return lock.IsWriterPending(); }));

    // The writer waits for this thread; a nested read that waited for the writer would deadlock.
    const auto start = std::chrono::steady_clock::now();
    QVERIFY(lock.LockRead());
    QVERIFY(std::chrono::steady_clock::now() - start < kPatience);
    QVERIFY(!written);
    lock.Unlock();
    QVERIFY(!written);
    lock.Unlock();
    writer.join();
    QVERIFY(written);
}

void TestReadWriteMutex::freshReaderWaitsForAWaitingWriter()
{
    ReadWriteMutex lock;
    lock.LockRead();
    std::atomic<int> order { 0 };
    std::atomic<int> writerAt { 0 };
    std::atomic<int> readerAt { 0 };
    std::thread writer([&] {
        lock.LockWrite();
        writerAt = ++order;
        lock.Unlock();
    });
    QVERIFY(eventually([&] { return lock.IsWriterPending(); }));
    std::thread reader([&] {
        lock.LockRead();
        readerAt = ++order;
        lock.Unlock();
    });
    std::this_thread::sleep_for(kGrace);
    const bool readerWaited = readerAt == 0;
    lock.Unlock();
    writer.join();
    reader.join();
    QVERIFY2(readerWaited, "a new reader overtook a waiting writer");
    QCOMPARE(writerAt.load(), 1);
    QCOMPARE(readerAt.load(), 2);
}

void TestReadWriteMutex::writerMayLockAgainAndRead()
{
    ReadWriteMutex lock;
    QVERIFY(lock.LockWrite());
    QVERIFY(lock.LockWrite());
    QVERIFY(lock.LockRead());
    lock.Unlock();
    lock.Unlock();

    std::atomic<bool> otherRead { false };
    std::thread other([&] {
        lock.LockRead();
        otherRead = true;
        lock.Unlock();
    });
    std::this_thread::sleep_for(kGrace);
    const bool heldUntilLastUnlock = !otherRead;
    lock.Unlock();
    other.join();
    QVERIFY(heldUntilLastUnlock);
    QVERIFY(otherRead);
}

void TestReadWriteMutex::readerCannotBecomeWriter()
{
    ReadWriteMutex lock;
    lock.LockRead();
    QVERIFY(!lock.LockWrite());
    QVERIFY(!lock.IsWriterPending());
    lock.Unlock();
    QVERIFY(lock.LockWrite());
    lock.Unlock();
}

void TestReadWriteMutex::writersExcludeEveryoneUnderLoad_data()
{
    QTest::addColumn<int>("threadCount");
    QTest::newRow("every thread with a counter of its own") << 8;
    // More threads than counters: the later ones share one, with atomic increments, beside
    // those that store plainly.
    QTest::newRow("more threads than counters") << ReadWriteMutex::OwnSlotCount + 16;
}

void TestReadWriteMutex::writersExcludeEveryoneUnderLoad()
{
    // Writers keep two plain values equal; readers (some nesting) must never see them differ.
    // Under ThreadSanitizer any missing exclusion is also reported as a race.
    QFETCH(int, threadCount);
    ReadWriteMutex lock;
    long first = 0;
    long second = 0;
    std::atomic<int> torn { 0 };
    std::atomic<int> started { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            // All threads live at once, so that counters run out when there are more threads.
            ++started;
            while (started.load() < threadCount)
                std::this_thread::yield();
            for (int i = 0; i < 2000; ++i) {
                if ((i + t) % 10 == 0) {
                    lock.LockWrite();
                    ++first;
                    ++second;
                    lock.Unlock();
                } else {
                    lock.LockRead();
                    if (i % 3 == 0)
                        lock.LockRead();
                    if (first != second)
                        ++torn;
                    if (i % 3 == 0)
                        lock.Unlock();
                    lock.Unlock();
                }
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(torn.load(), 0);
    QCOMPARE(first, threadCount * 200L);
}

ORVANE_TEST_MAIN(TestReadWriteMutex)
#include "tst_readwritemutex.moc"
