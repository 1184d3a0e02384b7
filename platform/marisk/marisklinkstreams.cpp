// The streams, alarms and pictures of one device connection (the rest of MariskLink is in
// marisklink.cpp).

#include "marisklink.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

using namespace MariskProtocol;

namespace {

// How long a stop waits for a frame callback that is running.
constexpr int StreamCallbackWaitMs = 30000;

// write() may take only part of the data, so the loop goes on from where it stopped; a signal
// (EINTR) only repeats the call. On false the file can hold a first part, which the callers
// unlink. Empty data succeeds at once and leaves an empty file.
bool writeAll(int fd, const QByteArray &data)
{
    const char *p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, p, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        p += written;
        left -= written;
    }
    return true;
}

// Creates `path` for writing; never opens a file that is there already.
int createExclusive(const QByteArray &path)
{
    return ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
}

// A deadline already past gives 0 rather than a negative time.
int msUntilDeadline(MariskLink::Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - MariskLink::Clock::now());
    return int(std::max<long long>(0, left.count()));
}

QByteArray pictureRequest(qint32 channel)
{
    Writer out;
    out.i32(channel);
    return out.data();
}

} // namespace

int MariskLink::sendHandled(quint16 op, const QByteArray &payload,
    std::function<void(int result, const QByteArray &payload)> onAnswer)
{
    // Without `wait` the reader treats this as asynchronous: it expires it by `deadline` and hands
    // the answer to `onAnswer`. When submit() fails, nothing stays registered and `onAnswer` never
    // runs, so the caller cleans up itself.
    Pending pending;
    pending.onAnswer = std::move(onAnswer);
    pending.deadline = Clock::now() + std::chrono::milliseconds(m_times.answerMs);
    quint32 seq = 0;
    const int sent = submit(op, payload, pending, seq);
    if (sent == MARISK_OK)
        m_wakeup.signal(); // the reader's next time-out may now be sooner
    return sent;
}

// ---- Streams ----

int MariskLink::openStream(qint32 kind, const CHANNEL_CONTEXT *channel,
    const QByteArray &requestData, const QByteArray &files, MariskFrameCallback callback,
    void *user)
{
    if (!channel || !callback)
        return MARISK_ERROR;
    MariskStream::Setup setup;
    setup.kind = kind;
    setup.channel = channel;
    setup.vendor = m_endpoint.vendor;
    setup.deviceType = m_endpoint.deviceType;
    setup.callback = callback;
    setup.user = user;
    std::shared_ptr<MariskStream> stream;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        reapStreamsLocked();
        if (m_state != State::Open)
            return m_state == State::Closing ? MARISK_ERROR : MARISK_LINK_LOST;
        // The match is on the context pointer, not the channel number. The check and the insertion
        // below share one hold of m_mutex, so two simultaneous opens cannot both pass.
        for (const auto &entry : m_streams) {
            if (entry.second->kind() == kind && entry.second->channel() == channel)
                return MARISK_ERROR; // one stream of a kind per channel context
        }
        setup.id = m_nextStreamId++;
        if (m_nextStreamId <= 0)
            m_nextStreamId = 1;
        // Credits go out on the stream's thread; the link may be gone by then.
        std::weak_ptr<MariskLink> weakLink = shared_from_this();
        const qint32 id = setup.id;
        setup.grant = [weakLink, id](qint32 frames) {
            if (const std::shared_ptr<MariskLink> link = weakLink.lock()) {
                Writer out;
                out.i32(id).i32(frames);
                // Keeps the credit frame whole between requests and m_socket in place while it is
                // used. m_writeMutex comes before m_mutex, so a grant must not be called with
                // m_mutex held. Sequence 0 matches no pending request, as those start at 16.
                std::lock_guard<std::mutex> writing(link->m_writeMutex);
                const Clock::time_point deadline
                    = Clock::now() + std::chrono::milliseconds(link->m_times.answerMs);
                link->m_socket.sendAll(encodeFrame(OpCredit, 0, out.data()), deadline);
            }
        };
        stream = std::make_shared<MariskStream>(std::move(setup));
        m_streams[stream->id()] = stream;
    }
    stream->start();

    OpenStream open;
    open.streamId = stream->id();
    open.kind = kind;
    open.channel = channel->channel;
    open.stream = channel->streamKind;
    open.credits = kind == StreamLive ? 0 : MARISK_STREAM_WINDOW;
    open.requestData = requestData;
    open.files = files;
    // Called without m_mutex: submit() and wait() lock it themselves, and the reader needs it to
    // match the answer.
    const int result = call(OpOpenStream, encodeOpenStream(open), nullptr);
    if (result >= 0)
        return result;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Erased by id, since a close() may have emptied the map during the call; the erase then
        // does nothing.
        m_streams.erase(stream->id());
    }
    stream->stop();
    finishStreams({ stream });
    return result;
}

int MariskLink::closeStream(qint32 kind, const CHANNEL_CONTEXT *channel)
{
    std::shared_ptr<MariskStream> stream;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        reapStreamsLocked();
        // The map is keyed by stream id, so this searches by kind and context. openStream() admits
        // one stream per pair, so the first match is the only one.
        for (auto it = m_streams.begin(); it != m_streams.end(); ++it) {
            if (it->second->kind() == kind && it->second->channel() == channel) {
                stream = it->second;
                m_streams.erase(it);
                break;
            }
        }
    }
    if (!stream)
        return MARISK_ERROR;
    // Frames the device sent before it read the close are dropped from here on.
    stream->stop();
    Writer out;
    out.i32(stream->id());
    call(OpCloseStream, out.data(), nullptr); // the stream is closed here whatever it answers
    finishStreams({ stream });
    return MARISK_OK;
}

void MariskLink::finishStreams(std::vector<std::shared_ptr<MariskStream>> streams)
{
    // A stop inside a callback of this layer must not wait: the thread it would wait for may be
    // its own, or one that waits for it.
    const bool mayWait = !MariskThread::onCallbackThread();
    // One deadline for the whole list, not one per stream: if the first takes 20000 ms to leave,
    // the others share the remaining 10000. Once it is spent, each further stream gets a wait of
    // 0.
    const Clock::time_point deadline
        = Clock::now() + std::chrono::milliseconds(StreamCallbackWaitMs);
    std::vector<std::shared_ptr<MariskStream>> left;
    for (const auto &stream : streams) {
        if (!mayWait || !stream->waitAndJoin(msUntilDeadline(deadline)))
            left.push_back(stream);
    }
    if (left.empty())
        return;
    // Locked only after the waiting, so the reader can go on dispatching meanwhile; callers must
    // not hold m_mutex. The streams kept here are joined later by reapStreamsLocked() or
    // joinThreads().
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stoppedStreams.insert(m_stoppedStreams.end(), left.begin(), left.end());
}

void MariskLink::reapStreamsLocked()
{
    for (auto it = m_stoppedStreams.begin(); it != m_stoppedStreams.end();) {
        // Only threads that have left are joined, so m_mutex is not held while a user's callback
        // runs.
        if ((*it)->hasLeft()) {
            (*it)->join();
            it = m_stoppedStreams.erase(it);
        } else {
            ++it;
        }
    }
}

void MariskLink::dispatchMedia(const Frame &frame)
{
    qint32 id = 0;
    DT_MEDIA_HEADER header;
    const char *unit = nullptr;
    qsizetype size = 0;
    if (!decodeMedia(frame.payload, id, header, unit, size)) {
        mariskCountMalformedMedia();
        return;
    }
    std::shared_ptr<MariskStream> stream;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_streams.find(id);
        if (found != m_streams.end())
            stream = found->second;
    }
    // Also reached by late frames of a stream that was closed or whose opening failed: its id is
    // no longer in the map.
    if (!stream) {
        mariskCountMalformedMedia();
        return;
    }
    // The unit is the tail of the payload, so its offset is the difference: a payload of 1040
    // bytes with a unit of 1000 gives 40. The push runs outside m_mutex; the shared pointer keeps
    // the stream alive if it is closed meanwhile.
    stream->push(header, frame.payload, frame.payload.size() - size);
}

void MariskLink::setAlarmCallback(MariskAlarmCallback callback, void *user)
{
    // Both fields change under one lock, so dispatchAlarm() never pairs a callback with another's
    // `user`. Alarms already queued carry their own copies and still go to the previous pair.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_alarmCallback = callback;
    m_alarmUser = user;
}

// ---- Pictures ----

void MariskLink::finishPicture(
    const std::shared_ptr<PictureFile> &file, int result, const QByteArray &picture)
{
    // Held across the write: a stop comes either before it and leaves fd at -1, or after it, when
    // the file is finished and off the list.
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    if (file->fd < 0)
        return; // cancelled: the stop has removed it
    const bool written = result >= 0 && writeAll(file->fd, picture);
    ::close(file->fd);
    file->fd = -1;
    if (!written)
        ::unlink(file->path.constData());
    for (auto it = m_pictures.begin(); it != m_pictures.end(); ++it) {
        if (*it == file) {
            m_pictures.erase(it);
            break;
        }
    }
}

int MariskLink::downloadPicture(qint32 channel, const QByteArray &path)
{
    auto file = std::make_shared<PictureFile>();
    file->path = path;
    {
        // Creating and listing the file are one step for stopPictureDownloads(), which therefore
        // cannot miss a file that exists.
        std::lock_guard<std::mutex> lock(m_pictureMutex);
        file->fd = createExclusive(path);
        if (file->fd < 0)
            return MARISK_ERROR;
        m_pictures.push_back(file);
    }
    // The handler is stored in the link's own m_pending; a strong reference there would make the
    // link keep itself alive.
    std::weak_ptr<MariskLink> weakLink = shared_from_this();
    const int sent = sendHandled(OpPicture, pictureRequest(channel),
        [weakLink, file](int result, const QByteArray &picture) {
            if (const std::shared_ptr<MariskLink> link = weakLink.lock())
                link->finishPicture(file, result, picture);
        });
    // The handler does not run for a request that was not sent, so the file is closed, removed and
    // unlisted here. If a stop came first, fd is -1 and nothing is left to do.
    if (sent < 0)
        finishPicture(file, sent, QByteArray());
    return sent;
}

int MariskLink::stopPictureDownloads()
{
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    for (const auto &file : m_pictures) {
        ::close(file->fd);
        // The requests stay pending and their handlers still share this object. The -1 tells
        // finishPicture() not to touch a descriptor number that may since belong to another file.
        file->fd = -1;
        ::unlink(file->path.constData());
    }
    m_pictures.clear();
    return MARISK_OK;
}

int MariskLink::downloadPictureNow(qint32 channel, const QByteArray &path)
{
    // Created before the device is asked, so a path already taken fails without a request. The
    // file is not in m_pictures, so stopPictureDownloads() does not affect it.
    const int fd = createExclusive(path);
    if (fd < 0)
        return MARISK_ERROR;
    QByteArray picture;
    int result = call(OpPicture, pictureRequest(channel), &picture);
    // A failed write turns the device's success into an error, so the part-written file is removed
    // below just as after a refusal or time-out.
    if (result >= 0 && !writeAll(fd, picture))
        result = MARISK_ERROR;
    ::close(fd);
    if (result < 0)
        ::unlink(path.constData());
    return result;
}
