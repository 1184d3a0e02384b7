// Parameter requests and the two synchronous requests through the SDK's exports, against the
// simulated recording server and devices over loopback: results, answers, traces and the task
// registry.

#include "sdknetworkfixture.h"
#include "tracerecorder.h"

#include "ctaskobject.h"
#include "decodingcallbacks.h"
#include "dttextfield.h"
#include "mutexobject.h"

#include <QTest>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

using namespace SdkNetwork;
using ClientSDK::TraceStream;

namespace {

using Export = std::function<int(int connection, DtSdkSearchCallback answer, void *user)>;

// Each row pairs one export with the outcomes that differ between exports, so resultShapes,
// layerRefusalShapes and staleConnection can run the same checks over the whole table. A new
// export needs only a new row to be covered by all three.
struct ExportCase
{
    const char *name;
    // Selects the check. With true, success is a value of 0 or more that names a task and a
    // refusal is -1. With false, success is exactly 0 and a refusal is the layer's own code, such
    // as MARISK_LINK_LOST.
    bool answersHandle; // else the network layer's result
    // Where the export takes a request type, this repeats the number the row's call passes.
    // Exports without that argument, such as DtSdkGetViewGroupInfo, are expected to answer 0.
    int requestType; // the answer's second value
    // Compared whole, newline included. It is not always the export's own name: DtSdkSetSchedules
    // traces "DtSdkSetSchedulesParam" and DtSdkSetServerInfo2 traces "DtSdkSetServerParam". Null
    // means that a successful call must leave the error stream empty.
    const char *trace; // the call trace, or null
    Export call;
};

// One call of every request export, with records the recording server takes.
const std::vector<ExportCase> &exportCases()
{
    // Static records start out zeroed, and the row lambdas can name them without capturing
    // anything. All rows share them, and DtSdkGetNetParam is given net to fill, so no row should
    // count on what they hold.
    static DT_STORAGE_INFO storage[1];
    static DT_USER_INFO user[1];
    static DT_USER_CHANNEL_RIGHTS rights[2];
    static DT_DEVICE_PARAM device[1];
    static DT_CHANNEL_PARAM channels[2];
    static DT_SCHEDULES_INFO schedule[1];
    static DT_SERVER_INFO server[1];
    static DT_ARCHIVE_INFO archive[1];
    static DT_DEVICE_NET_PARAM net[1];
    using C = DtSdkSearchCallback;
    // Built on the first call and never changed afterwards, so an index from addExportRows() and a
    // reference a test keeps both stay valid for the whole run.
    static const std::vector<ExportCase> cases = {
        { "DtSdkSetStorageParam", true, 101, nullptr,
            [](int c, C a, void *u) { return DtSdkSetStorageParam(c, 101, storage, 1, a, u); } },
        { "DtSdkGetStorageParam", true, 105, "DtSdkGetStorageParam\n",
            [](int c, C a, void *u) { return DtSdkGetStorageParam(c, 105, nullptr, 0, a, u); } },
        { "DtSdkSetChannelScheduleParam", true, 202, nullptr,
            [](int c, C a, void *u) {
                return DtSdkSetChannelScheduleParam(c, 202, nullptr, 0, a, u);
            } },
        { "DtSdkGetChannelScheduleParam", true, 205, nullptr,
            [](int c, C a, void *u) {
                return DtSdkGetChannelScheduleParam(c, 205, nullptr, 0, a, u);
            } },
        { "DtSdkSetUserParam", false, 401, "DtSdkSetUserParam\n",
            [](int c, C a, void *u) { return DtSdkSetUserParam(c, 401, user, 1, a, u); } },
        { "DtSdkGetUserParam", false, 405, "DtSdkGetUserParam\n",
            [](int c, C a, void *u) { return DtSdkGetUserParam(c, 405, nullptr, 0, a, u); } },
        { "DtSdkSetChannelRightsParam", true, 501, "DtSdkSetChannelRightsParam\n",
            [](int c, C a, void *u) {
                return DtSdkSetChannelRightsParam(c, 501, rights, 2, a, u);
            } },
        { "DtSdkGetChannelRightsParam", true, 505, "DtSdkGetChannelRightsParam\n",
            [](int c, C a, void *u) {
                return DtSdkGetChannelRightsParam(c, 505, nullptr, 0, a, u);
            } },
        { "DtSdkSetDeviceParam", false, 1, "DtSdkSetDeviceParam\n",
            [](int c, C a, void *u) {
                return DtSdkSetDeviceParam(c, 1, device, 1, channels, 2, a, u);
            } },
        { "DtSdkGetDeviceParam", false, 6, "DtSdkGetDeviceParam\n",
            [](int c, C a, void *u) {
                return DtSdkGetDeviceParam(c, 6, device, 1, nullptr, 0, a, u);
            } },
        { "DtSdkSetSchedules", true, 301, "DtSdkSetSchedulesParam\n",
            [](int c, C a, void *u) { return DtSdkSetSchedules(c, 301, schedule, 1, a, u); } },
        { "DtSdkGetSchedules", true, 385, "DtSdkGetSchedulesParam\n",
            [](int c, C a, void *u) { return DtSdkGetSchedules(c, 385, nullptr, 0, a, u); } },
        { "DtSdkSetServerParam", true, 802, "DtSdkSetServerParam\n",
            [](int c, C a, void *u) { return DtSdkSetServerParam(c, 802, server, 1, a, u); } },
        { "DtSdkSetServerInfo2", true, 802, "DtSdkSetServerParam\n",
            [](int c, C a, void *u) { return DtSdkSetServerInfo2(c, 802, server, 1, a, u); } },
        { "DtSdkGetServerParam", true, 805, "DtSdkGetServerParam\n",
            [](int c, C a, void *u) { return DtSdkGetServerParam(c, 805, nullptr, 0, a, u); } },
        { "DtSdkGetServerInfo2", true, 805, "DtSdkGetServerParam\n",
            [](int c, C a, void *u) { return DtSdkGetServerInfo2(c, 805, nullptr, 0, a, u); } },
        { "DtSdkGetViewGroupInfo", true, 0, "DtSdkGetViewGroupInfo\n",
            [](int c, C a, void *u) { return DtSdkGetViewGroupInfo(c, 1, 2, a, u); } },
        { "DtSdkSetViewGroupData", true, 0, nullptr,
            [](int c, C a, void *u) { return DtSdkSetViewGroupData(c, 1, 2, a, u); } },
        { "DtSdkGetViewGroupData", true, 0, "DtSdkGetViewGroupData\n",
            [](int c, C a, void *u) { return DtSdkGetViewGroupData(c, 1, 2, a, u); } },
        { "DtSdkGetUserRightsInfo", true, 0, "DtSdkGetUserRightsInfo\n",
            [](int c, C a, void *u) { return DtSdkGetUserRightsInfo(c, 1, a, u); } },
        { "DtSdkSetArchiveParam", true, 1001, "DtSdkSetArchiveParam\n",
            [](int c, C a, void *u) { return DtSdkSetArchiveParam(c, 1001, archive, 1, a, u); } },
        { "DtSdkGetArchiveParam", true, 1005, "DtSdkGetArchiveParam\n",
            [](int c, C a, void *u) { return DtSdkGetArchiveParam(c, 1005, nullptr, 0, a, u); } },
        { "DtSdkSetEventInfo", true, 0, "DtSdkSetEventInfo\n",
            [](int c, C a, void *u) { return DtSdkSetEventInfo(c, 0, nullptr, 0, a, u); } },
        { "DtSdkGetEventInfo", true, 0, "DtSdkGetEventInfo\n",
            [](int c, C a, void *u) { return DtSdkGetEventInfo(c, 0, nullptr, 0, a, u); } },
        { "DtSdkSetNetParam", false, 901, nullptr,
            [](int c, C a, void *u) { return DtSdkSetNetParam(c, 901, net, 1, a, u); } },
        { "DtSdkGetNetParam", false, 902, nullptr,
            [](int c, C a, void *u) { return DtSdkGetNetParam(c, 902, net, 1, a, u); } },
    };
    return cases;
}

// The column carries only the position in exportCases(); each test looks the case up again by that
// index. The row takes the export's name, so a failure report shows which export it was.
void addExportRows()
{
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < exportCases().size(); ++i)
        QTest::newRow(exportCases()[i].name) << int(i);
}

// Makes records that all differ, so a lost, repeated or swapped record shows up in a byte
// comparison. Record 3, for example, holds "channel-3", 7203 minutes and a reserved byte of 3.
std::vector<DT_STORAGE_INFO> storageSet(int count)
{
    std::vector<DT_STORAGE_INFO> set(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // The records are compared as raw bytes later, so padding between the fields has to be
        // zero as well as the fields themselves.
        std::memset(&set[size_t(i)], 0, sizeof(DT_STORAGE_INFO));
        DtText::set(set[size_t(i)].channelGuid, QStringLiteral("channel-%1").arg(i));
        set[size_t(i)].retentionMinutes = 7200 + i;
        // Shows that bytes outside the named settings travel too. The value stays unique up to 256
        // records (0 to 255); a larger set would wrap round to 0.
        set[size_t(i)].reserved[15] = uint8_t(i);
    }
    return set;
}

// The handle of the task found, or -1.
int foundByRequestKey(const char *key)
{
    // The reference found here is dropped on return, so a look-up in a test does not prolong the
    // task's life.
    const auto task = sdk().FindTaskByRequestKey(key);
    return task ? task->GetID() : -1;
}

// Takes a deep copy, zero bytes included, so the snapshot stays good after the source records are
// changed or destroyed.
QByteArray bytesOf(const void *data, size_t size)
{
    return QByteArray(static_cast<const char *>(data), qsizetype(size));
}

} // namespace

// Every test function, and every data row of one, runs between its own startSdk() and stopSdk().
// This is why the tests can compare the task count with plain 0 instead of with a starting value.
class TestSdkRequests : public QObject
{
    Q_OBJECT

private:
    // The simulated recording server and a connection to it.
    struct Server
    {
        DevSim sim;
        int connection = -1;
        // Only describes the simulated device. Nothing is running until open() succeeds, so a test
        // has to check open() before it uses the connection.
        Server()
            : sim({ TestSupport::simulatedRecordingServer("127.0.0.3") })
        {
        }
        // Reports failure through its result because QVERIFY can only leave a function that
        // returns void; callers wrap the call in QVERIFY instead. The simulator has to be running
        // before the SDK connects to it. Nothing here disconnects again: each test does that
        // itself and checks the outcome.
        bool open()
        {
            if (!sim.start())
                return false;
            DT_DEVICE_PARAM record = sim.deviceRecord(0);
            connection = DtSdkConnectDevice(&record, 1);
            return connection >= 0;
        }
    };

    // The SDK is handed a recorder's address as user data and calls it from other threads. Kept in
    // the test object, the recorders outlive a test function that a failed check ends early, so a
    // late answer still finds its recorder.
    CallbackRecorders recorders;

private slots:
    // When this check fails, Qt Test does not run the test function, so no test works on an SDK
    // that did not start.
    void init() { QVERIFY(startSdk()); }
    void cleanup() { stopSdk(); }

    void resultShapes_data() { addExportRows(); }

    // A request that went out answers the task handle or the network layer's result, and its
    // one answer, (result, request type, no data), takes the task out of the registry.
    void resultShapes()
    {
        QFETCH(int, index);
        const ExportCase &request = exportCases()[size_t(index)];
        Server server;
        QVERIFY(server.open());
        CallbackRecorder &answers = recorders.make();
        // Created after the connection is open, so that the exact comparison of the error stream
        // below covers the request and not the connect.
        TraceRecorder traces;
        const int result = request.call(server.connection, &CallbackRecorder::answer, &answers);
        if (request.answersHandle)
            QVERIFY(result >= 0);
        else
            QCOMPARE(result, 0);
        // The answer arrives on another thread, so the recorder may be read only once this wait
        // has succeeded.
        QVERIFY(answers.waitFor(1));
        const RecordedCall answer = answers.calls().first();
        QCOMPARE(answer.value, 0);
        QCOMPARE(answer.type, request.requestType);
        QVERIFY(!answer.hadData);
        // Polled, because the caller can see the answer a moment before the SDK's thread has taken
        // the task out of the registry.
        QTRY_COMPARE(sdk().TaskCount(), 0);
        if (request.answersHandle)
            QVERIFY(!sdk().FindTask(result));
        // Stays empty for a row without a trace, which turns the comparison into a check that the
        // export wrote no error line.
        QStringList expected;
        if (request.trace)
            expected << QString::fromLatin1(request.trace);
        QCOMPARE(traces.texts(TraceStream::Error), expected);
        QCOMPARE(DtSdkDisConnectDevice(server.connection), 1);
        // Counted again after the disconnect, which must not report a finished request a second
        // time.
        QCOMPARE(answers.count(), 1);
    }

    void layerRefusalShapes_data() { addExportRows(); }

    // The network layer refuses (its link is lost): -1 from the handle exports, the layer's own
    // value from the others, no answer and no task left.
    void layerRefusalShapes()
    {
        QFETCH(int, index);
        const ExportCase &request = exportCases()[size_t(index)];
        Server server;
        QVERIFY(server.open());
        // The link breaks when the next request arrives, not at once. The storage request below is
        // therefore accepted and gets a handle, and it is its answer that brings MARISK_LINK_LOST.
        // The SDK still knows the connection afterwards, unlike in staleConnection, so the row's
        // export gets as far as the network layer.
        server.sim.setDropOnRequest(0, true);
        CallbackRecorder &lost = recorders.make();
        QVERIFY(DtSdkGetStorageParam(
                    server.connection, 105, nullptr, 0, &CallbackRecorder::answer, &lost)
            >= 0);
        // Without this wait the row's own request could go out before the loss of the link is
        // known, and would then be accepted instead of refused.
        QVERIFY(lost.waitFor(1));
        QCOMPARE(lost.calls().first().value, int(MARISK_LINK_LOST));

        CallbackRecorder &answers = recorders.make();
        const int result = request.call(server.connection, &CallbackRecorder::answer, &answers);
        QCOMPARE(result, request.answersHandle ? -1 : int(MARISK_LINK_LOST));
        // Compared without polling: a refused request has to remove its task before the export
        // returns.
        QCOMPARE(sdk().TaskCount(), 0);
        // An answer that must not come cannot be waited for, so a wrong one is given 50 ms to turn
        // up before the count is read.
        QTest::qWait(50);
        QCOMPARE(answers.count(), 0);
        QCOMPARE(DtSdkDisConnectDevice(server.connection), 1);
    }

    void staleConnection_data() { addExportRows(); }

    // The handle was valid but its connection is closed. Every export then answers -1, whatever
    // answersHandle says, because the connection look-up fails before the network layer has a
    // result to give.
    void staleConnection()
    {
        QFETCH(int, index);
        const ExportCase &request = exportCases()[size_t(index)];
        Server server;
        QVERIFY(server.open());
        QCOMPARE(DtSdkDisConnectDevice(server.connection), 1);
        CallbackRecorder &answers = recorders.make();
        TraceRecorder traces;
        QCOMPARE(request.call(server.connection, &CallbackRecorder::answer, &answers), -1);
        // The order matters: an export traces its call first and the failed look-up second.
        // DtSdkGetUserParam gives "DtSdkGetUserParam\n" and then "Invalid Connection\n"; a row
        // without a trace gives only the second.
        QStringList expected;
        if (request.trace)
            expected << QString::fromLatin1(request.trace);
        expected << QStringLiteral("Invalid Connection\n");
        QCOMPARE(traces.texts(TraceStream::Error), expected);
        QCOMPARE(sdk().TaskCount(), 0);
        // The return value is the only report of this failure; the callback must stay silent.
        QCOMPARE(answers.count(), 0);
    }

    // The console's network settings: read with the record filled on return, written without a
    // callback; no task stays once the answers are in.
    void networkRecord()
    {
        DevSimConfig config;
        config.devices = { TestSupport::simulatedCamera("127.0.0.2") };
        // A value other than zero, so the record read back cannot pass merely because both sides
        // are blank.
        config.devices[0].deviceValue = 42;
        DevSim sim(config);
        QVERIFY(sim.start());
        DT_DEVICE_PARAM record = sim.deviceRecord(0);
        const int connection = DtSdkConnectDevice(&record, 1);
        QCOMPARE(DtSdkLoginDevice(connection), 0);

        DT_DEVICE_NET_PARAM net {};
        CallbackRecorder &answers = recorders.make();
        // The record is checked straight after the call, without waiting for the answer, since the
        // export must have filled it by the time it returns 0.
        QCOMPARE(
            DtSdkGetNetParam(connection, 902, &net, 1, &CallbackRecorder::answer, &answers), 0);
        const DT_DEVICE_NET_PARAM expected = sim.netParam(0);
        QCOMPARE(bytesOf(&net, sizeof net), bytesOf(&expected, sizeof expected));
        QCOMPARE(net.deviceValue, 42);

        DtText::set(net.gateway, QStringLiteral("127.0.0.254"));
        QCOMPARE(DtSdkSetNetParam(connection, 901, &net, 1, nullptr, nullptr), 0);
        // Blanked while the request may still be on its way. If the SDK kept a pointer to the
        // record instead of a copy, an empty gateway could reach the device and the next check
        // would time out.
        net = DT_DEVICE_NET_PARAM {}; // the caller's copy is gone at once
        // Polled because the export may return before the device has applied the settings.
        QTRY_COMPARE(DtText::get(sim.netParam(0).gateway), QStringLiteral("127.0.0.254"));
        QTRY_COMPARE(sdk().TaskCount(), 0);
        QCOMPARE(DtSdkLogoutDevice(connection), 0);
        QCOMPARE(DtSdkDisConnectDevice(connection), 1);
        // One answer belongs to the read. The write was given no callback and must add none.
        QCOMPARE(answers.count(), 1);
    }

    void version_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("short") << QByteArray("V2.1.0") << QByteArray("V2.1.0");
        // Of 300 characters 63 are kept, which leaves the last byte of the 64-byte buffer for the
        // terminator.
        QTest::newRow("too long") << QByteArray(300, 'v') << QByteArray(63, 'v');
    }

    // Synchronous: no task afterwards, at most 63 bytes and the terminator in a 64-byte buffer.
    void version()
    {
        QFETCH(QByteArray, version);
        QFETCH(QByteArray, expected);
        DevSimConfig config;
        config.devices = { TestSupport::simulatedCamera("127.0.0.2") };
        config.devices[0].version = version;
        DevSim sim(config);
        QVERIFY(sim.start());
        DT_DEVICE_PARAM record = sim.deviceRecord(0);
        const int connection = DtSdkConnectDevice(&record, 1);
        QCOMPARE(DtSdkLoginDevice(connection), 0);
        // Larger than the 64 bytes the export may use: the last 32 are guard bytes, filled with
        // '#' so that a write past the limit can be seen.
        char buffer[96];
        std::memset(buffer, '#', sizeof buffer);
        QCOMPARE(DtSdkGetVersion(connection, buffer), 0);
        // Reads up to the terminator, so a '#' left where the terminator belongs would lengthen
        // the text and fail the comparison.
        QCOMPARE(QByteArray(buffer), expected);
        // Bytes 64 to 95 must still hold the fill, even in the row whose version is 300 characters
        // long.
        QCOMPARE(QByteArray(buffer + 64, 32), QByteArray(32, '#'));
        QCOMPARE(sdk().TaskCount(), 0);
        // The other synchronous request hands back the layer's refusal unchanged, and it too must
        // leave no task although it failed.
        QCOMPARE(DtSdkUpgrade(connection, 7), int(MARISK_NOT_SUPPORTED));
        QCOMPARE(sdk().TaskCount(), 0);
        QCOMPARE(DtSdkDisConnectDevice(connection), 1);
        TraceRecorder traces;
        QCOMPARE(DtSdkGetVersion(connection, buffer), -1);
        QCOMPARE(DtSdkUpgrade(connection, 7), -1);
        // Neither export traces its own name, so two calls on the closed connection give just two
        // equal lines.
        QCOMPARE(traces.texts(TraceStream::Error),
            QStringList({ "Invalid Connection\n", "Invalid Connection\n" }));
        QCOMPARE(sdk().TaskCount(), 0);
    }

    void pushThenDisconnect_data()
    {
        // Picks the branch in the test. A kind other than "storage" or "devices" ends up in the
        // archive branch, so a new kind needs a branch of its own.
        QTest::addColumn<QString>("kind");
        QTest::newRow("256 storage records") << "storage";
        QTest::newRow("devices with channels") << "devices";
        QTest::newRow("archive times") << "archive";
    }

    // The configuration service's push: connect, one request, disconnect at once. The records
    // arrive byte for byte, the answer reaches the caller once before the disconnect returns, and
    // nothing stays behind.
    void pushThenDisconnect()
    {
        QFETCH(QString, kind);
        Server server;
        QVERIFY(server.open());
        CallbackRecorder &answers = recorders.make();
        // Copies of what is handed to the export, taken before the call and compared at the end
        // with what the server received.
        QByteArray sent;
        // Stays empty for the kinds that send a single array; the server must then have received
        // no second block either.
        QByteArray sentChannels;
        int requestType = 0;
        if (kind == "storage") {
            // The set lives only inside this branch and is gone before the disconnect. The request
            // therefore needs its own copy of all 256 records by the time the export returns; the
            // other branches rely on the same rule.
            std::vector<DT_STORAGE_INFO> set = storageSet(256);
            requestType = DT_REQ_STORAGE_ADD;
            sent = bytesOf(set.data(), sizeof(DT_STORAGE_INFO) * set.size());
            QVERIFY(DtSdkSetStorageParam(server.connection, requestType, set.data(), 256,
                        &CallbackRecorder::answer, &answers)
                >= 0);
        } else if (kind == "devices") {
            std::vector<DT_DEVICE_PARAM> devices(2);
            std::vector<DT_CHANNEL_PARAM> channels(5);
            std::memset(devices.data(), 0, sizeof(DT_DEVICE_PARAM) * devices.size());
            std::memset(channels.data(), 0, sizeof(DT_CHANNEL_PARAM) * channels.size());
            // The marks sit in the last device and the last channel, and the counts differ (2 and
            // 5), so a shortened array or a mixed-up count shows in the comparison.
            DtText::set(devices[1].password, QStringLiteral("device password"));
            DtText::set(channels[4].name, QStringLiteral("Camera 5"));
            requestType = DT_REQ_DEVICE_ADD;
            sent = bytesOf(devices.data(), sizeof(DT_DEVICE_PARAM) * devices.size());
            sentChannels = bytesOf(channels.data(), sizeof(DT_CHANNEL_PARAM) * channels.size());
            QCOMPARE(DtSdkSetDeviceParam(server.connection, requestType, devices.data(), 2,
                         channels.data(), 5, &CallbackRecorder::answer, &answers),
                0);
        } else {
            // A local array starts with undefined contents, so it is cleared whole, padding
            // included, before its bytes are compared. The loop then writes "00:30:00", "01:30:00"
            // and "02:30:00".
            DT_ARCHIVE_INFO times[3];
            std::memset(times, 0, sizeof times);
            for (int i = 0; i < 3; ++i)
                DtText::set(times[i].time, QStringLiteral("0%1:30:00").arg(i));
            requestType = DT_REQ_ARCHIVE_ADD;
            sent = bytesOf(times, sizeof times);
            QVERIFY(DtSdkSetArchiveParam(server.connection, requestType, times, 3,
                        &CallbackRecorder::answer, &answers)
                >= 0);
        }
        // Called without waiting for the answer. The checks after it do not poll, because the
        // disconnect itself must see the pending request through before it returns.
        QCOMPARE(DtSdkDisConnectDevice(server.connection), 1);
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.calls().first().value, 0);
        QCOMPARE(sdk().TaskCount(), 0);
        // The count covers the contexts of the connection as well as those of the request, so 0
        // means that both have been released.
        QCOMPARE(Torvane_LiveContexts(), 0);
        // Exactly one push of this type may have arrived: none would mean the disconnect cut the
        // request off, two that it was sent again.
        const QList<DevSimPush> pushes = server.sim.pushes(0, requestType);
        QCOMPARE(pushes.size(), 1);
        QCOMPARE(pushes.first().records, sent);
        QCOMPARE(pushes.first().records2, sentChannels);
    }

    // Two answers for one task at once (a duplicated answer racing the task's removal): the
    // caller hears one; the other finds the task gone.
    void duplicateAnswerReachesCallerOnce()
    {
        CallbackRecorder &answers = recorders.make();
        TraceRecorder traces;
        // The two threads overlap only briefly, so one round could easily miss the race; many
        // rounds make a double delivery likely to show.
        constexpr int Rounds = 200;
        for (int round = 0; round < Rounds; ++round) {
            auto task = sdk().CreateTask();
            QVERIFY(task);
            {
                // The callback and its user data belong to the task's shared state, so they are
                // set under its mutex, as a pair.
                ThreadLib::MutexObject lock(task->m_mutex);
                task->m_answerCallback = &CallbackRecorder::answer;
                task->m_userData = &answers;
            }
            const int handle = task->GetID();
            // The test gives up its own reference, so it does not keep the task alive while the
            // two answers race. The handle is read beforehand because the pointer is empty from
            // here on.
            task.reset();
            std::atomic<bool> go { false };
            auto answer = [&] {
                // Both threads spin until the flag is set, so they enter the callback as close
                // together as possible. A sleeping wait would spread them out.
                while (!go) { }
                // Calls the SDK's callback directly, in the network layer's place: result 0,
                // request type 101, no data, and the task's handle as the user value. No
                // connection is needed for this.
                ClientSDK::funParamCallback(0, 101, nullptr, word(handle));
            };
            std::thread one(answer);
            std::thread two(answer);
            go = true;
            one.join();
            two.join();
        }
        // Of the 400 answers given, 200 must reach the caller and, as counted below, the other 200
        // must be traced as late. Together the two counts show that no answer is lost or delivered
        // twice.
        QCOMPARE(answers.count(), Rounds);
        QCOMPARE(sdk().TaskCount(), 0);
        int late = 0;
        // Matched by its beginning only, since the text goes on with an id that differs from round
        // to round.
        for (const QString &text : traces.texts(TraceStream::Error))
            late += text.startsWith(
                QLatin1String("WebService data still arrive after task closed id="));
        QCOMPARE(late, Rounds);
    }

    void userParamLogs()
    {
        Server server;
        QVERIFY(server.open());
        CallbackRecorder &answers = recorders.make();
        TraceRecorder traces;
        QCOMPARE(DtSdkGetUserParam(
                     server.connection, 405, nullptr, 0, &CallbackRecorder::answer, &answers),
            0);
        // A number that names no connection here, so this call fails before the layer is asked.
        QCOMPARE(
            DtSdkGetUserParam(123456, 405, nullptr, 0, &CallbackRecorder::answer, &answers), -1);
        QStringList logged;
        for (const ClientSDK::TraceLine &line : traces.lines()) {
            // The recorder holds the lines of all streams; only those of the log are compared
            // here.
            if (line.stream == TraceStream::Log) {
                QCOMPARE(line.level, 600);
                QCOMPARE(line.function, std::string("ClientSDK::CTaskObject::GetUserParam"));
                logged << QString::fromStdString(line.text);
            }
        }
        // The first call logs its start and then the layer's result. The second logs its start
        // only, because it ends at the failed connection look-up and never has a result.
        QCOMPARE(logged,
            QStringList({ "GetUserParam 1\n", "GetUserParam 2  ret:0\n", "GetUserParam 1\n" }));
        QCOMPARE(DtSdkDisConnectDevice(server.connection), 1);
    }

    void taskDestructionTrace()
    {
        Server server;
        QVERIFY(server.open());
        CallbackRecorder &answers = recorders.make();
        TraceRecorder traces;
        const int task = DtSdkGetArchiveParam(
            server.connection, 1005, nullptr, 0, &CallbackRecorder::answer, &answers);
        QVERIFY(task >= 0);
        QVERIFY(answers.waitFor(1));
        // Polled, because the task is destroyed only when its last reference goes, which can be
        // after the answer was seen. The list is compared whole, so a second destruction line
        // would fail the test too.
        QTRY_COMPARE(traces.texts(TraceStream::Output),
            QStringList {
                QStringLiteral("ClientSDK::CTaskObject::~CTaskObject Type=0, ID=%1\n").arg(task) });
        QCOMPARE(DtSdkDisConnectDevice(server.connection), 1);
    }

    void taskReleasesItsResources_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("withCodec");
        QTest::newRow("request") << int(ClientSDK::CTaskObject::TypeRequest) << true;
        QTest::newRow("live view, never opened")
            << int(ClientSDK::CTaskObject::TypeRealplay) << true;
        // This row leaves the decoder unset, so a task that never had one is destroyed as well.
        QTest::newRow("control") << int(ClientSDK::CTaskObject::TypeControl) << false;
    }

    // A task dies with its channel and decoder released (the decoder and live view closed safely
    // although they were never opened) and its connection reference dropped.
    void taskReleasesItsResources()
    {
        QFETCH(int, type);
        QFETCH(bool, withCodec);
        DevSim sim({ TestSupport::simulatedCamera("127.0.0.2") });
        QVERIFY(sim.start());
        DT_DEVICE_PARAM record = sim.deviceRecord(0);
        const int connection = DtSdkConnectDevice(&record, 1);
        QVERIFY(connection >= 0);
        // The connection already holds contexts of its own, so the task's share is measured
        // against this number and not against 0.
        const int contexts = Torvane_LiveContexts();
        {
            auto task = sdk().CreateTask(type);
            // Declared after the task pointer, so it is destroyed first: the mutex is unlocked
            // before the last reference goes. In the opposite order the unlock would touch a mutex
            // that died with its task.
            ThreadLib::MutexObject lock(task->m_mutex);
            task->m_connection = sdk().FindConnection(connection);
            task->m_channel = Alloc_CHANNEL_CONTEXT(1, 0, 1);
            if (withCodec)
                task->m_codec = Alloc_CODEC_CONTEXT();
            // Only the registry's reference goes here. The local pointer keeps the task alive to
            // the end of the block, where it is destroyed.
            QVERIFY(sdk().RemoveTask(task->GetID()));
        }
        QCOMPARE(Torvane_LiveContexts(), contexts);
        QCOMPARE(DtSdkDisConnectDevice(connection), 1);
        // Reaches 0 only if the connection is freed as well; a reference still held by the dead
        // task would keep its contexts alive.
        QCOMPARE(Torvane_LiveContexts(), 0);
    }

    void findByRequestKey()
    {
        auto first = sdk().CreateTask(int(ClientSDK::CTaskObject::TypePlayback));
        auto second = sdk().CreateTask(int(ClientSDK::CTaskObject::TypePlayback));
        std::strcpy(first->m_request.key, "camera-7/2024");
        std::strcpy(second->m_request.key, "camera-8/2024");
        // The whole key names a playback: a prefix of it names none.
        QCOMPARE(foundByRequestKey("camera-8"), -1);
        QCOMPARE(foundByRequestKey("camera-8/2024"), second->GetID());
        QCOMPARE(foundByRequestKey("camera-7/2024"), first->GetID());
        // The match fails in the other direction too: a stored key that is only the beginning of
        // the caller's key is not a hit.
        QCOMPARE(foundByRequestKey("camera-7/20245"), -1);
        QCOMPARE(foundByRequestKey("camera-9"), -1);
        QCOMPARE(foundByRequestKey(QByteArray(100, 'c').constData()), -1);
        QVERIFY(sdk().RemoveTask(first->GetID()));
        QVERIFY(sdk().RemoveTask(second->GetID()));
    }

    void findByRequestKeyReadsNoFurtherThanTheRequest_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("key"); // without a terminator unless it has one
        QTest::addColumn<bool>("found");
        // Taken from the field itself, so the rows keep to its exact limit if its size changes.
        constexpr int width = int(sizeof ClientSDK::CTaskObject::m_request.key);
        // The first width - 1 bytes agree; in the last one the request has its terminator and the
        // key another 'k'. The look-up has to compare that byte to tell them apart and must stop
        // right after it.
        QTest::newRow("unterminated within the key's width")
            << QByteArray(width - 1, 'k') << QByteArray(width, 'k') << false;
        // The keys differ at once, but the caller's has no terminator. Measuring its length first
        // would run past its end even though the comparison is already decided.
        QTest::newRow("longer than the request's text")
            << QByteArray("camera-7") << QByteArray(width, 'c') << false;
        // The longest text the field can hold with its terminator. The key's final zero is the
        // last readable byte, and it must be enough for a match.
        QTest::newRow("the whole key, longest")
            << QByteArray(width - 1, 'k') << QByteArray(width - 1, 'k').append('\0') << true;
        // The length of 9 takes in the literal's terminator. The comparison meets zero against '/'
        // at the ninth byte, so the shorter key names nothing.
        QTest::newRow("terminated prefix")
            << QByteArray("camera-7/2024") << QByteArray("camera-7", 9) << false;
    }

    // The caller's key lies right before memory that cannot be read: the look-up reads the key
    // no further than the request field is wide.
    void findByRequestKeyReadsNoFurtherThanTheRequest()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, key);
        QFETCH(bool, found);
        const size_t page = size_t(sysconf(_SC_PAGESIZE));
        // Two adjoining pages: the first holds the key, the second is made unreadable below and
        // acts as the guard.
        void *pages
            = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        QVERIFY(pages != MAP_FAILED);
        char *guard = static_cast<char *>(pages) + page;
        QCOMPARE(mprotect(guard, page, PROT_NONE), 0);
        // The key ends exactly where the guard page starts, so reading a single byte too many
        // stops the program instead of passing unnoticed.
        char *keyText = guard - key.size();
        std::memcpy(keyText, key.constData(), size_t(key.size()));

        auto task = sdk().CreateTask(int(ClientSDK::CTaskObject::TypePlayback));
        // The copied text has no terminator, so the rows count on a new task's key field being
        // zero behind it. The smaller of the two sizes keeps the copy inside the field.
        std::memcpy(task->m_request.key, request.constData(),
            std::min(sizeof task->m_request.key, size_t(request.size())));
        QCOMPARE(foundByRequestKey(keyText), found ? task->GetID() : -1);
        QVERIFY(sdk().RemoveTask(task->GetID()));
        munmap(pages, 2 * page);
    }

    void connectionWrittenBesidePlayerMessages_data()
    {
        // The number selects the export in the test's switch, and with it the stop that undoes the
        // export's work.
        QTest::addColumn<int>("writer");
        QTest::newRow("parameter request") << 0;
        QTest::newRow("alarm reception") << 1;
        QTest::newRow("device control and its stop") << 2;
    }

    // A decoder's player messages read the task's connection under the task's output lock
    // alone, on the codec layer's thread; so every export that sets or drops a task's
    // connection takes that lock too. The reader here meets the export's thread through
    // relaxed atomics only, so under ThreadSanitizer a writer without the lock is a race.
    void connectionWrittenBesidePlayerMessages()
    {
        QFETCH(int, writer);
        Server server;
        QVERIFY(server.open());
        if (writer == 0)
            server.sim.setAnswerDelay(0, 1000); // the request's task waits for its answer
        std::atomic<bool> go { false };
        std::atomic<int> target { -1 };
        std::atomic<bool> read { false };
        // Started before the export is called. Starting a thread orders everything done earlier
        // before it, so a later start would hide a missing lock from ThreadSanitizer.
        std::thread reader([&] {
            while (!go.load(std::memory_order_relaxed))
                std::this_thread::yield();
            // Relaxed operations on two variables have no order between them, so go may be seen
            // while target still reads -1. The callback is then skipped, as it is when the export
            // failed.
            const int handle = target.load(std::memory_order_relaxed);
            if (handle >= 0)
                ClientSDK::funPlayerMessageCallback(1, 1, word(handle));
            // Set even when the callback was skipped; otherwise the loop below would wait for
            // ever.
            read.store(true, std::memory_order_relaxed);
        });
        DT_STORAGE_INFO storage {};
        const DT_DEVICE_PARAM device = server.sim.deviceRecord(0);
        int task = -1;
        switch (writer) {
        case 0:
            // No callback is given: this case only needs a task that holds the connection, and the
            // delayed answer keeps that task registered while the reader looks at it.
            task = DtSdkSetStorageParam(server.connection, 101, &storage, 1, nullptr, nullptr);
            break;
        case 1:
            task = DtSdkAlarm(server.connection);
            break;
        case 2:
            task = DtSdkControl(server.connection, &device, 0, 1);
            break;
        }
        target.store(task, std::memory_order_relaxed);
        go.store(true, std::memory_order_relaxed);
        // Waits until the reader is done, so the stop below changes the connection after it was
        // read. Only the task's own lock can then order the two accesses, since the flag itself
        // orders nothing.
        while (!read.load(std::memory_order_relaxed))
            std::this_thread::yield();
        // Before the join, which would order the two threads: the stop drops the connection.
        const int stopped = writer == 1 ? DtSdkStopAlarm(task)
            : writer == 2               ? DtSdkStopControl(task)
                                        : 1;
        // Joined ahead of the checks: a failed QVERIFY returns from the function, and destroying a
        // std::thread that was not joined ends the whole program.
        reader.join();
        QVERIFY(task >= 0);
        QVERIFY(stopped >= 0);
        QCOMPARE(DtSdkDisConnectDevice(server.connection), 1);
    }
};

// Runs the tests under a QCoreApplication, so they need no display but still have the event loop
// that the polling checks and qWait use.
QTEST_GUILESS_MAIN(TestSdkRequests)
#include "tst_sdkrequests.moc"
