#pragma once

#include "readwritemutex.h"

#include <map>

namespace ClientSDK {

class CSdkPlayWindow;

// The play-window registry: windows by handle, with handles of its own. Handles start at 1,
// grow by 1, wrap to 0 after the largest int and skip handles still in use. Every entry holds
// one reference; no window is destroyed while m_lock is held.
class CWindowManager
{
public:
    CWindowManager();
    CWindowManager(const CWindowManager &) = delete;
    CWindowManager &operator=(const CWindowManager &) = delete;
    // Drops every window, one at a time.
    virtual ~CWindowManager();

    // Gives the window the next free handle (also in its m_id), stores it with a reference of
    // its own and returns the handle.
    int AddWindow(CSdkPlayWindow *window);
    // The window with a reference added, or null.
    CSdkPlayWindow *GetWindow(int handle);
    // Erases the entry and hands its reference to the caller; null when the handle is unknown.
    CSdkPlayWindow *TakeWindow(int handle);
    // Erases the entry and drops its reference; false when the handle is unknown.
    bool RemoveWindow(int handle);

    int Count() const;

    // The handle AddWindow gives out after `last`: the next one up, wrapping to 0 after the
    // largest int, that `windows` does not hold. `windows` must leave a handle free.
    static int NextHandle(int last, const std::map<int, CSdkPlayWindow *> &windows);

private:
    mutable ThreadLib::ReadWriteMutex m_lock;
    std::map<int, CSdkPlayWindow *> m_windows;
    int m_lastId;
};

} // namespace ClientSDK
