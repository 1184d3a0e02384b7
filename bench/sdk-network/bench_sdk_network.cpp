// Parameter pushes per second of a 256-record storage set over one connection, one push at a
// time (each waits for its answer): through the SDK, through the network layer alone, and as a
// bare TCP round trip of the same bytes to a server that only reads them and answers (the limit).
//
//   bench_sdk_network [seconds per row, default 3] >/dev/null
//
// The figures go to standard error: the SDK writes a destruction trace per task to standard
// output.
//
// Everything runs over loopback: the simulated recording server on 127.0.0.3, the bare server on
// 127.0.0.4.

#include "brisaro.h"
#include "devsim.h"
#include "dttextfield.h"
#include "marisk.h"
#include "mariskprotocol.h"
#include "simdevices.h"

#include <QCoreApplication>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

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

struct Row
{
    const char *name;
    int pushes = 0;
    double seconds = 0;
};

// Runs `push` until `seconds` have passed; false from push ends the row early.
Row measure(const char *name, double seconds, const std::function<bool()> &push)
{
    Row row { name };
    const Clock::time_point start = Clock::now();
    const Clock::time_point end = start
        + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (Clock::now() < end) {
        if (!push()) {
            std::fprintf(stderr, "%s: a push failed\n", name);
            break;
        }
        ++row.pushes;
    }
    row.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return row;
}

bool readExact(int fd, char *data, size_t size)
{
    while (size > 0) {
        const ssize_t got = ::recv(fd, data, size, 0);
        if (got <= 0)
            return false;
        data += got;
        size -= size_t(got);
    }
    return true;
}

bool sendAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= size_t(sent);
    }
    return true;
}

// Reads whole frames and answers each with a bare result, nothing else.
class BareServer
{
public:
    BareServer()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(0x7F000004); // 127.0.0.4
        ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(m_listener, 1);
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~BareServer()
    {
        ::shutdown(m_listener, SHUT_RDWR);
        m_thread.join();
        ::close(m_listener);
    }
    int port() const { return m_port; }

private:
    void serve()
    {
        const int fd = ::accept(m_listener, nullptr, nullptr);
        if (fd < 0)
            return;
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        std::vector<char> body;
        char header[MariskProtocol::HeaderSize];
        while (readExact(fd, header, sizeof header)) {
            quint32 length = 0;
            quint32 seq = 0;
            std::memcpy(&length, header, 4);
            std::memcpy(&seq, header + 8, 4);
            body.resize(length - 8);
            if (!readExact(fd, body.data(), body.size()))
                break;
            MariskProtocol::Writer result;
            result.i32(0);
            const QByteArray answer
                = MariskProtocol::encodeFrame(MariskProtocol::OpAnswer, seq, result.data());
            if (!sendAll(fd, answer.constData(), size_t(answer.size())))
                break;
        }
        ::close(fd);
    }

    int m_listener = -1;
    int m_port = 0;
    std::thread m_thread;
};

Row bareRow(double seconds, const QByteArray &payload)
{
    BareServer server;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(0x7F000004);
    address.sin_port = htons(quint16(server.port()));
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        std::fprintf(stderr, "bare: cannot connect\n");
        return Row { "bare TCP round trip" };
    }
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    quint32 seq = 16;
    Row row = measure("bare TCP round trip", seconds, [&] {
        const QByteArray frame
            = MariskProtocol::encodeFrame(MariskProtocol::OpParam, seq++, payload);
        char answer[16];
        return sendAll(fd, frame.constData(), size_t(frame.size()))
            && readExact(fd, answer, sizeof answer);
    });
    ::close(fd);
    return row;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;

    DevSimDevice server = TestSupport::simulatedRecordingServer("127.0.0.3");
    server.keepPushes = false; // a long run would otherwise keep every set
    DevSim sim({ server });
    QString error;
    if (!sim.start(&error)) {
        std::fprintf(stderr, "devsim: %s\n", qPrintable(error));
        return 1;
    }
    DT_DEVICE_PARAM record = sim.deviceRecord(0);
    std::vector<DT_STORAGE_INFO> set = storageSet();
    std::vector<Row> rows;

    // Through the SDK: the console's path.
    if (DtInitClientSDK() != 1 || DtSdkRegisterMariskPlugin(13, 902, "Xandrel.dll") != 1) {
        std::fprintf(stderr, "the SDK does not start\n");
        return 1;
    }
    const int connection = DtSdkConnectDevice(&record, 1);
    if (connection < 0) {
        std::fprintf(stderr, "cannot connect through the SDK\n");
        return 1;
    }
    Waiter sdkWaiter;
    rows.push_back(measure("SDK push (DtSdkSetStorageParam)", seconds, [&] {
        return DtSdkSetStorageParam(connection, DT_REQ_STORAGE_MODIFY, set.data(), RecordCount,
                   &Waiter::answer, &sdkWaiter)
            >= 0
            && sdkWaiter.wait();
    }));
    DtSdkDisConnectDevice(connection);
    BrisaroCleanup();

    // The network layer alone.
    InitializeMarisk();
    RegisterMariskLibrary(1, "Xandrel.dll");
    DEVICE_CONTEXT context {};
    context.deviceWord = 1;
    context.moduleId = 1;
    context.recordCount = 1;
    context.records = &record;
    if (DtConnectDevice(&context) != 0) {
        std::fprintf(stderr, "cannot connect through the network layer\n");
        return 1;
    }
    Waiter layerWaiter;
    rows.push_back(measure("network layer push (DtSetStorageParam)", seconds, [&] {
        return DtSetStorageParam(&context, DT_REQ_STORAGE_MODIFY, set.data(), RecordCount,
                   &Waiter::answer, &layerWaiter)
            == 0
            && layerWaiter.wait();
    }));
    DtDisConnectDevice(&context);
    ReleaseMarisk();

    // The same bytes, framed the same way, to a server that only reads and answers.
    MariskProtocol::Writer payload;
    payload.i32(MariskProtocol::SetStorage).i32(DT_REQ_STORAGE_MODIFY).i64(0).i64(0);
    payload.i32(RecordCount).i32(int(sizeof(DT_STORAGE_INFO))).i32(0).i32(0);
    payload.raw(set.data(), qsizetype(sizeof(DT_STORAGE_INFO) * RecordCount));
    rows.push_back(bareRow(seconds, payload.data()));

    const double setBytes = double(sizeof(DT_STORAGE_INFO)) * RecordCount;
    const double limit = rows.back().pushes / rows.back().seconds;
    std::fprintf(stderr,
        "%d storage records per push (%.0f bytes), one push at a time, %.1f s per row\n\n",
        RecordCount, setBytes, seconds);
    std::fprintf(stderr, "| path | pushes/s | MB/s | of the limit |\n|---|---|---|---|\n");
    for (const Row &row : rows) {
        const double rate = row.pushes / row.seconds;
        std::fprintf(stderr, "| %s | %.0f | %.0f | %.0f%% |\n", row.name, rate,
            rate * setBytes / 1e6, limit > 0 ? 100.0 * rate / limit : 0.0);
    }
    std::fprintf(stderr, "\nthe simulated server took %d pushes\n", sim.pushCount(0));
    return 0;
}
