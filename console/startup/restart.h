#pragma once
// The console's restart protocol: an event loop that ends with 773 asks for a new console
// process, started detached with the one argument "Restart" after the single-instance guard has
// been given up.

#include <QString>
#include <QStringList>

#include <functional>

class TarvexApplication;

inline constexpr const char *RestartArgument = "Restart";

// Starts `program` with `arguments` detached; true when it started.
using RestartLauncher = std::function<bool(const QString &program, const QStringList &arguments)>;
bool launchDetached(const QString &program, const QStringList &arguments);

// The result of main for the event loop's result: 773 (Tarvex::RestartExitCode) closes the guard,
// starts the program again and gives 0, or -1 when the new process could not be started (the old
// one must not vanish silently); any other value is returned unchanged.
int finishAfterEventLoop(
    int loopResult, TarvexApplication &app, const RestartLauncher &launch = launchDetached);
