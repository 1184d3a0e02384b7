/*
 * Holds the SDK's shared state: the registries of modules, connections, tasks and play windows,
 * each behind its own read-write lock. The first start brings up the codec layer, then the network
 * layer, and creates the registries; the clean-up that brings the start count to 0 tears them down
 * again. In between, callers turn an integer handle into a counted reference, which stays usable
 * after the registry lock is released. A registry that does not exist gives the same answer as an
 * unknown handle, so calls that arrive during a clean-up simply find nothing.
 */
#include "cclientsdk.h"

#include "sdktrace.h"

#include "mariskmodules.h"
#include "plevanemodules.h"

namespace ClientSDK {

namespace {

// Creates a registry under its lock for writing; a registry that a clean-up could not take
// (it ran on a thread that read-locked the registry) stays.
template<typename Registry>
void createUnder(ThreadLib::ReadWriteMutex &lock, std::unique_ptr<Registry> &registry)
{
    if (!lock.LockWrite())
        return;
    // A registry that outlived an earlier clean-up is kept with its contents, not replaced.
    if (!registry)
        registry = std::make_unique<Registry>();
    lock.Unlock();
}

// Takes the registry out under its lock for writing and destroys it after the lock is released:
// the objects' destructors call the outside layers, whose callbacks may wait for this lock.
template<typename Registry>
void destroyOutside(ThreadLib::ReadWriteMutex &lock, std::unique_ptr<Registry> &registry)
{
    // Declared before the lock is taken, so the registry dies at the end of the function, after
    // Unlock().
    std::unique_ptr<Registry> taken;
    if (!lock.LockWrite())
        return;
    // The move leaves the member null, which is what the look-ups test for once the lock is free
    // again.
    taken = std::move(registry);
    lock.Unlock();
}

} // namespace

CClientSdk &CClientSdk::instance()
{
    static CClientSdk sdk;
    return sdk;
}

CClientSdk::CClientSdk()
    : m_startCount(0)
{
}

int CClientSdk::Initialize()
{
    sdkTrace(TraceStream::Error, "KwSdkInitClientSDK\n");
    ThreadLib::MutexObject start(m_startMutex);
    // Only the start that finds the count at 0 does the work; a failed one returns before the
    // increment, so the next start goes through all the steps again.
    if (m_startCount == 0) {
        sdkTrace(TraceStream::Error, "Initialize ClientSDK\n");
        if (InitializePlevane() < 0) {
            sdkTrace(TraceStream::Error, "Cannot InitializePlevane\n");
            return -1;
        }
        // A refusal here leaves the codec layer started; the next start initialises it again,
        // which that layer accepts.
        if (InitializeMarisk() < 0) {
            sdkTrace(TraceStream::Error, "Cannot InitializeMarisk");
            return -1;
        }
        createUnder(m_registerLock, m_register);
        createUnder(m_connectionLock, m_connections);
        createUnder(m_taskLock, m_tasks);
        createUnder(m_windowLock, m_windows);
    }
    // Raised last, because IsStarted() reads the count without m_startMutex and must not answer
    // true while the first start is still creating the registries.
    ++m_startCount;
    return 1;
}

int CClientSdk::Cleanup()
{
    sdkTrace(TraceStream::Error, "KwSdkClientSDKCleanup\n");
    ThreadLib::MutexObject start(m_startMutex);
    // With two starts, the first clean-up takes the count from 2 to 1 and leaves everything
    // running, and the second reaches 0 and tears down. A clean-up without a start stays at 0
    // instead of going negative.
    if (m_startCount > 0)
        --m_startCount;
    if (m_startCount == 0) {
        // Tasks go first, since they use connections and draw in play windows. The two layers stop
        // last, because the destructors run here still call into them.
        destroyOutside(m_taskLock, m_tasks);
        destroyOutside(m_connectionLock, m_connections);
        destroyOutside(m_windowLock, m_windows);
        destroyOutside(m_registerLock, m_register);
        ReleaseMarisk();
        ReleasePlevane();
        sdkTrace(TraceStream::Output, "Clean up ClientSDK\n");
    }
    return 1;
}

bool CClientSdk::IsStarted() const
{
    return m_startCount.load() > 0;
}

// The reference is obtained under the lock and handed to the holder, so a removal right afterwards
// cannot destroy the object while the caller uses it. The cast is unchecked: T must be the type
// that this registry stores.
template<typename T, typename Registry>
CReferenceHolder<T> CClientSdk::findIn(
    ThreadLib::ReadWriteMutex &lock, const std::unique_ptr<Registry> &registry, int handle)
{
    CReferenceHolder<T> found;
    if (!lock.LockRead())
        return found;
    if (registry)
        found = CReferenceHolder<T>::adopt(static_cast<T *>(registry->GetReferenceObj(handle)));
    lock.Unlock();
    return found;
}

template<typename Registry>
bool CClientSdk::removeFrom(
    ThreadLib::ReadWriteMutex &lock, const std::unique_ptr<Registry> &registry, int handle)
{
    // The look-up's reference keeps the object past the removal, so that it dies (if this was
    // its last registry reference) only after the lock is released.
    CReferenceHolder<ThreadLib::CReferenceIdObject> removed;
    bool found = false;
    if (!lock.LockRead())
        return false;
    if (registry) {
        removed = CReferenceHolder<ThreadLib::CReferenceIdObject>::adopt(
            registry->GetReferenceObj(handle));
        // The shared lock lets two threads look up the same handle at once, so success also needs
        // RemoveObject() to agree.
        found = removed && registry->RemoveObject(handle);
    }
    lock.Unlock();
    return found;
}

CReferenceHolder<CConnection> CClientSdk::FindConnection(int handle)
{
    return findIn<CConnection>(m_connectionLock, m_connections, handle);
}

CReferenceHolder<CTaskObject> CClientSdk::FindTask(int handle)
{
    return findIn<CTaskObject>(m_taskLock, m_tasks, handle);
}

// Takes the lock for writing, unlike the connection and task look-ups, so window look-ups exclude
// one another.
CReferenceHolder<CSdkPlayWindow> CClientSdk::FindWindow(int handle)
{
    CReferenceHolder<CSdkPlayWindow> found;
    if (!m_windowLock.LockWrite())
        return found;
    if (m_windows)
        found = CReferenceHolder<CSdkPlayWindow>::adopt(m_windows->GetWindow(handle));
    m_windowLock.Unlock();
    return found;
}

bool CClientSdk::RemoveConnection(int handle)
{
    return removeFrom(m_connectionLock, m_connections, handle);
}

bool CClientSdk::RemoveTask(int handle)
{
    return removeFrom(m_taskLock, m_tasks, handle);
}

bool CClientSdk::RemoveWindow(int handle)
{
    // Outlives the locked section, so if this is the window's last reference, its destructor runs
    // after the unlock.
    CReferenceHolder<CSdkPlayWindow> removed;
    if (!m_windowLock.LockWrite())
        return false;
    if (m_windows)
        removed = CReferenceHolder<CSdkPlayWindow>::adopt(m_windows->TakeWindow(handle));
    m_windowLock.Unlock();
    return static_cast<bool>(removed);
}

int CClientSdk::AddConnectStatusInform(DtSdkConnectStatusCallback callback, void *user)
{
    bool added = false;
    m_connectionLock.LockRead();
    if (m_connections)
        added = m_connections->AddInform(callback, user);
    m_connectionLock.Unlock();
    return added ? 1 : 0;
}

int CClientSdk::RemoveConnectStatusInform(DtSdkConnectStatusCallback callback)
{
    bool removed = false;
    m_connectionLock.LockRead();
    if (m_connections)
        removed = m_connections->RemoveInform(callback);
    m_connectionLock.Unlock();
    return removed ? 1 : 0;
}

// Listeners run inside this read lock. The result is 0 only when there is no connection registry;
// a report for a vanished connection still gives 1.
int CClientSdk::InformConnectStatus(int handle, int status)
{
    int result = 0;
    m_connectionLock.LockRead();
    if (m_connections) {
        // FindConnection() read-locks m_connectionLock a second time on this thread, so the lock
        // has to allow nested reads. The holder keeps the connection alive until the listeners
        // have returned.
        result = 1;
        // A report for a connection that is gone (disconnected meanwhile) reaches no listener.
        if (CReferenceHolder<CConnection> connection = FindConnection(handle))
            m_connections->Inform(handle, status);
    }
    m_connectionLock.Unlock();
    return result;
}

CReferenceHolder<CConnection> CClientSdk::FindConnectionByAddress(const DT_DEVICE_PARAM *device)
{
    CReferenceHolder<CConnection> found;
    m_connectionLock.LockRead();
    if (m_connections)
        found = CReferenceHolder<CConnection>::adopt(m_connections->FindByAddress(device));
    m_connectionLock.Unlock();
    return found;
}

// The task comes back with its own reference, so it can be used after the lock is released.
CReferenceHolder<CTaskObject> CClientSdk::FindTaskByRequestKey(const char *key)
{
    CReferenceHolder<CTaskObject> found;
    m_taskLock.LockRead();
    if (m_tasks)
        found = CReferenceHolder<CTaskObject>::adopt(m_tasks->FindByRequestKey(key));
    m_taskLock.Unlock();
    return found;
}

int CClientSdk::ConnectionCount()
{
    m_connectionLock.LockRead();
    const int count = m_connections ? m_connections->Count() : 0;
    m_connectionLock.Unlock();
    return count;
}

int CClientSdk::TaskCount()
{
    m_taskLock.LockRead();
    const int count = m_tasks ? m_tasks->Count() : 0;
    m_taskLock.Unlock();
    return count;
}

// Runs the call under the read lock, so the last clean-up cannot take the register away in the
// middle of it. The value of stopped is returned when there is no register.
template<typename Call>
int CClientSdk::withRegister(int stopped, Call call)
{
    int result = stopped;
    m_registerLock.LockRead();
    if (m_register)
        result = call(*m_register);
    m_registerLock.Unlock();
    return result;
}

int CClientSdk::RegisterMariskPlugin(int vendor, int type, const char *file)
{
    return withRegister(-1,
        [&](CPluginRegister &modules) { return modules.RegisterMariskPlugin(vendor, type, file); });
}

int CClientSdk::RegisterPlevanePlugin(int vendor, int type, const char *file)
{
    return withRegister(-1, [&](CPluginRegister &modules) {
        return modules.RegisterPlevanePlugin(vendor, type, file);
    });
}

int CClientSdk::UnRegisterMariskPlugin(int vendor, int type)
{
    // The lambda returns a value only because withRegister() needs one; the caller gets -1 whether
    // or not the pair was registered.
    withRegister(-1, [&](CPluginRegister &modules) {
        modules.UnRegisterMariskPlugin(vendor, type);
        return -1;
    });
    return -1;
}

int CClientSdk::UnRegisterPlevanePlugin(int vendor, int type)
{
    withRegister(-1, [&](CPluginRegister &modules) {
        modules.UnRegisterPlevanePlugin(vendor, type);
        return -1;
    });
    return -1;
}

int CClientSdk::SetMariskPluginParam(const char *file, int p1, int p2)
{
    withRegister(-1, [&](CPluginRegister &modules) {
        modules.SetMariskPluginParam(file, p1, p2);
        return -1;
    });
    return -1;
}

// Answers 0 without a register, where the registering calls answer -1.
int CClientSdk::FindMariskPlugin(int vendor, int type)
{
    return withRegister(
        0, [&](CPluginRegister &modules) { return modules.FindMariskPlugin(vendor, type); });
}

int CClientSdk::FindPlevanePlugin(int vendor, int type)
{
    return withRegister(
        0, [&](CPluginRegister &modules) { return modules.FindPlevanePlugin(vendor, type); });
}

} // namespace ClientSDK
