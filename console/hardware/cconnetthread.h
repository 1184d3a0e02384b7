#pragma once
// The connection check of one typed-in device, on a thread of its own. An address entry tries the
// (protocol, device type) candidates of its driver in order until one logs in ("Auto-detect" tries
// the own protocol's IPC, DVR, NVR, HVR and fisheye types, then ONVIF); a P2P entry (port 0)
// connects once through the relay host named by p2pRelayHost().
//
// Every run emits exactly one connectState(): 1001 when the stop flag was found set before an
// attempt, 1002 when nothing logged in, 1003 when an attempt logged in; after 1003 it emits
// deviceTpye() with the codes that did. The stop flag only ends the loop between attempts: an
// attempt under way completes (each SDK call is bounded by the network layer's time-outs).
//
// The owner connects finished() to deleteLater(), so the thread deletes itself. While it runs it
// is listed in CCheckThreads, which lets the SDK clean-up stop and wait for it. The log lines carry
// the address or P2P serial and the SDK results, never the user name or the password.

#include "dtrecords.h"
#include "manual_device_info.h"

#include <QString>
#include <QThread>

#include <atomic>

class CConnetThread : public QThread
{
    Q_OBJECT
public:
    enum State { Connecting = 1000, Stopped = 1001, Failed = 1002, Connected = 1003 };

    explicit CConnetThread(Manual_Device_Info entry, QObject *parent = nullptr);
    ~CConnetThread() override;

    // Asks the run to end before its next attempt; from any thread.
    void stop();
    bool isStopRequested() const;

signals:
    // Exactly one per run.
    void connectState(int state);
    void deviceTpye(int model, int protocol);

protected:
    void run() override;

private:
    void runP2P();
    void runAddressed();

    // One connect and, when it succeeds, one log-in. True when logged in (closeAttempt() then
    // ends the connection); a failed log-in is logged out and disconnected here.
    bool attempt(DT_DEVICE_PARAM &record);
    void closeAttempt();

    std::atomic_bool m_stop { false };
    const Manual_Device_Info m_entry;
    const QString m_relayHost; // for a P2P entry
    int m_handle = -1;
};
