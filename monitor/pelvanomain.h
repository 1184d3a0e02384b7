#pragma once
// The monitor client Pelvano's whole life, a thin shell in a fixed order:
//  1. the application object;
//  2. the crash handler (a dump, then a restart with "crash_restart");
//  3. the log: <application folder>/Pelvano.log, 10 MiB a file, 20 files, level 300 (errors only,
//     so the level-600 start line is not written);
//  4. organisation "Daltrex", organisation domain "orvane.invalid" (a name of ours that never
//     resolves: it only names the settings), application "Pelvano";
//  5. the client SDK with the monitor's eleven module registrations;
//  6. the monitor logic (Fennick::init): false (its database cannot be used) shows a box that
//     says so and names Pelvano.log, then ends with 0, without a window;
//  7. the main window and its login with the first argument (or ""): any result but 1 ends
//     quietly with 0;
//  8. the window and the event loop;
//  9. a loop result of 773 (log out) starts the program again detached with exactly the argument
//     "user_restart" and gives 0, or -1 when that start fails (logged); any other value is the
//     result;
// 10. the window goes, then the SDK clean-up (exactly once on every way out after step 5, and
//     after the window, whose session holds SDK tasks), then the application.
// There is no single-instance guard and no thread of its own. "user_restart" and "crash_restart"
// reach the login like user names; the login always asks for the password.

#include "mainwindow.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QApplication;

inline constexpr int PelvanoRestartExitCode = 773;
inline constexpr const char *UserRestartArgument = "user_restart";

// The real pieces Pelvano is made of; runPelvano's callers (the program, tests, the benchmark)
// replace single ones.
bool launchPelvanoDetached(const QString &program, const QStringList &arguments);
void installPelvanoCrashHandlerFor(int argc, char **argv);
bool initMonitorLogic(QApplication *app);
std::unique_ptr<MainWindow> createPelvanoMainWindow();

struct PelvanoDeps
{
    // The folder of Pelvano.log; empty: the folder of the running executable.
    QString applicationFolder;
    // Starts `program` detached with `arguments`; true when it started.
    std::function<bool(const QString &program, const QStringList &arguments)> launch
        = launchPelvanoDetached;
    // Step 2, with argc and argv as the application object left them.
    std::function<void(int argc, char **argv)> installCrashHandler = installPelvanoCrashHandlerFor;
    // Step 6: true when the monitor logic is ready.
    std::function<bool(QApplication *app)> initLogic = initMonitorLogic;
    // Step 7: the main window, not yet shown.
    std::function<std::unique_ptr<MainWindow>()> createMainWindow = createPelvanoMainWindow;
};

int runPelvano(int argc, char **argv, const PelvanoDeps &deps);

// runPelvano with the real pieces: the program's main.
int pelvanoMain(int argc, char **argv);
