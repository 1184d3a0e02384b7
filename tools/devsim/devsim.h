#pragma once
// Device and recording-server simulator for tests and manual runs: the simulated devices listen
// on their loopback addresses on a thread of their own and speak the device protocol of the
// network-access layer (platform/marisk/PROTOCOL.md). Every call here is safe from any thread.
//
// In a test:
//     DevSimDevice server;                       // vendor 13, type 902: the recording server
//     server.vendor = 13; server.type = 902; server.user = "admin"; server.password = "pw";
//     DevSim sim({server});
//     QVERIFY(sim.start());
//     DT_DEVICE_PARAM record = sim.deviceRecord(0);   // address, port, codes, credentials
//     ... connect and push through the SDK ...
//     QCOMPARE(sim.pushes(0, DT_REQ_STORAGE_ADD).first().records, expectedBytes);

#include "devsimconfig.h"
#include "devsimstate.h"
#include "dtrecords.h"

#include <memory>

class DevSimThread;

class DevSim
{
public:
    explicit DevSim(const DevSimConfig &config);
    // Devices on a free search port.
    explicit DevSim(const QList<DevSimDevice> &devices);
    ~DevSim(); // stops
    DevSim(const DevSim &) = delete;
    DevSim &operator=(const DevSim &) = delete;

    // Binds every device and returns once they listen (false with a reason otherwise).
    bool start(QString *error = nullptr);
    void stop();

    int deviceCount() const;
    QString address(int device) const;
    quint16 port(int device) const;
    quint16 searchPort() const;
    // The addresses of all devices, comma-separated, as MARISK_SEARCH_TARGETS takes them.
    QByteArray searchTargets() const;
    // A zeroed device record that reaches the device: codes, serial, name, address, port, web and
    // RTSP ports, user, password, channels.
    DT_DEVICE_PARAM deviceRecord(int device) const;

    // The device's network record as it is now (a network write changes it).
    DT_DEVICE_NET_PARAM netParam(int device) const;
    // Every record set pushed with `requestType`, in arrival order, byte for byte.
    QList<DevSimPush> pushes(int device, int requestType) const;
    int pushCount(int device) const;
    int openLinks(int device) const;
    // Links the device has accepted since it started, closed ones included.
    int linksOpened(int device) const;
    int loginAttempts(int device) const;

    void setRefuseLogin(int device, bool on);
    void setRefusePush(int device, bool on);
    void setAnswerDelay(int device, int ms);
    void setDropOnRequest(int device, bool on);
    // Breaks every link of the device now, without answering.
    void dropLinks(int device);
    void sendEvent(int device, int a, int b, const QByteArray &data);

    // Media (PROTOCOL.md, "Media"): what the device serves and what it was asked. clip() and
    // recordFiles() once start() succeeded.
    // The clip every channel of the device streams, and its fixed recorded files per channel.
    const MediaClip &clip(int device) const;
    QList<DT_RECORD_FILE> recordFiles(int device, int channel) const;
    // Every stream opened on the device, closed ones included, in opening order.
    QList<DevSimStream> streams(int device) const;
    int openStreams(int device) const;
    // PTZ, manual-record and picture commands, playback controls, record searches and alarm or
    // event reception requests, in arrival order.
    QList<DevSimCommand> commands(int device) const;
    QList<DevSimControl> controls(int device) const;
    QList<DevSimSearch> searches(int device) const;
    QList<DevSimSubscription> subscriptions(int device) const;
    // Links of the device whose alarm reception is started, and the alarms sent to them.
    int alarmLinks(int device) const;
    int alarmsSent(int device) const;
    // Sends the alarm (a, b, c) to every link of the device that started alarm reception.
    void raiseAlarm(int device, int a, int b, int c);

private:
    const DevSimConfig m_config;
    const std::unique_ptr<DevSimState> m_state;
    std::unique_ptr<DevSimThread> m_thread;
};
