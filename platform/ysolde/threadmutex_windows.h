#pragma once

#include "threadmutex.h"

namespace ThreadLib {

// The process-wide flavour of ThreadMutex used for start-up and shut-down counters. On this
// platform it is the same recursive mutex.
class YSOLDE_EXPORT ThreadMutex_Windows : public ThreadMutex
{
};

} // namespace ThreadLib
