// The LAN scan page with 64 and 256 simulated cameras on loopback (one run each), through the
// console's own SDK start and the data layer on SQLite:
// (a) from beginSearch to "Scan completed", against the configured search window (the limit);
// (b) until every row is verified by its background check (three default pairs, the second
//     accepted), against the search window plus one device's verification alone (the same three
//     pairs against one simulated camera, measured in the same run).
// The checks run side by side, so both should stay bound by the network's times, not by the
// number of devices.
//
// Usage: bench_lan_scan [devices...]   (default 64 256)

#include "benchconsole.h"
#include "cautoadddevice.h"
#include "cdevicetable.h"
#include "clientsdkscope.h"
#include "cpasswordsettings.h"
#include "csysteminfo.h"
#include "devsim.h"
#include "dttextfield.h"
#include "simdevices.h"
#include "tarvexglobals.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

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

int run(int devices)
{
    QList<DevSimDevice> cameras;
    for (int i = 0; i < devices; ++i)
        cameras.append(TestSupport::simulatedCamera(cameraAddress(i).constData()));
    DevSim sim(cameras);
    QString error;
    if (!sim.start(&error)) {
        std::fprintf(stderr, "devsim did not start: %s\n", qPrintable(error));
        return 1;
    }
    qputenv("MARISK_SEARCH_TARGETS", sim.searchTargets());
    qputenv("MARISK_SEARCH_PORT", QByteArray::number(sim.searchPort()));

    const double oneMs = oneVerificationMs(sim);
    if (oneMs < 0) {
        std::fprintf(stderr, "the single camera was not verified\n");
        return 1;
    }

    // Shown with the console's style sheet at the wizard's size, as a user sees it: the rows are
    // laid out and polished as they come.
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
    const double verifiedMs = timer.nsecsElapsed() / 1e6;
    if (!allVerified) {
        std::fprintf(stderr, "%d devices: %d rows, %d verified, completed %s\n", devices,
            page.table()->rowCount(), ticked, completedMs >= 0 ? "yes" : "no");
        return 1;
    }
    const int window = searchWindowMs();
    std::printf(
        "%d devices, %d found, search window %d ms\n", devices, page.table()->rowCount(), window);
    std::printf("  (a) beginSearch to \"Scan completed\" %.0f ms, ratio %.2f (goal 1.2)\n",
        completedMs, completedMs / window);
    std::printf("  (b) every row verified %.0f ms; one device alone %.0f ms; ratio %.2f to "
                "window + one (goal 1.5)\n",
        verifiedMs, oneMs, verifiedMs / (window + oneMs));
    return 0;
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
    ClientSdkScope sdk;
    QList<int> counts;
    for (int i = 1; i < argc; ++i)
        counts.append(QByteArray(argv[i]).toInt());
    if (counts.isEmpty())
        counts = { 64, 256 };
    for (int devices : counts) {
        if (devices < 1 || run(devices) != 0)
            return 1;
    }
    return 0;
}
