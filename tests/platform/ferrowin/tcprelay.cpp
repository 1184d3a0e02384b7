#include "tcprelay.h"

#include <QHostAddress>
#include <QMetaObject>
#include <QTcpServer>
#include <QTcpSocket>

class TcpRelayWorker : public QObject
{
public:
    TcpRelayWorker(const QString &serverHost, quint16 serverPort)
        : m_serverHost(serverHost)
        , m_serverPort(serverPort)
    {
        connect(&m_listener, &QTcpServer::newConnection, this, &TcpRelayWorker::accept);
    }

    // 0 when the port cannot be listened on; `port` 0 takes a free one.
    quint16 listen(quint16 port)
    {
        if (!m_listener.listen(QHostAddress::LocalHost, port))
            return 0;
        return m_listener.serverPort();
    }

    void cut()
    {
        m_listener.close();
        // Children of this worker: the client and server side of every link.
        const QList<QTcpSocket *> sockets = findChildren<QTcpSocket *>();
        for (QTcpSocket *socket : sockets) {
            socket->abort();
            socket->deleteLater();
        }
    }

private:
    void accept()
    {
        while (QTcpSocket *client = m_listener.nextPendingConnection()) {
            client->setParent(this);
            auto *server = new QTcpSocket(this);
            pipe(client, server);
            pipe(server, client);
            server->connectToHost(m_serverHost, m_serverPort);
        }
    }

    // Bytes from `from` go on to `to`; when `from` closes, `to` closes after what it still has
    // to send.
    void pipe(QTcpSocket *from, QTcpSocket *to)
    {
        connect(from, &QTcpSocket::readyRead, to, [from, to] { to->write(from->readAll()); });
        connect(from, &QTcpSocket::disconnected, to, [from, to] {
            to->disconnectFromHost();
            from->deleteLater();
        });
    }

    QTcpServer m_listener { this };
    const QString m_serverHost;
    const quint16 m_serverPort;
};

TcpRelay::TcpRelay(const QString &serverHost, quint16 serverPort)
    : m_worker(new TcpRelayWorker(serverHost, serverPort)) // owned by the thread from here on
{
    m_worker->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
}

TcpRelay::~TcpRelay()
{
    cut();
    m_thread.quit();
    m_thread.wait();
}

bool TcpRelay::start()
{
    QMetaObject::invokeMethod(
        m_worker, [this] { return m_worker->listen(0); }, Qt::BlockingQueuedConnection, &m_port);
    return m_port != 0;
}

void TcpRelay::cut()
{
    QMetaObject::invokeMethod(
        m_worker, [this] { m_worker->cut(); }, Qt::BlockingQueuedConnection);
}

bool TcpRelay::restore()
{
    quint16 port = 0;
    QMetaObject::invokeMethod(
        m_worker, [this] { return m_worker->listen(m_port); }, Qt::BlockingQueuedConnection, &port);
    return port != 0 && port == m_port;
}
