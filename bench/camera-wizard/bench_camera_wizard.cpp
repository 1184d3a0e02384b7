// The video and recording wizard with 256 cameras (the system's limit), each with a storage
// record, in SQLite, devsim in-process as the recording server. Three measurements, each beside
// its floor in the same run, alternately:
//   recording  Next from the camera page until the recording page is shown, against its reads
//              alone (385 twice: the page and its template row; 6; 104 per camera);
//   paths      Next from the recording page until the paths page is shown, against its reads
//              alone (6; 104 per camera);
//   finish     Finish (both pages' rows merged, schedules read and copied, one modifyStorage of
//              256 records pushed to devsim), against one CDeviceOperation::modifyStorage of the
//              same 256 records.
// The two Next are also given without the new page's first layout and paint (the click alone).
// The difference is what the wizard adds: its pages, models, delegates, the template rows and
// the merge of the rows.
//
// Usage: bench_camera_wizard [runs]   (default 21; medians and the ratio of medians printed)

#include "benchconsole.h"
#include "benchmedian.h"
#include "benchrecordingserver.h"
#include "cdatalist.h"
#include "cdeviceoperation.h"
#include "clientsdkscope.h"
#include "crecordset.h"
#include "csetcamera.h"
#include "csysteminfo.h"
#include "devsim.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "ramodel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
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

// The camera list and each camera's storage record, as both camera pages read them.
void readCamerasWithStorage()
{
    const DT_CHANNEL_PARAM filter {};
    int rows = 0;
    for (const DT_CHANNEL_PARAM &channel :
        DataAccess::channels(DT_REQ_DEVICE_GET_ALL, &filter, 0)) {
        DT_STORAGE_INFO key {};
        std::memcpy(key.channelGuid, channel.key, sizeof key.channelGuid);
        rows += DataAccess::storage(DT_REQ_STORAGE_GET, &key, 1).count();
    }
    if (rows != Cameras)
        std::fprintf(stderr, "the reads found %d storage records\n", rows);
}

void readSchedules()
{
    const DT_SCHEDULES_INFO filter {};
    DataAccess::schedules(DT_REQ_SCHEDULE_GET_ALL, &filter, 0);
}

std::vector<DT_STORAGE_INFO> storedRecords()
{
    std::vector<DT_STORAGE_INFO> records;
    const DT_STORAGE_INFO filter {};
    for (const DT_STORAGE_INFO &record : DataAccess::storage(DT_REQ_STORAGE_GET_ALL, &filter, 0))
        records.push_back(record);
    return records;
}

double timed(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

struct Result
{
    const char *what;
    std::vector<double> wizard, floor;
};

void report(const Result &result)
{
    const double wizard = median(result.wizard);
    const double floor = median(result.floor);
    std::fprintf(stderr, "%-34s wizard median %8.2f ms   floor median %8.2f ms   ratio %.2f\n",
        result.what, wizard, floor, wizard / floor);
}

QPushButton *button(QWidget *dialog, const QString &text)
{
    for (QPushButton *candidate : dialog->findChildren<QPushButton *>()) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

// Clicks Next and lets the shown page lay itself out and paint; the time the click itself took
// (the page built) goes to `built`.
void next(CSetCamera &wizard, double *built = nullptr)
{
    QElapsedTimer timer;
    timer.start();
    button(&wizard, QStringLiteral("Next"))->click();
    if (built)
        *built = timer.nsecsElapsed() / 1e6;
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The configuration service's debug lines are not part of what is measured.
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QTemporaryDir root;
    QTemporaryDir work;
    qputenv("ORVANE_DATA_ROOT", QFile::encodeName(root.path()));
    QApplication app(argc, argv);
    QDir::setCurrent(work.path());
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 21;

    CSystemInfo *db = openBenchDatabase();
    if (!db
        || !storeCamerasWithStorage(db, Devices, ChannelsPerDevice)) {
        std::fprintf(stderr, "the database was not set up\n");
        return 1;
    }
    DevSim sim({ benchRecordingServer() });
    QString error;
    if (!sim.start(&error) || !pointServerRecordAt(sim.port(0))) {
        std::fprintf(stderr, "set-up failed: %s\n", qPrintable(error));
        return 1;
    }
    ClientSdkScope sdk;

    Result recording { "recording", {}, {} };
    Result paths { "paths", {}, {} };
    Result finish { "finish", {}, {} };
    // The same two Next without the page's first layout and paint.
    Result recordingBuild { "recording (built, not yet painted)", {}, {} };
    Result pathsBuild { "paths (built, not yet painted)", {}, {} };
    int retention = 7200;
    // Round 0 warms caches, fonts and the database file and is not counted.
    for (int run = 0; run <= runs; ++run) {
        double recordingMs = 0, pathsMs = 0, finishMs = 0, recordingBuilt = 0, pathsBuilt = 0;
        retention = retention == 7200 ? 1440 : 7200;
        {
            CSetCamera wizard;
            wizard.resize(1000, 600);
            wizard.show();
            QCoreApplication::processEvents();
            next(wizard);
            recordingMs = timed([&] { next(wizard, &recordingBuilt); });
            pathsMs = timed([&] { next(wizard, &pathsBuilt); });
            CRAModel *model = wizard.pathsPage()->model();
            if (model->count() != Cameras) {
                std::fprintf(stderr, "the paths page shows %d rows\n", model->count());
                return 1;
            }
            // Every record changes, as in the bare write below.
            for (int row = 0; row < model->count(); ++row)
                model->item(row)->retention = retention;
            finishMs = timed([&] { button(&wizard, QStringLiteral("Finish"))->click(); });
        }
        QCoreApplication::processEvents();
        if (storedRecords().front().retentionMinutes != retention) {
            std::fprintf(stderr, "Finish wrote nothing\n");
            return 1;
        }

        const double recordingFloor = timed([] {
            readSchedules();
            readSchedules();
            readCamerasWithStorage();
        });
        const double pathsFloor = timed(readCamerasWithStorage);
        retention = retention == 7200 ? 1440 : 7200;
        std::vector<DT_STORAGE_INFO> records = storedRecords();
        for (DT_STORAGE_INFO &record : records)
            record.retentionMinutes = retention;
        int result = -9;
        const double finishFloor = timed([&] {
            CDeviceOperation operation;
            result = operation.modifyStorage(records.data(), int(records.size()));
        });
        if (result != 0 || storedRecords().front().retentionMinutes != retention) {
            std::fprintf(stderr, "a save failed (%d)\n", result);
            return 1;
        }
        if (run == 0)
            continue;
        recording.wizard.push_back(recordingMs);
        recording.floor.push_back(recordingFloor);
        paths.wizard.push_back(pathsMs);
        paths.floor.push_back(pathsFloor);
        recordingBuild.wizard.push_back(recordingBuilt);
        recordingBuild.floor.push_back(recordingFloor);
        pathsBuild.wizard.push_back(pathsBuilt);
        pathsBuild.floor.push_back(pathsFloor);
        finish.wizard.push_back(finishMs);
        finish.floor.push_back(finishFloor);
    }
    std::fprintf(stderr, "%d cameras, %d runs, wizard and floor alternately\n", Cameras, runs);
    report(recording);
    report(paths);
    report(finish);
    report(recordingBuild);
    report(pathsBuild);
    CSystemInfo::DestroyInstence();
    return 0;
}
