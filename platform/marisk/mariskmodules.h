#pragma once
// Library life and access modules. (Interim declarations until the module table lands.)

#include <cstdint>

#ifndef MARISK_EXPORT
#if defined(MARISK_BUILD)
#define MARISK_EXPORT __attribute__((visibility("default")))
#else
#define MARISK_EXPORT
#endif
#endif

extern "C" {
MARISK_EXPORT int InitializeMarisk(void);
MARISK_EXPORT void ReleaseMarisk(void);
MARISK_EXPORT int RegisterMariskLibrary(int moduleId, const char *file);
MARISK_EXPORT void UnRegisterMariskLibrary(int moduleId);
MARISK_EXPORT int DtSetMariskParam(int moduleId, int p1, int p2);
}
