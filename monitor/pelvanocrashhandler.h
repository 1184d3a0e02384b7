#pragma once
// The monitor client's crash handler: a fatal signal writes
// "<program folder>/Orvane Client 6.1.29.4_<YYYYMMDDhhmmss>.dmp" (the data root when the program
// folder cannot be written) and starts the program again with the single argument
// "crash_restart"; the crashed process dies of its signal. A process started with
// "crash_restart" that crashes within a minute of its start writes its dump but does not restart.

#include <QByteArray>

inline constexpr const char *CrashRestartArgument = "crash_restart";

// The program's own install: the running executable restarts itself; this process counts as a
// crash restart when its first argument (after Qt's own options) is "crash_restart".
bool installPelvanoCrashHandler(int argc, char **argv);

// The same with explicit dump folders (absolute paths).
bool installPelvanoCrashHandler(
    int argc, char **argv, const QByteArray &folder, const QByteArray &fallbackFolder);
