#pragma once
// Codec-output layer of the suite, as the SDK uses it. Results are ints, negative = failure.

#include "plevanecodec.h" // decoders
#include "plevanemodules.h" // library life and display modules
