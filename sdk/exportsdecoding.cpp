// Decoding tasks, local play and decoder controls (filled in with the streaming work).
// Until then every call answers -1.

#include "brisaro.h"

extern "C" {

int DtSdkStartPlayFile(const char *, int, int)
{
    return -1;
}

int DtSdkStartPlayStream(int, int, int)
{
    return -1;
}

int DtSdkInputStreamData(int, DT_FRAME_INFO *)
{
    return -1;
}

int DtSdkStopPlayFile(int)
{
    return -1;
}

int DtSdkStopPlayStream(int)
{
    return -1;
}

int DtSdkSetPlayWindow(int, int)
{
    return -1;
}

int DtSdkSetCodecCallback(int, int, int, int, DtSdkCodecCallback, void *)
{
    return -1;
}

int DtSdkSetVideoDrawCallback(int, DtSdkVideoDrawCallback, void *)
{
    return -1;
}

int DtSdkSetPlayerPositionCallback(int, DtSdkPositionCallback, void *)
{
    return -1;
}

int DtSdkGetVideoSize(int, int *, int *)
{
    return -1;
}

int DtSdkShowRect(int, intptr_t)
{
    return -1;
}

int DtSdkSnapshot(int, intptr_t, intptr_t)
{
    return -1;
}

int DtSdkSnapshotFromFile(const int *, const char *)
{
    return -1;
}

int DtSdkRefreshWindow(int)
{
    return -1;
}

int DtSdkOpenSound(int)
{
    return -1;
}

int DtSdkCloseSound(int)
{
    return -1;
}

int DtSdkGetDataRate(int, float *, unsigned int *, int *)
{
    return -1;
}
}
