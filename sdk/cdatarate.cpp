#include "cdatarate.h"

#include <chrono>

namespace ClientSDK {

namespace {

// Taken when the library is loaded. The process's CPU-time clock would not do: a stream that
// costs little CPU would look fast, and "3 s since the last frame" would never come.
const std::chrono::steady_clock::time_point loadTime = std::chrono::steady_clock::now();

} // namespace

uint32_t CDataRate::Now()
{
    const auto since = std::chrono::steady_clock::now() - loadTime;
    return static_cast<uint32_t>(
               std::chrono::duration_cast<std::chrono::milliseconds>(since).count())
        + 1;
}

void CDataRate::Add(uint32_t now, uint32_t bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lastClock = now;
    if (m_firstClock == 0)
        m_firstClock = now;
    const uint32_t second = (now - m_firstClock) / 1000;
    if (second == m_second) {
        m_secondBytes += bytes;
    } else {
        // The second just finished goes into the bucket of the new one; buckets of seconds
        // without frames keep what they had.
        m_buckets[second % 3] = m_secondBytes;
        m_second = second;
        m_secondBytes = bytes;
    }
    m_totalBytes += bytes;
}

CDataRate::Reading CDataRate::Read(uint32_t now) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Reading reading;
    if (m_firstClock == 0)
        return reading;
    if (now - m_lastClock < 3000) {
        float sum = static_cast<float>(m_buckets[0]);
        sum += static_cast<float>(m_buckets[1]);
        sum += static_cast<float>(m_buckets[2]);
        reading.rate = sum / 3.0f;
    }
    reading.total = m_totalBytes;
    reading.elapsed = static_cast<int>(now - m_firstClock);
    return reading;
}

} // namespace ClientSDK
