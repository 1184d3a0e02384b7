#include "mariskthread.h"

#include <atomic>

namespace {
std::atomic<int> liveThreads { 0 };
thread_local bool callbackThread = false;
} // namespace

MariskThread::~MariskThread()
{
    join();
}

void MariskThread::start(std::function<void()> body, bool isCallbackThread)
{
    liveThreads.fetch_add(1);
    m_thread = std::thread([body = std::move(body), isCallbackThread] {
        callbackThread = isCallbackThread;
        body();
    });
}

void MariskThread::join()
{
    if (!m_thread.joinable())
        return;
    if (isCurrent()) {
        // The owner dies on its own thread (its last reference was the thread's, or the layer is
        // released from inside one of its callbacks): the thread is about to end and holds what
        // it still touches.
        m_thread.detach();
    } else {
        m_thread.join();
    }
    liveThreads.fetch_sub(1);
}

bool MariskThread::onCallbackThread()
{
    return callbackThread;
}

int MariskThread::live()
{
    return liveThreads.load();
}
