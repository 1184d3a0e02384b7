#pragma once
// Wakes a thread that sleeps in poll(): the thread polls fd() beside its sockets.

class MariskWakeup
{
public:
    MariskWakeup();
    ~MariskWakeup();
    MariskWakeup(const MariskWakeup &) = delete;
    MariskWakeup &operator=(const MariskWakeup &) = delete;

    bool valid() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    void signal();
    void drain();

private:
    int m_fd = -1;
};
