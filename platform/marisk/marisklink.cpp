#include "marisklink.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <vector>

using namespace MariskProtocol;

namespace {

constexpr int ReconnectAttempts = 3;
constexpr int ReconnectPauseMs = 200;
// How long a close waits for a callback that is running; a callback that blocks longer is left
// to finish on its own and its thread is joined later.
constexpr int CallbackWaitMs = 30000;
// Status changes kept for a connection whose status callback is not registered yet.
constexpr size_t HeldStatusCount = 8;
constexpr size_t ReadChunkBytes = 64 * 1024;
// How long a close with nothing outstanding waits for the device to end the link after BYE.
constexpr int ByeGraceMs = 200;
// What a queued alarm or event costs besides its bytes (the job and its queue entry).
constexpr qsizetype DeliveryJobBytes = 96;

std::atomic<long long> readAheadPeak { 0 };
std::atomic<long long> droppedDeliveries { 0 };
std::atomic<long long> malformedFrames { 0 };

void countDropped(long long count = 1)
{
    droppedDeliveries.fetch_add(count, std::memory_order_relaxed);
}

void countMalformed()
{
    malformedFrames.fetch_add(1, std::memory_order_relaxed);
}

void noteReadAhead(long long held)
{
    long long peak = readAheadPeak.load(std::memory_order_relaxed);
    while (held > peak
        && !readAheadPeak.compare_exchange_weak(peak, held, std::memory_order_relaxed)) { }
}

int msUntil(MariskLink::Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - MariskLink::Clock::now());
    return int(std::max<long long>(0, left.count()));
}

// Reads one ANSWER for `seq` from a socket that has no reader thread yet.
int readAnswer(
    MariskSocket &socket, FrameReader &frames, quint32 seq, MariskLink::Clock::time_point deadline)
{
    char buffer[4096];
    for (;;) {
        Frame frame;
        bool broken = false;
        while (frames.next(frame, broken)) {
            if (frame.op == OpAnswer && frame.seq == seq) {
                Reader in(frame.payload);
                const qint32 result = in.i32();
                return in.ok() ? result : MARISK_ERROR;
            }
        }
        if (broken)
            return MARISK_LINK_LOST;
        pollfd p { socket.fd(), POLLIN, 0 };
        const int ready = ::poll(&p, 1, msUntil(deadline));
        if (ready == 0)
            return MARISK_TIMEOUT;
        if (ready < 0 && errno != EINTR)
            return MARISK_LINK_LOST;
        const long got = socket.readSome(buffer, sizeof buffer);
        if (got == 0 || got == -2)
            return MARISK_LINK_LOST;
        if (got > 0)
            frames.append(buffer, got);
    }
}

QByteArray credentials(const QByteArray &user, const QByteArray &password)
{
    Writer out;
    out.text(user, TextWidth).text(password, TextWidth);
    return out.data();
}

} // namespace

MariskLink::MariskLink(
    const MariskEndpoint &endpoint, const MariskWaitTimes &times, MariskSocket socket)
    : m_endpoint(endpoint)
    , m_times(times)
    , m_socket(std::move(socket))
{
}

MariskLink::~MariskLink()
{
    // Normally closed and joined by the layer before the last reference goes; the members'
    // destructors join whatever is left.
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_state != State::Dead)
            m_state = State::Closing;
        m_drainDeadline = Clock::now();
    }
    m_wakeup.signal();
    m_reader.join();
    countDropped(m_delivery.finish());
}

int MariskLink::handshake(MariskSocket &socket, const MariskEndpoint &endpoint,
    const QByteArray *loginUser, const QByteArray *loginPassword, FrameReader &frames,
    Clock::time_point deadline)
{
    // The recording server learns who connects before it takes any push.
    const bool authenticate = endpoint.deviceType == 902;
    Writer hello;
    hello.i32(endpoint.vendor).i32(endpoint.deviceType).i32(authenticate ? HelloAuthenticate : 0);
    hello.raw(credentials(authenticate ? endpoint.user : QByteArray(),
        authenticate ? endpoint.password : QByteArray()));
    if (!endpoint.serial.isEmpty())
        hello.text(endpoint.serial, SerialWidth);
    if (!socket.sendAll(encodeFrame(OpHello, 1, hello.data()), deadline))
        return MARISK_TIMEOUT;
    int result = readAnswer(socket, frames, 1, deadline);
    if (result < 0 || !loginUser)
        return result;
    if (!socket.sendAll(encodeFrame(OpLogin, 2, credentials(*loginUser, *loginPassword)), deadline))
        return MARISK_TIMEOUT;
    return readAnswer(socket, frames, 2, deadline);
}

int MariskLink::open(
    const MariskEndpoint &endpoint, const MariskWaitTimes &times, std::shared_ptr<MariskLink> &link)
{
    // One deadline for the name look-up, the TCP connection and the greeting.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(times.connectMs);
    MariskSocket socket;
    int result = MariskSocket::connectTcp(endpoint.address, endpoint.port, deadline, socket);
    if (result != MARISK_OK)
        return result;
    FrameReader frames;
    result = handshake(socket, endpoint, nullptr, nullptr, frames, deadline);
    if (result < 0)
        return result;

    std::shared_ptr<MariskLink> created(new MariskLink(endpoint, times, std::move(socket)));
    if (!created->m_wakeup.valid())
        return MARISK_ERROR;
    created->m_frames = std::move(frames);
    // Each thread holds the link until it leaves, so the link outlives every thread body.
    created->m_delivery.start(created);
    created->m_reader.start([created] { created->readLoop(); }, false);
    link = std::move(created);
    return MARISK_OK;
}

// ---- Requests ----

int MariskLink::submit(quint16 op, const QByteArray &payload, const Pending &pending, quint32 &seq)
{
    std::lock_guard<std::mutex> writing(m_writeMutex);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_state == State::Closing)
            return MARISK_ERROR;
        if (m_state != State::Open)
            return MARISK_LINK_LOST;
        seq = m_nextSeq++;
        if (m_nextSeq < 16)
            m_nextSeq = 16;
        // Registered before the frame goes out: the answer may come before send() returns.
        m_pending[seq] = pending;
    }
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(m_times.answerMs);
    // The payload goes out as it is: a record set is not copied a second time into the frame.
    if (m_socket.sendAll(encodeHeader(op, seq, payload.size()), payload, deadline))
        return MARISK_OK;
    // A frame cut short leaves the stream unreadable for the device: end the link, which the
    // reader then reports.
    ::shutdown(m_socket.fd(), SHUT_RDWR);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pending.erase(seq))
        return MARISK_LINK_LOST;
    // The reader has already answered it (with the link's failure): the request counts as sent.
    return MARISK_OK;
}

int MariskLink::wait(
    quint32 seq, const std::shared_ptr<SyncWait> &waiting, int timeoutMs, QByteArray *answer)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_answered.wait_for(
            lock, std::chrono::milliseconds(timeoutMs), [&] { return waiting->done; })) {
        // Taken out here, the request gets no answer anymore; a late one is dropped.
        if (m_pending.erase(seq))
            return MARISK_TIMEOUT;
    }
    if (answer)
        *answer = waiting->payload;
    return waiting->result;
}

int MariskLink::call(quint16 op, const QByteArray &payload, QByteArray *answer)
{
    Pending pending;
    pending.wait = std::make_shared<SyncWait>();
    quint32 seq = 0;
    const int sent = submit(op, payload, pending, seq);
    if (sent < 0)
        return sent;
    const int timeoutMs = op == OpLogin ? m_times.connectMs : m_times.answerMs;
    return wait(seq, pending.wait, timeoutMs, answer);
}

int MariskLink::callAnswered(const QByteArray &payload, int requestType, int expectedPayload,
    MariskAnswerCallback callback, void *user, QByteArray *answer)
{
    Pending pending;
    pending.wait = std::make_shared<SyncWait>();
    pending.requestType = requestType;
    pending.callback = callback;
    pending.user = user;
    pending.expectedPayload = expectedPayload;
    quint32 seq = 0;
    const int sent = submit(OpParam, payload, pending, seq);
    if (sent < 0)
        return sent;
    return wait(seq, pending.wait, m_times.answerMs, answer);
}

int MariskLink::send(
    const QByteArray &payload, int requestType, MariskAnswerCallback callback, void *user)
{
    Pending pending;
    pending.requestType = requestType;
    pending.callback = callback;
    pending.user = user;
    pending.deadline = Clock::now() + std::chrono::milliseconds(m_times.answerMs);
    quint32 seq = 0;
    const int sent = submit(OpParam, payload, pending, seq);
    if (sent == MARISK_OK)
        m_wakeup.signal(); // the reader's next time-out may now be sooner
    return sent;
}

int MariskLink::login(const QByteArray &user, const QByteArray &password)
{
    const int result = call(OpLogin, credentials(user, password), nullptr);
    if (result >= 0) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_loggedIn = true;
        // Copies of their own: the link's copies never share data with a caller's, whose thread
        // may let go of it at any time.
        m_loginUser = QByteArray(user.constData(), user.size());
        m_loginPassword = QByteArray(password.constData(), password.size());
    }
    return result;
}

int MariskLink::logout()
{
    const int result = call(OpLogout, QByteArray(), nullptr);
    if (result >= 0) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_loggedIn = false;
    }
    return result;
}

void MariskLink::setStatusCallback(MariskStatusCallback callback, void *user)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_statusCallback = callback;
    m_statusUser = user;
    if (m_statusRegistered)
        return;
    // The link's threads run from the connect on: a change before this call is told now.
    m_statusRegistered = true;
    std::deque<int> held;
    held.swap(m_heldStatuses);
    for (int status : held)
        postStatusLocked(status);
}

void MariskLink::setEventCallback(MariskEventCallback callback, void *user)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_eventCallback = callback;
    m_eventUser = user;
}

void MariskLink::setEventReception(bool started)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_eventReception = started;
}

void MariskLink::setAutoConnect(bool on)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_autoConnect = on;
}

// ---- Closing ----

bool MariskLink::close()
{
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_closeStarted) {
            lock.unlock();
            return threadsLeft();
        }
        m_closeStarted = true;
        if (m_state != State::Dead)
            m_state = State::Closing;
        // Requests already sent still get the device's answer while the link drains.
        m_drainDeadline = Clock::now() + std::chrono::milliseconds(m_times.answerMs);
        m_quietDeadline = Clock::now() + std::chrono::milliseconds(ByeGraceMs);
    }
    std::vector<std::shared_ptr<MariskStream>> streams;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto &entry : m_streams)
            streams.push_back(entry.second);
        m_streams.clear();
    }
    // No frame is delivered after the close; their threads are waited for at its end.
    for (const auto &stream : streams)
        stream->stop();
    {
        std::lock_guard<std::mutex> writing(m_writeMutex);
        const Clock::time_point deadline
            = Clock::now() + std::chrono::milliseconds(std::min(m_times.answerMs, 1000));
        // The device answers what came before BYE and then closes; the link stays open for
        // reading until it has (no half-close: not every peer keeps a half-closed link).
        m_socket.sendAll(encodeFrame(OpBye, 0, QByteArray()), deadline);
    }
    m_wakeup.signal();
    // The reader runs no user code, so it can be waited for from any thread; it answers every
    // request that is left with a failure before it leaves.
    m_reader.join();
    // Alarms and events still queued are dropped: the close waits for the callback that runs
    // and for the answers owed, not for a device's backlog.
    countDropped(m_delivery.finish());
    finishStreams(std::move(streams));
    if (MariskThread::onCallbackThread())
        return false;
    const bool joined = m_delivery.waitAndJoin(CallbackWaitMs);
    return joined && threadsLeft();
}

bool MariskLink::threadsLeft() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto &stream : m_stoppedStreams) {
        if (!stream->hasLeft())
            return false;
    }
    return m_delivery.hasLeft();
}

void MariskLink::joinThreads()
{
    m_reader.join();
    countDropped(m_delivery.finish());
    m_delivery.join();
    std::vector<std::shared_ptr<MariskStream>> stopped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        stopped.swap(m_stoppedStreams);
    }
    for (const auto &stream : stopped)
        stream->join();
}

// ---- Reader thread ----

int MariskLink::nextTimeoutMs()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Clock::time_point next = Clock::now() + std::chrono::seconds(1);
    for (const auto &entry : m_pending) {
        if (!entry.second.wait)
            next = std::min(next, entry.second.deadline);
    }
    if (m_state == State::Closing)
        next = std::min(next, m_pending.empty() ? m_quietDeadline : m_drainDeadline);
    return msUntil(next);
}

bool MariskLink::readAhead(std::vector<char> &buffer)
{
    for (;;) {
        // A frame larger than the bound is read whole: it cannot be handed on in parts.
        const qint64 limit = std::max<qint64>(MARISK_READ_AHEAD_BYTES, m_frames.frontFrameSize());
        const qint64 room = limit - m_frames.buffered();
        if (room <= 0)
            return false; // the rest waits in the socket until what is held is handed on
        const long got = m_socket.readSome(buffer.data(),
            static_cast<unsigned long>(std::min<qint64>(room, qint64(buffer.size()))));
        if (got <= 0)
            return got != -1;
        m_frames.append(buffer.data(), got);
        noteReadAhead(m_frames.buffered());
    }
}

void MariskLink::readLoop()
{
    std::vector<char> buffer(ReadChunkBytes);
    for (;;) {
        pollfd fds[2] = { { m_socket.fd(), POLLIN, 0 }, { m_wakeup.fd(), POLLIN, 0 } };
        const int ready = ::poll(fds, 2, nextTimeoutMs());
        if (ready > 0 && fds[1].revents)
            m_wakeup.drain();

        bool ended = false;
        if (ready > 0 && fds[0].revents) {
            ended = readAhead(buffer);
            Frame frame;
            bool broken = false;
            while (m_frames.next(frame, broken))
                dispatch(frame);
            ended = ended || broken;
        }

        const Clock::time_point now = Clock::now();
        std::unique_lock<std::mutex> lock(m_mutex);
        expireAnswersLocked(now);
        if (m_state == State::Closing
            && (ended || now >= m_drainDeadline || (m_pending.empty() && now >= m_quietDeadline))) {
            failPendingLocked(MARISK_LINK_LOST);
            return;
        }
        if (!ended)
            continue;
        // The device or the network ended the link.
        failPendingLocked(MARISK_LINK_LOST);
        if (!m_autoConnect) {
            m_state = State::Dead;
            postStatusLocked(MARISK_STATUS_DISCONNECTED);
            return;
        }
        m_state = State::Reconnecting;
        postStatusLocked(MARISK_STATUS_RECONNECTING);
        lock.unlock();
        if (!reconnect()) {
            lock.lock();
            failPendingLocked(MARISK_LINK_LOST);
            if (m_state == State::Closing)
                return;
            m_state = State::Dead;
            postStatusLocked(MARISK_STATUS_DISCONNECTED);
            return;
        }
    }
}

bool MariskLink::reconnect()
{
    for (int attempt = 0; attempt < ReconnectAttempts; ++attempt) {
        QByteArray user;
        QByteArray password;
        bool relogin = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_state == State::Closing)
                return false;
            relogin = m_loggedIn;
            user = m_loginUser;
            password = m_loginPassword;
        }
        MariskSocket fresh;
        FrameReader frames;
        const Clock::time_point deadline
            = Clock::now() + std::chrono::milliseconds(m_times.connectMs);
        int result = MariskSocket::connectTcp(m_endpoint.address, m_endpoint.port, deadline, fresh);
        if (result == MARISK_OK) {
            result = handshake(fresh, m_endpoint, relogin ? &user : nullptr,
                relogin ? &password : nullptr, frames, deadline);
        }
        if (result >= 0) {
            std::lock_guard<std::mutex> writing(m_writeMutex);
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_state == State::Closing)
                return false;
            m_socket = std::move(fresh);
            m_frames = std::move(frames);
            m_state = State::Open;
            postStatusLocked(MARISK_STATUS_CONNECTED);
            return true;
        }
        // Pause between attempts, cut short by a close.
        pollfd p { m_wakeup.fd(), POLLIN, 0 };
        if (::poll(&p, 1, ReconnectPauseMs) > 0)
            m_wakeup.drain();
    }
    return false;
}

void MariskLink::dispatch(const Frame &frame)
{
    if (frame.op == OpMedia) {
        dispatchMedia(frame);
        return;
    }
    if (frame.op == OpAlarm) {
        dispatchAlarm(frame);
        return;
    }
    if (frame.op == OpEvent) {
        dispatchEvent(frame);
        return;
    }
    if (frame.op != OpAnswer)
        return;
    Reader in(frame.payload);
    qint32 result = in.i32();
    const QByteArray payload = in.rest();
    if (!in.ok())
        result = MARISK_ERROR;

    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_pending.find(frame.seq);
    if (found == m_pending.end())
        return; // timed out or given up by its caller: answered already
    const Pending pending = found->second;
    m_pending.erase(found);
    if (result >= 0 && pending.expectedPayload >= 0 && payload.size() != pending.expectedPayload)
        result = MARISK_ERROR;
    if (pending.wait) {
        pending.wait->done = true;
        pending.wait->result = result;
        pending.wait->payload = payload;
        m_answered.notify_all();
        if (result >= 0)
            answerLocked(pending, result);
        return;
    }
    answerLocked(pending, result, payload);
}

void MariskLink::dispatchAlarm(const Frame &frame)
{
    Reader in(frame.payload);
    const qint32 a = in.i32();
    const qint32 b = in.i32();
    const qint32 c = in.i32();
    if (!in.ok()) {
        countMalformed();
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    MariskAlarmCallback callback = m_alarmCallback;
    if (!callback)
        return;
    void *user = m_alarmUser;
    if (m_state == State::Closing
        || !m_delivery.postDroppable(
            [callback, a, b, c, user] { callback(a, b, c, user); }, DeliveryJobBytes))
        countDropped();
}

void MariskLink::dispatchEvent(const Frame &frame)
{
    Reader in(frame.payload);
    const qint32 a = in.i32();
    const qint32 b = in.i32();
    const QByteArray data = in.blob();
    // The kind (1, 1) is the SDK's player message, whose caller reads two ints: a device must not
    // pose as one, with whatever bytes.
    if (!in.ok() || !in.atEnd() || (a == 1 && b == 1)) {
        countMalformed();
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    MariskEventCallback callback = m_eventCallback;
    if (!callback)
        return;
    void *user = m_eventUser;
    // QByteArray keeps a NUL after its bytes, so the callback can always read one byte.
    if (!m_eventReception || m_state == State::Closing
        || !m_delivery.postDroppable(
            [callback, data, a, b, user] { callback(data.constData(), a, b, user); },
            DeliveryJobBytes + data.size()))
        countDropped();
}

void MariskLink::answerLocked(const Pending &pending, int result, const QByteArray &payload)
{
    if (pending.onAnswer) {
        m_delivery.post(
            [onAnswer = pending.onAnswer, result, payload] { onAnswer(result, payload); });
        return;
    }
    if (!pending.callback)
        return;
    const MariskAnswerCallback callback = pending.callback;
    void *user = pending.user;
    const int requestType = pending.requestType;
    m_delivery.post(
        [callback, result, requestType, user] { callback(result, requestType, nullptr, user); });
}

void MariskLink::expireAnswersLocked(Clock::time_point now)
{
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (!it->second.wait && it->second.deadline <= now) {
            answerLocked(it->second, MARISK_TIMEOUT);
            it = m_pending.erase(it);
        } else {
            ++it;
        }
    }
}

void MariskLink::failPendingLocked(int result)
{
    for (const auto &entry : m_pending) {
        const Pending &pending = entry.second;
        if (pending.wait) {
            pending.wait->done = true;
            pending.wait->result = result;
        } else {
            answerLocked(pending, result);
        }
    }
    m_pending.clear();
    m_answered.notify_all();
}

void MariskLink::postStatusLocked(int status)
{
    if (!m_statusRegistered) {
        if (m_heldStatuses.size() == HeldStatusCount)
            m_heldStatuses.pop_front();
        m_heldStatuses.push_back(status);
        return;
    }
    if (MariskStatusCallback callback = m_statusCallback) {
        void *user = m_statusUser;
        m_delivery.post([callback, status, user] { callback(status, user); });
    }
}

long long Marisk_DroppedDeliveries(void)
{
    return droppedDeliveries.load();
}

long long Marisk_MalformedFrames(void)
{
    return malformedFrames.load();
}

long long MariskTest_TakeReadAheadPeak(void)
{
    return readAheadPeak.exchange(0);
}
