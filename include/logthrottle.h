#pragma once
// A bound on how often a line that follows outside events (an alarm, a dropped frame) is written,
// so that a device that floods the events cannot flood the log as well.
//
// A token bucket: up to `burst` lines at once, then `perSecond` lines a second. A line held back
// is counted; the next line let through hands that count over, so the log still says how many
// events there were. Not thread-safe: one owner thread.

#include <QtGlobal>

#include <chrono>

namespace Orvane {

class LogThrottle
{
public:
    explicit LogThrottle(int burst = 5, int perSecond = 4)
        : m_burst(burst)
        , m_perSecond(perSecond)
        , m_tokens(burst)
    {
    }

    // True when a line may be written now; `leftOut` then receives the number of lines held back
    // since the last one let through. False counts this line as held back.
    bool allow(qint64 *leftOut)
    {
        refill();
        if (m_tokens < 1.0) {
            ++m_heldBack;
            return false;
        }
        m_tokens -= 1.0;
        *leftOut = m_heldBack;
        m_heldBack = 0;
        return true;
    }

private:
    using Clock = std::chrono::steady_clock;

    void refill()
    {
        const Clock::time_point now = Clock::now();
        if (m_started) {
            const double seconds = std::chrono::duration<double>(now - m_last).count();
            m_tokens = qMin(double(m_burst), m_tokens + seconds * m_perSecond);
        }
        m_started = true;
        m_last = now;
    }

    const int m_burst;
    const int m_perSecond;
    double m_tokens;
    qint64 m_heldBack = 0;
    bool m_started = false;
    Clock::time_point m_last;
};

} // namespace Orvane
