// Start-up benchmark of the monitor client: the time from starting Pelvano to its login dialog on
// the screen (crash handler, log, the SDK with its eleven registrations, the style sheet, the
// translators and the database), side by side with a bare Qt widgets program that opens the same
// SQLite file, reads from it and shows a dialog. Both run as fresh processes, alternately, in a
// data root of their own holding one user, on the offscreen platform unless QT_QPA_PLATFORM says
// otherwise (QT_QPA_PLATFORM=xcb DISPLAY=:79 for an X server).
//
//   bench_monitor_startup [runs]        (default 30)
//
// The monitor run is Pelvano's own start-up (pelvanoMain); the benchmark only watches for the
// login dialog being shown and ends the process there.

#include "benchmedian.h"
#include "csysteminfo.h"
#include "dtrecords.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "pelvanocrashhandler.h"
#include "pelvanomain.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <unistd.h>
#include <vector>

namespace {

constexpr int ShownTimeoutMs = 60000;

// Ends the process as soon as a widget of the watched class is shown.
class ShownWatcher : public QObject
{
public:
    ShownWatcher(const char *className, QObject *parent)
        : QObject(parent)
        , m_className(className)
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
    qApp->installEventFilter(new ShownWatcher("LoginDlg", qApp));
}

// The same work without the monitor client: a widgets application that opens the database file,
// reads from it and shows a small login-like dialog.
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
    buttons->addWidget(new QPushButton(QStringLiteral("Connect"), &dialog));
    buttons->addWidget(new QPushButton(QStringLiteral("Cancel"), &dialog));
    layout->addLayout(buttons);
    app.installEventFilter(new ShownWatcher("QDialog", &app));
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
            continue;
        }
        if (child.state() == QProcess::NotRunning)
            break;
    }
    child.kill();
    child.waitForFinished(5000);
    std::fprintf(stderr, "no dialog shown: %s\n", child.readAllStandardError().constData());
    return -1;
}

// The database of the runs (the defaults' SQLite file in the data root) with one user.
bool prepareDatabase(const QString &dataRoot)
{
    qputenv("ORVANE_DATA_ROOT", QFile::encodeName(dataRoot));
    CSystemInfo *system = CSystemInfo::CreateInstence();
    system->SetEngine("");
    system->ConnectDatabase("127.0.0.1", 0, "", "", "velmora");
    bool added = false;
    if (system->LoadSystemInfo() >= 0) {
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

Figures figures(const std::vector<double> &values)
{
    Figures result;
    result.median = median(values);
    result.mean = std::accumulate(values.begin(), values.end(), 0.0) / values.size();
    result.best = *std::min_element(values.begin(), values.end());
    return result;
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
    if (argc >= 3 && std::strcmp(argv[1], "--bare") == 0)
        return bareProgram(argc, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    const int runs = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 30;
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

    if (!prepareDatabase(dataRoot.path()))
        return 1;
    // One start before the measured ones, so that both find the same warm file caches.
    if (timeToShown(self, { QStringLiteral("--monitor") }, environment, working.path()) < 0)
        return 1;

    std::vector<double> monitor;
    std::vector<double> bare;
    for (int i = 0; i < runs; ++i) {
        const double monitorMs
            = timeToShown(self, { QStringLiteral("--monitor") }, environment, working.path());
        const double bareMs = timeToShown(
            self, { QStringLiteral("--bare"), database }, environment, working.path());
        if (monitorMs < 0 || bareMs < 0)
            return 1;
        monitor.push_back(monitorMs);
        bare.push_back(bareMs);
    }

    const Figures m = figures(monitor);
    const Figures b = figures(bare);
    QTextStream out(stdout);
    out << "platform: " << environment.value(QStringLiteral("QT_QPA_PLATFORM"))
        << ", runs: " << runs << "\n\n";
    out << "| program | median ms | mean ms | best ms |\n|---|---|---|---|\n";
    out << QStringLiteral("| Pelvano to login dialog | %1 | %2 | %3 |\n")
               .arg(m.median, 0, 'f', 1)
               .arg(m.mean, 0, 'f', 1)
               .arg(m.best, 0, 'f', 1);
    out << QStringLiteral("| bare widgets program, same database | %1 | %2 | %3 |\n")
               .arg(b.median, 0, 'f', 1)
               .arg(b.mean, 0, 'f', 1)
               .arg(b.best, 0, 'f', 1);
    out << QStringLiteral("\nratio of medians: %1 (goal: within 1.5)\n")
               .arg(m.median / b.median, 0, 'f', 2);
    return 0;
}
