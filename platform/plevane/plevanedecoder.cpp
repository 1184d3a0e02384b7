/*
 * Runs one decoder: callers put compressed data into a bounded queue with input, or name a file to
 * play, and a thread started by start decodes it and hands pictures to the play window and the
 * callbacks. In run, queued units go through a StreamDecoder into picture, while runFile reads the
 * file itself and paces its pictures by the clock. Callers and the thread share the state under
 * m_mutex, and m_wake signals changes of queue, pause and stop. The recording has its own mutex
 * and is written on the thread that calls input. A decoder plays once: start, then stop, then
 * join.
 */
#include "plevanedecoder_p.h"

#include "plevanecodecmodule_p.h"
#include "plevaneplaywindow_p.h"
#include "plevanestream_p.h"

#include <QFile>
#include <QImage>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace Plevane {

namespace {

// The queue holds at most this many units, and at most this many bytes (one larger unit is taken
// when the queue is empty), so a caller faster than the decoder waits instead of growing it.
constexpr size_t kQueueUnits = 16;
constexpr size_t kQueueBytes = 16 * 1024 * 1024;
constexpr std::chrono::seconds kInputWait { 30 };
constexpr double kDefaultFrameRate = 25;
constexpr size_t kFileChunk = 64 * 1024;

} // namespace

Decoder::Decoder(int moduleId, int mode, const char *media)
    : m_moduleId(moduleId)
    , m_mode(mode)
{
    // In mode 1 the path may fill all 260 bytes without a NUL, so its length is bounded.
    // m_contextCodec stays Unknown there, since runFile takes the codec from the data.
    if (mode == 1) {
        m_file.assign(media, strnlen(media, 260));
    } else {
        // The cast matters where char is signed: 0x96 would otherwise arrive as -106 instead of
        // 150.
        m_contextCodec = codecFromCode(uint8_t(media[9]));
    }
}

Decoder::~Decoder()
{
    // Joinable only when the decoder's own thread drops the last reference as it ends: it cannot
    // join itself.
    if (m_thread.joinable())
        m_thread.detach();
    // A recording can still be open here, because stop returns early on a decoder that never
    // started and then leaves the file alone.
    if (m_recordFile >= 0)
        ::close(m_recordFile);
}

// Works once per decoder: a second start, or one after stop, answers -1. The decoder must already
// be owned by a shared_ptr, because both the window and the thread get shared_from_this.
int Decoder::start(const std::shared_ptr<PlayWindow> &window)
{
    // The codec libraries are loaded here, by the first decoder that plays; without them no
    // decoder starts (the reason is in the log).
    if (!codecModule())
        return -1;
    // The thread opens the file again for itself. Trying it here lets the caller learn of an
    // unreadable path from the result, as runFile just returns when its own open fails.
    if (m_mode == 1) {
        FILE *probe = std::fopen(m_file.c_str(), "rb");
        if (!probe)
            return -1;
        std::fclose(probe);
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_started || m_stopped)
            return -1;
        m_started = true;
        m_window = window;
    }
    // Called with m_mutex released: draw takes the same mutex, which is not recursive.
    if (window)
        window->attach(shared_from_this());
    // Paired with threadEnded at the end of run, and called before the thread exists so that the
    // end cannot come before the start.
    threadStarted();
    // The thread holds the decoder until it ends: a callback still running when the registry lets
    // the decoder go (a release past its deadline, the process's exit) returns into live memory.
    m_thread = std::thread(&Decoder::run, shared_from_this(), window);
    return 0;
}

// The first stop of a started decoder does the work and answers 0; later ones find m_stopped set
// and answer -1. The flag is set under m_mutex, where callOut checks it.
int Decoder::stop()
{
    std::shared_ptr<PlayWindow> window;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_started || m_stopped) {
            // Marking a decoder that never started also bars any later start.
            m_stopped = true;
            return -1;
        }
        m_stopped = true;
        m_queue.clear();
        m_queuedBytes = 0;
        window = m_window.lock();
        m_window.reset();
        // Wakes everything that waits on m_wake: inputs waiting for room, the idle or paused
        // thread, and a file picture waiting for its time.
        m_wake.notify_all();
    }
    if (window)
        window->detach(this);
    // Comes after m_mutex is released. The two mutexes are never held together, so there is no
    // lock order to keep.
    stopRecord();
    return 0;
}

// std::thread::join has no time limit, so this polls m_threadEnded every 2 ms and joins only once
// it is set. After a false the thread is still joinable and a later call can try again.
bool Decoder::join(std::chrono::steady_clock::time_point deadline)
{
    if (!m_thread.joinable())
        return true;
    // A callback may end up here on the decoder's own thread, which cannot wait for itself.
    if (m_thread.get_id() == std::this_thread::get_id())
        return false;
    // The thread ends on its own once stopped; a callback still running past the deadline keeps it.
    while (!m_threadEnded && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (!m_threadEnded)
        return false;
    m_thread.join();
    return true;
}

// After the detach, join answers true at once. The thread's own reference keeps the decoder alive
// until run returns.
void Decoder::leave()
{
    if (m_thread.joinable())
        m_thread.detach();
}

int Decoder::input(const uint8_t *data, size_t length, const uint8_t *header)
{
    if (m_mode == 1 || !data || length == 0)
        return -1;
    // The copy is made before the lock, so a large frame does not hold up the decoder thread.
    Unit unit;
    unit.data.assign(data, data + length);
    unit.codec = header ? codecFromCode(header[9]) : Codec::Unknown;
    // Settled now because unit is moved into the queue before record needs the codec. The
    // context's codec wins over the frame's.
    const Codec codec = m_contextCodec != Codec::Unknown ? m_contextCodec : unit.codec;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_started || m_stopped)
            return -1;
        // With 10 MiB queued, a 7 MiB unit waits, as 17 exceeds 16; a 20 MiB unit is taken only by
        // an empty queue. A paused decoder takes nothing out, so a full queue then ends in -1
        // after the wait.
        const bool room = m_wake.wait_for(lock, kInputWait, [&] {
            return m_stopped || m_queue.empty()
                || (m_queue.size() < kQueueUnits && m_queuedBytes + length <= kQueueBytes);
        });
        if (!room || m_stopped)
            return -1;
        m_queuedBytes += length;
        m_queue.push_back(std::move(unit));
        // Inputs and the decoder thread wait on the same condition, so waking just one waiter
        // could pick another input instead of the thread.
        m_wake.notify_all();
    }
    // Only data the queue accepted is recorded, from the caller's buffer, since unit has been
    // moved away.
    record(data, length, codec);
    return 0;
}

void Decoder::record(const uint8_t *data, size_t length, Codec codec)
{
    std::lock_guard<std::mutex> lock(m_recordMutex);
    if (m_recordFile < 0)
        return;
    // Until a key frame arrives, units are searched and not written. Afterwards they are appended
    // as given, without parsing.
    if (m_recordWaitsForKey) {
        if (codec == Codec::Unknown)
            codec = codecFromNal(data, length);
        bool key = false;
        bool ownSets = false;
        std::vector<uint8_t> sets;
        for (const NalUnit &nal : nalUnits(data, length)) {
            if (nal.header >= nal.end)
                continue;
            const int type = nalType(codec, data[nal.header]);
            if (isKeyNal(codec, type))
                key = true;
            if (isParameterSet(codec, type)) {
                // Parameter sets count as the unit's own only when they precede its key NAL: sets
                // then key gives true, key then sets gives false.
                ownSets = ownSets || !key;
                sets.insert(sets.end(), data + nal.start, data + nal.end);
            }
        }
        // A unit without a key NAL is left out of the file, but its parameter sets replace those
        // remembered before.
        if (!key) {
            if (!sets.empty())
                m_parameterSets = std::move(sets);
            return;
        }
        m_recordWaitsForKey = false;
        if (!ownSets && !m_parameterSets.empty())
            writeAll(m_recordFile, m_parameterSets.data(), m_parameterSets.size());
        m_parameterSets.clear();
    }
    writeAll(m_recordFile, data, length);
}

int Decoder::startRecord(const std::string &path)
{
    if (m_mode == 1)
        return -1;
    std::lock_guard<std::mutex> lock(m_recordMutex);
    if (m_recordFile >= 0)
        return -1;
    m_recordFile = createExclusive(path);
    if (m_recordFile < 0)
        return -1;
    m_recordWaitsForKey = true;
    m_parameterSets.clear();
    return 0;
}

int Decoder::stopRecord()
{
    std::lock_guard<std::mutex> lock(m_recordMutex);
    if (m_recordFile < 0)
        return -1;
    ::close(m_recordFile);
    // -1 means no recording: record then ignores units, startRecord may open a new file, and the
    // destructor does not close the descriptor twice.
    m_recordFile = -1;
    m_parameterSets.clear();
    return 0;
}

void Decoder::setMessageCallback(PlevaneMessageCallback callback, void *user)
{
    // Function and user word change under one lock, so callOut cannot pair a new function with an
    // old word. The other setters follow the same rule.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_callbacks.message = callback;
    m_callbacks.messageUser = user;
}

void Decoder::setCodecCallback(int s1, int s2, int s3, PlevaneValueCallback callback, void *user)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_callbacks.codec = callback;
    m_callbacks.codecUser = user;
    m_callbacks.s1 = s1;
    m_callbacks.s2 = s2;
    m_callbacks.s3 = s3;
}

void Decoder::setDrawCallback(PlevaneValueCallback callback, void *user)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_callbacks.draw = callback;
    m_callbacks.drawUser = user;
}

void Decoder::setPositionCallback(PlevanePositionCallback callback, void *user)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_callbacks.position = callback;
    m_callbacks.positionUser = user;
}

void Decoder::videoSize(int *width, int *height) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (width)
        *width = m_width;
    if (height)
        *height = m_height;
}

int Decoder::showRect(const QRect &source)
{
    std::shared_ptr<PlayWindow> window;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_source = source;
        window = m_window.lock();
    }
    if (window)
        window->setSourceRect(source);
    return 0;
}

int Decoder::snapshot(const std::string &path)
{
    // Takes a second reference under the lock, then converts and writes without it, so decoding
    // goes on meanwhile. The converter is local because the members belong to the decoder thread.
    HeldPicture copy;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_lastPicture.isNull() || !copy.hold(m_lastPicture.picture()))
            return -1;
    }
    PictureConverter converter;
    const QImage image = converter.convert(copy.picture());
    return writePng(image, path);
}

int Decoder::refresh()
{
    std::shared_ptr<PlayWindow> window;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        window = m_window.lock();
    }
    if (!window)
        return -1;
    window->requestRepaint();
    return 0;
}

int Decoder::control(int command, int percent)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    switch (command) {
    case 1:
        m_paused = true;
        break;
    case 2:
        m_paused = false;
        break;
    case 3:
        if (percent < 1 || percent > 1600)
            return -1;
        // Only runFile reads the speed; in modes 2 and 3 it is stored without effect.
        m_speedPercent = percent;
        break;
    default:
        return -1;
    }
    m_wake.notify_all();
    return 0;
}

// The two member pointers name a callback and its user word within Callbacks, so one function
// serves all four kinds.
template<typename Callback, typename... Args>
void Decoder::callOut(Callback Callbacks::*callback, void *Callbacks::*user, Args... args)
{
    Callback function;
    void *word;
    {
        // Checked and copied under the lock: no callback starts once a stop has returned.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopped || !(m_callbacks.*callback))
            return;
        function = m_callbacks.*callback;
        word = m_callbacks.*user;
    }
    // Runs without m_mutex, so the callback may itself call stop, a setter or control, which lock
    // it.
    function(args..., word);
}

void Decoder::draw(QPainter *painter)
{
    callOut(&Callbacks::draw, &Callbacks::drawUser, reinterpret_cast<intptr_t>(painter));
}

void Decoder::message(int message, int value)
{
    callOut(&Callbacks::message, &Callbacks::messageUser, message, value);
}

void Decoder::position(int perMille)
{
    callOut(&Callbacks::position, &Callbacks::positionUser, perMille);
}

bool Decoder::waitWhilePaused()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_wake.wait(lock, [&] { return m_stopped || !m_paused; });
    return !m_stopped;
}

// Runs on the decoder thread for each decoded picture: remembers it for snapshots, shows it in the
// window, then offers it to the codec callback.
void Decoder::picture(const AVFrame *frame, const std::shared_ptr<PlayWindow> &window)
{
    Callbacks callbacks;
    bool first = false;
    int width = 0;
    int height = 0;
    pictureSize(frame, &width, &height);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopped)
            return;
        first = m_lastPicture.isNull();
        m_lastPicture.hold(frame);
        m_width = width;
        m_height = height;
        // This copy only settles whether to convert and to what size; callOut reads the function
        // again just before the call.
        callbacks = m_callbacks;
    }
    ++m_pictures;
    // 1920 x 1080 is sent as 1920 * 65536 + 1080 = 125830200.
    if (first)
        message(PLEVANE_MSG_FIRST_PICTURE, (width << 16) | (height & 0xFFFF));
    if (window)
        window->present(m_windowConverter.convert(frame), this);
    if (callbacks.codec) {
        PLEVANE_PICTURE record {};
        QImage pixels;
        if (callbacks.s1 == PLEVANE_PICTURE_RGB32) {
            pixels = m_codecConverter.convert(frame, callbacks.s2, callbacks.s3);
            record.format = pixels.isNull() ? PLEVANE_PICTURE_NONE : PLEVANE_PICTURE_RGB32;
        }
        // With no pixels asked for, or a failed conversion, the record still carries the decoded
        // size, with null data and stride 0.
        record.width = pixels.isNull() ? width : pixels.width();
        record.height = pixels.isNull() ? height : pixels.height();
        record.stride = pixels.isNull() ? 0 : int32_t(pixels.bytesPerLine());
        // Points into pixels, which lives until this block ends; hence the record is valid for the
        // call only.
        record.data = pixels.isNull() ? nullptr : pixels.constBits();
        record.number = m_pictures;
        // The callback may have been replaced or the decoder stopped meanwhile.
        callOut(&Callbacks::codec, &Callbacks::codecUser, reinterpret_cast<intptr_t>(&record));
    }
}

// The window is taken by value, so the thread keeps it alive while it may still present pictures.
void Decoder::run(std::shared_ptr<PlayWindow> window)
{
    markLayerThread();
    StreamDecoder decoder;
    const auto sink = [&](const AVFrame *frame) { picture(frame, window); };
    if (m_mode == 1) {
        runFile(decoder, window);
    } else {
        for (;;) {
            if (!waitWhilePaused())
                break;
            Unit unit;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                // Checks the pause again, as one may have begun since waitWhilePaused returned.
                // Stop wins over units still queued.
                m_wake.wait(lock, [&] { return m_stopped || (!m_queue.empty() && !m_paused); });
                if (m_stopped)
                    break;
                if (m_paused)
                    continue;
                unit = std::move(m_queue.front());
                m_queue.pop_front();
                m_queuedBytes -= unit.data.size();
                m_wake.notify_all();
            }
            // The codec comes from the context, else the frame's header, else the data's NAL
            // header. If none opens, the unit is dropped with an error message and the next one
            // tries again.
            if (!decoder.isOpen()) {
                Codec codec = m_contextCodec != Codec::Unknown ? m_contextCodec : unit.codec;
                if (codec == Codec::Unknown)
                    codec = codecFromNal(unit.data.data(), unit.data.size());
                if (codec == Codec::Unknown || !decoder.open(codec)) {
                    message(PLEVANE_MSG_DECODE_ERROR, ++m_errors);
                    continue;
                }
            }
            const bool ok = m_mode == 3
                ? decoder.decodeBytes(unit.data.data(), unit.data.size(), sink)
                : decoder.decodeUnit(unit.data.data(), unit.data.size(), sink);
            if (!ok)
                message(PLEVANE_MSG_DECODE_ERROR, ++m_errors);
        }
    }
    m_threadEnded = true;
    // Qualified because the member threadEnded() hides the namespace's function of that name.
    Plevane::threadEnded();
}

void Decoder::runFile(StreamDecoder &decoder, const std::shared_ptr<PlayWindow> &window)
{
    FILE *file = std::fopen(m_file.c_str(), "rb");
    if (!file)
        return;
    std::fseek(file, 0, SEEK_END);
    // At least 1, so an empty file or a failed ftell does not make the position divide by zero.
    const long size = std::max(std::ftell(file), 1L);
    std::fseek(file, 0, SEEK_SET);

    // Pictures are due at the stream's frame rate, counted from the first; a pause or a change of
    // speed starts the count again.
    auto origin = std::chrono::steady_clock::now();
    int64_t paced = 0;
    int lastSpeed = 100;
    long consumed = 0;
    int lastPosition = -1;
    const auto sink = [&](const AVFrame *frame) {
        // picture and position come before the lock below, because both take m_mutex themselves.
        picture(frame, window);
        const int perMille = int(std::min<long>(1000, consumed * 1000 / size));
        if (perMille != lastPosition) {
            lastPosition = perMille;
            position(perMille);
        }
        const double rate = decoder.frameRate() > 0 ? decoder.frameRate() : kDefaultFrameRate;
        std::unique_lock<std::mutex> lock(m_mutex);
        // A new speed is noticed at the next picture. Restarting the count keeps the pictures
        // already shown from being re-timed at the new speed.
        if (m_speedPercent != lastSpeed) {
            lastSpeed = m_speedPercent;
            origin = std::chrono::steady_clock::now();
            paced = 0;
        }
        ++paced;
        // At 25 pictures a second and 200 percent, the 50th wait ends 50 * 100 / (25 * 200) = 1
        // second after origin. Measuring from origin keeps small delays from adding up.
        const auto due = origin
            + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(paced * 100.0 / (rate * lastSpeed)));
        m_wake.wait_until(lock, due, [&] { return m_stopped || m_paused; });
        if (m_paused) {
            m_wake.wait(lock, [&] { return m_stopped || !m_paused; });
            origin = std::chrono::steady_clock::now();
            paced = 0;
        }
    };

    std::vector<uint8_t> chunk(kFileChunk);
    bool stopped = false;
    while (!stopped) {
        const size_t n = std::fread(chunk.data(), 1, chunk.size(), file);
        if (n == 0)
            break;
        if (!decoder.isOpen()) {
            const Codec codec = codecFromNal(chunk.data(), n);
            if (codec == Codec::Unknown || !decoder.open(codec)) {
                message(PLEVANE_MSG_DECODE_ERROR, ++m_errors);
                break;
            }
        }
        // Counted before decoding, so pictures report the end of the chunk just read: in a 256 KiB
        // file, those from the first 64 KiB report 250.
        consumed += long(n);
        if (!decoder.decodeBytes(chunk.data(), n, sink))
            message(PLEVANE_MSG_DECODE_ERROR, ++m_errors);
        std::lock_guard<std::mutex> lock(m_mutex);
        stopped = m_stopped;
    }
    std::fclose(file);
    if (stopped)
        return;
    // The pictures still held back go through the same sink, so they are paced like the rest.
    if (decoder.isOpen())
        decoder.flush(sink);
    position(1000);
    message(PLEVANE_MSG_END_OF_FILE, 0);
    // After the end of the file the thread stays until stop, so m_threadEnded is not set merely
    // because playing finished.
    std::unique_lock<std::mutex> lock(m_mutex);
    m_wake.wait(lock, [&] { return m_stopped; });
}

} // namespace Plevane
