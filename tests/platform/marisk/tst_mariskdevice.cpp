// The network-access layer against the device simulator over loopback: connections, log-in,
// requests and their answers, closing, status, LAN search and release.

#include "mariskfixture.h"

#include "dtshared.h"
#include "dttextfield.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <set>
#include <thread>

using namespace MariskTest;

namespace {

// init() registers ModuleId, 2000000, so a context that carries 5 names a module the layer has no
// registration for. Connecting and searching with it must both give -1.
constexpr int UnknownModule = 5;

// Context copies the vector into a member of its own, so passing this temporary straight to its
// constructor leaves no pointer to freed memory.
std::vector<DT_DEVICE_PARAM> records(const DT_DEVICE_PARAM &record)
{
    return { record };
}

// Takes a deep copy, so the result keeps the old bytes when the source is overwritten later. Two
// structures compared this way must agree in their padding too, which is why the records built
// here are zeroed first.
QByteArray bytesOf(const void *data, size_t size)
{
    return QByteArray(static_cast<const char *>(data), qsizetype(size));
}

// Gives each record values that depend on its index, so a byte comparison of the whole set also
// notices records that were swapped, repeated or dropped. A count of 0 gives an empty vector,
// whose data() may be null.
std::vector<DT_STORAGE_INFO> storageSet(int count)
{
    std::vector<DT_STORAGE_INFO> set(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        DT_STORAGE_INFO &s = set[size_t(i)];
        // Zeroes the padding along with the fields, because the set is later compared as raw
        // memory.
        std::memset(&s, 0, sizeof s);
        DtText::set(s.channelGuid, QStringLiteral("channel-%1").arg(i));
        DtText::set(s.recordPath, QStringLiteral("/data/Orvane/Record"));
        s.retentionMinutes = 7200 + i;
        s.recordMode = i % 4;
        s.reservedValue3 = 300;
        // The index wraps at 256 here: record 300 carries 44. The channel guid, which holds the
        // full index, still tells such records apart.
        s.reserved[15] = uint8_t(i); // the last byte travels too
    }
    return set;
}

// A TCP listener on loopback that never answers: connections complete, greetings do not.
class SilentListener
{
public:
    // Nobody calls accept() on this socket. The kernel completes the handshake for connections
    // waiting in the backlog, so a client gets its TCP link and then waits for a greeting that
    // does not come.
    SilentListener()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays 0, which asks the kernel for a free one; getsockname() below reads back
        // which one it chose.
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(m_fd, 4);
        socklen_t length = sizeof address;
        ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length);
        // The kernel reports the port in network byte order, while a device record takes it as a
        // plain number.
        m_port = ntohs(address.sin_port);
    }
    ~SilentListener() { ::close(m_fd); }
    int port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};

// A host on loopback that answers every search probe from many ports of one source address,
// each reply claiming an address of its own, as a rogue or misconfigured device could.
class ManyPortHost
{
public:
    // Binds the probe socket on each source at one common port (0 when that fails).
    ManyPortHost(const QList<QByteArray> &sources, int repliesEach)
    {
        for (const QByteArray &source : sources) {
            sockaddr_in local {};
            local.sin_family = AF_INET;
            ::inet_pton(AF_INET, source.constData(), &local.sin_addr);
            // On the first pass m_port is 0 and the kernel chooses a port. Later passes ask for
            // that same number on their own address, since the search is given a single port for
            // all its targets.
            local.sin_port = htons(m_port);
            const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            socklen_t length = sizeof local;
            if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0
                || ::getsockname(fd, reinterpret_cast<sockaddr *>(&local), &length) != 0) {
                // Ends the constructor before the thread starts. port() then gives 0, which the
                // test checks, and the destructor still closes the sockets collected so far.
                if (fd >= 0)
                    ::close(fd);
                m_port = 0;
                return;
            }
            m_port = ntohs(local.sin_port);
            m_probeSockets.push_back(fd);
            for (int i = 0; i < repliesEach; ++i) {
                const int reply = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
                // Port 0 again, this time for each reply socket: every successful bind gets a port
                // of its own on the same source address. One source with 300 replies thus answers
                // from 300 different ports.
                local.sin_port = 0;
                if (reply >= 0)
                    ::bind(reply, reinterpret_cast<sockaddr *>(&local), sizeof local);
                // A reply socket that could not be opened is kept as -1. Sending on it fails, so
                // it does not add to the number of replies sent.
                m_replySockets.push_back({ fd, reply });
            }
        }
        // Started last, because serve() reads both socket lists without a lock; they must not
        // change from here until the thread has been joined.
        m_thread = std::thread([this] { serve(); });
    }
    // The thread has to be joined before the sockets are closed. Otherwise it could still read or
    // send on a descriptor number that the process has already given to something else.
    ~ManyPortHost()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        for (int fd : m_probeSockets)
            ::close(fd);
        for (const auto &[probe, reply] : m_replySockets)
            ::close(reply);
    }
    quint16 port() const { return m_port; }
    // Counts the datagrams that sendto() took in full, over all probes so far. If a search probes
    // twice, the number doubles, so a caller can compare it with a lower bound but not with an
    // exact value.
    int repliesSent() const { return m_sent; }

private:
    // Polls the probe sockets in turn, one datagram from each per round, and answers a probe with
    // one datagram from every reply socket of the address it came in on. The stop flag is looked
    // at once per round.
    void serve()
    {
        while (!m_stop) {
            for (int probeFd : m_probeSockets) {
                char probe[64];
                sockaddr_in from {};
                socklen_t length = sizeof from;
                // Without MSG_DONTWAIT an idle first socket would hold up the probes waiting on
                // the others, and the destructor could wait for the join forever.
                const ssize_t size = ::recvfrom(probeFd, probe, sizeof probe, MSG_DONTWAIT,
                    reinterpret_cast<sockaddr *>(&from), &length);
                // Also covers the -1 that recvfrom() returns when nothing is waiting. The fixed
                // length guarantees that the four bytes at offset 8, echoed below as the search
                // id, were really received.
                if (size != 16 || std::memcmp(probe, "ORVPROBE", 8) != 0)
                    continue;
                int n = 0;
                for (const auto &[owner, reply] : m_replySockets) {
                    // Replies leave from the address that was probed; sockets bound to another
                    // source belong to that source's own probe.
                    if (owner != probeFd)
                        continue;
                    DT_DEVICE_NET_PARAM record {};
                    record.vendor = 13;
                    DtText::set(record.ip, QStringLiteral("10.77.%1.%2").arg(n / 250).arg(n % 250));
                    ++n;
                    // The explicit length keeps the terminating zero out of the datagram: tag,
                    // search id and record follow each other without a gap.
                    QByteArray datagram("ORVFOUND", 8);
                    datagram.append(probe + 8, 4); // the search id
                    datagram.append(bytesOf(&record, sizeof record));
                    if (::sendto(reply, datagram.constData(), size_t(datagram.size()), 0,
                            reinterpret_cast<sockaddr *>(&from), length)
                        == datagram.size())
                        ++m_sent;
                }
            }
            // Keeps the polling from using a whole processor, while a probe still waits only a few
            // milliseconds for its answer.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    quint16 m_port = 0;
    std::vector<int> m_probeSockets;
    std::vector<std::pair<int, int>> m_replySockets; // (probe socket, reply socket)
    std::atomic<bool> m_stop { false };
    std::atomic<int> m_sent { 0 };
    std::thread m_thread;
};

} // namespace

// Each test function, and each row of a data-driven one, runs between init() and cleanup(), so it
// starts with a freshly initialised layer and ends with a released one. The usual path is to start
// a simulator, connect a Context to it, send requests with a Recorder as callback, and then
// compare what the simulator received with what the recorder was told. Layer calls made before a
// connect, after a disconnect or after a release are expected to return -1. Time-outs are changed
// before connecting.
class TestMariskDevice : public QObject
{
    Q_OBJECT

private:
    // A member and not a local of each test: a failed check leaves the test function at once, and
    // a callback that arrives before cleanup() releases the layer still needs its recorder.
    Recorders recorders;

    // Short time-outs for every link and search of the module.
    void setWaitTimes(int connectMs, int answerMs, int searchMs)
    {
        // The record stays empty and the context is dropped on return. What counts is the module
        // id: the times hold for contexts created later with the same id.
        DT_DEVICE_PARAM probe {};
        Context context(records(probe), ModuleId);
        QCOMPARE(DtSetWaitTime(context.get(), connectMs, answerMs, searchMs), 0);
    }

private slots:
    // The order matters: the module is registered after the layer is initialised, and the wait
    // times can be set only for a registered module. Tests that need other times call
    // setWaitTimes() again before they connect or search.
    void init()
    {
        QVERIFY(InitializeMarisk() >= 0);
        QVERIFY(RegisterMariskLibrary(ModuleId, "Xandrel.dll") >= 0);
        setWaitTimes(1000, 1500, 400);
    }

    // Qt Test runs this after a failed test too, so links left open by an early return are closed
    // here. It makes every test a check for leaked threads as well: once the release has returned,
    // none may be left.
    void cleanup()
    {
        ReleaseMarisk();
        QCOMPARE(Marisk_LiveThreads(), 0);
    }

    void logInWithRightAndWrongPasswords_data()
    {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<bool>("refuseLogin");
        QTest::addColumn<int>("expected");
        QTest::newRow("right password") << QByteArray("s3cret") << false << 0;
        QTest::newRow("wrong password") << QByteArray("guess") << false << -2;
        QTest::newRow("empty password") << QByteArray() << false << -2;
        // The password is right here, so the -2 comes from the device's own refusal. The caller
        // gets the same value as for a wrong password.
        QTest::newRow("device refuses") << QByteArray("s3cret") << true << -2;
    }

    void logInWithRightAndWrongPasswords()
    {
        QFETCH(QByteArray, password);
        QFETCH(bool, refuseLogin);
        QFETCH(int, expected);
        DevSimConfig config;
        config.devices = { device("127.0.0.2") };
        config.devices[0].refuseLogin = refuseLogin;
        DevSim sim(config);
        QVERIFY(sim.start());

        DT_DEVICE_PARAM record = sim.deviceRecord(0);
        DtText::setBytes(record.password, password);
        Context context(records(record), ModuleId);
        // A camera accepts the connection whatever the password is and judges it at log-in. A
        // recording server judges it while connecting, as the tests below show.
        QCOMPARE(DtConnectDevice(context.get()), 0);
        QCOMPARE(DtLoginDevice(context.get()), expected);
        // Heartbeat and log-out succeed in every row: a refused log-in leaves the link up.
        QCOMPARE(DtSendHeartbeat(context.get()), 0);
        QCOMPARE(DtLogoutDevice(context.get()), 0);
        QCOMPARE(DtDisConnectDevice(context.get()), 0);
        // The first disconnect has used up the connection, so a second one finds nothing to close
        // and the log-in after it finds nothing to use.
        QCOMPARE(DtDisConnectDevice(context.get()), -1);
        QCOMPARE(DtLoginDevice(context.get()), -1);
        // Polled, because the simulator notices the closed link on its own time, possibly after
        // the disconnect has returned.
        QTRY_COMPARE(sim.openLinks(0), 0);
        // One call makes one attempt, also when it is refused; the layer must not retry with the
        // same password.
        QCOMPARE(sim.loginAttempts(0), 1);
    }

    void connectFailures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("expected");
        QTest::newRow("module not registered") << "module" << -1;
        QTest::newRow("no records") << "no records" << -1;
        QTest::newRow("nobody listens") << "closed port" << int(MARISK_UNREACHABLE);
        QTest::newRow("greeting unanswered") << "silent" << int(MARISK_TIMEOUT);
        // The same -2 that a camera gives at log-in, but returned by the connect call itself.
        QTest::newRow("server, wrong password") << "server password" << -2;
    }

    // Starts from a record that would connect and spoils one thing per row, so that the expected
    // value can be traced to that one cause.
    void connectFailures()
    {
        QFETCH(QString, kind);
        QFETCH(int, expected);
        DevSim sim({ device("127.0.0.2"), recordingServer("127.0.0.3") });
        QVERIFY(sim.start());
        SilentListener silent;

        DT_DEVICE_PARAM record = sim.deviceRecord(0);
        int moduleId = ModuleId;
        if (kind == "module")
            moduleId = UnknownModule;
        // Aims at port 1 of the simulated device's address, where the test starts no listener.
        // Should the silent listener have been given port 1, port 2 is used instead.
        if (kind == "closed port")
            record.port = silent.port() == 1 ? 2 : 1;
        if (kind == "silent") {
            DtText::set(record.address, QStringLiteral("127.0.0.1"));
            record.port = silent.port();
        }
        if (kind == "server password") {
            record = sim.deviceRecord(1);
            DtText::set(record.password, QStringLiteral("not the password"));
        }
        Context context(records(record), moduleId);
        // The context still points at a valid record; the count alone says there are none, and the
        // layer has to go by it.
        if (kind == "no records")
            context.get()->recordCount = 0;

        // Shorter than the times from init(), because the unanswered greeting has to run into its
        // time-out. The 3 seconds allowed below leave wide room over these 300 ms on a slow
        // machine.
        setWaitTimes(300, 300, 300);
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(DtConnectDevice(context.get()), expected);
        QVERIFY(timer.elapsed() < 3000);
        // A connect that failed partway must leave neither an open link nor anything that a
        // disconnect could find.
        QCOMPARE(Marisk_OpenLinks(), 0);
        QCOMPARE(DtDisConnectDevice(context.get()), -1);
        QCOMPARE(DtConnectDevice(nullptr), -1);
    }

    // The recording server learns who connects before any push: the right user and password get
    // a link on which pushes are taken without a log-in.
    void recordingServerAuthenticatesAtConnect()
    {
        // open() is called without its login argument, so the connect is the only step before the
        // push.
        Linked link(recordingServer("127.0.0.3"));
        QVERIFY(link.open());
        DevSim &sim = link.sim;
        Context &context = link.contextObject();
        const std::vector<DT_STORAGE_INFO> set = storageSet(2);
        Recorder &answers = recorders.make();
        QCOMPARE(DtSetStorageParam(
                     context.get(), DT_REQ_STORAGE_ADD, set.data(), 2, &Recorder::answer, &answers),
            0);
        QVERIFY(answers.waitFor(1));
        QCOMPARE(answers.calls().first().value, 0);
        QCOMPARE(DtDisConnectDevice(context.get()), 0);
        QCOMPARE(sim.pushes(0, DT_REQ_STORAGE_ADD).size(), 1);
    }

    void networkRecordGetAndSet()
    {
        DevSimConfig config;
        config.devices = { device("127.0.0.2") };
        // A value set in the simulator's configuration. Finding 77 in the fetched record shows
        // that it came from the device and was not left over from the zeroed structure.
        config.devices[0].deviceValue = 77;
        DevSim sim(config);
        QVERIFY(sim.start());
        Context context(records(sim.deviceRecord(0)), ModuleId);
        QCOMPARE(DtConnectDevice(context.get()), 0);

        // Not logged in: the device refuses, the record stays as it was, no answer follows.
        DT_DEVICE_NET_PARAM net {};
        // The one recorder serves all three requests. The refused one must leave no trace in it,
        // so the count at the end has to be 2 and not 3.
        Recorder &answers = recorders.make();
        QCOMPARE(DtGetNetParam(
                     context.get(), DT_REQ_NET_PARAM_GET, &net, 1, &Recorder::answer, &answers),
            -2);
        QCOMPARE(bytesOf(&net, sizeof net), QByteArray(int(sizeof net), '\0'));

        QCOMPARE(DtLoginDevice(context.get()), 0);
        QCOMPARE(DtGetNetParam(
                     context.get(), DT_REQ_NET_PARAM_GET, &net, 1, &Recorder::answer, &answers),
            0);
        // Filled when the call returns.
        const DT_DEVICE_NET_PARAM expected = sim.netParam(0);
        // Compared before waiting for the callback: the call itself fills the caller's record, and
        // the answer that follows carries only the result.
        QCOMPARE(bytesOf(&net, sizeof net), bytesOf(&expected, sizeof expected));
        QCOMPARE(DtText::get(net.ip), QStringLiteral("127.0.0.2"));
        QCOMPARE(net.deviceValue, 77);
        QVERIFY(answers.waitFor(1));

        // Starts from the record just fetched and changes two fields, so the device receives a
        // complete record.
        DtText::set(net.ip, QStringLiteral("127.0.0.9"));
        net.httpPort = 8080;
        QCOMPARE(DtSetNetParam(
                     context.get(), DT_REQ_NET_PARAM_SET, &net, 1, &Recorder::answer, &answers),
            0);
        QVERIFY(answers.waitFor(2));
        const DT_DEVICE_NET_PARAM changed = sim.netParam(0);
        QCOMPARE(DtText::get(changed.ip), QStringLiteral("127.0.0.9"));
        QCOMPARE(changed.httpPort, 8080);

        // One answer each, never with a search answer type, never with data, off the caller's
        // thread.
        QTest::qWait(100);
        // Read after a pause that gives a surplus callback time to arrive; waitFor(2) alone would
        // return before a third one.
        const QList<Call> calls = answers.calls();
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls.at(0).type, int(DT_REQ_NET_PARAM_GET));
        QCOMPARE(calls.at(1).type, int(DT_REQ_NET_PARAM_SET));
        for (const Call &call : calls) {
            QCOMPARE(call.value, 0);
            QVERIFY(!call.hadData);
            QVERIFY(call.thread != std::this_thread::get_id());
        }
        QCOMPARE(DtDisConnectDevice(context.get()), 0);
    }

    void versionIsBounded_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("short") << QByteArray("V2.1.0") << QByteArray("V2.1.0");
        // The caller's buffer holds 64 bytes, one of them for the terminating zero. So 63 bytes
        // pass whole and 200 are cut to 63. In the last row byte 63 would be the first half of a
        // two-byte character, so the text ends after 62.
        QTest::newRow("63 bytes") << QByteArray(63, 'v') << QByteArray(63, 'v');
        QTest::newRow("longer") << QByteArray(200, 'w') << QByteArray(63, 'w');
        // 62 ASCII bytes and a two-byte character that would cross the limit.
        QTest::newRow("cut at a character")
            << QByteArray(62, 'x') + QByteArray("\xc3\xa9zz") << QByteArray(62, 'x');
    }

    void versionIsBounded()
    {
        QFETCH(QByteArray, version);
        QFETCH(QByteArray, expected);
        DevSimConfig config;
        config.devices = { device("127.0.0.2") };
        config.devices[0].version = version;
        DevSim sim(config);
        QVERIFY(sim.start());
        Context context(records(sim.deviceRecord(0)), ModuleId);
        QCOMPARE(DtConnectDevice(context.get()), 0);
        QCOMPARE(DtLoginDevice(context.get()), 0);

        // 64 bytes for the layer and 16 behind them as a guard zone, all set to a marker first, so
        // that a write past the limit changes a byte that is checked.
        char buffer[80];
        std::memset(buffer, '#', sizeof buffer);
        QCOMPARE(DtGetVersion(context.get(), buffer), 0);
        // This constructor reads up to the first zero byte, so the comparison also depends on the
        // layer having terminated the text.
        QCOMPARE(QByteArray(buffer), expected);
        // Nothing past the 64 bytes the caller promises.
        QCOMPARE(QByteArray(buffer + 64, 16), QByteArray(16, '#'));
        QCOMPARE(DtGetVersion(context.get(), nullptr), -1);
        QCOMPARE(DtDisConnectDevice(context.get()), 0);
        // Refilled so that the zero found below must come from the failing call: it returns -1 and
        // still leaves an empty string behind instead of the old text.
        std::memset(buffer, '#', sizeof buffer);
        QCOMPARE(DtGetVersion(context.get(), buffer), -1);
        QCOMPARE(buffer[0], '\0');
    }

    void pushArrivesByteForByte_data()
    {
        QTest::addColumn<int>("requestType");
        QTest::addColumn<int>("count");
        QTest::newRow("256 storage records") << int(DT_REQ_STORAGE_ADD) << 256;
        // Far more than the socket takes at once: the frame goes out in many parts.
        QTest::newRow("4,000 storage records") << int(DT_REQ_STORAGE_ADD) << 4000;
        QTest::newRow("one storage record") << int(DT_REQ_STORAGE_MODIFY) << 1;
        // The test passes a null pointer for this row. Zero records without an array is a valid
        // request, unlike a count of 1 without one.
        QTest::newRow("no records") << int(DT_REQ_STORAGE_DELETE) << 0;
    }

    void pushArrivesByteForByte()
    {
        QFETCH(int, requestType);
        QFETCH(int, count);
        // Has to come before open(), so that the link is made with the longer answer time.
        if (count > 1000)
            setWaitTimes(1000, 15000, 400); // megabytes through the simulator, also under TSan
        Linked link(recordingServer("127.0.0.3"));
        QVERIFY(link.open());
        DevSim &sim = link.sim;
        Context &context = link.contextObject();

        // At least one record is built, so the vector is not empty even in the row without
        // records; the count passed to the layer is still 0 there.
        const std::vector<DT_STORAGE_INFO> set = storageSet(qMax(count, 1));
        Recorder &answers = recorders.make();
        QCOMPARE(DtSetStorageParam(context.get(), requestType, count ? set.data() : nullptr, count,
                     &Recorder::answer, &answers),
            0);
        // The disconnect follows at once: the push still arrives and is answered exactly once
        // before the disconnect returns.
        QCOMPARE(DtDisConnectDevice(context.get()), 0);
        // Checked without waiting: the disconnect may not return before the answer has been
        // delivered.
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.calls().first().value, 0);
        QCOMPARE(answers.calls().first().type, requestType);

        const QList<DevSimPush> pushes = sim.pushes(0, requestType);
        QCOMPARE(pushes.size(), 1);
        QCOMPARE(pushes.first().count, count);
        QCOMPARE(
            pushes.first().records, bytesOf(set.data(), sizeof(DT_STORAGE_INFO) * size_t(count)));
        // Gives a second answer, which would be an error, time to show up before counting again.
        QTest::qWait(50);
        QCOMPARE(answers.count(), 1);
    }

    void devicesAndChannelsArriveByteForByte()
    {
        Linked link(recordingServer("127.0.0.3"));
        QVERIFY(link.open());
        DevSim &sim = link.sim;
        Context &context = link.contextObject();

        std::vector<DT_DEVICE_PARAM> devices(2);
        std::vector<DT_CHANNEL_PARAM> channels(8);
        // The structures are compared byte for byte further down, so the bytes between and behind
        // the texts have to be known.
        std::memset(devices.data(), 0, sizeof(DT_DEVICE_PARAM) * devices.size());
        std::memset(channels.data(), 0, sizeof(DT_CHANNEL_PARAM) * channels.size());
        for (size_t i = 0; i < devices.size(); ++i) {
            DtText::set(devices[i].guid, QStringLiteral("device-%1").arg(i));
            DtText::set(devices[i].password, QStringLiteral("device password %1").arg(i));
        }
        for (size_t i = 0; i < channels.size(); ++i) {
            DtText::set(channels[i].name, QStringLiteral("Camera %1").arg(i + 1));
            // Two devices with four channels each: the index runs from 0 to 3 and starts over, so
            // Camera 5 has index 0 again.
            channels[i].index = int(i % 4);
            channels[i].kind = DT_CHANNEL_KIND_CAMERA;
        }
        Recorder &answers = recorders.make();
        // Both arrays travel in one request and get one answer. The simulator keeps them as
        // separate blocks with separate counts, so a wrong boundary between them would show in
        // either comparison.
        QCOMPARE(DtSetDeviceParam(context.get(), DT_REQ_DEVICE_ADD, devices.data(), 2,
                     channels.data(), 8, &Recorder::answer, &answers),
            0);
        QVERIFY(answers.waitFor(1));
        const QList<DevSimPush> pushes = sim.pushes(0, DT_REQ_DEVICE_ADD);
        QCOMPARE(pushes.size(), 1);
        QCOMPARE(pushes.first().count, 2);
        QCOMPARE(pushes.first().count2, 8);
        QCOMPARE(pushes.first().records, bytesOf(devices.data(), sizeof(DT_DEVICE_PARAM) * 2));
        QCOMPARE(pushes.first().records2, bytesOf(channels.data(), sizeof(DT_CHANNEL_PARAM) * 8));
        QCOMPARE(DtDisConnectDevice(context.get()), 0);
    }

    // The caller may reuse its records the moment the call returns.
    void recordsAreCopiedInsideTheCall()
    {
        DevSimConfig config;
        config.devices = { recordingServer("127.0.0.3") };
        // Keeps the request unanswered for a while, so that the caller's memory is overwritten
        // while the request is still outstanding.
        config.devices[0].answerDelayMs = 100;
        DevSim sim(config);
        QVERIFY(sim.start());
        Context context(records(sim.deviceRecord(0)), ModuleId);
        QCOMPARE(DtConnectDevice(context.get()), 0);

        std::vector<DT_STORAGE_INFO> set = storageSet(3);
        // A copy made before the call; the vector itself is about to be overwritten and could not
        // serve as the expected value.
        const QByteArray original = bytesOf(set.data(), sizeof(DT_STORAGE_INFO) * 3);
        Recorder &answers = recorders.make();
        QCOMPARE(DtSetStorageParam(context.get(), DT_REQ_STORAGE_MODIFY, set.data(), 3,
                     &Recorder::answer, &answers),
            0);
        std::memset(set.data(), 0xAB, sizeof(DT_STORAGE_INFO) * 3);
        // And the context itself: the layer read it inside the calls that received it.
        context.last() = DT_DEVICE_PARAM {};
        QVERIFY(answers.waitFor(1));
        QCOMPARE(sim.pushes(0, DT_REQ_STORAGE_MODIFY).first().records, original);
        QCOMPARE(DtDisConnectDevice(context.get()), 0);
    }

    void badRequestsAreRefused_data()
    {
        QTest::addColumn<int>("requestType");
        QTest::addColumn<bool>("nullRecords");
        QTest::addColumn<int>("count");
        QTest::newRow("null records, count 1") << int(DT_REQ_STORAGE_ADD) << true << 1;
        QTest::newRow("negative count") << int(DT_REQ_STORAGE_ADD) << false << -1;
        // With count 0 the type is the only possible reason for the refusal, since a push without
        // records is accepted for a storage type.
        QTest::newRow("search result type 7") << 7 << false << 0;
        QTest::newRow("search end type 8") << 8 << false << 0;
        // The count has to be 1 here: the layer has no record size for this type and so cannot
        // tell how many bytes to copy.
        QTest::newRow("records without a layout") << 205 << false << 1;
    }

    void badRequestsAreRefused()
    {
        QFETCH(int, requestType);
        QFETCH(bool, nullRecords);
        QFETCH(int, count);
        Linked link(recordingServer("127.0.0.3"));
        QVERIFY(link.open());
        DevSim &sim = link.sim;
        Context &context = link.contextObject();
        const std::vector<DT_STORAGE_INFO> set = storageSet(1);
        const void *data = nullRecords ? nullptr : set.data();
        Recorder &answers = recorders.make();
        QCOMPARE(
            DtSetStorageParam(context.get(), requestType, data, count, &Recorder::answer, &answers),
            -1);
        // Sends the same type and count through the device call, with null records throughout, so
        // that both entry points are held to the same refusals.
        QCOMPARE(DtSetDeviceParam(context.get(), requestType,
                     static_cast<const DT_DEVICE_PARAM *>(nullptr), count, nullptr, 0,
                     &Recorder::answer, &answers),
            -1);
        QCOMPARE(DtSetStorageParam(
                     nullptr, DT_REQ_STORAGE_ADD, set.data(), 1, &Recorder::answer, &answers),
            -1);
        QCOMPARE(DtDisConnectDevice(context.get()), 0);
        // Needs no waiting: a disconnect delivers the answers still owed before it returns, so an
        // accepted request would have left one by now.
        QCOMPARE(answers.count(), 0);
        QCOMPARE(sim.pushCount(0), 0);
    }

    // Every request the layer accepted is answered exactly once before the disconnect returns,
    // and nothing comes after it.
    void disconnectDeliversOutstandingAnswers_data()
    {
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<bool>("answered");
        // 150 ms lies within the 600 ms answer time set by the test, so the real answers arrive
        // while the disconnect is waiting for them.
        QTest::newRow("answers come while draining") << 150 << true;
        // Past the answer time-out: a failure value for each (time-out or link closed).
        QTest::newRow("answers too late") << 3000 << false;
    }

    void disconnectDeliversOutstandingAnswers()
    {
        QFETCH(int, delayMs);
        QFETCH(bool, answered);
        setWaitTimes(1000, 600, 400);
        Linked link(recordingServer("127.0.0.3"));
        QVERIFY(link.open());
        DevSim &sim = link.sim;
        Context &context = link.contextObject();
        sim.setAnswerDelay(0, delayMs);
        const std::vector<DT_STORAGE_INFO> set = storageSet(1);
        Recorder &answers = recorders.make();
        // Five requests are sent without waiting in between, so several are outstanding at once
        // when the disconnect begins.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(DtSetStorageParam(context.get(), DT_REQ_STORAGE_MODIFY, set.data(), 1,
                         &Recorder::answer, &answers),
                0);
        QCOMPARE(DtDisConnectDevice(context.get()), 0);
        QCOMPARE(answers.count(), 5);
        // Looks only at the sign: 0 and above is a real answer, while time-out and lost link are
        // both negative. Which of the two a late request gets depends on timing.
        for (const Call &call : answers.calls())
            QCOMPARE(call.value >= 0, answered);
        // In the first row the wait is longer than the 150 ms delay, so an answer delivered twice
        // would be noticed. Waiting out the 3 seconds of the second row would only slow the test
        // down.
        QTest::qWait(delayMs < 1000 ? 200 : 50);
        QCOMPARE(answers.count(), 5);
        // All five pushes reached the device, also in the row where the caller was told that they
        // failed. A failure value therefore does not mean that the device did nothing.
        QCOMPARE(sim.pushCount(0), 5);
    }

    void unansweredRequestTimesOut()
    {
        // The three times build on each other: the layer gives up after 200 ms, the test waits up
        // to 1000 ms, and the device answers after 1500 ms. An answer within the wait can only be
        // the layer's own time-out.
        setWaitTimes(1000, 200, 400);
        Linked link(recordingServer("127.0.0.3"));
        QVERIFY(link.open());
        DevSim &sim = link.sim;
        Context &context = link.contextObject();
        sim.setAnswerDelay(0, 1500);
        Recorder &answers = recorders.make();
        QCOMPARE(DtGetStorageParam(context.get(), DT_REQ_STORAGE_GET_ALL, nullptr, 0,
                     &Recorder::answer, &answers),
            0);
        QVERIFY(answers.waitFor(1, 1000));
        QCOMPARE(answers.calls().first().value, int(MARISK_TIMEOUT));
        // A synchronous request times out the same way.
        QCOMPARE(DtSendHeartbeat(context.get()), int(MARISK_TIMEOUT));
        QCOMPARE(DtDisConnectDevice(context.get()), 0);
        // The time-out was this request's one answer; neither the heartbeat nor the disconnect may
        // add another.
        QCOMPARE(answers.count(), 1);
    }

    void droppedLinkIsReported()
    {
        Linked link(device("127.0.0.2"));
        QVERIFY(link.open(true));
        DevSim &sim = link.sim;
        Context &context = link.contextObject();
        Recorder &status = recorders.make();
        Recorder &answers = recorders.make();
        // Registered before the link is dropped, since the change is reported at the moment it
        // happens.
        QCOMPARE(DtSetConnectStatusInform(context.get(), &Recorder::status, &status), 0);
        // The device drops the link instead of answering: the request fails, the status tells.
        sim.setDropOnRequest(0, true);
        // Returns 0 although the link is about to fall: the request was accepted, so its failure
        // comes through the callback.
        QCOMPARE(DtGetStorageParam(context.get(), DT_REQ_STORAGE_GET_ALL, nullptr, 0,
                     &Recorder::answer, &answers),
            0);
        QVERIFY(answers.waitFor(1));
        QCOMPARE(answers.calls().first().value, int(MARISK_LINK_LOST));
        QVERIFY(status.waitFor(1));
        QCOMPARE(status.calls().first().value, int(MARISK_STATUS_DISCONNECTED));
        // A lost link is not the same as no connection. Until the caller disconnects, calls report
        // the loss instead of -1, and the disconnect itself still succeeds.
        QCOMPARE(DtLoginDevice(context.get()), int(MARISK_LINK_LOST));
        QCOMPARE(DtDisConnectDevice(context.get()), 0);
        // Only the loss was reported. A disconnect that the caller asked for adds no status of its
        // own.
        QCOMPARE(status.count(), 1);
    }

    void autoConnectRestoresTheLink()
    {
        Linked link(device("127.0.0.2"));
        QVERIFY(link.open(true));
        DevSim &sim = link.sim;
        Context &context = link.contextObject();
        Recorder &status = recorders.make();
        QCOMPARE(DtSetConnectStatusInform(context.get(), &Recorder::status, &status), 0);
        // Turns the loss of the link from a final state into a temporary one: the first status is
        // now reconnecting, where the test above expects disconnected.
        QCOMPARE(DtSetAutoConnect(context.get(), 1), 0);
        sim.dropLinks(0);
        QVERIFY(status.waitFor(2));
        QCOMPARE(status.calls().at(0).value, int(MARISK_STATUS_RECONNECTING));
        QCOMPARE(status.calls().at(1).value, int(MARISK_STATUS_CONNECTED));
        // Logged in again: a request that needs it works.
        char version[64];
        QCOMPARE(DtGetVersion(context.get(), version), 0);
        QCOMPARE(DtDisConnectDevice(context.get()), 0);
        // The restored link is closed like any other, without a third status.
        QCOMPARE(status.count(), 2);
    }

    void eventsReachTheEventCallback()
    {
        Linked link(device("127.0.0.2"));
        QVERIFY(link.open(true));
        DevSim &sim = link.sim;
        Context &context = link.contextObject();
        Recorder &events = recorders.make();
        QCOMPARE(DtSetEventCallback(context.get(), &Recorder::event, &events), 0);
        // Events come only while event reception is started (the link is up on both sides then).
        QCOMPARE(DtEvent(context.get()), 0);
        QCOMPARE(DtStartEvent(context.get()), 0);
        // The two numbers arrive as the callback's value and type, in that order, and the bytes as
        // its record.
        sim.sendEvent(0, 3, 9, QByteArray("motion"));
        QVERIFY(events.waitFor(1));
        QCOMPARE(events.calls().first().value, 3);
        QCOMPARE(events.calls().first().type, 9);
        QCOMPARE(events.calls().first().record, QByteArray("motion"));
        QCOMPARE(DtDisConnectDevice(context.get()), 0);
    }

    // A callback may disconnect its own connection: the call returns without waiting for
    // itself, and the answers still outstanding follow, once each.
    void disconnectFromItsOwnCallback()
    {
        DevSim sim({ recordingServer("127.0.0.3") });
        QVERIFY(sim.start());
        // The callback finds its context here: it outlives this function, so that an answer
        // that comes after a failed check still finds it.
        static std::unique_ptr<Context> current;
        // 99 is not a result the test expects from a disconnect, so a 0 found later must have been
        // stored by the callback.
        static std::atomic<int> disconnectResult { 99 };
        current = std::make_unique<Context>(records(sim.deviceRecord(0)), ModuleId);
        Context &context = *current;
        QCOMPARE(DtConnectDevice(context.get()), 0);
        Recorder &answers = recorders.make();
        // The layer takes a plain function pointer, and only a lambda without captures converts to
        // one. That is why the context and the result are static: both can be used without a
        // capture.
        auto disconnecting = [](int value, int type, void **data, void *user) {
            disconnectResult = DtDisConnectDevice(current->get());
            // Recorded after the disconnect has returned, so once waitFor() sees the call, the
            // result is already stored.
            return Recorder::answer(value, type, data, user);
        };
        QCOMPARE(DtGetStorageParam(
                     context.get(), DT_REQ_STORAGE_GET_ALL, nullptr, 0, disconnecting, &answers),
            0);
        QVERIFY(answers.waitFor(1));
        QCOMPARE(disconnectResult.load(), 0);
        // The callback's disconnect was a complete one; from outside there is nothing left to
        // close.
        QCOMPARE(DtDisConnectDevice(context.get()), -1);
        QTRY_COMPARE(sim.openLinks(0), 0);
    }

    // Two threads disconnect one connection at once: it is closed once, one of them gets -1.
    void concurrentDisconnectsCloseOnce()
    {
        DevSim sim({ recordingServer("127.0.0.3") });
        QVERIFY(sim.start());
        // Two threads seldom meet at the critical moment in a single try, so the race is run ten
        // times, each with a new context and recorder.
        for (int round = 0; round < 10; ++round) {
            Context context(records(sim.deviceRecord(0)), ModuleId);
            QCOMPARE(DtConnectDevice(context.get()), 0);
            const std::vector<DT_STORAGE_INFO> set = storageSet(1);
            Recorder &answers = recorders.make();
            QCOMPARE(DtSetStorageParam(context.get(), DT_REQ_STORAGE_ADD, set.data(), 1,
                         &Recorder::answer, &answers),
                0);
            std::atomic<int> results[2] = { { 99 }, { 99 } };
            std::thread first([&] { results[0] = DtDisConnectDevice(context.get()); });
            std::thread second([&] { results[1] = DtDisConnectDevice(context.get()); });
            first.join();
            second.join();
            // One 0 and one -1 in either order. Two successes would add up to 0, two refusals to
            // -2, and a result that was not written would leave its 99 in the sum.
            QCOMPARE(results[0] + results[1], -1);
            // The disconnect that closed the link delivered the answer before it returned.
            QCOMPARE(answers.count(), 1);
        }
        QTRY_COMPARE(sim.openLinks(0), 0);
    }

    // Connections and requests from several threads at once.
    void manyThreadsManyConnections()
    {
        DevSim sim({ recordingServer("127.0.0.3"), device("127.0.0.2") });
        QVERIFY(sim.start());
        std::atomic<int> failures { 0 };
        Recorder &answers = recorders.make();
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t) {
            // t is captured by value, because the loop changes it while the threads are running;
            // everything else is shared by reference and outlives the joins below.
            threads.emplace_back([&, t] {
                for (int round = 0; round < 5; ++round) {
                    // Even threads use the recording server and odd ones the camera, which has to
                    // be logged in to before it takes a push.
                    Context context(records(sim.deviceRecord(t % 2)), ModuleId);
                    if (DtConnectDevice(context.get()) != 0) {
                        // Failures are counted and checked after the joins, because a check macro
                        // would return from this lambda and not from the test.
                        ++failures;
                        continue;
                    }
                    if (t % 2 == 1 && DtLoginDevice(context.get()) != 0)
                        ++failures;
                    const std::vector<DT_STORAGE_INFO> set = storageSet(2);
                    if (DtSetStorageParam(context.get(), DT_REQ_STORAGE_ADD, set.data(), 2,
                            &Recorder::answer, &answers)
                        != 0)
                        ++failures;
                    if (DtDisConnectDevice(context.get()) != 0)
                        ++failures;
                }
            });
        }
        for (std::thread &thread : threads)
            thread.join();
        QCOMPARE(failures.load(), 0);
        // 8 threads with 5 rounds each make 40. No wait is needed, since each round's disconnect
        // delivered its answer before the thread went on.
        QCOMPARE(answers.count(), 40);
        QCOMPARE(int(sim.pushes(0, DT_REQ_STORAGE_ADD).size()
                     + sim.pushes(1, DT_REQ_STORAGE_ADD).size()),
            40);
    }

    void search_data()
    {
        QTest::addColumn<int>("probeVendor");
        QTest::addColumn<int>("expectedFound");
        // The simulated devices answer for vendor 13. A probe with 0 accepts every vendor and
        // finds the same three, while one for 14 finds none and must still end properly.
        QTest::newRow("own protocol") << 13 << 3;
        QTest::newRow("any protocol") << 0 << 3;
        QTest::newRow("ONVIF") << 14 << 0;
    }

    void search()
    {
        QFETCH(int, probeVendor);
        QFETCH(int, expectedFound);
        DevSimConfig config;
        config.devices = { device("127.0.0.2"), device("127.0.0.3"), device("127.0.0.4") };
        // A device name that fills its field: the result still ends inside it.
        config.devices[1].name = QByteArray(100, 'n');
        DevSim sim(config);
        QVERIFY(sim.start());
        // The added range holds three addresses without a simulated device. Targets that stay
        // silent must not add results or keep the search from ending. Both variables have to be
        // set before the search starts.
        qputenv("MARISK_SEARCH_TARGETS", sim.searchTargets() + ",127.0.0.20-127.0.0.22");
        qputenv("MARISK_SEARCH_PORT", QByteArray::number(sim.searchPort()));

        DT_DEVICE_PARAM probe {};
        probe.vendor = probeVendor;
        probe.deviceType = DT_DEVTYPE_IPC;
        Context context(records(probe), ModuleId);
        Recorder &found = recorders.make();
        QCOMPARE(DtStartSearchDevice(context.get(), 0, &Recorder::answer, &found), 0);
        // One call more than the devices found, because the end of the search is reported through
        // the same callback.
        QVERIFY(found.waitFor(expectedFound + 1, 3000));
        QTest::qWait(100);
        // The search has already ended by itself, yet its first stop still succeeds and clears it
        // away. The second stop finds no search.
        QCOMPARE(DtStopSearchDevice(context.get()), 0);
        QCOMPARE(DtStopSearchDevice(context.get()), -1);

        const QList<Call> calls = found.calls();
        QCOMPARE(calls.size(), expectedFound + 1);
        QStringList addresses;
        for (int i = 0; i < expectedFound; ++i) {
            QCOMPARE(calls.at(i).type, int(MARISK_SEARCH_FOUND));
            QCOMPARE(calls.at(i).record.size(), 1392);
            DT_DEVICE_NET_PARAM record;
            std::memcpy(&record, calls.at(i).record.constData(), sizeof record);
            // The second device's name is 100 bytes long. The last byte of the field has to be
            // zero even so, or reading the name would run on into the next field.
            QCOMPARE(record.name[sizeof record.name - 1], '\0');
            QCOMPARE(record.vendor, 13);
            addresses << DtText::get(record.ip);
        }
        // Replies come in whatever order the devices happen to answer, so the addresses are sorted
        // before they are compared.
        addresses.sort();
        if (expectedFound)
            QCOMPARE(addresses, QStringList({ "127.0.0.2", "127.0.0.3", "127.0.0.4" }));
        QCOMPARE(calls.last().type, int(MARISK_SEARCH_END));
        // The end call carries the number of devices found as its value. Its record is filled like
        // the others but is recognised by a fixed name.
        QCOMPARE(calls.last().value, expectedFound);
        DT_DEVICE_NET_PARAM end;
        std::memcpy(&end, calls.last().record.constData(), sizeof end);
        QCOMPARE(DtText::get(end.name), QStringLiteral(DT_SEARCH_END_NAME));
    }

    // Stopped while a result callback runs: the stop waits for it, the end comes once before the
    // stop returns, and nothing after.
    void stopSearchHalfway()
    {
        setWaitTimes(1000, 1000, 5000);
        DevSim sim({ device("127.0.0.2"), device("127.0.0.3"), device("127.0.0.4") });
        QVERIFY(sim.start());
        qputenv("MARISK_SEARCH_TARGETS", sim.searchTargets());
        qputenv("MARISK_SEARCH_PORT", QByteArray::number(sim.searchPort()));

        DT_DEVICE_PARAM probe {};
        probe.vendor = 13;
        Context context(records(probe), ModuleId);
        Recorder &found = recorders.make();
        // Each callback now takes 150 ms, so that the stop is likely to fall into one that is
        // still running.
        found.setPause(std::chrono::milliseconds(150));
        QCOMPARE(DtStartSearchDevice(context.get(), 0, &Recorder::answer, &found), 0);
        QVERIFY(found.waitFor(1, 3000));
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(DtStopSearchDevice(context.get()), 0);
        QVERIFY(timer.elapsed() < 2000); // well before the 5 s window ends
        // Read right after the stop, with no wait, because the end must already have been
        // delivered by then.
        const int afterStop = found.count();
        const QList<Call> calls = found.calls();
        QCOMPARE(calls.last().type, int(MARISK_SEARCH_END));
        int ends = 0;
        for (const Call &call : calls)
            ends += call.type == MARISK_SEARCH_END;
        QCOMPARE(ends, 1);
        // Twice as long as one callback takes, so a call still under way at the stop would have
        // finished and changed the count.
        QTest::qWait(300);
        QCOMPARE(found.count(), afterStop);
    }

    // Answers that come in while the search's thread is held up (its callback busy, a loaded
    // machine) wait for it: more answers than the system's default receive buffer holds, none
    // lost.
    void searchAnswersWaitForABusyReader()
    {
        constexpr int Devices = 256;
        // The window has to outlast the 1000 ms during which the first callback blocks plus the
        // 4000 ms wait below, or the search could end before the queued answers are read.
        setWaitTimes(1000, 1000, 6000);
        QList<DevSimDevice> devices;
        for (int i = 0; i < Devices; ++i) {
            const QByteArray address = "127.0." + QByteArray::number(1 + i / 250) + '.'
                + QByteArray::number(1 + i % 250);
            devices.append(device(address.constData()));
        }
        DevSim sim(devices);
        QVERIFY(sim.start());
        qputenv("MARISK_SEARCH_TARGETS", sim.searchTargets());
        qputenv("MARISK_SEARCH_PORT", QByteArray::number(sim.searchPort()));

        DT_DEVICE_PARAM probe {};
        probe.vendor = 13;
        Context context(records(probe), ModuleId);
        Recorder &found = recorders.make();
        // The first answer's callback holds the thread while every device answers.
        found.setPause(std::chrono::milliseconds(1000));
        QCOMPARE(DtStartSearchDevice(context.get(), 0, &Recorder::answer, &found), 0);
        QVERIFY(found.waitFor(1, 5000));
        // The remaining callbacks must be quick; with a one-second pause in each, 256 of them
        // would take longer than the search window.
        found.setPause(std::chrono::milliseconds(0));
        // The result is not checked here: if answers are missing, the comparison at the end shows
        // how many arrived.
        found.waitFor(Devices, 4000);
        QCOMPARE(DtStopSearchDevice(context.get()), 0);
        // A set, so that a device reported twice cannot make up for one that was lost.
        std::set<QString> addresses;
        for (const Call &call : found.calls()) {
            if (call.type != MARISK_SEARCH_FOUND)
                continue;
            DT_DEVICE_NET_PARAM record;
            std::memcpy(&record, call.record.constData(), sizeof record);
            addresses.insert(DtText::get(record.ip));
        }
        QCOMPARE(int(addresses.size()), Devices);
    }

    // A search reports each replying source address once, whatever its replies claim and from
    // however many ports they come.
    void searchReportsEachSourceAddressOnce_data()
    {
        QTest::addColumn<QList<QByteArray>>("sources");
        QTest::addColumn<int>("repliesEach");
        // Both rows send far more replies than there are hosts: 300 for an expected single device,
        // and 40 for an expected two.
        QTest::newRow("one host, 300 ports") << QList<QByteArray> { "127.0.0.31" } << 300;
        QTest::newRow("two hosts, 20 ports each")
            << QList<QByteArray> { "127.0.0.31", "127.0.0.32" } << 20;
    }

    void searchReportsEachSourceAddressOnce()
    {
        QFETCH(QList<QByteArray>, sources);
        QFETCH(int, repliesEach);
        ManyPortHost host(sources, repliesEach);
        QVERIFY(host.port() != 0);
        qputenv("MARISK_SEARCH_TARGETS", sources.join(','));
        qputenv("MARISK_SEARCH_PORT", QByteArray::number(host.port()));

        DT_DEVICE_PARAM probe {};
        probe.vendor = 13;
        Context context(records(probe), ModuleId);
        Recorder &found = recorders.make();
        QCOMPARE(DtStartSearchDevice(context.get(), 0, &Recorder::answer, &found), 0);
        // The end is the last thing a search delivers, so looking at the type of the latest call
        // is enough to know that it is over.
        const auto ended = [&found] {
            const QList<Call> calls = found.calls();
            return !calls.isEmpty() && calls.constLast().type == int(MARISK_SEARCH_END);
        };
        QTRY_VERIFY_WITH_TIMEOUT(ended(), 5000);
        QCOMPARE(DtStopSearchDevice(context.get()), 0);
        // Proves that the replies were really sent. Otherwise a host that answered just once would
        // pass the check below without anything having been merged.
        QVERIFY(host.repliesSent() >= int(sources.size()) * repliesEach);

        const QList<Call> calls = found.calls();
        // One call per source address and one for the end: 2 calls for the first row and 3 for the
        // second.
        QCOMPARE(calls.size(), int(sources.size()) + 1);
        QCOMPARE(calls.last().value, int(sources.size()));
    }

    void searchRefusals()
    {
        qputenv("MARISK_SEARCH_TARGETS", "not an address");
        DT_DEVICE_PARAM probe {};
        Context context(records(probe), ModuleId);
        Recorder &found = recorders.make();
        QCOMPARE(DtStartSearchDevice(context.get(), 0, &Recorder::answer, &found), -1);
        // A valid target from here on, so the next two refusals come from the missing callback and
        // from the unregistered module and not from the address.
        qputenv("MARISK_SEARCH_TARGETS", "127.0.0.2");
        QCOMPARE(DtStartSearchDevice(context.get(), 0, nullptr, &found), -1);
        Context unknown(records(probe), UnknownModule);
        QCOMPARE(DtStartSearchDevice(unknown.get(), 0, &Recorder::answer, &found), -1);
        // None of the refused starts may leave a search behind, so there is nothing to stop.
        QCOMPARE(DtStopSearchDevice(context.get()), -1);
        QCOMPARE(found.count(), 0);
    }

    // Release closes every connection, also one whose context is gone without a disconnect, and
    // answers what is outstanding; afterwards every call is a harmless -1.
    void releaseClosesWhatIsLeft()
    {
        DevSim sim({ recordingServer("127.0.0.3") });
        QVERIFY(sim.start());
        setWaitTimes(1000, 300, 400);
        Recorder &answers = recorders.make();
        // Keeps a copy of the context's plain values, so that calls can still be made with it
        // after the context is gone.
        DEVICE_CONTEXT stale {};
        {
            auto context = std::make_unique<Context>(records(sim.deviceRecord(0)), ModuleId);
            QCOMPARE(DtConnectDevice(context->get()), 0);
            // Ten times the answer time, so the request is still waiting when the release begins.
            // Its one answer must then come from the layer itself.
            sim.setAnswerDelay(0, 3000);
            QCOMPARE(DtGetStorageParam(context->get(), DT_REQ_STORAGE_GET_ALL, nullptr, 0,
                         &Recorder::answer, &answers),
                0);
            stale = *context->get();
        } // freed without a disconnect
        // Destroying a context does not close its link, because the layer is not told about it;
        // the release has to find it by its own means.
        QCOMPARE(sim.openLinks(0), 1);
        ReleaseMarisk();
        QCOMPARE(Marisk_LiveThreads(), 0);
        QCOMPARE(answers.count(), 1);
        QTRY_COMPARE(sim.openLinks(0), 0);

        // The copied pointer leads to the records of the freed context. It is cleared so that none
        // of the calls below can read through it.
        stale.records = nullptr;
        char version[64];
        QCOMPARE(DtDisConnectDevice(&stale), -1);
        QCOMPARE(DtLoginDevice(&stale), -1);
        QCOMPARE(DtGetVersion(&stale, version), -1);
        QCOMPARE(DtSetWaitTime(&stale, 1, 1, 1), -1);
        QCOMPARE(DtStopSearchDevice(&stale), -1);
        QCOMPARE(DtCloseRealplay(&stale, nullptr), -1);
        ReleaseMarisk(); // twice is harmless
    }

    // A callback releases the layer while a callback of another connection is still running,
    // and that one waits for the release to end (as a callback does that needs a lock the
    // releasing caller holds). On a callback thread the release waits for no callback: it
    // returns at once, the other callback ends afterwards and every thread ends on its own.
    void releaseFromACallbackWaitsForNoOtherCallback()
    {
        DevSim sim({ recordingServer("127.0.0.3") });
        QVERIFY(sim.start());
        // Two contexts for one simulated device. Each has a device word of its own, so the layer
        // keeps them as separate connections.
        Context waiting(records(sim.deviceRecord(0)), ModuleId);
        Context releasing(records(sim.deviceRecord(0)), ModuleId);
        QCOMPARE(DtConnectDevice(waiting.get()), 0);
        QCOMPARE(DtConnectDevice(releasing.get()), 0);

        static std::atomic<bool> entered;
        static std::atomic<bool> released;
        static std::atomic<qint64> releaseMs;
        // The variables are static so that the lambdas need no captures, and are therefore set
        // again at every run of the test.
        entered = false;
        released = false;
        releaseMs = -1;
        auto waitsForTheRelease = [](int value, int type, void **data, void *user) {
            entered = true;
            // Bounds the wait. If the release did wait for this callback, each would hold up the
            // other, and after 10 seconds this one gives way so that the test fails instead of
            // hanging.
            QDeadlineTimer patience(10000);
            while (!released && !patience.hasExpired())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return Recorder::answer(value, type, data, user);
        };
        auto releases = [](int value, int type, void **data, void *user) {
            QElapsedTimer timer;
            timer.start();
            ReleaseMarisk();
            // Stored before the flag is set, so a reader that has seen the flag also finds the
            // measured time.
            releaseMs = timer.elapsed();
            released = true;
            return Recorder::answer(value, type, data, user);
        };
        Recorder &waited = recorders.make();
        Recorder &releaser = recorders.make();
        QCOMPARE(DtGetStorageParam(waiting.get(), DT_REQ_STORAGE_GET_ALL, nullptr, 0,
                     waitsForTheRelease, &waited),
            0);
        // The second request may go out only once the first callback is running; otherwise the
        // release could meet no other callback at all.
        QTRY_VERIFY(entered.load());
        QCOMPARE(DtGetStorageParam(
                     releasing.get(), DT_REQ_STORAGE_GET_ALL, nullptr, 0, releases, &releaser),
            0);
        // Longer than the 10 seconds of patience above, so a release that was held up is still
        // seen to end, and the check below then fails with the measured time.
        QTRY_VERIFY_WITH_TIMEOUT(released.load(), 15000);
        QVERIFY2(releaseMs.load() < 2000,
            qPrintable(QStringLiteral("the release took %1 ms").arg(releaseMs.load())));
        QVERIFY(waited.waitFor(1));
        QVERIFY(releaser.waitFor(1));
        QCOMPARE(DtSendHeartbeat(waiting.get()), -1);
        // Polled, unlike the check in cleanup(): a release made on a callback thread returns
        // before the threads have ended.
        QTRY_COMPARE(Marisk_LiveThreads(), 0);
        QTRY_COMPARE(sim.openLinks(0), 0);
    }

    void closeRealplayWithoutLiveView()
    {
        DevSim sim({ device("127.0.0.2") });
        QVERIFY(sim.start());
        Context context(records(sim.deviceRecord(0)), ModuleId);
        CHANNEL_CONTEXT channel {};
        // Ties the channel to this device, so the refusals are due to the missing connection and
        // the missing live view and not to a channel that belongs elsewhere.
        channel.deviceWord = context.get()->deviceWord;
        QCOMPARE(DtCloseRealplay(context.get(), &channel), -1);
        QCOMPARE(DtConnectDevice(context.get()), 0);
        QCOMPARE(DtCloseRealplay(context.get(), &channel), -1);
        QCOMPARE(DtCloseRealplay(nullptr, nullptr), -1);
        // The connection is looked at first: with one, the caller learns that upgrades are not
        // supported, and after the disconnect the same call gives -1.
        QCOMPARE(DtUpgrade(context.get(), 0), int(MARISK_NOT_SUPPORTED));
        QCOMPARE(DtDisConnectDevice(context.get()), 0);
        QCOMPARE(DtUpgrade(context.get(), 0), -1);
    }
};

// Runs the tests with an event loop but without a display. The generated file is included at the
// end because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestMariskDevice)
#include "tst_mariskdevice.moc"
