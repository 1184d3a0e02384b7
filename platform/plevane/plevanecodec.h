#pragma once
// Decoders of the codec-output layer. A decoder belongs to a codec context (Torvane).

#include "plevaneglobal.h"
#include "torvane.h"

#ifdef __cplusplus
extern "C" {
#endif

// Stops playing the context's decoder (and drawing in the window context, which may be null).
// 0, or -1 when no decoder plays on the context: a context never opened, one that failed to
// open, a recorder's context or null are all safe.
PLEVANE_EXPORT int DtStopPlay(CODEC_CONTEXT *codec, WINDOW_CONTEXT *window);
// Closes the context's decoder: 0, or -1 when there is none (safe on any context, as above).
PLEVANE_EXPORT int DtCloseCodecObject(CODEC_CONTEXT *codec);

#ifdef __cplusplus
}
#endif
