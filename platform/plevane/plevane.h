#pragma once
// Codec-output layer of the suite, as the SDK uses it. Results are ints, negative = failure.

#include "plevanecodec.h" // decoders and recorders
#include "plevanemodules.h" // library life, display modules, test instrumentation
#include "plevanewindow.h" // play windows
