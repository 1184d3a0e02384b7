#pragma once
// What the simulator's thread and its callers share: the devices with their switches and
// network records, the pushed record sets, the open links and the commands for the thread.
// Everything here is guarded by one mutex; nothing crosses threads any other way.

#include "devsimconfig.h"
#include "dtrecords.h"

#include <QByteArray>
#include <QList>
#include <QPair>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>

class DevSimServer;

// One pushed record set, byte for byte as it arrived.
struct DevSimPush
{
    int operation = 0; // MariskProtocol::Operation
    int requestType = 0;
    qint64 p1 = 0;
    qint64 p2 = 0;
    int count = 0;
    QByteArray records;
    int count2 = 0;
    QByteArray records2; // channel records of a device push
};

class DevSimState
{
public:
    explicit DevSimState(const DevSimConfig &config);
    ~DevSimState();
    DevSimState(const DevSimState &) = delete;
    DevSimState &operator=(const DevSimState &) = delete;

    int deviceCount() const;
    DevSimDevice device(int index) const;
    void changeDevice(int index, const std::function<void(DevSimDevice &)> &change);
    quint16 searchPort() const;
    void setSearchPort(quint16 port);
    // Empty when no device is a P2P device: then there is no relay.
    QString relayAddress() const { return m_relayAddress; }
    quint16 relayPort() const;
    void setRelayPort(quint16 port);
    // The P2P device with this serial, or -1.
    int p2pDevice(const QByteArray &serial) const;
    void setListening(int index, quint16 port); // fills the network record's defaults too

    DT_DEVICE_NET_PARAM netParam(int index) const;
    void setNetParam(int index, const DT_DEVICE_NET_PARAM &record);

    void addPush(int index, const DevSimPush &push);
    QList<DevSimPush> pushes(int index, int requestType) const;
    int pushCount(int index) const;

    void linkOpened(int index);
    void linkClosed(int index);
    int openLinks(int index) const;
    int linksOpened(int index) const;
    void loginTried(int index);
    int loginAttempts(int index) const;
    // (manufacturer code, device type) of every greeting the device received, in arrival order.
    void greeted(int index, int vendor, int type);
    QList<QPair<int, int>> greetings(int index) const;

    // Commands run on the simulator's thread, which wakes on wakeFd().
    void post(std::function<void(DevSimServer &)> command);
    std::deque<std::function<void(DevSimServer &)>> takeCommands();
    int wakeFd() const { return m_pipe[0]; }

    // Start and end of the thread, seen by the caller that waits for them.
    void setStarted(bool ok, const QString &error);
    bool waitStarted(int timeoutMs, QString *error);
    void setFinished();
    bool finished() const;

private:
    struct Device
    {
        DevSimDevice config;
        DT_DEVICE_NET_PARAM net {};
        std::map<int, QList<DevSimPush>> pushes;
        int pushCount = 0;
        int openLinks = 0;
        int linksOpened = 0;
        int loginAttempts = 0;
        QList<QPair<int, int>> greetings;
    };

    const QString m_relayAddress;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    QList<Device> m_devices;
    quint16 m_searchPort = 0;
    quint16 m_relayPort = 0;
    std::deque<std::function<void(DevSimServer &)>> m_commands;
    int m_pipe[2] = { -1, -1 };
    bool m_startDone = false;
    bool m_startOk = false;
    QString m_startError;
    bool m_finished = false;
};
