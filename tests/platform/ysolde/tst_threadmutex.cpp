/*
 * Checks a recursive mutex through direct Lock, TryLock and Unlock calls and through the scope
 * guard MutexObject. The tests take several locks on one thread, then let other threads try, since
 * ownership shows only from outside the holder. Each Lock or successful TryLock needs its own
 * Unlock before another thread can enter.
 */
#include "mutexobject.h"
#include "threadmutex.h"
#include "threadmutex_windows.h"

#include "testmain.h"

#include <QObject>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace ThreadLib;

class TestThreadMutex : public QObject
{
    Q_OBJECT
private slots:
    void sameThreadLocksAgain_data();
    void sameThreadLocksAgain();
    void otherThreadsWaitUntilLastUnlock();
    void scopeGuardExcludesUnderLoad();
};

void TestThreadMutex::sameThreadLocksAgain_data()
{
    QTest::addColumn<bool>("startMutex");
    QTest::newRow("ThreadMutex") << false;
    QTest::newRow("ThreadMutex_Windows") << true;
}

// The mutex is recursive: the holder may lock again (a callback running under an object's mutex
// may call an operation of the same object), and stays the holder until the last Unlock.
void TestThreadMutex::sameThreadLocksAgain()
{
    QFETCH(bool, startMutex);
    std::unique_ptr<ThreadMutex> mutex
        = startMutex ? std::make_unique<ThreadMutex_Windows>() : std::make_unique<ThreadMutex>();
    QVERIFY(mutex->Lock());
    QVERIFY(mutex->Lock());
    {
        // The guard takes the third lock and TryLock the fourth; the Unlock and the guard's end
        // bring the count back to two.
        MutexObject guard(*mutex);
        QVERIFY(mutex->TryLock());
        mutex->Unlock();
    }
    mutex->Unlock();

    bool otherGot = true;
    // The probe needs its own thread, because a TryLock by the holder would succeed. The join
    // makes otherGot readable here.
    std::thread([&] { otherGot = mutex->TryLock(); }).join();
    QVERIFY2(!otherGot, "another thread got the mutex while its holder still held one lock");

    mutex->Unlock();
    std::thread([&] {
        otherGot = mutex->TryLock();
        if (otherGot)
            mutex->Unlock();
    }).join();
    QVERIFY(otherGot);
}

void TestThreadMutex::otherThreadsWaitUntilLastUnlock()
{
    ThreadMutex mutex;
    mutex.Lock();
    mutex.Lock();
    std::atomic<bool> entered { false };
    std::thread other([&] {
        MutexObject guard(mutex);
        entered = true;
    });
    mutex.Unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const bool waited = !entered;
    mutex.Unlock();
    other.join();
    // Checked after the join: a failing QVERIFY returns at once, and destroying a joinable
    // std::thread ends the program.
    QVERIFY(waited);
    QVERIFY(entered);
}

void TestThreadMutex::scopeGuardExcludesUnderLoad()
{
    ThreadMutex mutex;
    // A plain long, so the mutex alone keeps increments from getting lost; 8 threads of 5000
    // rounds must give 40000.
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 5000; ++i) {
                MutexObject outer(mutex);
                MutexObject inner(mutex);
                ++counter;
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(counter, 8 * 5000L);
}

ORVANE_TEST_MAIN(TestThreadMutex)
#include "tst_threadmutex.moc"
