#include "plevanemodules.h"

#include "plevane_p.h"
#include "standincalls.h"

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>

namespace {

// The display modules the suite ships, by the bare names its callers register. Nothing outside
// this table is ever served, so no name can make the layer load code from disk.
const char *const kModuleTable[] = {
    "Jessamor.dll", // decoding and drawing
};

// How long a release waits for the layer's threads in all (tests may shorten it).
constexpr std::chrono::milliseconds kReleaseWait { 30000 };

class ModuleState
{
public:
    std::mutex mutex; // guards the start flag's changes and the module map
    std::atomic<bool> started { false };
    std::map<int, const char *> modules; // id -> name in kModuleTable

    std::mutex threadMutex; // guards liveThreads' changes for the release's wait
    std::condition_variable threadsEnded;
    std::atomic<int> liveThreads { 0 };

    std::atomic<bool> failOpen { false };
    std::atomic<int> refuseWindow { 0 };
    std::atomic<int> releaseWaitMs { int(kReleaseWait.count()) };
    std::once_flag exitHook;

    StandInCalls calls { { "InitializePlevane", "ReleasePlevane", "RegisterPlevaneLibrary",
        "DtOpenCodecObject", "DtCloseCodecObject", "DtStartPlay", "DtStopPlay", "DtInputData",
        "DtSetPlayerMessageCallback", "DtSetCodecCallback", "DtSetVideoDrawCallback",
        "DtSetPlayerPositionCallback", "DtGetVideoSize", "DtShowRect", "DtSnapshot",
        "DtRefreshWindow", "DtOpenSound", "DtCloseSound", "DtSnapshotFromFile", "DtPlayerCtrl",
        "DtCreateRecordObject", "DtInputRecordData", "DtCloseRecordObject", "DtStartRecord",
        "DtStopRecord", "DtCreatePlayWindow", "DtDestoryPlayWindow", "DtCaptureWindowScreen" } };
};

// Never destroyed: a decoder thread still running at exit counts itself out here, and a callback
// may still call the layer while the process ends.
ModuleState &state()
{
    static ModuleState *const instance = new ModuleState;
    return *instance;
}

thread_local bool t_layerThread = false;

} // namespace

namespace Plevane {

int finishCall(const char *call, int moduleId, int result)
{
    return state().calls.finish(call, moduleId, result);
}

bool failOpen()
{
    return state().failOpen;
}

int refuseWindow()
{
    return state().refuseWindow;
}

bool moduleServed(int moduleId)
{
    ModuleState &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.started && s.modules.count(moduleId) > 0;
}

void threadStarted()
{
    ModuleState &s = state();
    std::lock_guard<std::mutex> lock(s.threadMutex);
    ++s.liveThreads;
}

void threadEnded()
{
    ModuleState &s = state();
    std::lock_guard<std::mutex> lock(s.threadMutex);
    --s.liveThreads;
    s.threadsEnded.notify_all();
}

bool waitForThreads(std::chrono::steady_clock::time_point deadline)
{
    ModuleState &s = state();
    std::unique_lock<std::mutex> lock(s.threadMutex);
    return s.threadsEnded.wait_until(lock, deadline, [&] { return s.liveThreads == 0; });
}

bool onLayerThread()
{
    return t_layerThread;
}

void markLayerThread()
{
    t_layerThread = true;
}

} // namespace Plevane

extern "C" {

int InitializePlevane(void)
{
    ModuleState &s = state();
    int result = -1;
    if (!s.calls.failStart()) {
        // A process that ends without a release stops its decoders first, so that no callback
        // starts into a program whose objects are going.
        std::call_once(s.exitHook, [] { std::atexit(Plevane::closeDecodersAtExit); });
        std::lock_guard<std::mutex> lock(s.mutex);
        s.started = true;
        result = 0;
    }
    return s.calls.finish("InitializePlevane", 0, result);
}

int ReleasePlevane(void)
{
    ModuleState &s = state();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.started = false;
        s.modules.clear();
    }
    Plevane::closeAllWindows();
    Plevane::closeAllDecoders(
        std::chrono::steady_clock::now() + std::chrono::milliseconds(s.releaseWaitMs));
    return s.calls.finish("ReleasePlevane", 0, 0);
}

int RegisterPlevaneLibrary(int moduleId, const char *file)
{
    ModuleState &s = state();
    int result = -1;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        const char *name = s.calls.accepted(kModuleTable, file);
        if (s.started && name && !s.modules.count(moduleId)) {
            s.modules.emplace(moduleId, name);
            result = 0;
        }
    }
    return s.calls.finish("RegisterPlevaneLibrary", moduleId, result);
}

const char *PlevaneModuleFile(int moduleId)
{
    ModuleState &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    const auto it = s.modules.find(moduleId);
    return it == s.modules.end() ? nullptr : it->second;
}

int PlevaneIsStarted(void)
{
    return state().started ? 1 : 0;
}

int Plevane_LiveThreads(void)
{
    return state().liveThreads;
}

int PlevaneTest_CallCount(const char *call)
{
    return state().calls.count(call);
}

void PlevaneTest_FailInitialize(int fail)
{
    state().calls.setFailStart(fail != 0);
}

void PlevaneTest_RefuseModule(const char *file)
{
    state().calls.refuse(file);
}

void PlevaneTest_FailOpen(int fail)
{
    state().failOpen = fail != 0;
}

void PlevaneTest_RefuseWindow(int result)
{
    state().refuseWindow = result < 0 ? result : 0;
}

void PlevaneTest_SetReleaseWait(int ms)
{
    state().releaseWaitMs = ms >= 0 ? ms : int(kReleaseWait.count());
}

void PlevaneTest_SetObserver(PlevaneTestObserver observer, void *user)
{
    state().calls.setObserver(observer, user);
}

void PlevaneTest_Reset(void)
{
    ModuleState &s = state();
    s.calls.reset();
    s.failOpen = false;
    s.refuseWindow = 0;
    s.releaseWaitMs = int(kReleaseWait.count());
}
}
