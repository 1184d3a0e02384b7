#pragma once
// The codec module: the one part of the codec-output layer that uses libavcodec, libavutil and
// libswscale. It is a shared module of its own (libPlevaneCodec.so, next to libPlevane.so), opened
// on the first call that decodes, so that a program linking the layer does not load the codec
// libraries at its start. The module hands out one table of functions; the layer calls nothing
// else in it and never unloads it.
//
// Pictures are the module's reference-counted frames, opaque to the layer (AVFrame is only
// declared here). Decoders and converters are opaque handles; each is used by one thread at a
// time.

#include <QImage>

#include <cstddef>
#include <cstdint>

struct AVFrame;

namespace Plevane {

// Raised whenever the table changes; the layer refuses a module of another version.
constexpr int kCodecModuleVersion = 1;

// The module's file name; it lies next to libPlevane.so.
constexpr const char kCodecModuleFile[] = "libPlevaneCodec.so";
// The exported function that returns the table.
constexpr const char kCodecModuleEntry[] = "PlevaneCodecModule";

struct CodecModule
{
    int version;

    // A picture sink: called for each decoded picture, valid for the call only.
    using Sink = void (*)(const AVFrame *picture, void *user);

    // A decoder of the codec (1 H.264, 2 H.265, as Plevane::Codec), or null when it cannot open.
    void *(*openDecoder)(int codec);
    void (*closeDecoder)(void *decoder);
    // One access unit; false when libavcodec refused data.
    bool (*decodeUnit)(void *decoder, const uint8_t *data, size_t length, Sink sink, void *user);
    // Bytes cut anywhere, through the parser.
    bool (*decodeBytes)(void *decoder, const uint8_t *data, size_t length, Sink sink, void *user);
    // The pictures still held back at the end of the stream.
    bool (*flush)(void *decoder, Sink sink, void *user);
    // Frames a second the stream states, or 0.
    double (*frameRate)(const void *decoder);

    // Makes `held` (allocated when null) a new reference to the picture: `held`, or null when no
    // frame could be allocated. A null picture only allocates.
    AVFrame *(*holdPicture)(AVFrame *held, const AVFrame *picture);
    // Drops the reference and frees the frame (null: nothing).
    void (*freePicture)(AVFrame *picture);
    // The picture's size in pixels.
    void (*pictureSize)(const AVFrame *picture, int *width, int *height);

    // A converter to RGB32 keeping its scaler between calls, or null.
    void *(*newConverter)();
    void (*freeConverter)(void *converter);
    // The picture as RGB32 at width x height (0, 0: as decoded); a null image when it fails.
    QImage (*convert)(void *converter, const AVFrame *picture, int width, int height);
};

// The module's table, loading the module on the first call: null when it cannot be loaded (the
// reason is logged once through the log layer, and every later call answers null at once).
// Safe from any thread.
const CodecModule *codecModule();

} // namespace Plevane

// What the module exports.
extern "C" typedef const Plevane::CodecModule *(*PlevaneCodecModuleEntry)(void);
