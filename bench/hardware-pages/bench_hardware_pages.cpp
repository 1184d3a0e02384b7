// The hardware summary page's refill, showInfo(""), with 256 devices stored in SQLite: the read
// through the data layer, the row texts and the table. Beside it, in the same run and alternately,
// the limit: a bare QTableWidget with the same six columns filled with the same 256 rows of texts
// prepared beforehand, one shared icon, and the same column sizing. The difference is what the
// page adds to the widget's own cost.
//
// Which of the two goes first turns with every round; the load averages before and after are
// printed with the figures.
//
// Usage: bench_hardware_pages [rounds]   (default 31; medians and the ratio of medians printed)

#include "benchconsole.h"
#include "benchloadavg.h"
#include "benchmedian.h"
#include "core/tarvexglobals.h"
#include "csysteminfo.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "hardware/cdeviceinfo.h"
#include "hardware/devicecodes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QIcon>
#include <QTableWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Devices = 256;

struct Row
{
    QString name, key, channels, address, link, port, driver;
};

DT_DEVICE_PARAM device(int index)
{
    DT_DEVICE_PARAM record {};
    CSystemInfo::GetGuid(record.guid, int(sizeof record.guid));
    DtText::set(record.ownerGuid, QStringLiteral(DT_OWNER_SERVER_GUID));
    record.vendor = index % 3 == 0 ? DT_VENDOR_ONVIF : DT_VENDOR_OWN;
    record.deviceType = DT_DEVTYPE_IPC;
    DtText::set(record.name, QStringLiteral("Camera %1").arg(index + 1));
    DtText::set(
        record.address, QStringLiteral("192.168.%1.%2").arg(index / 200).arg(index % 200 + 10));
    record.port = 8000;
    record.httpPort = index % 2 == 0 ? 80 : 0;
    record.rtspPort = 554;
    DtText::set(record.user, QStringLiteral("admin"));
    DtText::set(record.password, QStringLiteral("device-password"));
    record.channelCount = 1 + index % 16;
    return record;
}

Row rowOf(const DT_DEVICE_PARAM &record)
{
    const QString address = DtText::get(record.address);
    return { DtText::get(record.name), DtText::get(record.guid),
        QString::number(record.channelCount), address,
        record.httpPort != 0 ? QStringLiteral("http://%1:%2").arg(address).arg(record.httpPort)
                             : QStringLiteral("http://") + address,
        QString::number(record.port), driverName(record.vendor) };
}

QTableWidgetItem *cell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

// The widget's own cost: the same rows, the same columns and sizing, nothing else.
void fillBare(QTableWidget &table, const std::vector<Row> &rows, const QIcon &icon)
{
    table.setRowCount(0);
    table.setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const Row &row = rows[size_t(r)];
        QTableWidgetItem *name = cell(row.name);
        name->setData(Qt::UserRole, row.key);
        table.setItem(r, 0, name);
        table.setItem(r, 1, cell(row.channels));
        table.setItem(r, 2, cell(row.address));
        QTableWidgetItem *link = cell(QString());
        link->setIcon(icon);
        link->setData(Qt::UserRole, row.link);
        table.setItem(r, 3, link);
        table.setItem(r, 4, cell(row.port));
        table.setItem(r, 5, cell(row.driver));
    }
    table.resizeColumnsToContents();
    table.setColumnWidth(1, 80);
    table.setColumnWidth(2, 140);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir root;
    qputenv("ORVANE_DATA_ROOT", QFile::encodeName(root.path()));
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 31;

    CSystemInfo *db = openBenchDatabase();
    if (!db) {
        std::fprintf(stderr, "the database did not open\n");
        return 1;
    }
    std::vector<DT_DEVICE_PARAM> records;
    std::vector<Row> rows;
    for (int i = 0; i < Devices; ++i)
        records.push_back(device(i));
    if (db->SetDeviceParam(DT_REQ_DEVICE_ADD, records.data(), Devices, nullptr, 0) < 0) {
        std::fprintf(stderr, "the devices were not stored\n");
        return 1;
    }
    for (const DT_DEVICE_PARAM &record : records)
        rows.push_back(rowOf(record));

    CDeviceInfo page;
    page.resize(1000, 700);
    QTableWidget bare(0, 6);
    bare.resize(980, 600);
    bare.setHorizontalHeaderLabels({ QStringLiteral("Hardware Device Name"),
        QStringLiteral("Video\nChannels"), QStringLiteral("Address"), QStringLiteral("WWW"),
        QStringLiteral("Port"), QStringLiteral("Device\nDriver") });
    bare.verticalHeader()->setVisible(false);
    bare.verticalHeader()->setDefaultSectionSize(21);
    bare.horizontalHeader()->setStretchLastSection(true);
    const QIcon icon(Tarvex::programFile(QStringLiteral("/Skin/Management/Main/iexplore.png")));

    // One unmeasured round each warms caches, fonts and the database file.
    page.showInfo(QString());
    fillBare(bare, rows, icon);
    if (page.findChild<QTableWidget *>()->rowCount() != Devices) {
        std::fprintf(
            stderr, "the page shows %d rows\n", page.findChild<QTableWidget *>()->rowCount());
        return 1;
    }

    const std::string loadBefore = loadAverages();
    std::vector<double> pageMs, bareMs;
    QElapsedTimer timer;
    for (int round = 0; round < rounds; ++round) {
        for (int side = 0; side < 2; ++side) {
            const bool pageNow = (side == 0) == (round % 2 == 0);
            timer.start();
            if (pageNow)
                page.showInfo(QString());
            else
                fillBare(bare, rows, icon);
            (pageNow ? pageMs : bareMs).push_back(timer.nsecsElapsed() / 1e6);
            app.processEvents();
        }
    }
    const double pageMedian = median(pageMs);
    const double bareMedian = median(bareMs);
    std::fprintf(stderr,
        "%d devices, %d rounds, alternately, each side first in every other round\n", Devices,
        rounds);
    std::fprintf(
        stderr, "load average before: %s, after: %s\n", loadBefore.c_str(), loadAverages().c_str());
    std::fprintf(stderr, "page showInfo(\"\")      median %.2f ms (min %.2f, max %.2f)\n",
        pageMedian, *std::min_element(pageMs.begin(), pageMs.end()),
        *std::max_element(pageMs.begin(), pageMs.end()));
    std::fprintf(stderr, "bare QTableWidget fill  median %.2f ms (min %.2f, max %.2f)\n",
        bareMedian, *std::min_element(bareMs.begin(), bareMs.end()),
        *std::max_element(bareMs.begin(), bareMs.end()));
    std::fprintf(stderr, "ratio of medians %.2f (goal 1.5 or better)\n", pageMedian / bareMedian);
    CSystemInfo::DestroyInstence();
    return 0;
}
