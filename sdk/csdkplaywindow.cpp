/*
 * Keeps one codec-layer window per object, with m_context, read and changed under m_mutex, as the
 * sole sign that it exists.
 */
#include "csdkplaywindow.h"

#include "sdktrace.h"

#include "mutexobject.h"
#include "plevane.h"

namespace ClientSDK {

CSdkPlayWindow::CSdkPlayWindow()
    : m_id(-1)
{
}

CSdkPlayWindow::~CSdkPlayWindow()
{
    DestroyContext();
}

int CSdkPlayWindow::CreateContext(uintptr_t nativeWindow, int displayModuleId)
{
    ThreadLib::MutexObject lock(m_mutex);
    // A repeated call keeps the existing window, ignores both arguments and answers 0.
    if (m_context)
        return 0;
    WINDOW_CONTEXT *context = Alloc_WINDOW_CONTEXT(nativeWindow);
    if (!context)
        return -1;
    context->displayModuleId = displayModuleId;
    const int result = DtCreatePlayWindow(context);
    if (result < 0) {
        Free_WINDOW_CONTEXT(context);
        sdkTrace(TraceStream::Error, "Cannot Create play m_window \n");
        return result;
    }
    m_context = context;
    return result;
}

int CSdkPlayWindow::Capture(intptr_t p)
{
    ThreadLib::MutexObject lock(m_mutex);
    return m_context ? DtCaptureWindowScreen(m_context, p) : -1;
}

void CSdkPlayWindow::DestroyContext()
{
    ThreadLib::MutexObject lock(m_mutex);
    if (!m_context)
        return;
    // The context is still an argument here, so it is freed only afterwards; the null then turns
    // the destructor's repeat call into a no-op.
    DtDestoryPlayWindow(m_context);
    Free_WINDOW_CONTEXT(m_context);
    m_context = nullptr;
}

} // namespace ClientSDK
