// The camera pages with 256 cameras (the system's limit), each with a storage record, in SQLite.
// Two ratios, each measured against its floor in the same run:
//   storage  the storage page's showInfo("") (the main window entering the storage node: camera
//            table, schedule list and archiving times) against what such a page must at least
//            do: its reads (385, 6, every storage record at once (105) matched to the channels
//            by key through a hash, 1005) put into a plain model (benchfloor.h) shown in a plain
//            QTableView and a plain QTableWidget of the times, then laid out and painted,
//            alternately;
//   video    VideoWnd::startRealPlay to the first decoded picture against the SDK's bare live view
//            of the same devsim camera into a plain widget (medians of 20 starts).
// The difference is what the page adds: its model rows, the view's reset and the tables' items.
//
// Usage: bench_camera_pages [runs] [cameras]   (default 21 runs, 256 cameras rounded up to whole
// devices of 16; medians and the ratio of medians printed)

#include "benchcamerastorage.h"
#include "benchconsole.h"
#include "benchfloor.h"
#include "benchloadavg.h"
#include "benchmedian.h"
#include "cameras/cameramodel.h"
#include "cameras/ccamerastorageinfo.h"
#include "csysteminfo.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "service/cdatalist.h"
#include "videostart.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr int ChannelsPerDevice = 16;
int Devices = 16;

// The cameras with storage records and three archiving times.
bool store(CSystemInfo *db)
{
    std::vector<DT_ARCHIVE_INFO> archives;
    for (const char *time : { "01:00:00", "07:00:00", "13:00:00" }) {
        DT_ARCHIVE_INFO archive {};
        CSystemInfo::GetGuid(archive.key, int(sizeof archive.key));
        DtText::set(archive.time, QString::fromLatin1(time));
        archives.push_back(archive);
    }
    return storeCamerasWithStorage(db, Devices, ChannelsPerDevice)
        && db->SetArchiveParam(DT_REQ_ARCHIVE_ADD, archives.data(), int(archives.size())) >= 0;
}

// The floor: a plain window with a plain camera table (benchfloor.h) and a plain table of the
// times, refilled from the page's reads on every run as the page refills its own.
struct BarePage
{
    QWidget window;
    QTableView *cameras = new QTableView;
    QTableWidget *times = new QTableWidget(0, 1);
    PlainRowsModel model { 6 };

    BarePage()
    {
        cameras->setModel(&model);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(cameras, 3);
        layout->addWidget(times, 1);
        window.resize(1000, 620);
        window.show();
        QCoreApplication::processEvents();
    }

    int load()
    {
        const DT_SCHEDULES_INFO scheduleFilter {};
        QStringList scheduleNames;
        for (const DT_SCHEDULES_INFO &schedule :
            DataAccess::schedules(DT_REQ_SCHEDULE_GET_ALL, &scheduleFilter, 0))
            scheduleNames << DtText::get(schedule.name);

        model.setRows(camerasWithStorage([](const DT_CHANNEL_PARAM &channel,
                                             const DT_STORAGE_INFO &record) -> PlainRowsModel::Row {
            return { { DtText::get(channel.name) }, { QString::number(record.recordMode) },
                { DtText::get(record.schedule.name) }, { QString::number(record.retentionMinutes) },
                { DtText::get(record.recordPath) }, { DtText::get(record.archivePath) } };
        }));

        times->setRowCount(0);
        const DT_ARCHIVE_INFO archiveFilter {};
        for (const DT_ARCHIVE_INFO &archive :
            DataAccess::archives(DT_REQ_ARCHIVE_GET_ALL, &archiveFilter, 0)) {
            const int row = times->rowCount();
            times->insertRow(row);
            times->setItem(row, 0, new QTableWidgetItem(DtText::get(archive.time)));
        }
        return model.rowCount();
    }
};

// The machine's load beside the figures: they mean little without it.
double timed(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QTemporaryDir root;
    QTemporaryDir work;
    qputenv("ORVANE_DATA_ROOT", QFile::encodeName(root.path()));
    QApplication app(argc, argv);
    QDir::setCurrent(work.path());
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 21;
    if (argc > 2)
        Devices = std::max(1, (atoi(argv[2]) + ChannelsPerDevice - 1) / ChannelsPerDevice);
    const int cameras = Devices * ChannelsPerDevice;

    CSystemInfo *db = openBenchDatabase();
    if (!db || !store(db)) {
        std::fprintf(stderr, "the database was not set up\n");
        return 1;
    }

    std::vector<double> page, bare;
    {
        // The main window builds the page once and shows it; entering the node reloads it.
        CCameraStorageInfo storagePage;
        storagePage.resize(1000, 620);
        storagePage.show();
        QCoreApplication::processEvents();
        BarePage barePage;
        // Round 0 warms caches, fonts and the database file and is not counted.
        for (int run = 0; run <= runs; ++run) {
            // The order alternates too, so that neither side always runs on a warmer cache.
            int rows = 0;
            double pageMs = 0;
            double bareMs = 0;
            const auto pageLoad = [&] {
                pageMs = timed([&] {
                    storagePage.showInfo(QString());
                    QCoreApplication::processEvents();
                });
            };
            const auto readsAlone = [&] {
                bareMs = timed([&] {
                    rows = barePage.load();
                    QCoreApplication::processEvents();
                });
            };
            if (run % 2) {
                pageLoad();
                readsAlone();
            } else {
                readsAlone();
                pageLoad();
            }
            if (storagePage.cameraModel()->count() != cameras || rows != cameras) {
                std::fprintf(stderr, "the page shows %d rows, the reads give %d\n",
                    storagePage.cameraModel()->count(), rows);
                return 1;
            }
            if (run == 0)
                continue;
            page.push_back(pageMs);
            bare.push_back(bareMs);
        }
    }
    CSystemInfo::DestroyInstence();
    std::fprintf(stderr, "%d cameras, %d runs, page and floor alternately\n", cameras, runs);
    std::fprintf(stderr, "load average %s\n", loadAverages().c_str());
    std::fprintf(stderr,
        "storage page showInfo median %8.2f ms   floor median %8.2f ms   ratio %.2f\n",
        median(page), median(bare), median(page) / median(bare));

    VideoStartFigures figures;
    const char *error = nullptr;
    const double ratio = benchVideoStartRatio(20, &figures, &error);
    if (ratio < 0) {
        std::fprintf(stderr, "video start failed: %s\n", error ? error : "?");
        return 1;
    }
    std::fprintf(stderr,
        "video start window median %8.2f ms   bare live view median %8.2f ms   ratio %.2f\n",
        figures.windowMs, figures.bareMs, ratio);
    return 0;
}
