// Play windows: the SDK's handles on the caller's native windows, in which decoders draw.

#include "brisaro.h"

#include "cclientsdk.h"

using ClientSDK::CClientSdk;
using ClientSDK::CReferenceHolder;
using ClientSDK::CSdkPlayWindow;

extern "C" {

int DtSdkCreateWindow(uintptr_t nativeWindow)
{
    if (!nativeWindow)
        return -1;
    CClientSdk &sdk = CClientSdk::instance();
    const CReferenceHolder<CSdkPlayWindow> window = sdk.CreateWindow();
    if (!window)
        return -1;
    const int handle = window->m_id;
    // Looked up before the window's mutex is taken: the module register's lock never waits
    // inside an object's mutex.
    const int result = window->CreateContext(nativeWindow, sdk.FindPlevanePlugin(0, 0));
    if (result < 0) {
        sdk.RemoveWindow(handle);
        return result;
    }
    return handle;
}

int DtSdkCaptureWindowScreen(int window, intptr_t p)
{
    const CReferenceHolder<CSdkPlayWindow> found = CClientSdk::instance().FindWindow(window);
    return found ? found->Capture(p) : -1;
}

int DtSdkDestroyWindow(int window)
{
    CClientSdk &sdk = CClientSdk::instance();
    {
        const CReferenceHolder<CSdkPlayWindow> found = sdk.FindWindow(window);
        if (!found)
            return -1;
        found->DestroyContext();
    }
    sdk.RemoveWindow(window);
    return 1;
}
}
