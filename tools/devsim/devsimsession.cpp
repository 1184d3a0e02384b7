/*
 * Serves one client connection: bytes from the socket are cut into frames, dispatched by operation
 * code, and answered through a queue that holds each answer for the device's delay. A link must be
 * greeted first, and requests for data or media also need a log-in or an authenticated greeting.
 * Stream work goes to the media object, which lives no longer than the link. Device settings are
 * read from the shared state at each request, so a changed switch acts on links already open. Once
 * m_closing is set, no further frame is handled and no event is sent.
 */
#include "devsimsession.h"

#include "devsimmedia.h"
#include "devsimstate.h"

#include <QTcpSocket>
#include <QTimer>

#include <cstring>

using namespace MariskProtocol;

// Initialisation order matters: linkOpened() counts the link and yields the number that the media
// object is then given. The matching linkClosed() is in the destructor.
DevSimSession::DevSimSession(int device, QTcpSocket *socket, DevSimState &state, QObject *parent)
    : QObject(parent)
    , m_device(device)
    , m_state(state)
    , m_socket(socket)
    , m_link(state.linkOpened(device))
    , m_media(std::make_unique<DevSimMedia>(device, m_link, state, socket, nullptr))
{
    m_socket->setParent(this);
    m_clock.start();
    m_sendTimer.setSingleShot(true);
    m_sendTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_sendTimer, &QTimer::timeout, this, &DevSimSession::sendDue);
    connect(m_socket, &QTcpSocket::readyRead, this, &DevSimSession::readFrames);
    // Slots run in connection order, so the media object goes at once, while the session lasts
    // until control returns to the event loop. Both signals may fire for one failure; repeating
    // either slot does no harm.
    connect(m_socket, &QTcpSocket::disconnected, this, &DevSimSession::endMedia);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &DevSimSession::endMedia);
    connect(m_socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &QObject::deleteLater);
}

DevSimSession::~DevSimSession()
{
    endMedia();
    m_state.linkClosed(m_device);
}

void DevSimSession::endMedia()
{
    // Streams end with their link: nothing is paced or counted after it.
    m_media.reset();
}

void DevSimSession::drop()
{
    // abort() may emit disconnected() right here, so media and queue are emptied first. The
    // session is deleted later because readFrames() and handle() may still be on the stack.
    endMedia();
    m_closing = true;
    m_outgoing.clear();
    m_sendTimer.stop();
    m_socket->abort();
    deleteLater();
}

void DevSimSession::sendEvent(int a, int b, const QByteArray &data)
{
    if (m_closing)
        return;
    // Events bypass the queue, so one may overtake answers still held back by the delay.
    Writer event;
    event.i32(a).i32(b).blob(data);
    m_socket->write(encodeFrame(OpEvent, 0, event.data()));
}

void DevSimSession::raiseAlarm(int a, int b, int c)
{
    if (!m_closing && m_media)
        m_media->raiseAlarm(a, b, c);
}

void DevSimSession::answer(
    quint32 seq, qint32 result, const QByteArray &payload, std::function<void()> sent)
{
    Writer out;
    out.i32(result).raw(payload);
    queue(encodeFrame(OpAnswer, seq, out.data()), std::move(sent));
}

void DevSimSession::closeAfterAnswers()
{
    // Stops readFrames() after the current frame; the close then waits in the queue like an
    // answer.
    m_closing = true;
    queue(QByteArray());
}

void DevSimSession::queue(const QByteArray &frame, std::function<void()> sent)
{
    // The delay is read when the answer is queued, and the queue is never sorted. With a delay of
    // 200, an answer queued at 1000 is due at 1200; if the delay then drops to 0, one queued at
    // 1050 is due at once but still leaves behind the first, at 1200.
    const int delay = m_state.device(m_device).answerDelayMs;
    m_outgoing.push_back({ m_clock.elapsed() + delay, frame, std::move(sent) });
    // A new head is written at once when the delay is 0, otherwise sendDue() arms the timer for
    // it.
    if (m_outgoing.size() == 1)
        sendDue();
}

void DevSimSession::sendDue()
{
    const qint64 now = m_clock.elapsed();
    while (!m_outgoing.empty() && m_outgoing.front().due <= now) {
        const QByteArray frame = std::move(m_outgoing.front().frame);
        const std::function<void()> sent = std::move(m_outgoing.front().sent);
        m_outgoing.pop_front();
        if (frame.isEmpty()) {
            // Entries behind the close are discarded. Unlike abort(), disconnectFromHost() lets
            // bytes already written go out.
            m_outgoing.clear();
            m_socket->disconnectFromHost();
            return;
        }
        // Without a connection the answer is discarded and its callback never runs, so no stream
        // starts.
        if (m_socket->state() == QAbstractSocket::ConnectedState) {
            m_socket->write(frame);
            if (sent)
                sent();
        }
    }
    // The head is due later than now here, so the interval is at least 1 ms. An early wake-up just
    // arms the timer again.
    if (!m_outgoing.empty())
        m_sendTimer.start(int(m_outgoing.front().due - now));
}

void DevSimSession::readFrames()
{
    const QByteArray bytes = m_socket->readAll();
    m_frames.append(bytes.constData(), bytes.size());
    Frame frame;
    bool broken = false;
    // One read may hold several frames or part of one. Frames behind a bye or a drop go unhandled.
    while (!m_closing && m_frames.next(frame, broken))
        handle(frame);
    if (broken)
        drop();
}

void DevSimSession::handle(const Frame &frame)
{
    if (frame.op == OpHello) {
        handleHello(frame);
        return;
    }
    if (!m_greeted) {
        answer(frame.seq, ResultMalformed);
        return;
    }
    const DevSimDevice device = m_state.device(m_device);
    const bool mayDrop = frame.op != OpLogin && frame.op != OpBye;
    // A log-in passes, so a client can become authorized and then lose the link at its next
    // request.
    if (device.dropOnRequest && mayDrop && authorized()) {
        drop();
        return;
    }
    switch (frame.op) {
    case OpLogin:
        handleLogin(frame);
        break;
    case OpLogout:
        m_loggedIn = false;
        answer(frame.seq, ResultOk);
        break;
    case OpHeartbeat:
        answer(frame.seq, ResultOk);
        break;
    case OpVersion:
        answer(frame.seq, authorized() ? ResultOk : ResultRefused,
            authorized() ? device.version : QByteArray());
        break;
    case OpParam:
        handleParam(frame);
        break;
    case OpBye:
        // The client reads until we close: close once the answers before it are out.
        closeAfterAnswers();
        break;
    case OpOpenStream:
    case OpCloseStream:
    case OpCredit:
    case OpPlaybackControl:
    case OpSearchRecord:
    case OpSubscription:
    case OpPtz:
    case OpManualRecord:
    case OpPicture:
        handleMedia(frame);
        break;
    default:
        answer(frame.seq, ResultMalformed);
        break;
    }
}

void DevSimSession::handleHello(const Frame &frame)
{
    Reader in(frame.payload);
    in.i32(); // manufacturer code
    in.i32(); // device type
    const qint32 flags = in.i32();
    const QByteArray user = in.text(TextWidth);
    const QByteArray password = in.text(TextWidth);
    const DevSimDevice device = m_state.device(m_device);
    // Asked once after the last read, ok() covers all the fields. A second greeting is malformed
    // whatever it holds.
    if (!in.ok() || m_greeted) {
        answer(frame.seq, ResultMalformed);
        return;
    }
    if (device.isRecordingServer()) {
        // The recording server takes nothing from a client it does not know.
        const bool known
            = (flags & HelloAuthenticate) && user == device.user && password == device.password;
        if (!known) {
            answer(frame.seq, ResultRefused);
            closeAfterAnswers();
            return;
        }
        m_authenticated = true;
    }
    // Unless the device is a recording server, the credentials went unchecked: the link stays
    // unauthorized until a log-in.
    m_greeted = true;
    answer(frame.seq, ResultOk);
}

void DevSimSession::handleLogin(const Frame &frame)
{
    Reader in(frame.payload);
    const QByteArray user = in.text(TextWidth);
    const QByteArray password = in.text(TextWidth);
    const DevSimDevice device = m_state.device(m_device);
    // Counted before the check, so refused and unreadable attempts count too.
    m_state.loginTried(m_device);
    const bool accepted
        = in.ok() && !device.refuseLogin && user == device.user && password == device.password;
    // A failed attempt also ends an earlier log-in, but a link authenticated by its greeting stays
    // authorized.
    m_loggedIn = accepted;
    answer(frame.seq, accepted ? ResultOk : ResultRefused);
}

void DevSimSession::handleParam(const Frame &frame)
{
    ParamRequest request;
    if (!decodeParam(frame.payload, request)) {
        answer(frame.seq, ResultMalformed);
        return;
    }
    if (!authorized()) {
        answer(frame.seq, ResultRefused);
        return;
    }
    const DevSimDevice device = m_state.device(m_device);
    if (request.operation == GetNet) {
        const DT_DEVICE_NET_PARAM net = m_state.netParam(m_device);
        answer(frame.seq, ResultOk,
            QByteArray(reinterpret_cast<const char *>(&net), qsizetype(sizeof net)));
        return;
    }
    if (!isPush(request.operation)) {
        answer(frame.seq, ResultOk);
        return;
    }
    if (device.refusePush) {
        answer(frame.seq, ResultRefused);
        return;
    }
    DevSimPush push;
    push.operation = request.operation;
    push.requestType = request.requestType;
    push.p1 = request.p1;
    push.p2 = request.p2;
    push.count = request.count;
    push.records = request.records;
    push.count2 = request.count2;
    push.records2 = request.records2;
    // Only the first record becomes the network record that GetNet returns. With a count of 0 or
    // another record size it stays as it was, yet the push is still recorded below.
    if (request.operation == SetNet && request.count >= 1
        && request.recordSize == int(sizeof(DT_DEVICE_NET_PARAM))) {
        DT_DEVICE_NET_PARAM net;
        std::memcpy(&net, request.records.constData(), sizeof net);
        m_state.setNetParam(m_device, net);
    }
    m_state.addPush(m_device, push);
    answer(frame.seq, ResultOk);
}

void DevSimSession::handleMedia(const Frame &frame)
{
    if (frame.op == OpCredit) {
        // Credit gets no answer, even when it is ignored.
        if (authorized() && m_media)
            m_media->credit(frame.payload);
        return;
    }
    if (!authorized() || !m_media) {
        answer(frame.seq, ResultRefused);
        return;
    }
    QByteArray payload;
    qint32 result = ResultMalformed;
    switch (frame.op) {
    case OpOpenStream: {
        qint32 streamId = 0;
        result = m_media->openStream(frame.payload, streamId);
        if (result < 0) {
            answer(frame.seq, result);
            return;
        }
        // The stream's frames follow its answer, however long the answer is held back.
        answer(frame.seq, result, QByteArray(), [this, streamId] {
            // With a delay of 0 this runs inside answer() itself; after a longer one the media
            // object may be gone.
            if (m_media)
                m_media->startStream(streamId);
        });
        return;
    }
    case OpCloseStream:
        result = m_media->closeStream(frame.payload);
        break;
    case OpPlaybackControl:
        result = m_media->playbackControl(frame.payload);
        break;
    case OpSearchRecord:
        result = m_media->searchRecord(frame.payload, payload);
        break;
    case OpSubscription:
        result = m_media->subscription(frame.payload);
        break;
    default:
        // handle() lets only PTZ, manual record and picture requests get here.
        result = m_media->command(frame.op, frame.payload, payload);
        break;
    }
    answer(frame.seq, result, payload);
}
