#pragma once
// Library life and access modules of the network-access layer.
//
// Modules are named by bare file names and resolved against a fixed table of the access modules
// the suite ships: "Xandrel.dll", "Wendrake.dll", "Umbrel.dll", "Tolvik.dll", "Sarnath.dll" and
// "Rindlewood.dll". Nothing is loaded from disk; any other name is refused. Every call made before
// InitializeMarisk or after ReleaseMarisk fails with -1 and changes nothing.

#if !defined(MARISK_EXPORT)
#if defined(MARISK_BUILD)
#define MARISK_EXPORT __attribute__((visibility("default")))
#else
#define MARISK_EXPORT
#endif
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Starts the layer: 0, or -1 when it cannot run. Starting again while started does nothing.
MARISK_EXPORT int InitializeMarisk(void);
// Stops the layer and forgets every module. Safe without a start and when repeated.
MARISK_EXPORT int ReleaseMarisk(void);

// Serves the module file under the id from now on: 0, or -1 when the name is not a known module,
// the id is already in use, or the layer is not started.
MARISK_EXPORT int RegisterMariskLibrary(int moduleId, const char *file);
// Forgets the id: 0, or -1 when it names no module (an id whose registration was refused, say).
MARISK_EXPORT int UnRegisterMariskLibrary(int moduleId);
// Hands two values to the module served under the id: 0, or -1 for an unknown id.
MARISK_EXPORT int DtSetMariskParam(int moduleId, int p1, int p2);

// The bare file name served under the id (a name from the module table, valid for the life of
// the process), or null.
MARISK_EXPORT const char *MariskModuleFile(int moduleId);

// ---- Test instrumentation: counters and switches for tests of the layer's callers ----

// How often the named call ran since the last reset: "InitializeMarisk", "ReleaseMarisk",
// "RegisterMariskLibrary", "UnRegisterMariskLibrary", "DtSetMariskParam", or one of the stream,
// alarm, event, command and picture calls of mariskdevice.h ("DtOpenRealplay" ...). -1 for
// other names.
MARISK_EXPORT int MariskTest_CallCount(const char *call);
// How often UnRegisterMariskLibrary ran for this id since the last reset.
MARISK_EXPORT int MariskTest_UnRegisterCount(int moduleId);
// Non-zero: InitializeMarisk fails with -1 until switched back.
MARISK_EXPORT void MariskTest_FailInitialize(int fail);
// RegisterMariskLibrary refuses this file name (until the reset) although the table knows it.
MARISK_EXPORT void MariskTest_RefuseModule(const char *file);
// Called for every call of this part of the layer, after it has run: the call's name as above,
// the module id (0 for InitializeMarisk and ReleaseMarisk) and its result. Null stops it.
typedef void (*MariskTestObserver)(const char *call, int moduleId, int result, void *user);
MARISK_EXPORT void MariskTest_SetObserver(MariskTestObserver observer, void *user);
// The last values DtSetMariskParam handed to the id; -1 when it names no module.
MARISK_EXPORT int MariskTest_ModuleParam(int moduleId, int *p1, int *p2);
// Zeroes the counters, clears the switches and the observer. The layer's state stays.
MARISK_EXPORT void MariskTest_Reset(void);

#ifdef __cplusplus
}

#if defined(MARISK_BUILD)
namespace Marisk {

// Parts of the layer that keep threads or connections join its life here, once, from a static
// initialiser in their own source file. InitializeMarisk runs every start hook in joining order
// (a negative result stops the start, and the hooks already started are stopped again);
// ReleaseMarisk runs every stop hook in reverse order before it forgets the modules.
struct LifeHooks
{
    int (*start)();
    void (*stop)();
};
bool joinLife(const LifeHooks &hooks);

// True between a successful InitializeMarisk and the next ReleaseMarisk.
bool isStarted();

// Counts a call named in MariskTest_CallCount and tells the test observer; returns `result`.
int finishCall(const char *call, int id, int result);

} // namespace Marisk
#endif
#endif
