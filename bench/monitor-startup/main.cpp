// Start-up benchmark of the monitor client: the time from starting Pelvano to its login dialog on
// the screen (crash handler, log, the SDK with its eleven registrations, the style sheet, the
// translators and the database), side by side with the bare program (bench_startup_bare: Qt
// Widgets only, a login-like dialog). Both run as fresh processes, alternately, in a
// data root of their own holding one user, on the offscreen platform unless QT_QPA_PLATFORM says
// otherwise (QT_QPA_PLATFORM=xcb DISPLAY=:79 for an X server).
//
//   bench_monitor_startup [runs]        (default 30)
//
// The monitor run is Pelvano's own start-up (pelvanoMain); the benchmark only watches for the
// login dialog being shown and ends the process there.

#include "benchstartup.h"
#include "csysteminfo.h"
#include "pelvanocrashhandler.h"
#include "pelvanomain.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstring>
#include <vector>

using namespace BenchStartup;

namespace {

void watchForLogin()
{
    qApp->installEventFilter(new ShownWatcher("LoginDlg", qApp));
}

// The database of the runs (the defaults' SQLite file in the data root) with one user.
bool prepareDatabase(const QString &dataRoot)
{
    qputenv("ORVANE_DATA_ROOT", QFile::encodeName(dataRoot));
    CSystemInfo *system = CSystemInfo::CreateInstence();
    system->SetEngine("");
    system->ConnectDatabase("127.0.0.1", 0, "", "", "velmora");
    bool added = false;
    if (system->LoadSystemInfo() >= 0)
        added = addBenchUser(system);
    CSystemInfo::DestroyInstence();
    return added;
}

} // namespace

int main(int argc, char **argv)
{
    // A crash of a measured run restarts this program with Pelvano's marker: nothing to do then.
    if (argc >= 2 && std::strcmp(argv[1], CrashRestartArgument) == 0)
        return 0;
    if (argc >= 2 && std::strcmp(argv[1], "--monitor") == 0) {
        qAddPreRoutine(watchForLogin);
        char *monitorArguments[] = { argv[0], nullptr };
        return pelvanoMain(1, monitorArguments);
    }

    QCoreApplication app(argc, argv);
    const int runs = runCount(argc, argv, 30);
    const RunSetup setup;
    if (!prepareDatabase(setup.dataRoot.path()))
        return 1;
    std::vector<double> monitorMs;
    std::vector<double> bareMs;
    if (!setup.measure(
            runs, QStringLiteral("--monitor"), QStringLiteral("Connect"), monitorMs, bareMs))
        return 1;

    QTextStream out(stdout);
    out << "platform: " << setup.environment.value(QStringLiteral("QT_QPA_PLATFORM"))
        << ", runs: " << runs << "\n\n";
    report(out, QStringLiteral("Pelvano to login dialog"), monitorMs, bareMs);
    return 0;
}
