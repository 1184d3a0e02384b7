#pragma once
// One short device connection of a page or dialog (a log-in test, a read or a write of a device's
// network settings), run on a thread of its own so that the window keeps painting while the device
// answers, or stays silent until the network layer's time-outs.
//
// start() runs `work` on a new thread and then `done` on the GUI thread, once, unless the receiver
// has been destroyed or abandon() was called first: a result never reaches an object that has gone.
// `work` and `done` share their result through what they capture; everything `work` wrote is
// visible to `done`. The object deletes itself once its thread has ended and `done` has returned
// (`done` may open a box or wait in an event loop of its own; what it captured lives until it
// returns); hold it by QPointer.
//
// While it runs the call is listed in CCheckThreads: the SDK clean-up asks it to stop and waits for
// it. A stop request (abandon(), or the clean-up) is only a flag: `work` reads isStopRequested()
// between its SDK calls and closes what it opened; the call under way ends with its time-out. A
// call that starts once the clean-up has begun does not run `work`; `done` then sees the result as
// it was made before the start.

#include <QPointer>
#include <QThread>

#include <functional>
#include <mutex>

class CDeviceCall : public QThread
{
    Q_OBJECT
public:
    using Work = std::function<void(const CDeviceCall &call)>;

    // GUI thread.
    static QPointer<CDeviceCall> start(QObject *receiver, Work work, std::function<void()> done);
    ~CDeviceCall() override;

    bool isStopRequested() const { return isInterruptionRequested(); }
    // Drops the result and asks `work` to end before its next SDK call. GUI thread.
    void abandon();

protected:
    void run() override;

private:
    CDeviceCall(QObject *receiver, Work work, std::function<void()> done);
    void deliver();
    void threadEnded();

    QPointer<QObject> m_receiver; // GUI thread only
    bool m_delivering = false; // GUI thread only: `done` is running
    bool m_ended = false; // GUI thread only: the thread's end has been seen
    const Work m_work;
    const std::function<void()> m_done;
    // Held by run() at its end and by the destructor: whatever the thread did comes before the
    // object goes, in a way the race checker sees too.
    std::mutex m_endMutex;
};
