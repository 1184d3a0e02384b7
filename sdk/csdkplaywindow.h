#pragma once

#include "creferenceobject.h"
#include "threadmutex.h"
#include "torvane.h"

namespace ClientSDK {

// One play window: a native window of the caller in which the codec layer draws.
class CSdkPlayWindow : public ThreadLib::CReferenceObject
{
public:
    CSdkPlayWindow();

    int m_id; // play-window handle; -1 until the window registry assigns it
    ThreadLib::ThreadMutex m_mutex; // guards the creation and destruction of the window context
    WINDOW_CONTEXT *m_context = nullptr; // the window context, under m_mutex; null while none

protected:
    ~CSdkPlayWindow() override;
};

} // namespace ClientSDK
