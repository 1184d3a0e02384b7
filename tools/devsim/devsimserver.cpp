/*
 * Connects the simulated devices to the network and to the code that controls them. After listen
 * has opened the TCP servers and search sockets, the event loop drives the rest: new connections
 * become DevSimSession children, probes are answered from the device's settings, and a wake-up
 * descriptor brings in posted commands. A device's index in DevSimState is also its index in both
 * socket lists, so these are filled in device order. Calls meant for a device's links find them
 * among the child sessions.
 */
#include "devsimserver.h"

#include "devsimsession.h"
#include "devsimstate.h"
#include "dttextfield.h"
#include "mariskprotocol.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QNetworkProxy>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

using namespace MariskProtocol;

namespace {
// Applies when the port is chosen freely; a fixed search port is tried once.
constexpr int SearchPortAttempts = 20;
}

DevSimServer::DevSimServer(DevSimState &state, QObject *parent)
    : QObject(parent)
    , m_state(state)
{
}

DevSimServer::~DevSimServer() = default;

// Stops at the first failure and returns false with a reason; sockets already opened remain
// children of this object and go with it.
bool DevSimServer::listen(QString *error)
{
    m_wake = new QSocketNotifier(m_state.wakeFd(), QSocketNotifier::Read, this);
    connect(m_wake, &QSocketNotifier::activated, this, &DevSimServer::runCommands);

    for (int i = 0; i < m_state.deviceCount(); ++i) {
        const DevSimDevice device = m_state.device(i);
        auto *server = new QTcpServer(this);
        // Loopback only: no proxy is ever asked (and no proxy look-up thread started).
        server->setProxy(QNetworkProxy::NoProxy);
        if (!server->listen(QHostAddress(device.address), device.port)) {
            if (error)
                *error = QStringLiteral("cannot listen on %1:%2: %3")
                             .arg(device.address)
                             .arg(device.port)
                             .arg(server->errorString());
            return false;
        }
        connect(server, &QTcpServer::newConnection, this, [this, i] { acceptLinks(i); });
        m_servers.append(server);
        // Reports the port actually in use, which differs from the configured one when that is 0.
        m_state.setListening(i, server->serverPort());
    }
    return bindSearch(error);
}

// With port 0 the first socket receives a free port and the others must bind the same number on
// their own addresses. If one of them finds it taken, all are thrown away and a new round starts
// with another free port.
bool DevSimServer::bindSearch(QString *error)
{
    // One port for every device address, so that one target list with one port finds them all.
    const quint16 wanted = m_state.searchPort();
    for (int attempt = 0; attempt < SearchPortAttempts; ++attempt) {
        qDeleteAll(m_probeSockets);
        m_probeSockets.clear();
        quint16 port = wanted;
        QList<QString> bound;
        bool ok = true;
        for (int i = 0; i < m_state.deviceCount() && ok; ++i) {
            const QString address = m_state.device(i).address;
            if (bound.contains(address)) {
                // Two sockets for one address and port would clash, so the earlier device's socket
                // serves the address and probes there are answered for that device. The null keeps
                // later indexes in step.
                m_probeSockets.append(nullptr);
                continue;
            }
            auto *socket = new QUdpSocket(this);
            socket->setProxy(QNetworkProxy::NoProxy);
            ok = socket->bind(QHostAddress(address), port);
            if (ok && port == 0)
                port = socket->localPort();
            // Added even when the bind failed, so that the next round deletes it with the others.
            m_probeSockets.append(socket);
            bound.append(address);
            connect(socket, &QUdpSocket::readyRead, this, [this, i] { answerProbes(i); });
        }
        if (ok) {
            m_state.setSearchPort(port);
            return true;
        }
        // Trying a fixed port again would only ask for the same number.
        if (wanted != 0)
            break;
    }
    if (error)
        *error = QStringLiteral("cannot bind the search port");
    return false;
}

void DevSimServer::acceptLinks(int device)
{
    // One signal can stand for several waiting connections, so the queue is emptied. The session
    // gets this object as parent, which is how the calls below find it.
    while (QTcpSocket *socket = m_servers.at(device)->nextPendingConnection())
        new DevSimSession(device, socket, m_state, this);
}

void DevSimServer::answerProbes(int device)
{
    QUdpSocket *socket = m_probeSockets.at(device);
    // Reads until nothing is left, because readyRead is not repeated for datagrams still waiting.
    // Probes that do not decode or ask for another manufacturer get no reply.
    while (socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket->receiveDatagram();
        quint32 searchId = 0;
        qint32 vendor = 0;
        if (!decodeProbe(datagram.data(), searchId, vendor))
            continue;
        const DevSimDevice config = m_state.device(device);
        if (!config.answersProbe(vendor))
            continue;
        // One reply per probe: a device speaking two protocols names the one it was asked for.
        DT_DEVICE_NET_PARAM reply = m_state.netParam(device);
        if (vendor != 0)
            reply.vendor = vendor;
        if (!config.claimedAddress.isEmpty())
            DtText::setBytes(reply.ip, config.claimedAddress.toUtf8());
        socket->writeDatagram(
            encodeReply(searchId, reply), datagram.senderAddress(), quint16(datagram.senderPort()));
    }
}

void DevSimServer::runCommands()
{
    // The batch is taken from the state first and then run here, so commands posted by callers act
    // on the sessions from the server's own thread.
    for (auto &command : m_state.takeCommands())
        command(*this);
}

void DevSimServer::dropLinks(int device)
{
    // findChildren returns a separate list, so a session leaving the children during the loop does
    // not upset the iteration.
    for (DevSimSession *session : findChildren<DevSimSession *>(Qt::FindDirectChildrenOnly)) {
        if (session->device() == device)
            session->drop();
    }
}

void DevSimServer::sendEvent(int device, int a, int b, const QByteArray &data)
{
    for (DevSimSession *session : findChildren<DevSimSession *>(Qt::FindDirectChildrenOnly)) {
        if (session->device() == device)
            session->sendEvent(a, b, data);
    }
}

void DevSimServer::raiseAlarm(int device, int a, int b, int c)
{
    for (DevSimSession *session : findChildren<DevSimSession *>(Qt::FindDirectChildrenOnly)) {
        if (session->device() == device)
            session->raiseAlarm(a, b, c);
    }
}
