#pragma once
// One client link to a simulated device: greeting, log-in, requests and answers, on the
// simulator's thread.

#include "mariskprotocol.h"

#include <QObject>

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

private:
    void readFrames();
    void handle(const MariskProtocol::Frame &frame);
    void handleHello(const MariskProtocol::Frame &frame);
    void handleLogin(const MariskProtocol::Frame &frame);
    void handleParam(const MariskProtocol::Frame &frame);
    // Answers in request order; every answer waits the device's answer delay.
    void answer(quint32 seq, qint32 result, const QByteArray &payload = QByteArray());
    void later(const std::function<void()> &work);
    bool authorized() const { return m_loggedIn || m_authenticated; }

    const int m_device;
    DevSimState &m_state;
    QTcpSocket *m_socket;
    MariskProtocol::FrameReader m_frames;
    bool m_greeted = false;
    bool m_authenticated = false; // a recording-server link that authenticated in its greeting
    bool m_loggedIn = false;
    bool m_closing = false;
};
