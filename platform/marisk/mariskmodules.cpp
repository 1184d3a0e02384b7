/*
 * Keeps the table of module ids and runs the layer's life, all in one process-wide ModuleState.
 * Parts with threads hand in hooks through joinLife; InitializeMarisk runs their starts, after
 * which ids can be registered, given two values and removed until ReleaseMarisk runs the stops and
 * empties the table. These exported calls work out their result under a lock, let go of it and
 * only then pass the result to StandInCalls::finish, so neither mutex is held there. Where both
 * are needed, lifeMutex is taken before mutex.
 */
#include "mariskmodules.h"

#include "standincalls.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The access modules the suite ships, by the bare names its callers register. Nothing outside
// this table is ever served, so no name can make the layer load code from disk.
const char *const kModuleTable[] = {
    "Xandrel.dll", // the recording server
    "Wendrake.dll", // the local device
    "Umbrel.dll", // ONVIF IP cameras
    "Tolvik.dll", // IP cameras, DVRs and fisheye cameras of the maker's protocol
    "Sarnath.dll", // NVRs and HVRs
    "Rindlewood.dll", // P2P cameras and NVRs
};

struct Module
{
    const char *file; // points into kModuleTable
    int p1;
    int p2;
};

class ModuleState
{
public:
    // Not recursive: a hook must not call InitializeMarisk, ReleaseMarisk or joinLife, which would
    // lock it again on the same thread.
    std::mutex lifeMutex; // serialises start and release, held while the life hooks run
    std::atomic<bool> started { false };
    std::vector<Marisk::LifeHooks> hooks;

    std::mutex mutex; // guards the two maps
    std::map<int, Module> modules;
    // Counts attempts, also for ids that name no module; kept across ReleaseMarisk and cleared by
    // MariskTest_Reset.
    std::map<int, int> unregisterCounts;

    StandInCalls calls { { "InitializeMarisk", "ReleaseMarisk", "RegisterMariskLibrary",
        "UnRegisterMariskLibrary", "DtSetMariskParam", "DtOpenRealplay", "DtCloseRealplay",
        "DtPlaybackRecord", "DtPlaybackStop", "DtPlaybackCtrl", "DtDownloadRecord",
        "DtDownloadStop", "DtSearchRecord", "DtAlarm", "DtSetAlarmCallback", "DtAddAlarmParam",
        "DtDelAlarmParam", "DtStartAlarm", "DtStopAlarm", "DtEvent", "DtAddEventParam",
        "DtDelEventParam", "DtStartEvent", "DtStopEvent", "DtCloseEvent", "DtPtzControl",
        "DtManualRecord", "DtDownloadPicture", "DtStopDownloadPicture", "DtDownloadPicture2" } };
};

ModuleState &state()
{
    // Built on first use, so joinLife works from static initialisers in other source files
    // whatever order they run in.
    static ModuleState instance;
    return instance;
}

} // namespace

namespace Marisk {

bool joinLife(const LifeHooks &hooks)
{
    ModuleState &s = state();
    std::lock_guard<std::mutex> lock(s.lifeMutex);
    s.hooks.push_back(hooks);
    return true;
}

bool isStarted()
{
    return state().started.load();
}

int finishCall(const char *call, int id, int result)
{
    return state().calls.finish(call, id, result);
}

} // namespace Marisk

extern "C" {

int InitializeMarisk(void)
{
    ModuleState &s = state();
    int result = 0;
    {
        std::lock_guard<std::mutex> life(s.lifeMutex);
        // Tested before started, so the switch gives -1 even on a running layer, which then stays
        // started.
        if (s.calls.failStart()) {
            result = -1;
        } else if (!s.started) {
            size_t begun = 0;
            for (; begun < s.hooks.size(); ++begun) {
                if (s.hooks[begun].start && s.hooks[begun].start() < 0)
                    break;
            }
            if (begun < s.hooks.size()) {
                // begun is the index of the hook that failed, and its own stop is not run. With
                // three hooks and the third failing, begun is 2 and the loop stops hook 1, then
                // hook 0.
                while (begun-- > 0) {
                    if (s.hooks[begun].stop)
                        s.hooks[begun].stop();
                }
                result = -1;
            } else {
                // Set last, so isStarted is still false while the start hooks run.
                s.started = true;
            }
        }
    }
    return s.calls.finish("InitializeMarisk", 0, result);
}

int ReleaseMarisk(void)
{
    ModuleState &s = state();
    {
        std::lock_guard<std::mutex> life(s.lifeMutex);
        // New calls are refused from here on; then the parts with threads stop.
        if (s.started.exchange(false)) {
            for (auto it = s.hooks.rbegin(); it != s.hooks.rend(); ++it) {
                if (it->stop)
                    it->stop();
            }
        }
        // Taken only after the hooks, so a stop hook, or a thread it waits for, can still call
        // MariskModuleFile.
        std::lock_guard<std::mutex> lock(s.mutex);
        s.modules.clear();
    }
    return s.calls.finish("ReleaseMarisk", 0, 0);
}

int RegisterMariskLibrary(int moduleId, const char *file)
{
    ModuleState &s = state();
    int result = -1;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        const char *name = s.calls.accepted(kModuleTable, file);
        // With started read under mutex, no entry outlives a release: either ReleaseMarisk has
        // already cleared the flag and the id is refused, or the entry goes in before
        // ReleaseMarisk gets mutex and is emptied with the rest. An id in use keeps its first
        // module.
        if (s.started && name && !s.modules.count(moduleId)) {
            s.modules.emplace(moduleId, Module { name, 0, 0 });
            result = 0;
        }
    }
    return s.calls.finish("RegisterMariskLibrary", moduleId, result);
}

int UnRegisterMariskLibrary(int moduleId)
{
    ModuleState &s = state();
    int result;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        ++s.unregisterCounts[moduleId];
        result = s.modules.erase(moduleId) > 0 ? 0 : -1;
    }
    return s.calls.finish("UnRegisterMariskLibrary", moduleId, result);
}

int DtSetMariskParam(int moduleId, int p1, int p2)
{
    ModuleState &s = state();
    int result = -1;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        const auto it = s.modules.find(moduleId);
        if (it != s.modules.end()) {
            it->second.p1 = p1;
            it->second.p2 = p2;
            result = 0;
        }
    }
    return s.calls.finish("DtSetMariskParam", moduleId, result);
}

const char *MariskModuleFile(int moduleId)
{
    ModuleState &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    const auto it = s.modules.find(moduleId);
    return it == s.modules.end() ? nullptr : it->second.file;
}

int MariskTest_CallCount(const char *call)
{
    return state().calls.count(call);
}

int MariskTest_UnRegisterCount(int moduleId)
{
    ModuleState &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    const auto it = s.unregisterCounts.find(moduleId);
    return it == s.unregisterCounts.end() ? 0 : it->second;
}

void MariskTest_FailInitialize(int fail)
{
    state().calls.setFailStart(fail != 0);
}

void MariskTest_RefuseModule(const char *file)
{
    state().calls.refuse(file);
}

void MariskTest_SetObserver(MariskTestObserver observer, void *user)
{
    state().calls.setObserver(observer, user);
}

// Either pointer may be null. Gives 0 and 0 until DtSetMariskParam has run for the registered id;
// on -1 nothing is written.
int MariskTest_ModuleParam(int moduleId, int *p1, int *p2)
{
    ModuleState &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    const auto it = s.modules.find(moduleId);
    if (it == s.modules.end())
        return -1;
    if (p1)
        *p1 = it->second.p1;
    if (p2)
        *p2 = it->second.p2;
    return 0;
}

void MariskTest_Reset(void)
{
    ModuleState &s = state();
    s.calls.reset();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.unregisterCounts.clear();
}
}
