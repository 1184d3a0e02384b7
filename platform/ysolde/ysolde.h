#pragma once
// Thread library of the suite: everything in namespace ThreadLib.

#include "creferenceidobject.h"
#include "creferenceobject.h"
#include "creferenceobjectmgr.h"
#include "mutexobject.h"
#include "readwritemutex.h"
#include "threadmutex.h"
#include "threadmutex_windows.h"
