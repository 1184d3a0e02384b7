// Decoding tasks, local play, local recording, the data rate and the key-frame gate: the classes
// behind the exports linked in directly, the decoders real (Plevane), fed from clipmaker's clips.

#include "../platform/plevane/plevanefixture.h"
#include "brisaro.h"
#include "cclientsdk.h"
#include "cdatarate.h"
#include "clipencoder.h"
#include "ctaskobject.h"
#include "keyframegate.h"
#include "marisk.h"
#include "mediaclip.h"
#include "mutexobject.h"
#include "plevane.h"
#include "tempdataroot.h"
#include "testmain.h"
#include "torvane.h"
#include "tracerecorder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMutex>
#include <QRandomGenerator>
#include <QThread>
#include <QWidget>
#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

using ClientSDK::CClientSdk;
using ClientSDK::CDataRate;
using ClientSDK::CReferenceHolder;
using ClientSDK::CSdkPlayWindow;
using ClientSDK::CTaskObject;
using ClientSDK::KeyFrameGathered;
using ClientSDK::TraceStream;
using PlevaneFixture::frameOf;
using PlevaneFixture::showsQuadrants;
using TestSupport::TempDataRoot;

// QVariant must know the type before QtTest can keep a codec in a data table: addColumn and QFETCH
// of MediaClip::Codec depend on this.
Q_DECLARE_METATYPE(MediaClip::Codec)

namespace {

// The one instance the exports work on as well: a task made through it here can be driven by its
// handle with the DtSdk calls.
CClientSdk &sdk()
{
    return CClientSdk::instance();
}

// A file that does not open reads as empty, so a comparison with the expected bytes fails in the
// test instead of here.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

DT_RECORD_PARAM recordParams(const QString &path)
{
    DT_RECORD_PARAM params {};
    const QByteArray bytes = QFile::encodeName(path);
    // At most 1023 bytes are copied into the zeroed struct. A shorter path is followed by the
    // zeros of the initialiser, a longer one is cut off.
    std::memcpy(params.path, bytes.constData(), size_t(qMin<qsizetype>(bytes.size(), 1023)));
    return params;
}

// What a task's callbacks saw; the static functions are the callbacks, the log their user word.
struct TaskLog
{
    // The counters are atomic because the decoder's thread raises them while the test's thread
    // polls them.
    std::atomic<int> realplay { 0 };
    std::atomic<int> playback { 0 };
    std::atomic<int> download { 0 };
    std::atomic<int> pictures { 0 };
    std::atomic<int> goodPictures { 0 }; // 320x240 RGB32 showing the quadrant colours
    std::atomic<int> lastPosition { -1 };
    std::atomic<qint64> lastNumber { 0 }; // the decoder's number of the last picture
    // Plain int: tests set it before the first frame and leave it alone afterwards.
    int playbackResult = 0;
    // Runs inside the live-view callback, so inside the task's InputData; a test uses it to stop a
    // task from within.
    std::function<void()> onRealplay;
    std::function<void()> onPicture; // on the decoder's thread, before the picture is counted

    static void realplayFrame(DT_FRAME_INFO *, void *user)
    {
        auto *log = static_cast<TaskLog *>(user);
        ++log->realplay;
        // Called after the count, so a callback that stops its own task is still seen as one call.
        if (log->onRealplay)
            log->onRealplay();
    }
    static int playbackFrame(DT_FRAME_INFO *, void *user)
    {
        auto *log = static_cast<TaskLog *>(user);
        ++log->playback;
        return log->playbackResult;
    }
    static void downloadFrame(int, DT_FRAME_INFO *, void *user)
    {
        ++static_cast<TaskLog *>(user)->download;
    }
    // The value carries the address of a PLEVANE_PICTURE. The record is read only during the call,
    // and nothing of it is kept but its number.
    static void picture(int, intptr_t value, void *user)
    {
        auto *log = static_cast<TaskLog *>(user);
        const auto *record = reinterpret_cast<const PLEVANE_PICTURE *>(value);
        // A picture without data, or of another format or size, is still counted in pictures but
        // not in goodPictures, so comparing the two counts shows a wrong picture.
        if (record->data && record->format == PLEVANE_PICTURE_RGB32 && record->width == 320
            && record->height == 240) {
            // The image wraps the decoder's buffer without copying it; the stride is passed
            // because a row may be longer than its 320 pixels.
            const QImage image(
                record->data, record->width, record->height, record->stride, QImage::Format_RGB32);
            if (showsQuadrants(image))
                ++log->goodPictures;
        }
        if (log->onPicture)
            log->onPicture();
        log->lastNumber = record->number;
        // Counted last: a test that has waited for this number can read goodPictures and
        // lastNumber at once and find them up to date.
        ++log->pictures;
    }
    static void position(int perMille, void *user)
    {
        static_cast<TaskLog *>(user)->lastPosition = perMille;
    }
    // Does nothing and ignores its user word, so tests may pass it any log or nullptr.
    static void draw(intptr_t, void *) { }
};

// A play window of the registry over a widget, made and destroyed as the window exports do.
class TestWindow
{
public:
    // The plug-in for (0, 0) is looked up here, so startSdk() must run before a TestWindow is
    // made.
    explicit TestWindow(QWidget *widget)
    {
        m_window = sdk().CreateWindow();
        WINDOW_CONTEXT *context = Alloc_WINDOW_CONTEXT(reinterpret_cast<uintptr_t>(widget));
        context->displayModuleId = sdk().FindPlevanePlugin(0, 0);
        // Without a widget the play window is skipped, but the context is still stored: such a
        // window serves tasks that play without drawing.
        if (widget && DtCreatePlayWindow(context) < 0)
            qWarning("play window refused");
        // The context is complete before it is stored, and it is stored under the window's mutex,
        // so no holder of that mutex finds it half filled.
        ThreadLib::MutexObject lock(m_window->m_mutex);
        m_window->m_context = context;
    }
    ~TestWindow() { destroy(); }
    int handle() const { return m_window ? m_window->m_id : -1; }
    CSdkPlayWindow *get() const { return m_window.get(); }
    // May be called early, by a test that counts contexts afterwards. It empties the holder, so
    // the destructor's second call does nothing and handle() gives -1.
    void destroy()
    {
        if (!m_window)
            return;
        {
            // The inner block releases the mutex before the window is removed and the last
            // reference dropped here; otherwise the lock could outlive the mutex it holds.
            ThreadLib::MutexObject lock(m_window->m_mutex);
            DtDestoryPlayWindow(m_window->m_context);
            Free_WINDOW_CONTEXT(m_window->m_context);
            m_window->m_context = nullptr;
        }
        sdk().RemoveWindow(m_window->m_id);
        m_window.reset();
    }

private:
    CReferenceHolder<CSdkPlayWindow> m_window;
};

// Tests compare with exact numbers, counted from the reset that init() does before each test and
// each data row.
int calls(const char *call)
{
    return PlevaneTest_CallCount(call);
}

// Blocks the observed call on the thread that made it until released.
struct CallGate
{
    std::mutex mutex;
    std::condition_variable changed;
    // Set before the observer is installed, since observe() runs on other threads; nullptr holds
    // no call and only records the sequence.
    const char *call = nullptr;
    bool blocking = false; // a call is held
    // Stays true once set, so later calls of the same name pass straight through.
    bool released = false;
    QStringList sequence; // every observed call, in order

    static void observe(const char *call, int, int, void *user)
    {
        auto *gate = static_cast<CallGate *>(user);
        std::unique_lock<std::mutex> lock(gate->mutex);
        // Recorded before the call may be held, so the sequence shows the order in which calls
        // began, not the order in which they ended.
        gate->sequence.append(QString::fromLatin1(call));
        if (!gate->call || std::strcmp(call, gate->call) != 0 || gate->released)
            return;
        gate->blocking = true;
        gate->changed.notify_all();
        // Waiting gives up the mutex, so other threads can still record their calls and release()
        // can get in. The predicate covers spurious wake-ups.
        gate->changed.wait(lock, [&] { return gate->released; });
    }
    bool waitBlocking()
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The time limit turns a call that does not come into a false result instead of a test
        // that hangs.
        return changed.wait_for(lock, std::chrono::seconds(10), [&] { return blocking; });
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
        changed.notify_all();
    }
};

} // namespace

// Qt Test runs the private slots in the order of their declaration; a slot ending in _data fills
// the table for its namesake, which then runs once a row.
class TestSdkDecoding : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dataRate_data();
    void dataRate();
    void clockIsMonotonicFromOne();
    void keyFrameGate_data();
    void keyFrameGate();
    void keyFrameGateCapsWhatItGathers();
    void recordingStartsAtTheClipsFirstKeyFrame_data();
    void recordingStartsAtTheClipsFirstKeyFrame();
    void recordingTaskCloses();

    void dataPath_data();
    void dataPath();
    void callbackStoppingItsTaskEndsThePath();
    void decoderControlsWaitForTheDecoder();
    void playerMessagesReachTheConnectionsEventCallback();
    void recordingOfADecodingTask_data();
    void recordingOfADecodingTask();
    void badArgumentsLeaveNoTask();
    void setPlayWindowDropsTheWindowItReplaces();

    void streamPlayDecodesEveryPicture_data();
    void streamPlayDecodesEveryPicture();
    void filePlayDecodesEveryPictureToTheEnd();
    void snapshotFromFile();

    void stopWaitsForAFrameInProgress();
    void rateReadWhileFramesFlow();
    void recordStartRacesStop();
    void callbacksChangeWhileTheQueueIsFull();
    void randomBytes();

private:
    void startSdk();
    // Lives from init() to cleanup(), so every test and every row has an empty directory of its
    // own.
    TempDataRoot *m_temp = nullptr;
};

void TestSdkDecoding::startSdk()
{
    QCOMPARE(DtInitClientSDK(), 1);
    // Only the pair (0, 0) is registered here; tests that play a byte stream add (0, 9)
    // themselves.
    QCOMPARE(DtSdkRegisterPlevanePlugin(0, 0, "Jessamor.dll"), 1);
}

void TestSdkDecoding::init()
{
    // Clears the call counts left by the test before.
    PlevaneTest_Reset();
    m_temp = new TempDataRoot;
}

void TestSdkDecoding::cleanup()
{
    // First of all: the observer's gate is a local of the test and is already gone here, while the
    // clean-up below may still close decoders.
    PlevaneTest_SetObserver(nullptr, nullptr);
    PlevaneTest_FailOpen(0);
    // Does not run for tests that never started the SDK or have cleaned up themselves.
    while (sdk().IsStarted())
        QCOMPARE(BrisaroCleanup(), 1);
    // Only after the SDK is down, since a recorder still open until then has its file in this
    // directory.
    delete m_temp;
    m_temp = nullptr;
    // Checked after every test, so a leaked context or thread fails the test that left it and not
    // a later one.
    QCOMPARE(Torvane_LiveContexts(), 0);
    QCOMPARE(Marisk_LiveThreads(), 0);
    QCOMPARE(Plevane_LiveThreads(), 0);
}

// ---- The data rate, driven with chosen times ----

struct Burst
{
    // Frame i is added at from + i * step: { 1, 100, 50, 1000 } puts its last frame at 1 + 49 *
    // 100 = 4901.
    uint32_t from; // ms of the first frame
    uint32_t step; // ms between frames
    int count;
    uint32_t bytes; // a frame
};
// Needed for the column of bursts, as for the codec above.
Q_DECLARE_METATYPE(QList<Burst>)

void TestSdkDecoding::dataRate_data()
{
    QTest::addColumn<QList<Burst>>("bursts");
    QTest::addColumn<uint>("readAt");
    QTest::addColumn<float>("rate");
    QTest::addColumn<uint>("total");
    QTest::addColumn<int>("elapsed");

    // 1,000 bytes every 100 ms for 5 s; the last frame at 4,900 ms after the first (at 1).
    const QList<Burst> steady { { 1, 100, 50, 1000 } };
    // Ten frames of 1,000 bytes a second give the rate of 10,000; 50 frames give the total; the
    // elapsed time counts from the first frame, 4902 - 1 = 4901.
    QTest::newRow("steady, read at once") << steady << 4902u << 10000.0f << 50000u << 4901;
    QTest::newRow("steady, 2.999 s after the last")
        << steady << 7900u << 10000.0f << 50000u << 7899;
    // The edge of the window: the last frame is at 4901, so a read at 7900 is 2,999 ms later and
    // keeps the rate, while 7901 is 3,000 ms later and gives 0. Total and elapsed time are kept in
    // both cases.
    QTest::newRow("steady, 3 s after the last") << steady << 7901u << 0.0f << 50000u << 7900;
    // Seconds 0, 1, 2 carry 10, 20 and 30 kB; a frame in second 7 puts second 2's sum into
    // bucket 7 mod 3 = 1; bucket 2 keeps second 1's, bucket 0 nothing.
    const QList<Burst> gap {
        { 1001, 100, 10, 1000 },
        { 2001, 100, 10, 2000 },
        { 3001, 100, 10, 3000 },
        { 8001, 0, 1, 500 },
    };
    // The rate is (20,000 + 30,000 + 0) / 3; the 500 bytes belong to the second still running and
    // count only in the total, 60,500. Elapsed is 8002 - 1001 = 7001.
    QTest::newRow("gap") << gap << 8002u << 50000.0f / 3.0f << 60500u << 7001;
    // Without a first frame there is nothing to count from, so the elapsed time is 0 even when
    // read at 5000.
    QTest::newRow("no data") << QList<Burst>() << 5000u << 0.0f << 0u << 0;
}

void TestSdkDecoding::dataRate()
{
    QFETCH(QList<Burst>, bursts);
    QFETCH(uint, readAt);
    QFETCH(float, rate);
    QFETCH(uint, total);
    QFETCH(int, elapsed);
    CDataRate accounting;
    for (const Burst &burst : bursts) {
        for (int i = 0; i < burst.count; ++i)
            accounting.Add(burst.from + uint32_t(i) * burst.step, burst.bytes);
    }
    const CDataRate::Reading reading = accounting.Read(readAt);
    // QCOMPARE allows a small relative error between floats, so 50,000 / 3 need not match bit for
    // bit.
    QCOMPARE(reading.rate, rate);
    QCOMPARE(reading.total, total);
    QCOMPARE(reading.elapsed, elapsed);
}

void TestSdkDecoding::clockIsMonotonicFromOne()
{
    // A clock of CPU time would hardly move while the process sleeps.
    const uint32_t before = CDataRate::Now();
    // 0 is not an accepted time, even for a read right after the start of the process.
    QVERIFY(before >= 1);
    QThread::msleep(120);
    const uint32_t after = CDataRate::Now();
    // The bound is 10 ms below the sleep to allow for a coarse clock. There is no upper bound, as
    // a busy machine may sleep longer.
    QVERIFY2(after - before >= 110, qPrintable(QString::number(after - before)));
}

// ---- The key-frame gate on byte arrays ----

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// H.264 units with four-byte start codes.
const QByteArray sps = hex("0000000167640016aca1");
// The low five bits of the byte after the start code are the unit's type: 0x67 gives 7 (SPS), 0x68
// gives 8 (PPS), 0x06 gives 6 (SEI), 0x65 gives 5 (IDR) and 0x41 gives 1 (slice). Below, mid(1)
// drops one zero and leaves a three-byte start code.
const QByteArray pps = hex("0000000168ee3cb0");
const QByteArray sei = hex("0000000106050102");
const QByteArray idr = hex("0000000165888480");
const QByteArray slice = hex("0000000141e00102");

} // namespace

void TestSdkDecoding::keyFrameGate_data()
{
    // The H.264 rows use code 0x60 and the H.265 rows 0x96.
    QTest::addColumn<int>("codec");
    QTest::addColumn<QList<QByteArray>>("frames");
    QTest::addColumn<QList<bool>>("opens"); // the gate's answer to each frame
    QTest::addColumn<QByteArray>("gathered");

    // The sets of the first frame are kept until the IDR of the second opens the gate. The slice
    // behind the IDR is not gathered, because gathering ends with the IDR.
    QTest::newRow("sets, then SEI, IDR and a slice")
        << 0x60 << QList<QByteArray> { sps + pps, sei + idr + slice } << QList<bool> { false, true }
        << sps + pps + sei + idr;
    // Slices neither open the gate nor leave anything behind, whether alone or two in a frame.
    QTest::newRow("slices only") << 0x60 << QList<QByteArray> { slice, slice + slice }
                                 << QList<bool> { false, false } << QByteArray();
    // Repeated sets are appended, not replaced: a set that came twice is written twice.
    QTest::newRow("two SPS both kept") << 0x60 << QList<QByteArray> { sps, sps + idr }
                                       << QList<bool> { false, true } << sps + sps + idr;
    // The IDR keeps its four-byte code: the zero before 000001 belongs to the IDR and must not be
    // counted to the end of the SPS.
    QTest::newRow("three-byte code at the start") << 0x60 << QList<QByteArray> { sps.mid(1) + idr }
                                                  << QList<bool> { true } << sps.mid(1) + idr;
    QTest::newRow("three-byte codes between units")
        << 0x60 << QList<QByteArray> { sps + pps.mid(1) + sei.mid(1) + idr.mid(1) }
        << QList<bool> { true } << sps + pps.mid(1) + sei.mid(1) + idr.mid(1);
    // A slice is dropped without taking bytes of the unit behind it, whether that unit starts with
    // a three-byte or a four-byte code.
    QTest::newRow("slice skipped between sets")
        << 0x60 << QList<QByteArray> { slice + pps.mid(1) + slice.mid(1) + idr }
        << QList<bool> { true } << pps.mid(1) + idr;
    const QByteArray vps = hex("0000000140010c01ffff");
    // In H.265 the type is in bits 1 to 6 of the header: 0x40 is type 32, a VPS, and 0x26 is type
    // 19, an IDR. The IDR without a VPS in front does not open the gate; the frame led by a VPS
    // does and is gathered whole.
    QTest::newRow("h265 VPS-led frame") << 0x96 << QList<QByteArray> { hex("0000000126010a"), vps }
                                        << QList<bool> { false, true } << vps;
    // The same VPS header, but six bytes are too few for the gate.
    QTest::newRow("h265 six bytes")
        << 0x96 << QList<QByteArray> { vps.left(6) } << QList<bool> { false } << QByteArray();
    // The frames would open the gate under 0x60 and 0x96; under a code the gate does not know they
    // are neither accepted nor gathered.
    QTest::newRow("other codec") << 0x61 << QList<QByteArray> { sps + pps + idr, vps }
                                 << QList<bool> { false, false } << QByteArray();
    // None of these has a header byte behind a start code: some end inside the code, some right
    // after it, and in the last one the code closes the frame.
    QTest::newRow("short and truncated")
        << 0x60
        << QList<QByteArray> { QByteArray(), hex("00"), hex("0000"), hex("000001"), hex("00000001"),
               hex("000000"), hex("6700000001") }
        << QList<bool> { false, false, false, false, false, false, false } << QByteArray();
    // The shortest frame that opens the gate: three bytes of start code and the IDR's header, with
    // no payload.
    QTest::newRow("four bytes: code and IDR header")
        << 0x60 << QList<QByteArray> { hex("00000165") } << QList<bool> { true } << hex("00000165");
}

void TestSdkDecoding::keyFrameGate()
{
    QFETCH(int, codec);
    QFETCH(QList<QByteArray>, frames);
    QFETCH(QList<bool>, opens);
    QFETCH(QByteArray, gathered);
    // One state for all frames of a row, as the gate gathers across calls.
    KeyFrameGathered state;
    for (int i = 0; i < frames.size(); ++i) {
        // Each frame in a buffer of its own size: a read past it shows under ASan.
        const QByteArray &bytes = frames.at(i);
        std::vector<uint8_t> exact(bytes.begin(), bytes.end());
        // An empty vector may give a null pointer, so an empty frame is passed as a valid address
        // with length 0.
        const bool open = ClientSDK::keyFrameGate(uint8_t(codec),
            exact.empty() ? reinterpret_cast<const uint8_t *>("") : exact.data(), exact.size(),
            state);
        QCOMPARE(open, opens.at(i));
    }
    // Every unit keeps its own start code whole.
    size_t at = 0;
    // Walks the gathered bytes by the recorded unit sizes. A size off by one would make the next
    // unit start beside its code.
    for (const size_t unit : state.units) {
        const QByteArray head = QByteArray(reinterpret_cast<const char *>(state.bytes.data()) + at,
            qsizetype(qMin<size_t>(unit, 4)));
        QVERIFY2(head.startsWith(hex("000001")) || head.startsWith(hex("00000001")),
            head.toHex().constData());
        at += unit;
    }
    // The sizes add up to all the bytes, with no rest left and no overrun.
    QCOMPARE(at, state.bytes.size());
    QCOMPARE(QByteArray(
                 reinterpret_cast<const char *>(state.bytes.data()), qsizetype(state.bytes.size())),
        gathered);
}

void TestSdkDecoding::keyFrameGateCapsWhatItGathers()
{
    // A source that never sends a key frame: 100 KiB SEI units, one a frame.
    QByteArray big = hex("0000000106");
    // One unit is 5 + 102,400 = 102,405 bytes, and thirty of them are about 3 MB. The filler 0x55
    // cannot form a start code, so each frame stays one unit.
    big.append(100 * 1024, char(0x55));
    KeyFrameGathered state;
    for (int i = 0; i < 30; ++i) {
        QByteArray frame = big;
        // Byte 6 lies in the payload with 0x55 on both sides, so even the values 0 and 1 do not
        // make a start code.
        frame[6] = char(i); // tells the units apart
        QVERIFY(!ClientSDK::keyFrameGate(0x60, reinterpret_cast<const uint8_t *>(frame.constData()),
            size_t(frame.size()), state));
        // Checked after each frame: the limit holds while gathering and not just at the end.
        QVERIFY(state.bytes.size() <= ClientSDK::keyFrameGatherCap);
    }
    // The newest units stay, whole and in order; then the IDR joins them.
    QVERIFY(ClientSDK::keyFrameGate(
        0x60, reinterpret_cast<const uint8_t *>(idr.constData()), size_t(idr.size()), state));
    // The expected number is how many whole units fit under the limit, since units are dropped
    // whole, never cut.
    const size_t unit = size_t(big.size());
    const size_t kept = ClientSDK::keyFrameGatherCap / unit;
    QCOMPARE(state.bytes.size(), kept * unit + size_t(idr.size()));
    QCOMPARE(state.units.size(), kept + 1);
    // The units are numbered 0 to 29 and the last ones survive: if ten were kept, the first would
    // be number 20 and the last number 29.
    QCOMPARE(int(state.bytes[6]), 30 - int(kept));
    QCOMPARE(int(state.bytes[(kept - 1) * unit + 6]), 29);
    // The IDR stands at the very end, behind the units kept.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(state.bytes.data()) + state.bytes.size()
                     - size_t(idr.size()),
                 idr.size()),
        idr);
}

// ---- Local recording through the exports ----

void TestSdkDecoding::recordingStartsAtTheClipsFirstKeyFrame_data()
{
    QTest::addColumn<MediaClip::Codec>("codec");
    QTest::newRow("h264") << MediaClip::Codec::H264;
    QTest::newRow("h265") << MediaClip::Codec::H265;
}

// Works out the expected file from the clip on its own, then feeds the same frames through the
// exports and compares the bytes.
void TestSdkDecoding::recordingStartsAtTheClipsFirstKeyFrame()
{
    QFETCH(MediaClip::Codec, codec);
    startSdk();
    const MediaClip clip = PlevaneFixture::clip(codec);
    const QString path = m_temp->filePath(QStringLiteral("recording.%1").arg(int(codec)));
    const DT_RECORD_PARAM params = recordParams(path);
    const int task = DtSdkCreateRecord(&params);
    QVERIFY(task >= 0);

    // What the file must hold: fed from frame 10, the recording begins at the next key frame.
    constexpr int from = 10;
    QByteArray expected;
    int first = -1;
    // Starts at frame 10, so the clip's opening key frame is out of reach and the recorder has to
    // wait for the next one.
    for (int i = from; i < clip.frameCount() && first < 0; ++i) {
        const QByteArray &data = clip.frame(i).data;
        if (codec == MediaClip::Codec::H265) {
            // The mask 0x7E takes the type bits of the H.265 header, and 0x40 there is a VPS. Such
            // a frame is taken whole below, so nothing is gathered on the way.
            if (data.size() > 6 && (uint8_t(data[4]) & 0x7E) == 0x40)
                first = i;
            continue;
        }
        for (const MediaClip::Unit &unit : MediaClip::units(data, codec)) {
            // Types 5 to 8 are IDR, SEI, SPS and PPS. Those seen in frames before the key frame
            // are kept too, as the gate gathers them across frames.
            if (unit.type >= 5 && unit.type <= 8)
                expected += data.mid(unit.offset, unit.size);
            // Ends at the IDR: units behind it in the same frame are not expected in the file,
            // just as the gate does not gather them.
            if (unit.type == 5) {
                first = i;
                break;
            }
        }
    }
    // At least one frame must come before the key frame, or the refusals checked below would not
    // be tried.
    QVERIFY(first > from);
    QVERIFY(clip.frame(first).key);
    if (codec == MediaClip::Codec::H265)
        expected = clip.frame(first).data;
    // Once the recording runs, later frames go into the file whole, whatever units they hold.
    for (int i = first + 1; i < clip.frameCount(); ++i)
        expected += clip.frame(i).data;

    for (int i = from; i < clip.frameCount(); ++i) {
        DT_FRAME_INFO frame = frameOf(clip.frame(i).data, clip.codecCode());
        // While the recorder waits for the key frame each call reports -1, even if it has gathered
        // something from the frame; from the key frame on the result is 0.
        QCOMPARE(DtSdkInputRecordData(task, &frame), i < first ? -1 : 0);
    }
    // Closed before the file is read, so that all that was written is in it.
    QCOMPARE(DtSdkCloseRecord(task), 1);
    QCOMPARE(readAll(path), expected);
}

void TestSdkDecoding::recordingTaskCloses()
{
    startSdk();
    const MediaClip clip = PlevaneFixture::clip(MediaClip::Codec::H264);
    const DT_RECORD_PARAM params = recordParams(m_temp->filePath(QStringLiteral("closed")));
    const int task = DtSdkCreateRecord(&params);
    DT_FRAME_INFO frame = frameOf(clip.frame(0).data, clip.codecCode());
    // Frame 0 is a key frame, so the recorder takes it at once.
    QCOMPARE(DtSdkInputRecordData(task, &frame), 0);
    QCOMPARE(DtSdkInputRecordData(task, nullptr), -1);
    QCOMPARE(DtSdkCloseRecord(task), 1);
    // The handle is spent after the first close: a second close and a further frame are both
    // refused, and the count below shows that the recorder was closed once.
    QCOMPARE(DtSdkCloseRecord(task), -1);
    QCOMPARE(DtSdkInputRecordData(task, &frame), -1);
    QCOMPARE(calls("DtCloseRecordObject"), 1);
    QCOMPARE(sdk().TaskCount(), 0);

    // A recording task left open is closed as a recorder by the clean-up.
    const int open = DtSdkCreateRecord(&params); // the file exists: the recorder refuses frames
    // An existing file does not prevent the task; the refusal shows only when a frame comes.
    QVERIFY(open >= 0);
    QCOMPARE(DtSdkInputRecordData(open, &frame), -1);
    QCOMPARE(BrisaroCleanup(), 1);
    // From 1 to 2: the clean-up closed the open task with the recorder's call, and the count of
    // decoder closes stays 0.
    QCOMPARE(calls("DtCloseRecordObject"), 2);
    QCOMPARE(calls("DtCloseCodecObject"), 0);
}

// ---- The data path ----

void TestSdkDecoding::dataPath_data()
{
    QTest::addColumn<bool>("window"); // a play window set before the first frame
    // A decoded-frame callback is one of the reasons for which a live view opens a decoder.
    QTest::addColumn<bool>("codecCallback");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("failOpen");
    QTest::addColumn<bool>("closing"); // the task was stopped before the frames
    QTest::addColumn<int>("opens"); // decoders opened
    QTest::addColumn<int>("refresh"); // DtSdkRefreshWindow afterwards: 0 only with a play window

    // Without a window or a callback nobody wants pictures: the frames go to the task's callbacks,
    // and no decoder is opened.
    QTest::newRow("live view, nothing decodes")
        << false << false << int(CTaskObject::TypeRealplay) << false << false << 0 << -1;
    QTest::newRow("decoded-frame callback")
        << false << true << int(CTaskObject::TypeRealplay) << false << false << 1 << -1;
    QTest::newRow("window set before the first frame")
        << true << false << int(CTaskObject::TypeRealplay) << false << false << 1 << 0;
    // Stream play decodes for its type alone, with neither window nor callback.
    QTest::newRow("stream play") << false << false << int(CTaskObject::TypePlayStream) << false
                                 << false << 1 << -1;
    // One open although it fails: calls are counted, not successes. Thirty frames bring no second
    // attempt.
    QTest::newRow("open fails") << false << true << int(CTaskObject::TypeRealplay) << true << false
                                << 1 << -1;
    QTest::newRow("stopped") << false << true << int(CTaskObject::TypeRealplay) << false << true
                             << 0 << -1;
}

void TestSdkDecoding::dataPath()
{
    QFETCH(bool, window);
    QFETCH(bool, codecCallback);
    QFETCH(int, type);
    QFETCH(bool, failOpen);
    QFETCH(bool, closing);
    QFETCH(int, opens);
    QFETCH(int, refresh);
    startSdk();
    TraceRecorder traces;
    QWidget widget;
    widget.resize(320, 240);
    widget.show();
    // Declared after the widget and so destroyed before it: the play window is gone before the
    // widget it draws on.
    TestWindow play(window ? &widget : nullptr);
    const MediaClip clip = PlevaneFixture::clip(MediaClip::Codec::H264);
    TaskLog log;
    // Any value but 0 and -1 will do: it must be told apart from the decoder's result and from a
    // refusal.
    log.playbackResult = 7;

    CReferenceHolder<CTaskObject> task = sdk().CreateTask(type);
    const int handle = task->GetID();
    {
        ThreadLib::MutexObject lock(task->m_mutex);
        task->m_realplayCallback = &TaskLog::realplayFrame;
        task->m_realplayUser = &log;
        task->m_playbackCallback = &TaskLog::playbackFrame;
        task->m_playbackUser = &log;
        task->m_downloadCallback = &TaskLog::downloadFrame;
        task->m_downloadUser = &log;
        // Only the flag is set, with no release of resources, so the callbacks stay in place and
        // the checks below show which of them a closing task still calls.
        task->m_closing = closing;
    }
    // A closing task takes no new callback, hence the -1.
    if (codecCallback)
        QCOMPARE(DtSdkSetCodecCallback(handle, 1, 0, 0, &TaskLog::picture, &log), closing ? -1 : 1);
    if (window)
        QCOMPARE(DtSdkSetPlayWindow(handle, play.handle()), 1);
    PlevaneTest_FailOpen(failOpen ? 1 : 0);

    constexpr int frames = 30;
    qint64 bytes = 0;
    for (int i = 0; i < frames; ++i) {
        DT_FRAME_INFO frame = frameOf(clip.frame(i).data, clip.codecCode());
        bytes += clip.frame(i).data.size();
        const int result = task->InputData(&frame);
        // The playback callback's result, or the decoder's when the task decodes.
        const int expected = closing ? -1 : opens && !failOpen ? 0 : failOpen && i > 0 ? -1 : 7;
        QCOMPARE(result, expected);
    }
    // The download callback sees every frame even when the task is closing; the other two do not.
    QCOMPARE(log.download.load(), frames);
    QCOMPARE(log.realplay.load(), closing ? 0 : frames);
    QCOMPARE(log.playback.load(), closing ? 0 : frames);
    QCOMPARE(calls("DtOpenCodecObject"), opens);
    // When the open fails, the first frame does not get as far as DtInputData but the others do:
    // 30 - 1 = 29.
    QCOMPARE(calls("DtInputData"), opens ? frames - (failOpen ? 1 : 0) : 0);
    QCOMPARE(traces.texts(TraceStream::Error).count(QStringLiteral("Cannot Open Codec object\n")),
        failOpen ? 1 : 0);
    float rate = -1;
    unsigned int total = 0;
    int elapsed = -1;
    QCOMPARE(DtSdkGetDataRate(handle, &rate, &total, &elapsed), 1);
    // A closing task's frames are not counted in the data rate, though the download callback got
    // them.
    QCOMPARE(qint64(total), closing ? 0 : bytes);
    // The pictures come on the decoder's thread, so the test has to wait. Thirty frames give
    // thirty pictures: this stream holds none back.
    if (codecCallback && opens && !failOpen)
        QTRY_COMPARE_WITH_TIMEOUT(log.goodPictures.load(), frames, 10000);
    if (!closing)
        QCOMPARE(DtSdkRefreshWindow(handle), refresh);

    // The test's own reference goes first, so that RemoveTask can give up the last one.
    task.reset();
    QVERIFY(sdk().RemoveTask(handle));
    QCOMPARE(DtSdkGetDataRate(handle, &rate, &total, &elapsed), -1);
}

void TestSdkDecoding::callbackStoppingItsTaskEndsThePath()
{
    // The live-view callback stops its own task as a stop export does (the task's mutex is
    // recursive): the frame opens no decoder and reaches none.
    startSdk();
    const MediaClip clip = PlevaneFixture::clip(MediaClip::Codec::H264);
    TaskLog log;
    CReferenceHolder<CTaskObject> task = sdk().CreateTask(int(CTaskObject::TypeRealplay));
    CTaskObject *raw = task.get();
    // Captures the bare pointer: a holder in the lambda would add a reference to the task. The
    // test's holder outlives the call.
    log.onRealplay = [raw] {
        ThreadLib::MutexObject lock(raw->m_mutex);
        raw->m_closing = true;
        raw->ReleaseResources();
    };
    {
        ThreadLib::MutexObject lock(task->m_mutex);
        task->m_realplayCallback = &TaskLog::realplayFrame;
        task->m_realplayUser = &log;
        task->m_playbackCallback = &TaskLog::playbackFrame;
        task->m_playbackUser = &log;
    }
    // With this callback the first frame would open a decoder, so the zero counts below come from
    // the stop and not from a task that had no need to decode.
    QCOMPARE(DtSdkSetCodecCallback(task->GetID(), 1, 0, 0, &TaskLog::picture, &log), 1);
    DT_FRAME_INFO frame = frameOf(clip.frame(0).data, clip.codecCode());
    QCOMPARE(task->InputData(&frame), -1);
    QCOMPARE(log.realplay.load(), 1);
    // The live-view callback runs before the playback callback, and the task looks at its closing
    // state again in between.
    QCOMPARE(log.playback.load(), 0);
    QCOMPARE(calls("DtOpenCodecObject"), 0);
    QCOMPARE(calls("DtInputData"), 0);
    QVERIFY(!task->m_codec);
    sdk().RemoveTask(task->GetID());
}

void TestSdkDecoding::decoderControlsWaitForTheDecoder()
{
    startSdk();
    const MediaClip clip = PlevaneFixture::clip(MediaClip::Codec::H264);
    TaskLog log;
    CReferenceHolder<CTaskObject> task = sdk().CreateTask(int(CTaskObject::TypeRealplay));
    const int handle = task->GetID();
    // The result is -1 because no decoder is open, yet the callback is stored: the counts after
    // the first frame show that it was handed over.
    QCOMPARE(DtSdkSetVideoDrawCallback(handle, &TaskLog::draw, &log), -1);
    QCOMPARE(DtSdkSetPlayerPositionCallback(handle, &TaskLog::position, &log), -1);
    int width = -1, height = -1;
    QCOMPARE(DtSdkGetVideoSize(handle, &width, &height), -1);
    // Both sizes are set to 0 even when the call fails, so a caller does not read old values.
    QCOMPARE(width, 0);
    QCOMPARE(height, 0);
    QCOMPARE(DtSdkShowRect(handle, 0), -1);
    QCOMPARE(DtSdkSnapshot(handle, 0, 0), -1);
    QCOMPARE(DtSdkRefreshWindow(handle), -1);
    QCOMPARE(DtSdkOpenSound(handle), -1);
    QCOMPARE(DtSdkCloseSound(handle), -1);
    // Storing a callback must not call into a decoder that does not exist yet.
    QCOMPARE(calls("DtSetVideoDrawCallback"), 0);

    // The first frame opens the decoder with the callbacks stored before.
    QCOMPARE(DtSdkSetCodecCallback(handle, 1, 0, 0, &TaskLog::picture, &log), 1);
    for (int i = 0; i < 5; ++i) {
        DT_FRAME_INFO frame = frameOf(clip.frame(i).data, clip.codecCode());
        QCOMPARE(task->InputData(&frame), 0);
    }
    // Once each for five frames: the callbacks are handed over when the decoder opens, not with
    // every frame.
    QCOMPARE(calls("DtSetVideoDrawCallback"), 1);
    QCOMPARE(calls("DtSetPlayerPositionCallback"), 1);
    QCOMPARE(calls("DtSetCodecCallback"), 1);
    // The task sets this one on its own; no export asked for it.
    QCOMPARE(calls("DtSetPlayerMessageCallback"), 1);
    // The size and the snapshot below need a decoded picture, and decoding runs on another thread.
    QTRY_COMPARE_WITH_TIMEOUT(log.goodPictures.load(), 5, 10000);
    QCOMPARE(DtSdkGetVideoSize(handle, &width, &height), 0);
    QCOMPARE(QSize(width, height), QSize(320, 240));
    const QByteArray shot = QFile::encodeName(m_temp->filePath(QStringLiteral("shot.png")));
    QCOMPARE(DtSdkSnapshot(handle, reinterpret_cast<intptr_t>(shot.constData()), 0), 0);
    QCOMPARE(QImage(QString::fromLocal8Bit(shot)).size(), QSize(320, 240));
    // With a decoder open the answer is the decoder's own: the clip has no sound to play.
    QCOMPARE(DtSdkOpenSound(handle), int(PLEVANE_NO_SOUND));
    QCOMPARE(DtSdkSetVideoDrawCallback(handle, &TaskLog::draw, &log), 0);
    // Removing a callback is an accepted change too and gives 0.
    QCOMPARE(DtSdkSetPlayerPositionCallback(handle, nullptr, nullptr), 0);

    // The test still holds a reference, but the handle is spent after the first stop: the second
    // stop and the control after it are refused.
    QCOMPARE(DtSdkStopPlayStream(handle), 1);
    QCOMPARE(DtSdkStopPlayStream(handle), -1);
    QCOMPARE(DtSdkShowRect(handle, 0), -1);
}

namespace {

struct EventLog
{
    // Guards the list, which the player's message callback fills while the test polls it.
    QMutex mutex;
    QList<QList<int>> events; // message, value, value1, value2

    static void event(const void *data, int value1, int value2, void *user)
    {
        auto *log = static_cast<EventLog *>(user);
        // The data points to two ints, the message and its value.
        const int *pair = static_cast<const int *>(data);
        QMutexLocker lock(&log->mutex);
        log->events.append({ pair[0], pair[1], value1, value2 });
    }
    QList<QList<int>> seen()
    {
        QMutexLocker lock(&mutex);
        // Returns a copy made under the lock, so the caller can go through it while more events
        // arrive.
        return events;
    }
};

} // namespace

void TestSdkDecoding::playerMessagesReachTheConnectionsEventCallback()
{
    startSdk();
    const MediaClip clip = PlevaneFixture::clip(MediaClip::Codec::H264);
    EventLog events;
    CReferenceHolder<ClientSDK::CConnection> connection = sdk().CreateConnection();
    connection->SetEventCallback(&EventLog::event, &events);
    CReferenceHolder<CTaskObject> task = sdk().CreateTask(int(CTaskObject::TypeRealplay));
    TaskLog log;
    {
        ThreadLib::MutexObject lock(task->m_mutex);
        // The task gets a reference of its own to the connection, through which it finds the event
        // callback.
        task->m_connection = connection;
    }
    QCOMPARE(DtSdkSetCodecCallback(task->GetID(), 0, 0, 0, &TaskLog::picture, &log), 1);
    DT_FRAME_INFO frame = frameOf(clip.frame(0).data, clip.codecCode());
    QCOMPARE(task->InputData(&frame), 0);
    // One event and no more for the single frame.
    QTRY_COMPARE(events.seen().size(), 1);
    // The value packs the size, width in the upper 16 bits and height in the lower: 320 * 65,536 +
    // 240 = 20,971,760.
    QCOMPARE(
        events.seen().first(), (QList<int> { PLEVANE_MSG_FIRST_PICTURE, (320 << 16) | 240, 1, 1 }));
    const int handle = task->GetID();
    // The task goes before the connection, because it holds a reference to it.
    task.reset();
    QVERIFY(sdk().RemoveTask(handle));
    const int connectionHandle = connection->GetID();
    connection.reset();
    QVERIFY(sdk().RemoveConnection(connectionHandle));
}

void TestSdkDecoding::recordingOfADecodingTask_data()
{
    QTest::addColumn<bool>("stopBeforeFrame");
    QTest::newRow("asked before the first frame") << false;
    QTest::newRow("asked and taken back before the first frame") << true;
}

void TestSdkDecoding::recordingOfADecodingTask()
{
    QFETCH(bool, stopBeforeFrame);
    startSdk();
    const MediaClip clip = PlevaneFixture::clip(MediaClip::Codec::H264);
    const QString path = m_temp->filePath(QStringLiteral("decoded.h264"));
    // A task whose decoder is not open yet: the request waits for it.
    CReferenceHolder<CTaskObject> live = sdk().CreateTask(int(CTaskObject::TypeRealplay));
    const int handle = live->GetID();
    {
        DT_RECORD_PARAM params = recordParams(path);
        QCOMPARE(DtSdkStartRecord(handle, &params), 0);
        // Wipes the caller's struct. The recording still starts at the right path later, so the
        // request must have copied its parameters.
        std::memset(&params, 0, sizeof params);
    }
    if (stopBeforeFrame)
        QCOMPARE(DtSdkStopRecord(handle), 0);
    TaskLog log;
    // Makes the live view decode. Without it the first frame would open no decoder, and the
    // request would go on waiting.
    QCOMPARE(DtSdkSetCodecCallback(handle, 0, 0, 0, &TaskLog::picture, &log), 1);
    for (int i = 0; i < clip.frameCount(); ++i) {
        DT_FRAME_INFO frame = frameOf(clip.frame(i).data, clip.codecCode());
        QCOMPARE(live->InputData(&frame), 0);
    }
    QTRY_COMPARE_WITH_TIMEOUT(log.pictures.load(), clip.frameCount(), 10000);
    QCOMPARE(calls("DtStartRecord"), stopBeforeFrame ? 0 : 1);
    QCOMPARE(QFile::exists(path), !stopBeforeFrame);
    // With the request taken back before, there is nothing to stop and the answer is -1.
    QCOMPARE(DtSdkStopRecord(handle), stopBeforeFrame ? -1 : 0);
    // Read after the stop. The file holds the clip from its first frame, as the decoder had the
    // request before that frame reached it.
    if (!stopBeforeFrame)
        QCOMPARE(readAll(path), clip.annexB());
    live.reset();
    QVERIFY(sdk().RemoveTask(handle));
}

void TestSdkDecoding::badArgumentsLeaveNoTask()
{
    startSdk();
    TraceRecorder traces;
    // Counted before the window is made, and so compared at the end only after window.destroy().
    const int contexts = Torvane_LiveContexts();
    const int key[2] = { 0, 0 };
    const QByteArray annexB = QFile::encodeName(MediaClip::annexBPath(MediaClip::Codec::H264));
    TestWindow window(nullptr);

    // The name fills the codec context's field with its NUL, or does not fit.
    const QByteArray fits = QByteArray(259, 'a');
    // 259 characters and the NUL make 260 bytes and fit; 260 characters leave no room for the NUL
    // and are refused before a decoder is opened.
    const QByteArray tooLong = QByteArray(260, 'a');
    QCOMPARE(DtSdkStartPlayFile(tooLong.constData(), 0, window.handle()), -1);
    QCOMPARE(calls("DtOpenCodecObject"), 0);
    // The name is accepted and a decoder opened, but there is no such file: the start of play
    // fails and the task must go again.
    QCOMPARE(DtSdkStartPlayFile(fits.constData(), 0, window.handle()), -1);
    QCOMPARE(calls("DtOpenCodecObject"), 1);
    QCOMPARE(calls("DtStartPlay"), 1); // the file does not open
    QCOMPARE(DtSdkStartPlayFile(nullptr, 0, window.handle()), -1);
    QCOMPARE(DtSdkStartPlayFile(annexB.constData(), 0, window.handle() + 1), -1);
    QCOMPARE(traces.texts(TraceStream::Error).count(QStringLiteral("Invalid Window\n")), 1);
    // Playing a file needs a window, whereas stream play further down accepts -1 for none.
    QCOMPARE(DtSdkStartPlayFile(annexB.constData(), 0, -1), -1);
    // Still the one open from before: a missing name or window is found before a decoder is
    // opened.
    QCOMPARE(calls("DtOpenCodecObject"), 1);

    PlevaneTest_FailOpen(1);
    QCOMPARE(DtSdkStartPlayStream(0, 0, -1), -1);
    // Switched off again, or the stream play needed below could not open its decoder.
    PlevaneTest_FailOpen(0);

    DT_RECORD_PARAM params {};
    QCOMPARE(DtSdkCreateRecord(nullptr), -1);
    QCOMPARE(DtSdkSnapshotFromFile(nullptr, annexB.constData()), -1);
    QCOMPARE(DtSdkSnapshotFromFile(key, nullptr), -1);
    const int task = DtSdkStartPlayStream(0, 0, -1);
    QVERIFY(task >= 0);
    QCOMPARE(DtSdkInputStreamData(task, nullptr), -1);
    QCOMPARE(DtSdkStartRecord(task, nullptr), -1);
    int width = 0;
    // Both addresses are required, so either one missing gives -1.
    QCOMPARE(DtSdkGetVideoSize(task, &width, nullptr), -1);
    QCOMPARE(DtSdkGetVideoSize(task, nullptr, &width), -1);
    QCOMPARE(DtSdkInputRecordData(task, nullptr), -1);
    // No task has this handle, so even a complete struct does not help.
    QCOMPARE(DtSdkStartRecord(task + 1, &params), -1);
    // Each result is optional here, unlike those of the video size.
    QCOMPARE(DtSdkGetDataRate(task, nullptr, nullptr, nullptr), 1);
    QCOMPARE(DtSdkStopPlayStream(task), 1);
    QCOMPARE(DtSdkInputStreamData(task, nullptr), -1);

    // None of the failed starts left a task behind, and the contexts below are back at their first
    // number.
    QCOMPARE(sdk().TaskCount(), 0);
    window.destroy();
    QCOMPARE(Torvane_LiveContexts(), contexts);
}

void TestSdkDecoding::setPlayWindowDropsTheWindowItReplaces()
{
    startSdk();
    TraceRecorder traces;
    TestWindow first(nullptr);
    TestWindow second(nullptr);
    CReferenceHolder<CTaskObject> task = sdk().CreateTask(int(CTaskObject::TypeRealplay));
    const int handle = task->GetID();
    // Taken as the base instead of a fixed number, so the test does not depend on how many
    // references a fresh window has.
    const int alone = first.get()->ReferenceCount();
    QCOMPARE(DtSdkSetPlayWindow(handle, first.handle()), 1);
    QCOMPARE(first.get()->ReferenceCount(), alone + 1);
    QCOMPARE(DtSdkSetPlayWindow(handle, second.handle()), 1);
    // The replaced window is back at its base count: the task holds one window at a time.
    QCOMPARE(first.get()->ReferenceCount(), alone);
    QCOMPARE(second.get()->ReferenceCount(), alone + 1);
    // A window that is no longer usable leaves the task without one.
    QCOMPARE(DtSdkSetPlayWindow(handle, second.handle() + 7), -1);
    // The call failed, yet the reference to the former window was given up.
    QCOMPARE(second.get()->ReferenceCount(), alone);
    QCOMPARE(traces.texts(TraceStream::Error).count(QStringLiteral("Invalid Window\n")), 1);
    QCOMPARE(DtSdkSetPlayWindow(handle + 1, first.handle()), -1);
    task.reset();
    sdk().RemoveTask(handle);
}

// ---- Local play of streams and files ----

void TestSdkDecoding::streamPlayDecodesEveryPicture_data()
{
    QTest::addColumn<MediaClip::Codec>("codec");
    QTest::addColumn<int>("type"); // display-key type: 9 with code 0 is a byte stream cut anywhere
    QTest::newRow("h264 frames") << MediaClip::Codec::H264 << 0;
    QTest::newRow("h265 frames") << MediaClip::Codec::H265 << 0;
    QTest::newRow("h264 byte stream") << MediaClip::Codec::H264 << 9;
    QTest::newRow("h265 byte stream") << MediaClip::Codec::H265 << 9;
}

void TestSdkDecoding::streamPlayDecodesEveryPicture()
{
    QFETCH(MediaClip::Codec, codec);
    QFETCH(int, type);
    startSdk();
    // Both rows of type 9 need a plug-in for that display type, and startSdk() registers only type
    // 0.
    QCOMPARE(DtSdkRegisterPlevanePlugin(0, 9, "Jessamor.dll"), 1);
    const MediaClip clip = PlevaneFixture::clip(codec);
    TaskLog log;
    const int task = DtSdkStartPlayStream(0, type, -1);
    QVERIFY(task >= 0);
    QCOMPARE(DtSdkSetCodecCallback(task, 1, 0, 0, &TaskLog::picture, &log), 1);
    int expected = clip.frameCount();
    if (type == 9) {
        // Cut anywhere; the last picture comes out only when more bytes follow.
        const QByteArray stream = clip.annexB();
        // A fixed seed gives the same cuts in every run, so a failure can be repeated.
        QRandomGenerator cuts(5);
        for (qsizetype at = 0; at < stream.size();) {
            // Pieces of 1 to 2,999 bytes, which may split a start code or a header. At the end
            // mid() returns what is left, and the loop steps by the real size.
            const QByteArray piece = stream.mid(at, cuts.bounded(1, 3000));
            // Code 0: the bytes are given no codec, so the player has to find it in the stream.
            DT_FRAME_INFO frame = frameOf(piece, 0);
            QCOMPARE(DtSdkInputStreamData(task, &frame), 1);
            at += piece.size();
        }
        --expected;
    } else {
        for (int i = 0; i < clip.frameCount(); ++i) {
            DT_FRAME_INFO frame = frameOf(clip.frame(i).data, clip.codecCode());
            QCOMPARE(DtSdkInputStreamData(task, &frame), 1);
        }
    }
    QTRY_COMPARE_WITH_TIMEOUT(log.pictures.load(), expected, 20000);
    QCOMPARE(log.goodPictures.load(), expected);
    unsigned int total = 0;
    QCOMPARE(DtSdkGetDataRate(task, nullptr, &total, nullptr), 1);
    // Every byte fed is counted, whether it came in frames or in cut pieces, including the last
    // picture that did not come out.
    QCOMPARE(qint64(total), clip.totalBytes());
    QCOMPARE(DtSdkStopPlayStream(task), 1);
    QCOMPARE(DtSdkInputStreamData(task, nullptr), -1);
}

void TestSdkDecoding::filePlayDecodesEveryPictureToTheEnd()
{
    startSdk();
    const MediaClip clip = PlevaneFixture::clip(MediaClip::Codec::H264);
    TestWindow window(nullptr); // a window context without play window: plays without drawing
    TaskLog log;
    const QByteArray file = QFile::encodeName(MediaClip::annexBPath(MediaClip::Codec::H264));
    TraceRecorder traces;
    const int task = DtSdkStartPlayFile(file.constData(), 0, window.handle());
    QVERIFY(task >= 0);
    // Exactly this one text: starting a file traces its notice to the error stream, and nothing
    // else may have gone wrong.
    QCOMPARE(traces.texts(TraceStream::Error), QStringList { QStringLiteral("Play Media File\n") });
    QCOMPARE(DtSdkSetCodecCallback(task, 1, 0, 0, &TaskLog::picture, &log), 1);
    QCOMPARE(DtSdkSetPlayerPositionCallback(task, &TaskLog::position, &log), 0);
    // Paced at 25 pictures a second; position 1000 comes with the end of the file.
    // The callback is set once the task exists: the first picture may come before it.
    QTRY_COMPARE_WITH_TIMEOUT(log.lastNumber.load(), qint64(clip.frameCount()), 15000);
    QTRY_COMPARE(log.lastPosition.load(), 1000);
    // Allows for one picture decoded between the start of play and the setting of the callback.
    QVERIFY(log.pictures.load() >= clip.frameCount() - 1);
    // Every picture that was seen must be right, however many there were.
    QCOMPARE(log.goodPictures.load(), log.pictures.load());
    QCOMPARE(DtSdkStopPlayFile(task), 1);
    QCOMPARE(DtSdkStopPlayFile(task), -1);
}

void TestSdkDecoding::snapshotFromFile()
{
    const int key[2] = { 0, 0 };
    const QString copy = m_temp->filePath(QStringLiteral("clip.h265"));
    // Works on a copy because the snapshot is written beside the clip, under its name with .png
    // added.
    QVERIFY(QFile::copy(MediaClip::annexBPath(MediaClip::Codec::H265), copy));
    const QByteArray file = QFile::encodeName(copy);
    QCOMPARE(DtSdkSnapshotFromFile(key, file.constData()), -1); // not started
    startSdk();
    QCOMPARE(DtSdkSnapshotFromFile(key, file.constData()), 0);
    const QImage picture(copy + QStringLiteral(".png"));
    QCOMPARE(picture.size(), QSize(320, 240));
    // The PNG may load in another pixel format than the one showsQuadrants gets elsewhere, hence
    // the conversion.
    QVERIFY(showsQuadrants(picture.convertToFormat(QImage::Format_RGB32)));
    QVERIFY(DtSdkSnapshotFromFile(key, file.constData()) < 0); // never overwritten
    // The task that a snapshot may use must not stay, neither after success nor after the refusal.
    QCOMPARE(sdk().TaskCount(), 0);
}

// ---- Races (also run under ThreadSanitizer) ----

void TestSdkDecoding::stopWaitsForAFrameInProgress()
{
    startSdk();
    const MediaClip clip = PlevaneFixture::clip(MediaClip::Codec::H264);
    const int task = DtSdkStartPlayStream(0, 0, -1);
    QVERIFY(task >= 0);
    // Fed before the observer is set, so the opening of the decoder stays out of the sequence and
    // the second frame's DtInputData is its first entry.
    DT_FRAME_INFO first = frameOf(clip.frame(0).data, clip.codecCode());
    QCOMPARE(DtSdkInputStreamData(task, &first), 1);

    CallGate gate;
    gate.call = "DtInputData";
    PlevaneTest_SetObserver(&CallGate::observe, &gate);
    std::thread feeder([&] {
        DT_FRAME_INFO frame = frameOf(clip.frame(1).data, clip.codecCode());
        DtSdkInputStreamData(task, &frame);
    });
    // From here the feeder is inside the decoder call, and the stop below is sure to meet a frame
    // in progress.
    QVERIFY(gate.waitBlocking());
    std::atomic<bool> stopped { false };
    std::thread stopper([&] {
        DtSdkStopPlayStream(task);
        stopped = true;
    });
    // Gives the stop time to finish if it did not wait.
    QThread::msleep(100);
    QVERIFY(!stopped); // waits for the frame in progress
    gate.release();
    feeder.join();
    stopper.join();
    // Removed before the gate goes out of scope. Both threads have ended, so the sequence can be
    // read without the lock.
    PlevaneTest_SetObserver(nullptr, nullptr);
    const QStringList sequence = gate.sequence;
    const int closed = int(sequence.indexOf(QStringLiteral("DtCloseCodecObject")));
    // The decoder was closed, and only after the held input, which has index 0.
    QVERIFY(closed > 0);
    // The last input is also the first: no frame reached the decoder after the stop.
    QCOMPARE(sequence.lastIndexOf(QStringLiteral("DtInputData")), 0);
}

void TestSdkDecoding::rateReadWhileFramesFlow()
{
    startSdk();
    const MediaClip clip = PlevaneFixture::clip(MediaClip::Codec::H264);
    const int task = DtSdkStartPlayStream(0, 0, -1);
    std::atomic<bool> done { false };
    std::thread reader([&] {
        unsigned int last = 0;
        while (!done) {
            float rate = 0;
            unsigned int total = 0;
            int elapsed = 0;
            DtSdkGetDataRate(task, &rate, &total, &elapsed);
            // Frames only add bytes, so a smaller total would mean a torn or stale reading.
            // QVERIFY would only leave the lambda on this thread, so the process is ended instead.
            if (total < last)
                qFatal("the total went back");
            last = total;
        }
    });
    for (int i = 0; i < clip.frameCount(); ++i) {
        DT_FRAME_INFO frame = frameOf(clip.frame(i).data, clip.codecCode());
        DtSdkInputStreamData(task, &frame);
    }
    done = true;
    reader.join();
    unsigned int total = 0;
    QCOMPARE(DtSdkGetDataRate(task, nullptr, &total, nullptr), 1);
    // No frame's bytes were lost to the readings in between.
    QCOMPARE(qint64(total), clip.totalBytes());
    QCOMPARE(DtSdkStopPlayStream(task), 1);
}

void TestSdkDecoding::recordStartRacesStop()
{
    startSdk();
    const MediaClip clip = PlevaneFixture::clip(MediaClip::Codec::H264);
    // Twenty rounds, since the order in which the two threads get to the task differs from run to
    // run.
    for (int round = 0; round < 20; ++round) {
        const int task = DtSdkStartPlayStream(0, 0, -1);
        DT_FRAME_INFO frame = frameOf(clip.frame(0).data, clip.codecCode());
        DtSdkInputStreamData(task, &frame);
        // A new name each round, because the recorder refuses a file that exists.
        const QString path = m_temp->filePath(QStringLiteral("race%1").arg(round));
        std::thread recorder([&] {
            const DT_RECORD_PARAM params = recordParams(path);
            // The results are not checked: they depend on whether the stop came first.
            DtSdkStartRecord(task, &params);
            DtSdkStopRecord(task);
        });
        // The stop must succeed in either order.
        QCOMPARE(DtSdkStopPlayStream(task), 1);
        recorder.join();
        // Whatever the order, the stopped task takes no recording.
        const DT_RECORD_PARAM params = recordParams(path + QStringLiteral(".late"));
        QCOMPARE(DtSdkStartRecord(task, &params), -1);
    }
    QCOMPARE(sdk().TaskCount(), 0);
}

void TestSdkDecoding::callbacksChangeWhileTheQueueIsFull()
{
    // A slow decoded-frame callback fills the decoder's queue, so the feeder waits for room while
    // it holds the task's mutex; the decoder thread's callbacks must not need that mutex. Another
    // thread changes the callbacks meanwhile.
    startSdk();
    const MediaClip clip = PlevaneFixture::clip(MediaClip::Codec::H264);
    const int task = DtSdkStartPlayStream(0, 0, -1);
    QVERIFY(task >= 0);
    TaskLog slow;
    // Three milliseconds a picture makes the decoder slower than the feeder, which has all its
    // frames ready.
    slow.onPicture = [] { QThread::msleep(3); };
    QCOMPARE(DtSdkSetCodecCallback(task, 1, 0, 0, &TaskLog::picture, &slow), 1);
    std::atomic<bool> done { false };
    std::thread setter([&] {
        while (!done) {
            DtSdkSetVideoDrawCallback(task, &TaskLog::draw, nullptr);
            DtSdkSetPlayerPositionCallback(task, &TaskLog::position, &slow);
            // Sets the same function and log again, so pictures are counted without a gap
            // whichever setting is in force.
            DtSdkSetCodecCallback(task, 1, 0, 0, &TaskLog::picture, &slow);
            QThread::usleep(200);
        }
    });
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < clip.frameCount(); ++i) {
        DT_FRAME_INFO frame = frameOf(clip.frame(i).data, clip.codecCode());
        // Each frame is accepted although the queue is full: the feeder waits, and no frame is
        // dropped.
        QCOMPARE(DtSdkInputStreamData(task, &frame), 1);
    }
    QTRY_COMPARE_WITH_TIMEOUT(slow.pictures.load(), clip.frameCount(), 20000);
    done = true;
    setter.join();
    // Bounds the whole run, with the feeding that the wait above does not cover.
    QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(slow.goodPictures.load(), clip.frameCount());
    QCOMPARE(DtSdkStopPlayStream(task), 1);
}

void TestSdkDecoding::randomBytes()
{
    // Random bytes into the gate and into stream play of both kinds, for a capped time: nothing
    // is read outside the frames (the ASan build shows it), and the players survive.
    startSdk();
    QCOMPARE(DtSdkRegisterPlevanePlugin(0, 9, "Jessamor.dll"), 1);
    QRandomGenerator random(99);
    // Type 0 takes the bytes as frames and type 9 as a byte stream, so the same data goes through
    // both kinds of player.
    const int frames = DtSdkStartPlayStream(0, 0, -1);
    const int bytes = DtSdkStartPlayStream(0, 9, -1);
    QVERIFY(frames >= 0 && bytes >= 0);
    KeyFrameGathered gathered;
    QElapsedTimer timer;
    timer.start();
    int rounds = 0;
    while (timer.elapsed() < 1500) {
        // 0 to 399 bytes, so empty frames come up as well.
        std::vector<uint8_t> data(random.bounded(0, 400));
        for (uint8_t &byte : data) {
            // Mostly zeros and ones, so that start codes come often.
            const quint32 r = random.bounded(8);
            // Of the eight values of r, three give a zero, two give a one and three give a random
            // byte.
            byte = r < 3 ? 0 : r < 5 ? 1 : uint8_t(random.bounded(256));
        }
        const uint8_t codec = random.bounded(2) ? 0x60 : 0x96;
        // Starts a new gathering once the gate has opened; until then the state grows over many
        // rounds up to its limit.
        if (ClientSDK::keyFrameGate(codec, data.data(), data.size(), gathered))
            gathered = {};
        QByteArray copy(reinterpret_cast<const char *>(data.data()), qsizetype(data.size()));
        DT_FRAME_INFO frame = frameOf(copy, codec);
        // The result 1 says that the task took the bytes, not that they could be decoded.
        QCOMPARE(DtSdkInputStreamData(frames, &frame), 1);
        QCOMPARE(DtSdkInputStreamData(bytes, &frame), 1);
        ++rounds;
    }
    // Makes sure the loop did some work within its time, so that the test does not pass for having
    // fed nothing.
    QVERIFY(rounds > 10);
    QCOMPARE(DtSdkStopPlayStream(frames), 1);
    QCOMPARE(DtSdkStopPlayStream(bytes), 1);
}

ORVANE_TEST_MAIN(TestSdkDecoding)

#include "tst_sdkdecoding.moc"
