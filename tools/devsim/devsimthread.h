#pragma once
// The simulator's own thread: builds the server, runs its event loop, and takes it down before
// it ends.

#include <QThread>

class DevSimState;

class DevSimThread : public QThread
{
    Q_OBJECT

public:
    explicit DevSimThread(DevSimState &state);
    // Stops the thread first: a QThread must never be destroyed while it runs.
    ~DevSimThread() override;

    // Ends the event loop and returns once the thread has ended, however long its current work
    // takes (a warning says so now and then).
    void stop();

protected:
    void run() override;

private:
    DevSimState &m_state;
};
