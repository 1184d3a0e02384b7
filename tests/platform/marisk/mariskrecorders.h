#pragma once
// Recorders for the answers and alarms the network layer delivers on its own threads.

#include <atomic>
#include <future>

namespace MariskTest {

// The one answer of a record search.
struct SearchAnswer
{
    std::promise<int> value;
    static int answer(int value, void *user)
    {
        static_cast<SearchAnswer *>(user)->value.set_value(value);
        return 0;
    }
};

// Alarms: how many arrived, and the values of the last one as a * 100 + b * 10 + c.
struct AlarmLog
{
    std::atomic<int> count { 0 };
    std::atomic<int> last { 0 };
    static int alarm(int a, int b, int c, void *user)
    {
        auto *self = static_cast<AlarmLog *>(user);
        self->last = a * 100 + b * 10 + c;
        ++self->count;
        return 0;
    }
};

} // namespace MariskTest
