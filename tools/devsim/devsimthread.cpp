#include "devsimthread.h"

#include "devsimserver.h"
#include "devsimstate.h"

#include <QtGlobal>

namespace {
constexpr unsigned long StopWarnMs = 10000;
}

DevSimThread::DevSimThread(DevSimState &state)
    : m_state(state)
{
}

DevSimThread::~DevSimThread()
{
    stop();
}

void DevSimThread::stop()
{
    if (!isRunning())
        return;
    // Asked through the simulator's own command pipe, the thread ends its loop itself: no other
    // thread touches the loop's internals. A loop not entered yet takes the command when it is.
    m_state.post([](DevSimServer &) { QThread::currentThread()->quit(); });
    while (!wait(StopWarnMs))
        qWarning("devsim: the simulator thread has not stopped after %lu s; still waiting",
            StopWarnMs / 1000);
}

void DevSimThread::run()
{
    {
        DevSimServer server(m_state);
        QString error;
        const bool listening = server.listen(&error);
        m_state.setStarted(listening, error);
        if (listening)
            exec();
    }
    // Published under the state's lock: whoever sees it also sees everything this thread did.
    m_state.setFinished();
}
