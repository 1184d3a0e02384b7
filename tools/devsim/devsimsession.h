#pragma once
// One client link to a simulated device: greeting, log-in, requests and answers, on the
// simulator's thread.

#include "mariskprotocol.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <deque>

class DevSimState;
class QTcpSocket;

class DevSimSession : public QObject
{
    Q_OBJECT

public:
    // The device of a link accepted by the P2P relay, until its greeting names a device.
    static constexpr int RelayLink = -1;

    // Takes the socket over.
    DevSimSession(int device, QTcpSocket *socket, DevSimState &state, QObject *parent);
    ~DevSimSession() override;

    int device() const { return m_device; }
    // Ends the link at once, without answering what is outstanding.
    void drop();
    void sendEvent(int a, int b, const QByteArray &data);

private:
    void readFrames();
    void handle(const MariskProtocol::Frame &frame);
    void handleHello(const MariskProtocol::Frame &frame);
    void handleLogin(const MariskProtocol::Frame &frame);
    void handleParam(const MariskProtocol::Frame &frame);
    // Answers in request order; every answer waits the device's answer delay.
    void answer(quint32 seq, qint32 result, const QByteArray &payload = QByteArray());
    // Closes the link once every answer before it has left; nothing is read after it.
    void closeAfterAnswers();
    void queue(const QByteArray &frame);
    void sendDue();
    bool authorized() const { return m_loggedIn || m_authenticated; }

    // What leaves the link in request order: an answer frame, or the close (an empty frame).
    // Each is due its answer delay after its request, and none leaves before the one ahead of
    // it, so a delay changed meanwhile never reorders answers or closes before one.
    struct Outgoing
    {
        qint64 due;
        QByteArray frame;
    };

    int m_device;
    DevSimState &m_state;
    QTcpSocket *m_socket;
    MariskProtocol::FrameReader m_frames;
    std::deque<Outgoing> m_outgoing;
    QTimer m_sendTimer; // due time of the head of m_outgoing
    QElapsedTimer m_clock;
    bool m_greeted = false;
    int m_greetingVendor = 0;
    int m_greetingType = 0;
    bool m_authenticated = false; // a recording-server link that authenticated in its greeting
    bool m_loggedIn = false;
    bool m_closing = false;
};
