#pragma once
// A device that has gone quiet: it accepts TCP connections on a loopback address and then never
// sends a byte, so every connect succeeds and every greeting, log-in or request waits for its
// time-out. What it is sent is never read either. Connections stay open until the peer stops.
//
// Every call is thread-safe. The destructor stops the peer and joins its thread.

#include "dtrecords.h"

#include <memory>

namespace TestSupport {

class SilentPeer
{
public:
    // Listens on `address` (127.0.0.0/8) and a free port.
    explicit SilentPeer(const char *address = "127.0.0.1");
    ~SilentPeer();
    SilentPeer(const SilentPeer &) = delete;
    SilentPeer &operator=(const SilentPeer &) = delete;

    bool isListening() const;
    int port() const;
    // A device record that reaches the peer, with the codes of a camera (13, 201) unless others
    // are given.
    DT_DEVICE_PARAM record(int vendor = 13, int deviceType = 201) const;
    // Connections accepted so far, and those still open (the client has not closed them).
    int acceptedCount() const;
    int openCount() const;
    // True once `count` connections were accepted in all, within `timeoutMs`.
    bool waitForAccepted(int count, int timeoutMs);
    // Closes every connection and accepts no more; the destructor calls it.
    void stop();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace TestSupport
