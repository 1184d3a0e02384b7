// Live view, record search, playback and download through the SDK's exports against the
// simulated camera over loopback: what reaches the caller's callbacks and the decoder, what the
// camera sent and received, the traces, and that nothing runs or stays behind after a stop.

#include "clipcolours.h"
#include "sdknetworkfixture.h"
#include "tracerecorder.h"

#include "clipencoder.h"
#include "ctaskobject.h"
#include "mediaclip.h"
#include "plevane.h"
#include "testmain.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace SdkNetwork;
using ClientSDK::TraceStream;

namespace {

constexpr int kChannel = 1;

QByteArray bytesOf(const void *data, size_t size)
{
    return QByteArray(static_cast<const char *>(data), qsizetype(size));
}

QByteArray fileBytes(const QList<DT_RECORD_FILE> &files)
{
    QByteArray bytes;
    for (const DT_RECORD_FILE &file : files)
        bytes += bytesOf(&file, sizeof file);
    return bytes;
}

// What a stream task's callbacks saw; the callbacks are its static functions, the log their
// user word. A gate, once armed, holds the next frame callback until it is opened.
class StreamLog
{
public:
    static void realplay(DT_FRAME_INFO *frame, void *user)
    {
        static_cast<StreamLog *>(user)->frame(frame);
    }
    static int playback(DT_FRAME_INFO *frame, void *user)
    {
        static_cast<StreamLog *>(user)->frame(frame);
        return 0;
    }
    static void download(int, DT_FRAME_INFO *frame, void *user)
    {
        auto *log = static_cast<StreamLog *>(user);
        log->frame(frame);
        if (log->slowMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(log->slowMs));
    }
    static void search(int value, void *user)
    {
        auto *log = static_cast<StreamLog *>(user);
        std::lock_guard<std::mutex> lock(log->m_mutex);
        log->m_answers.append(value);
        log->m_changed.notify_all();
    }
    // Decoded pictures (RGB32 asked for): size and the clip's quadrant colours at their centres.
    static void picture(int, intptr_t value, void *user)
    {
        auto *log = static_cast<StreamLog *>(user);
        const auto *record = reinterpret_cast<const PLEVANE_PICTURE *>(value);
        bool shows = record->data && record->width == 320 && record->height == 240;
        if (shows) {
            const QImage image(
                record->data, record->width, record->height, record->stride, QImage::Format_RGB32);
            shows = TestSupport::showsClipQuadrants(image);
        }
        std::lock_guard<std::mutex> lock(log->m_mutex);
        ++log->m_pictures;
        if (!shows)
            ++log->m_badPictures;
        log->m_changed.notify_all();
    }

    static void position(int perMille, void *user)
    {
        auto *log = static_cast<StreamLog *>(user);
        std::lock_guard<std::mutex> lock(log->m_mutex);
        log->m_position = perMille;
        log->m_changed.notify_all();
    }
    bool waitEnd(int ms = 15000)
    {
        return waitUntil(ms, [&] { return m_position == 1000; });
    }

    int frames() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_frames;
    }
    qint64 bytes() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_bytes;
    }
    int pictures() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_pictures;
    }
    int badPictures() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_badPictures;
    }
    QList<int> answers() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_answers;
    }
    bool waitFrames(int count, int ms = 10000)
    {
        return waitUntil(ms, [&] { return m_frames >= count; });
    }
    bool waitPictures(int count, int ms = 10000)
    {
        return waitUntil(ms, [&] { return m_pictures >= count; });
    }
    bool waitAnswer(int ms = 5000)
    {
        return waitUntil(ms, [&] { return !m_answers.isEmpty(); });
    }

    // The next frame callback waits inside until open() (or 20 s).
    void arm()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_armed = true;
        m_held = false;
    }
    bool waitHeld()
    {
        return waitUntil(5000, [&] { return m_held; });
    }
    void open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_armed = false;
        m_changed.notify_all();
    }

    std::atomic<int> slowMs { 0 };

private:
    template<typename Done>
    bool waitUntil(int ms, Done done)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(ms), done);
    }

    void frame(const DT_FRAME_INFO *frame)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_frames;
        m_bytes += frame->length;
        m_changed.notify_all();
        if (m_armed) {
            m_held = true;
            m_changed.notify_all();
            m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return !m_armed; });
        }
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_frames = 0;
    qint64 m_bytes = 0;
    int m_pictures = 0;
    int m_badPictures = 0;
    QList<int> m_answers;
    int m_position = -1;
    bool m_armed = false;
    bool m_held = false;
};

// How many whole clip frames, in clip order (looping) from a key frame, make up `bytes`
// exactly; -1 when they do not.
int clipFramesIn(const QByteArray &bytes, const MediaClip &clip)
{
    for (int first = 0; first < clip.frameCount(); ++first) {
        if (!clip.frame(first).key || !bytes.startsWith(clip.frame(first).data))
            continue;
        qsizetype at = 0;
        int count = 0;
        for (int i = first; at < bytes.size(); ++i, ++count) {
            const QByteArray &unit = clip.frame(i % clip.frameCount()).data;
            if (bytes.mid(at, unit.size()) != unit)
                return -1;
            at += unit.size();
        }
        return count;
    }
    return -1;
}

// The recorded files of a channel as a request keyed `key`.
struct Request
{
    DT_PLAYBACK_REQUEST request {};
    QList<DT_RECORD_FILE> files;

    Request(const QList<DT_RECORD_FILE> &recorded, const char *key)
        : files(recorded)
    {
        std::strncpy(request.key, key, sizeof request.key - 1);
        request.count = int(files.size());
        request.files = files.constData();
    }
};

// A search over all time with room for every file of a channel.
struct SearchRequest
{
    DT_RECORD_FILE found[8] {};
    DT_RECORD_SEARCH request {};

    SearchRequest()
    {
        request.endTime = LLONG_MAX;
        request.capacity = 8;
        request.files = found;
    }
};

enum StreamKind { Live, Playback, Download, Search };

// Frame callbacks slower than the camera's frame rate, so that the network layer always has the
// next frame of the stream waiting. Each callback takes `callbackMs`, until the task's stop has
// waited `patienceMs`: then the callbacks return at once, so that a stop that keeps losing to
// the frames still ends and the test reports its time instead of running into its time-out.
// A frame callback that stops its own task, through the stop export of `kind`, at its third
// frame.
struct SelfStop
{
    explicit SelfStop(int streamKind)
        : kind(streamKind)
    {
    }

    static void realplay(DT_FRAME_INFO *, void *user) { static_cast<SelfStop *>(user)->frame(); }
    static int playback(DT_FRAME_INFO *, void *user)
    {
        static_cast<SelfStop *>(user)->frame();
        return 0;
    }
    static void download(int, DT_FRAME_INFO *, void *user)
    {
        static_cast<SelfStop *>(user)->frame();
    }

    void frame()
    {
        if (++frames != 3)
            return;
        const int handle = task;
        stopResult = kind == Live ? DtSdkStopRealplay(handle)
            : kind == Playback    ? DtSdkStopPlayback(handle)
                                  : DtSdkStopDownload(handle);
    }

    const int kind;
    std::atomic<int> task { -1 };
    std::atomic<int> frames { 0 };
    std::atomic<int> stopResult { 0 };
};

class SlowCallbacks
{
public:
    using Clock = std::chrono::steady_clock;

    SlowCallbacks(int callbackMs, int patienceMs)
        : m_callbackMs(callbackMs)
        , m_patienceMs(patienceMs)
    {
    }

    static void realplay(DT_FRAME_INFO *, void *user) { static_cast<SlowCallbacks *>(user)->run(); }
    static int playback(DT_FRAME_INFO *, void *user)
    {
        static_cast<SlowCallbacks *>(user)->run();
        return 0;
    }
    static void download(int, DT_FRAME_INFO *, void *user)
    {
        static_cast<SlowCallbacks *>(user)->run();
    }

    bool waitCallbacks(int count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(
            lock, std::chrono::seconds(10), [&] { return int(m_ended.size()) >= count; });
    }
    int callbacks() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return int(m_began.size());
    }
    // Marks the stop's beginning, once a callback runs that has most of its time still ahead,
    // so that the next one can only start after a stop that waits for the running one alone.
    bool stopBeginsInsideCallback()
    {
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < deadline) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                const Clock::time_point now = Clock::now();
                if (m_ended.size() < m_began.size()
                    && now - m_began.back() < std::chrono::milliseconds(m_callbackMs / 3)) {
                    m_stopBegan = now;
                    m_stopping = true;
                    return true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // How long the stop that returned at `returned` took beyond the callback that was running
    // when it began (or beyond its beginning when none was); -1 when a callback still runs.
    qint64 msPastRunningCallback(Clock::time_point returned) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_ended.size() < m_began.size())
            return -1;
        Clock::time_point from = m_stopBegan;
        for (size_t i = 0; i < m_began.size(); ++i) {
            if (m_began[i] < m_stopBegan && m_ended[i] > from)
                from = m_ended[i];
        }
        return std::chrono::duration_cast<std::chrono::milliseconds>(returned - from).count();
    }
    int callbacksStartedDuringStop() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        int started = 0;
        for (const Clock::time_point began : m_began)
            started += began >= m_stopBegan;
        return started;
    }

private:
    // Callbacks of one stream run one after another on the stream's thread, so the n-th end
    // belongs to the n-th beginning.
    void run()
    {
        const Clock::time_point began = Clock::now();
        bool slow = true;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_began.push_back(began);
            slow = !m_stopping || began < m_stopBegan + std::chrono::milliseconds(m_patienceMs);
        }
        if (slow)
            std::this_thread::sleep_for(std::chrono::milliseconds(m_callbackMs));
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ended.push_back(Clock::now());
        m_changed.notify_all();
    }

    const int m_callbackMs;
    const int m_patienceMs;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Clock::time_point> m_began;
    std::vector<Clock::time_point> m_ended;
    Clock::time_point m_stopBegan;
    bool m_stopping = false;
};

} // namespace

class TestSdkStreams : public QObject
{
    Q_OBJECT

private:
    // The simulated camera and a connection to it.
    struct Camera
    {
        DevSim sim;
        int connection = -1;
        explicit Camera(const QString &codec = QStringLiteral("h264"), int fps = 25)
            : sim({ TestSupport::simulatedMediaCamera(codec, fps) })
        {
        }
        bool open()
        {
            if (!sim.start())
                return false;
            connection = connectTo(sim);
            return connection >= 0 && DtSdkLoginDevice(connection) >= 0;
        }
        DevSimStream lastStream() const { return sim.streams(0).last(); }
        // True when the logs got every frame and byte the camera has sent so far (a live view
        // never stands still: frames still on the way at the stop are dropped by the stop).
        bool caughtUp(const StreamLog &log, const StreamLog *other = nullptr) const
        {
            const DevSimStream sent = lastStream();
            const qint64 frames = log.frames() + (other ? other->frames() : 0);
            const qint64 bytes = log.bytes() + (other ? other->bytes() : 0);
            return frames == sent.framesSent && bytes == sent.bytesSent;
        }
    };

    std::list<StreamLog> logs; // outlive a failed test function: the layers may still call them
    StreamLog &newLog() { return logs.emplace_back(); }
    std::list<SlowCallbacks> slowLogs;
    std::list<SelfStop> selfStops;

    // A started stream task of `kind` on the camera's channel whose frames go to `user` through
    // the kind's callback of `Log`; -1 when it does not start.
    // `prepare` runs between the task's creation and its start.
    template<typename Log>
    static int startStream(int kind, const Camera &camera, const Request &request, Log *user,
        const std::function<void(int task)> &prepare = {})
    {
        int task = -1;
        int callbackSet = -1;
        switch (kind) {
        case Live:
            task = DtSdkRealplay(camera.connection, kChannel);
            callbackSet = DtSdkSetRealplayCallback(task, &Log::realplay, user);
            break;
        case Playback:
            task = DtSdkPlayback(camera.connection, kChannel, &request.request);
            callbackSet = DtSdkSetPlaybackCallback(task, &Log::playback, user);
            break;
        case Download:
            task = DtSdkDownload(camera.connection, kChannel, &request.request);
            callbackSet = DtSdkSetDownloadCallback(task, &Log::download, user);
            break;
        }
        if (callbackSet != 1)
            return -1;
        if (prepare)
            prepare(task);
        const int started = kind == Live ? DtSdkStartRealplay(task)
            : kind == Playback           ? DtSdkStartPlayback(task)
                                         : DtSdkStartDownload(task);
        return started == 0 ? task : -1;
    }
    static int stopStream(int kind, int task)
    {
        return kind == Live    ? DtSdkStopRealplay(task)
            : kind == Playback ? DtSdkStopPlayback(task)
                               : DtSdkStopDownload(task);
    }

private slots:
    void init()
    {
        QVERIFY(startSdk());
        MariskTest_Reset();
        PlevaneTest_Reset();
        QCOMPARE(DtSdkRegisterPlevanePlugin(13, 201, "Jessamor.dll"), 1);
    }

    void cleanup()
    {
        stopSdk();
        QCOMPARE(Plevane_LiveThreads(), 0);
        MariskTest_Reset();
        PlevaneTest_Reset();
    }

    void liveView_data()
    {
        QTest::addColumn<QString>("codec");
        QTest::newRow("h264") << QStringLiteral("h264");
        QTest::newRow("h265") << QStringLiteral("h265");
    }

    // The live view reaches the frame callback exactly as the camera sent it, decodes to the
    // clip's picture and is counted at the clip's data rate.
    void liveView()
    {
        QFETCH(QString, codec);
        // Most of the clip's bytes are in its key frames, one every 25 frames. At 25 frames a
        // second they would arrive right on the rate's one-second boundaries, and jitter alone
        // would decide whether a second counts none, one or two of them; at 24 each lands a
        // little later in its second, one a second.
        constexpr int fps = 24;
        Camera camera(codec, fps);
        QVERIFY(camera.open());
        StreamLog &log = newLog();
        const int task = DtSdkRealplay(camera.connection, kChannel);
        QVERIFY(task >= 0);
        QCOMPARE(DtSdkSetRealplayCallback(task, &StreamLog::realplay, &log), 1);
        QCOMPARE(DtSdkSetCodecCallback(task, 1, 0, 0, &StreamLog::picture, &log), 1);
        TraceRecorder traces;
        QCOMPARE(DtSdkStartRealplay(task), 0);
        QCOMPARE(camera.lastStream().kind, 1);
        QCOMPARE(camera.lastStream().channel, kChannel);

        // Three whole seconds of buckets, and a bit.
        QTest::qWait(4500);
        float rate = 0;
        unsigned int total = 0;
        int elapsed = 0;
        const MediaClip &clip = camera.sim.clip(0);
        const double clipRate = double(clip.totalBytes()) * fps / clip.frameCount();
        // On a loaded machine the simulator's pacing can lag for a moment: the rate must come
        // within 20% of the clip's, not on the first look.
        const auto rateNearClip = [&] {
            return DtSdkGetDataRate(task, &rate, &total, &elapsed) == 1
                && qAbs(rate - clipRate) <= 0.2 * clipRate;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(rateNearClip(),
            qPrintable(QStringLiteral("rate %1, clip %2").arg(rate).arg(clipRate)), 8000);

        QTRY_VERIFY(camera.caughtUp(log));
        QVERIFY(total > 0 && total <= log.bytes());
        QCOMPARE(DtSdkStopRealplay(task), 1);
        QTRY_VERIFY(!camera.lastStream().open);
        QVERIFY(log.pictures() > 50);
        QCOMPARE(log.badPictures(), 0);
        QCOMPARE(Marisk_DroppedFrames(), 0LL);
        QCOMPARE(MariskTest_CallCount("DtCloseRealplay"), 1);
        QVERIFY(!sdk().FindTask(task));

        // The start's log line names each device record by address and port, never its login.
        bool logged = false;
        for (const ClientSDK::TraceLine &line : traces.lines()) {
            if (line.function != "ClientSDK::CTaskObject::StartRealplay")
                continue;
            const DT_DEVICE_PARAM record = camera.sim.deviceRecord(0);
            QCOMPARE(QString::fromStdString(line.text),
                QStringLiteral("Realplay ID=%1 Dev[0]: vender=13 type=201 ip=%2 port=%3. ")
                    .arg(task)
                    .arg(QLatin1String(record.address))
                    .arg(record.port));
            QCOMPARE(line.level, 600);
            logged = true;
        }
        QVERIFY(logged);
        QCOMPARE(DtSdkDisConnectDevice(camera.connection), 1);
    }

    // Nothing asked for yet: the stop still closes the channel's live view (which the layer
    // finds not open) and releases the task.
    void stopWithoutStart()
    {
        Camera camera;
        QVERIFY(camera.open());
        const int contexts = Torvane_LiveContexts();
        const int task = DtSdkRealplay(camera.connection, kChannel);
        QVERIFY(task >= 0);
        QCOMPARE(Torvane_LiveContexts(), contexts + 1);
        TraceRecorder traces;
        QCOMPARE(DtSdkStopRealplay(task), 1);
        QCOMPARE(MariskTest_CallCount("DtCloseRealplay"), 1);
        QCOMPARE(traces.texts(TraceStream::Error), QStringList { "Stop Real Play\n" });
        QCOMPARE(sdk().TaskCount(), 0);
        QCOMPARE(Torvane_LiveContexts(), contexts);
        QCOMPARE(DtSdkStopRealplay(task), -1);
        QCOMPARE(DtSdkStartRealplay(task), -1);
        QCOMPARE(DtSdkSetRealplayCallback(task, &StreamLog::realplay, nullptr), -1);
        QCOMPARE(camera.sim.streams(0).size(), 0);
        QCOMPARE(DtSdkDisConnectDevice(camera.connection), 1);
    }

    void bindingFailure_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<int>("logLines");
        QTest::newRow("live view") << int(Live) << QStringList { "Invalid Connection\n" } << 0;
        QTest::newRow("search") << int(Search) << QStringList { "Invalid Connection\n" } << 0;
        QTest::newRow("playback") << int(Playback)
                                  << QStringList { "DtSdkPlayback\n", "Invalid Connection\n" } << 3;
        QTest::newRow("download") << int(Download)
                                  << QStringList { "DtSdkDownload\n", "Invalid Connection\n" } << 0;
    }

    // A connection that is gone: -1, no task and no channel context left, nothing sent; the
    // playback still writes the three lines of its stop.
    void bindingFailure()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, errors);
        QFETCH(int, logLines);
        Camera camera;
        QVERIFY(camera.open());
        const QList<DT_RECORD_FILE> recorded = camera.sim.recordFiles(0, kChannel);
        QCOMPARE(DtSdkDisConnectDevice(camera.connection), 1);
        const int contexts = Torvane_LiveContexts();
        Request request(recorded, "cam");
        SearchRequest search;
        StreamLog &log = newLog();
        TraceRecorder traces;
        int result = 0;
        switch (kind) {
        case Live:
            result = DtSdkRealplay(camera.connection, kChannel);
            break;
        case Search:
            result = DtSdkSearchRecord(
                camera.connection, kChannel, &search.request, &StreamLog::search, &log);
            break;
        case Playback:
            result = DtSdkPlayback(camera.connection, kChannel, &request.request);
            break;
        case Download:
            result = DtSdkDownload(camera.connection, kChannel, &request.request);
            break;
        }
        QCOMPARE(result, -1);
        QCOMPARE(sdk().TaskCount(), 0);
        QCOMPARE(Torvane_LiveContexts(), contexts);
        QCOMPARE(traces.texts(TraceStream::Error), errors);
        QStringList lines;
        for (int i = 1; i <= logLines; ++i)
            lines << QStringLiteral(" CTaskObject::StopPlayback() -------- %1").arg(i);
        QCOMPARE(traces.texts(TraceStream::Log), lines);
        QCOMPARE(camera.sim.streams(0).size(), 0);
        QCOMPARE(camera.sim.searches(0).size(), 0);
        QCOMPARE(log.answers().size(), 0);
    }

    void recordCounts_data()
    {
        QTest::addColumn<bool>("download");
        QTest::addColumn<bool>("nullRequest");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("nullFiles");
        for (const bool download : { false, true }) {
            const char *kind = download ? "download" : "playback";
            QTest::addRow("%s null request", kind) << download << true << 0 << false;
            QTest::addRow("%s count -1", kind) << download << false << -1 << false;
            QTest::addRow("%s count INT_MIN", kind) << download << false << INT_MIN << false;
            // One record more than 32 bits of bytes can count.
            QTest::addRow("%s count 2949841", kind) << download << false << 2949841 << false;
            QTest::addRow("%s count INT_MAX", kind) << download << false << INT_MAX << false;
            QTest::addRow("%s records missing", kind) << download << false << 1 << true;
        }
    }

    // A request whose records cannot be copied: -1 before any task or context exists.
    void recordCounts()
    {
        QFETCH(bool, download);
        QFETCH(bool, nullRequest);
        QFETCH(int, count);
        QFETCH(bool, nullFiles);
        Camera camera;
        QVERIFY(camera.open());
        const int contexts = Torvane_LiveContexts();
        // A small buffer: a count it does not hold must never be read.
        DT_RECORD_FILE one {};
        DT_PLAYBACK_REQUEST request {};
        request.count = count;
        request.files = nullFiles ? nullptr : &one;
        const DT_PLAYBACK_REQUEST *given = nullRequest ? nullptr : &request;
        const int result = download ? DtSdkDownload(camera.connection, kChannel, given)
                                    : DtSdkPlayback(camera.connection, kChannel, given);
        QCOMPARE(result, -1);
        QCOMPARE(sdk().TaskCount(), 0);
        QCOMPARE(Torvane_LiveContexts(), contexts);
        QCOMPARE(DtSdkDisConnectDevice(camera.connection), 1);
    }

    void requestCopies_data()
    {
        QTest::addColumn<bool>("download");
        QTest::addColumn<int>("count");
        QTest::newRow("playback, 2 files") << false << 2;
        QTest::newRow("playback, no file") << false << 0;
        QTest::newRow("download, 3 files") << true << 3;
        QTest::newRow("download, no file") << true << 0;
    }

    // The caller frees its request and records as soon as the export returns: the camera still
    // receives the very bytes, from the task's own copies.
    void requestCopies()
    {
        QFETCH(bool, download);
        QFETCH(int, count);
        Camera camera;
        QVERIFY(camera.open());
        const QList<DT_RECORD_FILE> recorded = camera.sim.recordFiles(0, kChannel).mid(0, count);
        QCOMPARE(recorded.size(), count);
        auto request = std::make_unique<DT_PLAYBACK_REQUEST>();
        std::memset(request->key, 0x5a, sizeof request->key); // request data beyond the key too
        std::strcpy(request->key, "cam-copy");
        const QByteArray requestData = bytesOf(request->key, sizeof request->key);
        auto files = std::make_unique<DT_RECORD_FILE[]>(size_t(qMax(count, 1)));
        for (int i = 0; i < count; ++i)
            files[size_t(i)] = recorded.at(i);
        request->count = count;
        request->files = count ? files.get() : nullptr;
        const int task = download ? DtSdkDownload(camera.connection, kChannel, request.get())
                                  : DtSdkPlayback(camera.connection, kChannel, request.get());
        QVERIFY(task >= 0);
        request.reset();
        files.reset();

        QVERIFY(download ? DtSdkStartDownload(task) >= 0 : DtSdkStartPlayback(task) >= 0);
        QCOMPARE(camera.sim.streams(0).size(), 1);
        const DevSimStream opened = camera.lastStream();
        QCOMPARE(opened.kind, download ? 3 : 2);
        QCOMPARE(opened.requestData, requestData);
        QCOMPARE(opened.files, fileBytes(recorded));
        QCOMPARE(download ? DtSdkStopDownload(task) : DtSdkStopPlayback(task), 1);
        QCOMPARE(DtSdkDisConnectDevice(camera.connection), 1);
    }

    // One answer with the camera's file records, byte for byte; the task goes with it.
    void searchAnswer()
    {
        Camera camera;
        QVERIFY(camera.open());
        SearchRequest search;
        StreamLog &log = newLog();
        const int task = DtSdkSearchRecord(
            camera.connection, kChannel, &search.request, &StreamLog::search, &log);
        QVERIFY(task >= 0);
        QVERIFY(log.waitAnswer());
        const QList<DT_RECORD_FILE> recorded = camera.sim.recordFiles(0, kChannel);
        QCOMPARE(log.answers(), QList<int> { int(recorded.size()) });
        QCOMPARE(bytesOf(search.found, sizeof(DT_RECORD_FILE) * size_t(recorded.size())),
            fileBytes(recorded));
        QTRY_COMPARE(sdk().TaskCount(), 0);
        QVERIFY(!sdk().FindTask(task));
        QCOMPARE(camera.sim.searches(0).size(), 1);
        QCOMPARE(camera.sim.searches(0).first().channel, kChannel);
        QTest::qWait(50);
        QCOMPARE(log.answers().size(), 1);
        QCOMPARE(DtSdkDisConnectDevice(camera.connection), 1);
    }

    // The answer comes while the export still runs: it is delivered once, and the handle the
    // export returns names a task that is already gone.
    void searchAnsweredInsideCall()
    {
        Camera camera;
        QVERIFY(camera.open());
        SearchRequest search;
        StreamLog &log = newLog();
        // The layer's observer runs on the calling thread after the search went out: it holds
        // the export there until the answer arrived.
        MariskTest_SetObserver(
            [](const char *call, int, int, void *user) {
                if (std::strcmp(call, "DtSearchRecord") == 0)
                    static_cast<StreamLog *>(user)->waitAnswer();
            },
            &log);
        const int task = DtSdkSearchRecord(
            camera.connection, kChannel, &search.request, &StreamLog::search, &log);
        MariskTest_SetObserver(nullptr, nullptr);
        QVERIFY(task >= 0);
        QCOMPARE(log.answers().size(), 1);
        QVERIFY(!sdk().FindTask(task));
        QCOMPARE(sdk().TaskCount(), 0);
        QCOMPARE(DtSdkDisConnectDevice(camera.connection), 1);
    }

    // A file the search found plays to its end: every frame reaches the playback callback and
    // the decoder.
    void playbackDecodesEveryFrame()
    {
        Camera camera(QStringLiteral("h264"), 60);
        QVERIFY(camera.open());
        SearchRequest search;
        StreamLog &searchLog = newLog();
        QVERIFY(DtSdkSearchRecord(
                    camera.connection, kChannel, &search.request, &StreamLog::search, &searchLog)
            >= 0);
        QVERIFY(searchLog.waitAnswer());
        QVERIFY(searchLog.answers().first() >= 1);

        Request request({ search.found[0] }, "cam-play");
        StreamLog &log = newLog();
        const int task = DtSdkPlayback(camera.connection, kChannel, &request.request);
        QVERIFY(task >= 0);
        QCOMPARE(DtSdkSetPlaybackCallback(task, &StreamLog::playback, &log), 1);
        QCOMPARE(DtSdkSetPlaybackPositionCallback(task, nullptr, nullptr), 1);
        QCOMPARE(DtSdkSetCodecCallback(task, 1, 0, 0, &StreamLog::picture, &log), 1);
        QCOMPARE(DtSdkStartPlayback(task), 0);
        const int frames = int(search.found[0].frames);
        QCOMPARE(frames, camera.sim.clip(0).frameCount());
        QVERIFY(log.waitFrames(frames));
        QVERIFY(log.waitPictures(frames));
        QTRY_VERIFY(camera.lastStream().ended);
        QCOMPARE(camera.lastStream().framesSent, qint64(frames));
        QCOMPARE(log.frames(), frames);
        QCOMPARE(log.badPictures(), 0);
        QCOMPARE(DtSdkStopPlayback(task), 1);
        QCOMPARE(log.pictures(), frames);
        QCOMPARE(DtSdkDisConnectDevice(camera.connection), 1);
    }

    void stopMidStream_data()
    {
        QTest::addColumn<bool>("download");
        QTest::newRow("playback") << false;
        QTest::newRow("download") << true;
    }

    // Stopped while frames flow: once the stop returns, no callback runs, the camera's stream is
    // closed and the task is gone.
    void stopMidStream()
    {
        QFETCH(bool, download);
        Camera camera;
        QVERIFY(camera.open());
        Request request(camera.sim.recordFiles(0, kChannel), "cam-stop");
        StreamLog &log = newLog();
        log.slowMs = 5; // a slow caller slows the download down to its pace
        int task = -1;
        if (download) {
            task = DtSdkDownload(camera.connection, kChannel, &request.request);
            QCOMPARE(DtSdkSetDownloadCallback(task, &StreamLog::download, &log), 1);
            QCOMPARE(DtSdkSetDonwnloadPositionCallback(task, nullptr, nullptr), -1);
            QCOMPARE(DtSdkStartDownload(task), 0);
        } else {
            task = DtSdkPlayback(camera.connection, kChannel, &request.request);
            QCOMPARE(DtSdkSetPlaybackCallback(task, &StreamLog::playback, &log), 1);
            QCOMPARE(DtSdkStartPlayback(task), 0);
        }
        QVERIFY(log.waitFrames(10));
        TraceRecorder traces;
        QCOMPARE(download ? DtSdkStopDownload(task) : DtSdkStopPlayback(task), 1);
        const int frames = log.frames();
        QVERIFY(frames < request.request.count * camera.sim.clip(0).frameCount());
        QCOMPARE(MariskTest_CallCount(download ? "DtDownloadStop" : "DtPlaybackStop"), 1);
        QTRY_VERIFY(!camera.lastStream().open);
        QTest::qWait(200);
        QCOMPARE(log.frames(), frames);
        QVERIFY(!sdk().FindTask(task));
        QCOMPARE(traces.texts(TraceStream::Error).first(),
            QString::fromLatin1(download ? "Stop Download\n" : "Stop Playback\n"));
        if (!download) {
            QCOMPARE(traces.texts(TraceStream::Log),
                QStringList({ " CTaskObject::StopPlayback() -------- 1",
                    " CTaskObject::StopPlayback() -------- 2",
                    " CTaskObject::StopPlayback() -------- 3" }));
        }
        QCOMPARE(DtSdkDisConnectDevice(camera.connection), 1);
    }

    void lateFrame_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("trace");
        QTest::newRow("live view") << int(
            Live) << 1 << QStringLiteral("Realplay data still arrive after task closed id=%1\n");
        QTest::newRow("playback") << int(Playback) << -1
                                  << QStringLiteral(
                                         "Playback data still arrive after task closed id=%1\n");
        QTest::newRow("download") << int(Download) << 1
                                  << QStringLiteral(
                                         "Playback data still arrive after task closed id=%1\n");
        QTest::newRow("search") << int(
            Search) << 1 << QStringLiteral("Search data still arrive after task closed id=%1\n");
    }

    // A frame or answer for a task that was stopped: the trace only.
    void lateFrame()
    {
        QFETCH(int, kind);
        QFETCH(int, result);
        QFETCH(QString, trace);
        Camera camera;
        QVERIFY(camera.open());
        StreamLog &log = newLog();
        const int task = DtSdkRealplay(camera.connection, kChannel);
        QCOMPARE(DtSdkSetRealplayCallback(task, &StreamLog::realplay, &log), 1);
        QCOMPARE(DtSdkStopRealplay(task), 1);
        const QByteArray unit = camera.sim.clip(0).frame(0).data;
        DT_FRAME_INFO frame {};
        frame.data = reinterpret_cast<const uint8_t *>(unit.constData());
        frame.length = int32_t(unit.size());
        TraceRecorder traces;
        int answered = 0;
        switch (kind) {
        case Live:
            answered = ClientSDK::funRealplayCallback(1, &frame, word(task));
            break;
        case Playback:
            answered = ClientSDK::funPlaybackCallback(2, &frame, word(task));
            break;
        case Download:
            answered = ClientSDK::funDownloadCallback(3, &frame, word(task));
            break;
        case Search:
            answered = ClientSDK::funSearchCallback(3, word(task));
            break;
        }
        QCOMPARE(answered, result);
        QCOMPARE(traces.texts(TraceStream::Error), QStringList { trace.arg(task) });
        QCOMPARE(log.frames(), 0);
        QCOMPARE(PlevaneTest_CallCount("DtInputData"), 0);
        QCOMPARE(DtSdkDisConnectDevice(camera.connection), 1);
    }

    // Neither is something the camera offers: -1 always, the trace only for a live task.
    void keyFrameAndSwitch()
    {
        Camera camera;
        QVERIFY(camera.open());
        const int task = DtSdkRealplay(camera.connection, kChannel);
        QVERIFY(task >= 0);
        TraceRecorder traces;
        QCOMPARE(DtSdkRequestKeyFrame(task), -1);
        QCOMPARE(DtSdkSwitchStream(task, 1), -1);
        QCOMPARE(traces.texts(TraceStream::Error), QStringList { "Cannot KwRequestKeyFrame\n" });
        QCOMPARE(DtSdkStopRealplay(task), 1);
        traces.clear();
        QCOMPARE(DtSdkRequestKeyFrame(task), -1);
        QCOMPARE(DtSdkSwitchStream(task, 0), -1);
        QCOMPARE(traces.texts(TraceStream::Error), QStringList {});
        QCOMPARE(DtSdkDisConnectDevice(camera.connection), 1);
    }

    void startRefused_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("trace");
        QTest::newRow("live view") << int(Live) << QStringLiteral("Cannot KwOpenRealplay\n");
        QTest::newRow("playback") << int(Playback) << QStringLiteral("Cannot KwPlaybackRecord\n");
        QTest::newRow("download") << int(Download) << QStringLiteral("Cannot KwDownloadRecord\n");
    }

    // The connection was closed after the task was made: the start says so and sends nothing;
    // the stop still releases the task.
    void startRefused()
    {
        QFETCH(int, kind);
        QFETCH(QString, trace);
        Camera camera;
        QVERIFY(camera.open());
        Request request(camera.sim.recordFiles(0, kChannel), "cam");
        const int task = kind == Live ? DtSdkRealplay(camera.connection, kChannel)
            : kind == Playback        ? DtSdkPlayback(camera.connection, kChannel, &request.request)
                               : DtSdkDownload(camera.connection, kChannel, &request.request);
        QVERIFY(task >= 0);
        QCOMPARE(DtSdkDisConnectDevice(camera.connection), 1);
        TraceRecorder traces;
        const int started = kind == Live ? DtSdkStartRealplay(task)
            : kind == Playback           ? DtSdkStartPlayback(task)
                                         : DtSdkStartDownload(task);
        QCOMPARE(started, -1);
        QCOMPARE(traces.texts(TraceStream::Error), QStringList { trace });
        const int stopped = kind == Live ? DtSdkStopRealplay(task)
            : kind == Playback           ? DtSdkStopPlayback(task)
                                         : DtSdkStopDownload(task);
        QCOMPARE(stopped, 1);
        QCOMPARE(sdk().TaskCount(), 0);
        QCOMPARE(camera.sim.streams(0).size(), 0);
    }

    // A second start of the same live view is the layer's to refuse; the first stream goes on.
    void startTwice()
    {
        Camera camera;
        QVERIFY(camera.open());
        StreamLog &log = newLog();
        const int task = DtSdkRealplay(camera.connection, kChannel);
        QCOMPARE(DtSdkSetRealplayCallback(task, &StreamLog::realplay, &log), 1);
        QCOMPARE(DtSdkStartRealplay(task), 0);
        QVERIFY(DtSdkStartRealplay(task) < 0);
        QCOMPARE(MariskTest_CallCount("DtOpenRealplay"), 2);
        QVERIFY(log.waitFrames(3));
        QCOMPARE(DtSdkStopRealplay(task), 1);
        QCOMPARE(camera.sim.openStreams(0), 0);
        QCOMPARE(DtSdkDisConnectDevice(camera.connection), 1);
    }

    // A frame callback is held while another thread stops the live view: the stop waits for
    // it, and after the stop nothing more reaches the caller or the decoder.
    void stopWaitsForRunningCallback()
    {
        Camera camera;
        QVERIFY(camera.open());
        StreamLog &log = newLog();
        const int task = DtSdkRealplay(camera.connection, kChannel);
        QCOMPARE(DtSdkSetRealplayCallback(task, &StreamLog::realplay, &log), 1);
        QCOMPARE(DtSdkSetCodecCallback(task, 1, 0, 0, &StreamLog::picture, &log), 1);
        QCOMPARE(DtSdkStartRealplay(task), 0);
        QVERIFY(log.waitPictures(2));
        log.arm();
        QVERIFY(log.waitHeld());
        std::atomic<bool> stopped { false };
        std::atomic<int> stopResult { 0 };
        std::thread stopper([&] {
            stopResult = DtSdkStopRealplay(task);
            stopped = true;
        });
        QTest::qWait(300);
        const bool stoppedWhileHeld = stopped;
        log.open();
        stopper.join();
        QVERIFY(!stoppedWhileHeld);
        QCOMPARE(stopResult.load(), 1);
        const int frames = log.frames();
        const int inputs = PlevaneTest_CallCount("DtInputData");
        QCOMPARE(PlevaneTest_CallCount("DtCloseCodecObject"), 1);
        QTest::qWait(200);
        QCOMPARE(log.frames(), frames);
        QCOMPARE(PlevaneTest_CallCount("DtInputData"), inputs);
        QCOMPARE(DtSdkDisConnectDevice(camera.connection), 1);
    }

    void stopDuringSlowCallbacks_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("streams");
        QTest::addColumn<int>("callbackMs");
        const QList<QPair<int, const char *>> kinds
            = { { Live, "live view" }, { Playback, "playback" }, { Download, "download" } };
        for (const auto &kind : kinds) {
            QTest::addRow("%s, one stream, 150 ms callbacks", kind.second)
                << kind.first << 1 << 150;
            QTest::addRow("%s, six streams, 100 ms callbacks", kind.second)
                << kind.first << 6 << 100;
        }
    }

    // Frame callbacks slower than the frame rate keep the next frame waiting in the network
    // layer. A stop that begins during a callback still returns soon after that callback, and
    // no further callback of the stream starts, neither while the stop runs nor after it.
    void stopDuringSlowCallbacks()
    {
        QFETCH(int, kind);
        QFETCH(int, streams);
        QFETCH(int, callbackMs);
        // Far below the seconds a stop took while it queued behind the frames, and room enough
        // for a loaded machine: the stop's own work is one exchange with the camera.
        constexpr int limitMs = 1000;
        Camera camera;
        QVERIFY(camera.open());
        Request request(camera.sim.recordFiles(0, kChannel), "cam-slow");
        QList<QPair<int, SlowCallbacks *>> tasks;
        for (int i = 0; i < streams; ++i) {
            SlowCallbacks &log = slowLogs.emplace_back(callbackMs, 2 * limitMs);
            const int task = startStream(kind, camera, request, &log);
            QVERIFY(task >= 0);
            tasks.append({ task, &log });
        }
        // By now frames wait behind every stream's callback.
        for (const auto &task : tasks)
            QVERIFY(task.second->waitCallbacks(4));
        for (const auto &task : tasks) {
            SlowCallbacks &log = *task.second;
            QVERIFY(log.stopBeginsInsideCallback());
            QCOMPARE(stopStream(kind, task.first), 1);
            const qint64 pastMs = log.msPastRunningCallback(SlowCallbacks::Clock::now());
            QVERIFY2(pastMs >= 0, "a callback still ran when the stop returned");
            QVERIFY2(pastMs <= limitMs,
                qPrintable(QStringLiteral("the stop returned %1 ms after the running callback")
                               .arg(pastMs)));
            QVERIFY2(log.callbacksStartedDuringStop() == 0,
                qPrintable(QStringLiteral("%1 callbacks started while the stop ran")
                               .arg(log.callbacksStartedDuringStop())));
        }
        QList<int> counts;
        for (const auto &task : tasks)
            counts.append(task.second->callbacks());
        QTRY_COMPARE(camera.sim.openStreams(0), 0);
        QTest::qWait(100);
        for (int i = 0; i < tasks.size(); ++i)
            QCOMPARE(tasks[i].second->callbacks(), counts[i]);
        QCOMPARE(sdk().TaskCount(), 0);
        QCOMPARE(DtSdkDisConnectDevice(camera.connection), 1);
    }

    void frameCallbackStopsItsTask_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("live view") << int(Live);
        QTest::newRow("playback") << int(Playback);
        QTest::newRow("download") << int(Download);
    }

    // A frame callback may stop its own task, also while the task decodes: the stop answers 1
    // inside the callback, no callback and no decoding follow, the camera's stream is closed
    // and nothing is left behind (the clean-up checks contexts and threads).
    void frameCallbackStopsItsTask()
    {
        QFETCH(int, kind);
        Camera camera;
        QVERIFY(camera.open());
        Request request(camera.sim.recordFiles(0, kChannel), "cam-self");
        SelfStop &stopper = selfStops.emplace_back(kind);
        StreamLog &pictures = newLog();
        const int task = startStream(kind, camera, request, &stopper, [&](int created) {
            stopper.task = created;
            DtSdkSetCodecCallback(created, 1, 0, 0, &StreamLog::picture, &pictures);
        });
        QVERIFY(task >= 0);
        QTRY_COMPARE(stopper.stopResult.load(), 1);
        QTRY_COMPARE(camera.sim.openStreams(0), 0);
        const int inputs = PlevaneTest_CallCount("DtInputData");
        QCOMPARE(PlevaneTest_CallCount("DtCloseCodecObject"), 1);
        QTest::qWait(200);
        QCOMPARE(stopper.frames.load(), 3);
        QCOMPARE(PlevaneTest_CallCount("DtInputData"), inputs);
        QCOMPARE(stopStream(kind, task), -1);
        QCOMPARE(sdk().TaskCount(), 0);
        QCOMPARE(DtSdkDisConnectDevice(camera.connection), 1);
    }

    // A recording made from the live view holds whole clip frames from a key frame on; it plays
    // as a file to its end with every recorded picture decoded, and gives its first picture.
    void recordingFromLiveView()
    {
        // Play windows and file play have display modules of their own.
        QCOMPARE(DtSdkRegisterPlevanePlugin(0, 0, "Jessamor.dll"), 1);
        QCOMPARE(DtSdkRegisterPlevanePlugin(13, 1, "Jessamor.dll"), 1);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("live.264")));
        Camera camera;
        QVERIFY(camera.open());
        StreamLog &live = newLog();
        const int task = DtSdkRealplay(camera.connection, kChannel);
        QCOMPARE(DtSdkSetRealplayCallback(task, &StreamLog::realplay, &live), 1);
        QCOMPARE(DtSdkSetCodecCallback(task, 1, 0, 0, &StreamLog::picture, &live), 1);
        QCOMPARE(DtSdkStartRealplay(task), 0);
        QVERIFY(live.waitPictures(2));
        DT_RECORD_PARAM params {};
        std::strcpy(params.path, path.constData());
        QVERIFY(DtSdkStartRecord(task, &params) >= 0);
        // Past at least one key frame (one a second).
        QVERIFY(live.waitFrames(live.frames() + 50));
        QVERIFY(DtSdkStopRecord(task) >= 0);
        QCOMPARE(DtSdkStopRealplay(task), 1);
        QCOMPARE(DtSdkDisConnectDevice(camera.connection), 1);

        QFile file(QString::fromLocal8Bit(path));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const int recorded = clipFramesIn(file.readAll(), camera.sim.clip(0));
        QVERIFY2(recorded >= 20, qPrintable(QString::number(recorded)));

        QWidget widget;
        widget.resize(320, 240);
        widget.show();
        const int window = DtSdkCreateWindow(reinterpret_cast<uintptr_t>(&widget));
        QVERIFY(window >= 0);
        StreamLog &played = newLog();
        // The file plays as soon as its export starts it: the callbacks go on while the export
        // holds the new task, right after its decoder opened and before it starts.
        PlevaneTest_SetObserver(
            [](const char *call, int, int, void *user) {
                if (std::strcmp(call, "DtOpenCodecObject") != 0)
                    return;
                for (int handle = 0; handle < 4096; ++handle) {
                    if (sdk().FindTask(handle)) {
                        DtSdkSetCodecCallback(handle, 1, 0, 0, &StreamLog::picture, user);
                        DtSdkSetPlayerPositionCallback(handle, &StreamLog::position, user);
                    }
                }
            },
            &played);
        const int player = DtSdkStartPlayFile(path.constData(), 13, window);
        PlevaneTest_SetObserver(nullptr, nullptr);
        QVERIFY(player >= 0);
        // Paced at the stream's 25 pictures a second; the position reaches the file's end.
        QVERIFY(played.waitPictures(recorded));
        QVERIFY(played.waitEnd());
        QTest::qWait(100);
        QCOMPARE(played.pictures(), recorded);
        QCOMPARE(played.badPictures(), 0);
        QCOMPARE(DtSdkStopPlayFile(player), 1);
        QCOMPARE(DtSdkDestroyWindow(window), 1);

        const int key[2] = { 13, 1 };
        QVERIFY(DtSdkSnapshotFromFile(key, path.constData()) >= 0);
        const QImage first(QString::fromLocal8Bit(path + ".png"));
        QCOMPARE(first.size(), QSize(320, 240));
    }

    // The frame callbacks change while frames flow (a race without the task's mutex, for the
    // ThreadSanitizer build): each frame goes to one of them, none is lost.
    void callbackChangedWhileStreaming()
    {
        Camera camera(QStringLiteral("h264"), 60);
        QVERIFY(camera.open());
        StreamLog &first = newLog();
        StreamLog &second = newLog();
        const int task = DtSdkRealplay(camera.connection, kChannel);
        QCOMPARE(DtSdkSetRealplayCallback(task, &StreamLog::realplay, &first), 1);
        QCOMPARE(DtSdkStartRealplay(task), 0);
        QVERIFY(first.waitFrames(1));
        for (int i = 0; i < 60; ++i) {
            StreamLog &log = i % 2 ? first : second;
            QCOMPARE(DtSdkSetRealplayCallback(task, &StreamLog::realplay, &log), 1);
            QTest::qWait(10);
        }
        QTRY_VERIFY(camera.caughtUp(first, &second));
        QCOMPARE(DtSdkStopRealplay(task), 1);
        QVERIFY(second.frames() > 0);
        QCOMPARE(DtSdkDisConnectDevice(camera.connection), 1);
    }

    // A playback nobody stopped is stopped on the camera when the library ends.
    void playbackEndedWithoutStop()
    {
        Camera camera;
        QVERIFY(camera.open());
        Request request(camera.sim.recordFiles(0, kChannel), "cam-left");
        StreamLog &log = newLog();
        const int task = DtSdkPlayback(camera.connection, kChannel, &request.request);
        QCOMPARE(DtSdkSetPlaybackCallback(task, &StreamLog::playback, &log), 1);
        QCOMPARE(DtSdkStartPlayback(task), 0);
        QVERIFY(log.waitFrames(2));
        TraceRecorder traces;
        QCOMPARE(BrisaroCleanup(), 1);
        QCOMPARE(MariskTest_CallCount("DtPlaybackStop"), 1);
        QTRY_VERIFY(!camera.lastStream().open);
        int lines = 0;
        for (const ClientSDK::TraceLine &line : traces.lines())
            lines += line.function == "ClientSDK::CTaskObject::StopPlayback";
        QCOMPARE(lines, 3);
    }

    // A download nobody stopped is stopped on the device before its channel context goes.
    void downloadEndedWithoutStop()
    {
        Camera camera;
        QVERIFY(camera.open());
        Request request(camera.sim.recordFiles(0, kChannel), "cam-left");
        StreamLog &log = newLog();
        const int task = DtSdkDownload(camera.connection, kChannel, &request.request);
        QCOMPARE(DtSdkSetDownloadCallback(task, &StreamLog::download, &log), 1);
        QCOMPARE(DtSdkStartDownload(task), 0);
        QVERIFY(log.waitFrames(2));
        QCOMPARE(BrisaroCleanup(), 1);
        QCOMPARE(MariskTest_CallCount("DtDownloadStop"), 1);
        QTRY_VERIFY(!camera.lastStream().open);
    }
};

ORVANE_TEST_MAIN(TestSdkStreams)
#include "tst_sdkstreams.moc"
