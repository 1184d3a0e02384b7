/*
 * Keeps a locked map from integer handles to reference-counted play windows. AddWindow takes a
 * reference on behalf of the map, GetWindow adds one for its caller, and TakeWindow passes the
 * map's own reference out, which RemoveWindow then drops. References are dropped after the lock is
 * released, so the end of a window does not run under it.
 */
#include "cwindowmanager.h"

#include "csdkplaywindow.h"

#include <climits>

namespace ClientSDK {

CWindowManager::CWindowManager()
    : m_lastId(0)
{
}

CWindowManager::~CWindowManager()
{
    for (;;) {
        CSdkPlayWindow *window = nullptr;
        m_lock.LockWrite();
        if (!m_windows.empty()) {
            window = m_windows.begin()->second;
            m_windows.erase(m_windows.begin());
        }
        m_lock.Unlock();
        if (!window)
            break;
        window->ReleaseReference();
    }
}

int CWindowManager::AddWindow(CSdkPlayWindow *window)
{
    m_lock.LockWrite();
    const int handle = NextHandle(m_lastId, m_windows);
    m_lastId = handle;
    window->m_id = handle;
    window->AddReference();
    m_windows.emplace(handle, window);
    m_lock.Unlock();
    return handle;
}

CSdkPlayWindow *CWindowManager::GetWindow(int handle)
{
    CSdkPlayWindow *window = nullptr;
    m_lock.LockRead();
    const auto it = m_windows.find(handle);
    if (it != m_windows.end()) {
        window = it->second;
        // Taken before Unlock: afterwards another thread could remove the entry and drop the last
        // reference.
        window->AddReference();
    }
    m_lock.Unlock();
    return window;
}

CSdkPlayWindow *CWindowManager::TakeWindow(int handle)
{
    CSdkPlayWindow *window = nullptr;
    m_lock.LockWrite();
    const auto it = m_windows.find(handle);
    if (it != m_windows.end()) {
        window = it->second;
        m_windows.erase(it);
    }
    m_lock.Unlock();
    return window;
}

bool CWindowManager::RemoveWindow(int handle)
{
    CSdkPlayWindow *window = TakeWindow(handle);
    if (window)
        window->ReleaseReference();
    return window != nullptr;
}

int CWindowManager::NextHandle(int last, const std::map<int, CSdkPlayWindow *> &windows)
{
    int handle = last;
    do {
        // Testing for INT_MAX first avoids signed overflow. With last at 4 and handles 5 and 6 in
        // use, the result is 7.
        handle = handle == INT_MAX ? 0 : handle + 1;
    } while (windows.count(handle));
    return handle;
}

int CWindowManager::Count() const
{
    m_lock.LockRead();
    const int count = static_cast<int>(m_windows.size());
    m_lock.Unlock();
    return count;
}

} // namespace ClientSDK
