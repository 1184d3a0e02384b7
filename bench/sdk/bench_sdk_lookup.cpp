// Handle look-ups per second through the SDK's look-up discipline (task-registry lock for
// reading, registry look-up with a reference added, unlock, use, release) next to the limit: a
// bare std::shared_mutex-guarded map of the same size and kind.
//
//   bench_sdk_lookup [seconds per run, default 0.25] [rounds, default 15] [objects, default 1024]
//       >/dev/null
//
// For each thread count the two take turns, round after round (SDK then map, map then SDK, ...),
// so that a machine whose load changes meanwhile slows both alike; each round gives one ratio
// SDK / map (time per look-up), and the median and range of those ratios are reported, with the
// load averages before and after. Figures go to standard error: the SDK writes a destruction
// trace per task to standard output.

#include "benchloadavg.h"
#include "benchmedian.h"
#include "cclientsdk.h"

#include <algorithm>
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
    const double seconds = argc > 1 ? std::atof(argv[1]) : 0.25;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 15;
    const int objects = argc > 3 ? std::atoi(argv[3]) : 1024;
    if (seconds <= 0 || rounds <= 0 || objects <= 0) {
        std::fprintf(stderr, "usage: %s [seconds per run] [rounds] [objects]\n", argv[0]);
        return 2;
    }

    CClientSdk &sdk = CClientSdk::instance();
    if (sdk.Initialize() != 1)
        return 1;
    std::vector<int> handles;
    for (int i = 0; i < objects; ++i)
        handles.push_back(sdk.CreateTask()->GetID());
    const BareRegistry bare(handles);
    // Both as lambdas, so that neither pays an indirect call per look-up.
    auto viaSdk = [](int handle) { return sdkLookUp(handle); };
    auto viaMap = [&bare](int handle) { return bare.lookUp(handle); };

    std::fprintf(stderr,
        "%d objects, %d rounds of %.2f s per path, %u hardware threads, load average before: "
        "%s\n\n",
        objects, rounds, seconds, std::thread::hardware_concurrency(), loadAverages().c_str());
    std::fprintf(stderr,
        "| threads | SDK look-ups/s, median | map look-ups/s, median | SDK / map, median | "
        "range |\n| --- | --- | --- | --- | --- |\n");
    for (int threads : { 1, 2, 8 }) {
        // An unmeasured turn first: caches, clocks and the threads' reader counters settle.
        measure(threads, 0.1, handles, viaSdk);
        measure(threads, 0.1, handles, viaMap);
        std::vector<double> sdkRates;
        std::vector<double> mapRates;
        std::vector<double> ratios; // time per look-up, SDK / map
        for (int round = 0; round < rounds; ++round) {
            if (round % 2 == 0) {
                sdkRates.push_back(measure(threads, seconds, handles, viaSdk));
                mapRates.push_back(measure(threads, seconds, handles, viaMap));
            } else {
                mapRates.push_back(measure(threads, seconds, handles, viaMap));
                sdkRates.push_back(measure(threads, seconds, handles, viaSdk));
            }
            ratios.push_back(mapRates.back() / sdkRates.back());
        }
        const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
        std::fprintf(stderr, "| %d | %.3g | %.3g | %.2f | %.2f-%.2f |\n", threads, median(sdkRates),
            median(mapRates), median(ratios), *low, *high);
    }
    std::fprintf(stderr, "\nload average after: %s\n", loadAverages().c_str());
    sdk.Cleanup();
    return 0;
}
