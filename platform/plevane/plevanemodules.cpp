#include "plevanemodules.h"

#include "standincalls.h"

#include <atomic>
#include <map>
#include <mutex>

namespace {

// The display modules the suite ships, by the bare names its callers register. Nothing outside
// this table is ever served, so no name can make the layer load code from disk.
const char *const kModuleTable[] = {
    "Jessamor.dll", // decoding and drawing
};

class ModuleState
{
public:
    std::mutex mutex; // guards the start flag's changes and the module map
    std::atomic<bool> started { false };
    std::map<int, const char *> modules; // id -> name in kModuleTable

    StandInCalls calls { { "InitializePlevane", "ReleasePlevane", "RegisterPlevaneLibrary",
        "DtStopPlay", "DtCloseCodecObject" } };
};

ModuleState &state()
{
    static ModuleState instance;
    return instance;
}

} // namespace

namespace Plevane {

int finishCall(const char *call, int moduleId, int result)
{
    return state().calls.finish(call, moduleId, result);
}

} // namespace Plevane

extern "C" {

int InitializePlevane(void)
{
    ModuleState &s = state();
    int result = -1;
    if (!s.calls.failStart()) {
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

void PlevaneTest_SetObserver(PlevaneTestObserver observer, void *user)
{
    state().calls.setObserver(observer, user);
}

void PlevaneTest_Reset(void)
{
    state().calls.reset();
}
}
