// Live view, record search, playback and download (filled in with the streaming work).
// Until then every call answers -1.

#include "brisaro.h"

extern "C" {

int DtSdkRealplay(int, int)
{
    return -1;
}

int DtSdkSetRealplayCallback(int, DtSdkRealplayCallback, void *)
{
    return -1;
}

int DtSdkStartRealplay(int)
{
    return -1;
}

int DtSdkStopRealplay(int)
{
    return -1;
}

int DtSdkRequestKeyFrame(int)
{
    return -1;
}

int DtSdkSwitchStream(int, int)
{
    return -1;
}

int DtSdkSearchRecord(int, int, const void *, DtSdkRecordSearchCallback, void *)
{
    return -1;
}

int DtSdkPlayback(int, int, const DT_PLAYBACK_REQUEST *)
{
    return -1;
}

int DtSdkSetPlaybackCallback(int, DtSdkPlaybackCallback, void *)
{
    return -1;
}

int DtSdkSetPlaybackPositionCallback(int, DtSdkPositionCallback, void *)
{
    return -1;
}

int DtSdkStartPlayback(int)
{
    return -1;
}

int DtSdkStopPlayback(int)
{
    return -1;
}

int DtSdkDownload(int, int, const DT_PLAYBACK_REQUEST *)
{
    return -1;
}

int DtSdkSetDownloadCallback(int, DtSdkDownloadCallback, void *)
{
    return -1;
}

int DtSdkSetDonwnloadPositionCallback(int, DtSdkPositionCallback, void *)
{
    return -1;
}

int DtSdkStartDownload(int)
{
    return -1;
}

int DtSdkStopDownload(int)
{
    return -1;
}
}
