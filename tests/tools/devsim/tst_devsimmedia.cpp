// The simulator's media side on the wire: live view looped at the device's frame rate, playback
// and download on credits, playback control, record search, alarm and event reception and the
// device commands, each checked against the clip (MediaClip) and the simulator's own counters.

#include "devsim.h"
#include "mariskprotocol.h"
#include "mediaclip.h"
#include "simdevices.h"
#include "testmain.h"
#include "wireclient.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstring>

using namespace MariskProtocol;
using Frame = MariskProtocol::Frame;

namespace {

// Pads the key with zeros to RequestDataSize, or cuts it there when it is longer. Tests use it
// both to build a request and to state what the simulator should have stored, so the two sides
// compare equal byte for byte.
QByteArray requestData(const QByteArray &key)
{
    QByteArray data(RequestDataSize, '\0');
    // The smaller of the two sizes is copied, so a short key is not read past its end and a long
    // one does not overrun the buffer.
    std::memcpy(data.data(), key.constData(), size_t(qMin(key.size(), qsizetype(RequestDataSize))));
    return data;
}

// Lays the records end to end as raw memory with no count in front, so an empty list gives an
// empty array. The same form serves as the file list of an open request and as the expected answer
// of a search.
QByteArray fileBytes(const QList<DT_RECORD_FILE> &files)
{
    QByteArray bytes;
    for (const DT_RECORD_FILE &file : files)
        bytes.append(reinterpret_cast<const char *>(&file), RecordFileSize);
    return bytes;
}

// Builds the whole payload of an OpOpenStream request. Live views leave key and files at their
// empty defaults, and the key goes out padded by requestData().
QByteArray openPayload(qint32 id, qint32 kind, qint32 channel, qint32 credits,
    const QByteArray &key = QByteArray(), const QByteArray &files = QByteArray())
{
    OpenStream open;
    open.streamId = id;
    open.kind = kind;
    open.channel = channel;
    open.credits = credits;
    open.requestData = requestData(key);
    open.files = files;
    return encodeOpenStream(open);
}

// Builds an OpPlaybackControl payload: a 32-bit 1, then one raw control record. The record starts
// zeroed, so the bytes after a short key are zero, and a key longer than the field is cut to fit.
QByteArray control(const QByteArray &key, qint32 command, qint32 percent = 0)
{
    DT_PLAYBACK_CONTROL record {};
    std::memcpy(
        record.key, key.constData(), size_t(qMin(key.size(), qsizetype(sizeof record.key))));
    record.command = command;
    record.percent = percent;
    Writer out;
    // The leading integer takes four bytes, which playbackControl() drops with mid(4) when it
    // compares the record the simulator kept.
    out.i32(1).raw(&record, ControlSize);
    return out.data();
}

// Two 32-bit values in a row, the form in which a credit grant carries its stream id and its
// number of frames.
QByteArray pair(qint32 a, qint32 b)
{
    Writer out;
    out.i32(a).i32(b);
    return out.data();
}

// One decoded media frame. The unit is a copy of the picture bytes, so it stays valid after the
// wire frame it came from is gone.
struct Media
{
    qint32 streamId = 0;
    DT_MEDIA_HEADER header {};
    QByteArray unit;
};

// Picks one stream's media out of mixed traffic, in order of arrival. Other operations, other
// streams and payloads that do not decode are skipped silently, so a damaged frame shows up as a
// missing one in the callers' counts and comparisons.
QList<Media> mediaOf(const QList<Frame> &frames, qint32 streamId)
{
    QList<Media> media;
    for (const Frame &frame : frames) {
        Media m;
        const char *unit = nullptr;
        qsizetype size = 0;
        if (frame.op != OpMedia || !decodeMedia(frame.payload, m.streamId, m.header, unit, size)
            || m.streamId != streamId)
            continue;
        m.unit = QByteArray(unit, size);
        media.append(m);
    }
    return media;
}

// The operation is tested first, then the two integers are read in wire order: the stream id and a
// value that must be 0. Swapping the reads would compare the wrong fields.
bool isEndOf(const Frame &frame, qint32 streamId)
{
    Reader in(frame.payload);
    return frame.op == OpStreamEnd && in.i32() == streamId && in.i32() == 0;
}

// Each frame is the clip's frame of its number, looped, with a header that says so.
void checkAgainstClip(const QList<Media> &media, const MediaClip &clip, int fps, qint64 first = 0)
{
    // An empty list passes without a single check, so callers establish the number of frames
    // themselves. With a clip of 30 frames, frame 35 is compared with clip frame 5. A failed
    // comparison leaves only this helper; the test is marked failed but its body runs on.
    for (int i = 0; i < media.size(); ++i) {
        const qint64 number = first + i;
        const MediaClip::Frame &expected = clip.frame(int(number % clip.frameCount()));
        const DT_MEDIA_HEADER &header = media.at(i).header;
        QCOMPARE(qint64(header.frameNumber), number);
        QCOMPARE(media.at(i).unit, expected.data);
        QCOMPARE(bool(header.flags & DT_MEDIA_KEY_FRAME), expected.key);
        QCOMPARE(int(header.codec), clip.codecCode());
        QCOMPARE(QSize(header.width, header.height), clip.pictureSize());
        QCOMPARE(int(header.frameRate), fps);
        QCOMPARE(header.timeStamp, number * 1000 / fps);
    }
}

// Counts picture bytes only, without headers or framing, which is how the simulator's bytesSent is
// expected to count.
qint64 unitBytes(const QList<Media> &media)
{
    qint64 bytes = 0;
    for (const Media &m : media)
        bytes += m.unit.size();
    return bytes;
}

} // namespace

// Each test builds its own simulator and clients, so no state passes from one test or data row to
// the next and they can run in any order.
class TestDevSimMedia : public QObject
{
    Q_OBJECT

private slots:
    void liveView_data();
    void liveView();
    void framesFollowTheOpenAnswer();
    void creditsBoundTheStream_data();
    void creditsBoundTheStream();
    void playbackControl();
    void openRefused_data();
    void openRefused();
    void recordSearch_data();
    void recordSearch();
    void alarmReception();
    void subscriptionActions();
    void commands_data();
    void commands();
    void linkEndClosesStreams_data();
    void linkEndClosesStreams();
    void liveViewLeavesOutWhatAStalledClientCannotTake();
    void relayLinkStreams();
};

void TestDevSimMedia::liveView_data()
{
    QTest::addColumn<QString>("codec");
    QTest::addColumn<int>("fps");
    QTest::newRow("h264 at 25 fps") << QStringLiteral("h264") << 25;
    QTest::newRow("h265 at 50 fps") << QStringLiteral("h265") << 50;
}

// Live view loops the clip at the device's frame rate from its first (key) frame; the counters
// say exactly what left; no frame follows the close's answer.
void TestDevSimMedia::liveView()
{
    QFETCH(QString, codec);
    QFETCH(int, fps);
    DevSim sim({ TestSupport::simulatedMediaCamera(codec, fps) });
    QVERIFY(sim.start());
    QCOMPARE(sim.clip(0).codec(), MediaClip::codecFromName(codec));
    WireClient client;
    QVERIFY(client.logIn(sim, 0));
    // The clock starts before the open request, so the time measured covers the stream's whole
    // life and the lower bound below cannot fail because of a slow answer.
    QElapsedTimer elapsed;
    elapsed.start();
    QCOMPARE(client.answer(OpOpenStream, 10, openPayload(7, StreamLive, 1, 0)), 0);
    // Past the end of the clip, so the loop shows.
    const int wanted = sim.clip(0).frameCount() + fps / 2;
    // The predicate given to collect() looks at this same list while it grows, so it must be
    // captured by reference.
    QList<Frame> frames;
    QVERIFY(client.collect(
        frames, [&](const Frame &) { return mediaOf(frames, 7).size() >= wanted; }, 10000));
    // Only a minimum is checked, with a tenth of slack, so a busy machine does not fail the test.
    // With 42 frames wanted at 25 fps, 41 intervals make 1640 ms and the bound is 1476 ms.
    const qint64 took = elapsed.elapsed();
    // The first frame leaves at once, then one per 1/fps second.
    QVERIFY2(took >= (wanted - 1) * 1000 / fps * 9 / 10, qPrintable(QString::number(took)));
    Writer close;
    close.i32(7);
    QCOMPARE(client.answer(OpCloseStream, 11, close.data()), 0);
    frames.append(client.drain(0)); // those put aside before the answer
    const QList<Media> before = mediaOf(frames, 7);
    // At 25 fps a stream still running would deliver about seven frames in these 300 ms.
    QVERIFY(mediaOf(client.drain(300), 7).isEmpty());

    checkAgainstClip(before, sim.clip(0), fps);
    QVERIFY(before.first().header.flags & DT_MEDIA_KEY_FRAME);
    // A closed stream stays in this list with its final counters and open set to false, while
    // openStreams() counts only those still open.
    const QList<DevSimStream> streams = sim.streams(0);
    QCOMPARE(streams.size(), 1);
    QCOMPARE(streams.first().kind, qint32(StreamLive));
    QCOMPARE(streams.first().channel, 1);
    QCOMPARE(streams.first().framesSent, qint64(before.size()));
    QCOMPARE(streams.first().bytesSent, unitBytes(before));
    QVERIFY(!streams.first().open);
    QCOMPARE(sim.openStreams(0), 0);
}

// However long the device holds its answer back, a stream's first frame comes after it.
void TestDevSimMedia::framesFollowTheOpenAnswer()
{
    DevSim sim({ TestSupport::simulatedMediaCamera(QStringLiteral("h264"), 60) });
    QVERIFY(sim.start());
    WireClient client;
    QVERIFY(client.logIn(sim, 0));
    // At 60 fps a frame is due about every 17 ms, so a stream paced from the request instead of
    // the answer would have some 18 frames ready during this delay.
    sim.setAnswerDelay(0, 300);
    QElapsedTimer elapsed;
    elapsed.start();
    client.send(OpOpenStream, 10, openPayload(4, StreamLive, 0, 0));
    const Frame answer = client.next();
    QCOMPARE(answer.op, quint16(OpAnswer));
    QCOMPARE(answer.seq, quint32(10));
    // The bound sits 50 ms under the delay to allow for timer inaccuracy.
    QVERIFY(elapsed.elapsed() >= 250);
    // Exactly one wire frame is taken after the answer. If it is anything but media of stream 4,
    // the list is empty and the size check fails.
    const QList<Media> media = mediaOf({ client.next() }, 4);
    QCOMPARE(media.size(), 1);
    QCOMPARE(media.first().header.frameNumber, 0u);
}

void TestDevSimMedia::creditsBoundTheStream_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("playback") << int(StreamPlayback);
    QTest::newRow("download") << int(StreamDownload);
}

// A playback or download sends no more frames than it holds credits for, then the rest of its
// files as credit comes, then STREAM_END; it received the request bytes as sent.
void TestDevSimMedia::creditsBoundTheStream()
{
    QFETCH(int, kind);
    DevSim sim({ TestSupport::simulatedMediaCamera(QStringLiteral("h264"), 60) });
    QVERIFY(sim.start());
    WireClient client;
    QVERIFY(client.logIn(sim, 0));
    // Takes the second and third of the channel's files, so a simulator that ignored the list and
    // played from the first file, or played all of them, would be caught by the stored bytes or
    // the frame total.
    const QList<DT_RECORD_FILE> files = sim.recordFiles(0, 1).mid(1, 2);
    QCOMPARE(files.size(), 2);
    const QByteArray key("front door 2026-01-01");
    QCOMPARE(
        client.answer(OpOpenStream, 10, openPayload(3, kind, 1, 10, key, fileBytes(files))), 0);
    // Speed is in percent, so 1600 plays at sixteen times the normal pace and a long clip still
    // ends within the time limit. The download gets no such control.
    if (kind == StreamPlayback)
        QCOMPARE(client.answer(OpPlaybackControl, 11, control(key, DT_PLAYBACK_SPEED, 1600)), 0);
    // The wait is long enough for many more than ten frames, so the exact count shows that
    // credits, not time, stopped the stream.
    QList<Frame> frames = client.drain(600);
    QCOMPARE(mediaOf(frames, 3).size(), 10);
    QCOMPARE(sim.streams(0).first().framesSent, 10);

    // The grant is larger than what is left to send, so the end of the files finishes the stream
    // rather than a lack of credit.
    client.send(OpCredit, 0, pair(3, 1000));
    // The list still holds the first ten frames, and new ones are added behind them, so the check
    // that follows covers the stream from frame 0.
    QVERIFY(client.collect(
        frames, [](const Frame &frame) { return isEndOf(frame, 3); }, 10000));
    const QList<Media> media = mediaOf(frames, 3);
    const int total = 2 * sim.clip(0).frameCount();
    QCOMPARE(media.size(), total);
    // Frame numbers run on across the files. With a clip of 30 frames the second file begins at
    // number 30, which the modulo maps back to clip frame 0.
    checkAgainstClip(media, sim.clip(0), 60);
    QVERIFY(mediaOf(client.drain(200), 3).isEmpty());

    const DevSimStream stream = sim.streams(0).first();
    QCOMPARE(stream.kind, qint32(kind));
    QCOMPARE(stream.requestData, requestData(key));
    QCOMPARE(stream.files, fileBytes(files));
    QCOMPARE(stream.framesSent, qint64(total));
    QCOMPARE(stream.bytesSent, 2 * sim.clip(0).totalBytes());
    // The ten credits given in the open request are not part of this counter; it holds only what
    // OpCredit added later.
    QCOMPARE(stream.creditsGranted, 1000);
    QVERIFY(stream.ended);
    QVERIFY(stream.open); // until the client closes it
    QCOMPARE(sim.openStreams(0), 1);
}

// Pause holds a playback's frames, resume lets them go on, speed changes the pace; a control
// reaches only the playback whose whole key it names.
void TestDevSimMedia::playbackControl()
{
    // One frame every 50 ms, so 500 ms at normal speed give about ten. The frame counts expected
    // below follow from this.
    constexpr int Fps = 20;
    DevSim sim({ TestSupport::simulatedMediaCamera(QStringLiteral("h265"), Fps) });
    QVERIFY(sim.start());
    WireClient client;
    QVERIFY(client.logIn(sim, 0));
    // All the files of the channel and a very large credit, so neither should run out while the
    // pace is being measured.
    const QByteArray files = fileBytes(sim.recordFiles(0, 1));
    QCOMPARE(
        client.answer(OpOpenStream, 10, openPayload(1, StreamPlayback, 1, 100000, "cam10", files)),
        0);
    QVERIFY(!mediaOf(client.drain(300), 1).isEmpty());

    // The key is a prefix of the real one, so a comparison that stopped at the shorter length
    // would wrongly pause the playback.
    QCOMPARE(client.answer(OpPlaybackControl, 11, control("cam1", DT_PLAYBACK_PAUSE)), -1);
    QCOMPARE(
        client.answer(OpPlaybackControl, 12, control(QByteArray(72, 'c'), DT_PLAYBACK_PAUSE)), -1);
    // This control and the next name the right playback, so their refusal comes from the command
    // itself: an unknown number, then a speed of zero.
    QCOMPARE(client.answer(OpPlaybackControl, 13, control("cam10", 9)), -1);
    QCOMPARE(client.answer(OpPlaybackControl, 14, control("cam10", DT_PLAYBACK_SPEED, 0)), -1);
    QCOMPARE(client.answer(OpPlaybackControl, 15, control("cam10", DT_PLAYBACK_PAUSE)), 0);
    // Discards frames that arrived before the pause was answered; otherwise they would be counted
    // as sent during the pause.
    client.drain(0);
    const qint64 paused = sim.streams(0).first().framesSent;
    QVERIFY(mediaOf(client.drain(400), 1).isEmpty());
    QCOMPARE(sim.streams(0).first().framesSent, paused);
    QVERIFY(sim.streams(0).first().paused);

    QCOMPARE(client.answer(OpPlaybackControl, 16, control("cam10", DT_PLAYBACK_RESUME)), 0);
    // About ten frames are expected. The range of 5 to 15 leaves room for scheduling jitter while
    // still excluding double speed in the ideal case.
    const int atNormalSpeed = int(mediaOf(client.drain(500), 1).size());
    QVERIFY2(atNormalSpeed >= 5 && atNormalSpeed <= 15, qPrintable(QString::number(atNormalSpeed)));
    QCOMPARE(client.answer(OpPlaybackControl, 17, control("cam10", DT_PLAYBACK_SPEED, 400)), 0);
    // Empties what was sent at the old pace, so the next count holds frames from the faster one.
    client.drain(0);
    // Four times 20 fps gives about 40 frames in 500 ms. Asking for three times the earlier count,
    // about 30, absorbs jitter in both measurements.
    const int atFourTimes = int(mediaOf(client.drain(500), 1).size());
    QVERIFY2(atFourTimes >= 3 * atNormalSpeed, qPrintable(QString::number(atFourTimes)));
    QCOMPARE(sim.streams(0).first().speed, 400);

    // Refused controls are recorded too: four refusals, then pause, resume and speed make seven,
    // which puts the pause at index 4.
    const QList<DevSimControl> controls = sim.controls(0);
    QCOMPARE(controls.size(), 7);
    QCOMPARE(controls.at(4).result, 0);
    QCOMPARE(controls.at(4).record, control("cam10", DT_PLAYBACK_PAUSE).mid(4));
}

void TestDevSimMedia::openRefused_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("logIn");
    QTest::addColumn<int>("expected");
    // The name follows the pattern of channel 1's files, but its index is beyond those the device
    // has.
    DT_RECORD_FILE unknown {};
    DtText::setBytes(unknown.name, QByteArray("ch1-99.rec"));
    DT_RECORD_FILE otherChannel {};
    DtText::setBytes(otherChannel.name, QByteArray("ch0-0.rec"));
    // The only row that expects -2: a missing login is told apart from a bad request, which
    // answers -1.
    QTest::newRow("not logged in") << openPayload(1, StreamLive, 0, 0) << false << -2;
    QTest::newRow("negative channel") << openPayload(1, StreamLive, -1, 0) << true << -1;
    // The camera has channels 0 and 1, so 2 is the first one out of range.
    QTest::newRow("channel past the last") << openPayload(1, StreamLive, 2, 0) << true << -1;
    // Relies on openRefused() having opened stream 5 on the same link before it sends this
    // payload.
    QTest::newRow("id in use") << openPayload(5, StreamLive, 0, 0) << true << -1;
    QTest::newRow("unknown kind") << openPayload(1, 9, 0, 0) << true << -1;
    QTest::newRow("negative credits") << openPayload(1, StreamDownload, 1, -1) << true << -1;
    QTest::newRow("file not recorded")
        << openPayload(1, StreamPlayback, 1, 8, "k", fileBytes({ unknown })) << true << -1;
    QTest::newRow("file of another channel")
        << openPayload(1, StreamDownload, 1, 8, "k", fileBytes({ otherChannel })) << true << -1;
    QTest::newRow("trailing bytes") << openPayload(1, StreamLive, 0, 0) + "x" << true << -1;
}

void TestDevSimMedia::openRefused()
{
    QFETCH(QByteArray, payload);
    QFETCH(bool, logIn);
    QFETCH(int, expected);
    DevSim sim({ TestSupport::simulatedMediaCamera(QStringLiteral("h264"), 25) });
    QVERIFY(sim.start());
    WireClient client;
    // Logged-in rows keep a live stream 5 open, so a refusal must also leave an existing stream
    // alone. The other branch says hello but does not log in, so the login is the one thing
    // missing.
    if (logIn) {
        QVERIFY(client.logIn(sim, 0));
        QCOMPARE(client.answer(OpOpenStream, 5, openPayload(5, StreamLive, 0, 0)), 0);
    } else {
        QVERIFY(client.connectTo(sim, 0));
        QCOMPARE(client.answer(OpHello, 1, hello(201, 0, QByteArray(), QByteArray())), 0);
    }
    QCOMPARE(client.answer(OpOpenStream, 10, payload), expected);
    // A refused open leaves no entry behind: only stream 5 is listed, or nothing without a login.
    QCOMPARE(sim.streams(0).size(), logIn ? 1 : 0);
    // Stream 5 may be sending all this time, so the check looks at id 1 only.
    QVERIFY(mediaOf(client.drain(200), 1).isEmpty());
}

void TestDevSimMedia::recordSearch_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("end");
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("first"); // index of the first file expected
    QTest::addColumn<int>("expected"); // files, or the negative result
    // Start of the range in seconds; adding 86400 covers one full day.
    const qint64 day = 1767225600;
    QTest::newRow("the whole day") << 1 << day << day + 86400 << 16 << 0 << 3;
    QTest::newRow("capacity 2") << 1 << day << day + 86400 << 2 << 0 << 2;
    // Zero is a valid capacity and answers 0 files, whereas the last row's 4097 is refused
    // outright instead of being reduced.
    QTest::newRow("capacity 0") << 0 << day << day + 86400 << 0 << 0 << 0;
    // A one-second range inside the second hour must find the file at index 1 and neither of its
    // neighbours.
    QTest::newRow("the second hour") << 0 << day + 3600 << day + 3601 << 16 << 1 << 1;
    QTest::newRow("before any") << 1 << day - 100 << day - 1 << 16 << 0 << 0;
    QTest::newRow("unknown channel") << 2 << day << day + 86400 << 16 << 0 << -1;
    QTest::newRow("capacity too large") << 1 << day << day + 86400 << 4097 << 0 << -1;
}

// A search answers the channel's fixed files overlapping the range, byte for byte as
// recordFiles() gives them.
void TestDevSimMedia::recordSearch()
{
    QFETCH(int, channel);
    QFETCH(qint64, start);
    QFETCH(qint64, end);
    QFETCH(int, capacity);
    QFETCH(int, first);
    QFETCH(int, expected);
    DevSim sim({ TestSupport::simulatedMediaCamera(QStringLiteral("h264"), 25) });
    QVERIFY(sim.start());
    WireClient client;
    QVERIFY(client.logIn(sim, 0));
    Writer search;
    search.i32(channel).i64(start).i64(end).i32(capacity);
    QByteArray records;
    // The result doubles as the number of files found, so a negative value is an error and 0 means
    // that nothing matched.
    QCOMPARE(client.answer(OpSearchRecord, 10, search.data(), &records), expected);
    const QList<DT_RECORD_FILE> files = sim.recordFiles(0, channel);
    QCOMPARE(records, expected > 0 ? fileBytes(files.mid(first, expected)) : QByteArray());
    // The search is logged with its result even when it was refused.
    QCOMPARE(sim.searches(0).size(), 1);
    QCOMPARE(sim.searches(0).first().result, expected);
    // The file at index first is looked up only when files are expected, since an unknown channel
    // need not have any. For channel 1 and index 0 the name must be ch1-0.rec.
    if (expected > 0) {
        QCOMPARE(DtText::bytes(files.at(first).name),
            QStringLiteral("ch%1-%2.rec").arg(channel).arg(first).toUtf8());
        QCOMPARE(files.at(first).frames, sim.clip(0).frameCount());
        QCOMPARE(files.at(first).bytes, sim.clip(0).totalBytes());
    }
}

// An alarm goes to the links whose alarm reception is started, and to no other.
void TestDevSimMedia::alarmReception()
{
    DevSim sim({ TestSupport::simulatedMediaCamera(QStringLiteral("h264"), 25) });
    QVERIFY(sim.start());
    WireClient listening;
    WireClient other;
    QVERIFY(listening.logIn(sim, 0));
    QVERIFY(other.logIn(sim, 0));
    // The payload is the kind, the action and four 64-bit values, which are left at zero here.
    auto subscribe = [](qint32 action) {
        Writer out;
        out.i32(SubscribeAlarm).i32(action).i64(0).i64(0).i64(0).i64(0);
        return out.data();
    };
    QCOMPARE(listening.answer(OpSubscription, 10, subscribe(SubscriptionOpen)), 0);
    // The second link opens its reception but does not start it, so the test shows that opening
    // alone brings no alarms.
    QCOMPARE(other.answer(OpSubscription, 10, subscribe(SubscriptionOpen)), 0);
    QCOMPARE(listening.answer(OpSubscription, 11, subscribe(SubscriptionStart)), 0);
    QCOMPARE(sim.alarmLinks(0), 1);

    sim.raiseAlarm(0, 4, 5, 6);
    QList<Frame> frames;
    QVERIFY(listening.collect(
        frames, [](const Frame &frame) { return frame.op == OpAlarm; }, 3000));
    // Collecting stops at the alarm, so the last frame in the list is the one to read. It must
    // hold the three raised values in order and nothing more.
    Reader alarm(frames.last().payload);
    QCOMPARE(alarm.i32(), 4);
    QCOMPARE(alarm.i32(), 5);
    QCOMPARE(alarm.i32(), 6);
    QVERIFY(alarm.atEnd());
    QVERIFY(other.drain(200).isEmpty());

    QCOMPARE(listening.answer(OpSubscription, 12, subscribe(SubscriptionStop)), 0);
    QCOMPARE(sim.alarmLinks(0), 0);
    // Raised only after the stop was answered, so the link is certain to be out of the reception
    // by then. The final count of 1 shows that this alarm was not sent.
    sim.raiseAlarm(0, 7, 8, 9);
    QVERIFY(listening.drain(300).isEmpty());
    QCOMPARE(sim.alarmsSent(0), 1);
}

// Every action answers 0, except start, stop, add and delete before open and a second open.
void TestDevSimMedia::subscriptionActions()
{
    DevSim sim({ TestSupport::simulatedMediaCamera(QStringLiteral("h264"), 25) });
    QVERIFY(sim.start());
    WireClient client;
    QVERIFY(client.logIn(sim, 0));
    // The value travels as the first of the four 64-bit fields; the other three are fixed at 2, 3
    // and 4 so that their positions can be checked afterwards.
    struct Step
    {
        qint32 kind;
        qint32 action;
        qint64 value;
        int expected;
    };
    // All steps run on one link and each depends on the state left by those before, so their order
    // matters. Closing brings back the unopened state, and opening events does not open alarms.
    // The last two rows send an unknown kind and an unknown action.
    const Step steps[] = {
        { SubscribeEvent, SubscriptionAdd, 1, -1 },
        { SubscribeEvent, SubscriptionStart, 0, -1 },
        { SubscribeEvent, SubscriptionOpen, 0, 0 },
        { SubscribeEvent, SubscriptionOpen, 0, -1 },
        { SubscribeEvent, SubscriptionAdd, 11, 0 },
        { SubscribeEvent, SubscriptionDelete, 11, 0 },
        { SubscribeEvent, SubscriptionStart, 0, 0 },
        { SubscribeEvent, SubscriptionStop, 0, 0 },
        { SubscribeEvent, SubscriptionStart, 0, 0 },
        { SubscribeEvent, SubscriptionClose, 0, 0 },
        { SubscribeEvent, SubscriptionStop, 0, -1 },
        { SubscribeAlarm, SubscriptionStart, 0, -1 },
        { 3, SubscriptionOpen, 0, -1 },
        { SubscribeAlarm, 7, 0, -1 },
    };
    quint32 seq = 10;
    for (const Step &step : steps) {
        Writer out;
        out.i32(step.kind).i32(step.action).i64(step.value).i64(2).i64(3).i64(4);
        QCOMPARE(client.answer(OpSubscription, seq++, out.data()), step.expected);
    }
    // Every step is recorded, the refused ones included, so index 4 is the add that followed the
    // successful open.
    const QList<DevSimSubscription> received = sim.subscriptions(0);
    QCOMPARE(received.size(), int(std::size(steps)));
    QCOMPARE(received.at(4).action, qint32(SubscriptionAdd));
    QCOMPARE(received.at(4).values[0], 11);
    QCOMPARE(received.at(4).values[3], 4);
    QCOMPARE(received.at(4).link, 1);
}

void TestDevSimMedia::commands_data()
{
    QTest::addColumn<quint16>("op");
    QTest::addColumn<qint32>("channel");
    QTest::addColumn<int>("expected");
    QTest::newRow("PTZ") << quint16(OpPtz) << 1 << 0;
    QTest::newRow("manual record") << quint16(OpManualRecord) << 0 << 0;
    QTest::newRow("picture") << quint16(OpPicture) << 1 << 0;
    QTest::newRow("PTZ, unknown channel") << quint16(OpPtz) << 2 << -1;
    QTest::newRow("picture, unknown channel") << quint16(OpPicture) << -1 << -1;
}

// Commands reach the device with their values; a picture answers the bytes of picture.png.
void TestDevSimMedia::commands()
{
    QFETCH(quint16, op);
    QFETCH(qint32, channel);
    QFETCH(int, expected);
    DevSim sim({ TestSupport::simulatedMediaCamera(QStringLiteral("h264"), 25) });
    QVERIFY(sim.start());
    WireClient client;
    QVERIFY(client.logIn(sim, 0));
    Writer request;
    request.i32(channel);
    // A picture request ends after the channel; the other commands carry a second value. The
    // simulator is expected to report 0 as the command of a picture.
    if (op != OpPicture)
        request.i32(21);
    QByteArray answer;
    QCOMPARE(client.answer(op, 10, request.data(), &answer), expected);
    const QList<DevSimCommand> commands = sim.commands(0);
    // Exactly one entry is expected even for an unknown channel, with the refusal as its result.
    QCOMPARE(commands.size(), 1);
    QCOMPARE(commands.first().op, int(op));
    QCOMPARE(commands.first().channel, channel);
    QCOMPARE(commands.first().command, op == OpPicture ? 0 : 21);
    QCOMPARE(commands.first().result, expected);
    if (op == OpPicture && expected == 0) {
        QFile picture(MediaClip::picturePath());
        QVERIFY(picture.open(QIODevice::ReadOnly));
        QCOMPARE(answer, picture.readAll());
    } else {
        // Also reached by the refused picture, which must not return any image data.
        QVERIFY(answer.isEmpty());
    }
}

void TestDevSimMedia::linkEndClosesStreams_data()
{
    QTest::addColumn<bool>("bye");
    QTest::newRow("the client goes away") << false;
    QTest::newRow("the client says BYE") << true;
}

// A link that ends takes its streams with it: nothing stays open or paced, and nothing is
// written to the closed link.
void TestDevSimMedia::linkEndClosesStreams()
{
    QFETCH(bool, bye);
    // Qt logs a "device not open" warning when a closed device is written to. This turns such a
    // message into a test failure, and it has to be set before the simulator can log one.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("not open")));
    DevSim sim({ TestSupport::simulatedMediaCamera(QStringLiteral("h264"), 60) });
    QVERIFY(sim.start());
    {
        // The client lives only in this inner block. Without BYE, its destruction at the closing
        // brace is what ends the link.
        WireClient client;
        QVERIFY(client.logIn(sim, 0));
        QCOMPARE(client.answer(OpOpenStream, 10, openPayload(1, StreamLive, 0, 0)), 0);
        QCOMPARE(client.answer(OpOpenStream, 11, openPayload(2, StreamLive, 1, 0)), 0);
        QCOMPARE(sim.openStreams(0), 2);
        if (bye) {
            client.send(OpBye, 12, QByteArray());
            // After BYE the device must close the link itself, while the client still exists.
            QVERIFY(client.closedByPeer());
        }
    }
    // The device notices the end of the link through its event loop, so the count is polled
    // instead of being read once.
    QTRY_COMPARE(sim.openStreams(0), 0);
    // A stream still being paced at 60 fps would add about twelve frames in the 200 ms that
    // follow.
    const qint64 sent = sim.streams(0).first().framesSent;
    QTest::qWait(200);
    QCOMPARE(sim.streams(0).first().framesSent, sent);
}

// A client that stops reading a live view does not make the device hold its pictures: it
// leaves frames out and goes on at the next key frame once the client reads again.
void TestDevSimMedia::liveViewLeavesOutWhatAStalledClientCannotTake()
{
    // Large frames, so the link's buffers fill within a second: a key frame every tenth.
    QList<MediaClip::Frame> frames;
    // Each unit is a little over 512 KiB, so at 60 fps the stream asks for about 30 MiB per
    // second. Frames 0, 10 and 20 are the key frames.
    for (int i = 0; i < 30; ++i) {
        QByteArray unit = QByteArray::fromHex(i % 10 == 0 ? "0000000167640014" : "0000000141");
        unit.append(QByteArray(512 * 1024, char(0xAA)));
        frames.append({ unit, i % 10 == 0 });
    }
    // Declared before the simulator, so it is destroyed after it and the clip file exists for as
    // long as the simulator may use it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.clip"));
    QVERIFY(MediaClip(frames).save(path));
    DevSimDevice device = TestSupport::simulatedMediaCamera(QStringLiteral("h264"), 60);
    device.clip = path;
    DevSim sim({ device });
    QString error;
    QVERIFY2(sim.start(&error), qPrintable(error));
    WireClient client;
    QVERIFY(client.logIn(sim, 0));
    // With a limited read buffer Qt stops taking data from the system once 64 KiB are waiting, so
    // the backlog builds up towards the device. The limit is smaller than one frame and must be
    // set before the stream opens.
    client.socket().setReadBufferSize(64 * 1024);
    QCOMPARE(client.answer(OpOpenStream, 10, openPayload(1, StreamLive, 0, 0)), 0);
    QTRY_VERIFY_WITH_TIMEOUT(sim.streams(0).first().framesSkipped > 0, 10000);
    // Zero means no limit. Reading starts again, and a whole frame can now be gathered.
    client.socket().setReadBufferSize(0);
    // Key frames are ten frames apart, about 170 ms at 60 fps, so this wait leaves ample time for
    // the stream to pick up again.
    const QList<Media> media = mediaOf(client.drain(1500), 1);
    Writer close;
    close.i32(1);
    QCOMPARE(client.answer(OpCloseStream, 11, close.data()), 0);
    // Frames that came in ahead of the close's answer were put aside. They are added behind the
    // earlier ones, since the gap check needs the order of sending.
    const QList<Media> rest = mediaOf(client.drain(0), 1);
    const QList<Media> all = media + rest;
    QVERIFY(!all.isEmpty());
    int gaps = 0;
    // Compares each frame with the one before it. Going from 12 to 20 is an allowed gap because 20
    // is a key frame; going from 12 to 15 fails, since a decoder could not resume there.
    for (int i = 1; i < all.size(); ++i) {
        if (all.at(i).header.frameNumber == all.at(i - 1).header.frameNumber + 1)
            continue;
        ++gaps;
        QVERIFY(all.at(i).header.flags & DT_MEDIA_KEY_FRAME);
    }
    QVERIFY(gaps > 0);
    const DevSimStream stream = sim.streams(0).first();
    QVERIFY(stream.framesSkipped > 0);
    QCOMPARE(stream.framesSent, qint64(all.size())); // every frame sent arrived whole
}

// A link the P2P relay hands to a device streams like a direct one, and its end closes its
// streams and its count on that device.
void TestDevSimMedia::relayLinkStreams()
{
    DevSimDevice camera = TestSupport::simulatedMediaCamera(QStringLiteral("h264"), 60);
    // Type and serial must match what the client's greeting says below, as the relay is given
    // nothing else to find the device by.
    camera.type = 108;
    camera.serial = "P2P-CAM";
    DevSim sim({ camera });
    QVERIFY(sim.start());
    QVERIFY(sim.relayPort() != 0);
    {
        WireClient client;
        QVERIFY(client.connectTo(QStringLiteral("127.0.0.1"), sim.relayPort()));
        Writer greeting;
        // Unlike a hello sent straight to a device, this one is followed by the serial in a field
        // of fixed width.
        greeting.raw(hello(108, 0, QByteArray(), QByteArray())).text("P2P-CAM", SerialWidth);
        QCOMPARE(client.answer(OpHello, 1, greeting.data()), 0);
        // The login is written out by hand because the client connected to the relay's port
        // instead of going through logIn().
        Writer login;
        login.text(camera.user, TextWidth).text(camera.password, TextWidth);
        QCOMPARE(client.answer(OpLogin, 2, login.data()), 0);
        // The device counts the link as its own once the relay has handed it over.
        QCOMPARE(sim.openLinks(0), 1);
        QCOMPARE(client.answer(OpOpenStream, 10, openPayload(3, StreamLive, 1, 0)), 0);
        QList<Frame> frames;
        QVERIFY(
            client.collect(frames, [&](const Frame &) { return mediaOf(frames, 3).size() >= 3; }));
        const QList<Media> media = mediaOf(frames, 3);
        QCOMPARE(media.first().header.frameNumber, 0u);
        QVERIFY(media.first().header.flags & DT_MEDIA_KEY_FRAME);
        QCOMPARE(sim.openStreams(0), 1);
    }
    // The client was destroyed at the end of the block above. Both counts are polled because the
    // device learns of it only later.
    QTRY_COMPARE(sim.openStreams(0), 0);
    QTRY_COMPARE(sim.openLinks(0), 0);
}

// The moc include below is needed because the Q_OBJECT class is defined in a source file rather
// than in a header.
ORVANE_TEST_MAIN(TestDevSimMedia)
#include "tst_devsimmedia.moc"
