// The camera pages with 256 cameras (the system's limit), each with a storage record, in SQLite.
// Two ratios, each measured against its floor in the same run:
//   storage  the storage page's showInfo("") (the main window entering the storage node: camera
//            table, schedule list and archiving times) against the same reads alone (385, 6,
//            104 per camera, 1005) copied into plain lists, alternately;
//   video    VideoWnd::startRealPlay to the first decoded picture against the SDK's bare live view
//            of the same devsim camera into a plain widget (medians of 20 starts).
// The difference is what the page adds: its model rows, the view's reset and the tables' items.
//
// Usage: bench_camera_pages [runs]   (default 21; medians and the ratio of medians printed)

#include "benchconsole.h"
#include "benchmedian.h"
#include "cameramodel.h"
#include "ccamerastorageinfo.h"
#include "cdatalist.h"
#include "csysteminfo.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "videostart.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr int Devices = 16;
constexpr int ChannelsPerDevice = 16;
constexpr int Cameras = Devices * ChannelsPerDevice;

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

// The floor: the page's reads, each record copied into a plain list.
struct PlainLists
{
    std::vector<DT_SCHEDULES_INFO> schedules;
    std::vector<DT_CHANNEL_PARAM> channels;
    std::vector<DT_STORAGE_INFO> storage;
    std::vector<DT_ARCHIVE_INFO> archives;
};

int bareReads()
{
    PlainLists lists;
    {
        const DT_SCHEDULES_INFO filter {};
        const auto schedules = DataAccess::schedules(DT_REQ_SCHEDULE_GET_ALL, &filter, 0);
        lists.schedules.assign(schedules.begin(), schedules.end());
    }
    const DT_CHANNEL_PARAM filter {};
    const auto channels = DataAccess::channels(DT_REQ_DEVICE_GET_ALL, &filter, 0);
    lists.channels.assign(channels.begin(), channels.end());
    lists.storage.reserve(std::size_t(channels.count()));
    for (const DT_CHANNEL_PARAM &channel : channels) {
        DT_STORAGE_INFO key {};
        std::memcpy(key.channelGuid, channel.key, sizeof key.channelGuid);
        const auto records = DataAccess::storage(DT_REQ_STORAGE_GET, &key, 1);
        lists.storage.insert(lists.storage.end(), records.begin(), records.end());
    }
    const DT_ARCHIVE_INFO archiveFilter {};
    const auto archives = DataAccess::archives(DT_REQ_ARCHIVE_GET_ALL, &archiveFilter, 0);
    lists.archives.assign(archives.begin(), archives.end());
    return int(lists.storage.size());
}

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

    CSystemInfo *db = openBenchDatabase();
    if (!db
        || !store(db)) {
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
            const auto readsAlone = [&] { bareMs = timed([&] { rows = bareReads(); }); };
            if (run % 2) {
                pageLoad();
                readsAlone();
            } else {
                readsAlone();
                pageLoad();
            }
            if (storagePage.cameraModel()->count() != Cameras || rows != Cameras) {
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
    std::fprintf(stderr, "%d cameras, %d runs, page and floor alternately\n", Cameras, runs);
    std::fprintf(stderr,
        "storage page showInfo median %8.2f ms   reads alone median %8.2f ms   ratio %.2f\n",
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
