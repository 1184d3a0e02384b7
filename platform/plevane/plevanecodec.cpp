/*
 * Keeps a process-wide registry from the addresses of callers' codec contexts to decoders and file
 * recorders, and runs the C entry points on what it finds there. Most calls look up the decoder,
 * let go of the registry lock, run one operation and report the result through finishCall(). A
 * context must be opened first, and its address stands for one decoder or one recorder at a time.
 * Closing takes the entry out at once, while the decoder itself waits in a retired list until its
 * thread can be joined.
 */
#include "plevanecodec.h"

#include "plevane_p.h"
#include "plevanedecoder_p.h"
#include "plevanemodules.h"
#include "plevaneplaywindow_p.h"
#include "plevanestream_p.h"

#include <QImage>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <unistd.h>
#include <vector>

using Plevane::Decoder;

namespace {

// A local recorder: raw frames appended to a file of its own.
struct Recorder
{
    std::mutex mutex; // guards fd
    int fd = -1;
    // Runs when the last shared pointer goes, so a write still under way on another thread
    // finishes before the descriptor is closed.
    ~Recorder()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Decoders and recorders by the address of their context. A stopped decoder moves to the
// retired list until its thread has ended and is joined.
class Registry
{
public:
    std::mutex mutex; // guards the members below
    std::map<const CODEC_CONTEXT *, std::shared_ptr<Decoder>> decoders;
    std::map<const CODEC_CONTEXT *, std::shared_ptr<Recorder>> recorders;
    std::vector<std::shared_ptr<Decoder>> retired;

    // Returns a shared pointer rather than a reference: another thread may close the context right
    // after the lock is released, and the caller's copy keeps the decoder alive until its
    // operation is done.
    std::shared_ptr<Decoder> decoder(const CODEC_CONTEXT *codec)
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto it = decoders.find(codec);
        return it == decoders.end() ? nullptr : it->second;
    }

    std::shared_ptr<Recorder> recorder(const CODEC_CONTEXT *codec)
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto it = recorders.find(codec);
        return it == recorders.end() ? nullptr : it->second;
    }

    // Takes the context's entry out of the map: the object, or null.
    template<typename Object>
    std::shared_ptr<Object> take(std::map<const CODEC_CONTEXT *, std::shared_ptr<Object>> &objects,
        const CODEC_CONTEXT *codec)
    {
        // Finding and erasing happen under one lock, so when two threads close the same context,
        // one gets the object and the other null.
        std::lock_guard<std::mutex> lock(mutex);
        const auto it = objects.find(codec);
        if (it == objects.end())
            return nullptr;
        std::shared_ptr<Object> object = std::move(it->second);
        objects.erase(it);
        return object;
    }

    // Joins the retired decoders whose thread has ended; the others wait for a later call.
    void reap()
    {
        // Declared outside the locked block so that joining, and destroying the decoders
        // afterwards, happens without the registry lock and holds up no other call.
        std::vector<std::shared_ptr<Decoder>> ended;
        {
            std::lock_guard<std::mutex> lock(mutex);
            for (auto it = retired.begin(); it != retired.end();) {
                if ((*it)->threadEnded()) {
                    ended.push_back(std::move(*it));
                    it = retired.erase(it);
                } else {
                    ++it;
                }
            }
        }
        // These threads have already ended, so a deadline of now is enough.
        for (const auto &decoder : ended)
            decoder->join(std::chrono::steady_clock::now());
    }
};

// Never destroyed: a decoder left running at exit (its callback held past every deadline) keeps
// its entry, and a callback may still call the layer while the process ends.
Registry &registry()
{
    static Registry *const instance = new Registry;
    return *instance;
}

// A null context counts as module 0, which lets failed calls with a null pointer be reported too.
int moduleOf(const CODEC_CONTEXT *codec)
{
    return codec ? codec->displayModuleId : 0;
}

int finish(const char *call, const CODEC_CONTEXT *codec, int result)
{
    return Plevane::finishCall(call, moduleOf(codec), result);
}

// Runs the operation on the context's decoder: its result, or -1 without decoder.
template<typename Operation>
int onDecoder(const char *call, CODEC_CONTEXT *codec, Operation operation)
{
    // This copy keeps the decoder alive for the whole operation, which runs without the registry
    // lock. A null context is never registered, so it ends in -1 here without the operation being
    // run.
    const std::shared_ptr<Decoder> decoder = registry().decoder(codec);
    return finish(call, codec, decoder ? operation(*decoder) : -1);
}

} // namespace

namespace Plevane {

// Empties the registry in one locked step, then stops and joins outside the lock, so that other
// calls into the layer are not blocked while threads wind down.
void closeAllDecoders(std::chrono::steady_clock::time_point deadline, Leftovers leftovers)
{
    Registry &r = registry();
    std::vector<std::shared_ptr<Decoder>> all;
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        for (auto &entry : r.decoders)
            all.push_back(std::move(entry.second));
        r.decoders.clear();
        r.recorders.clear();
        for (auto &decoder : r.retired)
            all.push_back(std::move(decoder));
        r.retired.clear();
    }
    // Every decoder is told to stop before the first join, so their threads wind down side by side
    // and share the one deadline instead of adding up their waits.
    for (const auto &decoder : all)
        decoder->stop();
    // On a decoder's own thread nothing is waited for: its callback is still running.
    if (onLayerThread())
        deadline = std::chrono::steady_clock::now();
    // Collects the decoders that did not end in time; the remaining references in `all` vanish on
    // return.
    std::vector<std::shared_ptr<Decoder>> running;
    for (const auto &decoder : all) {
        if (!decoder->join(deadline))
            running.push_back(decoder);
    }
    if (leftovers == Leftovers::LeftToEnd) {
        for (const auto &decoder : running)
            decoder->leave();
    }
    std::lock_guard<std::mutex> lock(r.mutex);
    // Back in the retired list, they stay alive while their threads run, and a later reap() can
    // join them. Appending keeps what other threads retired in the meantime.
    r.retired.insert(r.retired.end(), running.begin(), running.end());
}

void closeDecodersAtExit()
{
    // No callback starts once the process ends; one still running is not waited for (the exit
    // must not hang on a caller's callback) and its decoder stays alive until the process is gone.
    closeAllDecoders(std::chrono::steady_clock::now(), Leftovers::LeftToEnd);
}

} // namespace Plevane

extern "C" {

int DtOpenCodecObject(CODEC_CONTEXT *codec)
{
    Registry &r = registry();
    // Opening and closing are the moments when ended threads are collected, so the retired list
    // does not grow with each decoder that is reopened.
    r.reap();
    int result = -1;
    // The null test must come first, as the later conditions read the context. Modes 1 to 3 are
    // accepted.
    if (codec && !Plevane::failOpen() && Plevane::moduleServed(codec->displayModuleId)
        && codec->mode >= 1 && codec->mode <= 3) {
        auto decoder = std::make_shared<Decoder>(codec->displayModuleId, codec->mode, codec->media);
        std::lock_guard<std::mutex> lock(r.mutex);
        // An address already in use, as a decoder or as a recorder, is refused with -1 and its
        // present object stays untouched; the new decoder is then simply dropped.
        if (!r.decoders.count(codec) && !r.recorders.count(codec)) {
            r.decoders.emplace(codec, std::move(decoder));
            result = 0;
        }
    }
    return finish("DtOpenCodecObject", codec, result);
}

int DtStartPlay(CODEC_CONTEXT *codec, WINDOW_CONTEXT *window)
{
    return onDecoder("DtStartPlay", codec,
        [&](Decoder &decoder) { return decoder.start(Plevane::findPlayWindow(window)); });
}

// The window argument is ignored: the decoder alone decides what stops.
int DtStopPlay(CODEC_CONTEXT *codec, WINDOW_CONTEXT *)
{
    return onDecoder("DtStopPlay", codec, [](Decoder &decoder) { return decoder.stop(); });
}

int DtCloseCodecObject(CODEC_CONTEXT *codec)
{
    Registry &r = registry();
    // Once taken out, the address is free to be opened again, even while the old decoder's thread
    // is still finishing.
    const std::shared_ptr<Decoder> decoder = r.take(r.decoders, codec);
    if (decoder) {
        decoder->stop();
        std::lock_guard<std::mutex> lock(r.mutex);
        // Retired after stop() and before reap(), so a thread that has already ended is joined in
        // this same call; otherwise a later one does it.
        r.retired.push_back(decoder);
    }
    r.reap();
    return finish("DtCloseCodecObject", codec, decoder ? 0 : -1);
}

int DtInputData(CODEC_CONTEXT *codec, DT_FRAME_INFO *frame)
{
    // A null or empty frame arrives at input() as null data with length 0.
    return onDecoder("DtInputData", codec, [&](Decoder &decoder) {
        size_t length = 0;
        const uint8_t *data = Plevane::frameData(frame, &length);
        return decoder.input(data, length, Plevane::frameHeader(frame));
    });
}

int DtSetPlayerMessageCallback(CODEC_CONTEXT *codec, PlevaneMessageCallback callback, void *user)
{
    return onDecoder("DtSetPlayerMessageCallback", codec, [&](Decoder &decoder) {
        decoder.setMessageCallback(callback, user);
        return 0;
    });
}

int DtSetCodecCallback(
    CODEC_CONTEXT *codec, int s1, int s2, int s3, PlevaneValueCallback callback, void *user)
{
    // Sizes come as a pair: both zero, or both from 1 to 8192. So 1280 by 720 passes, while 1280
    // by 0 is refused.
    const bool sizeOk = (s2 == 0 && s3 == 0) || (s2 > 0 && s3 > 0 && s2 <= 8192 && s3 <= 8192);
    return onDecoder("DtSetCodecCallback", codec, [&](Decoder &decoder) {
        // Checked before anything is set, so a refused call leaves the earlier callback in place.
        if ((s1 != PLEVANE_PICTURE_NONE && s1 != PLEVANE_PICTURE_RGB32) || !sizeOk)
            return -1;
        decoder.setCodecCallback(s1, s2, s3, callback, user);
        return 0;
    });
}

int DtSetVideoDrawCallback(CODEC_CONTEXT *codec, PlevaneValueCallback callback, void *user)
{
    return onDecoder("DtSetVideoDrawCallback", codec, [&](Decoder &decoder) {
        decoder.setDrawCallback(callback, user);
        return 0;
    });
}

int DtSetPlayerPositionCallback(CODEC_CONTEXT *codec, PlevanePositionCallback callback, void *user)
{
    return onDecoder("DtSetPlayerPositionCallback", codec, [&](Decoder &decoder) {
        decoder.setPositionCallback(callback, user);
        return 0;
    });
}

int DtGetVideoSize(CODEC_CONTEXT *codec, int *width, int *height)
{
    return onDecoder("DtGetVideoSize", codec, [&](Decoder &decoder) {
        decoder.videoSize(width, height);
        return 0;
    });
}

// `p` is the address of four ints: x, y, width and height. Zero passes an empty rectangle on to
// showRect().
int DtShowRect(CODEC_CONTEXT *codec, intptr_t p)
{
    return onDecoder("DtShowRect", codec, [&](Decoder &decoder) {
        QRect source;
        if (p) {
            int rect[4];
            // Copying the bytes puts no demand on the alignment of the caller's address.
            std::memcpy(rect, reinterpret_cast<const void *>(p), sizeof rect);
            source = QRect(rect[0], rect[1], rect[2], rect[3]);
            // A width or height below 1, or a negative corner, is refused: 0, 0, 640, 480 passes,
            // but -1, 0, 640, 480 does not.
            if (source.isEmpty() || rect[0] < 0 || rect[1] < 0)
                return -1;
        }
        return decoder.showRect(source);
    });
}

int DtSnapshot(CODEC_CONTEXT *codec, intptr_t p1, intptr_t p2)
{
    return onDecoder("DtSnapshot", codec, [&](Decoder &decoder) {
        // `p1` carries the address of the path text and must be set; `p2` has to be zero.
        if (!p1 || p2 != 0)
            return -1;
        return decoder.snapshot(reinterpret_cast<const char *>(p1));
    });
}

int DtRefreshWindow(CODEC_CONTEXT *codec)
{
    return onDecoder("DtRefreshWindow", codec, [](Decoder &decoder) { return decoder.refresh(); });
}

// With an open decoder the answer is PLEVANE_NO_SOUND; without one it is -1, as in the other
// calls.
int DtOpenSound(CODEC_CONTEXT *codec)
{
    return onDecoder("DtOpenSound", codec, [](Decoder &) { return int(PLEVANE_NO_SOUND); });
}

int DtCloseSound(CODEC_CONTEXT *codec)
{
    return onDecoder("DtCloseSound", codec, [](Decoder &) { return int(PLEVANE_NO_SOUND); });
}

// Writes the first picture of a stream file as a PNG beside it: "clip.h264" gives "clip.h264.png".
// It works with a decoder of its own, and the context merely supplies the module id, so it need
// not be open.
int DtSnapshotFromFile(CODEC_CONTEXT *codec, const char *file)
{
    int result = -1;
    if (codec && file && *file && Plevane::moduleServed(codec->displayModuleId)) {
        QImage first;
        if (FILE *in = std::fopen(file, "rb")) {
            Plevane::StreamDecoder decoder;
            Plevane::PictureConverter converter;
            // One chunk can yield many pictures; the null test keeps the first and skips
            // converting the rest.
            const auto sink = [&](const AVFrame *frame) {
                if (first.isNull())
                    first = converter.convert(frame);
            };
            std::vector<uint8_t> chunk(64 * 1024);
            size_t n;
            // Reads 64 KiB at a time and stops as soon as there is a picture, so a long recording
            // is not read to its end.
            while (first.isNull() && (n = std::fread(chunk.data(), 1, chunk.size(), in)) > 0) {
                // The codec is judged once, from the first chunk; later chunks go to the decoder
                // already open.
                if (!decoder.isOpen() && !decoder.open(Plevane::codecFromNal(chunk.data(), n)))
                    break;
                decoder.decodeBytes(chunk.data(), n, sink);
            }
            // A very short stream may end with its picture still held back in the parser or
            // decoder; flushing brings it out.
            if (first.isNull() && decoder.isOpen())
                decoder.flush(sink);
            std::fclose(in);
        }
        // Without a picture the image is null and writePng() gives -1. The file is created
        // exclusively, so an existing PNG also fails and is left as it is.
        result = Plevane::writePng(first, std::string(file) + ".png");
    }
    return finish("DtSnapshotFromFile", codec, result);
}

int DtPlayerCtrl(CODEC_CONTEXT *codec, const void *control)
{
    return onDecoder("DtPlayerCtrl", codec, [&](Decoder &decoder) {
        if (!control)
            return -1;
        int command = 0;
        int percent = 0;
        // The command is read at byte 72 and the percentage at byte 76, so with four-byte ints the
        // record must be at least 80 bytes long.
        std::memcpy(&command, static_cast<const char *>(control) + 72, sizeof command);
        std::memcpy(&percent, static_cast<const char *>(control) + 76, sizeof percent);
        return decoder.control(command, percent);
    });
}

int DtCreateRecordObject(CODEC_CONTEXT *codec, const DT_RECORD_PARAM *params)
{
    Registry &r = registry();
    int result = -1;
    // A recorder needs the layer to be started, but unlike a decoder no registered display module.
    if (codec && PlevaneIsStarted()) {
        auto recorder = std::make_shared<Recorder>();
        std::lock_guard<std::mutex> lock(r.mutex);
        // Tested before the file is created, so a refused address leaves no stray file behind.
        if (!r.decoders.count(codec) && !r.recorders.count(codec)) {
            recorder->fd = Plevane::createExclusive(Plevane::recordPath(params));
            r.recorders.emplace(codec, recorder);
            result = recorder->fd >= 0 ? 0 : -1;
        }
    }
    return finish("DtCreateRecordObject", codec, result);
}

int DtInputRecordData(CODEC_CONTEXT *codec, DT_FRAME_INFO *frame)
{
    int result = -1;
    if (const std::shared_ptr<Recorder> recorder = registry().recorder(codec)) {
        size_t length = 0;
        const uint8_t *data = Plevane::frameData(frame, &length);
        // The recorder's own lock keeps frames from two threads from mixing in the file, while the
        // registry stays free during the disk write.
        std::lock_guard<std::mutex> lock(recorder->mutex);
        if (recorder->fd >= 0 && data) {
            result = Plevane::writeAll(recorder->fd, data, length) ? 0 : -1;
        }
    }
    return finish("DtInputRecordData", codec, result);
}

int DtCloseRecordObject(CODEC_CONTEXT *codec)
{
    Registry &r = registry();
    // Dropping this reference at the end of the call closes the file, unless a write on another
    // thread still holds one.
    const std::shared_ptr<Recorder> recorder = r.take(r.recorders, codec);
    return finish("DtCloseRecordObject", codec, recorder ? 0 : -1);
}

// Records through the context's decoder, not through a Recorder of the registry, so the context
// must have been opened with DtOpenCodecObject().
int DtStartRecord(CODEC_CONTEXT *codec, const DT_RECORD_PARAM *params)
{
    return onDecoder("DtStartRecord", codec,
        [&](Decoder &decoder) { return decoder.startRecord(Plevane::recordPath(params)); });
}

int DtStopRecord(CODEC_CONTEXT *codec)
{
    return onDecoder("DtStopRecord", codec, [](Decoder &decoder) { return decoder.stopRecord(); });
}
}
