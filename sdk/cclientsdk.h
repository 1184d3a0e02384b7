#pragma once

#include "cconnection.h"
#include "cconnectionmanager.h"
#include "cpluginregister.h"
#include "creferenceholder.h"
#include "csdkplaywindow.h"
#include "csdktaskmanager.h"
#include "ctaskobject.h"
#include "cwindowmanager.h"

#include "mutexobject.h"
#include "readwritemutex.h"
#include "threadmutex_windows.h"

#include <atomic>
#include <memory>
#include <utility>

namespace ClientSDK {

// The SDK's process-wide state: the start counter and the registries, each behind a lock that
// lives as long as the library. The registries exist from the first start to the clean-up of
// the last one; in between every export reaches its objects through the helpers below.
//
// Disciplines (every export follows them):
// - Look-up: the registry lock for reading (play windows: writing) around a look-up that adds a
//   reference; the work happens after the lock is released, and the reference goes at the end.
// - Creation: under the registry lock for reading, construct (the creator's reference) and add
//   (the registry's reference); start the work outside the lock; on failure remove the object.
// - Closing: look up, stop the work, drop the reference, remove.
// - No object is destroyed while a registry lock is held: removal and the last clean-up take
//   objects out under the lock and drop them after releasing it, because a destructor may call
//   the outside layers, whose callbacks may wait for a registry lock.
//
// Lock order: the start mutex, then at most one registry lock; the module register's own lock
// and object mutexes come after registry locks are released (the window registry's own lock is
// the exception: it is taken inside the window-registry lock). The last clean-up holds the start
// mutex while the network layer waits for its callbacks, and callbacks may call any export: no
// export other than the start and the clean-up takes the start mutex.
class CClientSdk
{
public:
    static CClientSdk &instance();

    // DtInitClientSDK and BrisaroCleanup.
    int Initialize();
    int Cleanup();

    // ---- Look-up: the object with a reference of the holder's, or an empty holder ----
    CReferenceHolder<CConnection> FindConnection(int handle);
    CReferenceHolder<CTaskObject> FindTask(int handle);
    CReferenceHolder<CSdkPlayWindow> FindWindow(int handle);

    // ---- Creation: the new object, already in its registry; empty when not started ----
    template<typename Connection = CConnection, typename... Args>
    CReferenceHolder<Connection> CreateConnection(Args &&...args)
    {
        return createIn<Connection>(m_connectionLock, m_connections, std::forward<Args>(args)...);
    }

    template<typename Task = CTaskObject, typename... Args>
    CReferenceHolder<Task> CreateTask(Args &&...args)
    {
        return createIn<Task>(m_taskLock, m_tasks, std::forward<Args>(args)...);
    }

    // The window gets its handle (m_id) from the window registry.
    template<typename Window = CSdkPlayWindow, typename... Args>
    CReferenceHolder<Window> CreateWindow(Args &&...args)
    {
        CReferenceHolder<Window> created;
        if (!m_windowLock.LockWrite())
            return created;
        if (m_windows) {
            created = CReferenceHolder<Window>::adopt(new Window(std::forward<Args>(args)...));
            m_windows->AddWindow(created.get());
        }
        m_windowLock.Unlock();
        return created;
    }

    // ---- Removal from the registry; false when the handle names no object there ----
    bool RemoveConnection(int handle);
    bool RemoveTask(int handle);
    bool RemoveWindow(int handle);

    // ---- Connections ----
    // Connection-status listeners: 1, or 0 when not started or when called from a listener
    // (which holds the listener table for reading): then the table stays as it is.
    int AddConnectStatusInform(DtSdkConnectStatusCallback callback, void *user);
    int RemoveConnectStatusInform(DtSdkConnectStatusCallback callback);
    // The status fan-out: holds the connection-registry lock for reading for the whole call and
    // calls every listener for a live connection. 1, or 0 when the registry is gone.
    int InformConnectStatus(int handle, int status);
    // The device connection (never a LAN search) whose context's last record has the address
    // and port of `device`.
    CReferenceHolder<CConnection> FindConnectionByAddress(const DT_DEVICE_PARAM *device);
    // The first task whose request begins with the text `key`.
    CReferenceHolder<CTaskObject> FindTaskByRequestKey(const char *key);
    // Objects in the registries (0 when not started), for tests and diagnostics.
    int ConnectionCount();
    int TaskCount();

    // ---- Module register; -1 (or 0 for the look-ups) when not started ----
    int RegisterMariskPlugin(int vendor, int type, const char *file);
    int RegisterPlevanePlugin(int vendor, int type, const char *file);
    int UnRegisterMariskPlugin(int vendor, int type);
    int UnRegisterPlevanePlugin(int vendor, int type);
    int SetMariskPluginParam(const char *file, int p1, int p2);
    int FindMariskPlugin(int vendor, int type);
    int FindPlevanePlugin(int vendor, int type);

    // True between the first start and the last clean-up (false from the moment the last
    // clean-up begins). Answered without the start mutex.
    bool IsStarted() const;

    // The registry locks, for the few steps that must hold one across several calls. The
    // registry pointers they guard are read only through the helpers above.
    ThreadLib::ReadWriteMutex &ConnectionLock() { return m_connectionLock; }
    ThreadLib::ReadWriteMutex &TaskLock() { return m_taskLock; }
    ThreadLib::ReadWriteMutex &WindowLock() { return m_windowLock; }

private:
    CClientSdk();

    template<typename T, typename Registry, typename... Args>
    static CReferenceHolder<T> createIn(
        ThreadLib::ReadWriteMutex &lock, const std::unique_ptr<Registry> &registry, Args &&...args)
    {
        CReferenceHolder<T> created;
        if (!lock.LockRead())
            return created;
        if (registry) {
            created = CReferenceHolder<T>::adopt(new T(std::forward<Args>(args)...));
            registry->AddObject(created.get());
        }
        lock.Unlock();
        return created;
    }

    template<typename T, typename Registry>
    static CReferenceHolder<T> findIn(
        ThreadLib::ReadWriteMutex &lock, const std::unique_ptr<Registry> &registry, int handle);
    template<typename Registry>
    static bool removeFrom(
        ThreadLib::ReadWriteMutex &lock, const std::unique_ptr<Registry> &registry, int handle);
    template<typename Call>
    int withRegister(int stopped, Call call);

    ThreadLib::ThreadMutex_Windows m_startMutex;
    // Changed only under m_startMutex, read without it (IsStarted).
    std::atomic<int> m_startCount;

    // Each pointer is guarded by the lock beside it: read under the lock for reading, set and
    // cleared under it for writing.
    ThreadLib::ReadWriteMutex m_registerLock;
    std::unique_ptr<CPluginRegister> m_register;
    ThreadLib::ReadWriteMutex m_connectionLock;
    std::unique_ptr<CConnectionManager> m_connections;
    ThreadLib::ReadWriteMutex m_taskLock;
    std::unique_ptr<CSdkTaskManager> m_tasks;
    ThreadLib::ReadWriteMutex m_windowLock;
    std::unique_ptr<CWindowManager> m_windows;
};

} // namespace ClientSDK
