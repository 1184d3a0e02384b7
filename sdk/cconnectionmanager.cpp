/*
 * Keeps the connection-status listeners and finds a connection by its device's address. A
 * network-layer report enters through funConnectStatusCallback, goes to the process-wide SDK
 * object and from there to Inform, which runs the listeners.
 */
#include "cconnectionmanager.h"

#include "cclientsdk.h"

namespace ClientSDK {

CConnectionManager::CConnectionManager() = default;

CConnectionManager::~CConnectionManager() = default;

bool CConnectionManager::AddInform(DtSdkConnectStatusCallback callback, void *user)
{
    // A listener (which holds the lock for reading) cannot change the table.
    if (!m_informLock.LockWrite())
        return false;
    m_informs[reinterpret_cast<uintptr_t>(callback)] = { callback, user };
    m_informLock.Unlock();
    return true;
}

bool CConnectionManager::RemoveInform(DtSdkConnectStatusCallback callback)
{
    if (!m_informLock.LockWrite())
        return false;
    // A callback that was not in the table erases nothing and still gives true.
    m_informs.erase(reinterpret_cast<uintptr_t>(callback));
    m_informLock.Unlock();
    return true;
}

void CConnectionManager::Inform(int handle, int status)
{
    m_informLock.LockRead();
    for (const auto &entry : m_informs) {
        if (entry.second.first)
            entry.second.first(handle, status, entry.second.second);
    }
    m_informLock.Unlock();
}

CConnection *CConnectionManager::FindByAddress(const DT_DEVICE_PARAM *device)
{
    if (!device)
        return nullptr;
    CConnection *found = nullptr;
    if (BeginGet()) {
        while (auto *connection = static_cast<CConnection *>(GetNext())) {
            if (connection->Serves(*device)) {
                // Added before EndGet ends the walk, so the object outlives it; the caller must
                // drop this reference.
                connection->AddReference();
                found = connection;
                break;
            }
        }
    }
    EndGet();
    return found;
}

int funConnectStatusCallback(int status, void *user)
{
    // The user word is the handle number itself, not a pointer, so no object has to outlive the
    // report.
    return CClientSdk::instance().InformConnectStatus(
        static_cast<int>(reinterpret_cast<intptr_t>(user)), status);
}

} // namespace ClientSDK
