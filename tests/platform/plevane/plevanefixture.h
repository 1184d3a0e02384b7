#pragma once
// What the decoder tests share: the layer started with one display module, codec contexts made
// from a clip's codec, frame records over the clip's access units, and a log of what the
// decoder's callbacks saw.

#include "clipcolours.h"
#include "clipencoder.h"
#include "mediaclip.h"
#include "plevane.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QtTest>

#include <cstring>

namespace PlevaneFixture {

constexpr int kModule = 7;

inline void start()
{
    ReleasePlevane();
    PlevaneTest_Reset();
    QCOMPARE(InitializePlevane(), 0);
    QCOMPARE(RegisterPlevaneLibrary(kModule, "Jessamor.dll"), 0);
}

// Ends the layer and checks that nothing is left running or allocated.
inline void finish()
{
    QCOMPARE(ReleasePlevane(), 0);
    QCOMPARE(Plevane_LiveThreads(), 0);
    QCOMPARE(Torvane_LiveContexts(), 0);
}

inline MediaClip clip(MediaClip::Codec codec)
{
    MediaClip result;
    QString error;
    if (!result.load(MediaClip::clipPath(codec), &error))
        qFatal("clip: %s", qPrintable(error));
    return result;
}

// A context for a decoder of the mode; codecCode goes into byte 9 of its media header (0: none).
inline CODEC_CONTEXT *codecContext(int mode, int codecCode, const QByteArray &file = {})
{
    CODEC_CONTEXT *context = Alloc_CODEC_CONTEXT();
    context->displayModuleId = kModule;
    context->mode = mode;
    std::memset(context->media, 0, sizeof context->media);
    if (mode == 1)
        std::memcpy(context->media, file.constData(), size_t(qMin<qsizetype>(file.size(), 259)));
    else
        context->media[9] = char(codecCode);
    return context;
}

// A frame record over the bytes (which must outlive it), its header naming the codec.
inline DT_FRAME_INFO frameOf(const QByteArray &data, int codecCode, bool key = false)
{
    DT_FRAME_INFO frame {};
    frame.header.codec = uint8_t(codecCode);
    frame.header.flags = key ? DT_MEDIA_KEY_FRAME : 0;
    frame.data = reinterpret_cast<const uint8_t *>(data.constData());
    frame.length = int32_t(data.size());
    return frame;
}

inline bool near(QRgb actual, QRgb expected, int tolerance = 24)
{
    return TestSupport::nearColour(actual, expected, tolerance);
}

// The picture shows the clip's four quadrant colours at their centres.
inline bool showsQuadrants(const QImage &picture)
{
    return TestSupport::showsClipQuadrants(picture);
}

// What a decoder's callbacks saw. Its static functions are the callbacks, the log the user word.
class DecoderLog
{
public:
    struct Picture
    {
        int width = 0;
        int height = 0;
        int format = 0;
        qint64 number = 0;
        bool quadrants = false;
    };

    static int picture(intptr_t value, void *user)
    {
        auto *log = static_cast<DecoderLog *>(user);
        const auto *record = reinterpret_cast<const PLEVANE_PICTURE *>(value);
        Picture seen { record->width, record->height, record->format, record->number, false };
        if (record->data) {
            const QImage image(
                record->data, record->width, record->height, record->stride, QImage::Format_RGB32);
            seen.quadrants = showsQuadrants(image);
        }
        if (log->onPicture)
            log->onPicture(log);
        QMutexLocker lock(&log->mutex);
        log->pictures.append(seen);
        return 0;
    }

    static int message(int message, int value, void *user)
    {
        auto *log = static_cast<DecoderLog *>(user);
        QMutexLocker lock(&log->mutex);
        log->messages.append({ message, value });
        return 0;
    }

    static int position(int perMille, void *user)
    {
        auto *log = static_cast<DecoderLog *>(user);
        QMutexLocker lock(&log->mutex);
        log->positions.append(perMille);
        return 0;
    }

    // Sets every callback of the decoder to this log.
    void follow(CODEC_CONTEXT *codec, int s1 = PLEVANE_PICTURE_RGB32, int s2 = 0, int s3 = 0)
    {
        QCOMPARE(DtSetCodecCallback(codec, s1, s2, s3, &DecoderLog::picture, this), 0);
        QCOMPARE(DtSetPlayerMessageCallback(codec, &DecoderLog::message, this), 0);
        QCOMPARE(DtSetPlayerPositionCallback(codec, &DecoderLog::position, this), 0);
    }

    int pictureCount() const
    {
        QMutexLocker lock(&mutex);
        return int(pictures.size());
    }

    Picture lastPicture() const
    {
        QMutexLocker lock(&mutex);
        return pictures.isEmpty() ? Picture() : pictures.last();
    }

    bool hasMessage(int message) const
    {
        QMutexLocker lock(&mutex);
        for (const auto &m : messages) {
            if (m.first == message)
                return true;
        }
        return false;
    }

    mutable QMutex mutex;
    QList<Picture> pictures;
    QList<QPair<int, int>> messages;
    QList<int> positions;
    // Runs on the decoder's thread before a picture is logged.
    std::function<void(DecoderLog *)> onPicture;
};

} // namespace PlevaneFixture
