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

protected:
    void run() override;

private:
    DevSimState &m_state;
};
