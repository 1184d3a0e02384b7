/*
 * Turns the media requests of one client link into frames on its socket and entries in the shared
 * DevSimState. A stream is first registered by openStream, then set going by startStream; from
 * there its timer, a credit or a playback control leads into pump, which decides how many frames
 * are due and hands them to sendFrame, and to end once a finite stream has run out. Live view is
 * limited by the clock alone, download by credits alone and playback by both. An ended stream
 * stays in the table, its id still taken, until closeStream removes it. Search, subscription and
 * device commands bypass the streams.
 */
#include "devsimmedia.h"

#include "devsimstate.h"

#include <QTcpSocket>
#include <QTimer>

#include <cstring>

using namespace MariskProtocol;

namespace {

// A client that stops reading a live view does not make the device hold its pictures: past this
// many unsent bytes the device leaves frames out up to the next key frame.
constexpr qint64 LiveBacklogLimit = 4 * 1024 * 1024;
// A search asking for more entries than this is refused, not cut down to the limit.
constexpr qint32 MaxSearchCapacity = 4096;
// Speeds are percentages of the normal pace, so 100 is normal and 1600 is sixteen times as fast.
// The lower bound keeps the playback rate above zero, which updateTimer divides by.
constexpr qint32 MinSpeed = 1;
constexpr qint32 MaxSpeed = 1600;

// A text field's content up to its NUL within `width` bytes; null when none is there.
QByteArray terminatedKey(const QByteArray &field, int width)
{
    // The search is cut to the field first, so a NUL beyond it cannot end the text. With width 4,
    // the bytes a, b, NUL, c give "ab", while a, b, c, d give a null array, which playbackControl
    // takes as a missing key.
    const qsizetype end = field.left(width).indexOf('\0');
    return end < 0 ? QByteArray() : field.left(end);
}

} // namespace

DevSimMedia::DevSimMedia(
    int device, int link, DevSimState &state, QTcpSocket *socket, QObject *parent)
    : QObject(parent)
    , m_device(device)
    , m_link(link)
    , m_state(state)
    , m_socket(socket)
    , m_fps(state.device(device).fps)
{
    // Pacing works on differences between readings of this one clock, so it has to run before a
    // stream is started.
    m_clock.start();
}

DevSimMedia::~DevSimMedia()
{
    // The entries in DevSimState outlive this object, so streams still in the table are marked
    // closed there. Those removed by closeStream were marked at that time.
    for (auto &entry : m_streams)
        m_state.changeStream(
            m_device, entry.second.number, [](DevSimStream &s) { s.open = false; });
    // The state counts alarm links by starts and stops. Only a reception still started has a count
    // to give back; one stopped or closed earlier has already done so in subscription.
    if (m_receptions[SubscribeAlarm].started)
        m_state.changeAlarmLinks(m_device, -1);
}

// Checks the request completely before anything is registered, so a refused open leaves neither a
// table entry nor a record in the state. No frame is sent here; that waits for startStream.
qint32 DevSimMedia::openStream(const QByteArray &payload, qint32 &streamId)
{
    OpenStream open;
    if (!decodeOpenStream(payload, open))
        return ResultMalformed;
    // Set before the remaining checks, so the caller gets the id even when the stream is refused.
    // A payload that does not decode leaves it untouched.
    streamId = open.streamId;
    const DevSimDevice config = m_state.device(m_device);
    if (open.channel < 0 || open.channel >= config.channels || m_streams.count(open.streamId))
        return ResultMalformed;
    const int clipFrames = m_state.clip(m_device).frameCount();
    Stream stream;
    stream.id = open.streamId;
    stream.kind = open.kind;
    stream.channel = open.channel;
    stream.credits = open.credits;
    if (open.kind != StreamLive) {
        // Every file must be one the channel recorded: a playback plays each once, in order.
        QList<QByteArray> names;
        // Only the names are compared with the channel's recordings; the other fields of a
        // requested file are not looked at.
        for (const DT_RECORD_FILE &file : m_state.recordFiles(m_device, open.channel))
            names.append(DtText::bytes(file.name));
        const int count = int(open.files.size() / RecordFileSize);
        for (int i = 0; i < count; ++i) {
            DT_RECORD_FILE file;
            // Copied out because a record inside the payload need not be aligned for the struct.
            std::memcpy(&file, open.files.constData() + qsizetype(i) * RecordFileSize, sizeof file);
            if (!names.contains(DtText::bytes(file.name)))
                return ResultMalformed;
        }
        // Each file is played as one pass of the clip: two files with a clip of 100 frames make
        // 200 frames, and sendFrame wraps back to the clip's start at frame 100.
        stream.total = qint64(count) * clipFrames;
        stream.key = terminatedKey(open.requestData, RequestDataSize);
    }
    DevSimStream record;
    record.link = m_link;
    record.id = open.streamId;
    record.kind = open.kind;
    record.channel = open.channel;
    record.stream = open.stream;
    record.requestData = open.requestData;
    record.files = open.files;
    // The number returned here is the stream's handle in the state. Later changes go through it
    // and not the client's id, which may be used again after a close.
    stream.number = m_state.addStream(m_device, record);
    m_streams.emplace(open.streamId, std::move(stream));
    return ResultOk;
}

void DevSimMedia::startStream(qint32 streamId)
{
    const auto found = m_streams.find(streamId);
    if (found == m_streams.end() || found->second.started)
        return;
    Stream &stream = found->second;
    stream.started = true;
    stream.lastTick = m_clock.elapsed();
    stream.owed = 1; // the first frame leaves at once
    // A download gets no timer: it moves only when started and when credit arrives.
    if (stream.kind != StreamDownload) {
        stream.timer = std::make_unique<QTimer>();
        stream.timer->setTimerType(Qt::PreciseTimer);
        // The timer carries the id, not a reference, and pump looks the stream up afresh on each
        // tick.
        connect(stream.timer.get(), &QTimer::timeout, this, [this, streamId] { pump(streamId); });
        updateTimer(stream);
    }
    pump(streamId);
}

// Sets the tick to about one frame time: 25 fps gives 40 ms, and the same playback at 200 percent
// gives 20 ms. The fraction is cut off, so 60 fps ticks every 16 ms, but this does not speed the
// stream up because pump counts frames from elapsed time. The floor of 1 ms avoids a zero
// interval, which would fire continuously.
void DevSimMedia::updateTimer(Stream &stream)
{
    if (!stream.timer)
        return;
    const double rate = m_fps * (stream.kind == StreamPlayback ? stream.speed / 100.0 : 1.0);
    stream.timer->start(qMax(1, int(1000.0 / rate)));
}

qint32 DevSimMedia::closeStream(const QByteArray &payload)
{
    Reader in(payload);
    const qint32 streamId = in.i32();
    const auto found = m_streams.find(streamId);
    if (!in.ok() || found == m_streams.end())
        return ResultMalformed;
    m_state.changeStream(m_device, found->second.number, [](DevSimStream &s) { s.open = false; });
    m_streams.erase(found); // its timer with it: nothing of the stream leaves after this
    return ResultOk;
}

// Adds to what is left of earlier credit. A download continues at once, as it has no timer to wake
// it; a playback uses the credit on its next tick. Live streams record credit but are not held
// back by it.
void DevSimMedia::credit(const QByteArray &payload)
{
    Reader in(payload);
    const qint32 streamId = in.i32();
    const qint32 frames = in.i32();
    const auto found = m_streams.find(streamId);
    if (!in.ok() || frames <= 0 || found == m_streams.end())
        return;
    found->second.credits += frames;
    m_state.changeStream(
        m_device, found->second.number, [frames](DevSimStream &s) { s.creditsGranted += frames; });
    if (found->second.kind == StreamDownload)
        pump(streamId);
}

// Sends whatever is due now and may be called at any moment, since the amount comes from the time
// passed since the last call. At 60 fps a 16 ms tick adds 0.96 frames; if nothing was owed, the
// first tick sends none, and the second reaches 1.92, sends one and keeps 0.92. Late ticks are
// made up the same way.
void DevSimMedia::pump(qint32 streamId)
{
    const auto found = m_streams.find(streamId);
    if (found == m_streams.end())
        return;
    Stream &stream = found->second;
    if (!stream.started || stream.ended)
        return;
    const bool live = stream.kind == StreamLive;
    if (stream.kind == StreamDownload) {
        while (stream.credits > 0 && stream.position < stream.total)
            sendFrame(stream);
    } else {
        const qint64 now = m_clock.elapsed();
        const double rate = m_fps * (live ? 1.0 : stream.speed / 100.0);
        if (!stream.paused)
            stream.owed += double(now - stream.lastTick) * rate / 1000.0;
        // Moved on even while paused, so that paused time is not counted as due later.
        stream.lastTick = now;
        while (stream.owed >= 1 && (live || stream.credits > 0)
            && (live || stream.position < stream.total)) {
            sendFrame(stream);
            stream.owed -= 1;
        }
        // A playback waiting for credit runs up no debt: it goes on at its pace once it has some.
        if (!live && stream.credits == 0)
            stream.owed = qMin(stream.owed, 1.0);
        if (stream.paused)
            stream.owed = 0;
    }
    if (!live && stream.position >= stream.total)
        end(stream);
}

// Takes the next position whether or not the frame leaves. Live frames left out therefore still
// use up a frame number and a time stamp, and the client sees a gap instead of a slowed clock.
void DevSimMedia::sendFrame(Stream &stream)
{
    const MediaClip &clip = m_state.clip(m_device);
    const MediaClip::Frame &frame = clip.frame(int(stream.position % clip.frameCount()));
    const qint64 number = stream.position++;
    if (stream.kind == StreamLive) {
        // Once behind, a drained backlog is not enough: sending resumes at a key frame, because
        // the frames between may depend on ones that were left out.
        const bool behind = m_socket->bytesToWrite() > LiveBacklogLimit;
        if (behind || (stream.skipping && !frame.key)) {
            stream.skipping = true;
            m_state.changeStream(
                m_device, stream.number, [](DevSimStream &s) { ++s.framesSkipped; });
            return;
        }
        stream.skipping = false;
    } else {
        --stream.credits;
    }
    const QSize size = clip.pictureSize();
    DT_MEDIA_HEADER header {};
    header.frameNumber = quint32(number);
    header.width = quint16(size.width());
    header.height = quint16(size.height());
    header.flags = frame.key ? DT_MEDIA_KEY_FRAME : 0;
    header.codec = quint8(clip.codecCode());
    header.frameRate = quint16(m_fps);
    // Milliseconds from the stream's start, multiplied before dividing to keep precision: frame 50
    // at 25 fps is 2000. It follows the normal frame rate at every playback speed.
    header.timeStamp = number * 1000 / m_fps;
    m_socket->write(encodeFrame(
        OpMedia, 0, encodeMedia(stream.id, header, frame.data.constData(), frame.data.size())));
    const qint64 bytes = frame.data.size();
    m_state.changeStream(m_device, stream.number, [bytes](DevSimStream &s) {
        ++s.framesSent;
        s.bytesSent += bytes;
    });
}

void DevSimMedia::end(Stream &stream)
{
    // This flag makes pump return early from now on, so the end message goes out once.
    stream.ended = true;
    // Stopped and not destroyed, since this can run inside the timer's own timeout.
    if (stream.timer)
        stream.timer->stop();
    Writer out;
    out.i32(stream.id).i32(0);
    m_socket->write(encodeFrame(OpStreamEnd, 0, out.data()));
    m_state.changeStream(m_device, stream.number, [](DevSimStream &s) { s.ended = true; });
}

// Applies one command to every playback on the channel whose key matches, and succeeds if there
// was at least one. A well-sized request is recorded with its result even when it matched nothing;
// one of the wrong size is refused unrecorded.
qint32 DevSimMedia::playbackControl(const QByteArray &payload)
{
    Reader in(payload);
    const qint32 channel = in.i32();
    const QByteArray record = in.raw(ControlSize);
    if (!in.ok() || !in.atEnd())
        return ResultMalformed;
    DT_PLAYBACK_CONTROL control;
    std::memcpy(&control, record.constData(), sizeof control);
    const QByteArray key = terminatedKey(record, RequestDataSize);
    const bool known = control.command == DT_PLAYBACK_PAUSE || control.command == DT_PLAYBACK_RESUME
        || (control.command == DT_PLAYBACK_SPEED && control.percent >= MinSpeed
            && control.percent <= MaxSpeed);
    qint32 result = ResultMalformed;
    for (auto &entry : m_streams) {
        Stream &stream = entry.second;
        if (!known || key.isNull() || stream.kind != StreamPlayback || stream.channel != channel
            || stream.key != key)
            continue;
        result = ResultOk;
        // Must come before the change: pump multiplies the whole time since the last tick by the
        // current speed, so changing first would count past time at the new pace. It may end the
        // stream but does not erase it, so the loop over the table stays valid.
        pump(stream.id); // what was due at the old pace leaves at it
        if (control.command == DT_PLAYBACK_SPEED) {
            stream.speed = control.percent;
            updateTimer(stream);
        } else {
            stream.paused = control.command == DT_PLAYBACK_PAUSE;
            stream.lastTick = m_clock.elapsed();
        }
        const bool paused = stream.paused;
        const int speed = stream.speed;
        m_state.changeStream(m_device, stream.number, [paused, speed](DevSimStream &s) {
            s.paused = paused;
            s.speed = speed;
        });
    }
    m_state.addControl(m_device, { channel, record, result });
    return result;
}

// On success the result is the number of records in the answer, so 0 means nothing was found.
qint32 DevSimMedia::searchRecord(const QByteArray &payload, QByteArray &answer)
{
    Reader in(payload);
    DevSimSearch search;
    search.channel = in.i32();
    search.startTime = in.i64();
    search.endTime = in.i64();
    search.capacity = in.i32();
    search.result = ResultMalformed;
    const bool valid = in.ok() && in.atEnd() && search.capacity >= 0
        && search.capacity <= MaxSearchCapacity && search.channel >= 0
        && search.channel < m_state.device(m_device).channels;
    if (valid) {
        int found = 0;
        for (const DT_RECORD_FILE &file : m_state.recordFiles(m_device, search.channel)) {
            if (found == search.capacity)
                break;
            // Keeps files that overlap the range, both ends included: for a search from 100 to
            // 200, a file from 50 to 100 is listed and one from 50 to 99 is not.
            if (file.endTime < search.startTime || file.startTime > search.endTime)
                continue;
            answer.append(reinterpret_cast<const char *>(&file), RecordFileSize);
            ++found;
        }
        search.result = found;
    }
    m_state.addSearch(m_device, search);
    return search.result;
}

// Keeps one reception for each known kind. Opening twice is refused, and adding, deleting,
// starting or stopping needs an open one. Closing succeeds in any state and forgets the values, as
// does deleting a value that was not there.
qint32 DevSimMedia::subscription(const QByteArray &payload)
{
    Reader in(payload);
    DevSimSubscription request;
    request.link = m_link;
    request.kind = in.i32();
    request.action = in.i32();
    for (qint64 &value : request.values)
        value = in.i64();
    const bool kindKnown = request.kind == SubscribeAlarm || request.kind == SubscribeEvent;
    qint32 result = ResultMalformed;
    if (in.ok() && in.atEnd() && kindKnown) {
        Reception &reception = m_receptions[request.kind];
        const QList<qint64> values(std::begin(request.values), std::end(request.values));
        const bool wasStarted = reception.started;
        switch (request.action) {
        case SubscriptionOpen:
            result = reception.opened ? ResultMalformed : ResultOk;
            reception.opened = true;
            break;
        case SubscriptionAdd:
        case SubscriptionDelete:
        case SubscriptionStart:
        case SubscriptionStop:
            if (!reception.opened)
                break;
            result = ResultOk;
            if (request.action == SubscriptionAdd)
                reception.values.append(values);
            else if (request.action == SubscriptionDelete)
                reception.values.removeOne(values);
            else
                reception.started = request.action == SubscriptionStart;
            break;
        case SubscriptionClose:
            result = ResultOk;
            reception = Reception();
            break;
        default:
            break;
        }
        // Compared before and after the action so that only real changes count: a second start
        // adds nothing, and closing a started reception takes one away.
        if (request.kind == SubscribeAlarm && wasStarted != reception.started)
            m_state.changeAlarmLinks(m_device, reception.started ? 1 : -1);
    }
    request.result = result;
    m_state.addSubscription(m_device, request);
    return result;
}

qint32 DevSimMedia::command(quint16 op, const QByteArray &payload, QByteArray &answer)
{
    Reader in(payload);
    DevSimCommand command;
    command.op = op;
    command.channel = in.i32();
    if (op != OpPicture)
        command.command = in.i32();
    // A picture request holds only a channel, other commands a channel and a command code;
    // leftover bytes make either invalid.
    const bool valid = in.ok() && in.atEnd() && command.channel >= 0
        && command.channel < m_state.device(m_device).channels;
    command.result = valid ? ResultOk : ResultMalformed;
    if (valid && op == OpPicture)
        answer = m_state.picture(m_device);
    m_state.addCommand(m_device, command);
    return command.result;
}

void DevSimMedia::raiseAlarm(qint32 a, qint32 b, qint32 c)
{
    // Without a started reception the alarm is dropped, not queued, and does not enter the state's
    // count of alarms sent.
    if (!m_receptions[SubscribeAlarm].started)
        return;
    Writer out;
    out.i32(a).i32(b).i32(c);
    m_socket->write(encodeFrame(OpAlarm, 0, out.data()));
    m_state.alarmSent(m_device);
}
