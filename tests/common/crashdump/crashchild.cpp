// Installs the crash dump handler and then crashes in the way asked, optionally after a pause:
//   crashchild <folder|-> <fallback folder|-> segv|abort|fpe|overflow|zone-fault|zone-signal|wait
//              [ms]
// "-" for both folders means the handler's own choice (program folder, then data root).
// wait writes "ready" on stdout once the handler is installed and waits for another process's
// signal.
// zone-fault faults inside the C library's time-zone code while it holds its lock; zone-signal
// crashes a thread that is busy reading time zones, so the lock is most likely held.

#include "crashdump.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <pthread.h>
#include <unistd.h>

namespace {

volatile int g_depth = 0;

// Recurses until the stack runs out; the depth check only hides that from the compiler.
int overflow(int level)
{
    volatile char block[4096];
    block[0] = static_cast<char>(level);
    g_depth = level;
    if (level < 0)
        return block[0];
    return overflow(level + 1) + block[0];
}

std::atomic<bool> g_converting { false };

// Reads the time zone again and again, alternating between two zone files, so that the C
// library holds its time-zone lock (while it reads and parses the file) nearly all the time.
void *readZonesForever(void *)
{
    for (int round = 0;; ++round) {
        setenv("TZ", round % 2 ? "America/St_Johns" : "Asia/Kathmandu", 1);
        tzset();
        g_converting = true;
    }
    return nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4 && argc != 5)
        return 2;
    const bool ownChoice = std::strcmp(argv[1], "-") == 0;
    const bool installed = ownChoice ? installCrashDump("Tarvex", "6.1.29.4")
                                     : installCrashDump("Tarvex", "6.1.29.4", argv[1], argv[2]);
    if (!installed)
        return 3;
    const char *how = argv[3];
    if (argc == 5)
        usleep(static_cast<useconds_t>(std::atoi(argv[4])) * 1000);
    if (std::strcmp(how, "segv") == 0) {
        // An address no process maps (not null, which a sanitizer build reports itself).
        volatile std::uintptr_t address = 16;
        volatile int *nowhere = reinterpret_cast<volatile int *>(address);
        *nowhere = 1;
    } else if (std::strcmp(how, "abort") == 0) {
        std::abort();
    } else if (std::strcmp(how, "fpe") == 0) {
        raise(SIGFPE);
    } else if (std::strcmp(how, "overflow") == 0) {
        return overflow(0);
    } else if (std::strcmp(how, "zone-fault") == 0) {
        // tzset() reads TZ from the environment with the zone lock held: a broken environment
        // faults right there.
        environ = reinterpret_cast<char **>(16);
        tzset();
    } else if (std::strcmp(how, "zone-signal") == 0) {
        pthread_t converter;
        if (pthread_create(&converter, nullptr, readZonesForever, nullptr) != 0)
            return 5;
        while (!g_converting)
            usleep(1000);
        usleep(20 * 1000);
        pthread_kill(converter, SIGSEGV);
        for (;;)
            pause();
    } else if (std::strcmp(how, "wait") == 0) {
        const char ready[] = "ready\n";
        if (write(STDOUT_FILENO, ready, sizeof ready - 1) != ssize_t(sizeof ready - 1))
            return 6;
        for (;;)
            pause();
    }
    return 4;
}
