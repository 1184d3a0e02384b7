#pragma once

#include "brisaro.h"
#include "cconnection.h"
#include "creferenceobjectmgr.h"
#include "readwritemutex.h"

#include <cstdint>
#include <map>
#include <utility>

namespace ClientSDK {

// The connection registry: connections by handle, and the connection-status listeners.
class CConnectionManager : public ThreadLib::CReferenceObjectMgr
{
public:
    CConnectionManager();
    ~CConnectionManager() override;

    // A listener added again keeps its one entry, with the newer user word. Both return false
    // and change nothing when called from a listener, whose call holds the table for reading.
    bool AddInform(DtSdkConnectStatusCallback callback, void *user);
    bool RemoveInform(DtSdkConnectStatusCallback callback);
    // Calls every listener, in ascending order of their addresses, with m_informLock held for
    // reading.
    void Inform(int handle, int status);

    // The first device connection whose context's last device record has the address text and
    // connect port of `device`, with a reference added; null when none has. LAN searches are
    // never found. The caller holds the registry lock for reading.
    CConnection *FindByAddress(const DT_DEVICE_PARAM *device);

private:
    ThreadLib::ReadWriteMutex m_informLock;
    // Keyed by the listener's address as an unsigned number.
    std::map<uintptr_t, std::pair<DtSdkConnectStatusCallback, void *>> m_informs;
};

// The network layer's status reports enter here: (status, connection handle as user word).
int funConnectStatusCallback(int status, void *user);

} // namespace ClientSDK
