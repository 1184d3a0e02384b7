// Connections, log-in, LAN search, status listeners and look-up by address, through the SDK's
// exports against the device simulator over loopback.

#include "sdknetworkfixture.h"
#include "tracerecorder.h"

#include "cconnectionmanager.h"
#include "dttextfield.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <thread>
#include <vector>

using namespace SdkNetwork;
using namespace std::chrono_literals;
using ClientSDK::TraceStream;

namespace {

// The records of a device that is reached through the last of them: the records before it name
// addresses where nothing listens.
std::vector<DT_DEVICE_PARAM> behindOthers(const DT_DEVICE_PARAM &device)
{
    std::vector<DT_DEVICE_PARAM> records(3, device);
    DtText::set(records[0].address, QStringLiteral("127.0.0.250"));
    DtText::set(records[1].address, QStringLiteral("127.0.0.251"));
    return records;
}

// Runs `call` on a thread of its own and waits for it at most `limit`. A call that has not
// returned by then hangs inside the SDK for good, and neither the test nor its clean-up can go
// on: the process ends here with the failure.
void returnsWithin(
    std::chrono::milliseconds limit, const char *what, const std::function<void()> &call)
{
    std::promise<void> done;
    std::future<void> returned = done.get_future();
    std::thread caller([&] {
        call();
        done.set_value();
    });
    if (returned.wait_for(limit) != std::future_status::ready) {
        std::fprintf(stderr, "FAIL!  : %s has not returned within %lld ms: it hangs\n", what,
            static_cast<long long>(limit.count()));
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
    caller.join();
}

// A listener that tries to add another listener and to remove itself, and records what the two
// calls answered: the add as the value, the remove as the type.
void changesListeners(int, int, void *user)
{
    const int added = DtSdkAddConnectStatusInform(&CallbackRecorder::listenerB, user);
    const int removed = DtSdkRemoveConnectStatusInform(&changesListeners);
    CallbackRecorder::answer(added, removed, nullptr, user);
}

// A search callback that, at the end of the search, asks the SDK to set wait times and records
// that call's result as the value.
int setsWaitTimeAtTheEnd(int value, int type, void **data, void *user)
{
    if (type == 8) {
        const DT_DEVICE_PARAM camera = probe(13, 201);
        value = DtSdkSetWaitTime(&camera, 500, 500, 500);
    }
    return CallbackRecorder::answer(value, type, data, user);
}

// A listener (it holds the connection registry for reading, as every listener does) that waits,
// at most 5 s, until a clean-up waits for that registry and then asks the SDK to set wait
// times. It records its start (tag 2) and that call's result (tag 1, as the status).
void setsWaitTimeWhileCleanupWaits(int connection, int status, void *user)
{
    CallbackRecorder::listenerB(connection, status, user);
    const QDeadlineTimer patience(5000);
    while (!sdk().ConnectionLock().IsWriterPending() && !patience.hasExpired())
        std::this_thread::sleep_for(1ms);
    const DT_DEVICE_PARAM camera = probe(13, 201);
    CallbackRecorder::listenerA(connection, DtSdkSetWaitTime(&camera, 500, 500, 500), user);
}

} // namespace

class TestSdkConnections : public QObject
{
    Q_OBJECT

private:
    CallbackRecorders recorders;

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
        const std::vector<DT_DEVICE_PARAM> records = behindOthers(record);
        const int handle = DtSdkConnectDevice(records.data(), int(records.size()));
        QVERIFY(handle >= 0);
        QCOMPARE(sim.openLinks(0), 1);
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
        CallbackRecorder &calls = recorders.make();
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
        const int handle = connectTo(sim);
        QVERIFY(handle >= 0);
        QCOMPARE(DtSdkSetAutoConnect(handle, 1), 0);
        // Logged in, every reconnection logs in again: the simulator counts the attempts.
        QCOMPARE(DtSdkLoginDevice(handle), 0);

        CallbackRecorder &first = recorders.make();
        CallbackRecorder &second = recorders.make();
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
        CallbackRecorder &heard = recorders.make();
        QCOMPARE(DtSdkAddConnectStatusInform(&CallbackRecorder::listenerB, &heard), 1);
        sim.dropLinks(0);
        QVERIFY(heard.waitFor(1));
        QCOMPARE(heard.calls().first().value, int(MARISK_STATUS_DISCONNECTED));
        QCOMPARE(heard.calls().first().type, handle);
        QCOMPARE(DtSdkDisConnectDevice(handle), 1);
    }

    // A listener cannot change the listener table: both calls answer 0 and the table stays as
    // it was (the listener hears every change, the one it tried to add hears none).
    void listenerCannotChangeListeners()
    {
        DevSim sim({ TestSupport::simulatedCamera("127.0.0.2") });
        QVERIFY(sim.start());
        const int handle = connectTo(sim);
        QVERIFY(handle >= 0);
        QCOMPARE(DtSdkSetAutoConnect(handle, 1), 0);
        CallbackRecorder &heard = recorders.make();
        QCOMPARE(DtSdkAddConnectStatusInform(&changesListeners, &heard), 1);

        sim.dropLinks(0); // reconnecting (2), then connected again (1)
        QVERIFY(heard.waitFor(2));
        QTest::qWait(100);
        const QList<RecordedCall> calls = heard.calls();
        QCOMPARE(calls.size(), 2);
        for (const RecordedCall &call : calls) {
            QCOMPARE(call.tag, 0); // not listener B
            QCOMPARE(call.value, 0); // the add
            QCOMPARE(call.type, 0); // the remove
        }
        QCOMPARE(DtSdkRemoveConnectStatusInform(&changesListeners), 1);
        QCOMPARE(DtSdkDisConnectDevice(handle), 1);
    }

    // The last clean-up ends a running search, whose end reaches the caller's callback during
    // the clean-up, and that callback calls the SDK (callbacks may call any export). The
    // clean-up returns at once and the call finds the SDK no longer started.
    void cleanupEndsASearchWhoseCallbackCallsTheSdk()
    {
        DevSim sim({ TestSupport::simulatedCamera("127.0.0.2") });
        QVERIFY(sim.start());
        qputenv("MARISK_SEARCH_TARGETS", sim.searchTargets());
        qputenv("MARISK_SEARCH_PORT", QByteArray::number(sim.searchPort()));
        DT_DEVICE_PARAM scan = probe(13, 201);
        QCOMPARE(DtSdkSetWaitTime(&scan, 0, 0, 5000), 0); // still searching at the clean-up
        CallbackRecorder &found = recorders.make();
        QVERIFY(DtSdkOpenSearchDevice(&scan, 0, &setsWaitTimeAtTheEnd, &found) >= 0);
        QVERIFY(found.waitFor(1));

        returnsWithin(10s, "BrisaroCleanup", [] { BrisaroCleanup(); });
        const QList<RecordedCall> calls = found.calls();
        QCOMPARE(calls.last().type, 8);
        QCOMPARE(calls.last().value, -1);
    }

    // The clean-up runs while a listener holds the connection registry, and that listener calls
    // the SDK once the clean-up waits for the registry. Both go on at once; the listener's call
    // finds the SDK no longer started.
    void cleanupWhileAListenerCallsTheSdk()
    {
        DevSim sim({ TestSupport::simulatedCamera("127.0.0.2") });
        QVERIFY(sim.start());
        QVERIFY(connectTo(sim) >= 0);
        CallbackRecorder &heard = recorders.make();
        QCOMPARE(DtSdkAddConnectStatusInform(&setsWaitTimeWhileCleanupWaits, &heard), 1);
        sim.dropLinks(0);
        QVERIFY(heard.waitFor(1)); // the listener runs

        returnsWithin(10s, "BrisaroCleanup", [] { BrisaroCleanup(); });
        const QList<RecordedCall> calls = heard.calls();
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls.last().tag, 1);
        QCOMPARE(calls.last().value, -1);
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

        CallbackRecorder &found = recorders.make();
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
        CallbackRecorder &found = recorders.make();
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
        CallbackRecorder &events = recorders.make();
        TraceRecorder traces;
        QCOMPARE(DtSdkSetEventCallback(12345, &CallbackRecorder::event, &events), -1);
        const int handle = DtSdkConnectDevice(&record, 1);
        QCOMPARE(DtSdkSetEventCallback(handle, &CallbackRecorder::event, &events), 0);
        QCOMPARE(traces.texts(TraceStream::Error),
            QStringList({ "DtSdkSetEventCallback\n", "DtSdkSetEventCallback\n" }));
        // Events come only while an event reception of the connection is started.
        QCOMPARE(DtSdkLoginDevice(handle), 0);
        const int reception = DtSdkEvent(handle);
        QVERIFY(reception >= 0);
        QCOMPARE(DtSdkStartEvent(reception), 0);
        sim.sendEvent(0, 4, 2, "tamper");
        QVERIFY(events.waitFor(1));
        QCOMPARE(events.calls().first().record, QByteArray("tamper"));

        // A task may keep the connection past its disconnect: it then reports to no one.
        using Event = ClientSDK::CConnection::EventCallback;
        const auto kept = sdk().FindConnection(handle);
        QVERIFY(kept->GetEventCallback() == Event(&CallbackRecorder::event, &events));
        QCOMPARE(DtSdkDisConnectDevice(handle), 1);
        QVERIFY(kept->GetEventCallback() == Event(nullptr, nullptr));
    }

    // Connections are found by the address and port of their last record; a LAN search, whose
    // probe has no address and port 0, is never found.
    void findByAddress()
    {
        DevSimConfig config;
        config.devices = { TestSupport::simulatedCamera("127.0.0.2"),
            TestSupport::simulatedCamera("127.0.0.3") };
        DevSim sim(config);
        QVERIFY(sim.start());
        qputenv("MARISK_SEARCH_TARGETS", sim.searchTargets());
        qputenv("MARISK_SEARCH_PORT", QByteArray::number(sim.searchPort()));
        DT_DEVICE_PARAM first = sim.deviceRecord(0);
        DT_DEVICE_PARAM second = sim.deviceRecord(1);
        const std::vector<DT_DEVICE_PARAM> firstRecords = behindOthers(first);
        const std::vector<DT_DEVICE_PARAM> secondRecords = behindOthers(second);
        const int firstHandle = DtSdkConnectDevice(firstRecords.data(), int(firstRecords.size()));
        const int secondHandle
            = DtSdkConnectDevice(secondRecords.data(), int(secondRecords.size()));
        QVERIFY(firstHandle >= 0 && secondHandle >= 0);
        DT_DEVICE_PARAM scan = probe(13, 201);
        CallbackRecorder &found = recorders.make();
        const int search = DtSdkOpenSearchDevice(&scan, 0, &CallbackRecorder::answer, &found);
        QVERIFY(search >= 0);

        // The handle found, or -1.
        const auto foundBy = [](const DT_DEVICE_PARAM &record) {
            const auto connection = sdk().FindConnectionByAddress(&record);
            return connection ? connection->GetID() : -1;
        };
        QCOMPARE(foundBy(second), secondHandle);
        QCOMPARE(foundBy(first), firstHandle);
        QCOMPARE(foundBy(firstRecords.front()), -1);
        QCOMPARE(foundBy(scan), -1);
        QCOMPARE(DtSdkCloseSearchDevice(search), 1);
        DT_DEVICE_PARAM otherPort = second;
        otherPort.port += 1;
        QCOMPARE(foundBy(otherPort), -1);
        DT_DEVICE_PARAM longerAddress = second;
        DtText::set(longerAddress.address, QStringLiteral("127.0.0.30"));
        QCOMPARE(foundBy(longerAddress), -1);
        QCOMPARE(DtSdkDisConnectDevice(secondHandle), 1);
        QCOMPARE(foundBy(second), -1);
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
        CallbackRecorder &answers = recorders.make();
        CallbackRecorder &found = recorders.make();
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
        CallbackRecorder &heard = recorders.make();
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
            CallbackRecorder &found = recorders.make();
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
