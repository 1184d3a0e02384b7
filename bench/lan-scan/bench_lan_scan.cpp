// The LAN scan page with 64, 256 and 1,024 simulated cameras on loopback, through the console's
// own SDK start and the data layer on SQLite, shown at the wizard's size with the console's style
// sheet, three runs each, at the network layer's default search window and at a short one:
// (a) from beginSearch to "Scan completed", against the search window (the limit);
// (b) until every row is verified by its background check (three default pairs, the second
//     accepted), against the search window plus one device's verification alone (the same three
//     pairs against one simulated camera, measured in the same run, just before);
// (c) the same checks of the same cameras with no page: the same search, each camera's check
//     started as its answer arrives, the check's own SDK calls on a plain pool of the page's
//     size, until the search has ended and every check has logged in; (b)/(c) is what the page
//     adds. The two sides alternate run by run (page first, then the bare checks first, ...).
// The short window leaves the page's own work in plain view: at 200 ms little of it hides behind
// the search. Medians of the runs (benchmedian.h), with the load average before and after.
//
// Usage: bench_lan_scan [--runs N] [--short MS] [devices...]
//   default: 3 runs, a short window of 200 ms (0: none), 64 256 1024 devices

#include "benchconsole.h"
#include "benchmedian.h"
#include "brisaro.h"
#include "core/tarvexglobals.h"
#include "cpasswordsettings.h"
#include "csysteminfo.h"
#include "devsim.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "hardware/cautoadddevice.h"
#include "hardware/cautocheckthread.h"
#include "hardware/ccheckthreads.h"
#include "hardware/cdevicetable.h"
#include "service/cdeviceoperation.h"
#include "simdevices.h"
#include "startup/clientsdkscope.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <mutex>
#include <vector>

namespace {

const QString Password = QStringLiteral("s3cret");

// The search window: the third of the network layer's wait times (1000 ms unless set).
int searchWindowMs()
{
    const QList<QByteArray> values = qgetenv("MARISK_WAIT_TIMES").split(',');
    bool ok = false;
    const int value = values.size() > 2 ? values.at(2).trimmed().toInt(&ok) : 0;
    return ok && value > 0 ? value : 1000;
}

// Camera `index` on 127.0.x.y from 127.0.1.1 on (the recording server's 127.0.0.1 stays free).
QByteArray cameraAddress(int index)
{
    return QByteArray("127.0.") + QByteArray::number(1 + index / 250) + '.'
        + QByteArray::number(1 + index % 250);
}

bool writeDefaultPairs()
{
    QSettings settings(QStringLiteral("TarvexConfig.ini"), QSettings::IniFormat);
    const QStringList passwords { QStringLiteral("wrong-1"), Password, QStringLiteral("wrong-3") };
    settings.beginWriteArray(QStringLiteral("DefaultUserInfo"), int(passwords.size()));
    for (int i = 0; i < passwords.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("Username"), QStringLiteral("admin"));
        if (!CPasswordSettings::write(settings, QStringLiteral("Password"), passwords[i]))
            return false;
    }
    settings.endArray();
    settings.sync();
    return settings.status() == QSettings::NoError;
}

// Runs the event loop until `done` holds; false after `timeoutMs`.
bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// One device's verification alone: a row of a found camera, until its check ticks it.
double oneVerificationMs(const DevSim &sim)
{
    CAutoAddDevice page;
    int ticked = 0;
    QObject::connect(page.table(), &CDeviceTable::changeCount, [&](int delta) { ticked += delta; });
    const DT_DEVICE_NET_PARAM net = sim.netParam(0);
    DT_DEVICE_PARAM device {};
    device.vendor = net.vendor;
    device.deviceType = net.deviceType;
    DtText::setBytes(device.address, DtText::bytes(net.ip));
    device.port = net.httpPort;
    device.httpPort = net.httpPort;
    device.channelCount = net.channelCount;
    QElapsedTimer timer;
    timer.start();
    page.deviceSearch(device, net);
    if (!waitFor([&] { return ticked == 1; }, 30000))
        return -1;
    return timer.nsecsElapsed() / 1e6;
}

struct Figures
{
    double completedMs = 0; // (a)
    double verifiedMs = 0; // (b)
    double oneMs = 0; // one device alone
    double bareMs = 0; // (c)
    int found = 0;
};

// What the page's check of one row does, with no page: the pairs read afresh from
// TarvexConfig.ini, then per pair connect, log in, log out and disconnect until one logs in, with
// the check's debug lines and its entry in the registry of running checks. True when a pair
// logged in.
std::mutex bareSettingsMutex;

bool bareCheck(DT_DEVICE_PARAM device)
{
    const CCheckThreads::Entry entry(QThread::currentThread(), [] {});
    if (!entry.admitted())
        return false;
    QList<QPair<QString, QString>> pairs;
    {
        const std::lock_guard<std::mutex> lock(bareSettingsMutex);
        QSettings settings(QStringLiteral("TarvexConfig.ini"), QSettings::IniFormat);
        const int count = settings.beginReadArray(QStringLiteral("DefaultUserInfo"));
        for (int i = 0; i < count; ++i) {
            settings.setArrayIndex(i);
            pairs.append({ settings.value(QStringLiteral("Username")).toString(),
                CPasswordSettings::read(settings, QStringLiteral("Password")) });
        }
        settings.endArray();
    }
    const QString address = DtText::get(device.address);
    for (const auto &pair : std::as_const(pairs)) {
        DtText::set(device.user, pair.first);
        DtText::set(device.password, pair.second);
        const int handle = DtSdkConnectDevice(&device, 1);
        qDebug() << "===========ConnectDevice==========>" << address << pair.first << handle;
        if (handle < 0)
            continue;
        const int login = DtSdkLoginDevice(handle);
        qDebug() << "===========LoginDevice==========>" << address << pair.first << login;
        DtSdkLogoutDevice(handle);
        DtSdkDisConnectDevice(handle);
        if (login >= 0)
            return true;
    }
    return false;
}

// (c): the page's search, opened the way the page opens it, each found address checked once on
// `pool` as its answer arrives, until the search has ended and `devices` checks have logged in.
// -1 when that does not happen in time.
double bareChecksMs(int devices, QThreadPool *pool)
{
    dtRegisterMetaTypes();
    CDeviceOperation operation;
    QSet<QString> seen;
    std::atomic<int> verified { 0 };
    bool ended = false;
    int handle = -1;
    // Queued to this thread, as the page takes the answers.
    QObject::connect(&operation, &CDeviceOperation::deviceInfo, &operation,
        [&](DT_DEVICE_PARAM device, DT_DEVICE_NET_PARAM) {
            if (DtText::get(device.name).startsWith(QLatin1String(DT_SEARCH_END_NAME))) {
                ended = true;
                DtSdkCloseSearchDevice(handle);
                return;
            }
            const QString address = DtText::get(device.address);
            if (seen.contains(address))
                return;
            seen.insert(address);
            pool->start([device, &verified] {
                if (bareCheck(device))
                    ++verified;
            });
        });
    QElapsedTimer timer;
    timer.start();
    handle = operation.startSearch(DT_DEVTYPE_IPC, DT_VENDOR_OWN, 0);
    const bool done
        = handle >= 0 && waitFor([&] { return ended && verified.load() == devices; }, 120000);
    const double ms = timer.nsecsElapsed() / 1e6;
    if (!ended && handle >= 0)
        DtSdkCloseSearchDevice(handle);
    pool->waitForDone();
    if (!done) {
        std::fprintf(stderr, "%d devices, no page: %lld found, %d verified, search %s\n", devices,
            qlonglong(seen.size()), verified.load(), ended ? "ended" : "not ended");
        return -1;
    }
    return ms;
}

// The page's side of a run: one device alone, then the scan. False when a row was not verified in
// time.
bool runPage(const DevSim &sim, int devices, Figures *figures)
{
    figures->oneMs = oneVerificationMs(sim);
    if (figures->oneMs < 0) {
        std::fprintf(stderr, "the single camera was not verified\n");
        return false;
    }

    // Shown with the console's style sheet at the wizard's size, as a user sees it: the rows are
    // laid out and painted as they come.
    CAutoAddDevice page;
    page.resize(980, 560);
    page.show();
    page.setScanProtocols(QStringLiteral("Private"), 0);
    int ticked = 0;
    double completedMs = -1;
    QElapsedTimer timer;
    QObject::connect(page.table(), &CDeviceTable::changeCount, [&](int delta) { ticked += delta; });
    QObject::connect(&page, &CAutoAddDevice::searchFinish, [&](bool enable, bool) {
        if (enable)
            completedMs = timer.nsecsElapsed() / 1e6;
    });
    timer.start();
    page.beginSearch();
    const bool allVerified = waitFor([&] { return completedMs >= 0 && ticked == devices; }, 120000);
    figures->verifiedMs = timer.nsecsElapsed() / 1e6;
    figures->completedMs = completedMs;
    figures->found = page.table()->rowCount();
    if (!allVerified) {
        std::fprintf(stderr, "%d devices: %d rows, %d verified, completed %s\n", devices,
            page.table()->rowCount(), ticked, completedMs >= 0 ? "yes" : "no");
        return false;
    }
    return true;
}

// One run, the two sides in the order given. The checks of each side are gone before the next
// side begins.
bool runOnce(const DevSim &sim, int devices, bool pageFirst, QThreadPool *pool, Figures *figures)
{
    for (int side = 0; side < 2; ++side) {
        if ((side == 0) == pageFirst) {
            if (!runPage(sim, devices, figures))
                return false;
            waitFor([] { return CCheckThreads::liveCount() == 0; }, 30000);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else {
            figures->bareMs = bareChecksMs(devices, pool);
            if (figures->bareMs < 0)
                return false;
        }
    }
    return true;
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

// Three (or `runs`) runs with `devices` cameras at the search window the SDK was started with.
bool runSize(int devices, int runs)
{
    QList<DevSimDevice> cameras;
    for (int i = 0; i < devices; ++i)
        cameras.append(TestSupport::simulatedCamera(cameraAddress(i).constData()));
    DevSim sim(cameras);
    QString error;
    if (!sim.start(&error)) {
        std::fprintf(stderr, "devsim did not start: %s\n", qPrintable(error));
        return false;
    }
    qputenv("MARISK_SEARCH_TARGETS", sim.searchTargets());
    qputenv("MARISK_SEARCH_PORT", QByteArray::number(sim.searchPort()));

    // The bare checks' pool: as many threads as the page's pool, kept for every run as the page's
    // is.
    QThreadPool pool;
    pool.setMaxThreadCount(CAutoCheckThread::maxRunning());
    std::vector<double> completed, verified, one, bare;
    int found = devices;
    for (int run = 0; run < runs; ++run) {
        Figures figures;
        if (!runOnce(sim, devices, run % 2 == 0, &pool, &figures))
            return false;
        completed.push_back(figures.completedMs);
        verified.push_back(figures.verifiedMs);
        one.push_back(figures.oneMs);
        bare.push_back(figures.bareMs);
        found = std::min(found, figures.found);
    }
    const double window = searchWindowMs();
    const double a = median(completed);
    const double b = median(verified);
    const double alone = median(one);
    const double c = median(bare);
    std::printf("%5d | %5d | %7.0f ms | %5.2f | %7.0f ms | %4.0f ms | %5.2f | %7.0f ms | %5.2f\n",
        devices, found, a, a / window, b, alone, b / (window + alone), c, b / c);
    std::fflush(stdout);
    return true;
}

// Every size at the window set in MARISK_WAIT_TIMES (or the default), with an SDK started for it.
bool runWindow(const QList<int> &counts, int runs)
{
    const ClientSdkScope sdk;
    std::printf("search window %d ms, %d runs each, medians; load before: %s\n", searchWindowMs(),
        runs, qPrintable(loadAverage()));
    std::printf("cameras | found | (a) to \"Scan completed\" | ratio (goal 1.2) | (b) every row "
                "verified | one alone | ratio (goal 1.5) | (c) the same checks with no page | "
                "(b)/(c)\n");
    for (int devices : counts) {
        if (!runSize(devices, runs))
            return false;
    }
    std::printf("load after: %s\n\n", qPrintable(loadAverage()));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir root;
    qputenv("ORVANE_DATA_ROOT", QFile::encodeName(root.path()));
    QDir::setCurrent(root.path()); // TarvexConfig.ini of the checks
    QApplication app(argc, argv);
    QFile css(Tarvex::programFile(QStringLiteral("/Skin/Management/Default.css")));
    if (!css.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "the console's style sheet was not found\n");
        return 1;
    }
    app.setStyleSheet(QString::fromUtf8(css.readAll()));
    if (!openBenchDatabase()) {
        std::fprintf(stderr, "the database did not open\n");
        return 1;
    }
    if (!writeDefaultPairs()) {
        std::fprintf(stderr, "the default credentials were not written\n");
        return 1;
    }
    int runs = 3;
    int shortWindow = 200;
    QList<int> counts;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--runs") && i + 1 < args.size())
            runs = args.at(++i).toInt();
        else if (args.at(i) == QLatin1String("--short") && i + 1 < args.size())
            shortWindow = args.at(++i).toInt();
        else
            counts.append(args.at(i).toInt());
    }
    if (counts.isEmpty())
        counts = { 64, 256, 1024 };
    if (runs < 1 || std::any_of(counts.cbegin(), counts.cend(), [](int n) { return n < 1; })) {
        std::fprintf(stderr, "usage: bench_lan_scan [--runs N] [--short MS] [devices...]\n");
        return 2;
    }
    if (!runWindow(counts, runs))
        return 1;
    if (shortWindow > 0) {
        const QByteArray given = qgetenv("MARISK_WAIT_TIMES");
        qputenv("MARISK_WAIT_TIMES", "5000,1000," + QByteArray::number(shortWindow));
        const bool ok = runWindow(counts, runs);
        if (given.isNull())
            qunsetenv("MARISK_WAIT_TIMES");
        else
            qputenv("MARISK_WAIT_TIMES", given);
        if (!ok)
            return 1;
    }
    return 0;
}
