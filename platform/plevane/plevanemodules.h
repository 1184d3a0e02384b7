#pragma once
// Library life and display modules of the codec-output layer.
//
// Display modules are named by bare file names and resolved against a fixed table of the modules
// the suite ships: "Jessamor.dll". Nothing is loaded from disk; any other name is refused.

#include "plevaneglobal.h"

#ifdef __cplusplus
extern "C" {
#endif

// Starts the layer: 0, or -1 when it cannot run. Starting again while started does nothing and
// returns 0; one ReleasePlevane stops it whatever the number of starts.
PLEVANE_EXPORT int InitializePlevane(void);
// Stops the layer: closes every decoder and recorder, forgets every module and joins every
// thread of the layer (at most 30 s in all; none when called on a decoder's thread). A decoder
// whose callback still runs past that is kept, never freed, until its thread ends, also when the
// process exits meanwhile. Safe without a start and when repeated.
//
// A process that ends without a release stops every decoder at its exit (no callback starts
// after that) and waits for none.
PLEVANE_EXPORT int ReleasePlevane(void);
// Serves the display-module file under the id from now on: 0, or -1 when the name is not a
// known module, the id is already in use or the layer is not started.
PLEVANE_EXPORT int RegisterPlevaneLibrary(int moduleId, const char *file);

// The bare file name served under the id (valid for the life of the process), or null.
PLEVANE_EXPORT const char *PlevaneModuleFile(int moduleId);
// 1 while started, else 0.
PLEVANE_EXPORT int PlevaneIsStarted(void);
// Threads of the layer that have not ended yet: tests assert it returns to 0.
PLEVANE_EXPORT int Plevane_LiveThreads(void);

// ---- Test instrumentation: counters and switches for tests of the layer's callers ----

// How often the named call ran since the last reset: "InitializePlevane", "ReleasePlevane",
// "RegisterPlevaneLibrary" or any Dt... call of the layer by its name. -1 for other names.
PLEVANE_EXPORT int PlevaneTest_CallCount(const char *call);
// Non-zero: InitializePlevane fails with -1 until switched back.
PLEVANE_EXPORT void PlevaneTest_FailInitialize(int fail);
// RegisterPlevaneLibrary refuses this file name (until the reset) although the table knows it.
PLEVANE_EXPORT void PlevaneTest_RefuseModule(const char *file);
// Non-zero: DtOpenCodecObject fails with -1 until switched back.
PLEVANE_EXPORT void PlevaneTest_FailOpen(int fail);
// Non-zero: DtCreatePlayWindow refuses with this (negative) result until switched back to 0.
PLEVANE_EXPORT void PlevaneTest_RefuseWindow(int result);
// How long ReleasePlevane waits for the layer's threads, in ms (a negative value: the 30 s
// again), until the reset.
PLEVANE_EXPORT void PlevaneTest_SetReleaseWait(int ms);
// Called for every call counted above, on the calling thread after it has run: its name, the
// module id (the context's display-module id; 0 where the call has none) and its result. Null
// stops it.
typedef void (*PlevaneTestObserver)(const char *call, int moduleId, int result, void *user);
PLEVANE_EXPORT void PlevaneTest_SetObserver(PlevaneTestObserver observer, void *user);
// Zeroes the counters, clears the switches and the observer. The layer's state stays.
PLEVANE_EXPORT void PlevaneTest_Reset(void);

#ifdef __cplusplus
}
#endif
