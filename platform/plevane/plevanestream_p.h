#pragma once
// One libavcodec decoder of an H.264 or H.265 stream, fed with whole access units or with bytes
// cut anywhere (through libavcodec's parser), and its pictures converted to RGB32. Both work
// through the codec module (plevanecodecmodule_p.h): without it a decoder does not open and a
// conversion gives a null image.
// Not thread-safe: one thread uses it at a time.

#include "plevaneannexb_p.h"

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <functional>

struct AVFrame;

namespace Plevane {

struct CodecModule;

class StreamDecoder
{
public:
    using PictureSink = std::function<void(const AVFrame *picture)>;

    StreamDecoder() = default;
    ~StreamDecoder();
    StreamDecoder(const StreamDecoder &) = delete;
    StreamDecoder &operator=(const StreamDecoder &) = delete;

    // Opens the decoder for the codec (once); false when it cannot.
    bool open(Codec codec);
    bool isOpen() const { return m_decoder != nullptr; }
    Codec codec() const { return m_codec; }

    // Decodes one access unit. Each picture goes to the sink; false when libavcodec refused data.
    bool decodeUnit(const uint8_t *data, size_t length, const PictureSink &sink);
    // Feeds bytes cut anywhere; the parser finds the access units.
    bool decodeBytes(const uint8_t *data, size_t length, const PictureSink &sink);
    // Hands out the pictures still held back at the end of the stream.
    bool flush(const PictureSink &sink);

    // Frames a second the stream states, or 0.
    double frameRate() const;

private:
    static void toSink(const AVFrame *picture, void *sink);

    Codec m_codec = Codec::Unknown;
    const CodecModule *m_module = nullptr;
    void *m_decoder = nullptr; // the module's
};

// Converts pictures to RGB32 at a size of the caller's choice, keeping its scaler between calls.
class PictureConverter
{
public:
    PictureConverter() = default;
    ~PictureConverter();
    PictureConverter(const PictureConverter &) = delete;
    PictureConverter &operator=(const PictureConverter &) = delete;

    // The picture as RGB32 at width x height (0, 0: as decoded); a null image when it fails.
    QImage convert(const AVFrame *picture, int width = 0, int height = 0);

private:
    void *m_converter = nullptr; // the module's, made on first use
};

// The picture's size in pixels.
void pictureSize(const AVFrame *picture, int *width, int *height);

// A reference to a picture, kept past the sink's call (the decoder's newest, for snapshots).
class HeldPicture
{
public:
    HeldPicture() = default;
    ~HeldPicture();
    HeldPicture(const HeldPicture &) = delete;
    HeldPicture &operator=(const HeldPicture &) = delete;

    // Holds a new reference to the picture: false when none could be made (nothing held then).
    bool hold(const AVFrame *picture);
    const AVFrame *picture() const { return m_picture; }
    bool isNull() const { return m_picture == nullptr; }

private:
    AVFrame *m_picture = nullptr;
};

} // namespace Plevane
