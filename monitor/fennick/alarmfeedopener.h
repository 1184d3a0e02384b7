#pragma once
// Opens the alarm feed of a session's devices off the GUI thread, so that a device that has gone
// quiet never holds the window up. Up to MaxParallel worker threads take the devices in turn;
// each device costs a connect, a log-in and an alarm task (DtSdkAlarm, DtSdkSetAlarmCallback,
// DtSdkStartAlarm), each bounded by the SDK's time-outs. A device that cannot be reached,
// refuses the log-in or gets no running alarm task is logged (level 300) and left out; it does
// not delay the others beyond taking one worker for its time-out.
//
// close() ends the opening: no attempt goes on to another SDK call once it has seen the close,
// close() waits for the calls still running (each within its time-out), closes the connections
// those attempts opened and then every device of the feed (task, log-out, disconnect). The
// destructor closes. Call close() before BrisaroCleanup.
//
// The alarm callback gets the device's token (a number, never a pointer) as its user word.
// Every call but the constructor and close() is thread-safe; construct and close on one thread.

#include <brisaro.h>
#include <dtrecords.h>

#include <QByteArray>
#include <QString>

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class AlarmFeedOpener
{
public:
    static constexpr int MaxParallel = 16;

    // Opens `devices` (the records with their passwords; each copy is wiped once its log-in has
    // returned, or when the opening ends before it) with the tokens firstToken,
    // firstToken + 1, ... in the records' order. `finished` runs once, on the last worker's
    // thread, when every device was tried (not after a close() that came first).
    AlarmFeedOpener(std::vector<DT_DEVICE_PARAM> devices, quintptr firstToken,
        DtSdkAlarmCallback callback, std::function<void()> finished);
    ~AlarmFeedOpener();
    AlarmFeedOpener(const AlarmFeedOpener &) = delete;
    AlarmFeedOpener &operator=(const AlarmFeedOpener &) = delete;

    void close();

    // The device whose alarms carry `token`, while its alarm task runs: false for any other.
    bool find(quintptr token, QByteArray *deviceKey, QString *deviceName) const;
    // Devices whose alarm task runs.
    int openedCount() const;
    // Devices whose connect failed.
    int unreachableCount() const;
    // True while attempts still run.
    bool opening() const;

private:
    struct Device
    {
        quintptr token = 0;
        int connection = -1;
        int task = -1;
        QByteArray deviceKey;
        QString deviceName;
    };

    void work();
    void open(size_t index);
    bool closing() const;
    // Closes what an attempt opened: the task (when one was made), the log-in, the connection.
    static void shut(int connection, int task, bool loggedIn);

    std::vector<DT_DEVICE_PARAM> m_devices; // entry i belongs to the worker that took index i
    const quintptr m_firstToken;
    const DtSdkAlarmCallback m_callback;
    const std::function<void()> m_finished;
    std::vector<std::thread> m_workers;

    // A standard mutex, not a QMutex: ThreadSanitizer sees it.
    mutable std::mutex m_lock; // guards everything below
    size_t m_next = 0;
    int m_running = 0;
    int m_unreachable = 0;
    bool m_closing = false;
    std::vector<Device> m_opened;
};
