#pragma once
// The device checks running on threads of their own (connection checks of typed-in devices,
// default-credential checks of scan rows). Their objects delete themselves when they end, so
// nobody else holds them; this registry is what lets the SDK clean-up find them. Each check
// enters when its run() starts and leaves when run() returns. stopAndWait() sets the stop flag of
// every live check, then waits until none is left: every SDK call a check can be in is bounded by
// the network layer's time-outs, so the wait ends, and no check runs into BrisaroCleanup.
//
// From stopAndWait() until reopen() the registry admits no check: one that starts then makes no
// SDK call and reports itself stopped. Every call is safe from any thread.

#include <functional>

class QThread;

class CCheckThreads
{
public:
    // A check's membership, for the whole of its run().
    class Entry
    {
    public:
        Entry(QThread *thread, std::function<void()> stop);
        ~Entry();
        Entry(const Entry &) = delete;
        Entry &operator=(const Entry &) = delete;

        // False when the SDK is being (or has been) cleaned up: the check must end at once.
        bool admitted() const { return m_admitted; }

    private:
        QThread *const m_thread;
        bool m_admitted = false;
    };

    static int liveCount();
    // Stops every live check and refuses new ones, then waits for the live ones to leave.
    static void stopAndWait();
    // Admits checks again, for an SDK started anew.
    static void reopen();
};
