// The network layer's streams and device commands against the device simulator over loopback:
// every frame is checked against the clip the simulator streams (MediaClip), every command
// against what the simulator received.

#include "mariskfixture.h"
#include "mariskrecorders.h"

#include "mariskprotocol.h"
#include "mediaclip.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <future>
#include <mutex>
#include <vector>

using namespace MariskTest;

namespace {

// The tests below lean on these values: the live view and the commands use channel 1, so one
// channel would not do, and the record search expects the 3 recordings. At 50 frames a second the
// 30 frames the live view waits for span about 0.6 s.
DevSimDevice mediaCamera(const QString &codec)
{
    DevSimDevice device = TestSupport::simulatedCamera("127.0.0.2");
    device.codec = codec;
    device.fps = 50;
    device.channels = 2;
    device.recordings = 3;
    return device;
}

// Owns what it holds: the header is a copy by value and unit has its own bytes, so an entry stays
// valid after the callback that made it has returned.
struct Delivered
{
    int kind = 0;
    int vendor = 0;
    int type = 0;
    DT_MEDIA_HEADER header {};
    QByteArray unit;
};

// Frames as a stream delivered them, copied inside the callback (the data lives for the call).
struct MediaLog
{
    // Guards frames, which the stream's callback appends to while the test waits on it or copies
    // it.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Delivered> frames;

    static int frame(int kind, DT_FRAME_INFO *frame, void *user)
    {
        auto *self = static_cast<MediaLog *>(user);
        // This QByteArray constructor copies the bytes, which a wrapper such as fromRawData would
        // not do. The copy is made before the lock is taken, so the mutex is held just for the
        // append and the wake-up.
        Delivered d { kind, frame->vendor, frame->type, frame->header,
            QByteArray(reinterpret_cast<const char *>(frame->data), frame->length) };
        std::lock_guard<std::mutex> lock(self->mutex);
        self->frames.push_back(d);
        self->changed.notify_all();
        return 0;
    }
    // Gives false when fewer than count frames have come after 20 s. The condition is tested under
    // the lock before the first sleep and after each wake-up, so frames delivered before the call
    // count too and a spurious wake-up does no harm.
    bool waitFor(size_t count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(
            lock, std::chrono::seconds(20), [&] { return frames.size() >= count; });
    }
    // Returns a copy, so the checks run without the lock and are not disturbed by a frame that
    // arrives meanwhile.
    std::vector<Delivered> taken()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return frames;
    }
};

// Each delivered frame is the clip's frame of its number, with the device's display key.
void checkAgainstClip(const std::vector<Delivered> &frames, const MediaClip &clip, int kind)
{
    // A failing QCOMPARE returns from this helper, not from the test that called it: the test is
    // recorded as failed, but its remaining steps still run.
    for (size_t i = 0; i < frames.size(); ++i) {
        const Delivered &d = frames[i];
        // Index and frame number must agree from 0 on, which rules out a gap, a duplicate and a
        // swapped pair in one check.
        QCOMPARE(d.header.frameNumber, quint32(i));
        // A live view may run past the end of the clip, so the number wraps: with a clip of 25
        // frames, delivered frame 27 is compared with clip frame 2.
        const MediaClip::Frame &expected = clip.frame(int(i % size_t(clip.frameCount())));
        QCOMPARE(d.unit, expected.data);
        QCOMPARE((d.header.flags & DT_MEDIA_KEY_FRAME) != 0, expected.key);
        QCOMPARE(int(d.header.codec), clip.codecCode());
        QCOMPARE(d.kind, kind);
        QCOMPARE(d.vendor, 13);
        QCOMPARE(d.type, 201);
    }
}

} // namespace

class TestMariskMedia : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(InitializeMarisk() >= 0);
        QVERIFY(RegisterMariskLibrary(ModuleId, "Xandrel.dll") >= 0);
        MariskTest_Reset();
    }

    void cleanup()
    {
        // The thread count is compared once, right after the release and without a retry, so the
        // layer's threads have to be gone by the time ReleaseMarisk returns.
        ReleaseMarisk();
        QCOMPARE(Marisk_LiveThreads(), 0);
    }

    void liveViewCarriesTheClip_data()
    {
        QTest::addColumn<QString>("codec");
        QTest::newRow("H.264") << QStringLiteral("h264");
        QTest::newRow("H.265") << QStringLiteral("h265");
    }

    // A live view starts at a key frame and delivers the clip's access units in order; after
    // the close the device holds no open stream.
    void liveViewCarriesTheClip()
    {
        QFETCH(QString, codec);
        Linked linked(mediaCamera(codec));
        QVERIFY(linked.open(true));
        // The 1 is the channel number; the simulator's record of the stream is checked against it
        // below.
        CHANNEL_CONTEXT channel { linked.context()->deviceWord, 1, 0 };
        MediaLog log;
        QCOMPARE(DtOpenRealplay(linked.context(), &channel, &MediaLog::frame, &log), 0);
        QVERIFY(log.waitFor(30));
        QCOMPARE(DtCloseRealplay(linked.context(), &channel), 0);
        // Compared without a retry: the close may return only once the device has let go of the
        // stream.
        QCOMPARE(linked.sim.openStreams(0), 0);
        const std::vector<Delivered> frames = log.taken();
        checkAgainstClip(frames, linked.sim.clip(0), 1);
        const DevSimStream stream = linked.sim.streams(0).first();
        QCOMPARE(stream.channel, 1);
        // An upper bound, not an equality: the device may have sent frames that were no longer
        // delivered when the view was closed.
        QVERIFY(qint64(frames.size()) <= stream.framesSent);
        QCOMPARE(DtDisConnectDevice(linked.context()), 0);
    }

    void recordedFilesArriveWhole_data()
    {
        QTest::addColumn<bool>("download");
        QTest::newRow("playback") << false;
        QTest::newRow("download") << true;
    }

    // A record search answers the device's file records byte for byte; a playback or download
    // of the second one delivers every frame of it, in order, and the device sees the request
    // and the record as they were handed over.
    void recordedFilesArriveWhole()
    {
        QFETCH(bool, download);
        Linked linked(mediaCamera(QStringLiteral("h264")));
        QVERIFY(linked.open(true));
        CHANNEL_CONTEXT channel { linked.context()->deviceWord, 0, 0 };
        const QList<DT_RECORD_FILE> expected = linked.sim.recordFiles(0, 0);
        QCOMPARE(expected.size(), 3);

        // Room for 8 records where 3 are expected, so the answer has to give the number found and
        // not the capacity.
        std::vector<DT_RECORD_FILE> found(8);
        DT_RECORD_SEARCH search {};
        search.startTime = 0;
        // From 0 to the largest 32-bit value, so that the time range leaves no recording out.
        search.endTime = std::numeric_limits<qint32>::max();
        search.capacity = int(found.size());
        search.files = found.data();
        SearchAnswer answer;
        std::future<int> value = answer.value.get_future();
        QCOMPARE(
            DtSearchRecord(linked.context(), &channel, &search, &SearchAnswer::answer, &answer), 0);
        // The bounded wait comes first because get() would block without limit if the answer never
        // came.
        QCOMPARE(value.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        QCOMPARE(value.get(), 3);
        // Counts 1456 bytes a record, 4368 for the three; the five spare entries are left out of
        // the comparison.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(found.data()), 3 * 1456),
            QByteArray(reinterpret_cast<const char *>(expected.constData()), 3 * 1456));

        DT_PLAYBACK_REQUEST request {};
        std::strcpy(request.key, "channel-0");
        request.count = 1;
        // Points into found, so the vector must neither grow nor go away while the request is in
        // use.
        request.files = &found[1];
        MediaLog log;
        const int opened = download
            ? DtDownloadRecord(linked.context(), &channel, &request, &MediaLog::frame, &log)
            : DtPlaybackRecord(linked.context(), &channel, &request, &MediaLog::frame, &log);
        QCOMPARE(opened, 0);
        const MediaClip &clip = linked.sim.clip(0);
        QVERIFY(log.waitFor(size_t(clip.frameCount())));
        // The frame count alone cannot show a surplus. Waiting until the device has ended the
        // stream, and then 100 ms more, gives an extra frame time to arrive and break the exact
        // count below.
        QTRY_VERIFY(linked.sim.streams(0).first().ended);
        QTest::qWait(100);
        // The stop call has to match the call that opened the stream.
        QCOMPARE(download ? DtDownloadStop(linked.context(), &channel)
                          : DtPlaybackStop(linked.context(), &channel),
            0);
        const std::vector<Delivered> frames = log.taken();
        QCOMPARE(int(frames.size()), clip.frameCount());
        // Live view passes kind 1 to the callback, playback 2 and download 3.
        checkAgainstClip(frames, clip, download ? 3 : 2);
        const DevSimStream stream = linked.sim.streams(0).first();
        // Ten bytes are the nine characters of the key and its terminating zero.
        QCOMPARE(stream.requestData.left(10), QByteArray("channel-0", 10));
        QCOMPARE(stream.files, QByteArray(reinterpret_cast<const char *>(&found[1]), 1456));
        QCOMPARE(stream.framesSent, qint64(frames.size()));
        QCOMPARE(DtDisConnectDevice(linked.context()), 0);
    }

    // PTZ and manual-record commands reach the device with their values, a picture download
    // writes the device's picture, and an alarm the device raises reaches the alarm callback
    // until the reception is stopped.
    void commandsPicturesAndAlarmsReachTheirEnds()
    {
        Linked linked(mediaCamera(QStringLiteral("h264")));
        QVERIFY(linked.open(true));
        CHANNEL_CONTEXT channel { linked.context()->deviceWord, 1, 0 };
        QCOMPARE(DtPtzControl(linked.context(), &channel, 7), 0);
        QCOMPARE(DtManualRecord(linked.context(), &channel, 1), 0);
        // Read straight after the two calls, so each has to return only once the device has its
        // command; the list keeps them in the order sent.
        const QList<DevSimCommand> commands = linked.sim.commands(0);
        QCOMPARE(commands.size(), 2);
        QCOMPARE(commands[0].op, int(MariskProtocol::OpPtz));
        QCOMPARE(commands[0].channel, 1);
        QCOMPARE(commands[0].command, 7);
        QCOMPARE(commands[1].op, int(MariskProtocol::OpManualRecord));
        QCOMPARE(commands[1].command, 1);

        QTemporaryDir dir;
        const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("shot.png")));
        // The path travels as an integer that holds the address of its bytes, so path must stay
        // alive and unchanged during the call. The file is opened right afterwards and has to be
        // complete by then.
        QCOMPARE(
            DtDownloadPicture2(linked.context(), 1, reinterpret_cast<intptr_t>(path.constData())),
            0);
        QFile shot(QString::fromLocal8Bit(path));
        QVERIFY(shot.open(QIODevice::ReadOnly));
        QFile picture(MediaClip::picturePath());
        QVERIFY(picture.open(QIODevice::ReadOnly));
        QCOMPARE(shot.readAll(), picture.readAll());

        AlarmLog alarms;
        QCOMPARE(DtAlarm(linked.context()), 0);
        QCOMPARE(DtSetAlarmCallback(linked.context(), &AlarmLog::alarm, &alarms), 0);
        QCOMPARE(DtStartAlarm(linked.context()), 0);
        // The alarm is raised only once the device counts the alarm link; raised earlier, it could
        // find no link to go out on.
        QTRY_COMPARE(linked.sim.alarmLinks(0), 1);
        linked.sim.raiseAlarm(0, 1, 2, 3);
        QTRY_COMPARE(alarms.count.load(), 1);
        // The values 1, 2 and 3 appear as the digits of 123, so a swapped pair would show.
        QCOMPARE(alarms.last.load(), 123);
        QCOMPARE(DtStopAlarm(linked.context()), 0);
        QTRY_COMPARE(linked.sim.alarmLinks(0), 0);
        linked.sim.raiseAlarm(0, 4, 5, 6);
        // An alarm that must not come cannot be waited for, so the test allows it 200 ms and then
        // finds the count still at 1.
        QTest::qWait(200);
        QCOMPARE(alarms.count.load(), 1);
        QCOMPARE(DtDisConnectDevice(linked.context()), 0);
    }
};

QTEST_GUILESS_MAIN(TestMariskMedia)
#include "tst_mariskmedia.moc"
