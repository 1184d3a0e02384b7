// Handle look-ups per second through the SDK's look-up discipline (task-registry lock for
// reading, registry look-up with a reference added, unlock, use, release) next to the limit: a
// bare std::shared_mutex-guarded map of the same size and kind.
//
//   bench_sdk_lookup [seconds per run, default 1] [objects, default 1024]

#include "cclientsdk.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <unordered_map>
#include <vector>

using ClientSDK::CClientSdk;
using ClientSDK::CTaskObject;

namespace {

struct Plain
{
    int type = 0;
};

class BareRegistry
{
public:
    explicit BareRegistry(const std::vector<int> &handles)
    {
        for (int handle : handles)
            m_objects.emplace(handle, std::make_unique<Plain>());
    }

    int lookUp(int handle) const
    {
        std::shared_lock<std::shared_mutex> lock(m_lock);
        const auto it = m_objects.find(handle);
        return it == m_objects.end() ? -1 : it->second->type;
    }

private:
    mutable std::shared_mutex m_lock;
    std::unordered_map<int, std::unique_ptr<Plain>> m_objects;
};

int sdkLookUp(int handle)
{
    const auto task = CClientSdk::instance().FindTask(handle);
    return task ? task->m_type : -1;
}

// Runs `threads` threads that look up handles for `seconds`; returns look-ups per second.
template<typename LookUp>
double measure(int threads, double seconds, const std::vector<int> &handles, LookUp lookUp)
{
    std::atomic<bool> go { false };
    std::atomic<bool> stop { false };
    std::atomic<long long> total { 0 };
    std::atomic<int> misses { 0 };
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            size_t at = static_cast<size_t>(t) * 7919u;
            long long count = 0;
            while (!go.load(std::memory_order_acquire))
                std::this_thread::yield();
            while (!stop.load(std::memory_order_relaxed)) {
                for (int i = 0; i < 256; ++i) {
                    at = (at + 389) % handles.size(); // a fixed stride over all handles
                    if (lookUp(handles[at]) < 0)
                        ++misses;
                }
                count += 256;
            }
            total += count;
        });
    }
    const auto start = std::chrono::steady_clock::now();
    go.store(true, std::memory_order_release);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    stop = true;
    for (std::thread &worker : workers)
        worker.join();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (misses)
        std::fprintf(stderr, "%d look-ups missed\n", misses.load());
    return static_cast<double>(total.load()) / elapsed.count();
}

} // namespace

int main(int argc, char **argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 1.0;
    const int objects = argc > 2 ? std::atoi(argv[2]) : 1024;
    if (seconds <= 0 || objects <= 0) {
        std::fprintf(stderr, "usage: %s [seconds per run] [objects]\n", argv[0]);
        return 2;
    }

    CClientSdk &sdk = CClientSdk::instance();
    if (sdk.Initialize() != 1)
        return 1;
    std::vector<int> handles;
    for (int i = 0; i < objects; ++i)
        handles.push_back(sdk.CreateTask()->GetID());
    const BareRegistry bare(handles);

    std::printf("%d objects, %.1f s per run, %u hardware threads\n", objects, seconds,
        std::thread::hardware_concurrency());
    std::printf("threads  SDK look-ups/s  shared_mutex map/s  map / SDK\n");
    int result = 0;
    // A short unmeasured run first, so that the first figure does not pay for cold caches and
    // a processor that has not yet raised its clock.
    measure(1, 0.3, handles, sdkLookUp);
    for (int threads : { 1, 2, 8 }) {
        const double viaSdk = measure(threads, seconds, handles, sdkLookUp);
        const double viaMap = measure(
            threads, seconds, handles, [&bare](int handle) { return bare.lookUp(handle); });
        std::printf("%7d  %14.3g  %18.3g  %9.2f\n", threads, viaSdk, viaMap, viaMap / viaSdk);
    }
    sdk.Cleanup();
    return result;
}
