#pragma once
// The resource tree of libSkerrin (see skerrin.h) is registered at load and unregistered at
// unload; nothing needs to call these functions. They do the same by hand:
// skerrinCleanupResources() makes the ":/Resources/..." paths of the tree stop resolving,
// skerrinInitResources() brings them back. Both return 1.

#include "skerringlobal.h"

SKERRIN_EXPORT int skerrinInitResources();
SKERRIN_EXPORT int skerrinCleanupResources();
