#pragma once
// One device connection: the TCP link, its reader thread (reads frames, matches answers to
// requests, notices a broken link and times out unanswered requests) and its callback thread
// (runs every callback of the connection, so that a slow callback never stalls reading).
//
// Locks: m_writeMutex (frames go out whole, in order) is taken before m_mutex (state, pending
// requests, callbacks). No user callback runs under either.

#include "mariskdelivery.h"
#include "mariskdevice.h"
#include "mariskprotocol.h"
#include "marisksocket.h"
#include "mariskstream.h"
#include "mariskthread.h"
#include "mariskwakeup.h"

#include <QByteArray>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct MariskWaitTimes
{
    int connectMs = 3000;
    int answerMs = 5000;
    int searchMs = 1000;
};

// What the layer takes from a device context when it connects.
struct MariskEndpoint
{
    std::string address;
    int port = 0;
    int vendor = 0;
    int deviceType = 0;
    QByteArray user;
    QByteArray password;
    QByteArray serial; // a P2P device's serial, named to the relay in the greeting; else empty
};

class MariskLink : public std::enable_shared_from_this<MariskLink>
{
public:
    using Clock = std::chrono::steady_clock;

    // Connects and greets (a recording-server link authenticates here), then starts the link's
    // threads. MARISK_OK, or the negative result of the attempt.
    static int open(const MariskEndpoint &endpoint, const MariskWaitTimes &times,
        std::shared_ptr<MariskLink> &link);
    ~MariskLink();
    MariskLink(const MariskLink &) = delete;
    MariskLink &operator=(const MariskLink &) = delete;

    // A request answered within the call: the device's result, its answer payload in `answer`.
    int call(quint16 op, const QByteArray &payload, QByteArray *answer);
    // A parameter request answered within the call whose answer payload must be
    // `expectedPayload` bytes; on success the answer callback follows on the callback thread.
    int callAnswered(const QByteArray &payload, int requestType, int expectedPayload,
        MariskAnswerCallback callback, void *user, QByteArray *answer);
    // A parameter request answered through the callback. MARISK_OK once it is sent.
    int send(const QByteArray &payload, int requestType, MariskAnswerCallback callback, void *user);

    // A request whose answer (result, answer payload) goes to `onAnswer` on the callback thread,
    // also when it fails (negative result, empty payload). MARISK_OK once it is sent.
    int sendHandled(quint16 op, const QByteArray &payload,
        std::function<void(int result, const QByteArray &payload)> onAnswer);

    // Streams (mariskdevice.h, "Streams"). The stream is registered before the device is asked,
    // so that no frame after the device's answer is missed.
    int openStream(qint32 kind, const CHANNEL_CONTEXT *channel, const QByteArray &requestData,
        const QByteArray &files, MariskFrameCallback callback, void *user);
    int closeStream(qint32 kind, const CHANNEL_CONTEXT *channel);

    void setAlarmCallback(MariskAlarmCallback callback, void *user);

    // Pictures (mariskdevice.h): `path` is created exclusively in the call.
    int downloadPicture(qint32 channel, const QByteArray &path);
    int stopPictureDownloads();
    int downloadPictureNow(qint32 channel, const QByteArray &path);

    int login(const QByteArray &user, const QByteArray &password);
    int logout();
    void setStatusCallback(MariskStatusCallback callback, void *user);
    void setEventCallback(MariskEventCallback callback, void *user);
    // Events reach the event callback only while this is on: from the caller's start of event
    // reception until its stop or close (or a start the device refused).
    void setEventReception(bool started);
    void setAutoConnect(bool on);

    // Ends the link (mariskdevice.h, "Closing"). True when its threads are joined; false when
    // called on a callback thread of the layer or when a callback outlived the wait: the rest
    // follows through joinThreads().
    bool close();
    bool threadsLeft() const;
    void joinThreads();

private:
    enum class State { Open, Reconnecting, Closing, Dead };
    struct SyncWait
    {
        bool done = false;
        int result = 0;
        QByteArray payload;
    };
    struct Pending
    {
        int requestType = 0;
        MariskAnswerCallback callback = nullptr;
        void *user = nullptr;
        Clock::time_point deadline; // asynchronous requests only
        std::shared_ptr<SyncWait> wait; // set for requests answered within the call
        int expectedPayload = -1; // answer payload size a success must carry, -1 any
        // Takes the answer instead of `callback` (on the callback thread).
        std::function<void(int, const QByteArray &)> onAnswer;
    };
    // A picture file created by downloadPicture and not written yet.
    struct PictureFile
    {
        int fd = -1;
        QByteArray path;
    };

    MariskLink(const MariskEndpoint &endpoint, const MariskWaitTimes &times, MariskSocket socket);

    static int handshake(MariskSocket &socket, const MariskEndpoint &endpoint,
        const QByteArray *loginUser, const QByteArray *loginPassword,
        MariskProtocol::FrameReader &frames, Clock::time_point deadline);
    int submit(quint16 op, const QByteArray &payload, const Pending &pending, quint32 &seq);
    int wait(quint32 seq, const std::shared_ptr<SyncWait> &wait, int timeoutMs, QByteArray *answer);

    void readLoop();
    // Reads what the link holds up to the read-ahead bound; true when the link ended.
    bool readAhead(std::vector<char> &buffer);
    void dispatch(const MariskProtocol::Frame &frame);
    void dispatchAlarm(const MariskProtocol::Frame &frame);
    void dispatchEvent(const MariskProtocol::Frame &frame);
    bool reconnect();
    void expireAnswersLocked(Clock::time_point now);
    void failPendingLocked(int result);
    void answerLocked(const Pending &pending, int result, const QByteArray &payload = QByteArray());
    void dispatchMedia(const MariskProtocol::Frame &frame);
    // Stops the streams and waits for their threads as a close does; the rest goes to
    // m_stoppedStreams.
    void finishStreams(std::vector<std::shared_ptr<MariskStream>> streams);
    void reapStreamsLocked();
    void finishPicture(
        const std::shared_ptr<PictureFile> &file, int result, const QByteArray &picture);
    void postStatusLocked(int status);
    int nextTimeoutMs();

    const MariskEndpoint m_endpoint;
    const MariskWaitTimes m_times;

    std::mutex m_writeMutex;
    MariskSocket m_socket; // replaced only by the reader, under both locks

    mutable std::mutex m_mutex;
    std::condition_variable m_answered;
    State m_state = State::Open;
    quint32 m_nextSeq = 16; // the greeting uses the numbers below
    std::map<quint32, Pending> m_pending;
    MariskStatusCallback m_statusCallback = nullptr;
    void *m_statusUser = nullptr;
    bool m_statusRegistered = false; // status changes go to m_statusCallback, not m_heldStatuses
    std::deque<int> m_heldStatuses; // the latest changes before the first registration
    std::map<qint32, std::shared_ptr<MariskStream>> m_streams; // open, by stream id
    std::vector<std::shared_ptr<MariskStream>> m_stoppedStreams; // threads not joined yet
    qint32 m_nextStreamId = 1;
    MariskAlarmCallback m_alarmCallback = nullptr;
    void *m_alarmUser = nullptr;
    MariskEventCallback m_eventCallback = nullptr;
    void *m_eventUser = nullptr;
    bool m_eventReception = false;
    bool m_autoConnect = false;
    bool m_loggedIn = false;
    QByteArray m_loginUser;
    QByteArray m_loginPassword;
    Clock::time_point m_drainDeadline;
    // A close with no answer outstanding waits for the device's end of the link only until
    // then: a device that keeps sending after BYE holds no close up.
    Clock::time_point m_quietDeadline;
    bool m_closeStarted = false;

    // Taken alone (never with m_mutex): files are written and removed under it, so a stop
    // leaves no file to be written after it returns.
    std::mutex m_pictureMutex;
    std::vector<std::shared_ptr<PictureFile>> m_pictures;

    MariskProtocol::FrameReader m_frames; // reader thread only (the greeting before it starts)
    MariskWakeup m_wakeup;
    MariskDelivery m_delivery;
    MariskThread m_reader;
};
