#include "devsimthread.h"

#include "devsimserver.h"
#include "devsimstate.h"

DevSimThread::DevSimThread(DevSimState &state)
    : m_state(state)
{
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
