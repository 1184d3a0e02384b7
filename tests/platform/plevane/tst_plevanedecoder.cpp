/*
 * Runs the codec layer on encoded clips, from opening a decoder to closing it, and checks the
 * pictures, messages and return codes. Most tests open a decoder on a CODEC_CONTEXT, attach a
 * DecoderLog, start play, feed frames and wait for the log to fill. Callbacks arrive on the
 * decoder's own thread, so results are polled for, and locals that a callback uses must outlive
 * that thread's work. A context is freed only after its decoder or recorder is closed. Other tests
 * cover recording, file play, snapshots and a process that exits during a callback.
 */
#include "plevanefixture.h"
#include "testmain.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>

using namespace PlevaneFixture;

// Lets the codec enum be a column type, so that addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(MediaClip::Codec)

class TestPlevaneDecoder : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init and cleanup around every data row, so each row gets a newly started layer
    // with module 7 registered, and a decoder left running by a row is reported for that row.
    void init() { start(); }
    void cleanup() { finish(); }

    void decodesEveryPicture_data();
    void decodesEveryPicture();
    void scaledAndPixelFreePictures();
    void openIsRefused_data();
    void openIsRefused();
    void reusedAddressStartsClean();
    void observerSeesEachCallOnTheCallingThread();
    void stopStartsNoCallbackAndWaitsForNone();
    void callbackClosesItsOwnDecoder();
    void fullQueueMakesTheCallerWait();
    void recorderCreatesItsFileExclusively_data();
    void recorderCreatesItsFileExclusively();
    void recordingStartsAtTheNextKeyFrame_data();
    void recordingStartsAtTheNextKeyFrame();
    void filePlayPacesPausesAndEnds();
    void snapshots();
    void randomBytesAreSurvivedAndTheNextKeyFrameRecovers_data();
    void randomBytesAreSurvivedAndTheNextKeyFrameRecovers();
    void exitWhileACallbackIsHeld_data();
    void exitWhileACallbackIsHeld();
};

namespace {

// Feeds the clip to a decoder of mode 2 (one access unit a frame) or 3 (bytes cut anywhere).
void feed(CODEC_CONTEXT *codec, const MediaClip &clip, int mode, int from = 0)
{
    const int code = clip.codecCode();
    if (mode == 2) {
        for (int i = from; i < clip.frameCount(); ++i) {
            // A failing QCOMPARE in here leaves feed alone: the test is marked as failed, but its
            // caller goes on to the next statement.
            DT_FRAME_INFO frame = frameOf(clip.frame(i).data, code, clip.frame(i).key);
            QCOMPARE(DtInputData(codec, &frame), 0);
        }
        return;
    }
    // The byte stream is fed whole; `from` counts for mode 2 only.
    const QByteArray stream = clip.annexB();
    // The fixed seed gives the same cuts in every run, so a failure caused by one cut can be
    // repeated.
    QRandomGenerator cuts(17);
    for (qsizetype at = 0; at < stream.size();) {
        // Cuts are 1 to 2999 bytes long and the last is shortened to what is left. At 4000 of 5000
        // bytes a cut of 2500 becomes 1000, which brings `at` to the end and stops the loop.
        const qsizetype size = qMin<qsizetype>(cuts.bounded(1, 3000), stream.size() - at);
        const QByteArray piece = stream.mid(at, size);
        // The header names no codec, and the record points into `piece`, which is gone after this
        // round. The layer therefore can't rely on these bytes once DtInputData has returned.
        DT_FRAME_INFO frame = frameOf(piece, 0);
        QCOMPARE(DtInputData(codec, &frame), 0);
        at += size;
    }
}

// An unreadable file gives the same empty array as an empty one, so compare the result with
// expected bytes that aren't empty.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The record is zeroed and at most 1023 bytes are copied, which leaves a NUL after the path. A
// longer path is cut without notice.
DT_RECORD_PARAM recordParams(const QByteArray &path)
{
    DT_RECORD_PARAM params {};
    std::memcpy(params.path, path.constData(), size_t(qMin<qsizetype>(path.size(), 1023)));
    return params;
}

} // namespace

void TestPlevaneDecoder::decodesEveryPicture_data()
{
    QTest::addColumn<MediaClip::Codec>("codec");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("contextHeader"); // the codec named by the context, else by the frames
    QTest::addColumn<int>("expected"); // pictures: a byte stream's last unit waits for the next
    const MediaClip h264 = clip(MediaClip::Codec::H264);
    const MediaClip h265 = clip(MediaClip::Codec::H265);
    QTest::newRow("h264 frames") << MediaClip::Codec::H264 << 2 << true << h264.frameCount();
    QTest::newRow("h264 frames, codec of the frame")
        << MediaClip::Codec::H264 << 2 << false << h264.frameCount();
    QTest::newRow("h265 frames") << MediaClip::Codec::H265 << 2 << true << h265.frameCount();
    // In the byte stream rows neither the context nor the frames name a codec, so the decoder has
    // to recognise it from the bytes themselves.
    QTest::newRow("h264 byte stream")
        << MediaClip::Codec::H264 << 3 << false << h264.frameCount() - 1;
    QTest::newRow("h265 byte stream")
        << MediaClip::Codec::H265 << 3 << false << h265.frameCount() - 1;
}

void TestPlevaneDecoder::decodesEveryPicture()
{
    QFETCH(MediaClip::Codec, codec);
    QFETCH(int, mode);
    QFETCH(bool, contextHeader);
    QFETCH(int, expected);
    const MediaClip media = clip(codec);
    const QSize size = media.pictureSize();
    CODEC_CONTEXT *context = codecContext(mode, contextHeader ? media.codecCode() : 0);
    QCOMPARE(DtOpenCodecObject(context), 0);
    DecoderLog log;
    log.follow(context);
    QCOMPARE(DtStartPlay(context, nullptr), 0);
    feed(context, media, mode);
    QTRY_COMPARE_WITH_TIMEOUT(log.pictureCount(), expected, 20000);
    // The wait above ends as soon as the count is reached. This pause and the second comparison
    // catch a picture too many.
    QTest::qWait(50);
    QCOMPARE(log.pictureCount(), expected);
    for (int i = 0; i < expected; ++i) {
        // Read without the log's lock, which relies on no further picture arriving; the repeated
        // count above has just checked that.
        const DecoderLog::Picture &p = log.pictures.at(i);
        QCOMPARE(QSize(p.width, p.height), size);
        QCOMPARE(p.format, int(PLEVANE_PICTURE_RGB32));
        // Picture numbers start at 1, without gaps or repeats.
        QCOMPARE(p.number, qint64(i + 1));
        QVERIFY2(p.quadrants, qPrintable(QStringLiteral("picture %1").arg(i)));
    }
    // The first message of all announces the first picture, with the width in the upper 16 bits
    // and the height in the lower. For 320 x 240 the value is 320 * 65536 + 240 = 20971760.
    QCOMPARE(log.messages.value(0),
        qMakePair(int(PLEVANE_MSG_FIRST_PICTURE), (size.width() << 16) | size.height()));
    QVERIFY(!log.hasMessage(PLEVANE_MSG_DECODE_ERROR));
    int width = 0, height = 0;
    QCOMPARE(DtGetVideoSize(context, &width, &height), 0);
    QCOMPARE(QSize(width, height), size);
    QCOMPARE(DtStopPlay(context, nullptr), 0);
    // Stop and close each succeed once; repeating either on the same context gives -1.
    QCOMPARE(DtStopPlay(context, nullptr), -1);
    QCOMPARE(DtCloseCodecObject(context), 0);
    QCOMPARE(DtCloseCodecObject(context), -1);
    Free_CODEC_CONTEXT(context);
}

void TestPlevaneDecoder::scaledAndPixelFreePictures()
{
    const MediaClip media = clip(MediaClip::Codec::H264);
    // The first set asks for pixels scaled to 160 x 90. The second asks for none, and its record
    // still gives the clip's full 320 x 240, with format 0.
    for (const auto &[s1, s2, s3, width, height, format] :
        { std::make_tuple(1, 160, 90, 160, 90, 1), std::make_tuple(0, 0, 0, 320, 240, 0) }) {
        CODEC_CONTEXT *context = codecContext(2, media.codecCode());
        QCOMPARE(DtOpenCodecObject(context), 0);
        DecoderLog log;
        log.follow(context, s1, s2, s3);
        QCOMPARE(DtStartPlay(context, nullptr), 0);
        DT_FRAME_INFO frame = frameOf(media.frame(0).data, media.codecCode());
        QCOMPARE(DtInputData(context, &frame), 0);
        QTRY_COMPARE(log.pictureCount(), 1);
        const DecoderLog::Picture p = log.pictures.at(0);
        QCOMPARE(QSize(p.width, p.height), QSize(width, height));
        QCOMPARE(p.format, format);
        QCOMPARE(DtCloseCodecObject(context), 0);
        Free_CODEC_CONTEXT(context);
    }
    CODEC_CONTEXT *context = codecContext(2, media.codecCode());
    QCOMPARE(DtOpenCodecObject(context), 0);
    // Refused although the decoder is open: 2 is no known kind of picture, and in the next line a
    // width comes without a height.
    QCOMPARE(DtSetCodecCallback(context, 2, 0, 0, &DecoderLog::picture, nullptr), -1);
    QCOMPARE(DtSetCodecCallback(context, 1, 100, 0, &DecoderLog::picture, nullptr), -1);
    QCOMPARE(DtOpenSound(context), -2);
    QCOMPARE(DtCloseSound(context), -2);
    QCOMPARE(DtCloseCodecObject(context), 0);
    // Sound gives -2 while the decoder is open and -1 once it is closed, so the two answers tell
    // "not supported here" from "no decoder".
    QCOMPARE(DtOpenSound(context), -1);
    Free_CODEC_CONTEXT(context);
}

void TestPlevaneDecoder::openIsRefused_data()
{
    QTest::addColumn<int>("module");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("failSwitch");
    QTest::addColumn<bool>("started");
    // The fixture registers module 7 alone, so module 0 is unknown and must not be treated as a
    // default.
    QTest::newRow("unregistered module (no fall-back to 0)") << 0 << 2 << false << true;
    QTest::newRow("mode 0") << kModule << 0 << false << true;
    QTest::newRow("mode 4") << kModule << 4 << false << true;
    // Module and mode are the same as in tests that open a decoder, so the switch is the one
    // reason left for a refusal.
    QTest::newRow("fail switch") << kModule << 2 << true << true;
    QTest::newRow("layer not started") << kModule << 2 << false << false;
}

void TestPlevaneDecoder::openIsRefused()
{
    QFETCH(int, module);
    QFETCH(int, mode);
    QFETCH(bool, failSwitch);
    QFETCH(bool, started);
    // init() has already started the layer, so this row has to end it again. cleanup() then
    // releases it once more and expects 0 for that too.
    if (!started)
        ReleasePlevane();
    PlevaneTest_FailOpen(failSwitch);
    CODEC_CONTEXT *context = codecContext(mode, 0x60);
    context->displayModuleId = module;
    QCOMPARE(DtOpenCodecObject(context), -1);
    // Every later call is safe on the context whose open failed.
    DT_FRAME_INFO frame = frameOf(QByteArray(16, 1), 0x60);
    QCOMPARE(DtStartPlay(context, nullptr), -1);
    QCOMPARE(DtInputData(context, &frame), -1);
    QCOMPARE(DtStopPlay(context, nullptr), -1);
    QCOMPARE(DtCloseCodecObject(context), -1);
    QCOMPARE(DtOpenCodecObject(nullptr), -1);
    // Refused calls are counted as well: one with the context and one with a null pointer.
    QCOMPARE(PlevaneTest_CallCount("DtOpenCodecObject"), 2);
    Free_CODEC_CONTEXT(context);
}

void TestPlevaneDecoder::reusedAddressStartsClean()
{
    const MediaClip media = clip(MediaClip::Codec::H264);
    CODEC_CONTEXT *context = codecContext(2, media.codecCode());
    QCOMPARE(DtOpenCodecObject(context), 0);
    QCOMPARE(DtOpenCodecObject(context), -1); // one decoder a context
    DecoderLog old;
    old.follow(context);
    QCOMPARE(DtCloseCodecObject(context), 0);
    // The same address, opened again, carries nothing over.
    QCOMPARE(DtOpenCodecObject(context), 0);
    QCOMPARE(DtStartPlay(context, nullptr), 0);
    // Takes the messages only and sets no picture callback. Had the reopened context kept the old
    // callbacks, pictures would still go to `old`.
    DecoderLog fresh;
    QCOMPARE(DtSetPlayerMessageCallback(context, &DecoderLog::message, &fresh), 0);
    DT_FRAME_INFO frame = frameOf(media.frame(0).data, media.codecCode());
    QCOMPARE(DtInputData(context, &frame), 0);
    // Waiting for this message proves that a picture was decoded; without it the zeros checked in
    // `old` would mean nothing.
    QTRY_VERIFY(fresh.hasMessage(PLEVANE_MSG_FIRST_PICTURE));
    QCOMPARE(old.pictureCount(), 0);
    QCOMPARE(old.messages.size(), 0);
    QCOMPARE(DtCloseCodecObject(context), 0);
    Free_CODEC_CONTEXT(context);
}

namespace {

struct ObservedCall
{
    QByteArray call;
    int module;
    int result;
    Qt::HANDLE thread;
};

// Runs on the thread that made the call and appends without a lock. That works here because the
// test waits for its feeder thread before it makes or reads anything else.
void observe(const char *call, int module, int result, void *user)
{
    static_cast<QList<ObservedCall> *>(user)->append(
        { call, module, result, QThread::currentThreadId() });
}

} // namespace

void TestPlevaneDecoder::observerSeesEachCallOnTheCallingThread()
{
    QList<ObservedCall> calls;
    PlevaneTest_SetObserver(&observe, &calls);
    const MediaClip media = clip(MediaClip::Codec::H264);
    CODEC_CONTEXT *context = codecContext(2, media.codecCode());
    QCOMPARE(DtOpenCodecObject(context), 0);
    QCOMPARE(DtStartPlay(context, nullptr), 0);
    DT_FRAME_INFO frame = frameOf(media.frame(0).data, media.codecCode());
    QThread *feeder = QThread::create([&] { DtInputData(context, &frame); });
    feeder->start();
    QVERIFY(feeder->wait(10000));
    // The feeder has ended and no other call was made since, so the last entry is its DtInputData.
    const Qt::HANDLE feederThread = calls.last().thread;
    delete feeder;
    QCOMPARE(DtCloseCodecObject(context), 0);
    // Detached before the list is read and before it goes out of scope, so that no later call is
    // written to it.
    PlevaneTest_SetObserver(nullptr, nullptr);
    // Exactly four: Alloc_CODEC_CONTEXT also ran while the observer was set, and isn't reported.
    QCOMPARE(calls.size(), 4);
    const QByteArray names[]
        = { "DtOpenCodecObject", "DtStartPlay", "DtInputData", "DtCloseCodecObject" };
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(calls.at(i).call, names[i]);
        QCOMPARE(calls.at(i).module, kModule);
        QCOMPARE(calls.at(i).result, 0);
        // Index 2 is DtInputData, the one call made on the feeder thread; the other three ran on
        // this one.
        QCOMPARE(calls.at(i).thread == QThread::currentThreadId(), i != 2);
    }
    QVERIFY(feederThread != QThread::currentThreadId());
    QCOMPARE(PlevaneTest_CallCount("DtInputData"), 1);
    // An unknown name gives -1, so a misspelt one can't pass for a call that was never made.
    QCOMPARE(PlevaneTest_CallCount("DtNoSuchCall"), -1);
    Free_CODEC_CONTEXT(context);
}

void TestPlevaneDecoder::stopStartsNoCallbackAndWaitsForNone()
{
    const MediaClip media = clip(MediaClip::Codec::H264);
    CODEC_CONTEXT *context = codecContext(2, media.codecCode());
    QCOMPARE(DtOpenCodecObject(context), 0);
    DecoderLog log;
    QSemaphore entered, release;
    std::atomic<int> calls { 0 };
    // The log calls this before it takes its own lock, so holding the callback here doesn't block
    // pictureCount() or the other readers of the log.
    log.onPicture = [&](DecoderLog *) {
        if (++calls == 1) {
            entered.release();
            release.acquire();
        }
    };
    log.follow(context);
    QCOMPARE(DtStartPlay(context, nullptr), 0);
    // Five frames are queued so that four still wait behind the held callback; a stop that failed
    // to drop them would lead to further calls.
    for (int i = 0; i < 5; ++i) {
        DT_FRAME_INFO frame = frameOf(media.frame(i).data, media.codecCode());
        QCOMPARE(DtInputData(context, &frame), 0);
    }
    QVERIFY(entered.tryAcquire(1, 10000));
    // The first callback is held: the stop returns without waiting for it ...
    QCOMPARE(DtStopPlay(context, nullptr), 0);
    QCOMPARE(DtCloseCodecObject(context), 0);
    // The context is freed while the callback is still running, so from here on the layer has to
    // manage without it.
    Free_CODEC_CONTEXT(context);
    // ... and once it returns, no other starts.
    release.release();
    // The count is final only when the thread has ended. The log and the semaphores are locals
    // that the callback uses, which is another reason to wait before returning.
    QTRY_COMPARE(Plevane_LiveThreads(), 0);
    QCOMPARE(calls.load(), 1);
}

void TestPlevaneDecoder::callbackClosesItsOwnDecoder()
{
    const MediaClip media = clip(MediaClip::Codec::H265);
    CODEC_CONTEXT *context = codecContext(2, media.codecCode());
    QCOMPARE(DtOpenCodecObject(context), 0);
    DecoderLog log;
    // Both start at 1, which neither call is expected to return, so a 0 later shows that the calls
    // were made and succeeded.
    std::atomic<int> results[2] = { { 1 }, { 1 } };
    log.onPicture = [&](DecoderLog *) {
        // The picture is logged after this callback, so a count of 0 marks the first one. Stop and
        // close then run on the decoder's own thread and must not wait for that thread to end.
        if (log.pictureCount() == 0) {
            results[0] = DtStopPlay(context, nullptr);
            results[1] = DtCloseCodecObject(context);
        }
    };
    log.follow(context);
    QCOMPARE(DtStartPlay(context, nullptr), 0);
    for (int i = 0; i < 5; ++i) {
        DT_FRAME_INFO frame = frameOf(media.frame(i).data, media.codecCode());
        DtInputData(context, &frame); // refused once the callback closed the decoder
    }
    // Both results are written on the decoder's thread, so they are read after it has ended.
    QTRY_COMPARE(Plevane_LiveThreads(), 0);
    QCOMPARE(results[0].load(), 0);
    QCOMPARE(results[1].load(), 0);
    // The first picture is still logged when its callback returns, after the close, and none may
    // follow it.
    QCOMPARE(log.pictureCount(), 1);
    Free_CODEC_CONTEXT(context);
}

void TestPlevaneDecoder::fullQueueMakesTheCallerWait()
{
    const MediaClip media = clip(MediaClip::Codec::H264);
    CODEC_CONTEXT *context = codecContext(2, media.codecCode());
    QCOMPARE(DtOpenCodecObject(context), 0);
    DecoderLog log;
    QSemaphore entered, release;
    log.onPicture = [&](DecoderLog *l) {
        if (l->pictureCount() == 0) {
            entered.release();
            release.acquire();
        }
    };
    log.follow(context);
    QCOMPARE(DtStartPlay(context, nullptr), 0);
    std::atomic<int> fed { 0 };
    // Feeding blocks once the queue is full, so it needs a thread of its own: this one has to stay
    // free to let the callback go.
    QThread *feeder = QThread::create([&] {
        for (int i = 0; i < 60; ++i) {
            DT_FRAME_INFO frame = frameOf(media.frame(i).data, media.codecCode());
            if (DtInputData(context, &frame) == 0)
                ++fed;
        }
    });
    feeder->start();
    QVERIFY(entered.tryAcquire(1, 10000));
    // Gives the feeder time to run into the full queue. The exact queue length isn't tested, only
    // that fewer than 60 frames went in.
    QTest::qWait(300);
    const int whileHeld = fed;
    QVERIFY2(whileHeld < 60, "the queue took every frame while its decoder was held");
    release.release();
    QVERIFY(feeder->wait(20000));
    delete feeder;
    // Each call returned 0 in the end, so a full queue delays the caller and doesn't refuse the
    // frame.
    QCOMPARE(fed.load(), 60);
    QTRY_COMPARE(log.pictureCount(), 60); // none dropped
    QCOMPARE(DtCloseCodecObject(context), 0);
    Free_CODEC_CONTEXT(context);
}

void TestPlevaneDecoder::recorderCreatesItsFileExclusively_data()
{
    QTest::addColumn<QString>("name"); // under the test's folder; "existing" is made first
    QTest::addColumn<bool>("terminated");
    // Used both as the expected result of creating the recorder and as that of each write to it.
    QTest::addColumn<int>("created");
    QTest::newRow("new file") << "out.264" << true << 0;
    QTest::newRow("existing file") << "existing" << true << -1;
    QTest::newRow("missing folder") << "missing/out.264" << true << -1;
    QTest::newRow("path without NUL in 1,024 bytes") << "out.264" << false << -1;
}

void TestPlevaneDecoder::recorderCreatesItsFileExclusively()
{
    QFETCH(QString, name);
    QFETCH(bool, terminated);
    QFETCH(int, created);
    QTemporaryDir dir;
    // Made for every row, so that each one also checks at the end that the file was neither cut
    // nor appended to.
    QFile existing(dir.filePath(QStringLiteral("existing")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("keep");
    existing.close();
    const QByteArray path = QFile::encodeName(dir.filePath(name));
    DT_RECORD_PARAM params = recordParams(path);
    // Fills everything behind the path with 'x', so the whole field holds no NUL. With a 40-byte
    // path and a field of 1024 bytes, that is 984 bytes.
    if (!terminated)
        std::memset(params.path + path.size(), 'x', sizeof params.path - size_t(path.size()));
    CODEC_CONTEXT *context = codecContext(2, 0x60);
    QCOMPARE(DtCreateRecordObject(context, &params), created);
    QCOMPARE(DtOpenCodecObject(context), -1); // a recorder's context holds no decoder
    // The length is given because the data starts with NUL bytes; taken as a C string it would be
    // empty.
    const QByteArray data("\x00\x00\x00\x01\x65\x88", 6);
    DT_FRAME_INFO frame = frameOf(data, 0x60);
    QCOMPARE(DtInputRecordData(context, &frame), created);
    QCOMPARE(DtInputRecordData(context, &frame), created);
    // Closing gives 0 in every row, even where the file could not be created: the context holds a
    // recorder all the same, and it has to be closed once.
    QCOMPARE(DtCloseRecordObject(context), 0);
    QCOMPARE(DtCloseRecordObject(context), -1);
    QCOMPARE(DtInputRecordData(context, &frame), -1);
    if (created == 0)
        QCOMPARE(readAll(dir.filePath(name)), data + data);
    QCOMPARE(readAll(dir.filePath(QStringLiteral("existing"))), QByteArray("keep"));
    Free_CODEC_CONTEXT(context);
}

void TestPlevaneDecoder::recordingStartsAtTheNextKeyFrame_data()
{
    QTest::addColumn<MediaClip::Codec>("codec");
    QTest::addColumn<bool>("setsApart"); // key frames' parameter sets in frame records of their own
    QTest::newRow("h264") << MediaClip::Codec::H264 << false;
    QTest::newRow("h265") << MediaClip::Codec::H265 << false;
    QTest::newRow("h264, parameter sets apart") << MediaClip::Codec::H264 << true;
    QTest::newRow("h265, parameter sets apart") << MediaClip::Codec::H265 << true;
}

void TestPlevaneDecoder::recordingStartsAtTheNextKeyFrame()
{
    QFETCH(MediaClip::Codec, codec);
    QFETCH(bool, setsApart);
    const MediaClip whole = clip(codec);
    QList<MediaClip::Frame> frames;
    // Builds the clip again, with the parameter sets of each frame moved to a record of their own
    // when the row asks for it. Otherwise `sets` stays empty and every unit goes to `rest`, in the
    // old order.
    for (const MediaClip::Frame &frame : whole.frames()) {
        QByteArray sets;
        QByteArray rest;
        for (const MediaClip::Unit &unit : MediaClip::units(frame.data, codec)) {
            // Parameter sets are the unit types 32 to 34 (VPS, SPS, PPS) in H.265, and 7 and 8
            // (SPS, PPS) in H.264.
            const bool set = codec == MediaClip::Codec::H265 ? unit.type >= 32 && unit.type <= 34
                                                             : unit.type == 7 || unit.type == 8;
            (set && setsApart ? sets : rest) += frame.data.mid(unit.offset, unit.size);
        }
        // The sets go first and aren't marked as key, so the recorder can't take the flag of the
        // record as the sign that a recording may begin here.
        if (!sets.isEmpty())
            frames.append({ sets, false });
        frames.append({ rest, frame.key });
    }
    const MediaClip media(frames);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rec"));
    DT_RECORD_PARAM params = recordParams(QFile::encodeName(path));
    CODEC_CONTEXT *context = codecContext(2, media.codecCode());
    QCOMPARE(DtOpenCodecObject(context), 0);
    QCOMPARE(DtStartRecord(context, &params), 0);
    QCOMPARE(DtStartRecord(context, &params), -1); // one recording at a time
    QCOMPARE(DtStartPlay(context, nullptr), 0);
    // With the sets apart, the extra records shift the numbering, so record 10 can be an earlier
    // frame than frame 10 of the whole clip. The comparison below holds only while no key frame
    // lies between the two.
    feed(context, media, 2, 10); // from mid-stream
    QCOMPARE(DtStopRecord(context), 0);
    QCOMPARE(DtStopRecord(context), -1);
    // What follows the first key frame of the clip from frame 10 on, byte for byte.
    int firstKey = 10;
    // Ends only because the clip has a key frame at or after frame 10; a replacement clip needs
    // one too.
    while (!whole.frame(firstKey).key)
        ++firstKey;
    QByteArray expected;
    for (int i = firstKey; i < whole.frameCount(); ++i)
        expected += whole.frame(i).data;
    // Read straight after the stop, so every byte must be in the file by then. In the rows with
    // sets apart, the sets must be there although they came before the record marked as key.
    QCOMPARE(readAll(path), expected);
    QCOMPARE(DtStartRecord(context, &params), -1); // the file exists now
    QCOMPARE(DtCloseCodecObject(context), 0);
    Free_CODEC_CONTEXT(context);
}

void TestPlevaneDecoder::filePlayPacesPausesAndEnds()
{
    const MediaClip media = clip(MediaClip::Codec::H264);
    CODEC_CONTEXT *missing = codecContext(1, 0, "/nonexistent/clip.264");
    // A missing file doesn't stop the open; it shows when play starts.
    QCOMPARE(DtOpenCodecObject(missing), 0);
    QCOMPARE(DtStartPlay(missing, nullptr), -1);
    QCOMPARE(DtCloseCodecObject(missing), 0);
    Free_CODEC_CONTEXT(missing);

    CODEC_CONTEXT *context
        = codecContext(1, 0, QFile::encodeName(MediaClip::annexBPath(MediaClip::Codec::H264)));
    QCOMPARE(DtOpenCodecObject(context), 0);
    DecoderLog log;
    log.follow(context);
    char control[88] = {};
    // Writes the command code at byte 72 and its percentage at byte 76 of the control record.
    // memcpy is used because the record is a plain char array. As used below, 1 pauses, 2 resumes
    // and 3 sets the speed.
    const auto command = [&](int code, int percent) {
        std::memcpy(control + 72, &code, sizeof code);
        std::memcpy(control + 76, &percent, sizeof percent);
        return DtPlayerCtrl(context, control);
    };
    QCOMPARE(command(1, 0), 0); // paused before it starts
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(DtStartPlay(context, nullptr), 0);
    // The first picture comes even though play was paused beforehand, and the count must then stay
    // at 1 for 300 ms.
    QTRY_COMPARE(log.pictureCount(), 1); // one picture, then the pause holds it
    QTest::qWait(300);
    QCOMPARE(log.pictureCount(), 1);
    QCOMPARE(command(2, 0), 0);
    // At 25 pictures a second the next ten take 0.4 s.
    timer.restart();
    // One picture is there already, so 11 means ten more. At 40 ms each they take 400 ms, and the
    // check asks for at least 300 to allow for uneven timing.
    QTRY_VERIFY(log.pictureCount() >= 11);
    QVERIFY2(timer.elapsed() >= 300, qPrintable(QString::number(timer.elapsed())));
    // A speed of 0 percent is refused, and so is the unknown code 9 in the next line, whose
    // percentage would be valid.
    QCOMPARE(command(3, 0), -1);
    QCOMPARE(command(9, 100), -1);
    // 1600 percent is 16 times 25, or 400 pictures a second, so the rest of the clip fits easily
    // into the 10 s allowed.
    QCOMPARE(command(3, 1600), 0);
    QTRY_VERIFY_WITH_TIMEOUT(log.hasMessage(PLEVANE_MSG_END_OF_FILE), 10000);
    // Unlike the fed byte stream, which keeps back its last unit, a file has a known end, so every
    // frame gives a picture.
    QCOMPARE(log.pictureCount(), media.frameCount());
    // Positions are in thousandths of the file: they never go back, and the last is 1000.
    QCOMPARE(log.positions.last(), 1000);
    QVERIFY(std::is_sorted(log.positions.begin(), log.positions.end()));
    QCOMPARE(DtCloseCodecObject(context), 0);
    QCOMPARE(DtPlayerCtrl(context, control), -1);
    Free_CODEC_CONTEXT(context);
}

void TestPlevaneDecoder::snapshots()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("clip.265"));
    QVERIFY(QFile::copy(MediaClip::annexBPath(MediaClip::Codec::H265), file));
    const QByteArray fileName = QFile::encodeName(file);
    CODEC_CONTEXT *key = codecContext(0, 0);
    // The context was never opened, so a snapshot from a file needs no decoder on it. The picture
    // lands beside the clip, as clip.265.png.
    QCOMPARE(DtSnapshotFromFile(key, fileName.constData()), 0);
    const QImage first(file + QStringLiteral(".png"));
    QCOMPARE(first.size(), QSize(320, 240));
    QVERIFY(showsQuadrants(first));
    QCOMPARE(DtSnapshotFromFile(key, fileName.constData()), -1); // never overwritten
    QCOMPARE(DtSnapshotFromFile(key, "/nonexistent/clip.265"), -1);
    key->displayModuleId = 0;
    QCOMPARE(DtSnapshotFromFile(key, fileName.constData()), -1);
    Free_CODEC_CONTEXT(key);

    const MediaClip media = clip(MediaClip::Codec::H264);
    CODEC_CONTEXT *context = codecContext(2, media.codecCode());
    QCOMPARE(DtOpenCodecObject(context), 0);
    const QByteArray shot = QFile::encodeName(dir.filePath(QStringLiteral("shot.png")));
    // The path is passed as an integer holding its address, so `shot` has to stay alive and
    // unchanged until the last DtSnapshot call.
    const auto path = reinterpret_cast<intptr_t>(shot.constData());
    QCOMPARE(DtSnapshot(context, path, 0), -1); // no picture yet
    DecoderLog log;
    log.follow(context);
    QCOMPARE(DtStartPlay(context, nullptr), 0);
    feed(context, media, 2, 0);
    QTRY_COMPARE(log.pictureCount(), media.frameCount());
    // A third argument of 1 is refused, and no file may be made on the way: the next call uses the
    // same path and would then fail, as the repeat after it does.
    QCOMPARE(DtSnapshot(context, path, 1), -1);
    QCOMPARE(DtSnapshot(context, path, 0), 0);
    QVERIFY(showsQuadrants(QImage(dir.filePath(QStringLiteral("shot.png")))));
    QCOMPARE(DtSnapshot(context, path, 0), -1);
    QCOMPARE(DtCloseCodecObject(context), 0);
    Free_CODEC_CONTEXT(context);
}

void TestPlevaneDecoder::randomBytesAreSurvivedAndTheNextKeyFrameRecovers_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("frames") << 2;
    QTest::newRow("byte stream") << 3;
}

void TestPlevaneDecoder::randomBytesAreSurvivedAndTheNextKeyFrameRecovers()
{
    QFETCH(int, mode);
    const MediaClip media = clip(MediaClip::Codec::H264);
    CODEC_CONTEXT *context = codecContext(mode, media.codecCode());
    QCOMPARE(DtOpenCodecObject(context), 0);
    DecoderLog log;
    log.follow(context);
    QCOMPARE(DtStartPlay(context, nullptr), 0);
    // Seeded differently in every run, so the inputs vary from run to run, unlike the fixed cuts
    // in feed().
    QRandomGenerator random(QRandomGenerator::global()->generate());
    QElapsedTimer timer;
    timer.start();
    int rounds = 0;
    while (timer.elapsed() < 1500) {
        // Sizes run from 0 to 4095, so empty input is covered as well. The array starts
        // uninitialised and the loop below fills it.
        QByteArray bytes(random.bounded(0, 4096), Qt::Uninitialized);
        for (char &b : bytes)
            b = char(random.bounded(256));
        if (random.bounded(4) == 0)
            bytes.prepend(QByteArray("\x00\x00\x01", 3)); // looks like a unit now and then
        DT_FRAME_INFO frame = frameOf(bytes, media.codecCode());
        // The result isn't checked, since garbage may be accepted or refused; what counts is that
        // the decoder can still be used afterwards.
        DtInputData(context, &frame);
        ++rounds;
    }
    // Then the clip from a key frame, once more so that a byte stream ends its last unit.
    const int before = log.pictureCount();
    // Frame 25 has to be a key frame, as decoding can't pick up before one. Whole frames are fed
    // to the byte stream decoder too, as just another way of cutting the stream.
    feed(context, media, 2, 25);
    feed(context, media, 2, 25);
    // With a clip of 75 frames, two passes feed 100 and at least 50 new pictures are asked for.
    // The byte stream decoder holds back its last unit, and the second pass more than makes up for
    // that.
    QTRY_VERIFY_WITH_TIMEOUT(log.pictureCount() - before >= media.frameCount() - 25, 20000);
    // A count alone could be met by damaged pictures; the colours show that the decoder really
    // recovered.
    QTRY_VERIFY(log.lastPicture().quadrants);
    qInfo("%d random inputs", rounds);
    QCOMPARE(DtCloseCodecObject(context), 0);
    Free_CODEC_CONTEXT(context);
}

// A process that ends while a decoder's callback is held past every wait: the callback returns
// after the layer's clean-up at exit into a decoder that is still there, and no other callback
// starts. The program (plevaneexitchild) checks this itself; under AddressSanitizer a decoder
// freed at exit shows as a use after free.
void TestPlevaneDecoder::exitWhileACallbackIsHeld_data()
{
    QTest::addColumn<QString>("how");
    // The words are the arguments that plevaneexitchild knows; any other makes it end with 2.
    QTest::newRow("release gave up waiting") << QStringLiteral("released");
    QTest::newRow("closed while the callback runs") << QStringLiteral("closed");
    QTest::newRow("never released") << QStringLiteral("open");
}

void TestPlevaneDecoder::exitWhileACallbackIsHeld()
{
    QFETCH(QString, how);
    QProcess child;
    child.start(QStringLiteral(EXITCHILD_PATH), { how });
    // Leaves room for the child's own waits, so that it can report a stuck thread by exit code 3
    // before this gives up.
    QVERIFY(child.waitForFinished(20000));
    const QByteArray errors = child.readAllStandardError();
    // The exit status is looked at first, because the code means something only after a normal
    // exit. A crash fails here too, and the message shows up to 4000 bytes of what the child
    // printed.
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
        qPrintable(QStringLiteral("exit code %1: %2")
                       .arg(child.exitCode())
                       .arg(QString::fromLocal8Bit(errors.left(4000)))));
}

ORVANE_TEST_MAIN(TestPlevaneDecoder)
#include "tst_plevanedecoder.moc"
