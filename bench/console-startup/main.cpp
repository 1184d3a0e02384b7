// Start-up benchmark of the console: the time from starting the console to its login dialog on
// the screen, side by side with a bare Qt widgets program that opens the same database and shows
// a dialog. Both run as fresh processes, alternately, on the offscreen platform, in a data root
// of their own (the recording server running under the supervisor, one user in the database).
//
//   bench_console_startup [runs]        (default 15)
//
// The console run is the console's own start-up (tarvexMain); the benchmark only watches for the
// login dialog being shown and ends the process there.

#include "csysteminfo.h"
#include "dtrecords.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "obrill.h"
#include "tarvexmain.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <unistd.h>

namespace {

constexpr int ShownTimeoutMs = 60000;

// Ends the process as soon as a widget of the watched class is shown.
class ShownWatcher : public QObject
{
public:
    explicit ShownWatcher(const char *className)
        : m_className(className)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()
            && std::strcmp(watched->metaObject()->className(), m_className) == 0) {
            std::fputs("shown\n", stdout);
            std::fflush(stdout);
            ::_exit(0);
        }
        return false;
    }

private:
    const char *m_className;
};

void watchForLogin()
{
    qApp->installEventFilter(new ShownWatcher("CLogin"));
}

// The same work without the console: a widgets application that opens the database file, reads
// from it and shows a dialog of the login's size.
int bareProgram(int argc, char **argv, const QString &databasePath)
{
    QApplication app(argc, argv);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(databasePath);
    if (!db.open())
        return 1;
    QSqlQuery query(db);
    query.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
    query.next();

    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("User name: "), &dialog));
    layout->addWidget(new QLineEdit(&dialog));
    layout->addWidget(new QLabel(QStringLiteral("Password: "), &dialog));
    layout->addWidget(new QLineEdit(&dialog));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(new QPushButton(QStringLiteral("Login"), &dialog));
    buttons->addWidget(new QPushButton(QStringLiteral("Cancel"), &dialog));
    layout->addLayout(buttons);
    app.installEventFilter(new ShownWatcher("QDialog"));
    return dialog.exec();
}

// Milliseconds from starting the program to its "shown" line, or -1.
double timeToShown(const QString &program, const QStringList &arguments,
    const QProcessEnvironment &environment, const QString &workingFolder)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setWorkingDirectory(workingFolder);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    child.start(program, arguments);
    while (timer.elapsed() < ShownTimeoutMs) {
        if (child.canReadLine() || child.waitForReadyRead(50)) {
            if (child.readLine().startsWith("shown")) {
                const double elapsed = timer.nsecsElapsed() / 1e6;
                child.waitForFinished(5000);
                return elapsed;
            }
        }
        if (child.state() == QProcess::NotRunning)
            break;
    }
    child.kill();
    child.waitForFinished(5000);
    std::fprintf(stderr, "no dialog shown: %s\n", child.readAllStandardError().constData());
    return -1;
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
        DT_USER_INFO user;
        std::memset(&user, 0, sizeof user);
        DtText::set(user.name, QStringLiteral("admin"));
        DtText::set(user.password, QStringLiteral("bench-password"));
        user.userType = DT_USER_SUPER;
        CSystemInfo::GetGuid(user.guid, sizeof user.guid);
        added = system->SetUserInfo(DT_REQ_USER_ADD, &user, 1) >= 0;
    }
    CSystemInfo::DestroyInstence();
    return added;
}

struct Figures
{
    double median = 0;
    double mean = 0;
    double best = 0;
};

Figures figures(QList<double> values)
{
    std::sort(values.begin(), values.end());
    Figures result;
    result.median = values.at(values.size() / 2);
    result.mean = std::accumulate(values.begin(), values.end(), 0.0) / values.size();
    result.best = values.first();
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--console") == 0) {
        qAddPreRoutine(watchForLogin);
        return tarvexMain(argc, argv);
    }
    if (argc >= 3 && std::strcmp(argv[1], "--bare") == 0)
        return bareProgram(argc, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    const int runs = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 15;
    QTemporaryDir dataRoot;
    QTemporaryDir working;
    QTemporaryDir runtime;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ORVANE_DATA_ROOT"), dataRoot.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString self = QCoreApplication::applicationFilePath();
    const QString database = dataRoot.filePath(QStringLiteral("velmora.db"));

    // First start: installs and starts the recording server.
    if (!prepareDatabase(dataRoot.path()))
        return 1;
    if (timeToShown(self, { QStringLiteral("--console") }, environment, working.path()) < 0)
        return 1;

    QList<double> console;
    QList<double> bare;
    for (int i = 0; i < runs; ++i) {
        const double consoleMs
            = timeToShown(self, { QStringLiteral("--console") }, environment, working.path());
        const double bareMs = timeToShown(
            self, { QStringLiteral("--bare"), database }, environment, working.path());
        if (consoleMs < 0 || bareMs < 0)
            return 1;
        console << consoleMs;
        bare << bareMs;
    }
    StopSevice("Orvane_Server");

    const Figures c = figures(console);
    const Figures b = figures(bare);
    QTextStream out(stdout);
    out << "runs: " << runs << "\n\n";
    out << "| program | median ms | mean ms | best ms |\n|---|---|---|---|\n";
    out << QStringLiteral("| console to login dialog | %1 | %2 | %3 |\n")
               .arg(c.median, 0, 'f', 1)
               .arg(c.mean, 0, 'f', 1)
               .arg(c.best, 0, 'f', 1);
    out << QStringLiteral("| bare widgets program, same database | %1 | %2 | %3 |\n")
               .arg(b.median, 0, 'f', 1)
               .arg(b.mean, 0, 'f', 1)
               .arg(b.best, 0, 'f', 1);
    out << QStringLiteral("\nratio of medians: %1 (goal: within 1.5)\n")
               .arg(c.median / b.median, 0, 'f', 2);
    return 0;
}
