#pragma once
// What the start-up benchmarks share: a product started as a fresh process is timed until its
// login dialog is shown, alternately with a bare Qt widgets program that opens the same SQLite
// file, reads from it and shows a login-like dialog. A run reports "shown" on its standard output
// and ends there; the parent measures the time to that line.

#include "benchmedian.h"
#include "csysteminfo.h"
#include "dtrecords.h"
#include "dtshared.h"
#include "dttextfield.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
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
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <unistd.h>
#include <vector>

namespace BenchStartup {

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

// The same work without the product: a widgets application that opens the database file, reads
// from it and shows a dialog of a login's size, its first button saying `acceptText`.
inline int bareProgram(
    int argc, char **argv, const QString &databasePath, const QString &acceptText)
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
    buttons->addWidget(new QPushButton(acceptText, &dialog));
    buttons->addWidget(new QPushButton(QStringLiteral("Cancel"), &dialog));
    layout->addLayout(buttons);
    app.installEventFilter(new ShownWatcher("QDialog", &app));
    return dialog.exec();
}

// Milliseconds from starting the program to its "shown" line, or -1.
inline double timeToShown(const QString &program, const QStringList &arguments,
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
            // Lines still buffered are read before a finished process counts as failed.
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

// Adds the one user the runs log in as (a super user, so the login dialog is shown). False when
// the write failed.
inline bool addBenchUser(CSystemInfo *system)
{
    DT_USER_INFO user;
    std::memset(&user, 0, sizeof user);
    DtText::set(user.name, QStringLiteral("admin"));
    DtText::set(user.password, QStringLiteral("bench-password"));
    user.userType = DT_USER_SUPER;
    CSystemInfo::GetGuid(user.guid, sizeof user.guid);
    return system->SetUserInfo(DT_REQ_USER_ADD, &user, 1) >= 0;
}

// The folders and environment of the runs: a data root, a working folder and a runtime folder of
// their own, on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
struct RunSetup
{
    QTemporaryDir dataRoot;
    QTemporaryDir working;
    QTemporaryDir runtime;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QString self = QCoreApplication::applicationFilePath();
    QString database = dataRoot.filePath(QStringLiteral("velmora.db"));

    RunSetup()
    {
        environment.insert(QStringLiteral("ORVANE_DATA_ROOT"), dataRoot.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }

    // Milliseconds to the product's login dialog, started with `productArgument`, or -1.
    double timeProduct(const QString &productArgument) const
    {
        return timeToShown(self, { productArgument }, environment, working.path());
    }

    // One unmeasured start of the product, so that both programs find the same warm file caches,
    // then `runs` pairs of fresh starts, the product then the bare program, appended to `product`
    // and `bare`. False when one of them showed no dialog.
    bool measure(int runs, const QString &productArgument, std::vector<double> &product,
        std::vector<double> &bare) const
    {
        if (timeProduct(productArgument) < 0)
            return false;
        for (int i = 0; i < runs; ++i) {
            const double productMs = timeProduct(productArgument);
            const double bareMs = timeToShown(
                self, { QStringLiteral("--bare"), database }, environment, working.path());
            if (productMs < 0 || bareMs < 0)
                return false;
            product.push_back(productMs);
            bare.push_back(bareMs);
        }
        return true;
    }
};

// The number of measured runs: the first argument, at least 1, or `fallback` without one.
inline int runCount(int argc, char **argv, int fallback)
{
    return argc >= 2 ? std::max(1, std::atoi(argv[1])) : fallback;
}

struct Figures
{
    double median = 0;
    double mean = 0;
    double best = 0;
};

inline Figures figures(const std::vector<double> &values)
{
    Figures result;
    result.median = median(values);
    result.mean = std::accumulate(values.begin(), values.end(), 0.0) / values.size();
    result.best = *std::min_element(values.begin(), values.end());
    return result;
}

// The table of both programs' figures and the ratio of their medians.
inline void report(QTextStream &out, const QString &productLabel,
    const std::vector<double> &product, const std::vector<double> &bare)
{
    const Figures p = figures(product);
    const Figures b = figures(bare);
    out << "| program | median ms | mean ms | best ms |\n|---|---|---|---|\n";
    out << QStringLiteral("| %1 | %2 | %3 | %4 |\n")
               .arg(productLabel)
               .arg(p.median, 0, 'f', 1)
               .arg(p.mean, 0, 'f', 1)
               .arg(p.best, 0, 'f', 1);
    out << QStringLiteral("| bare widgets program, same database | %1 | %2 | %3 |\n")
               .arg(b.median, 0, 'f', 1)
               .arg(b.mean, 0, 'f', 1)
               .arg(b.best, 0, 'f', 1);
    out << QStringLiteral("\nratio of medians: %1 (goal: within 1.5)\n")
               .arg(p.median / b.median, 0, 'f', 2);
}

} // namespace BenchStartup
