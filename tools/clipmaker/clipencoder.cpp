/*
 * Draws repeatable test pictures, encodes them as H.264 or H.265 through libavcodec, and checks
 * the resulting clip unit by unit. encodeClip draws one picture per index, converts it to YUV
 * 4:2:0, sends it to the encoder and collects the packets that are ready; a null frame at the end
 * flushes the rest. checkClip works only from the finished clip and the spec, so it can also judge
 * a clip loaded from disk. Both stop at the first failure and return false, with the reason in the
 * error string if the caller gave one.
 */
#include "clipencoder.h"

#include <QPainter>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <memory>

namespace {

// Returns false in every case, so a caller can report and leave in one statement. The error
// pointer may be null, and then the reason is dropped.
bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

// These deleters let encodeClip return early at any point without leaking. The libav free
// functions take the address of a pointer and null it; here that is the deleter's own parameter.
struct CodecContextDeleter
{
    void operator()(AVCodecContext *context) const { avcodec_free_context(&context); }
};
struct FrameDeleter
{
    void operator()(AVFrame *frame) const { av_frame_free(&frame); }
};
struct PacketDeleter
{
    void operator()(AVPacket *packet) const { av_packet_free(&packet); }
};
struct ScaleDeleter
{
    // Unlike the other three, this function takes the pointer itself.
    void operator()(SwsContext *context) const { sws_freeContext(context); }
};

QString avText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    // For a code it doesn't know av_strerror still writes a generic message, so its result can be
    // ignored.
    av_strerror(code, text, sizeof text);
    return QString::fromLatin1(text);
}

// H.264 unit types
constexpr int H264Idr = 5;
constexpr int H264Sps = 7;
constexpr int H264Pps = 8;
// H.265 unit types
constexpr int H265IdrFirst = 19; // IDR_W_RADL
constexpr int H265IdrLast = 20; // IDR_N_LP
constexpr int H265Vps = 32;
constexpr int H265Sps = 33;
constexpr int H265Pps = 34;

} // namespace

namespace ClipPicture {

// The index must be 0 to QuadrantCount - 1, as it goes into the table unchecked.
QRgb quadrantColour(int quadrant)
{
    // Saturated but inside the video range, so they survive 4:2:0 and limited-range YUV.
    static constexpr QRgb Colours[QuadrantCount]
        = { 0xffc82828, 0xff28b43c, 0xff283cc8, 0xffdcc828 };
    return Colours[quadrant];
}

QPoint quadrantCentre(int quadrant, QSize size)
{
    // Quadrants count row by row. In a 320 x 240 picture quadrant 3 has column 1 and row 1, so its
    // centre is (80 + 160, 60 + 120) = (240, 180).
    const int column = quadrant % 2;
    const int row = quadrant / 2;
    return QPoint(
        size.width() / 4 + column * size.width() / 2, size.height() / 4 + row * size.height() / 2);
}

QImage frame(int index, QSize size)
{
    // A new QImage has undefined pixels; the four rectangles together must cover all of it. The
    // right column and bottom row therefore take the odd pixel: a width of 321 splits into 160 and
    // 161.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    const int halfWidth = size.width() / 2;
    const int halfHeight = size.height() / 2;
    for (int quadrant = 0; quadrant < QuadrantCount; ++quadrant) {
        const int column = quadrant % 2;
        const int row = quadrant / 2;
        painter.fillRect(column * halfWidth, row * halfHeight,
            column ? size.width() - halfWidth : halfWidth,
            row ? size.height() - halfHeight : halfHeight,
            QColor::fromRgb(quadrantColour(quadrant)));
    }
    // The bar spans a sixteenth of the height around the middle and moves by a fortieth of the
    // width per frame: the quadrant centres, a quarter of the height away, never see it.
    const int barHeight = qMax(2, size.height() / 16);
    // The lower limits here keep the bar visible and moving in very small pictures, where the
    // divisions would give 0.
    const int barWidth = qMax(2, size.width() / 10);
    const int step = qMax(1, size.width() / 40);
    // The bar starts again at the left when it passes the edge. At a width of 320 the step is 8,
    // so frame 39 draws it at 312, cut off by the edge, and frame 40 at 0 again. The width must
    // not be 0.
    const int x = (index * step) % size.width();
    painter.fillRect(
        x, halfHeight - barHeight / 2, barWidth, barHeight, QColor::fromRgb(BarColour));
    painter.end();
    return image;
}

namespace {

// A small deterministic hash, so that the camera-like pictures are the same on every run.
quint32 mix(quint32 value)
{
    // Each step can be undone, so different inputs never give the same result. An input of 0 stays
    // 0.
    value ^= value >> 16;
    value *= 0x7feb352dU;
    value ^= value >> 15;
    value *= 0x846ca68bU;
    value ^= value >> 16;
    return value;
}

int clampLevel(int level)
{
    // qRgb keeps only the low eight bits of a channel, so without the clamp a bright 255 + 6 would
    // wrap round to 5.
    return level < 0 ? 0 : (level > 255 ? 255 : level);
}

// Adds `noise(x, y)` levels to every channel of every pixel.
template<class Noise>
void addNoise(QImage &image, Noise noise)
{
    for (int y = 0; y < image.height(); ++y) {
        // The cast needs a format with 32 bits per pixel, which both callers provide.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // One value serves all three channels, so the noise changes the brightness and, apart
            // from clamping, not the tint.
            const int n = noise(x, y);
            const QRgb p = line[x];
            line[x] = qRgb(
                clampLevel(qRed(p) + n), clampLevel(qGreen(p) + n), clampLevel(qBlue(p) + n));
        }
    }
}

} // namespace

// Depends on the size alone, so it is drawn once per clip and handed to every cameraFrame call as
// the part that stands still.
QImage cameraScene(QSize size)
{
    // Coarse shading: a grid of random grey-green levels, one per 16 x 16 pixels, smoothed up.
    const QSize coarse((size.width() + 15) / 16, (size.height() + 15) / 16);
    // The grid is rounded up so that a partial block at the edge gets its own cell: 320 x 240
    // gives 20 x 15 cells, and a width of 330 gives 21.
    QImage shading(coarse, QImage::Format_RGB32);
    for (int y = 0; y < coarse.height(); ++y) {
        for (int x = 0; x < coarse.width(); ++x) {
            const quint32 h = mix(quint32(y * coarse.width() + x) * 2654435761U);
            // Levels run from 60 to 199. Green then differs by -10 to +19 and blue by 0 to -29,
            // each taken from higher bits of the same hash.
            const int level = 60 + int(h % 140);
            shading.setPixel(x, y,
                qRgb(level, clampLevel(level + int(h >> 8) % 30 - 10),
                    clampLevel(level - int(h >> 16) % 30)));
        }
    }
    // Smooth scaling may return another pixel format, so the result is converted back to the one
    // that addNoise and the encoder's input expect.
    QImage scene = shading.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_RGB32);
    // Fine grain that does not move: the texture of walls and road.
    addNoise(scene, [](int x, int y) { return int(mix(quint32(y) << 16 ^ quint32(x)) % 13) - 6; });
    return scene;
}

QImage cameraFrame(int index, const QImage &scene)
{
    // Each frame starts from its own copy, so objects and noise don't build up in the scene from
    // one frame to the next.
    QImage image = scene.copy();
    const QSize size = image.size();
    {
        // The inner block ends the painter before addNoise writes to the pixels directly.
        QPainter painter(&image);
        // Three objects crossing at different heights and speeds, each with its own pattern.
        for (int object = 0; object < 3; ++object) {
            // Later objects are smaller and faster. At 320 x 240 they measure 53 x 60, 40 x 48 and
            // 32 x 40 and move 2, 4 and 6 pixels per frame.
            const int w = size.width() / (6 + 2 * object);
            const int h = size.height() / (4 + object);
            const int step = (object + 1) * qMax(1, size.width() / 160);
            // The position runs from -w to width - 1, so an object slides in from the left and out
            // at the right before it repeats. Object 1 in frame 0 at width 320: 106 % 360 - 40 =
            // 66.
            const int x = (index * step + object * size.width() / 3) % (size.width() + w) - w;
            const int y = size.height() / 8 + object * size.height() / 4;
            painter.fillRect(x, y, w, h,
                QBrush(QColor::fromHsv((object * 110 + 20) % 360, 140, 200),
                    object == 1 ? Qt::Dense3Pattern : Qt::DiagCrossPattern));
            painter.fillRect(x + w / 4, y + h / 4, w / 2, h / 2,
                QColor::fromHsv((object * 110 + 200) % 360, 90, 120));
        }
    }
    // The sensor's noise, new on every picture.
    const quint32 seed = mix(quint32(index) + 1) << 8;
    addNoise(image, [seed](int x, int y) {
        return int(mix(seed ^ (quint32(y) << 20) ^ (quint32(x) * 2246822519U)) % 7) - 3;
    });
    return image;
}

} // namespace ClipPicture

// The spec's keyInterval must not be 0, because frame indices are taken modulo it. On failure the
// caller's clip is left as it was.
bool encodeClip(const ClipSpec &spec, MediaClip &clip, QString *error)
{
    const bool h265 = spec.codec == MediaClip::Codec::H265;
    const char *encoderName = h265 ? "libx265" : "libx264";
    // Looked up by name, not by codec id, because the option strings set below belong to exactly
    // these two libraries.
    const AVCodec *encoder = avcodec_find_encoder_by_name(encoderName);
    if (!encoder)
        return fail(
            error, QStringLiteral("libavcodec has no %1 encoder").arg(QLatin1String(encoderName)));
    std::unique_ptr<AVCodecContext, CodecContextDeleter> context(avcodec_alloc_context3(encoder));
    if (!context)
        return fail(error, QStringLiteral("out of memory"));
    context->width = spec.size.width();
    context->height = spec.size.height();
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick is one frame, so the picture's index can serve as its timestamp.
    context->time_base = AVRational { 1, spec.fps };
    context->framerate = AVRational { spec.fps, 1 };
    context->gop_size = spec.keyInterval;
    // Without B-frames the packets come out in picture order, so entry n of the frame list is
    // picture n.
    context->max_b_frames = 0;
    // One encoder thread: the build runs beside other work, and a single frame thread keeps
    // every packet out as soon as its picture is in.
    context->thread_count = 1;
    const bool constantRate = spec.bitRate > 0;
    if (constantRate) {
        context->bit_rate = spec.bitRate;
        context->rc_max_rate = spec.bitRate;
        // The buffer is counted in bits, so the same number as the rate makes it one second long.
        context->rc_buffer_size = spec.bitRate;
        if (h265)
            av_opt_set(context->priv_data, "preset", "veryfast", 0);
    }
    const QByteArray keyInterval = QByteArray::number(spec.keyInterval);
    // No global header: the encoder repeats the parameter sets in front of every key frame.
    if (h265) {
        // Equal maximum and minimum intervals with scene-cut detection off leave the encoder no
        // key frames of its own choosing. The private options must be set before avcodec_open2,
        // which reads them.
        const QByteArray params = "keyint=" + keyInterval + ":min-keyint=" + keyInterval
            + ":scenecut=0:bframes=0:open-gop=0:repeat-headers=1:slices=1:frame-threads=1"
              ":pools=none:log-level=error";
        av_opt_set(context->priv_data, "x265-params", params.constData(), 0);
    } else {
        const QByteArray params = "keyint=" + keyInterval + ":min-keyint=" + keyInterval
            + ":scenecut=0:bframes=0:slices=1:sliced-threads=0:threads=1:repeat-headers=1";
        av_opt_set(context->priv_data, "x264-params", params.constData(), 0);
        av_opt_set(context->priv_data, "preset", "veryfast", 0);
    }
    int result = avcodec_open2(context.get(), encoder, nullptr);
    if (result < 0)
        return fail(error,
            QStringLiteral("cannot open %1: %2").arg(QLatin1String(encoderName), avText(result)));

    std::unique_ptr<AVFrame, FrameDeleter> picture(av_frame_alloc());
    std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
    if (!picture || !packet)
        return fail(error, QStringLiteral("out of memory"));
    picture->format = AV_PIX_FMT_YUV420P;
    picture->width = spec.size.width();
    picture->height = spec.size.height();
    // The format and size must already be set, as they decide how much is allocated.
    if ((result = av_frame_get_buffer(picture.get(), 0)) < 0)
        return fail(error, avText(result));
    // Both sizes are equal, so only the pixel format changes. BGRA is how Format_RGB32 lies in
    // memory on a little-endian machine.
    std::unique_ptr<SwsContext, ScaleDeleter> scale(
        sws_getContext(spec.size.width(), spec.size.height(), AV_PIX_FMT_BGRA, spec.size.width(),
            spec.size.height(), AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr));
    if (!scale)
        return fail(error, QStringLiteral("cannot convert the picture to YUV"));

    const bool camera = spec.content == ClipSpec::Content::CameraLike;
    const QImage scene = camera ? ClipPicture::cameraScene(spec.size) : QImage();
    QList<MediaClip::Frame> frames;
    // Takes every packet that is ready. EAGAIN means the encoder wants another picture and EOF
    // that the flush is complete, so both end the loop as success.
    auto drain = [&]() -> bool {
        for (;;) {
            const int received = avcodec_receive_packet(context.get(), packet.get());
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
                return true;
            if (received < 0)
                return fail(error, avText(received));
            // The bytes are copied into the list before the packet is released, as the same packet
            // object is filled again in the next round.
            frames.append({ QByteArray(reinterpret_cast<const char *>(packet->data), packet->size),
                (packet->flags & AV_PKT_FLAG_KEY) != 0 });
            av_packet_unref(packet.get());
        }
    };
    for (int index = 0; index < spec.frames; ++index) {
        const QImage source = camera ? ClipPicture::cameraFrame(index, scene)
                                     : ClipPicture::frame(index, spec.size);
        // The encoder may still hold a reference to the last picture's buffer. In that case this
        // call gives the frame a new one, so that writing the next picture doesn't alter the one
        // before.
        if ((result = av_frame_make_writable(picture.get())) < 0)
            return fail(error, avText(result));
        const uint8_t *sourcePlanes[1] = { source.constBits() };
        const int sourceStrides[1] = { int(source.bytesPerLine()) };
        sws_scale(scale.get(), sourcePlanes, sourceStrides, 0, spec.size.height(), picture->data,
            picture->linesize);
        picture->pts = index;
        // The key frames are where the caller asks, whatever the encoder would choose.
        picture->pict_type
            = index % spec.keyInterval == 0 ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
        picture->flags = 0;
        if ((result = avcodec_send_frame(context.get(), picture.get())) < 0)
            return fail(error, avText(result));
        if (!drain())
            return false;
    }
    // A null frame tells the encoder that no more pictures follow, so it gives out whatever it
    // still holds.
    if ((result = avcodec_send_frame(context.get(), nullptr)) < 0)
        return fail(error, avText(result));
    if (!drain())
        return false;
    clip = MediaClip(frames);
    return true;
}

// Count, codec and picture size come first; the loop then compares each frame with what its index
// demands.
bool checkClip(const ClipSpec &spec, const MediaClip &clip, QString *error)
{
    if (clip.frameCount() != spec.frames)
        return fail(error,
            QStringLiteral("%1 frames instead of %2").arg(clip.frameCount()).arg(spec.frames));
    if (clip.codec() != spec.codec)
        return fail(error,
            QStringLiteral("the stream does not start as %1")
                .arg(MediaClip::codecName(spec.codec)));
    if (clip.pictureSize() != spec.size)
        return fail(error,
            QStringLiteral("the parameter sets do not give %1x%2")
                .arg(spec.size.width())
                .arg(spec.size.height()));
    const bool h265 = spec.codec == MediaClip::Codec::H265;
    // The order matters: a key frame's first units must match this list exactly.
    const QList<int> leading
        = h265 ? QList<int> { H265Vps, H265Sps, H265Pps } : QList<int> { H264Sps, H264Pps };
    for (int index = 0; index < clip.frameCount(); ++index) {
        const MediaClip::Frame &frame = clip.frame(index);
        const bool wantKey = index % spec.keyInterval == 0;
        const QList<MediaClip::Unit> units = MediaClip::units(frame.data, spec.codec);
        // An offset other than 0 would mean stray bytes in front of the first start code.
        if (units.isEmpty() || units.first().offset != 0)
            return fail(
                error, QStringLiteral("frame %1 does not start with a start code").arg(index));
        QList<int> types;
        for (const MediaClip::Unit &unit : units)
            types.append(unit.type);
        bool idr = false;
        bool parameterSets = false;
        // An H.264 key frame with types 7, 8, 5 sets both flags, and a frame holding only type 1
        // sets neither. One parameter set is enough for the second flag, so a lone one in an
        // ordinary frame is also caught.
        for (const int type : types) {
            idr = idr || (h265 ? type >= H265IdrFirst && type <= H265IdrLast : type == H264Idr);
            parameterSets = parameterSets || leading.contains(type);
        }
        // The stored flag and the units in the data are compared with the index separately, so
        // they cannot be wrong together unnoticed.
        if (frame.key != wantKey)
            return fail(error,
                QStringLiteral("frame %1 is %2 flagged as a key frame")
                    .arg(index)
                    .arg(frame.key ? QString() : QStringLiteral("not ")));
        if (idr != wantKey || parameterSets != wantKey)
            return fail(error,
                QStringLiteral(
                    "frame %1: IDR picture or parameter sets where none belong, or missing")
                    .arg(index));
        // Only the front of the list is compared, so other units may stand between the parameter
        // sets and the picture. A frame with too few units gives a shorter list and fails too.
        if (wantKey && types.mid(0, leading.size()) != leading)
            return fail(
                error, QStringLiteral("key frame %1 is not led by its parameter sets").arg(index));
        // The gate of a recorder recognises an H.265 key frame by a VPS behind a 4-byte start code.
        if (wantKey && h265 && units.first().startCode != 4)
            return fail(
                error, QStringLiteral("key frame %1: the VPS has a 3-byte start code").arg(index));
    }
    return true;
}
