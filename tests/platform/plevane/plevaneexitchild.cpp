// A program that ends while a decoder's picture callback is still held, run by
// tst_plevanedecoder. The callback is let go only after the layer's exit clean-up has run (by an
// object built before main and so destroyed after it); the program then waits for the decoder's
// thread to end. Exit code 0 when the thread ended and no callback started after the first;
// 2 when a step failed, 3 when the thread did not end, 4 when a further callback ran.
// Argument: "released" (ReleasePlevane gave up waiting for the callback), "closed"
// (DtCloseCodecObject returned while it ran) or "open" (the program ends without either).

#include "mediaclip.h"
#include "plevane.h"

#include <QByteArray>
#include <QSemaphore>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kModule = 7;

std::atomic<int> g_pictures { 0 };
QSemaphore g_entered;
QSemaphore g_letGo;

int picture(intptr_t, void *)
{
    if (++g_pictures == 1) {
        g_entered.release();
        g_letGo.tryAcquire(1, 10000);
    }
    return 0;
}

// Destroyed after everything the layer made during main: lets the held callback go, then checks
// how its thread ended.
struct LetGoLate
{
    bool armed = false;
    ~LetGoLate()
    {
        if (!armed)
            return;
        g_letGo.release();
        for (int i = 0; i < 500 && Plevane_LiveThreads() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Queued frames would have been decoded by now had the decoder not been stopped.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (Plevane_LiveThreads() > 0)
            _exit(3);
        if (g_pictures != 1) {
            std::fprintf(stderr, "%d pictures\n", g_pictures.load());
            _exit(4);
        }
    }
} g_letGoLate;

int fail(const char *step)
{
    std::fprintf(stderr, "failed: %s\n", step);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    const QByteArray how = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    MediaClip clip;
    QString error;
    if (!clip.load(MediaClip::clipPath(MediaClip::Codec::H264), &error))
        return fail("clip");
    if (InitializePlevane() != 0 || RegisterPlevaneLibrary(kModule, "Jessamor.dll") != 0)
        return fail("start");

    CODEC_CONTEXT *context = Alloc_CODEC_CONTEXT();
    context->displayModuleId = kModule;
    context->mode = 2;
    std::memset(context->media, 0, sizeof context->media);
    context->media[9] = char(clip.codecCode());
    if (DtOpenCodecObject(context) != 0
        || DtSetCodecCallback(context, PLEVANE_PICTURE_NONE, 0, 0, &picture, nullptr) != 0
        || DtStartPlay(context, nullptr) != 0)
        return fail("open");
    for (int i = 0; i < 5 && i < clip.frameCount(); ++i) {
        DT_FRAME_INFO frame {};
        frame.header.codec = uint8_t(clip.codecCode());
        frame.data = reinterpret_cast<const uint8_t *>(clip.frame(i).data.constData());
        frame.length = int32_t(clip.frame(i).data.size());
        if (DtInputData(context, &frame) != 0)
            return fail("input");
    }
    if (!g_entered.tryAcquire(1, 10000))
        return fail("first picture");

    g_letGoLate.armed = true;
    if (how == "released") {
        PlevaneTest_SetReleaseWait(100);
        ReleasePlevane();
        if (Plevane_LiveThreads() != 1)
            return fail("release");
    } else if (how == "closed") {
        if (DtCloseCodecObject(context) != 0)
            return fail("close");
    } else if (how != "open") {
        return fail("argument");
    }
    // The layer copied what it needs when the decoder opened.
    Free_CODEC_CONTEXT(context);
    return 0;
}
