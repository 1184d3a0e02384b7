// The recording and storage properties dialog with 256 cameras (the system's limit), each with a
// storage record, in SQLite, devsim in-process as the recording server. Two measurements, each
// beside its floor in the same run, alternately:
//   open  constructing the dialog until it is shown, against the same reads (6 and 104 per camera
//         for each of the two camera pages, 385) filling one QStandardItemModel per table at once,
//         shown in two table views;
//   save  OK with all 256 rows changed (their retention), against one
//         CDeviceOperation::modifyStorage of the same 256 changed records.
// The difference is what the dialog adds: its pages, models, delegates, the drive page and the
// comparison of every row with the stored record.
//
// Usage: bench_storage_dialog [runs]   (default 21; medians and the ratio of medians printed)

#include "benchconsole.h"
#include "benchmedian.h"
#include "benchrecordingserver.h"
#include "callstorageset.h"
#include "cdatalist.h"
#include "cdeviceoperation.h"
#include "clientsdkscope.h"
#include "crecordandarchive.h"
#include "csysteminfo.h"
#include "devsim.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "ramodel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QStandardItemModel>
#include <QTableView>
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

// The floor of opening: the dialog's reads, each table's rows put into a plain model at once.
void fillTable(QStandardItemModel *model, int columns,
    const std::function<QList<QStandardItem *>(const QString &, const DT_STORAGE_INFO &)> &row)
{
    const DT_CHANNEL_PARAM filter {};
    QList<QList<QStandardItem *>> rows;
    for (const DT_CHANNEL_PARAM &channel :
        DataAccess::channels(DT_REQ_DEVICE_GET_ALL, &filter, 0)) {
        DT_STORAGE_INFO key {};
        std::memcpy(key.channelGuid, channel.key, sizeof key.channelGuid);
        for (const DT_STORAGE_INFO &record : DataAccess::storage(DT_REQ_STORAGE_GET, &key, 1))
            rows.append(row(DtText::get(channel.name), record));
    }
    model->setColumnCount(columns);
    for (const QList<QStandardItem *> &items : rows)
        model->appendRow(items);
}

void bareOpen()
{
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    QStandardItemModel paths, recording;
    fillTable(&paths, 6, [](const QString &name, const DT_STORAGE_INFO &record) {
        return QList<QStandardItem *> { new QStandardItem, new QStandardItem(name),
            new QStandardItem(DtText::get(record.recordPath)),
            new QStandardItem(DtText::get(record.archivePath)),
            new QStandardItem(QString::number(record.recordStream)),
            new QStandardItem(QString::number(record.retentionMinutes)) };
    });
    {
        const DT_SCHEDULES_INFO filter {};
        DataAccess::schedules(DT_REQ_SCHEDULE_GET_ALL, &filter, 0);
    }
    fillTable(&recording, 8, [](const QString &name, const DT_STORAGE_INFO &record) {
        return QList<QStandardItem *> { new QStandardItem, new QStandardItem(name),
            new QStandardItem(QString::number(record.recordMode)),
            new QStandardItem(DtText::get(record.schedule.name)), new QStandardItem,
            new QStandardItem(QString::number(record.preRecordSeconds)), new QStandardItem,
            new QStandardItem(QString::number(record.postRecordSeconds)) };
    });
    auto *pathsView = new QTableView;
    pathsView->setModel(&paths);
    auto *recordingView = new QTableView;
    recordingView->setModel(&recording);
    layout->addWidget(pathsView);
    layout->addWidget(recordingView);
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
            if (model->count() != Cameras) {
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
    std::fprintf(stderr, "%d cameras, %d runs, dialog and floor alternately\n", Cameras, runs);
    report(open);
    report(save);
    CSystemInfo::DestroyInstence();
    return 0;
}
