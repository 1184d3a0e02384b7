#pragma once
// The longest stretch for which the GUI thread's event loop did not turn: a 10 ms timer runs on
// the thread the meter lives on, and the meter keeps the longest gap between two of its ticks.
// A window whose thread waits on a device shows as a gap of that wait.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace TestSupport {

// The longest gap a test accepts while the GUI thread should only be painting and dispatching.
// Sanitizer builds run our code several times slower, and a small machine running the suite in
// parallel adds scheduling delays of its own; a thread that waits on a device still shows as a
// gap of a whole connect or answer time-out (a second or more), well above either bound.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr qint64 MaxGuiStallMs = 500;
#else
constexpr qint64 MaxGuiStallMs = 100;
#endif

class GuiStallMeter : public QObject
{
public:
    explicit GuiStallMeter(QObject *parent = nullptr)
        : QObject(parent)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
    }

    // Starts (or starts again) measuring from now.
    void start()
    {
        m_longestMs = 0;
        m_ticks = 0;
        m_clock.start();
        m_timer.start();
    }
    void stop()
    {
        tick();
        m_timer.stop();
    }
    // The longest gap so far, counting the time since the last tick while it runs.
    qint64 longestGapMs() const
    {
        const qint64 current = m_timer.isActive() ? m_clock.elapsed() : 0;
        return qMax(m_longestMs, current);
    }
    int ticks() const { return m_ticks; }

private:
    void tick()
    {
        m_longestMs = qMax(m_longestMs, m_clock.restart());
        ++m_ticks;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longestMs = 0;
    int m_ticks = 0;
};

} // namespace TestSupport
