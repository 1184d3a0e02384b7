#pragma once
// Contexts shared between the SDK and the network-access and codec-output layers. Each is
// allocated and freed here, exactly once; the layers copy what they need inside the call that
// receives a context and never keep the pointer.

#include "dtrecords.h"

#include <cstdint>

#if defined(TORVANE_BUILD)
#define TORVANE_EXPORT __attribute__((visibility("default")))
#else
#define TORVANE_EXPORT
#endif

extern "C" {

typedef struct DEVICE_CONTEXT {
    uintptr_t deviceWord; // unique per allocation (never reused in a process): names the connection
    int32_t moduleId; // access module, written by the SDK
    int32_t reserved[2];
    int32_t recordCount;
    DT_DEVICE_PARAM *records; // the context's own copy of the device records
} DEVICE_CONTEXT;

typedef struct CHANNEL_CONTEXT {
    uintptr_t deviceWord;
    int32_t channel;
    int32_t streamKind;
} CHANNEL_CONTEXT;

typedef struct CODEC_CONTEXT {
    int32_t reserved0;
    int32_t displayModuleId;
    int32_t reserved1[3];
    int32_t mode; // 1 file, 2 stream, 3 special stream
    char media[260]; // the 32-byte media header, or the file name for file play
} CODEC_CONTEXT;

typedef struct WINDOW_CONTEXT {
    int32_t reserved0;
    int32_t displayModuleId;
    uintptr_t nativeWindow;
} WINDOW_CONTEXT;

TORVANE_EXPORT DEVICE_CONTEXT *Alloc_DEVICE_CONTEXT(const DT_DEVICE_PARAM *devices, int count);
TORVANE_EXPORT void Free_DEVICE_CONTEXT(DEVICE_CONTEXT *context);
TORVANE_EXPORT CHANNEL_CONTEXT *Alloc_CHANNEL_CONTEXT(uintptr_t deviceWord, int channel, int kind);
TORVANE_EXPORT void Free_CHANNEL_CONTEXT(CHANNEL_CONTEXT *context);
TORVANE_EXPORT CODEC_CONTEXT *Alloc_CODEC_CONTEXT(void);
TORVANE_EXPORT void Free_CODEC_CONTEXT(CODEC_CONTEXT *context);
TORVANE_EXPORT WINDOW_CONTEXT *Alloc_WINDOW_CONTEXT(uintptr_t nativeWindow);
TORVANE_EXPORT void Free_WINDOW_CONTEXT(WINDOW_CONTEXT *context);

// Contexts allocated and not yet freed, of every kind: tests assert it returns to 0.
TORVANE_EXPORT int Torvane_LiveContexts(void);
}
