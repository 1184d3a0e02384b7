#pragma once
// What the library exports: only the classes and functions marked so are visible outside it.

#if defined(FERROWIN_BUILD)
#define FERROWIN_EXPORT __attribute__((visibility("default")))
#else
#define FERROWIN_EXPORT
#endif
