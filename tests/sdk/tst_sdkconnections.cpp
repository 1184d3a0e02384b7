// Connections, log-in, LAN search, status listeners and look-up by address, through the SDK's
// exports against the device simulator over loopback.

#include "sdknetworkfixture.h"
#include "tracerecorder.h"

#include "cconnectionmanager.h"
#include "dttextfield.h"

#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

using namespace SdkNetwork;
using ClientSDK::TraceStream;

class TestSdkConnections : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(startSdk()); }
    void cleanup() { stopSdk(); }

    void logInLogOutDisconnect_data()
    {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<int>("expected");
        QTest::newRow("right password") << QByteArray("s3cret") << 0;
        QTest::newRow("wrong password") << QByteArray("guess") << -2;
    }

    void logInLogOutDisconnect()
    {
        QFETCH(QByteArray, password);
        QFETCH(int, expected);
        DevSim sim({ TestSupport::simulatedCamera("127.0.0.2") });
        QVERIFY(sim.start());
        DT_DEVICE_PARAM record = sim.deviceRecord(0);
        DtText::setBytes(record.password, password);

        TraceRecorder traces;
        const int handle = DtSdkConnectDevice(&record, 1);
        QVERIFY(handle >= 0);
        QCOMPARE(Torvane_LiveContexts(), 1);
        QCOMPARE(DtSdkLoginDevice(handle), expected);
        QCOMPARE(DtSdkSendHeartbeat(handle), 0);
        QCOMPARE(DtSdkLogoutDevice(handle), 0);
        QCOMPARE(DtSdkDisConnectDevice(handle), 1);
        QCOMPARE(DtSdkDisConnectDevice(handle), -1);
        QCOMPARE(DtSdkLoginDevice(handle), -1);
        QCOMPARE(DtSdkSetAutoConnect(handle, 1), -1);
        QCOMPARE(sdk().ConnectionCount(), 0);
        QCOMPARE(Torvane_LiveContexts(), 0);
        QCOMPARE(traces.texts(TraceStream::Output),
            QStringList { QStringLiteral("ClientSDK::CConnection::~CConnection, Connection ID=%1\n")
                              .arg(handle) });
        QTRY_COMPARE(sim.openLinks(0), 0);
    }

    void connectFailures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("no records") << "null";
        QTest::newRow("count 0") << "count 0";
        QTest::newRow("negative count") << "count -1";
        QTest::newRow("no access module") << "module";
        QTest::newRow("nobody listens") << "closed";
        QTest::newRow("server, wrong password") << "server";
    }

    // Nothing stays behind: no connection, no context, one trace.
    void connectFailures()
    {
        QFETCH(QString, kind);
        DevSimConfig config;
        config.devices = { TestSupport::simulatedCamera("127.0.0.2"),
            TestSupport::simulatedRecordingServer("127.0.0.3") };
        DevSim sim(config);
        QVERIFY(sim.start());
        DT_DEVICE_PARAM record = sim.deviceRecord(0);
        const DT_DEVICE_PARAM *records = &record;
        int count = 1;
        if (kind == "null")
            records = nullptr;
        if (kind == "count 0")
            count = 0;
        if (kind == "count -1")
            count = -1;
        if (kind == "module")
            record.vendor = 99; // no (99, 201), (99, 0) or (0, 0) module
        if (kind == "closed")
            record.port = 1;
        if (kind == "server") {
            record = sim.deviceRecord(1);
            DtText::set(record.password, QStringLiteral("not it"));
        }
        TraceRecorder traces;
        QCOMPARE(DtSdkConnectDevice(records, count), -1);
        QCOMPARE(traces.texts(TraceStream::Error), QStringList { "Cannot Connect to Device\n" });
        QCOMPARE(sdk().ConnectionCount(), 0);
        QCOMPARE(Torvane_LiveContexts(), 0);
        QCOMPARE(Marisk_OpenLinks(), 0);
    }

    void notStarted()
    {
        stopSdk();
        DT_DEVICE_PARAM record = probe(13, 201);
        CallbackRecorder calls;
        QCOMPARE(DtSdkConnectDevice(&record, 1), -1);
        QCOMPARE(DtSdkOpenSearchDevice(&record, 0, &CallbackRecorder::answer, &calls), -1);
        QCOMPARE(DtSdkSetWaitTime(&record, 1, 1, 1), -1);
        QCOMPARE(DtSdkAddConnectStatusInform(&CallbackRecorder::listenerA, &calls), 0);
        QCOMPARE(DtSdkRemoveConnectStatusInform(&CallbackRecorder::listenerA), 0);
        QCOMPARE(ClientSDK::funConnectStatusCallback(0, word(0)), 0);
        QVERIFY(startSdk());
    }

    // Listeners hear every change in ascending order of their addresses; adding one again
    // replaces its user word; a removed listener and a disconnected connection are silent.
    void listeners()
    {
        DevSim sim({ TestSupport::simulatedCamera("127.0.0.2") });
        QVERIFY(sim.start());
        DT_DEVICE_PARAM record = sim.deviceRecord(0);
        const int handle = DtSdkConnectDevice(&record, 1);
        QVERIFY(handle >= 0);
        QCOMPARE(DtSdkSetAutoConnect(handle, 1), 0);
        // Logged in, every reconnection logs in again: the simulator counts the attempts.
        QCOMPARE(DtSdkLoginDevice(handle), 0);

        CallbackRecorder first;
        CallbackRecorder second;
        QCOMPARE(DtSdkAddConnectStatusInform(&CallbackRecorder::listenerA, &first), 1);
        QCOMPARE(DtSdkAddConnectStatusInform(&CallbackRecorder::listenerB, &first), 1);
        const bool aFirst = reinterpret_cast<uintptr_t>(&CallbackRecorder::listenerA)
            < reinterpret_cast<uintptr_t>(&CallbackRecorder::listenerB);
        const QList<int> order = aFirst ? QList<int> { 1, 2, 1, 2 } : QList<int> { 2, 1, 2, 1 };

        sim.dropLinks(0); // reconnecting (2), then connected again (1)
        QVERIFY(first.waitFor(4));
        QList<int> tags;
        QList<int> statuses;
        for (const RecordedCall &call : first.calls()) {
            tags << call.tag;
            statuses << call.value;
            QCOMPARE(call.type, handle);
        }
        QCOMPARE(tags, order);
        QCOMPARE(statuses, (QList<int> { 2, 2, 1, 1 }));

        // A again, with another user word; B removed: one listener, one call per change.
        QCOMPARE(DtSdkAddConnectStatusInform(&CallbackRecorder::listenerA, &second), 1);
        QCOMPARE(DtSdkRemoveConnectStatusInform(&CallbackRecorder::listenerB), 1);
        QCOMPARE(DtSdkRemoveConnectStatusInform(&CallbackRecorder::listenerB), 1);
        sim.dropLinks(0);
        QVERIFY(second.waitFor(2));
        QTest::qWait(100);
        QCOMPARE(second.count(), 2);
        QCOMPARE(first.count(), 4);

        // Removed: silent.
        QCOMPARE(DtSdkRemoveConnectStatusInform(&CallbackRecorder::listenerA), 1);
        const int logins = sim.loginAttempts(0);
        sim.dropLinks(0);
        QTRY_COMPARE(sim.loginAttempts(0), logins + 1); // connected again, unheard
        QTest::qWait(200);
        QCOMPARE(second.count(), 2);

        // After the disconnect a late report finds no connection and reaches no listener.
        QCOMPARE(DtSdkAddConnectStatusInform(&CallbackRecorder::listenerA, &second), 1);
        QCOMPARE(DtSdkDisConnectDevice(handle), 1);
        QCOMPARE(ClientSDK::funConnectStatusCallback(0, word(handle)), 1);
        QTest::qWait(100);
        QCOMPARE(second.count(), 2);
    }

    // A dropped link without auto-connect is reported as disconnected.
    void droppedLinkIsReported()
    {
        DevSim sim({ TestSupport::simulatedCamera("127.0.0.2") });
        QVERIFY(sim.start());
        DT_DEVICE_PARAM record = sim.deviceRecord(0);
        const int handle = DtSdkConnectDevice(&record, 1);
        QVERIFY(handle >= 0);
        CallbackRecorder heard;
        QCOMPARE(DtSdkAddConnectStatusInform(&CallbackRecorder::listenerB, &heard), 1);
        sim.dropLinks(0);
        QVERIFY(heard.waitFor(1));
        QCOMPARE(heard.calls().first().value, int(MARISK_STATUS_DISCONNECTED));
        QCOMPARE(heard.calls().first().type, handle);
        QCOMPARE(DtSdkDisConnectDevice(handle), 1);
    }

    void search_data()
    {
        QTest::addColumn<bool>("closeHalfway");
        QTest::newRow("to the end") << false;
        QTest::newRow("closed half-way") << true;
    }

    // One result per device and one end marker, straight to the caller's callback; once the
    // close returns nothing more comes.
    void search()
    {
        QFETCH(bool, closeHalfway);
        DevSimConfig config;
        config.devices = { TestSupport::simulatedCamera("127.0.0.2"),
            TestSupport::simulatedCamera("127.0.0.3"), TestSupport::simulatedCamera("127.0.0.4") };
        DevSim sim(config);
        QVERIFY(sim.start());
        qputenv("MARISK_SEARCH_TARGETS", sim.searchTargets());
        qputenv("MARISK_SEARCH_PORT", QByteArray::number(sim.searchPort()));
        DT_DEVICE_PARAM scan = probe(13, 201);
        if (closeHalfway)
            QCOMPARE(DtSdkSetWaitTime(&scan, 0, 0, 5000), 0);

        CallbackRecorder found;
        if (closeHalfway)
            found.setPause(std::chrono::milliseconds(150));
        const int search = DtSdkOpenSearchDevice(&scan, 0, &CallbackRecorder::answer, &found);
        QVERIFY(search >= 0);
        scan = DT_DEVICE_PARAM {}; // the SDK copied what it needs
        QVERIFY(found.waitFor(closeHalfway ? 1 : 4, 3000));
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(DtSdkCloseSearchDevice(search), 1);
        QVERIFY(timer.elapsed() < 2000);
        QCOMPARE(DtSdkCloseSearchDevice(search), -1);
        const int atClose = found.count();
        QTest::qWait(300);
        QCOMPARE(found.count(), atClose);

        const QList<RecordedCall> calls = found.calls();
        QCOMPARE(calls.last().type, 8);
        QStringList addresses;
        for (int i = 0; i < calls.size() - 1; ++i) {
            QCOMPARE(calls.at(i).type, 7);
            DT_DEVICE_NET_PARAM record;
            std::memcpy(&record, calls.at(i).record.constData(), sizeof record);
            addresses << DtText::get(record.ip);
        }
        addresses.removeDuplicates();
        QCOMPARE(addresses.size(), calls.size() - 1);
        if (!closeHalfway)
            QCOMPARE(addresses.size(), 3);
        QCOMPARE(sdk().ConnectionCount(), 0);
        QCOMPARE(Torvane_LiveContexts(), 0);
    }

    void searchRefusals()
    {
        CallbackRecorder found;
        QCOMPARE(DtSdkOpenSearchDevice(nullptr, 0, &CallbackRecorder::answer, &found), -1);
        // The network layer's own refusal comes back as it gave it.
        DT_DEVICE_PARAM unknown = probe(99, 201);
        TraceRecorder traces;
        QCOMPARE(DtSdkOpenSearchDevice(&unknown, 0, &CallbackRecorder::answer, &found),
            int(MARISK_ERROR));
        QCOMPARE(traces.texts(TraceStream::Error), QStringList { "Cannot Connect to Device\n" });
        QCOMPARE(sdk().ConnectionCount(), 0);
        QCOMPARE(Torvane_LiveContexts(), 0);
        QCOMPARE(found.count(), 0);
    }

    void setWaitTime()
    {
        DT_DEVICE_PARAM camera = probe(13, 201);
        DT_DEVICE_PARAM unknown = probe(99, 1);
        QCOMPARE(DtSdkSetWaitTime(&camera, 500, 500, 500), 0);
        QCOMPARE(DtSdkSetWaitTime(&unknown, 500, 500, 500), -1);
        QCOMPARE(DtSdkSetWaitTime(nullptr, 500, 500, 500), -1);
        QCOMPARE(sdk().ConnectionCount(), 0);
        QCOMPARE(Torvane_LiveContexts(), 0);
    }

    void eventCallback()
    {
        DevSim sim({ TestSupport::simulatedCamera("127.0.0.2") });
        QVERIFY(sim.start());
        DT_DEVICE_PARAM record = sim.deviceRecord(0);
        CallbackRecorder events;
        TraceRecorder traces;
        QCOMPARE(DtSdkSetEventCallback(12345, &CallbackRecorder::event, &events), -1);
        const int handle = DtSdkConnectDevice(&record, 1);
        QCOMPARE(DtSdkSetEventCallback(handle, &CallbackRecorder::event, &events), 0);
        QCOMPARE(traces.texts(TraceStream::Error),
            QStringList({ "DtSdkSetEventCallback\n", "DtSdkSetEventCallback\n" }));
        QCOMPARE(DtSdkSendHeartbeat(handle), 0);
        sim.sendEvent(0, 4, 2, "tamper");
        QVERIFY(events.waitFor(1));
        QCOMPARE(events.calls().first().record, QByteArray("tamper"));
        QCOMPARE(DtSdkDisConnectDevice(handle), 1);
    }

    void findByAddress()
    {
        DevSimConfig config;
        config.devices = { TestSupport::simulatedCamera("127.0.0.2"),
            TestSupport::simulatedCamera("127.0.0.3") };
        DevSim sim(config);
        QVERIFY(sim.start());
        DT_DEVICE_PARAM first = sim.deviceRecord(0);
        DT_DEVICE_PARAM second = sim.deviceRecord(1);
        const int firstHandle = DtSdkConnectDevice(&first, 1);
        const int secondHandle = DtSdkConnectDevice(&second, 1);
        QVERIFY(firstHandle >= 0 && secondHandle >= 0);

        QCOMPARE(sdk().FindConnectionByAddress(&second)->GetID(), secondHandle);
        QCOMPARE(sdk().FindConnectionByAddress(&first)->GetID(), firstHandle);
        DT_DEVICE_PARAM otherPort = second;
        otherPort.port += 1;
        QVERIFY(!sdk().FindConnectionByAddress(&otherPort));
        DT_DEVICE_PARAM longerAddress = second;
        DtText::set(longerAddress.address, QStringLiteral("127.0.0.30"));
        QVERIFY(!sdk().FindConnectionByAddress(&longerAddress));
        QCOMPARE(DtSdkDisConnectDevice(secondHandle), 1);
        QVERIFY(!sdk().FindConnectionByAddress(&second));
        QCOMPARE(DtSdkDisConnectDevice(firstHandle), 1);
    }

    // The last clean-up with a connection, a request and a search still open: the search ends
    // once, the request's answer comes once and finds its task gone (the trace, no call), and the
    // network layer closes the link whose context went with its connection.
    void cleanupClosesWhatIsOpen()
    {
        DevSimConfig config;
        config.devices = { TestSupport::simulatedRecordingServer("127.0.0.3"),
            TestSupport::simulatedCamera("127.0.0.2") };
        DevSim sim(config);
        QVERIFY(sim.start());
        qputenv("MARISK_SEARCH_TARGETS", "127.0.0.2");
        qputenv("MARISK_SEARCH_PORT", QByteArray::number(sim.searchPort()));
        DT_DEVICE_PARAM record = sim.deviceRecord(0);
        DT_DEVICE_PARAM camera = probe(13, 201);
        QCOMPARE(DtSdkSetWaitTime(&camera, 0, 0, 5000), 0);
        const int connection = DtSdkConnectDevice(&record, 1);
        QVERIFY(connection >= 0);
        sim.setAnswerDelay(0, 4000);
        CallbackRecorder answers;
        CallbackRecorder found;
        QVERIFY(
            DtSdkGetStorageParam(connection, 105, nullptr, 0, &CallbackRecorder::answer, &answers)
            >= 0);
        QVERIFY(DtSdkOpenSearchDevice(&camera, 0, &CallbackRecorder::answer, &found) >= 0);
        QCOMPARE(sim.openLinks(0), 1);

        TraceRecorder traces;
        stopSdk(); // contexts freed, threads joined
        QCOMPARE(found.calls().last().type, 8);
        QCOMPARE(traces.texts(TraceStream::Error)
                     .filter(QStringLiteral("WebService data still arrive after task closed id="))
                     .size(),
            1);
        QTRY_COMPARE(sim.openLinks(0), 0);
        QTest::qWait(100);
        QCOMPARE(answers.count(), 0);
        QVERIFY(startSdk());
    }

    // Threads connect, log in and disconnect over one shared set of handles (so that handles are
    // closed under each other's calls) while links drop and listeners come and go.
    void connectionStorm()
    {
        DevSim sim({ TestSupport::simulatedCamera("127.0.0.2") });
        QVERIFY(sim.start());
        const DT_DEVICE_PARAM record = sim.deviceRecord(0);
        std::vector<std::atomic<int>> handles(8);
        for (std::atomic<int> &handle : handles)
            handle = -1;
        std::atomic<bool> running { true };
        CallbackRecorder heard;
        std::vector<std::thread> threads;
        for (int t = 0; t < 6; ++t) {
            threads.emplace_back([&, t] {
                for (int round = 0; round < 15; ++round) {
                    const size_t slot = size_t(t * 7 + round) % handles.size();
                    const int handle = DtSdkConnectDevice(&record, 1);
                    const int previous = handles[slot].exchange(handle);
                    DtSdkLoginDevice(handles[(slot + 1) % handles.size()]);
                    DtSdkSendHeartbeat(handle);
                    if (previous >= 0)
                        DtSdkDisConnectDevice(previous);
                    DtSdkDisConnectDevice(handles[(slot + 3) % handles.size()]);
                }
            });
        }
        threads.emplace_back([&] {
            while (running) {
                DtSdkAddConnectStatusInform(&CallbackRecorder::listenerA, &heard);
                DtSdkAddConnectStatusInform(&CallbackRecorder::listenerB, &heard);
                DtSdkRemoveConnectStatusInform(&CallbackRecorder::listenerA);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        threads.emplace_back([&] {
            while (running) {
                sim.dropLinks(0);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        for (size_t i = 0; i < 6; ++i)
            threads[i].join();
        running = false;
        for (size_t i = 6; i < threads.size(); ++i)
            threads[i].join();
        for (std::atomic<int> &handle : handles)
            DtSdkDisConnectDevice(handle);
        QCOMPARE(sdk().ConnectionCount(), 0);
        QCOMPARE(Torvane_LiveContexts(), 0);
        DtSdkRemoveConnectStatusInform(&CallbackRecorder::listenerB);
    }

    void twoThreadsCloseOneHandle_data()
    {
        QTest::addColumn<bool>("search");
        QTest::newRow("two disconnects") << false;
        QTest::newRow("close search and disconnect") << true;
    }

    // The context is taken out of the connection once: one close gets 1, the other -1, the
    // context is freed once, and calls running meanwhile never see it freed.
    void twoThreadsCloseOneHandle()
    {
        QFETCH(bool, search);
        DevSim sim({ TestSupport::simulatedCamera("127.0.0.2") });
        QVERIFY(sim.start());
        qputenv("MARISK_SEARCH_TARGETS", sim.searchTargets());
        qputenv("MARISK_SEARCH_PORT", QByteArray::number(sim.searchPort()));
        DT_DEVICE_PARAM record = sim.deviceRecord(0);
        for (int round = 0; round < 20; ++round) {
            CallbackRecorder found;
            const int handle = search
                ? DtSdkOpenSearchDevice(&record, 0, &CallbackRecorder::answer, &found)
                : DtSdkConnectDevice(&record, 1);
            QVERIFY(handle >= 0);
            std::atomic<bool> closing { true };
            std::thread busy([&] {
                while (closing)
                    DtSdkSendHeartbeat(handle);
            });
            std::atomic<int> results[2] = { { 0 }, { 0 } };
            std::thread one([&] { results[0] = DtSdkDisConnectDevice(handle); });
            std::thread two([&] {
                results[1]
                    = search ? DtSdkCloseSearchDevice(handle) : DtSdkDisConnectDevice(handle);
            });
            one.join();
            two.join();
            closing = false;
            busy.join();
            QCOMPARE(std::max(results[0].load(), results[1].load()), 1);
            QCOMPARE(std::min(results[0].load(), results[1].load()), -1);
            QCOMPARE(Torvane_LiveContexts(), 0);
            if (search) {
                QCOMPARE(found.calls().last().type, 8);
            }
        }
        QCOMPARE(sdk().ConnectionCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSdkConnections)
#include "tst_sdkconnections.moc"
