#pragma once
// Network-access layer of the suite, as the SDK uses it. Results are ints, negative = failure.
// Answers arrive on the layer's own threads through callbacks whose last argument is the caller's
// pointer-sized user word.

#include "mariskmodules.h" // library life and access modules
#include "mariskdevice.h" // connections, search, parameter requests
