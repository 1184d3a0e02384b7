#pragma once
// Crash dumps of the console and the monitor client: a fatal signal writes
// "<program> <version>_YYYYMMDDhhmmss.dmp" (the signal, where it came from and a backtrace; no
// memory and no address-space map) into the program folder, or into the data root when the
// program folder cannot be written, and the process then dies of that signal.
//
// Where it came from is one line: "fault address 0x<hex>" for a fault the kernel raised,
// "sent by process <pid> (user <uid>)" for a signal sent by kill(), tgkill() or sigqueue()
// (abort() is the process itself), else a line that says there is no fault address.
//
// Optionally the program starts itself again after the dump (the monitor client does, the console
// does not): a new process, made with _Fork and execv from the handler, gets one argument that
// says so. A process that is itself such a start does not restart again within
// CrashRestartGuardSeconds of its install, so a program that crashes at once ends after one
// restart instead of looping and filling the disk with dumps. A dump that cannot be written does
// not stop the restart.

#include <QByteArray>
#include <QString>

#include <csignal>
#include <ctime>

// The local time of `time` as fourteen digits: year, month, day, hour, minute, second.
QString timeStampText(time_t time);

// The stamp of a restarting program's dump name: timeStampText, except fourteen zeros for the
// time value 0 (a machine whose clock was never set).
QString dumpTimeStamp(time_t time);

inline constexpr int CrashRestartGuardSeconds = 60;

// The restart after a crash, prepared at install: `program` (an absolute path) is started with
// the single argument `argument`. `restartedAfterCrash` tells that this process is itself such a
// start; its install time then opens the guard interval. An empty program means no restart.
struct CrashRestart
{
    QByteArray program;
    QByteArray argument;
    bool restartedAfterCrash = false;
};

// Installs writeCrashDump for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT. The dump folder is
// the folder of the running executable; the fallback is the data root. Everything the handler
// needs is prepared here, so the handler itself neither allocates nor takes a lock.
bool installCrashDump(const char *program, const char *version);

// The same with explicit folders (absolute paths).
bool installCrashDump(const char *program, const char *version, const QByteArray &folder,
    const QByteArray &fallbackFolder);

// The same, with the restart after the dump; the dump name then uses dumpTimeStamp's zero rule.
bool installCrashDump(const char *program, const char *version, const QByteArray &folder,
    const QByteArray &fallbackFolder, const CrashRestart &restart);

// The folder of the running executable (the default dump folder).
QByteArray executableFolder();

// The signal handler: writes the dump, starts the restart when one is prepared and allowed, then
// lets the signal end the process.
void writeCrashDump(int signalNumber, siginfo_t *info, void *context);
