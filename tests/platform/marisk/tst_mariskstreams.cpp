// Streams, record search, alarms, playback control and pictures of the network layer against a
// device played by hand, which sends exactly the frames a case needs, malformed ones included.

#include "mariskfixture.h"
#include "mariskrecorders.h"

#include "scripteddevice.h"

#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <future>
#include <mutex>
#include <vector>

using namespace MariskTest;
using namespace MariskProtocol;

namespace {

// Both values must match what the scripted device's record() holds: FrameLog::frame compares them
// with the vendor and type of each delivered frame and clears wellFormed on a difference.
constexpr int Vendor = 13; // the scripted device's record
constexpr int DeviceType = 201;

DT_MEDIA_HEADER mediaHeader(quint32 number, bool key)
{
    // Value-initialised, so a field not set below is encoded as zero rather than as whatever was
    // on the stack.
    DT_MEDIA_HEADER header {};
    header.frameNumber = number;
    header.flags = key ? DT_MEDIA_KEY_FRAME : 0;
    header.codec = DT_CODEC_H264;
    header.width = 320;
    header.height = 240;
    header.frameRate = 25;
    // 1000 / 25 = 40 per frame, in step with the frame rate: frame 3 is stamped 120. The cast
    // comes before the multiplication, so a large number cannot wrap in 32 bits.
    header.timeStamp = qint64(number) * 40;
    return header;
}

// The access unit of frame `number`: its bytes tell which frame they belong to.
QByteArray unitOf(quint32 number)
{
    // The length 5 is given because the literal begins with NUL bytes; without it the array would
    // end at the first one. Frame 0 carries one byte after the prefix, frame 49 carries fifty, and
    // frame 50 one again, with another value. Length and value together repeat only after 6400
    // frames.
    return QByteArray("\x00\x00\x00\x01\x41", 5) + QByteArray(int(number % 50) + 1, char(number));
}

QByteArray media(qint32 stream, quint32 number, bool key)
{
    // Held in a local because encodeMedia gets a bare pointer and length, which must stay valid
    // during the call.
    const QByteArray unit = unitOf(number);
    return encodeFrame(
        OpMedia, 0, encodeMedia(stream, mediaHeader(number, key), unit.constData(), unit.size()));
}

// The next frame before the client's BYE; false at BYE or when the link ended, and the script
// then returns, which closes the link as a device does after BYE.
bool next(ScriptedDevice &device, Frame &frame)
{
    return device.read(frame) && frame.op != OpBye;
}

// Reads frames until one with `op`; false when the link ended first.
bool readUntil(ScriptedDevice &device, quint16 op, Frame &frame)
{
    // Frames with another op are read and left unanswered, so a script must not wait here while
    // the client needs a reply to something else.
    while (next(device, frame)) {
        if (frame.op == op)
            return true;
    }
    return false;
}

// Frames a stream delivered, checked as they arrive. A gate can hold the callback on its first
// frame until the test opens it; `closeInside` closes the stream from its own callback.
struct FrameLog
{
    // Guards the plain fields while callbacks may run. The tests set up the gate and the close
    // pointers before they open the stream, and read numbers and wellFormed directly only after
    // the close or stop has returned.
    std::mutex mutex;
    // Serves two kinds of waiter, the test waiting for a frame count and the callback waiting for
    // the gate. Hence notify_all everywhere, and a predicate on each wait.
    std::condition_variable changed;
    std::vector<quint32> numbers;
    bool wellFormed = true; // display key, length and bytes as sent
    bool gateOpen = true;
    bool inCallback = false;
    DEVICE_CONTEXT *closeContext = nullptr; // set: the first frame closes the live view
    CHANNEL_CONTEXT *closeChannel = nullptr;
    // Starts at 1, which is not the 0 the test polls for, so the poll cannot succeed before the
    // callback has stored a result.
    std::atomic<int> closeResult { 1 };

    // Static, to fit the C callback type; the log comes back through the user pointer. It checks
    // and records the frame first, then waits at the gate, then closes the stream if asked to.
    static int frame(int kind, DT_FRAME_INFO *frame, void *user)
    {
        auto *self = static_cast<FrameLog *>(user);
        const quint32 number = frame->header.frameNumber;
        const QByteArray unit(reinterpret_cast<const char *>(frame->data), frame->length);
        std::unique_lock<std::mutex> lock(self->mutex);
        self->inCallback = true;
        // The kind is checked only for its range, as one callback serves live view, playback and
        // download. The bytes are compared with unitOf of the number in the header, so a header
        // paired with another frame's data is noticed.
        if (kind < 1 || kind > 3 || frame->vendor != Vendor || frame->type != DeviceType
            || unit != unitOf(number))
            self->wellFormed = false;
        self->numbers.push_back(number);
        // Recorded and announced before the gate: waitFor(1) can therefore return while this
        // callback is still held, which the close and window tests depend on.
        self->changed.notify_all();
        // The wait gives up the mutex, so count() and open() work while the callback is held. Once
        // opened, the gate stays open and later frames pass straight through.
        self->changed.wait(lock, [self] { return self->gateOpen; });
        if (self->closeContext) {
            DEVICE_CONTEXT *context = self->closeContext;
            // Cleared before the close, so that only one frame ever starts it.
            self->closeContext = nullptr;
            // The close runs without the mutex, so the test thread can still use the log while the
            // call is in progress.
            lock.unlock();
            const int result = DtCloseRealplay(context, self->closeChannel);
            lock.lock();
            self->closeResult = result;
        }
        // Cleared last and under the mutex: a test that finds it false knows that the gate wait
        // and any close are behind this callback.
        self->inCallback = false;
        return 0;
    }
    int count()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return int(numbers.size());
    }
    bool waitFor(int frames)
    {
        std::unique_lock<std::mutex> lock(mutex);
        // True at once if the count is already reached, false after ten seconds. More frames than
        // asked for also pass; the exact sequence is checked separately through numbers.
        return changed.wait_for(
            lock, std::chrono::seconds(10), [&] { return int(numbers.size()) >= frames; });
    }
    void open()
    {
        std::lock_guard<std::mutex> lock(mutex);
        gateOpen = true;
        changed.notify_all();
    }
};

// Lets a held callback go when a test function ends early, before the disconnect waits for it.
struct OpenAtEnd
{
    // Must be declared after the DisconnectAtEnd of the same test. Destructors run in reverse
    // order, so the gate then opens before the disconnect begins.
    FrameLog &log;
    ~OpenAtEnd() { log.open(); }
};

DT_RECORD_FILE recordFile(int channel, const char *name)
{
    DT_RECORD_FILE file {};
    file.channel = channel;
    file.startTime = 1700000000 + channel;
    file.endTime = file.startTime + 4;
    file.frames = 100;
    file.bytes = 123456;
    // Copies at most one byte less than the field holds; the last byte stays zero from the
    // initialisation, so a long name is cut but still terminated.
    std::strncpy(file.name, name, sizeof file.name - 1);
    // A non-zero byte in a reserved field: the byte-for-byte comparisons then fail if such fields
    // are skipped or cleared on the way.
    file.reserved3[7] = 0x5a;
    return file;
}

} // namespace

// Each test pairs a client context with a ScriptedDevice whose lambda plays the device's side of
// one link. The script reads requests, answers them and sends frames, while the test function
// makes the Dt calls and checks what reached its callbacks. Where the order between the two sides
// matters, they meet through promises, atomics or the callback gate. The library is set up and
// released around every data row, so no link or thread may carry over.
class TestMariskStreams : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(InitializeMarisk() >= 0);
        QVERIFY(RegisterMariskLibrary(ModuleId, "Xandrel.dll") >= 0);
        // Tests compare exact call counts, so calls counted in an earlier row must not be
        // included.
        MariskTest_Reset();
        DT_DEVICE_PARAM probe {};
        // This context exists only for setting the wait times; the tests create their own and do
        // not set any. The first value is the connect time-out.
        Context context({ probe }, ModuleId);
        QCOMPARE(DtSetWaitTime(context.get(), 1000, 1500, 400), 0);
    }

    void cleanup()
    {
        // Released before the count, since a thread that is still running at that point would
        // reach into the next row.
        ReleaseMarisk();
        QCOMPARE(Marisk_LiveThreads(), 0);
    }

    void malformedMediaIsDroppedAndTheLinkKept_data()
    {
        QTest::addColumn<QByteArray>("bad");
        QTest::addColumn<int>("dropped");
        QByteArray shortFrame;
        {
            Writer out;
            // Four bytes of stream id and then one byte less than a full header, the longest
            // payload that is still too short.
            out.i32(1).raw(QByteArray(MediaHeaderSize - 1, '\0'));
            shortFrame = encodeFrame(OpMedia, 0, out.data());
        }
        // A complete, valid frame; only its stream id, 77, is wrong. It must be dropped for having
        // no receiver, not for its form.
        QTest::newRow("a stream the client never opened") << media(77, 1, false) << 1;
        QTest::newRow("shorter than its header") << shortFrame << 1;
        QTest::newRow("only a stream id") << encodeFrame(OpMedia, 0, QByteArray(4, '\1')) << 1;
        QTest::newRow("empty") << encodeFrame(OpMedia, 0, QByteArray()) << 1;
        // An empty array tells the script to send nothing extra, so this row shows that the ten
        // good frames alone add nothing to the counter.
        QTest::newRow("well formed, for comparison") << QByteArray() << 0;
    }

    // A live view delivers every frame in order with the device's display key and the unit's
    // bytes; a malformed MEDIA frame between them is dropped and counted, and the link goes on.
    void malformedMediaIsDroppedAndTheLinkKept()
    {
        QFETCH(QByteArray, bad);
        QFETCH(int, dropped);
        std::atomic<qint32> streamId { 0 };
        ScriptedDevice device([&](ScriptedDevice &d) {
            Frame frame;
            if (!readUntil(d, OpOpenStream, frame))
                return;
            OpenStream open;
            // A failed QVERIFY returns from the script only. The link then closes and the test
            // function fails at its own checks.
            QVERIFY(decodeOpenStream(frame.payload, open));
            streamId = open.streamId;
            d.answer(frame, 0);
            for (quint32 i = 0; i < 10; ++i) {
                d.send(media(open.streamId, i, i == 0));
                // The bad frame goes out between frames 4 and 5, so the arrival of 5 to 9 shows
                // that the client still finds the frame boundaries and kept the stream.
                if (i == 4 && !bad.isEmpty())
                    d.send(bad);
            }
            if (readUntil(d, OpCloseStream, frame))
                d.answer(frame, 0);
        });
        Context context({ device.record() }, ModuleId);
        QCOMPARE(DtConnectDevice(context.get()), 0);
        FrameLog log;
        DisconnectAtEnd disconnect { context.get() };
        OpenAtEnd opened { log };
        CHANNEL_CONTEXT channel { context.get()->deviceWord, 0, 0 };
        // The counter is compared as a difference, so that malformed frames of earlier rows do not
        // matter.
        const long long malformedBefore = Marisk_MalformedMedia();
        QCOMPARE(DtOpenRealplay(context.get(), &channel, &FrameLog::frame, &log), 0);
        // All ten must be in before the close, which would discard frames still queued.
        QVERIFY(log.waitFor(10));
        QCOMPARE(DtCloseRealplay(context.get(), &channel), 0);
        QCOMPARE(log.numbers, std::vector<quint32>({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }));
        QVERIFY(log.wellFormed);
        // The count is settled here: the bad frame travelled ahead of frame 5 on the same link,
        // and frame 9 has already been delivered.
        QCOMPARE(Marisk_MalformedMedia() - malformedBefore, dropped);
        QCOMPARE(MariskTest_CallCount("DtOpenRealplay"), 1);
        QCOMPARE(MariskTest_CallCount("DtCloseRealplay"), 1);
        QCOMPARE(Marisk_OpenLinks(), 1);
    }

    void noFrameAfterTheCloseReturns_data()
    {
        QTest::addColumn<bool>("fromCallback");
        QTest::addColumn<bool>("viaDisconnect");
        QTest::newRow("closed while a callback runs") << false << false;
        QTest::newRow("closed inside the stream's own callback") << true << false;
        QTest::newRow("disconnected while a callback runs") << false << true;
    }

    // The device keeps sending; once the close has returned (from another thread: after the
    // running callback; from the callback itself: right after it), no frame is delivered.
    void noFrameAfterTheCloseReturns()
    {
        QFETCH(bool, fromCallback);
        QFETCH(bool, viaDisconnect);
        std::atomic<bool> closed { false };
        ScriptedDevice device([&](ScriptedDevice &d) {
            Frame frame;
            if (!readUntil(d, OpOpenStream, frame))
                return;
            OpenStream open;
            decodeOpenStream(frame.payload, open);
            d.answer(frame, 0);
            // Frames flow until the close; the client reads them on its own.
            std::thread sender([&d, &closed, id = open.streamId] {
                // Stops at the close, at a failed send or after 100000 frames, whichever comes
                // first. With a pause of 1 ms each, the limit lies beyond 100 seconds, far longer
                // than the test needs.
                for (quint32 i = 0; !closed && i < 100000; ++i) {
                    if (!d.send(media(id, i, i % 25 == 0)))
                        break;
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            });
            if (readUntil(d, OpCloseStream, frame)) {
                // The sender is stopped and joined before the answer, so two threads never write
                // to the link at once and no media follows the answer.
                closed = true;
                sender.join();
                d.answer(frame, 0);
            } else {
                // Reached when the client disconnects instead of closing. The join is needed here
                // too: destroying a joinable std::thread ends the program.
                closed = true;
                sender.join();
            }
        });
        Context context({ device.record() }, ModuleId);
        QCOMPARE(DtConnectDevice(context.get()), 0);
        FrameLog log;
        DisconnectAtEnd disconnect { context.get() };
        OpenAtEnd opened { log };
        CHANNEL_CONTEXT channel { context.get()->deviceWord, 0, 0 };
        // Closing from the callback needs the gate open, or the callback would never get as far as
        // the close. The other rows hold it shut, so that the close meets a running callback.
        if (fromCallback) {
            log.closeContext = context.get();
            log.closeChannel = &channel;
        } else {
            log.gateOpen = false;
        }
        QCOMPARE(DtOpenRealplay(context.get(), &channel, &FrameLog::frame, &log), 0);
        // Makes sure that a callback has started; a close before the first frame would test
        // nothing.
        QVERIFY(log.waitFor(1));
        if (fromCallback) {
            QTRY_COMPARE(log.closeResult.load(), 0);
        } else {
            // The callback is held; the close waits for it and returns after it.
            std::thread opener([&log] {
                // Gives the close time to begin while the callback is still held. A close that did
                // not wait would return within these 200 ms, and the check of inCallback below
                // would fail.
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                log.open();
            });
            QCOMPARE(viaDisconnect ? DtDisConnectDevice(context.get())
                                   : DtCloseRealplay(context.get(), &channel),
                0);
            opener.join();
            std::lock_guard<std::mutex> lock(log.mutex);
            QVERIFY(!log.inCallback);
        }
        const int delivered = log.count();
        // Frames queued or on their way at the close would show up in this time, as the device was
        // sending about one per millisecond.
        QTest::qWait(300);
        QCOMPARE(log.count(), delivered);
        // Frames that arrived behind the held first one are discarded by the close, not delivered
        // late.
        QCOMPARE(delivered, 1);
        QCOMPARE(DtCloseRealplay(context.get(), &channel), -1); // closed once
        if (viaDisconnect)
            QCOMPARE(Marisk_OpenLinks(), 0);
    }

    // A caller more than the window behind loses live frames up to the next key frame that
    // finds room; the frames before the loss and from that key frame on arrive in order.
    void liveViewDropsUpToTheNextKeyFrame()
    {
        // Tells the script that frame 0 has left the queue and sits in the callback. Sent earlier,
        // frames 1 to 60 could find frame 0 still in the window, and one more would be lost.
        std::promise<void> held;
        // Tells the script that the whole window has been delivered, so that frames 61 and 62 can
        // only be dropped for depending on lost ones, not for lack of room.
        std::promise<void> drained;
        ScriptedDevice device([&](ScriptedDevice &d) {
            Frame frame;
            if (!readUntil(d, OpOpenStream, frame))
                return;
            OpenStream open;
            decodeOpenStream(frame.payload, open);
            d.answer(frame, 0);
            d.send(media(open.streamId, 0, true));
            held.get_future().wait(); // frame 0 is in the caller's callback, the queue empty
            for (quint32 i = 1; i <= 60; ++i)
                d.send(media(open.streamId, i, false));
            drained.get_future().wait();
            // Room again, but these depend on lost frames: dropped up to the key frame.
            for (quint32 i = 61; i <= 64; ++i)
                d.send(media(open.streamId, i, i == 63));
            if (readUntil(d, OpCloseStream, frame))
                d.answer(frame, 0);
        });
        Context context({ device.record() }, ModuleId);
        QCOMPARE(DtConnectDevice(context.get()), 0);
        FrameLog log;
        DisconnectAtEnd disconnect { context.get() };
        OpenAtEnd opened { log };
        CHANNEL_CONTEXT channel { context.get()->deviceWord, 0, 0 };
        log.gateOpen = false;
        const long long droppedBefore = Marisk_DroppedFrames();
        QCOMPARE(DtOpenRealplay(context.get(), &channel, &FrameLog::frame, &log), 0);
        QVERIFY(log.waitFor(1));
        held.set_value();
        // Frame 0 is held in the callback, 1 to 32 fill the window, 33 to 60 are lost.
        QTRY_COMPARE(Marisk_DroppedFrames() - droppedBefore, 28LL);
        // Opened only after all 28 losses are counted. Opening sooner would make room while frames
        // are still arriving and change which of them are lost.
        log.open();
        // Frame 0 and the window of 32 make 33 frames; the wait for two more below is for 63 and
        // 64.
        QVERIFY(log.waitFor(MARISK_STREAM_WINDOW + 1));
        drained.set_value();
        QVERIFY(log.waitFor(MARISK_STREAM_WINDOW + 3));
        QCOMPARE(DtCloseRealplay(context.get(), &channel), 0);
        std::vector<quint32> expected;
        for (quint32 i = 0; i <= quint32(MARISK_STREAM_WINDOW); ++i)
            expected.push_back(i);
        expected.push_back(63);
        expected.push_back(64);
        QCOMPARE(log.numbers, expected);
        // 28 lost to the full window, and then 61 and 62, which came before key frame 63.
        QCOMPARE(Marisk_DroppedFrames() - droppedBefore, 30LL);
    }

    void recordedStreamsRunOnCredits_data()
    {
        QTest::addColumn<bool>("download");
        QTest::newRow("playback") << false;
        QTest::newRow("download") << true;
    }

    // A playback or download never has more than its window in flight: with the caller's
    // callback held, the device can send no more than the window; released, every frame
    // arrives in order. The request and its file records reach the device byte for byte,
    // although the caller let go of them when the open returned.
    void recordedStreamsRunOnCredits()
    {
        QFETCH(bool, download);
        // More than the window, so the stream can only finish if the client hands credits back.
        constexpr quint32 Frames = 100;
        std::atomic<int> sent { 0 };
        // These three are written before the script answers the open and read only after the stop
        // has returned, which is why they need no lock.
        QByteArray receivedRequest;
        QByteArray receivedFiles;
        qint32 receivedKind = 0;
        ScriptedDevice device([&](ScriptedDevice &d) {
            Frame frame;
            if (!readUntil(d, OpOpenStream, frame))
                return;
            OpenStream open;
            QVERIFY(decodeOpenStream(frame.payload, open));
            receivedRequest = open.requestData;
            receivedFiles = open.files;
            receivedKind = open.kind;
            d.answer(frame, 0);
            qint64 credits = open.credits;
            quint32 nextFrame = 0;
            for (;;) {
                // One credit pays for one frame. The script sends all it may, then blocks in
                // next() until the client sends something.
                while (credits > 0 && nextFrame < Frames) {
                    d.send(media(open.streamId, nextFrame, nextFrame % 25 == 0));
                    ++nextFrame;
                    --credits;
                    ++sent;
                }
                if (nextFrame == Frames) {
                    Writer end;
                    end.i32(open.streamId).i32(0);
                    d.send(encodeFrame(OpStreamEnd, 0, end.data()));
                    // Moves the counter past Frames, to 101, so that a later credit does not send
                    // the end of the stream again.
                    ++nextFrame;
                }
                if (!next(d, frame))
                    return;
                if (frame.op == OpCredit) {
                    Reader in(frame.payload);
                    // The payload is the stream id, then the number of credits. Credits for
                    // another stream are ignored.
                    if (in.i32() == open.streamId)
                        credits += in.i32();
                } else if (frame.op == OpCloseStream) {
                    d.answer(frame, 0);
                    break;
                }
            }
        });
        Context context({ device.record() }, ModuleId);
        QCOMPARE(DtConnectDevice(context.get()), 0);
        FrameLog log;
        DisconnectAtEnd disconnect { context.get() };
        OpenAtEnd opened { log };
        CHANNEL_CONTEXT channel { context.get()->deviceWord, 2, 0 };
        log.gateOpen = false;
        // Kept for the comparison at the end, as the copies handed to the call are overwritten and
        // freed.
        const DT_RECORD_FILE originals[2] = { recordFile(2, "a.clip"), recordFile(2, "b.clip") };
        {
            auto files = std::make_unique<DT_RECORD_FILE[]>(2);
            std::memcpy(files.get(), originals, sizeof originals);
            auto request = std::make_unique<DT_PLAYBACK_REQUEST>();
            // Clears the whole object, padding included, so that no undefined bytes are sent.
            std::memset(request.get(), 0, sizeof(DT_PLAYBACK_REQUEST));
            std::strcpy(request->key, "cam2-playback");
            request->key[60] = 'x'; // bytes after the key's NUL travel too
            request->count = 2;
            request->files = files.get();
            const int result = download
                ? DtDownloadRecord(context.get(), &channel, request.get(), &FrameLog::frame, &log)
                : DtPlaybackRecord(context.get(), &channel, request.get(), &FrameLog::frame, &log);
            QCOMPARE(result, 0);
            // Overwritten before being freed, so a later read through a kept pointer would most
            // likely yield 0xee bytes instead of data that still looks right.
            std::memset(files.get(), 0xee, sizeof originals);
            std::memset(request.get(), 0xee, sizeof(DT_PLAYBACK_REQUEST));
        }
        QTRY_COMPARE(sent.load(), MARISK_STREAM_WINDOW);
        QTest::qWait(300);
        // The count is taken again after a pause because the first check could also pass on the
        // way to a higher number.
        QCOMPARE(sent.load(), MARISK_STREAM_WINDOW); // no credit while the caller is behind
        log.open();
        QVERIFY(log.waitFor(int(Frames)));
        QCOMPARE(download ? DtDownloadStop(context.get(), &channel)
                          : DtPlaybackStop(context.get(), &channel),
            0);
        std::vector<quint32> expected;
        for (quint32 i = 0; i < Frames; ++i)
            expected.push_back(i);
        QCOMPARE(log.numbers, expected);
        QVERIFY(log.wellFormed);
        QCOMPARE(receivedKind, download ? qint32(StreamDownload) : qint32(StreamPlayback));
        QCOMPARE(receivedRequest.size(), RequestDataSize);
        // Thirteen characters and the terminating NUL. The key stands at the start of the request
        // data, so index 60 below is also index 60 of the key.
        QCOMPARE(receivedRequest.left(14), QByteArray("cam2-playback", 14));
        QCOMPARE(receivedRequest.at(60), 'x');
        QCOMPARE(receivedFiles,
            QByteArray(reinterpret_cast<const char *>(originals), qsizetype(sizeof originals)));
    }

    void recordSearchFillsTheCallersBuffer_data()
    {
        QTest::addColumn<int>("capacity");
        QTest::addColumn<int>("answered");
        QTest::addColumn<int>("expected");
        QTest::newRow("two files found") << 4 << 2 << 2;
        QTest::newRow("none found") << 4 << 0 << 0;
        QTest::newRow("more files than the buffer holds: refused") << 1 << 2 << -1;
    }

    // The search is copied inside the call; the records land in the caller's buffer before
    // the one answer, whose value is their number.
    void recordSearchFillsTheCallersBuffer()
    {
        QFETCH(int, capacity);
        QFETCH(int, answered);
        QFETCH(int, expected);
        const DT_RECORD_FILE files[2] = { recordFile(3, "x.clip"), recordFile(3, "y.clip") };
        // Starts at a value no row sends, so a script that never saw the search is noticed.
        qint32 channelSent = -1;
        qint32 capacitySent = -1;
        ScriptedDevice device([&](ScriptedDevice &d) {
            Frame frame;
            if (!readUntil(d, OpSearchRecord, frame))
                return;
            Reader in(frame.payload);
            channelSent = in.i32();
            // The two 64-bit fields are read only to move the reader on to the capacity.
            in.i64();
            in.i64();
            capacitySent = in.i32();
            Writer out;
            // The number of records, then the records as raw bytes. With none found, the payload
            // is the number alone.
            out.i32(answered).raw(files, qsizetype(answered) * RecordFileSize);
            d.send(encodeFrame(OpAnswer, frame.seq, out.data()));
        });
        Context context({ device.record() }, ModuleId);
        QCOMPARE(DtConnectDevice(context.get()), 0);
        DisconnectAtEnd disconnect { context.get() };
        CHANNEL_CONTEXT channel { context.get()->deviceWord, 3, 0 };
        std::vector<DT_RECORD_FILE> buffer(static_cast<size_t>(capacity));
        // The refused row relies on this: the device's records have channel 3, so a channel still
        // at 0 shows that nothing was written.
        std::memset(buffer.data(), 0, buffer.size() * sizeof(DT_RECORD_FILE));
        SearchAnswer answer;
        std::future<int> value = answer.value.get_future();
        {
            auto search = std::make_unique<DT_RECORD_SEARCH>();
            search->startTime = 1700000000;
            search->endTime = 1700003600;
            search->capacity = capacity;
            search->files = buffer.data();
            QCOMPARE(DtSearchRecord(
                         context.get(), &channel, search.get(), &SearchAnswer::answer, &answer),
                0);
        }
        // Checked with a limit first, as get() alone would block forever if the answer never came.
        QCOMPARE(value.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        QCOMPARE(value.get(), expected);
        QCOMPARE(channelSent, 3);
        QCOMPARE(capacitySent, capacity);
        // A refusal (-1) must not become a negative size. Zero bytes are then compared on both
        // sides, and the channel check below covers the buffer.
        const qsizetype filled = expected > 0 ? qsizetype(expected) * RecordFileSize : 0;
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(buffer.data()), filled),
            QByteArray(reinterpret_cast<const char *>(files), filled));
        if (expected < 0)
            QCOMPARE(buffer[0].channel, 0); // untouched
    }

    // One alarm callback per link: a second registration replaces the first.
    void alarmsReachTheLinksOneCallback()
    {
        std::promise<void> started;
        ScriptedDevice device([&](ScriptedDevice &d) {
            Frame frame;
            while (next(d, frame)) {
                if (frame.op != OpSubscription)
                    continue;
                Reader in(frame.payload);
                const qint32 kind = in.i32();
                const qint32 action = in.i32();
                // Answered before the alarm goes out, so DtStartAlarm may return before the alarm
                // arrives; the test therefore polls for it.
                d.answer(frame, kind == SubscribeAlarm ? 0 : -1);
                if (action == SubscriptionStart) {
                    Writer alarm;
                    alarm.i32(1).i32(2).i32(3);
                    d.send(encodeFrame(OpAlarm, 0, alarm.data()));
                }
            }
        });
        Context context({ device.record() }, ModuleId);
        QCOMPARE(DtConnectDevice(context.get()), 0);
        DisconnectAtEnd disconnect { context.get() };
        AlarmLog first;
        AlarmLog second;
        QCOMPARE(DtAlarm(context.get()), 0);
        QCOMPARE(DtSetAlarmCallback(context.get(), &AlarmLog::alarm, &first), 0);
        QCOMPARE(DtSetAlarmCallback(context.get(), &AlarmLog::alarm, &second), 0);
        QCOMPARE(DtAddAlarmParam(context.get(), 1, 2, 3, 4), 0);
        QCOMPARE(DtStartAlarm(context.get()), 0);
        QTRY_COMPARE(second.count.load(), 1);
        QCOMPARE(second.last.load(), 123);
        // Read after the second log has its alarm, so a zero here means replaced and not merely
        // late.
        QCOMPARE(first.count.load(), 0);
        QCOMPARE(DtStopAlarm(context.get()), 0);
        QCOMPARE(DtEvent(context.get()), -1); // the device's answer, passed on
        QCOMPARE(MariskTest_CallCount("DtSetAlarmCallback"), 2);
    }

    // The control's key is read within its 72 bytes: one without its NUL there never goes out.
    void playbackControlKeyIsBounded()
    {
        QByteArray received;
        ScriptedDevice device([&](ScriptedDevice &d) {
            Frame frame;
            while (next(d, frame)) {
                if (frame.op == OpPlaybackControl) {
                    received = frame.payload;
                    d.answer(frame, 0);
                }
            }
        });
        Context context({ device.record() }, ModuleId);
        QCOMPARE(DtConnectDevice(context.get()), 0);
        DisconnectAtEnd disconnect { context.get() };
        CHANNEL_CONTEXT channel { context.get()->deviceWord, 1, 0 };
        DT_PLAYBACK_CONTROL control {};
        // Fills the whole field, leaving no NUL within its bounds.
        std::memset(control.key, 'k', sizeof control.key);
        control.command = DT_PLAYBACK_PAUSE;
        // The script answers 0 to any control that reaches it, so -1 can only come from the
        // client's own check.
        QCOMPARE(DtPlaybackCtrl(context.get(), &channel, &control), -1);
        // The limit case: 71 characters and the NUL in the last byte are accepted.
        control.key[71] = '\0';
        QCOMPARE(DtPlaybackCtrl(context.get(), &channel, &control), 0);
        Writer expected;
        expected.i32(1).raw(&control, ControlSize);
        QCOMPARE(received, expected.data());
        QCOMPARE(DtPlaybackCtrl(context.get(), &channel, nullptr), -1);
    }

    void pictureFilesAreCreatedExclusively_data()
    {
        QTest::addColumn<int>("mode"); // 0 DtDownloadPicture2, 1 DtDownloadPicture, 2 stopped
        QTest::addColumn<bool>("existing");
        QTest::addColumn<int>("result");
        QTest::addColumn<QByteArray>("content");
        // The length 18 covers the first byte and the 17 characters after it, without the
        // literal's NUL.
        const QByteArray picture("\x89PNG picture bytes", 18);
        QTest::newRow("synchronous") << 0 << false << 0 << picture;
        QTest::newRow("synchronous, file there") << 0 << true << -1 << QByteArray("keep");
        QTest::newRow("when it arrives") << 1 << false << 0 << picture;
        QTest::newRow("when it arrives, file there") << 1 << true << -1 << QByteArray("keep");
        // Empty content means that no file may exist at the end, not that an empty one is
        // expected.
        QTest::newRow("stopped before it arrives") << 2 << false << 0 << QByteArray();
    }

    // An existing file is never overwritten; the picture is written when it arrives; a stop
    // before that leaves no file behind and nothing is written after it.
    void pictureFilesAreCreatedExclusively()
    {
        QFETCH(int, mode);
        QFETCH(bool, existing);
        QFETCH(int, result);
        QFETCH(QByteArray, content);
        const QByteArray picture("\x89PNG picture bytes", 18);
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        ScriptedDevice device([&, released](ScriptedDevice &d) {
            Frame frame;
            while (next(d, frame)) {
                if (frame.op != OpPicture)
                    continue;
                // Holds the answer until the stop has returned, so the picture always arrives too
                // late in this mode.
                if (mode == 2)
                    released.wait();
                Writer out;
                out.i32(0).raw(picture);
                d.send(encodeFrame(OpAnswer, frame.seq, out.data()));
            }
        });
        QTemporaryDir dir;
        // The calls take the path as an integer holding its address, so this array must stay alive
        // and unchanged until the test ends.
        const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("picture.png")));
        if (existing) {
            QFile file(QString::fromLocal8Bit(path));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The file is flushed and closed at the end of this block, before the download looks
            // for it.
            file.write("keep");
        }
        Context context({ device.record() }, ModuleId);
        QCOMPARE(DtConnectDevice(context.get()), 0);
        DisconnectAtEnd disconnect { context.get() };
        const intptr_t pathWord = reinterpret_cast<intptr_t>(path.constData());
        if (mode == 0) {
            QCOMPARE(DtDownloadPicture2(context.get(), 0, pathWord), result);
        } else {
            // Returns before the picture is there: in mode 2 the device has not even answered yet.
            // An existing file is already refused in the call itself.
            QCOMPARE(DtDownloadPicture(context.get(), 0, pathWord, 0, 0), result);
            if (mode == 2) {
                QCOMPARE(DtStopDownloadPicture(context.get()), 0);
                release.set_value();
                // Time for the late answer to arrive and for a wrongly written file to appear
                // before the check below.
                QTest::qWait(300);
            }
        }
        QFile file(QString::fromLocal8Bit(path));
        if (content.isEmpty()) {
            QVERIFY(!file.exists());
            return;
        }
        // Polled because in mode 1 the file is written after the call has returned. The content is
        // read only once the size is right, so a half-written file is not compared.
        QTRY_COMPARE(file.size(), qint64(content.size()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
    }
};

QTEST_GUILESS_MAIN(TestMariskStreams)
#include "tst_mariskstreams.moc"
