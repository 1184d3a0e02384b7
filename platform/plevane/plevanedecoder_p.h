#pragma once
// One decoder of a codec context: its queue, its thread, its callbacks and its recording.

#include "plevane_p.h"
#include "plevaneannexb_p.h"
#include "plevanestream_p.h"

#include <QRect>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class QPainter;
struct AVFrame;

namespace Plevane {

class PlayWindow;

class Decoder : public std::enable_shared_from_this<Decoder>
{
public:
    // media: the context's 260 bytes (header or file name).
    Decoder(int moduleId, int mode, const char *media);
    ~Decoder();

    int moduleId() const { return m_moduleId; }
    int mode() const { return m_mode; }

    int start(const std::shared_ptr<PlayWindow> &window);
    // No callback starts after it returns; a running one is not waited for.
    int stop();
    // Joins the thread unless it is the calling one or it has not ended by the deadline: true
    // when no thread is left to join. The thread holds a reference to the decoder until it ends.
    bool join(std::chrono::steady_clock::time_point deadline);
    // Lets the thread end by itself, never joined (the process is ending).
    void leave();
    bool threadEnded() const { return m_threadEnded; }

    int input(const uint8_t *data, size_t length, const uint8_t *header);

    void setMessageCallback(PlevaneMessageCallback callback, void *user);
    void setCodecCallback(int s1, int s2, int s3, PlevaneValueCallback callback, void *user);
    void setDrawCallback(PlevaneValueCallback callback, void *user);
    void setPositionCallback(PlevanePositionCallback callback, void *user);

    void videoSize(int *width, int *height) const;
    int showRect(const QRect &source);
    int snapshot(const std::string &path);
    int refresh();
    int control(int command, int percent);
    int startRecord(const std::string &path);
    int stopRecord();

    // GUI thread, during the window's paint.
    void draw(QPainter *painter);

private:
    struct Unit
    {
        std::vector<uint8_t> data;
        Codec codec = Codec::Unknown; // named by the frame's header
    };
    struct Callbacks
    {
        PlevaneMessageCallback message = nullptr;
        void *messageUser = nullptr;
        PlevaneValueCallback codec = nullptr;
        void *codecUser = nullptr;
        int s1 = 0, s2 = 0, s3 = 0;
        PlevaneValueCallback draw = nullptr;
        void *drawUser = nullptr;
        PlevanePositionCallback position = nullptr;
        void *positionUser = nullptr;
    };

    void run(std::shared_ptr<PlayWindow> window);
    void runFile(StreamDecoder &decoder, const std::shared_ptr<PlayWindow> &window);
    void picture(const AVFrame *frame, const std::shared_ptr<PlayWindow> &window);
    // Calls the callback with the arguments and its user word, unless the decoder is stopped.
    template<typename Callback, typename... Args>
    void callOut(Callback Callbacks::*callback, void *Callbacks::*user, Args... args);
    void message(int message, int value);
    void position(int perMille);
    // Waits while paused; false once stopped.
    bool waitWhilePaused();
    void record(const uint8_t *data, size_t length, Codec codec);

    const int m_moduleId;
    const int m_mode;
    Codec m_contextCodec = Codec::Unknown;
    std::string m_file;

    mutable std::mutex m_mutex; // guards everything below up to the thread
    std::condition_variable m_wake; // queue, pause and stop changes
    Callbacks m_callbacks;
    std::deque<Unit> m_queue;
    size_t m_queuedBytes = 0;
    bool m_started = false;
    bool m_stopped = false;
    bool m_paused = false;
    int m_speedPercent = 100;
    int m_width = 0;
    int m_height = 0;
    HeldPicture m_lastPicture; // a reference to the newest picture, for snapshots
    std::weak_ptr<PlayWindow> m_window;
    QRect m_source;

    // The decoder thread's own.
    int64_t m_pictures = 0;
    int m_errors = 0;
    PictureConverter m_windowConverter;
    PictureConverter m_codecConverter;

    std::thread m_thread;
    std::atomic<bool> m_threadEnded { false };

    std::mutex m_recordMutex; // guards the recording
    int m_recordFile = -1;
    bool m_recordWaitsForKey = false;
    std::vector<uint8_t> m_parameterSets; // seen while the recording waits for a key frame
};

} // namespace Plevane
