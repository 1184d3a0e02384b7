// The codec module of the codec-output layer: libavcodec decoders of H.264 and H.265 streams and
// libswscale's conversion to RGB32, handed to the layer as one table (plevanecodecmodule_p.h).

#include "plevanecodecmodule_p.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Holds one stream's codec context and parser, plus a packet and a frame that are reused from unit
// to unit. open() sets m_context as its last step, so a null m_context marks an object that cannot
// decode, and the decoding methods test it first.
class StreamDecoder
{
public:
    StreamDecoder() = default;
    // The libav release functions accept null, so this also cleans up after an open() that stopped
    // halfway.
    ~StreamDecoder()
    {
        av_parser_close(m_parser);
        avcodec_free_context(&m_context);
        av_packet_free(&m_packet);
        av_frame_free(&m_frame);
    }
    StreamDecoder(const StreamDecoder &) = delete;
    StreamDecoder &operator=(const StreamDecoder &) = delete;

    bool open(AVCodecID id);
    bool decodeUnit(
        const uint8_t *data, size_t length, Plevane::CodecModule::Sink sink, void *user);
    bool decodeBytes(
        const uint8_t *data, size_t length, Plevane::CodecModule::Sink sink, void *user);
    bool flush(Plevane::CodecModule::Sink sink, void *user);
    double frameRate() const;

private:
    bool send(const AVPacket *packet, Plevane::CodecModule::Sink sink, void *user);

    AVCodecContext *m_context = nullptr;
    AVCodecParserContext *m_parser = nullptr;
    AVPacket *m_packet = nullptr;
    AVFrame *m_frame = nullptr;
};

bool StreamDecoder::open(AVCodecID id)
{
    const AVCodec *decoder = id == AV_CODEC_ID_NONE ? nullptr : avcodec_find_decoder(id);
    if (!decoder)
        return false;
    AVCodecContext *context = avcodec_alloc_context3(decoder);
    if (!context)
        return false;
    // One decoding thread per decoder: each decoder already runs on a thread of its own.
    context->thread_count = 1;
    if (avcodec_open2(context, decoder, nullptr) < 0) {
        avcodec_free_context(&context);
        return false;
    }
    m_parser = av_parser_init(id);
    m_packet = av_packet_alloc();
    m_frame = av_frame_alloc();
    // Whichever of the three was allocated stays in its member for the destructor to free; the
    // context is still a local here and has to be freed by hand.
    if (!m_parser || !m_packet || !m_frame) {
        avcodec_free_context(&context);
        return false;
    }
    m_context = context;
    return true;
}

// Hands one packet to the decoder, then drains every picture that is ready. One packet may yield
// no picture or several, because the decoder reorders and delays them. A null packet starts the
// final drain.
bool StreamDecoder::send(const AVPacket *packet, Plevane::CodecModule::Sink sink, void *user)
{
    // A refused packet makes the result false, but the loop still runs, so pictures already
    // waiting in the decoder reach the sink.
    bool ok = avcodec_send_packet(m_context, packet) >= 0;
    for (;;) {
        const int r = avcodec_receive_frame(m_context, m_frame);
        // EAGAIN means the decoder wants more input and EOF that it is fully drained; both are
        // normal ends of the loop.
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
            break;
        if (r < 0) {
            ok = false;
            break;
        }
        // The sink merely borrows the frame: its buffers are released right after the call. A sink
        // that keeps the picture must take its own reference, as holdPicture() does.
        sink(m_frame, user);
        av_frame_unref(m_frame);
    }
    return ok;
}

bool StreamDecoder::decodeUnit(
    const uint8_t *data, size_t length, Plevane::CodecModule::Sink sink, void *user)
{
    // Packet sizes are ints and the padding is added on top, so a length that would overflow that
    // sum is refused before the cast.
    if (!m_context || length == 0 || length > size_t(INT32_MAX) - AV_INPUT_BUFFER_PADDING_SIZE)
        return false;
    if (av_new_packet(m_packet, int(length)) < 0)
        return false;
    // The copy gives the decoder the zeroed padding that av_new_packet() adds behind the data,
    // which the caller's buffer need not have.
    memcpy(m_packet->data, data, length);
    const bool ok = send(m_packet, sink, user);
    av_packet_unref(m_packet);
    return ok;
}

// Takes a piece of the stream cut at any point. The parser collects bytes across calls and gives
// out a unit once it sees where the next begins, so the last unit stays inside it until more bytes
// or flush() arrive.
bool StreamDecoder::decodeBytes(
    const uint8_t *data, size_t length, Plevane::CodecModule::Sink sink, void *user)
{
    if (!m_context)
        return false;
    bool ok = true;
    // The parser reads up to its padding past the end of what it is given.
    std::vector<uint8_t> padded(length + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    std::copy(data, data + length, padded.begin());
    const uint8_t *in = padded.data();
    int left = int(std::min(length, size_t(INT32_MAX)));
    do {
        uint8_t *unit = nullptr;
        int unitSize = 0;
        const int used = av_parser_parse2(
            m_parser, m_context, &unit, &unitSize, in, left, AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
        if (used < 0)
            return false;
        in += used;
        left -= used;
        // decodeUnit() stands left of the && so that it still runs after an earlier unit has
        // failed; one bad unit makes the result false without dropping those behind it.
        if (unitSize > 0)
            ok = decodeUnit(unit, size_t(unitSize), sink, user) && ok;
        // With nothing consumed and nothing produced, another round would be the same, and the
        // loop would never end.
        if (used == 0 && unitSize == 0)
            break;
    } while (left > 0);
    return ok;
}

// Ends the stream in two steps: an empty parse pushes out the unit the parser still holds, then a
// null packet makes the decoder release its delayed pictures. The order matters, since the decoder
// takes no more packets once it is draining.
bool StreamDecoder::flush(Plevane::CodecModule::Sink sink, void *user)
{
    if (!m_context)
        return false;
    uint8_t *unit = nullptr;
    int unitSize = 0;
    av_parser_parse2(
        m_parser, m_context, &unit, &unitSize, nullptr, 0, AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
    bool ok = true;
    if (unitSize > 0)
        ok = decodeUnit(unit, size_t(unitSize), sink, user);
    return send(nullptr, sink, user) && ok;
}

double StreamDecoder::frameRate() const
{
    // Zero stands for an unknown rate, and the test also keeps a zero denominator out of the
    // division. A rate of 30000/1001 gives about 29.97.
    if (!m_context || m_context->framerate.num <= 0 || m_context->framerate.den <= 0)
        return 0;
    return av_q2d(m_context->framerate);
}

struct Converter
{
    SwsContext *scaler = nullptr;
};

// Code 1 opens H.264 and 2 opens H.265; any other code becomes AV_CODEC_ID_NONE, which open()
// refuses, so the caller gets null.
void *openDecoder(int codec)
{
    const AVCodecID id = codec == 1 ? AV_CODEC_ID_H264
        : codec == 2                ? AV_CODEC_ID_HEVC
                                    : AV_CODEC_ID_NONE;
    auto *decoder = new StreamDecoder;
    if (!decoder->open(id)) {
        delete decoder;
        return nullptr;
    }
    return decoder;
}

void closeDecoder(void *decoder)
{
    delete static_cast<StreamDecoder *>(decoder);
}

bool decodeUnit(
    void *decoder, const uint8_t *data, size_t length, Plevane::CodecModule::Sink sink, void *user)
{
    return static_cast<StreamDecoder *>(decoder)->decodeUnit(data, length, sink, user);
}

bool decodeBytes(
    void *decoder, const uint8_t *data, size_t length, Plevane::CodecModule::Sink sink, void *user)
{
    return static_cast<StreamDecoder *>(decoder)->decodeBytes(data, length, sink, user);
}

bool flush(void *decoder, Plevane::CodecModule::Sink sink, void *user)
{
    return static_cast<StreamDecoder *>(decoder)->flush(sink, user);
}

double frameRate(const void *decoder)
{
    return static_cast<const StreamDecoder *>(decoder)->frameRate();
}

// Makes `held` share the picture's buffers without copying pixels, allocating the holder on first
// use. A null picture just empties it. On failure the holder is freed, so the caller must replace
// its pointer with the result each time.
AVFrame *holdPicture(AVFrame *held, const AVFrame *picture)
{
    if (!held)
        held = av_frame_alloc();
    if (!held)
        return nullptr;
    av_frame_unref(held);
    if (picture && av_frame_ref(held, picture) < 0) {
        av_frame_free(&held);
        return nullptr;
    }
    return held;
}

void freePicture(AVFrame *picture)
{
    av_frame_free(&picture);
}

void pictureSize(const AVFrame *picture, int *width, int *height)
{
    *width = picture ? picture->width : 0;
    *height = picture ? picture->height : 0;
}

void *newConverter()
{
    return new Converter;
}

void freeConverter(void *converter)
{
    auto *c = static_cast<Converter *>(converter);
    if (c)
        sws_freeContext(c->scaler);
    delete c;
}

// Scales the picture to the given size, or keeps its own size when either dimension is not
// positive. A null image means failure.
QImage convert(void *converter, const AVFrame *picture, int width, int height)
{
    auto *c = static_cast<Converter *>(converter);
    if (!c || !picture || picture->width <= 0 || picture->height <= 0)
        return {};
    if (width <= 0 || height <= 0) {
        width = picture->width;
        height = picture->height;
    }
    // The context is reused while sizes and format stay the same; otherwise the old one is freed
    // and a new one returned, so the result must replace the stored pointer even when it is null.
    c->scaler = sws_getCachedContext(c->scaler, picture->width, picture->height,
        AVPixelFormat(picture->format), width, height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr,
        nullptr, nullptr);
    if (!c->scaler)
        return {};
    // BGRA in memory is 0xAARRGGBB in a little-endian word: QImage's RGB32 with opaque alpha.
    // The scaler writes whole vector blocks, past the last pixel of a line whose width is not a
    // multiple of them: lines are padded to 64 bytes and one spare line follows.
    const int stride = FFALIGN(width * 4, 64);
    auto *pixels = static_cast<uint8_t *>(av_mallocz(size_t(stride) * size_t(height + 1)));
    if (!pixels)
        return {};
    // The image now owns the buffer and frees it with av_free() when its last copy goes, which
    // also covers the failing return below.
    QImage image(pixels, width, height, stride, QImage::Format_RGB32, av_free, pixels);
    uint8_t *planes[4] = { pixels, nullptr, nullptr, nullptr };
    int strides[4] = { stride, 0, 0, 0 };
    if (sws_scale(c->scaler, picture->data, picture->linesize, 0, picture->height, planes, strides)
        <= 0)
        return {};
    return image;
}

// The entries are matched by position, so their order must follow the fields of
// Plevane::CodecModule.
const Plevane::CodecModule kTable = {
    Plevane::kCodecModuleVersion,
    openDecoder,
    closeDecoder,
    decodeUnit,
    decodeBytes,
    flush,
    frameRate,
    holdPicture,
    freePicture,
    pictureSize,
    newConverter,
    freeConverter,
    convert,
};

} // namespace

// C linkage and default visibility keep this name findable in the built library. The log level set
// here applies to libav in the whole process.
extern "C" __attribute__((visibility("default"))) const Plevane::CodecModule *PlevaneCodecModule(
    void)
{
    // Broken input is reported through player messages; libavcodec's own lines would only flood
    // standard error.
    av_log_set_level(AV_LOG_QUIET);
    return &kTable;
}
