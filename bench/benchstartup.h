#pragma once
// What the start-up benchmarks share: a product started as a fresh process is timed until its
// login dialog is shown, alternately with the bare program (bench_startup_bare, next to the
// benchmark): a program linked to Qt Widgets only that shows a login-like dialog and ends at its
// first Show, as the product's runs do. A run reports "shown" on its standard output and ends
// there; the parent measures the time to that line.

#include "benchmedian.h"
#include "benchshown.h"
#include "csysteminfo.h"
#include "dtrecords.h"
#include "dtshared.h"
#include "dttextfield.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <vector>

namespace BenchStartup {

constexpr int ShownTimeoutMs = 60000;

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
    QString bare = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_startup_bare");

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

    // Milliseconds to the bare program's dialog, its accept button saying `acceptText`, or -1.
    double timeBare(const QString &acceptText) const
    {
        return timeToShown(bare, { acceptText }, environment, working.path());
    }

    // One unmeasured start of each program, so that both find warm file caches, then `runs`
    // pairs of fresh starts, the product then the bare program, appended to `product` and
    // `bareMs`. False when one of them showed no dialog.
    bool measure(int runs, const QString &productArgument, const QString &acceptText,
        std::vector<double> &product, std::vector<double> &bareMs) const
    {
        if (timeProduct(productArgument) < 0 || timeBare(acceptText) < 0)
            return false;
        for (int i = 0; i < runs; ++i) {
            const double productRun = timeProduct(productArgument);
            const double bareRun = timeBare(acceptText);
            if (productRun < 0 || bareRun < 0)
                return false;
            product.push_back(productRun);
            bareMs.push_back(bareRun);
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
    QFile loadFile(QStringLiteral("/proc/loadavg"));
    const QString load = loadFile.open(QIODevice::ReadOnly)
        ? QString::fromLatin1(loadFile.readAll()).section(QLatin1Char(' '), 0, 2)
        : QStringLiteral("unknown");
    out << "load average (1, 5, 15 min) after the runs: " << load << "\n\n";
    out << "| program | median ms | mean ms | best ms |\n|---|---|---|---|\n";
    out << QStringLiteral("| %1 | %2 | %3 | %4 |\n")
               .arg(productLabel)
               .arg(p.median, 0, 'f', 1)
               .arg(p.mean, 0, 'f', 1)
               .arg(p.best, 0, 'f', 1);
    out << QStringLiteral("| bare widgets program (Qt Widgets only) | %1 | %2 | %3 |\n")
               .arg(b.median, 0, 'f', 1)
               .arg(b.mean, 0, 'f', 1)
               .arg(b.best, 0, 'f', 1);
    out << QStringLiteral("\nratio of medians: %1 (goal: within 1.5)\n")
               .arg(p.median / b.median, 0, 'f', 2);
}

} // namespace BenchStartup
