#include "queuedcall.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

// Worker threads (decoders, the network layer) hand results to the GUI thread through
// `postQueued`. In the ThreadSanitizer build these tests fail when the hand-over is not announced:
// the main thread reads what the worker captured without any synchronisation the checker sees.
class TestQueuedCall : public QObject
{
    Q_OBJECT
private slots:
    void workerCapturesArriveOnTheReceiverThread();
    void receiverGoneFirstDropsTheFunction();
};

void TestQueuedCall::workerCapturesArriveOnTheReceiverThread()
{
    // Qt's queue sometimes orders a hand-over in a way the checker does see and sometimes not,
    // so one round can pass unannounced; fifty rounds leave it no chance.
    for (int round = 0; round < 50; ++round) {
        QObject receiver;
        std::string arrived;
        QThread *ranOn = nullptr;
        std::atomic<bool> posted { false };
        // The worker is joined only after the function ran, so the join orders nothing the
        // function reads.
        std::thread worker([&] {
            // Heap text written on the worker and freed on the receiver's thread.
            std::string picture(200, char('a' + round));
            posted.store(Orvane::postQueued(&receiver, [&arrived, &ranOn, picture] {
                arrived = picture;
                ranOn = QThread::currentThread();
            }));
        });
        QTRY_VERIFY(!arrived.empty());
        worker.join();
        QVERIFY(posted.load());
        QCOMPARE(arrived, std::string(200, char('a' + round)));
        QCOMPARE(ranOn, QThread::currentThread());
    }
}

void TestQueuedCall::receiverGoneFirstDropsTheFunction()
{
    auto alive = std::make_shared<int>(0);
    bool ran = false;
    {
        QObject receiver;
        std::thread worker([&, alive] {
            Orvane::postQueued(&receiver, [&ran, alive] { ran = true; });
        });
        worker.join();
        QCOMPARE(alive.use_count(), 2); // the posted copy waits in the event queue
    }
    QCoreApplication::processEvents();
    QVERIFY(!ran);
    QCOMPARE(alive.use_count(), 1); // and went with the receiver's events
}

QTEST_GUILESS_MAIN(TestQueuedCall)
#include "tst_queuedcall.moc"
