#pragma once
// The listening side of the simulator, on its thread: a TCP server and a search socket per
// device, the sessions of the client links, and the commands its callers post.

#include <QList>
#include <QObject>

class DevSimState;
class QSocketNotifier;
class QTcpServer;
class QUdpSocket;

class DevSimServer : public QObject
{
    Q_OBJECT

public:
    explicit DevSimServer(DevSimState &state, QObject *parent = nullptr);
    ~DevSimServer() override;

    bool listen(QString *error);
    void dropLinks(int device);
    void sendEvent(int device, int a, int b, const QByteArray &data);
    void raiseAlarm(int device, int a, int b, int c);

private:
    bool bindSearch(QString *error);
    void acceptLinks(int device);
    void answerProbes(int device);
    void runCommands();

    DevSimState &m_state;
    QList<QTcpServer *> m_servers;
    QList<QUdpSocket *> m_probeSockets; // null where a device shares an earlier device's address
    QSocketNotifier *m_wake = nullptr;
};
