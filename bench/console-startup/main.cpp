// Start-up benchmark of the console: the time from starting the console to its login dialog on
// the screen, side by side with the bare program (bench_startup_bare: Qt Widgets only, a
// login-like dialog). Both run as fresh processes, alternately, on the offscreen platform, in a
// data root of their own (the recording server running under the supervisor, one user in the
// database).
//
//   bench_console_startup [runs]        (default 30)
//   bench_console_startup --prepare DIR (a data root for profiling one start by hand:
//       ORVANE_DATA_ROOT=DIR bench_console_startup --console)
//
// The console run is the console's own start-up (tarvexMain); the benchmark only watches for the
// login dialog being shown and ends the process there.

#include "benchstartup.h"
#include "csysteminfo.h"
#include "dtrecords.h"
#include "dtshared.h"
#include "obrill.h"
#include "startup/tarvexmain.h"

#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTextStream>

#include <cstring>
#include <vector>

using namespace BenchStartup;

namespace {

void watchForLogin()
{
    qApp->installEventFilter(new ShownWatcher("CLogin", qApp));
}

int freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The database of the runs: one user (so the console shows its login mode) and the recording
// server on a free port (so no other server on this machine is in the way).
bool prepareDatabase(const QString &dataRoot)
{
    qputenv("ORVANE_DATA_ROOT", QFile::encodeName(dataRoot));
    CSystemInfo *system = CSystemInfo::CreateInstence();
    system->SetEngine("");
    system->ConnectDatabase("127.0.0.1", 0, "", "", "velmora");
    bool added = false;
    if (system->LoadSystemInfo() >= 0) {
        DT_SERVER_INFO_LIST *servers
            = system->GetServerParam(DT_REQ_SERVER_GET_ALL, nullptr, 0, false);
        if (servers && servers->count > 0) {
            DT_SERVER_INFO server = servers->items[0];
            server.localPort = freePort();
            system->SetServerParam(DT_REQ_SERVER_MODIFY, &server, 1);
        }
        system->ReleaseServerParamList(servers);
        added = addBenchUser(system);
    }
    CSystemInfo::DestroyInstence();
    return added;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--console") == 0) {
        qAddPreRoutine(watchForLogin);
        return tarvexMain(argc, argv);
    }
    if (argc >= 3 && std::strcmp(argv[1], "--prepare") == 0) {
        QCoreApplication app(argc, argv);
        return prepareDatabase(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    }

    QCoreApplication app(argc, argv);
    const int runs = runCount(argc, argv, 30);
    const RunSetup setup;
    if (!prepareDatabase(setup.dataRoot.path()))
        return 1;
    // The unmeasured first start installs and starts the recording server.
    std::vector<double> consoleMs;
    std::vector<double> bareMs;
    if (!setup.measure(
            runs, QStringLiteral("--console"), QStringLiteral("Login"), consoleMs, bareMs))
        return 1;
    StopSevice("Orvane_Server");

    QTextStream out(stdout);
    out << "runs: " << runs << "\n\n";
    report(out, QStringLiteral("console to login dialog"), consoleMs, bareMs);
    return 0;
}
