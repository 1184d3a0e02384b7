#pragma once
// One client link to a simulated device: greeting, log-in, requests and answers, on the
// simulator's thread.

#include "mariskprotocol.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

class DevSimMedia;
class DevSimState;
class QTcpSocket;

class DevSimSession : public QObject
{
    Q_OBJECT

public:
    // Takes the socket over.
    DevSimSession(int device, QTcpSocket *socket, DevSimState &state, QObject *parent);
    ~DevSimSession() override;

    int device() const { return m_device; }
    // Ends the link at once, without answering what is outstanding.
    void drop();
    void sendEvent(int a, int b, const QByteArray &data);
    // Sent when the link started alarm reception.
    void raiseAlarm(int a, int b, int c);

private:
    void readFrames();
    void handle(const MariskProtocol::Frame &frame);
    void handleHello(const MariskProtocol::Frame &frame);
    void handleLogin(const MariskProtocol::Frame &frame);
    void handleParam(const MariskProtocol::Frame &frame);
    void handleMedia(const MariskProtocol::Frame &frame);
    // Answers in request order; every answer waits the device's answer delay. `sent` runs once
    // the answer has left.
    void answer(quint32 seq, qint32 result, const QByteArray &payload = QByteArray(),
        std::function<void()> sent = nullptr);
    void endMedia();
    // Closes the link once every answer before it has left; nothing is read after it.
    void closeAfterAnswers();
    void queue(const QByteArray &frame, std::function<void()> sent = nullptr);
    void sendDue();
    bool authorized() const { return m_loggedIn || m_authenticated; }

    // What leaves the link in request order: an answer frame, or the close (an empty frame).
    // Each is due its answer delay after its request, and none leaves before the one ahead of
    // it, so a delay changed meanwhile never reorders answers or closes before one.
    struct Outgoing
    {
        qint64 due;
        QByteArray frame;
        std::function<void()> sent;
    };

    const int m_device;
    DevSimState &m_state;
    QTcpSocket *m_socket;
    const int m_link; // the link's number on its device
    std::unique_ptr<DevSimMedia> m_media; // until the link ends
    MariskProtocol::FrameReader m_frames;
    std::deque<Outgoing> m_outgoing;
    QTimer m_sendTimer; // due time of the head of m_outgoing
    QElapsedTimer m_clock;
    bool m_greeted = false;
    bool m_authenticated = false; // a recording-server link that authenticated in its greeting
    bool m_loggedIn = false;
    bool m_closing = false;
};
