#pragma once
// A device played by hand on a loopback address, for tests that need a peer sending what a real
// device never would: floods of alarms, huge or malformed events.
//
// The peer speaks the device side of the link protocol (platform/marisk/PROTOCOL.md) just far
// enough to be connected to: it accepts any greeting and any log-in and answers every other
// request with 0 and no payload. BYE is not answered; the peer stops sending and closes the link
// then, as a device does. Links are served one after the other until the peer is stopped.
//
// Frames the test hands over go out in the order given, after whatever was handed over before;
// a flood repeats one frame as fast as the link takes it for a given time. Writes never block the
// peer's thread, so requests are answered also while the client reads nothing.
//
// Every call is thread-safe. The destructor stops the peer and joins its thread.

#include "dtrecords.h"

#include <QByteArray>

#include <memory>

namespace TestSupport {

class RoguePeer
{
public:
    // Listens on `address` (127.0.0.0/8) and a free port.
    explicit RoguePeer(const char *address = "127.0.0.1");
    ~RoguePeer();
    RoguePeer(const RoguePeer &) = delete;
    RoguePeer &operator=(const RoguePeer &) = delete;

    bool isListening() const;
    // A device record that reaches the peer, with the codes of a camera (13, 201) unless others
    // are given.
    DT_DEVICE_PARAM record(int vendor = 13, int deviceType = 201) const;

    // True once a client greeted and logged in on the current link, within `timeoutMs`.
    bool waitForLogin(int timeoutMs);
    // True once a client has sent `count` requests of operation `op` in all (every link counted),
    // within `timeoutMs`; SUBSCRIPTION is operation 13, HEARTBEAT 4.
    bool waitForRequests(int op, int count, int timeoutMs);
    int requestCount(int op) const;

    // Queues whole frames (one or several, encoded) to the current link.
    void send(const QByteArray &frames);
    // Repeats `frame` on the current link for `durationMs`, as fast as the link takes it. Returns
    // at once; a second flood replaces the first.
    void flood(const QByteArray &frame, int durationMs);
    // True when no flood runs any more (its time is up or it was ended), within `timeoutMs`.
    bool waitForFloodEnd(int timeoutMs);
    // Frames of floods written into the link so far.
    long long floodedFrames() const;
    // Ends a flood and closes the current link at once (unsent frames are dropped); the peer
    // serves the next link.
    void dropLink();
    // True when the current link has ended (BYE, the client closed, dropLink) within `timeoutMs`.
    bool waitForLinkEnd(int timeoutMs);
    // Ends the flood and the link and accepts no more links; the destructor calls it.
    void stop();

    // Frames a device sends (seq 0).
    static QByteArray alarmFrame(int a, int b, int c);
    static QByteArray eventFrame(int a, int b, const QByteArray &body);
    // An EVENT whose size field says `declaredSize` whatever the body that follows: negative or
    // larger than the body makes a malformed frame.
    static QByteArray eventFrame(int a, int b, qint32 declaredSize, const QByteArray &body);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace TestSupport
