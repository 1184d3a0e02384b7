#pragma once

#include <cstdint>
#include <mutex>

namespace ClientSDK {

// A task's data rate: bytes a second over the last three whole seconds, the total and the time
// since the first frame. Times are milliseconds of Now()'s clock, passed in so that the
// accounting can be driven with chosen times. The members are guarded by a lock of the class's
// own: frames and readers come from different threads, and a reader never waits for a caller's
// callback running under the task's mutex.
class CDataRate
{
public:
    // Milliseconds of a monotonic clock counted from the library's load, starting at 1: 0 is kept
    // for "no frame yet".
    static uint32_t Now();

    // A frame of `bytes` bytes (the sum of its length fields) arrived at `now`.
    void Add(uint32_t now, uint32_t bytes);

    struct Reading
    {
        float rate = 0; // bytes a second; 0 when the last frame is 3 s old or more
        unsigned int total = 0; // bytes since the first frame
        int elapsed = 0; // ms since the first frame; 0 before it
    };
    Reading Read(uint32_t now) const;

private:
    mutable std::mutex m_mutex;
    uint32_t m_firstClock = 0; // 0: no frame yet
    uint32_t m_lastClock = 0;
    uint32_t m_second = 0; // whole seconds since the first frame of the second being summed
    uint32_t m_secondBytes = 0;
    uint32_t m_buckets[3] = {}; // finished seconds' sums, by second mod 3
    unsigned int m_totalBytes = 0;
};

} // namespace ClientSDK
