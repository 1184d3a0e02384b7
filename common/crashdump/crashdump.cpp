#include "crashdump.h"

#include "orvanepaths.h"

#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Prepared at install, read-only afterwards: the handler only copies from them.
char g_primaryPrefix[PATH_MAX + 64];
char g_fallbackPrefix[PATH_MAX + 64];
char g_title[128];
std::atomic<bool> g_handling { false };

// The restart after the dump, prepared at install (see CrashRestart).
char g_restartProgram[PATH_MAX];
char g_restartArgument[256];
char *g_restartArgv[3] = { nullptr, nullptr, nullptr };
bool g_restartPrepared = false;
bool g_restartedAfterCrash = false;
struct timespec g_installTime = { 0, 0 }; // CLOCK_MONOTONIC
bool g_zeroStampAtEpoch = false;
// The highest descriptor the restart closes one by one when close_range is missing.
int g_descriptorLimit = 1024;

// Room for a stack overflow: the handler runs on its own stack.
alignas(16) char g_alternateStack[64 * 1024];

constexpr int HandledSignals[] = { SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT };
constexpr int MaxFrames = 64;

// Signal-safe text helpers: no stdio, no allocation.
std::size_t append(char *buffer, std::size_t used, std::size_t size, const char *text)
{
    while (*text && used + 1 < size)
        buffer[used++] = *text++;
    buffer[used] = '\0';
    return used;
}

void appendDigits(char *out, int value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

// Fourteen digits and a NUL into `out` (15 bytes): the civil date and time of `seconds` counted
// from 1970-01-01 00:00 in the zone wanted. Pure arithmetic, so the handler may use it.
void formatCivilTime(char *out, long long seconds)
{
    long long days = seconds / 86400;
    long long secondOfDay = seconds % 86400;
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --days;
    }
    // Days to year, month and day in the proleptic Gregorian calendar, counted in 400-year eras
    // that start on 1 March, so that the leap day ends a year.
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra
        = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long monthFromMarch = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    const int month
        = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    appendDigits(out, year, 4);
    appendDigits(out + 4, month, 2);
    appendDigits(out + 6, day, 2);
    appendDigits(out + 8, static_cast<int>(secondOfDay / 3600), 2);
    appendDigits(out + 10, static_cast<int>(secondOfDay / 60 % 60), 2);
    appendDigits(out + 12, static_cast<int>(secondOfDay % 60), 2);
    out[14] = '\0';
}

// The local zone's offsets from UTC, worked out at install: the handler must not ask the C
// library, whose localtime_r takes the time-zone lock, and the crashing thread may be the one
// holding it. Each span holds its offset from `from` on; offset changes (summer time) are looked
// up for the years ahead, beyond them the last offset holds.
struct ZoneSpan
{
    time_t from;
    long offset; // seconds east of UTC
};
constexpr int MaxZoneSpans = 48;
constexpr time_t ZoneHorizon = 10 * 366 * 86400;
constexpr time_t ZoneScanStep = 7 * 86400; // offsets change at most once a week
ZoneSpan g_zoneSpans[MaxZoneSpans];
int g_zoneSpanCount = 0;

long localOffset(time_t time)
{
    struct tm local;
    std::memset(&local, 0, sizeof local);
    localtime_r(&time, &local);
    return local.tm_gmtoff;
}

void prepareZoneSpans(time_t now)
{
    long current = localOffset(now);
    g_zoneSpans[0] = { now, current };
    int count = 1;
    time_t scanned = now;
    while (count < MaxZoneSpans && scanned - now < ZoneHorizon) {
        const time_t next = scanned + ZoneScanStep;
        if (localOffset(next) == current) {
            scanned = next;
            continue;
        }
        // The first second of the new offset lies in (scanned, next].
        time_t before = scanned;
        time_t after = next;
        while (after - before > 1) {
            const time_t middle = before + (after - before) / 2;
            if (localOffset(middle) == current)
                before = middle;
            else
                after = middle;
        }
        current = localOffset(after);
        g_zoneSpans[count++] = { after, current };
        scanned = after;
    }
    g_zoneSpanCount = count;
}

// The offset in force at `time`, from the spans prepared at install.
long preparedOffset(time_t time)
{
    long offset = g_zoneSpans[0].offset;
    for (int i = 1; i < g_zoneSpanCount && g_zoneSpans[i].from <= time; ++i)
        offset = g_zoneSpans[i].offset;
    return offset;
}

void writeText(int fd, const char *text)
{
    std::size_t length = std::strlen(text);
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
    int at = sizeof digits - 1;
    digits[at] = '\0';
    do {
        const unsigned digit = static_cast<unsigned>(value % base);
        digits[--at] = static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
        value /= base;
    } while (value != 0 && at > 0);
    writeText(fd, digits + at);
}

// Where the signal came from. si_addr holds a fault address only when the kernel raised the
// signal for a fault (si_code > 0); for a signal sent by kill(), tgkill() or sigqueue() the same
// bytes hold the sender's pid and uid, which must not be read as an address.
void writeOrigin(int fd, int signalNumber, const siginfo_t *info)
{
    if (!info) {
        writeText(fd, "origin unknown\n");
        return;
    }
    if (info->si_code == SI_USER || info->si_code == SI_QUEUE || info->si_code == SI_TKILL) {
        writeText(fd, "sent by process ");
        writeNumber(fd, static_cast<unsigned long long>(info->si_pid), 10);
        writeText(fd, " (user ");
        writeNumber(fd, static_cast<unsigned long long>(info->si_uid), 10);
        writeText(fd, ")\n");
        return;
    }
    if (info->si_code <= 0) {
        // Another source in user space (a timer, asynchronous I/O): no sender, no address.
        writeText(fd, "not raised by a fault, no fault address\n");
        return;
    }
    const bool fault = signalNumber == SIGSEGV || signalNumber == SIGBUS || signalNumber == SIGILL
        || signalNumber == SIGFPE;
    if (!fault || info->si_code == SI_KERNEL) {
        // Raised by the kernel without a fault address (a general protection fault, say).
        writeText(fd, "raised by the kernel, no fault address\n");
        return;
    }
    writeText(fd, "fault address 0x");
    writeNumber(fd, reinterpret_cast<uintptr_t>(info->si_addr), 16);
    writeText(fd, "\n");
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
    char path[sizeof g_primaryPrefix + 32];
    std::size_t used = append(path, 0, sizeof path, prefix);
    used = append(path, used, sizeof path, stamp);
    append(path, used, sizeof path, ".dmp");
    return ::open(path, O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0600);
}

void dieOf(int signalNumber)
{
    struct sigaction fallback;
    std::memset(&fallback, 0, sizeof fallback);
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signalNumber, &fallback, nullptr);
    // Still blocked while the handler runs: delivered when it returns, or at once for a fault
    // that repeats on return.
    raise(signalNumber);
}

// Fourteen zeros for the time value 0 when the restarting program's rule applies.
void makeStamp(char *out, time_t now)
{
    if (g_zeroStampAtEpoch && now == 0) {
        std::memset(out, '0', 14);
        out[14] = '\0';
        return;
    }
    formatCivilTime(out, static_cast<long long>(now) + preparedOffset(now));
}

bool restartAllowed()
{
    if (!g_restartPrepared)
        return false;
    if (!g_restartedAfterCrash)
        return true;
    struct timespec now;
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0)
        return false;
    return now.tv_sec - g_installTime.tv_sec >= CrashRestartGuardSeconds;
}

// Runs in the signal handler: only async-signal-safe calls. _Fork runs no atfork handlers (which
// might take locks the crashed thread holds). The child leaves with the handled signal blocked,
// and execv keeps the mask, so it unblocks everything first; it keeps only the standard streams.
void startRestart()
{
    const pid_t child = _Fork();
    if (child != 0)
        return; // the parent goes on to die of its signal; a failed fork just means no restart
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (close_range(3, ~0U, 0) != 0) {
        for (int fd = 3; fd < g_descriptorLimit; ++fd)
            ::close(fd);
    }
    execv(g_restartProgram, g_restartArgv);
    _exit(127);
}

bool writablePrefix(char *target, const QByteArray &folder, const char *name)
{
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
    formatCivilTime(stamp, static_cast<long long>(time) + localOffset(time));
    return QString::fromLatin1(stamp);
}

QString dumpTimeStamp(time_t time)
{
    return time == 0 ? QStringLiteral("00000000000000") : timeStampText(time);
}

void writeCrashDump(int signalNumber, siginfo_t *info, void *)
{
    if (g_handling.exchange(true)) {
        // Another thread is writing the dump and is about to end the process; give it time.
        for (int i = 0; i < 100; ++i) {
            struct timespec pause = { 0, 100 * 1000 * 1000 };
            nanosleep(&pause, nullptr);
        }
        dieOf(signalNumber);
        return;
    }
    const time_t now = time(nullptr);
    char stamp[15];
    makeStamp(stamp, now);
    int fd = openDump(g_primaryPrefix, stamp);
    if (fd < 0)
        fd = openDump(g_fallbackPrefix, stamp);
    if (fd >= 0) {
        writeText(fd, g_title);
        writeText(fd, "\nsignal ");
        writeNumber(fd, static_cast<unsigned long long>(signalNumber), 10);
        writeText(fd, " (");
        writeText(fd, signalName(signalNumber));
        writeText(fd, ")\n");
        writeOrigin(fd, signalNumber, info);
        writeText(fd, "backtrace:\n");
        void *frames[MaxFrames];
        const int count = backtrace(frames, MaxFrames);
        backtrace_symbols_fd(frames, count, fd);
        ::close(fd);
    }
    if (restartAllowed())
        startRestart();
    dieOf(signalNumber);
}

bool installCrashDump(const char *program, const char *version, const QByteArray &folder,
    const QByteArray &fallbackFolder)
{
    char name[sizeof g_title];
    std::size_t used = append(name, 0, sizeof name, program);
    used = append(name, used, sizeof name, " ");
    used = append(name, used, sizeof name, version);
    std::memcpy(g_title, name, used + 1);
    append(name, used, sizeof name, "_");

    const bool primary = writablePrefix(g_primaryPrefix, folder, name);
    const bool fallback = writablePrefix(g_fallbackPrefix, fallbackFolder, name);

    // The first backtrace() loads the unwinder (which allocates); do it now, not in the handler.
    void *frames[4];
    backtrace(frames, 4);
    prepareZoneSpans(time(nullptr));

    stack_t stack;
    std::memset(&stack, 0, sizeof stack);
    stack.ss_sp = g_alternateStack;
    stack.ss_size = sizeof g_alternateStack;
    sigaltstack(&stack, nullptr);

    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_sigaction = writeCrashDump;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    bool installed = true;
    for (int signalNumber : HandledSignals)
        installed = sigaction(signalNumber, &action, nullptr) == 0 && installed;
    return installed && (primary || fallback);
}

bool installCrashDump(const char *program, const char *version, const QByteArray &folder,
    const QByteArray &fallbackFolder, const CrashRestart &restart)
{
    // Everything the handler reads is in place before the handler is.
    g_restartPrepared = false;
    const std::size_t programLength = static_cast<std::size_t>(restart.program.size());
    const std::size_t argumentLength = static_cast<std::size_t>(restart.argument.size());
    if (programLength > 0 && programLength < sizeof g_restartProgram
        && argumentLength < sizeof g_restartArgument) {
        std::memcpy(g_restartProgram, restart.program.constData(), programLength + 1);
        std::memcpy(g_restartArgument, restart.argument.constData(), argumentLength + 1);
        g_restartArgv[0] = g_restartProgram;
        g_restartArgv[1] = argumentLength > 0 ? g_restartArgument : nullptr;
        g_restartArgv[2] = nullptr;
        g_restartedAfterCrash = restart.restartedAfterCrash;
        clock_gettime(CLOCK_MONOTONIC, &g_installTime);
        struct rlimit limit;
        if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
            g_descriptorLimit = static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 65536));
        g_restartPrepared = true;
    }
    g_zeroStampAtEpoch = true;
    return installCrashDump(program, version, folder, fallbackFolder);
}

QByteArray executableFolder()
{
    return QFileInfo(QStringLiteral("/proc/self/exe"))
        .canonicalFilePath()
        .section(QLatin1Char('/'), 0, -2)
        .toLocal8Bit();
}

bool installCrashDump(const char *program, const char *version)
{
    return installCrashDump(program, version, executableFolder(), Orvane::dataRoot().toLocal8Bit());
}
