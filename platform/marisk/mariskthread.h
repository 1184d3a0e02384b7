#pragma once
// A thread of the network-access layer: counted while it is not joined (tests assert that
// release leaves none), and able to tell whether the calling thread runs user callbacks for the
// layer, which decides whether a close may wait for callbacks (it must not wait for itself).

#include <functional>
#include <thread>

class MariskThread
{
public:
    MariskThread() = default;
    ~MariskThread(); // joins a thread that was not joined yet
    MariskThread(const MariskThread &) = delete;
    MariskThread &operator=(const MariskThread &) = delete;

    // `callbackThread`: the body calls user callbacks.
    void start(std::function<void()> body, bool callbackThread);
    void join();
    bool joinable() const { return m_thread.joinable(); }
    bool isCurrent() const { return m_thread.get_id() == std::this_thread::get_id(); }

    // True on a thread of the layer that calls user callbacks.
    static bool onCallbackThread();
    static int live();

private:
    std::thread m_thread;
};
