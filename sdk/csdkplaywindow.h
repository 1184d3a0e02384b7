#pragma once

#include "creferenceobject.h"
#include "threadmutex.h"
#include "torvane.h"

#include <cstdint>

namespace ClientSDK {

// One play window: a native window of the caller in which the codec layer draws.
class CSdkPlayWindow : public ThreadLib::CReferenceObject
{
public:
    CSdkPlayWindow();

    // Makes the codec layer's play window for the native window, drawing with the display
    // module: the layer's result (0, or its negative refusal, after which the window has no
    // context). Called once, on the thread the native window belongs to.
    int CreateContext(uintptr_t nativeWindow, int displayModuleId);
    // Writes the shown picture to p (the codec layer's capture argument): its result, or -1
    // without context. Holds m_mutex, so that a destruction waits for a capture in progress.
    int Capture(intptr_t p);
    // Destroys the play window; nothing is drawn in it afterwards. Tasks that still hold the
    // object find no context from then on.
    void DestroyContext();

    int m_id; // play-window handle; -1 until the window registry assigns it
    ThreadLib::ThreadMutex m_mutex; // guards the creation and destruction of the window context
    WINDOW_CONTEXT *m_context = nullptr; // the window context, under m_mutex; null while none

protected:
    // Destroys a context still present (a window the caller never destroyed).
    ~CSdkPlayWindow() override;
};

} // namespace ClientSDK
