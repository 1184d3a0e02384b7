// The completion page's addScannedDevices with 16 ticked scan rows of 16 channels each and 100
// users, against CDeviceOperation::addDevice of the same device and channel records, alternately in
// the same run: SQLite in a fresh data root, devsim as the recording server and as the 16 cameras
// (the rows are ticked by their own default-credential checks). Both write the devices, 256
// channels, their storage and 25,600 rights, and push to the server; the difference is what the
// page adds: reading the stored channels, the default names and the records.
//
// Which side goes first turns with every round (the service adds the records the page stored in
// its last turn); the load averages before and after are printed with the figures.
//
// Usage: bench_add_scanned_devices [rounds]   (default 7; medians and the ratio of medians printed)

#include "benchconsole.h"
#include "benchloadavg.h"
#include "benchmedian.h"
#include "benchrecordingserver.h"
#include "cpasswordsettings.h"
#include "csysteminfo.h"
#include "devsim.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "hardware/caddcomplete.h"
#include "hardware/cdevicetable.h"
#include "service/cdatalist.h"
#include "service/cdeviceoperation.h"
#include "simdevices.h"
#include "startup/clientsdkscope.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr int Rows = 16;
constexpr int ChannelsPerRow = 16;
constexpr int Users = 100;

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

bool addUsers()
{
    for (int i = 0; i < Users; ++i) {
        DT_USER_INFO user {};
        CSystemInfo::GetGuid(user.guid, int(sizeof user.guid));
        std::memcpy(user.accessGuid, user.guid, sizeof user.guid);
        DtText::set(user.name, QStringLiteral("user%1").arg(i));
        DtText::set(user.password, QStringLiteral("pw-%1").arg(i));
        user.userType = DT_USER_ADMIN;
        if (CSystemInfo::GetInstence()->SetUserInfo(DT_REQ_USER_ADD, &user, 1) < 0)
            return false;
    }
    return true;
}

bool writeDefaultPair(const QString &password)
{
    QSettings settings(QStringLiteral("TarvexConfig.ini"), QSettings::IniFormat);
    settings.beginWriteArray(QStringLiteral("DefaultUserInfo"), 1);
    settings.setArrayIndex(0);
    settings.setValue(QStringLiteral("Username"), QStringLiteral("admin"));
    const bool written = CPasswordSettings::write(settings, QStringLiteral("Password"), password);
    settings.endArray();
    settings.sync();
    return written && settings.status() == QSettings::NoError;
}

// Everything stored now, to add again and to delete.
struct Stored
{
    std::vector<DT_DEVICE_PARAM> devices;
    std::vector<DT_CHANNEL_PARAM> channels;
};

Stored readStored()
{
    Stored stored;
    DT_DEVICE_PARAM filter {};
    DtText::set(filter.ownerGuid, QStringLiteral(DT_OWNER_SERVER_GUID));
    for (const DT_DEVICE_PARAM &device : DataAccess::devices(DT_REQ_DEVICE_GET_ALL, &filter, 0))
        stored.devices.push_back(device);
    for (const DT_CHANNEL_PARAM &channel : DataAccess::channels(DT_REQ_DEVICE_GET_ALL, nullptr, 0))
        stored.channels.push_back(channel);
    return stored;
}

bool deleteAll(Stored &stored)
{
    CDeviceOperation operation;
    return operation.deleteDevices(stored.devices.data(), int(stored.devices.size()),
               stored.channels.data(), int(stored.channels.size()))
        == 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir root;
    QTemporaryDir work;
    qputenv("ORVANE_DATA_ROOT", QFile::encodeName(root.path()));
    QApplication app(argc, argv);
    QDir::setCurrent(work.path());
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;

    CSystemInfo *db = openBenchDatabase();
    if (!db) {
        std::fprintf(stderr, "the database did not open\n");
        return 1;
    }
    const QString password = QStringLiteral("s3cret");
    QList<DevSimDevice> simulated { benchRecordingServer() };
    for (int i = 0; i < Rows; ++i) {
        const QByteArray address = "127.0.1." + QByteArray::number(i + 1);
        DevSimDevice camera = TestSupport::simulatedCamera(address.constData());
        camera.channels = ChannelsPerRow;
        simulated.append(camera);
    }
    DevSim sim(simulated);
    QString error;
    if (!sim.start(&error) || !pointServerRecordAt(sim.port(0)) || !addUsers()
        || !writeDefaultPair(password)) {
        std::fprintf(stderr, "set-up failed: %s\n", qPrintable(error));
        return 1;
    }
    ClientSdkScope sdk;

    CDeviceTable table;
    for (int i = 1; i <= Rows; ++i) {
        DT_DEVICE_PARAM found = sim.deviceRecord(i);
        CSystemInfo::GetGuid(found.guid, int(sizeof found.guid));
        DtText::set(found.ownerGuid, QStringLiteral(DT_OWNER_SERVER_GUID));
        DtText::set(found.user, QString());
        DtText::set(found.password, QString());
        table.addRow(found, sim.netParam(i));
    }
    const bool ticked = waitFor(
        [&] {
            for (int row = 0; row < table.rowCount(); ++row) {
                if (!table.isRowChecked(row))
                    return false;
            }
            return true;
        },
        30000);
    if (!ticked) {
        std::fprintf(stderr, "the rows were not ticked\n");
        return 1;
    }

    const std::string loadBefore = loadAverages();
    std::vector<double> pageMs, serviceMs;
    QElapsedTimer timer;
    // The records the page stored in its last turn, which the service adds again in its own.
    Stored stored;
    for (int round = 0; round <= rounds; ++round) {
        // Which side goes first turns with every round; the first round has the page first, so
        // that the service has records to add.
        const bool pageFirst = round % 2 == 0;
        double pageRound = 0;
        double serviceRound = 0;
        for (int side = 0; side < 2; ++side) {
            if ((side == 0) == pageFirst) {
                timer.start();
                {
                    CAddComplete page;
                    page.addScannedDevices(table);
                    if (page.channelsAdded() != Rows * ChannelsPerRow) {
                        std::fprintf(stderr, "the page added %d channels\n", page.channelsAdded());
                        return 1;
                    }
                }
                pageRound = timer.nsecsElapsed() / 1e6;
                stored = readStored();
            } else {
                timer.start();
                {
                    CDeviceOperation operation;
                    if (operation.addDevice(stored.devices.data(), int(stored.devices.size()),
                            stored.channels.data(), int(stored.channels.size()))
                        != 0) {
                        std::fprintf(stderr, "addDevice failed\n");
                        return 1;
                    }
                }
                serviceRound = timer.nsecsElapsed() / 1e6;
            }
            if (!deleteAll(stored))
                return 1;
        }
        // The first round of each warms caches and the database file.
        if (round > 0) {
            pageMs.push_back(pageRound);
            serviceMs.push_back(serviceRound);
        }
    }
    const double pageMedian = median(pageMs);
    const double serviceMedian = median(serviceMs);
    std::fprintf(stderr,
        "%d rows x %d channels, %d users, %d rounds, alternately, each side first in every other "
        "round\nload average before: %s, after: %s\n",
        Rows, ChannelsPerRow, Users, rounds, loadBefore.c_str(), loadAverages().c_str());
    std::fprintf(stderr, "addScannedDevices        median %.1f ms (min %.1f, max %.1f)\n",
        pageMedian, *std::min_element(pageMs.begin(), pageMs.end()),
        *std::max_element(pageMs.begin(), pageMs.end()));
    std::fprintf(stderr, "CDeviceOperation::addDevice median %.1f ms (min %.1f, max %.1f)\n",
        serviceMedian, *std::min_element(serviceMs.begin(), serviceMs.end()),
        *std::max_element(serviceMs.begin(), serviceMs.end()));
    std::fprintf(
        stderr, "ratio of medians %.2f (goal 1.2 or better)\n", pageMedian / serviceMedian);
    CSystemInfo::DestroyInstence();
    return 0;
}
