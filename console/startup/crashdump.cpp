/*
 * Writes a short text report when a fatal signal ends the process. Installation builds the title
 * and two path prefixes in static buffers, makes the first calls that would otherwise allocate
 * later, and registers the handler last. On a signal the handler completes a path with time stamp
 * and extension, tries the primary prefix, then the fallback, and writes with plain write calls.
 * The signal's default action follows even when neither file opens.
 */
#include "crashdump.h"

#include "orvanepaths.h"

#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Prepared at install, read-only afterwards: the handler only copies from them.
char g_primaryPrefix[PATH_MAX + 64];
char g_fallbackPrefix[PATH_MAX + 64];
char g_title[128];
std::atomic<bool> g_handling { false };

// Room for a stack overflow: the handler runs on its own stack.
alignas(16) char g_alternateStack[64 * 1024];

constexpr int HandledSignals[] = { SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT };
constexpr int MaxFrames = 64;

// Signal-safe text helpers: no stdio, no allocation.
std::size_t append(char *buffer, std::size_t used, std::size_t size, const char *text)
{
    // One byte is kept for the terminator, so text that is too long is cut: "abcd" into an empty
    // buffer of 4 leaves "abc" and returns 3. `used` must be below `size` on entry.
    while (*text && used + 1 < size)
        buffer[used++] = *text++;
    buffer[used] = '\0';
    return used;
}

void appendDigits(char *out, int value, int width)
{
    // Fills from the right and adds no terminator: 7 in width 2 gives "07"; digits beyond the
    // width are dropped.
    for (int i = width - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

// Fourteen digits and a NUL into `out` (15 bytes).
void formatTimeStamp(char *out, time_t time)
{
    struct tm local;
    std::memset(&local, 0, sizeof local);
    localtime_r(&time, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 5 March 2024, 09:07:03 (124 and 2) becomes
    // "20240305090703".
    appendDigits(out, local.tm_year + 1900, 4);
    appendDigits(out + 4, local.tm_mon + 1, 2);
    appendDigits(out + 6, local.tm_mday, 2);
    appendDigits(out + 8, local.tm_hour, 2);
    appendDigits(out + 10, local.tm_min, 2);
    appendDigits(out + 12, local.tm_sec, 2);
    out[14] = '\0';
}

void writeText(int fd, const char *text)
{
    std::size_t length = std::strlen(text);
    // A write may take only part of the text, so the rest is sent again. An interrupted call is
    // repeated; any other failure gives up this text.
    while (length > 0) {
        const ssize_t written = ::write(fd, text, length);
        if (written <= 0) {
            if (written < 0 && errno == EINTR)
                continue;
            return;
        }
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}

void writeNumber(int fd, unsigned long long value, unsigned base)
{
    char digits[32];
    // The lowest digit comes out first, so the buffer is filled from its end: 26 in base 16 stores
    // 'a', then '1' before it. Testing after the pass makes 0 print as "0".
    int at = sizeof digits - 1;
    digits[at] = '\0';
    do {
        const unsigned digit = static_cast<unsigned>(value % base);
        digits[--at] = static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
        value /= base;
    } while (value != 0 && at > 0);
    writeText(fd, digits + at);
}

const char *signalName(int signalNumber)
{
    switch (signalNumber) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGFPE:
        return "SIGFPE";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

int openDump(const char *prefix, const char *stamp)
{
    if (!*prefix)
        return -1;
    // The 32 extra bytes hold the 14 digits, ".dmp" and the terminator (19 bytes) even after the
    // longest prefix.
    char path[sizeof g_primaryPrefix + 32];
    std::size_t used = append(path, 0, sizeof path, prefix);
    used = append(path, used, sizeof path, stamp);
    append(path, used, sizeof path, ".dmp");
    return ::open(path, O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0600);
}

void dieOf(int signalNumber)
{
    // The default action must be back before the raise, or the signal would enter writeCrashDump
    // again.
    struct sigaction fallback;
    std::memset(&fallback, 0, sizeof fallback);
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signalNumber, &fallback, nullptr);
    // Still blocked while the handler runs: delivered when it returns, or at once for a fault
    // that repeats on return.
    raise(signalNumber);
}

bool writablePrefix(char *target, const QByteArray &folder, const char *name)
{
    // An empty prefix marks an unusable folder, and openDump skips it. The size used below is that
    // of g_primaryPrefix for either target, so both buffers must stay equally large.
    target[0] = '\0';
    if (folder.isEmpty() || ::access(folder.constData(), W_OK) != 0)
        return false;
    std::size_t used = append(target, 0, sizeof g_primaryPrefix, folder.constData());
    used = append(target, used, sizeof g_primaryPrefix, "/");
    append(target, used, sizeof g_primaryPrefix, name);
    return true;
}

} // namespace

QString timeStampText(time_t time)
{
    char stamp[15];
    formatTimeStamp(stamp, time);
    return QString::fromLatin1(stamp);
}

void writeCrashDump(int signalNumber, siginfo_t *info, void *)
{
    // The exchange lets exactly one caller through to write; a later one waits up to 100 times 100
    // ms, ten seconds, before ending the process itself.
    if (g_handling.exchange(true)) {
        // Another thread is writing the dump and is about to end the process; give it time.
        for (int i = 0; i < 100; ++i) {
            struct timespec pause = { 0, 100 * 1000 * 1000 };
            nanosleep(&pause, nullptr);
        }
        dieOf(signalNumber);
        return;
    }
    char stamp[15];
    formatTimeStamp(stamp, time(nullptr));
    int fd = openDump(g_primaryPrefix, stamp);
    if (fd < 0)
        fd = openDump(g_fallbackPrefix, stamp);
    if (fd >= 0) {
        writeText(fd, g_title);
        writeText(fd, "\nsignal ");
        writeNumber(fd, static_cast<unsigned long long>(signalNumber), 10);
        writeText(fd, " (");
        writeText(fd, signalName(signalNumber));
        writeText(fd, ")\nfault address 0x");
        writeNumber(fd, info ? reinterpret_cast<uintptr_t>(info->si_addr) : 0, 16);
        writeText(fd, "\nbacktrace:\n");
        void *frames[MaxFrames];
        const int count = backtrace(frames, MaxFrames);
        backtrace_symbols_fd(frames, count, fd);
        ::close(fd);
    }
    dieOf(signalNumber);
}

bool installCrashDump(const char *program, const char *version, const QByteArray &folder,
    const QByteArray &fallbackFolder)
{
    char name[sizeof g_title];
    std::size_t used = append(name, 0, sizeof name, program);
    used = append(name, used, sizeof name, " ");
    used = append(name, used, sizeof name, version);
    // The copy includes the terminator and comes before the underscore is added: "Prog" and "1.2"
    // give the title "Prog 1.2" and the file prefix "Prog 1.2_".
    std::memcpy(g_title, name, used + 1);
    append(name, used, sizeof name, "_");

    const bool primary = writablePrefix(g_primaryPrefix, folder, name);
    const bool fallback = writablePrefix(g_fallbackPrefix, fallbackFolder, name);

    // The first backtrace() loads the unwinder (which allocates); do it now, not in the handler.
    void *frames[4];
    backtrace(frames, 4);
    // The first localtime_r reads the time zone (files and allocation); likewise.
    char stamp[15];
    formatTimeStamp(stamp, time(nullptr));

    stack_t stack;
    std::memset(&stack, 0, sizeof stack);
    stack.ss_sp = g_alternateStack;
    stack.ss_size = sizeof g_alternateStack;
    sigaltstack(&stack, nullptr);

    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_sigaction = writeCrashDump;
    // SA_SIGINFO selects the three-argument handler that receives the fault address; without
    // SA_ONSTACK the stack registered above would stay unused.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    bool installed = true;
    for (int signalNumber : HandledSignals)
        installed = sigaction(signalNumber, &action, nullptr) == 0 && installed;
    // False does not undo anything: handlers already set stay in place, and with both prefixes
    // empty they end the process without a dump.
    return installed && (primary || fallback);
}

bool installCrashDump(const char *program, const char *version)
{
    // The link is resolved through /proc because this runs before the application object exists,
    // which applicationDirPath would need. The section drops the last part: "/opt/x/prog" becomes
    // "/opt/x".
    const QByteArray folder = QFileInfo(QStringLiteral("/proc/self/exe"))
                                  .canonicalFilePath()
                                  .section(QLatin1Char('/'), 0, -2)
                                  .toLocal8Bit();
    return installCrashDump(program, version, folder, Orvane::dataRoot().toLocal8Bit());
}
