#pragma once
// A loopback TCP relay that stands between a client and a server and can be cut and restored:
// to the client, a cut looks like the server going away (every link closes, new connections are
// refused) and a restore like the server coming back on the same port. The relay runs on a
// thread of its own, so it keeps relaying while the test thread waits in a blocking client call.

#include <QString>
#include <QThread>

class TcpRelayWorker;

class TcpRelay
{
public:
    TcpRelay(const QString &serverHost, quint16 serverPort);
    ~TcpRelay();
    TcpRelay(const TcpRelay &) = delete;
    TcpRelay &operator=(const TcpRelay &) = delete;

    // Listens on a free port of 127.0.0.1. False when it cannot.
    bool start();
    quint16 port() const { return m_port; }

    // Closes every relayed link and stops listening.
    void cut();
    // Listens again on the same port. False when the port is taken meanwhile.
    bool restore();

private:
    QThread m_thread;
    TcpRelayWorker *m_worker; // lives on m_thread, deleted when it finishes
    quint16 m_port = 0;
};
