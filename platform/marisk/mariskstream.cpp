/*
 * Carries media frames from the thread that receives them to the caller's callback on a second
 * thread. push() queues a frame under the mutex and wakes run(), which takes one at a time and
 * unlocks for the callback, so a slow callback does not block push(). stop() sets a flag that both
 * check, and waitAndJoin() waits until run() reports its end.
 */
#include "mariskstream.h"

#include "mariskprotocol.h"

#include <atomic>
#include <chrono>

namespace {
std::atomic<long long> droppedFrames { 0 };
std::atomic<long long> malformedMedia { 0 };
} // namespace

void mariskCountDroppedFrame()
{
    droppedFrames.fetch_add(1, std::memory_order_relaxed);
}

void mariskCountMalformedMedia()
{
    malformedMedia.fetch_add(1, std::memory_order_relaxed);
}

MariskStream::MariskStream(Setup setup)
    : m_setup(std::move(setup))
{
}

void MariskStream::start()
{
    {
        // Set before the thread exists, so a later waitAndJoin() waits for run() instead of taking
        // the stream for one that was never started.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_started = true;
    }
    // The thread holds the stream until it leaves.
    m_thread.start([self = shared_from_this()] { self->run(); }, true);
}

void MariskStream::push(
    const DT_MEDIA_HEADER &header, const QByteArray &payload, qsizetype unitOffset)
{
    const bool key = (header.flags & DT_MEDIA_KEY_FRAME) != 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping)
            return;
        // A device that sends beyond its credits is held to twice the window.
        const size_t limit = m_setup.kind == MariskProtocol::StreamLive
            ? size_t(MARISK_STREAM_WINDOW)
            : size_t(2 * MARISK_STREAM_WINDOW);
        const bool full = m_queue.size() >= limit;
        // Credited streams past their limit skip in the same way. With a window of 8, a live
        // stream holding 8 frames drops the next one, then every frame without the key flag even
        // once there is room.
        if (m_skipping && key && !full)
            m_skipping = false;
        if (m_skipping || full) {
            // Frames after a lost one do not decode until the next key frame.
            m_skipping = true;
            mariskCountDroppedFrame();
            return;
        }
        m_queue.push_back(Queued { header, payload, unitOffset });
    }
    m_wake.notify_one();
}

void MariskStream::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_queue.clear();
    }
    m_wake.notify_one();
}

bool MariskStream::waitAndJoin(int timeoutMs)
{
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_left.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                [this] { return m_hasLeft || !m_started; }))
            return false;
    }
    m_thread.join();
    return true;
}

bool MariskStream::hasLeft() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_hasLeft || !m_started;
}

void MariskStream::run()
{
    const bool credited = m_setup.kind != MariskProtocol::StreamLive;
    qint32 handed = 0;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return !m_queue.empty() || m_stopping; });
        if (m_stopping)
            break;
        Queued queued = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();

        DT_FRAME_INFO frame {};
        frame.vendor = m_setup.vendor;
        frame.type = m_setup.deviceType;
        frame.header = queued.header;
        // Points into `queued.payload`, so the data is valid only until the callback returns.
        frame.data
            = reinterpret_cast<const uint8_t *>(queued.payload.constData()) + queued.unitOffset;
        frame.length = int32_t(queued.payload.size() - queued.unitOffset);
        m_setup.callback(m_setup.kind, &frame, m_setup.user);
        queued.payload = QByteArray(); // released before the next frame is taken

        // With a window of 8, the fourth frame handed on grants 4 and the count starts again.
        if (credited && ++handed >= MARISK_STREAM_WINDOW / 2) {
            m_setup.grant(handed);
            handed = 0;
        }
        lock.lock();
    }
    // Set with the mutex held, so a waiter cannot miss the change between its test and its sleep.
    m_hasLeft = true;
    m_left.notify_all();
}

extern "C" {

long long Marisk_DroppedFrames(void)
{
    return droppedFrames.load();
}

long long Marisk_MalformedMedia(void)
{
    return malformedMedia.load();
}

} // extern "C"
