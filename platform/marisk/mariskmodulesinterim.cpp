// Interim module table, replaced by the real one when the SDK frame lands.
#include "mariskmodules.h"
#include "marisknetwork.h"

#include <cstring>
#include <mutex>
#include <set>

namespace {
std::mutex modulesMutex;
std::set<int> modules;
const char *const knownFiles[] = { "Xandrel.dll", "Wendrake.dll", "Umbrel.dll", "Tolvik.dll",
    "Sarnath.dll", "Rindlewood.dll" };
} // namespace

// Asks only whether the id is in the set; the file name is checked at registration and not kept.
bool mariskAccessModuleServed(int moduleId)
{
    std::lock_guard<std::mutex> lock(modulesMutex);
    return modules.count(moduleId) > 0;
}

extern "C" {
int InitializeMarisk(void)
{
    MariskNetwork::start();
    return 0;
}

void ReleaseMarisk(void)
{
    // Runs before modulesMutex is taken: the network's shutdown waits for calls still inside it,
    // and those may need that mutex in mariskAccessModuleServed.
    MariskNetwork::stop();
    std::lock_guard<std::mutex> lock(modulesMutex);
    modules.clear();
}

int RegisterMariskLibrary(int moduleId, const char *file)
{
    if (!file)
        return -1;
    for (const char *known : knownFiles) {
        // An exact, case-sensitive match, so "xandrel.dll" is refused; the null test above comes
        // first because strcmp needs a real string.
        if (std::strcmp(known, file) == 0) {
            std::lock_guard<std::mutex> lock(modulesMutex);
            modules.insert(moduleId);
            return 0;
        }
    }
    return -1;
}

void UnRegisterMariskLibrary(int moduleId)
{
    std::lock_guard<std::mutex> lock(modulesMutex);
    modules.erase(moduleId);
}

int DtSetMariskParam(int, int, int)
{
    return 0;
}
}
