// The recording and storage properties dialog with 256 cameras (the system's limit), each with a
// storage record, in SQLite, devsim in-process as the recording server. Two measurements, each
// beside its floor in the same run, alternately:
//   open  constructing the dialog until it is shown, against what it must at least do: for each
//         of the two camera pages the channels (6) and every storage record at once (105),
//         matched by channel key through a hash, put into a plain model (benchfloor.h) in a plain
//         table view below a template row of plain widgets (the paths page's two default folders
//         made and tried), the schedules (385), a tree of the pages and a stack holding them,
//         shown;
//   save  OK with all 256 rows changed (their retention), against one
//         CDeviceOperation::modifyStorage of the same 256 changed records.
// The difference is what the dialog adds: its pages, models, delegates, the drive page and the
// comparison of every row with the stored record.
//
// Usage: bench_storage_dialog [runs] [cameras]   (default 21 runs, 256 cameras, rounded up to
// whole devices of 16; medians and the ratio of medians printed)

#include "benchcamerastorage.h"
#include "benchconsole.h"
#include "benchfloor.h"
#include "benchloadavg.h"
#include "benchmedian.h"
#include "benchrecordingserver.h"
#include "cameras/callstorageset.h"
#include "cameras/crecordandarchive.h"
#include "cameras/ramodel.h"
#include "csysteminfo.h"
#include "devsim.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "service/cdatalist.h"
#include "service/cdeviceoperation.h"
#include "startup/clientsdkscope.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHash>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr int ChannelsPerDevice = 16;

// The floor of opening: a camera table's reads (the channels, every storage record at once,
// matched by channel key through a hash), its rows put into a plain model at once.
void fillTable(PlainRowsModel *model,
    const std::function<PlainRowsModel::Row(const QString &, const DT_STORAGE_INFO &)> &row)
{
    model->setRows(
        camerasWithStorage([&](const DT_CHANNEL_PARAM &channel, const DT_STORAGE_INFO &record) {
            return row(DtText::get(channel.name), record);
        }));
}

// A camera page of the floor: its template table above its camera table and its buttons.
QWidget *plainPage(QTableWidget *templateTable, PlainRowsModel *model)
{
    auto *page = new QWidget;
    auto *view = new QTableView;
    view->setModel(model);
    plainPageFrame(page, QString(), templateTable, view);
    return page;
}

// The floor of the dialog: a tree of the three pages beside a stack of the two camera pages
// (template row and camera table each) and a drive table, the first page shown.
void bareOpen()
{
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *tree = new QTreeWidget;
    for (const char *page :
        { "Recording and Archiving Paths", "Video Recording", "Storage Information" })
        new QTreeWidgetItem(tree, { QString::fromLatin1(page) });
    auto *stack = new QStackedWidget;
    layout->addWidget(tree);
    layout->addWidget(stack, 1);

    PlainRowsModel paths(6), recording(8);
    auto *pathsTemplate = new QTableWidget(0, 6);
    plainPathsTemplate(pathsTemplate, QString::fromLocal8Bit(qgetenv("ORVANE_DATA_ROOT")));
    fillTable(&paths, [](const QString &name, const DT_STORAGE_INFO &record) {
        return PlainRowsModel::Row { { QString(), Qt::Unchecked }, { name },
            { DtText::get(record.recordPath) }, { DtText::get(record.archivePath) },
            { QString::number(record.recordStream) },
            { QString::number(record.retentionMinutes) } };
    });
    QStringList schedules;
    {
        const DT_SCHEDULES_INFO filter {};
        for (const DT_SCHEDULES_INFO &schedule :
            DataAccess::schedules(DT_REQ_SCHEDULE_GET_ALL, &filter, 0))
            schedules << DtText::get(schedule.name);
    }
    auto *recordingTemplate = new QTableWidget(0, 8);
    plainRecordingTemplate(recordingTemplate, schedules);
    fillTable(&recording, [](const QString &name, const DT_STORAGE_INFO &record) {
        return PlainRowsModel::Row { { QString(), Qt::Unchecked }, { name },
            { QString::number(record.recordMode) }, { DtText::get(record.schedule.name) },
            { QString(), record.preRecord ? Qt::Checked : Qt::Unchecked },
            { QString::number(record.preRecordSeconds) },
            { QString(), record.postRecord ? Qt::Checked : Qt::Unchecked },
            { QString::number(record.postRecordSeconds) } };
    });
    stack->addWidget(plainPage(pathsTemplate, &paths));
    stack->addWidget(plainPage(recordingTemplate, &recording));
    stack->addWidget(new QTableWidget(0, 4));
    window.resize(1000, 560);
    window.show();
    QCoreApplication::processEvents();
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
    std::vector<double> dialog, bare;
};

void report(const Result &result)
{
    const double dialog = median(result.dialog);
    const double bare = median(result.bare);
    std::fprintf(stderr, "%-5s dialog median %8.2f ms   floor median %8.2f ms   ratio %.2f\n",
        result.what, dialog, bare, dialog / bare);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The configuration service's and the dialog's debug lines are not part of what is measured.
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QTemporaryDir root;
    QTemporaryDir work;
    qputenv("ORVANE_DATA_ROOT", QFile::encodeName(root.path()));
    QApplication app(argc, argv);
    QDir::setCurrent(work.path());
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 21;
    const int devices
        = argc > 2 ? std::max(1, (atoi(argv[2]) + ChannelsPerDevice - 1) / ChannelsPerDevice) : 16;
    const int cameras = devices * ChannelsPerDevice;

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

    Result open { "open", {}, {} };
    Result save { "save", {}, {} };
    int retention = 7200;
    // Round 0 warms caches, fonts and the database file and is not counted.
    for (int run = 0; run <= runs; ++run) {
        const double dialogOpen = timed([] {
            CAllStorageSet dialog { QString() };
            dialog.resize(1000, 560);
            dialog.show();
            QCoreApplication::processEvents();
        });
        const double bareOpenMs = timed(bareOpen);

        retention = retention == 7200 ? 1440 : 7200;
        double dialogSave = 0;
        {
            CAllStorageSet dialog { QString() };
            dialog.show();
            CRAModel *model = dialog.pathsPage()->model();
            if (model->count() != cameras) {
                std::fprintf(stderr, "the dialog shows %d rows\n", model->count());
                return 1;
            }
            for (int row = 0; row < model->count(); ++row)
                model->item(row)->retention = retention;
            dialogSave = timed([&] { dialog.setStorage(); });
        }
        QCoreApplication::processEvents();
        retention = retention == 7200 ? 1440 : 7200;
        std::vector<DT_STORAGE_INFO> records = storedRecords();
        for (DT_STORAGE_INFO &record : records)
            record.retentionMinutes = retention;
        int result = -9;
        const double bareSave = timed([&] {
            CDeviceOperation operation;
            result = operation.modifyStorage(records.data(), int(records.size()));
        });
        if (result != 0 || storedRecords().front().retentionMinutes != retention) {
            std::fprintf(stderr, "a save failed (%d)\n", result);
            return 1;
        }
        if (run == 0)
            continue;
        open.dialog.push_back(dialogOpen);
        open.bare.push_back(bareOpenMs);
        save.dialog.push_back(dialogSave);
        save.bare.push_back(bareSave);
    }
    std::fprintf(stderr, "%d cameras, %d runs, dialog and floor alternately\n", cameras, runs);
    std::fprintf(stderr, "load average %s\n", loadAverages().c_str());
    report(open);
    report(save);
    CSystemInfo::DestroyInstence();
    return 0;
}
