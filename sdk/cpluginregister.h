#pragma once

#include "cpluginimplement.h"
#include "creferenceholder.h"
#include "readwritemutex.h"

#include <map>
#include <string>
#include <utility>

namespace ClientSDK {

// The module register: which module file serves a (manufacturer code, type) pair, for access
// modules (network layer) and display modules (codec layer).
//
// Every new file gets the next module id, from 1,999,999 up, whether the outside layer accepts
// it or not. The file map is shared by both kinds: a file known from either kind is mapped for
// a new pair without calling any outside layer again. Registration and unregistration take the
// lock for writing (the outside layer's registration call runs under it, so that layer must not
// call back into the SDK); look-ups take it for reading.
class CPluginRegister
{
public:
    CPluginRegister();
    CPluginRegister(const CPluginRegister &) = delete;
    CPluginRegister &operator=(const CPluginRegister &) = delete;
    // Drops the access pairs, then the display pairs, then the file entries: every access module
    // leaves the network layer once, with its last reference.
    virtual ~CPluginRegister();

    // 1, or -1 when the pair is taken already or the outside layer refuses the file.
    int RegisterMariskPlugin(int vendor, int type, const char *file);
    int RegisterPlevanePlugin(int vendor, int type, const char *file);
    // Forget the pair and its file; other pairs of the same module keep it and its id.
    void UnRegisterMariskPlugin(int vendor, int type);
    void UnRegisterPlevanePlugin(int vendor, int type);
    // Hands the values to the access module of a registered file.
    void SetMariskPluginParam(const char *file, int p1, int p2);

    // The module id for (vendor, type), else for (vendor, 0), else for (0, 0), else 0.
    int FindMariskPlugin(int vendor, int type) const;
    int FindPlevanePlugin(int vendor, int type) const;

private:
    using Key = std::pair<int, int>;
    using Module = CReferenceHolder<CPluginImplement>;
    using PairMap = std::map<Key, Module>;

    int registerPlugin(PairMap &pairs, int kind, int vendor, int type, const char *file);
    void unregisterPlugin(PairMap &pairs, int vendor, int type);
    int findPlugin(const PairMap &pairs, int vendor, int type) const;

    mutable ThreadLib::ReadWriteMutex m_lock;
    int m_nextModuleId;
    PairMap m_displayModules;
    PairMap m_accessModules;
    std::map<std::string, Module> m_moduleFiles; // names compared byte by byte
};

} // namespace ClientSDK
