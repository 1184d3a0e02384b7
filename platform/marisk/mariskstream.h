#pragma once
// One open stream of a connection: the frames the reader thread hands it wait in a queue that
// never holds more than the stream's window, and a thread of the stream's own delivers them in
// order to the caller's callback, with no lock of the layer held.
//
// Playback and download streams run on credits: after every half window of frames handed on the
// stream grants that many frames more (through `grant`, which sends them to the device). A live
// stream drops, when its queue is full, every frame up to the next key frame that finds room.

#include "mariskdevice.h"
#include "mariskthread.h"

#include <QByteArray>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class MariskStream : public std::enable_shared_from_this<MariskStream>
{
public:
    struct Setup
    {
        qint32 id = 0;
        qint32 kind = 0; // MariskProtocol::StreamKind
        const CHANNEL_CONTEXT *channel = nullptr; // names the stream; never read
        int vendor = 0; // the frames' display key
        int deviceType = 0;
        MariskFrameCallback callback = nullptr;
        void *user = nullptr;
        std::function<void(qint32 frames)> grant; // credits, from the stream's thread
    };

    explicit MariskStream(Setup setup);
    MariskStream(const MariskStream &) = delete;
    MariskStream &operator=(const MariskStream &) = delete;

    void start();
    // A MEDIA frame of this stream; `unitOffset` is where its access unit begins in `payload`.
    void push(const DT_MEDIA_HEADER &header, const QByteArray &payload, qsizetype unitOffset);
    // Delivers nothing more: queued frames are dropped, the thread leaves after the running
    // callback.
    void stop();
    // Waits up to timeoutMs for the thread to leave, then joins it; false when a callback is
    // still running.
    bool waitAndJoin(int timeoutMs);
    bool hasLeft() const;
    void join() { m_thread.join(); }

    qint32 id() const { return m_setup.id; }
    qint32 kind() const { return m_setup.kind; }
    const CHANNEL_CONTEXT *channel() const { return m_setup.channel; }

private:
    struct Queued
    {
        DT_MEDIA_HEADER header;
        QByteArray payload;
        qsizetype unitOffset = 0;
    };

    void run();

    const Setup m_setup;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_left;
    std::deque<Queued> m_queue;
    bool m_stopping = false;
    bool m_started = false;
    bool m_hasLeft = false;
    bool m_skipping = false; // live: dropping up to the next key frame that finds room
    MariskThread m_thread;
};

// Counted for Marisk_DroppedFrames and Marisk_MalformedMedia.
void mariskCountDroppedFrame();
void mariskCountMalformedMedia();
