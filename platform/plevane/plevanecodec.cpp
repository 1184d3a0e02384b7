#include "plevanecodec.h"

#include "plevanemodules.h"

extern "C" {

// No call opens a decoder yet, so no context has one: both calls find nothing to stop.
int DtStopPlay(CODEC_CONTEXT *, WINDOW_CONTEXT *)
{
    return Plevane::finishCall("DtStopPlay", 0, -1);
}

int DtCloseCodecObject(CODEC_CONTEXT *)
{
    return Plevane::finishCall("DtCloseCodecObject", 0, -1);
}
}
