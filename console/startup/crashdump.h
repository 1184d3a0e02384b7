#pragma once
// Crash dumps of the console: a fatal signal writes "<program> <version>_YYYYMMDDhhmmss.dmp"
// (the signal, the fault address and a backtrace) into the program folder, or into the data
// root when the program folder cannot be written, and the process then dies of that signal.

#include <QByteArray>
#include <QString>

#include <csignal>
#include <ctime>

// The local time of `time` as fourteen digits: year, month, day, hour, minute, second.
QString timeStampText(time_t time);

// Installs writeCrashDump for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT. The dump folder is
// the folder of the running executable; the fallback is the data root. Everything the handler
// needs is prepared here, so the handler itself neither allocates nor takes a lock.
bool installCrashDump(const char *program, const char *version);

// The same with explicit folders (absolute paths).
bool installCrashDump(const char *program, const char *version, const QByteArray &folder,
    const QByteArray &fallbackFolder);

// The signal handler: writes the dump, then lets the signal end the process.
void writeCrashDump(int signalNumber, siginfo_t *info, void *context);
