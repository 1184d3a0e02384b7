#pragma once
// Decoders of the codec-output layer. A decoder belongs to a codec context (Torvane) and is known
// by the context's address: the layer copies what it needs (display-module id, mode, header or
// file name) when the decoder opens and never reads the context again. Closing forgets the
// address, so a context allocated later at the same address starts clean.
//
// A context is served only when its display-module id is registered (RegisterPlevaneLibrary).
// Modes of CODEC_CONTEXT::mode:
//   1 file play: media holds the path of an Annex B file (codec from its first NAL header); the
//     file plays at the stream's frame rate (25 pictures a second when the stream does not say).
//   2 frames: each DtInputData carries one access unit (Annex B); the codec is byte 9 of the media
//     header (0x60 H.264, 0x96 H.265), the context's or, when that names none, the frame's.
//   3 byte stream: DtInputData carries bytes cut anywhere; pictures are found by the parser, and
//     an access unit is complete once the next one starts (the stream's last picture comes out
//     when more bytes follow).
//
// Threads: each started decoder decodes on a thread of its own behind a bounded queue.
// DtInputData copies the frame and, when the queue is full, waits for room (at most 30 s): no
// frame is dropped silently. Every callback of a decoder runs on its thread, except the
// video-draw callback, which runs on the GUI thread while the play window paints. Nothing in the
// layer waits for the GUI thread.
//
// Stopping (DtStopPlay, DtCloseCodecObject): no callback of the decoder starts after the call
// returns. Neither waits for a callback that is running, which may call any call of the layer,
// its own decoder's stop and close included; the thread ends by itself and ReleasePlevane joins
// it. Every call is safe on a context whose open or start failed, on one never opened and on null
// (-1).
//
// Files the layer writes (snapshots, captures, recordings) are created exclusively: an existing
// file is never overwritten, the call answers negative instead.

#include "plevaneglobal.h"
#include "torvane.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Results beyond -1 (failure).
enum PlevaneResult {
    PLEVANE_OK = 0,
    PLEVANE_ERROR = -1, // no such decoder, bad argument, layer not started, file not written
    PLEVANE_NO_SOUND = -2, // the streams carry no sound
};

// Player messages: (message, value, user).
enum PlevaneMessage {
    PLEVANE_MSG_FIRST_PICTURE = 1, // value: width << 16 | height
    PLEVANE_MSG_DECODE_ERROR = 2, // value: decode errors so far; the next key frame recovers
    PLEVANE_MSG_END_OF_FILE = 3, // file play reached the end (value 0)
};

// Pixel formats of a picture record.
enum PlevanePictureFormat {
    PLEVANE_PICTURE_NONE = 0, // no pixels: data is null
    PLEVANE_PICTURE_RGB32
    = 1, // 32 bits a pixel, 0xffRRGGBB in native byte order (QImage::Format_RGB32)
};

// A decoded picture, handed to the decoded-frame callback as its value; valid for the call only.
typedef struct PLEVANE_PICTURE
{
    int32_t width; // of the pixels handed over (the scaled size when one was asked for)
    int32_t height;
    int32_t stride; // bytes a line
    int32_t format; // PlevanePictureFormat
    const uint8_t *data;
    int64_t number; // 1 for the decoder's first picture
} PLEVANE_PICTURE;

typedef int (*PlevaneMessageCallback)(int message, int value, void *user);
// Decoded frames: value is a PLEVANE_PICTURE *. Video draw: value is the QPainter * painting
// over the picture in the play window.
typedef int (*PlevaneValueCallback)(intptr_t value, void *user);
// File play position in per mille of the file.
typedef int (*PlevanePositionCallback)(int position, void *user);

// Opens a decoder for the context: 0; -1 when the module id is not registered, the mode is not
// 1 to 3, the context already has one (or a recorder), or the layer is not started.
PLEVANE_EXPORT int DtOpenCodecObject(CODEC_CONTEXT *codec);
// Starts the decoder's thread, drawing into the window context's play window when it has one (a
// null window, or one without play window, plays without drawing). File play checks that the
// file opens. 0 or -1.
PLEVANE_EXPORT int DtStartPlay(CODEC_CONTEXT *codec, WINDOW_CONTEXT *window);
// Stops playing (and drawing in the window the decoder started with; the window argument is not
// needed and may be null). 0, or -1 when no decoder plays on the context.
PLEVANE_EXPORT int DtStopPlay(CODEC_CONTEXT *codec, WINDOW_CONTEXT *window);
// Closes the context's decoder, stopping it first: 0, or -1 when there is none.
PLEVANE_EXPORT int DtCloseCodecObject(CODEC_CONTEXT *codec);
// Queues a copy of the frame's data (modes 2 and 3): 0, or -1 when the decoder does not play,
// the frame is empty or the queue had no room within 30 s.
PLEVANE_EXPORT int DtInputData(CODEC_CONTEXT *codec, DT_FRAME_INFO *frame);

// Callback setters: the new callback applies from the next picture; null stops it. 0 or -1.
PLEVANE_EXPORT int DtSetPlayerMessageCallback(
    CODEC_CONTEXT *codec, PlevaneMessageCallback callback, void *user);
// s1: 0 no pixels, 1 RGB32; s2, s3: the size to scale to (1 to 8192 each), 0 (both) for the
// decoded size. Other values: -1.
PLEVANE_EXPORT int DtSetCodecCallback(
    CODEC_CONTEXT *codec, int s1, int s2, int s3, PlevaneValueCallback callback, void *user);
PLEVANE_EXPORT int DtSetVideoDrawCallback(
    CODEC_CONTEXT *codec, PlevaneValueCallback callback, void *user);
PLEVANE_EXPORT int DtSetPlayerPositionCallback(
    CODEC_CONTEXT *codec, PlevanePositionCallback callback, void *user);

// Size of the last decoded picture (0, 0 before the first): 0 or -1.
PLEVANE_EXPORT int DtGetVideoSize(CODEC_CONTEXT *codec, int *width, int *height);
// p: null for the whole picture, else four ints (x, y, width, height) of the source rectangle the
// play window shows. 0 or -1 (an empty rectangle).
PLEVANE_EXPORT int DtShowRect(CODEC_CONTEXT *codec, intptr_t p);
// Writes the last decoded picture as PNG to the path p1 (a char *); p2 must be 0. 0 or -1.
PLEVANE_EXPORT int DtSnapshot(CODEC_CONTEXT *codec, intptr_t p1, intptr_t p2);
// Asks the decoder's play window to paint again: 0 or -1.
PLEVANE_EXPORT int DtRefreshWindow(CODEC_CONTEXT *codec);
// Our streams carry no sound: -2 on a decoder, -1 without one.
PLEVANE_EXPORT int DtOpenSound(CODEC_CONTEXT *codec);
PLEVANE_EXPORT int DtCloseSound(CODEC_CONTEXT *codec);
// Writes the first picture of the Annex B file to "<file>.png". The context only names the
// display module (it must be registered). 0 or -1.
PLEVANE_EXPORT int DtSnapshotFromFile(CODEC_CONTEXT *codec, const char *file);
// The control record of a playback: the int at byte 72 is the command (1 pause, 2 resume, 3 speed
// with the percent, 1 to 1600, in the int at byte 76). 0, or -1 for another command or no decoder.
PLEVANE_EXPORT int DtPlayerCtrl(CODEC_CONTEXT *codec, const void *control);

// ---- Local recording: raw Annex B frames into DT_RECORD_PARAM's path ----
//
// The path must end with a NUL within its 1,024 bytes; the file is created exclusively (a missing
// folder or an existing file: -1).

// A recorder on the context (which then holds no decoder): 0 or -1. A recorder whose file could
// not be made stays until closed and answers -1 to every frame.
PLEVANE_EXPORT int DtCreateRecordObject(CODEC_CONTEXT *codec, const DT_RECORD_PARAM *params);
// Appends the frame's data: 0, or -1 (no recorder, no file, a write failed).
PLEVANE_EXPORT int DtInputRecordData(CODEC_CONTEXT *codec, DT_FRAME_INFO *frame);
PLEVANE_EXPORT int DtCloseRecordObject(CODEC_CONTEXT *codec);
// Records what a decoder of mode 2 or 3 is given, from the next key frame on; a key frame that
// does not carry its own parameter sets is preceded by those given since the start. Stopping the
// decoder ends the recording. 0 or -1 (no decoder, a recording already running, the file not
// made).
PLEVANE_EXPORT int DtStartRecord(CODEC_CONTEXT *codec, const DT_RECORD_PARAM *params);
// Ends the decoder's recording: 0, or -1 when none runs.
PLEVANE_EXPORT int DtStopRecord(CODEC_CONTEXT *codec);

#ifdef __cplusplus
}
#endif
