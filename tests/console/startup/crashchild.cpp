// Installs the crash dump handler and then crashes in the way asked:
//   crashchild <folder|-> <fallback folder|-> segv|abort|fpe|overflow
// "-" for both folders means the handler's own choice (program folder, then data root).

#include "crashdump.h"

#include <cstdlib>
#include <cstring>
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

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4)
        return 2;
    const bool ownChoice = std::strcmp(argv[1], "-") == 0;
    const bool installed = ownChoice ? installCrashDump("Tarvex", "6.1.29.4")
                                     : installCrashDump("Tarvex", "6.1.29.4", argv[1], argv[2]);
    if (!installed)
        return 3;
    const char *how = argv[3];
    if (std::strcmp(how, "segv") == 0) {
        volatile int *nowhere = nullptr;
        *nowhere = 1;
    } else if (std::strcmp(how, "abort") == 0) {
        std::abort();
    } else if (std::strcmp(how, "fpe") == 0) {
        raise(SIGFPE);
    } else if (std::strcmp(how, "overflow") == 0) {
        return overflow(0);
    }
    return 4;
}
