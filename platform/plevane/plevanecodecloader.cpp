// Opens the codec module on the first call that decodes (plevanecodecmodule_p.h).

#include "plevanecodecmodule_p.h"

#include "corvath.h"

#include <dlfcn.h>

#include <cstdlib>
#include <mutex>
#include <string>

namespace Plevane {

namespace {

// The module's path: ORVANE_PLEVANE_CODEC when set (a setting for tests and for installs that
// keep the module elsewhere), else the module file in the folder of this library.
std::string modulePath()
{
    if (const char *path = std::getenv("ORVANE_PLEVANE_CODEC"); path && *path)
        return path;
    Dl_info info {};
    std::string folder;
    if (dladdr(reinterpret_cast<void *>(&codecModule), &info) && info.dli_fname) {
        folder = info.dli_fname;
        const size_t slash = folder.rfind('/');
        folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
    }
    return folder + kCodecModuleFile;
}

const CodecModule *load()
{
    const std::string path = modulePath();
    // Never closed: pictures, decoders and threads of the module may outlive every caller.
    void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    std::string reason;
    const CodecModule *module = nullptr;
    if (!handle) {
        const char *error = dlerror();
        reason = error ? error : "not loaded";
    } else if (auto entry
               = reinterpret_cast<PlevaneCodecModuleEntry>(dlsym(handle, kCodecModuleEntry));
               !entry) {
        reason = "no entry " + std::string(kCodecModuleEntry);
    } else if (const CodecModule *table = entry();
               !table || table->version != kCodecModuleVersion) {
        reason = "version " + std::to_string(table ? table->version : 0) + ", expected "
            + std::to_string(kCodecModuleVersion);
    } else {
        module = table;
    }
    if (!module) {
        Kw_Write_Log(KW_LOG_ERROR, "Plevane",
            "codec module %s unusable (%s): decoding and pictures are not available", path.c_str(),
            reason.c_str());
    }
    return module;
}

} // namespace

const CodecModule *codecModule()
{
    static std::once_flag once;
    static const CodecModule *module = nullptr;
    std::call_once(once, [] { module = load(); });
    return module;
}

} // namespace Plevane
