// Play windows (filled in with the streaming work).
// Until then every call answers -1.

#include "brisaro.h"

extern "C" {

int DtSdkCreateWindow(uintptr_t)
{
    return -1;
}

int DtSdkCaptureWindowScreen(int, intptr_t)
{
    return -1;
}

int DtSdkDestroyWindow(int)
{
    return -1;
}
}
