// Parameter pushes per second of a 256-record storage set over one connection, one push at a
// time (each waits for its answer). The SDK, the network layer alone and a bare TCP round trip of
// the same frame all push to the same receiver, a server that only reads whole frames and answers
// each: so the ratio SDK / bare TCP is the cost of the client side alone. The simulated recording
// server's throughput (SDK to devsim) is a row of its own: it measures the simulator.
//
//   bench_sdk_network [seconds per run, default 0.5] [rounds, default 9] >/dev/null
//
// The paths take turns, round after round, and the order turns round with every round (SDK,
// bare, layer, devsim, then devsim, layer, bare, SDK, ...), so that a machine whose load changes
// meanwhile slows each of them alike and no path always runs just after another; each round gives
// one ratio SDK / bare (time per push), and the median and range of those ratios are reported,
// with the load averages before and after. Figures go to standard error: the SDK writes a
// destruction trace per task to standard output.
//
// Everything runs over loopback: the simulated recording server on 127.0.0.3, the receiver on
// 127.0.0.4.

#include "benchloadavg.h"
#include "benchmedian.h"
#include "brisaro.h"
#include "devsim.h"
#include "dttextfield.h"
#include "loopbackpeer.h"
#include "marisk.h"
#include "mariskprotocol.h"
#include "simdevices.h"

#include <QCoreApplication>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int RecordCount = 256;
constexpr char ReceiverAddress[] = "127.0.0.4";
// A module id of the bench's own for the network-layer row, beside the SDK's.
constexpr int LayerModuleId = 990001;

std::vector<DT_STORAGE_INFO> storageSet()
{
    std::vector<DT_STORAGE_INFO> set(static_cast<size_t>(RecordCount));
    for (int i = 0; i < RecordCount; ++i) {
        DT_STORAGE_INFO &s = set[size_t(i)];
        std::memset(&s, 0, sizeof s);
        DtText::set(s.channelGuid, QStringLiteral("channel-%1").arg(i));
        DtText::set(s.recordPath, QStringLiteral("/srv/Orvane/Record"));
        s.retentionMinutes = 7200;
    }
    return set;
}

// One answer at a time: the push waits for it before the next goes out.
class Waiter
{
public:
    static int answer(int value, int, void **, void *user)
    {
        auto *self = static_cast<Waiter *>(user);
        std::lock_guard<std::mutex> lock(self->m_mutex);
        self->m_answered = true;
        self->m_ok = value >= 0;
        self->m_changed.notify_one();
        return 0;
    }
    bool wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const bool came
            = m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_answered; });
        m_answered = false;
        return came && m_ok;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_answered = false;
    bool m_ok = false;
};

// Reads whole frames and answers each (the greeting too) with a bare result, nothing else; one
// thread per connection.
class Receiver
{
public:
    Receiver()
    {
        m_listener = TestSupport::listenOnLoopback(ReceiverAddress, m_port);
        m_acceptor = std::thread([this] { accept(); });
    }
    ~Receiver()
    {
        ::shutdown(m_listener, SHUT_RDWR);
        m_acceptor.join();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (int fd : m_connections)
                ::shutdown(fd, SHUT_RDWR);
        }
        for (std::thread &thread : m_threads)
            thread.join();
        for (int fd : m_connections)
            ::close(fd);
        ::close(m_listener);
    }
    int port() const { return m_port; }

    // A recording-server record that reaches the receiver.
    DT_DEVICE_PARAM record() const
    {
        return TestSupport::loopbackRecord(ReceiverAddress, m_port, 13, 902);
    }

private:
    void accept()
    {
        for (;;) {
            const int fd = ::accept(m_listener, nullptr, nullptr);
            if (fd < 0)
                return;
            const int on = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            std::lock_guard<std::mutex> lock(m_mutex);
            m_connections.push_back(fd);
            m_threads.emplace_back([fd] { serve(fd); });
        }
    }

    static void serve(int fd)
    {
        std::vector<char> body;
        char header[MariskProtocol::HeaderSize];
        while (TestSupport::readExact(fd, header, sizeof header)) {
            quint32 length = 0;
            quint32 seq = 0;
            std::memcpy(&length, header, 4);
            std::memcpy(&seq, header + 8, 4);
            body.resize(length - 8);
            if (!TestSupport::readExact(fd, body.data(), body.size()))
                break;
            if (qFromLittleEndian<quint16>(header + 4) == MariskProtocol::OpBye) {
                ::shutdown(fd, SHUT_WR); // the client reads until the server has closed
                break;
            }
            MariskProtocol::Writer result;
            result.i32(0);
            const QByteArray answer
                = MariskProtocol::encodeFrame(MariskProtocol::OpAnswer, seq, result.data());
            if (!TestSupport::sendAll(fd, answer.constData(), size_t(answer.size())))
                break;
        }
    }

    int m_listener = -1;
    int m_port = 0;
    std::thread m_acceptor;
    std::mutex m_mutex;
    std::vector<int> m_connections;
    std::vector<std::thread> m_threads;
};

// The bare client: the same frame, sent and answered over a plain socket.
class BareClient
{
public:
    BareClient(int port, const QByteArray &payload)
        : m_payload(payload)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        ::inet_pton(AF_INET, ReceiverAddress, &address.sin_addr);
        address.sin_port = htons(quint16(port));
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
        const int on = 1;
        ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    ~BareClient() { ::close(m_fd); }
    bool connected() const { return m_connected; }

    bool push()
    {
        const QByteArray frame
            = MariskProtocol::encodeFrame(MariskProtocol::OpParam, m_seq++, m_payload);
        char answer[16];
        return TestSupport::sendAll(m_fd, frame.constData(), size_t(frame.size()))
            && TestSupport::readExact(m_fd, answer, sizeof answer);
    }

private:
    QByteArray m_payload;
    int m_fd = -1;
    bool m_connected = false;
    quint32 m_seq = 16;
};

struct Path
{
    const char *name;
    std::function<bool()> push;
    std::vector<double> rates; // pushes per second, one per round
};

// Pushes on `path` for `seconds`; the rate, or 0 when a push failed.
double run(Path &path, double seconds)
{
    int pushes = 0;
    const Clock::time_point start = Clock::now();
    const Clock::time_point end = start
        + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (Clock::now() < end) {
        if (!path.push()) {
            std::fprintf(stderr, "%s: a push failed\n", path.name);
            return 0;
        }
        ++pushes;
    }
    return pushes / std::chrono::duration<double>(Clock::now() - start).count();
}

// One line of a summary table: the median and the range, with `decimals` places.
void printSummary(const char *name, const std::vector<double> &values, int decimals)
{
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    std::fprintf(stderr, "| %s | %.*f | %.*f-%.*f |\n", name, decimals, median(values), decimals,
        *low, decimals, *high);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 0.5;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 9;
    if (seconds <= 0 || rounds <= 0) {
        std::fprintf(stderr, "usage: %s [seconds per run] [rounds]\n", argv[0]);
        return 2;
    }

    DevSimDevice simulated = TestSupport::simulatedRecordingServer("127.0.0.3");
    simulated.keepPushes = false; // a long run would otherwise keep every set
    DevSim sim({ simulated });
    QString error;
    if (!sim.start(&error)) {
        std::fprintf(stderr, "devsim: %s\n", qPrintable(error));
        return 1;
    }
    Receiver receiver;
    std::vector<DT_STORAGE_INFO> set = storageSet();

    if (DtInitClientSDK() != 1 || DtSdkRegisterMariskPlugin(13, 902, "Xandrel.dll") != 1
        || RegisterMariskLibrary(LayerModuleId, "Xandrel.dll") != 0) {
        std::fprintf(stderr, "the SDK does not start\n");
        return 1;
    }
    DT_DEVICE_PARAM toReceiver = receiver.record();
    DT_DEVICE_PARAM toSimulator = sim.deviceRecord(0);
    const int sdkConnection = DtSdkConnectDevice(&toReceiver, 1);
    const int simConnection = DtSdkConnectDevice(&toSimulator, 1);
    DEVICE_CONTEXT layerContext {};
    // Device words of the SDK's contexts count up from 1: this one is far above them.
    layerContext.deviceWord = uintptr_t(1) << 40;
    layerContext.moduleId = LayerModuleId;
    layerContext.recordCount = 1;
    layerContext.records = &toReceiver;
    MariskProtocol::Writer payload;
    payload.i32(MariskProtocol::SetStorage).i32(DT_REQ_STORAGE_MODIFY).i64(0).i64(0);
    payload.i32(RecordCount).i32(int(sizeof(DT_STORAGE_INFO))).i32(0).i32(0);
    payload.raw(set.data(), qsizetype(sizeof(DT_STORAGE_INFO) * RecordCount));
    BareClient bare(receiver.port(), payload.data());
    if (sdkConnection < 0 || simConnection < 0 || DtConnectDevice(&layerContext) != 0
        || !bare.connected()) {
        std::fprintf(stderr, "cannot connect\n");
        return 1;
    }

    Waiter waiter;
    auto sdkPush = [&](int connection) {
        return DtSdkSetStorageParam(connection, DT_REQ_STORAGE_MODIFY, set.data(), RecordCount,
                   &Waiter::answer, &waiter)
            >= 0
            && waiter.wait();
    };
    std::vector<Path> paths {
        { "SDK (`DtSdkSetStorageParam`)", [&] { return sdkPush(sdkConnection); }, {} },
        { "bare TCP round trip", [&] { return bare.push(); }, {} },
        { "network layer (`DtSetStorageParam`)",
            [&] {
                return DtSetStorageParam(&layerContext, DT_REQ_STORAGE_MODIFY, set.data(),
                           RecordCount, &Waiter::answer, &waiter)
                    == 0
                    && waiter.wait();
            },
            {} },
        { "SDK to the simulated server (devsim)", [&] { return sdkPush(simConnection); }, {} },
    };

    // An unmeasured turn first: caches, clocks and socket buffers settle.
    for (Path &path : paths)
        run(path, std::min(seconds, 0.2));
    const std::string loadBefore = loadAverages();
    std::vector<double> ratios; // time per push, SDK / bare, per round
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < paths.size(); ++i) {
            Path &path = paths[round % 2 ? paths.size() - 1 - i : i];
            path.rates.push_back(run(path, seconds));
        }
        ratios.push_back(paths[1].rates.back() / std::max(paths[0].rates.back(), 1e-9));
    }

    DtDisConnectDevice(&layerContext);
    DtSdkDisConnectDevice(sdkConnection);
    DtSdkDisConnectDevice(simConnection);
    BrisaroCleanup();

    const double setBytes = double(sizeof(DT_STORAGE_INFO)) * RecordCount;
    std::fprintf(stderr,
        "%d storage records per push (%.0f bytes), one push at a time, %d rounds of %.2f s per "
        "path, the order reversed every other round\nload average before: %s, after: %s\n\n",
        RecordCount, setBytes, rounds, seconds, loadBefore.c_str(), loadAverages().c_str());
    std::fprintf(stderr, "| path | pushes/s, median | range |\n| --- | --- | --- |\n");
    for (const Path &path : paths)
        printSummary(path.name, path.rates, 0);
    std::fprintf(stderr, "\n| ratio | median | range |\n| --- | --- | --- |\n");
    printSummary("SDK / bare TCP, time per push", ratios, 2);
    return 0;
}
