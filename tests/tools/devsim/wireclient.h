#pragma once
// A blocking client of the device protocol, for driving the simulator frame by frame.

#include "devsim.h"
#include "mariskprotocol.h"

#include <QElapsedTimer>
#include <QNetworkProxy>
#include <QTcpSocket>

#include <functional>

class WireClient
{
public:
    using Frame = MariskProtocol::Frame;

    bool connectTo(const DevSim &sim, int device)
    {
        m_socket.setProxy(QNetworkProxy::NoProxy);
        m_socket.connectToHost(sim.address(device), sim.port(device));
        return m_socket.waitForConnected(3000);
    }
    void send(quint16 op, quint32 seq, const QByteArray &payload)
    {
        m_socket.write(MariskProtocol::encodeFrame(op, seq, payload));
        m_socket.flush();
    }
    // The next frame, or an empty one (op 0) when none comes within `timeoutMs` or the link is
    // closed. Frames put aside by answer() come first.
    Frame next(int timeoutMs = 3000)
    {
        if (!m_aside.isEmpty())
            return m_aside.takeFirst();
        Frame frame;
        bool broken = false;
        QElapsedTimer waited;
        waited.start();
        while (!m_frames.next(frame, broken)) {
            if (broken || waited.elapsed() >= timeoutMs)
                break;
            if (!m_socket.waitForReadyRead(qMin<qint64>(100, timeoutMs - waited.elapsed()))) {
                if (m_socket.state() != QAbstractSocket::ConnectedState)
                    break;
                continue;
            }
            const QByteArray bytes = m_socket.readAll();
            m_frames.append(bytes.constData(), bytes.size());
        }
        return frame;
    }
    // The result of the request's answer (1000 when another answer or none comes); frames that
    // arrive before it which are no answer (media, stream ends, alarms) are put aside for next().
    int answer(quint16 op, quint32 seq, const QByteArray &payload, QByteArray *rest = nullptr)
    {
        send(op, seq, payload);
        QList<Frame> aside;
        for (;;) {
            const Frame frame = nextUnread();
            if (frame.op != MariskProtocol::OpAnswer && frame.op != 0) {
                aside.append(frame);
                continue;
            }
            m_aside.append(aside);
            if (frame.op != MariskProtocol::OpAnswer || frame.seq != seq)
                return 1000;
            MariskProtocol::Reader in(frame.payload);
            const int result = in.i32();
            if (rest)
                *rest = in.rest();
            return result;
        }
    }
    // Frames until `done` holds for one of them (true) or `timeoutMs` passes (false).
    bool collect(
        QList<Frame> &frames, const std::function<bool(const Frame &)> &done, int timeoutMs = 5000)
    {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            const qint64 left = timeoutMs - waited.elapsed();
            // With no time left, still the frames already here.
            const Frame frame = next(int(qMax<qint64>(0, left)));
            if (frame.op == 0) {
                if (left <= 0)
                    return false;
                continue;
            }
            frames.append(frame);
            if (done(frame))
                return true;
        }
    }
    // Every frame that is here or arrives within `ms`.
    QList<Frame> drain(int ms)
    {
        QList<Frame> frames;
        collect(
            frames, [](const Frame &) { return false; }, ms);
        return frames;
    }
    bool closedByPeer()
    {
        for (int i = 0; i < 30 && m_socket.state() == QAbstractSocket::ConnectedState; ++i)
            m_socket.waitForDisconnected(100);
        return m_socket.state() == QAbstractSocket::UnconnectedState;
    }
    // Greets a device and logs in with the credentials of its record.
    bool logIn(const DevSim &sim, int device)
    {
        const DT_DEVICE_PARAM record = sim.deviceRecord(device);
        MariskProtocol::Writer greeting;
        greeting.i32(record.vendor).i32(record.deviceType).i32(0);
        greeting.text(QByteArray(), MariskProtocol::TextWidth);
        greeting.text(QByteArray(), MariskProtocol::TextWidth);
        MariskProtocol::Writer login;
        login.text(DtText::bytes(record.user), MariskProtocol::TextWidth);
        login.text(DtText::bytes(record.password), MariskProtocol::TextWidth);
        return connectTo(sim, device) && answer(MariskProtocol::OpHello, 1, greeting.data()) == 0
            && answer(MariskProtocol::OpLogin, 2, login.data()) == 0;
    }
    QTcpSocket &socket() { return m_socket; }

private:
    Frame nextUnread()
    {
        const QList<Frame> aside = m_aside;
        m_aside.clear();
        const Frame frame = next();
        m_aside = aside;
        return frame;
    }

    QTcpSocket m_socket;
    MariskProtocol::FrameReader m_frames;
    QList<Frame> m_aside;
};

inline QByteArray hello(
    int type, qint32 flags, const QByteArray &user, const QByteArray &password, int vendor = 13)
{
    MariskProtocol::Writer out;
    out.i32(vendor).i32(type).i32(flags);
    out.text(user, MariskProtocol::TextWidth).text(password, MariskProtocol::TextWidth);
    return out.data();
}
