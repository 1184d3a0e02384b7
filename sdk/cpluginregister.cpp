/*
 * Maps pairs of vendor and type to registered modules, with one table for access modules, one for
 * display modules and a shared one by file name. Registering creates a module or reuses the one
 * already known for the file; look-ups yield just its id. One read-write lock guards the tables
 * and the id counter.
 */
#include "cpluginregister.h"

#include "mariskmodules.h"

namespace ClientSDK {

CPluginRegister::CPluginRegister()
    : m_nextModuleId(1999999)
{
}

CPluginRegister::~CPluginRegister()
{
    m_lock.LockWrite();
    m_accessModules.clear();
    m_displayModules.clear();
    m_moduleFiles.clear();
    m_lock.Unlock();
}

int CPluginRegister::RegisterMariskPlugin(int vendor, int type, const char *file)
{
    return registerPlugin(m_accessModules, CPluginImplement::KindAccess, vendor, type, file);
}

int CPluginRegister::RegisterPlevanePlugin(int vendor, int type, const char *file)
{
    return registerPlugin(m_displayModules, CPluginImplement::KindDisplay, vendor, type, file);
}

void CPluginRegister::UnRegisterMariskPlugin(int vendor, int type)
{
    unregisterPlugin(m_accessModules, vendor, type);
}

void CPluginRegister::UnRegisterPlevanePlugin(int vendor, int type)
{
    unregisterPlugin(m_displayModules, vendor, type);
}

void CPluginRegister::SetMariskPluginParam(const char *file, int p1, int p2)
{
    if (!file)
        return;
    m_lock.LockRead();
    const auto it = m_moduleFiles.find(file);
    // An unknown file is ignored. The lock stays held for reading during the call, so no
    // unregistering can drop this module meanwhile.
    if (it != m_moduleFiles.end())
        DtSetMariskParam(it->second->GetModuleId(), p1, p2);
    m_lock.Unlock();
}

int CPluginRegister::FindMariskPlugin(int vendor, int type) const
{
    return findPlugin(m_accessModules, vendor, type);
}

int CPluginRegister::FindPlevanePlugin(int vendor, int type) const
{
    return findPlugin(m_displayModules, vendor, type);
}

int CPluginRegister::registerPlugin(
    PairMap &pairs, int kind, int vendor, int type, const char *file)
{
    if (!file)
        return -1;
    std::string name(file);
    const Key key(vendor, type);
    int result = -1;
    m_lock.LockWrite();
    // A pair already in the table gives -1 and keeps its module; it must be unregistered before it
    // can take another file.
    if (!pairs.count(key)) {
        const auto known = m_moduleFiles.find(name);
        if (known != m_moduleFiles.end()) {
            pairs.emplace(key, known->second);
            result = 1;
        } else {
            // Ids count up from 1999999, so the second new file gets 2000000.
            Module module = Module::adopt(new CPluginImplement(m_nextModuleId++, name, kind));
            const int registered = kind == CPluginImplement::KindAccess
                ? module->RegisterMariskPlugin()
                : module->RegisterPlevanePlugin();
            if (registered >= 0) {
                // Copied here and moved below, so the file entry and the pair each hold one
                // reference.
                m_moduleFiles.emplace(std::move(name), module);
                pairs.emplace(key, std::move(module));
                result = 1;
            }
            // Refused: the module dies here and its id stays used.
        }
    }
    m_lock.Unlock();
    return result;
}

void CPluginRegister::unregisterPlugin(PairMap &pairs, int vendor, int type)
{
    // Declared before the lock is taken so that the references outlast the unlock; the module's
    // destructor may call the network layer.
    Module pair;
    Module fileEntry;
    m_lock.LockWrite();
    const auto it = pairs.find(Key(vendor, type));
    if (it != pairs.end()) {
        pair = std::move(it->second);
        pairs.erase(it);
        const auto file = m_moduleFiles.find(pair->GetFileName());
        // The entry may be gone already, when another pair of the same file was unregistered
        // earlier.
        if (file != m_moduleFiles.end()) {
            fileEntry = std::move(file->second);
            m_moduleFiles.erase(file);
        }
    }
    m_lock.Unlock();
    // The references go here; the module may die with them and leave the network layer.
}

int CPluginRegister::findPlugin(const PairMap &pairs, int vendor, int type) const
{
    int moduleId = 0;
    m_lock.LockRead();
    // Tried from exact to general: vendor 5, type 2 looks for (5, 2), then (5, 0), then (0, 0).
    // The first hit wins; 0 means none.
    for (const Key &key : { Key(vendor, type), Key(vendor, 0), Key(0, 0) }) {
        const auto it = pairs.find(key);
        if (it != pairs.end()) {
            moduleId = it->second->GetModuleId();
            break;
        }
    }
    m_lock.Unlock();
    return moduleId;
}

} // namespace ClientSDK
