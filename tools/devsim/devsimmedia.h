#pragma once
// The media side of one client link, on the simulator's thread: the streams the client opened
// (live view looped at the device's frame rate, playback paced and on credits, download on
// credits), playback control, record search, alarm and event reception and the device commands.
// Everything it does is written down in DevSimState for the tests.

#include "mariskprotocol.h"

#include <QElapsedTimer>
#include <QObject>

#include <map>
#include <memory>

class DevSimState;
class QTcpSocket;
class QTimer;

class DevSimMedia : public QObject
{
    Q_OBJECT

public:
    // Writes its frames to `socket`, which outlives it.
    DevSimMedia(int device, int link, DevSimState &state, QTcpSocket *socket, QObject *parent);
    ~DevSimMedia() override; // the link is gone: its streams close, its alarm reception ends

    // Each returns the answer's result and fills `answer` with its payload.
    qint32 openStream(const QByteArray &payload, qint32 &streamId);
    // Starts a stream once its open has been answered: no frame goes before the answer.
    void startStream(qint32 streamId);
    qint32 closeStream(const QByteArray &payload);
    void credit(const QByteArray &payload); // not answered
    qint32 playbackControl(const QByteArray &payload);
    qint32 searchRecord(const QByteArray &payload, QByteArray &answer);
    qint32 subscription(const QByteArray &payload);
    qint32 command(quint16 op, const QByteArray &payload, QByteArray &answer);
    void raiseAlarm(qint32 a, qint32 b, qint32 c);

private:
    struct Stream
    {
        qint32 id = 0;
        qint32 kind = 0;
        qint32 channel = 0;
        int number = 0; // in DevSimState
        QByteArray key; // playback key, up to its NUL within the request data; empty if none
        qint64 total = -1; // frames to send; -1 endless (live)
        qint64 position = 0; // frames sent or skipped
        qint64 credits = 0;
        double owed = 0; // paced frames due and not yet sent
        qint64 lastTick = 0;
        bool started = false;
        bool ended = false;
        bool paused = false;
        bool skipping = false; // live: waiting for a key frame after leaving frames out
        int speed = 100;
        std::unique_ptr<QTimer> timer;
    };

    void pump(qint32 streamId);
    void sendFrame(Stream &stream);
    void end(Stream &stream);
    void updateTimer(Stream &stream);

    const int m_device;
    const int m_link;
    DevSimState &m_state;
    QTcpSocket *const m_socket;
    const int m_fps; // the device's; it does not change while it runs
    QElapsedTimer m_clock;
    std::map<qint32, Stream> m_streams;
    // Reception state per subscription kind: opened, started and the values added.
    struct Reception
    {
        bool opened = false;
        bool started = false;
        QList<QList<qint64>> values;
    };
    std::map<qint32, Reception> m_receptions;
};
