// The video and recording wizard with 256 cameras (the system's limit), each with a storage
// record, in SQLite, devsim in-process as the recording server. Three measurements, each beside
// its floor in the same run, alternately:
//   recording  Next from the camera page until the recording page is shown and painted, against
//              what such a page must at least do: its reads (385 twice: the page and its
//              template row; 6; every storage record at once, 105, matched to the channels by
//              key through a hash) filling a plain model (benchfloor.h), shown in a plain
//              QTableView below a template row of plain widgets, with the page's text on top and
//              its buttons below, a new page of a QStackedWidget in a dialog of the same size,
//              laid out and painted;
//   paths      Next from the recording page until the paths page is shown and painted, against
//              the same for its reads (6; 105), its six columns and its template row, whose two
//              default folders are made and tried;
//   finish     Finish (both pages' rows merged, schedules read and copied, one modifyStorage of
//              256 records pushed to devsim), against one CDeviceOperation::modifyStorage of the
//              same 256 records.
// The two Next are also given without the new page's first layout and paint (the click alone
// against the floor page built and made current, not yet painted).
// The difference is what the wizard adds: its pages, models, delegates, the template rows and
// the merge of the rows.
//
// Usage: bench_camera_wizard [runs] [cameras]   (default 21 runs, 256 cameras, rounded up to
// whole devices of 16; medians and the ratio of medians printed)

#include "benchcamerastorage.h"
#include "benchconsole.h"
#include "benchfloor.h"
#include "benchloadavg.h"
#include "benchmedian.h"
#include "benchrecordingserver.h"
#include "cameras/crecordset.h"
#include "cameras/csetcamera.h"
#include "cameras/ramodel.h"
#include "csysteminfo.h"
#include "devsim.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "service/cdatalist.h"
#include "service/cdeviceoperation.h"
#include "startup/clientsdkscope.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHash>
#include <QPushButton>
#include <QStackedWidget>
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
int cameras = 256;

// The camera list and every storage record in one read, matched by channel key through a hash:
// the least a page listing every camera's storage must read. The rows go into `model`: the paths
// page's six columns or the recording page's eight.
void readCamerasWithStorage(PlainRowsModel *model, int columns)
{
    model->setRows(camerasWithStorage([columns](const DT_CHANNEL_PARAM &channel,
                                          const DT_STORAGE_INFO &record) -> PlainRowsModel::Row {
        const QString name = DtText::get(channel.name);
        if (columns == 6) {
            return { { QString(), Qt::Unchecked }, { name }, { DtText::get(record.recordPath) },
                { DtText::get(record.archivePath) }, { QString::number(record.recordStream) },
                { QString::number(record.retentionMinutes) } };
        }
        return { { QString(), Qt::Unchecked }, { name }, { QString::number(record.recordMode) },
            { DtText::get(record.schedule.name) },
            { QString(), record.preRecord ? Qt::Checked : Qt::Unchecked },
            { QString::number(record.preRecordSeconds) },
            { QString(), record.postRecord ? Qt::Checked : Qt::Unchecked },
            { QString::number(record.postRecordSeconds) } };
    }));
    if (model->rowCount() != cameras)
        std::fprintf(stderr, "the reads found %d storage records\n", model->rowCount());
}

QStringList readSchedules()
{
    const DT_SCHEDULES_INFO filter {};
    QStringList names;
    for (const DT_SCHEDULES_INFO &schedule :
        DataAccess::schedules(DT_REQ_SCHEDULE_GET_ALL, &filter, 0))
        names << DtText::get(schedule.name);
    return names;
}

std::vector<DT_STORAGE_INFO> storedRecords()
{
    std::vector<DT_STORAGE_INFO> records;
    const DT_STORAGE_INFO filter {};
    for (const DT_STORAGE_INFO &record : DataAccess::storage(DT_REQ_STORAGE_GET_ALL, &filter, 0))
        records.push_back(record);
    return records;
}

// The machine's load beside the figures: they mean little without it.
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

// The floor's dialog: a page stack above a bar of three buttons, the wizard's size.
struct FloorDialog
{
    QDialog dialog;
    QStackedWidget *stack = new QStackedWidget;

    FloorDialog()
    {
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(stack);
        auto *bar = new QHBoxLayout;
        bar->addStretch(10);
        for (const char *text : { "Back", "Next", "Cancel" })
            bar->addWidget(new QPushButton(QString::fromLatin1(text)));
        layout->addLayout(bar);
        stack->addWidget(new QWidget);
        dialog.resize(1000, 600);
        dialog.show();
        QCoreApplication::processEvents();
    }
};

// The floor of one Next: a new page with its template row in plain widgets (the recording
// page's schedule list read twice, as the page and its template row each need it; the paths
// page's default folders made and tried) and the camera table filled from the reads, made
// current; `built` gets the time until then, the result includes the first layout and paint.
double floorPage(FloorDialog &host, int columns, double *built)
{
    QElapsedTimer timer;
    timer.start();
    auto *page = new QWidget;
    auto *templateTable = new QTableWidget(0, columns);
    if (columns == 6) {
        plainPathsTemplate(templateTable, QString::fromLocal8Bit(qgetenv("ORVANE_DATA_ROOT")));
    } else {
        readSchedules();
        plainRecordingTemplate(templateTable, readSchedules());
    }
    templateTable->setMaximumHeight(60);
    auto *model = new PlainRowsModel(columns, page);
    readCamerasWithStorage(model, columns);
    auto *table = new QTableView;
    table->setModel(model);
    // The pages' texts on top: rich text with tabs, laid out as the pages' are.
    plainPageFrame(page,
        columns == 6
            ? QStringLiteral("<P>&nbsp;&nbsp;Select recording and archiving path for each camera. "
                             "\t\t\t\t\t\t\t\tIf you select other paths than the current "
                             "paths of the cameras,<br>\t\t\t\t\t\t\t\t&nbsp;&nbsp;what to do "
                             "with any existing re cordings when the wizard finishes.</p>")
            : QStringLiteral("<P>&nbsp;&nbsp;Select liveand recording frame rate for each "
                             "camera.<br>\t\t\t\t\t\t\t\t&nbsp;&nbsp;Select pre- and post- "
                             "recording and length if recording on video motion detection.</p>"),
        templateTable, table);
    host.stack->addWidget(page);
    host.stack->setCurrentWidget(page);
    *built = timer.nsecsElapsed() / 1e6;
    QCoreApplication::processEvents();
    return timer.nsecsElapsed() / 1e6;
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
    const int devices
        = argc > 2 ? std::max(1, (atoi(argv[2]) + ChannelsPerDevice - 1) / ChannelsPerDevice) : 16;
    cameras = devices * ChannelsPerDevice;

    CSystemInfo *db = openBenchDatabase();
    if (!db || !storeCamerasWithStorage(db, devices, ChannelsPerDevice)) {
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
            if (model->count() != cameras) {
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

        double recordingFloorBuilt = 0, pathsFloorBuilt = 0;
        double recordingFloor = 0, pathsFloor = 0;
        {
            FloorDialog host;
            recordingFloor = floorPage(host, 8, &recordingFloorBuilt);
            pathsFloor = floorPage(host, 6, &pathsFloorBuilt);
        }
        QCoreApplication::processEvents();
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
        recordingBuild.floor.push_back(recordingFloorBuilt);
        pathsBuild.wizard.push_back(pathsBuilt);
        pathsBuild.floor.push_back(pathsFloorBuilt);
        finish.wizard.push_back(finishMs);
        finish.floor.push_back(finishFloor);
    }
    std::fprintf(stderr, "%d cameras, %d runs, wizard and floor alternately\n", cameras, runs);
    std::fprintf(stderr, "load average %s\n", loadAverages().c_str());
    report(recording);
    report(paths);
    report(finish);
    report(recordingBuild);
    report(pathsBuild);
    CSystemInfo::DestroyInstence();
    return 0;
}
