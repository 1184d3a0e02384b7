#pragma once
// What the simulator's thread and its callers share: the devices with their switches and
// network records, the pushed record sets, the open links and the commands for the thread.
// Everything here is guarded by one mutex; nothing crosses threads any other way.

#include "devsimconfig.h"
#include "dtrecords.h"
#include "mediaclip.h"

#include <QByteArray>
#include <QList>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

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

// One stream a client opened, as the tests read it: what was asked and what was sent.
struct DevSimStream
{
    int link = 0; // the link's number on its device, from 1 (linksOpened at its opening)
    qint32 id = 0; // the client's stream id
    qint32 kind = 0; // MariskProtocol::StreamKind
    qint32 channel = 0;
    qint32 stream = 0; // 0 main, 1 sub
    QByteArray requestData; // playback and download: the 72 bytes of request data
    QByteArray files; // playback and download: the file records, byte for byte
    qint64 framesSent = 0;
    qint64 bytesSent = 0; // access-unit bytes, without the protocol's framing
    qint64 framesSkipped = 0; // live frames left out while the client did not read
    qint64 creditsGranted = 0; // frames granted after the open
    bool open = true; // until the client closes it or the link ends
    bool ended = false; // STREAM_END sent
    bool paused = false;
    int speed = 100; // percent
};

// A device command as it arrived: PTZ, manual record or picture, with the answer's result.
struct DevSimCommand
{
    int op = 0; // MariskProtocol::Op
    qint32 channel = 0;
    qint32 command = 0;
    qint32 result = 0;
};

// A playback control as it arrived.
struct DevSimControl
{
    qint32 channel = 0;
    QByteArray record; // the whole control record
    qint32 result = 0;
};

// An alarm or event reception request as it arrived.
struct DevSimSubscription
{
    int link = 0;
    qint32 kind = 0; // MariskProtocol::SubscriptionKind
    qint32 action = 0; // MariskProtocol::SubscriptionAction
    qint64 values[4] = {};
    qint32 result = 0;
};

// A record search as it arrived.
struct DevSimSearch
{
    qint32 channel = 0;
    qint64 startTime = 0;
    qint64 endTime = 0;
    qint32 capacity = 0;
    qint32 result = 0;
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
    void setListening(int index, quint16 port); // fills the network record's defaults too

    DT_DEVICE_NET_PARAM netParam(int index) const;
    void setNetParam(int index, const DT_DEVICE_NET_PARAM &record);

    void addPush(int index, const DevSimPush &push);
    QList<DevSimPush> pushes(int index, int requestType) const;
    int pushCount(int index) const;

    // The devices' clips, pictures and recorded files, read once before the thread starts and
    // unchanged afterwards (read without the lock).
    bool loadMedia(QString *error);
    const MediaClip &clip(int index) const { return m_media.at(size_t(index)).clip; }
    const QByteArray &picture(int index) const { return m_media.at(size_t(index)).picture; }
    // The fixed list of recorded files of a channel (0-based): `recordings` files of one pass
    // of the clip each, an hour apart from 2026-01-01 00:00 UTC.
    QList<DT_RECORD_FILE> recordFiles(int index, int channel) const;

    // Streams: added on open, changed as frames leave; a test reads them whole.
    int addStream(int index, const DevSimStream &stream); // its number, for changeStream
    void changeStream(int index, int number, const std::function<void(DevSimStream &)> &change);
    QList<DevSimStream> streams(int index) const;
    int openStreams(int index) const;
    void addCommand(int index, const DevSimCommand &command);
    QList<DevSimCommand> commands(int index) const;
    void addControl(int index, const DevSimControl &control);
    QList<DevSimControl> controls(int index) const;
    void addSubscription(int index, const DevSimSubscription &subscription);
    QList<DevSimSubscription> subscriptions(int index) const;
    void addSearch(int index, const DevSimSearch &search);
    QList<DevSimSearch> searches(int index) const;
    void changeAlarmLinks(int index, int delta);
    int alarmLinks(int index) const;
    void alarmSent(int index);
    int alarmsSent(int index) const;

    int linkOpened(int index); // the link's number, from 1
    void linkClosed(int index);
    int openLinks(int index) const;
    int linksOpened(int index) const;
    void loginTried(int index);
    int loginAttempts(int index) const;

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
        // Kept in plain vectors and copied element by element under the lock: a QList handed
        // out would share its buffer with the one the simulator's thread changes.
        std::vector<DevSimStream> streams;
        std::vector<DevSimCommand> commands;
        std::vector<DevSimControl> controls;
        std::vector<DevSimSubscription> subscriptions;
        std::vector<DevSimSearch> searches;
        int alarmLinks = 0;
        int alarmsSent = 0;
    };
    struct Media
    {
        MediaClip clip;
        QByteArray picture;
    };

    const Device &at(int index) const; // under m_mutex

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    QList<Device> m_devices;
    std::vector<Media> m_media;
    quint16 m_searchPort = 0;
    std::deque<std::function<void(DevSimServer &)>> m_commands;
    int m_pipe[2] = { -1, -1 };
    bool m_startDone = false;
    bool m_startOk = false;
    QString m_startError;
    bool m_finished = false;
};
