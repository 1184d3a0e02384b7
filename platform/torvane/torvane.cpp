/*
 * Allocates and frees the context structs, zero-filled and counted while they live. Each Alloc
 * function returns null when memory runs out and counts a context only on success; its matching
 * Free accepts null and takes the count back. Only a device context owns further memory, its copy
 * of the caller's records.
 */
#include "torvane.h"

#include <atomic>
#include <cstring>
#include <new>

namespace {

std::atomic<int> g_liveContexts { 0 };

// Device words name connections in the network layer, which may outlive a context whose
// address the allocator hands out again: so a word is never given twice in a process.
std::atomic<uintptr_t> g_lastDeviceWord { 0 };

template<typename Context>
Context *allocZeroed()
{
    Context *context = new (std::nothrow) Context;
    if (!context)
        return nullptr;
    // Fields that an Alloc function leaves unset therefore read as zero; this holds only while the
    // contexts stay plain data.
    std::memset(context, 0, sizeof(Context));
    g_liveContexts.fetch_add(1);
    return context;
}

template<typename Context>
void freeContext(Context *context)
{
    if (!context)
        return;
    delete context;
    g_liveContexts.fetch_sub(1);
}

} // namespace

extern "C" {

DEVICE_CONTEXT *Alloc_DEVICE_CONTEXT(const DT_DEVICE_PARAM *devices, int count)
{
    if (!devices || count < 1)
        return nullptr;
    DT_DEVICE_PARAM *records = new (std::nothrow) DT_DEVICE_PARAM[static_cast<size_t>(count)];
    if (!records)
        return nullptr;
    // Both allocations come before the copy and the device word, so a failure leaves nothing
    // behind and uses up no word.
    DEVICE_CONTEXT *context = allocZeroed<DEVICE_CONTEXT>();
    if (!context) {
        delete[] records;
        return nullptr;
    }
    std::memcpy(records, devices, sizeof(DT_DEVICE_PARAM) * static_cast<size_t>(count));
    // fetch_add returns the old value, so the first context gets word 1 and the second 2.
    context->deviceWord = g_lastDeviceWord.fetch_add(1) + 1;
    context->recordCount = count;
    context->records = records;
    return context;
}

void Free_DEVICE_CONTEXT(DEVICE_CONTEXT *context)
{
    // The records are reached through the context, so they go first.
    if (context)
        delete[] context->records;
    freeContext(context);
}

CHANNEL_CONTEXT *Alloc_CHANNEL_CONTEXT(uintptr_t deviceWord, int channel, int kind)
{
    CHANNEL_CONTEXT *context = allocZeroed<CHANNEL_CONTEXT>();
    if (context) {
        context->deviceWord = deviceWord;
        context->channel = channel;
        context->streamKind = kind;
    }
    return context;
}

void Free_CHANNEL_CONTEXT(CHANNEL_CONTEXT *context)
{
    freeContext(context);
}

CODEC_CONTEXT *Alloc_CODEC_CONTEXT(void)
{
    return allocZeroed<CODEC_CONTEXT>();
}

void Free_CODEC_CONTEXT(CODEC_CONTEXT *context)
{
    freeContext(context);
}

WINDOW_CONTEXT *Alloc_WINDOW_CONTEXT(uintptr_t nativeWindow)
{
    WINDOW_CONTEXT *context = allocZeroed<WINDOW_CONTEXT>();
    if (context)
        context->nativeWindow = nativeWindow;
    return context;
}

void Free_WINDOW_CONTEXT(WINDOW_CONTEXT *context)
{
    freeContext(context);
}

int Torvane_LiveContexts(void)
{
    // Counts contexts only, not the record arrays of device contexts.
    return g_liveContexts.load();
}
}
