// The video and recording wizard end to end on the storage frame (data layer, devsim as the
// recording server and as a simulated camera, responder): the page flow, Finish's records byte
// for byte (SQLite, and MariaDB for the rows tagged "mariadb:"), the join by camera name, the
// ways out that write nothing, the failure boxes without a service restart, a cell editor still
// open at Finish, the change report to the main window, and the pictures of the four pages.

#include "cameras/csetcamera.h"

#include "cameras/ccamerainfo.h"
#include "cameras/ccameraproperties.h"
#include "cameras/cgeneral.h"
#include "cameras/crecordset.h"
#include "cameras/csavepathmodel.h"
#include "cameras/cstorageinfo.h"
#include "cameras/cstoragemodel.h"
#include "cameras/ramodel.h"
#include "cameras/vrmodel.h"
#include "clipcolours.h"
#include "core/currentuser.h"
#include "core/qeditbox.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "scriptedservicecontrol.h"
#include "simdevices.h"
#include "storagetestcase.h"
#include "testmain.h"
#include "testrecords.h"
#include "videownd.h"
#include "window/management.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <cstring>

namespace {

// The simulated camera, device 1 of the simulator (0 is the recording server).
constexpr int CameraDevice = 1;
constexpr int PictureTimeoutMs = 15000;

QPushButton *wizardButton(CSetCamera &wizard, const QString &text)
{
    return qobject_cast<QPushButton *>(buttonNamed(&wizard, text));
}

// Presses Next (or Finish, as it reads on the last page) or Back as the administrator does.
void press(CSetCamera &wizard, const QString &text)
{
    QPushButton *button = wizardButton(wizard, text);
    QVERIFY2(button, qPrintable(text));
    QTest::mouseClick(button, Qt::LeftButton);
}

void walkTo(CSetCamera &wizard, int page)
{
    for (int i = 0; i < page; ++i)
        press(wizard, QStringLiteral("Next"));
}

QStackedWidget *stackOf(CSetCamera &wizard)
{
    return wizard.findChild<QStackedWidget *>(QString(), Qt::FindDirectChildrenOnly);
}

template<typename Model>
int rowOf(const Model *model, const QString &camera, int from = 0)
{
    for (int row = from; row < model->count(); ++row) {
        if (model->item(row)->name == camera)
            return row;
    }
    return -1;
}

QTreeWidgetItem *treeItem(QTreeWidget *tree, const QString &text)
{
    const QList<QTreeWidgetItem *> found
        = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

QByteArray recordBytes(const DT_STORAGE_INFO &record)
{
    return bytesOf(&record, 1);
}

} // namespace

class TestCSetCamera : public StorageTestCase
{
    Q_OBJECT
public:
    TestCSetCamera()
        : StorageTestCase({ TestSupport::simulatedMediaCamera(QStringLiteral("h264"), 25) },
            { QStringLiteral("s3cret") })
    {
    }

private slots:
    void init();
    void cleanup() { StorageTestCase::cleanup(); }

    void pageFlow_data();
    void pageFlow();
    void backDropsTheEditsOfThePageLeft();
    void returnNeverLeavesThePage_data();
    void returnNeverLeavesThePage();
    void pagesUnderTheConsoleStyleWarnNothing();
    void finishWritesEveryRow_data();
    void finishWritesEveryRow();
    void sameNameTakesTheFirstRecordingRow();
    void noCameraWritesNothing();
    void noScheduleListKeepsTheEmbeddedSchedules();
    void overlongRowPathIsNotWritten();
    void waysOutWriteNothing_data();
    void waysOutWriteNothing();
    void failuresAreReportedBeforeClosing_data();
    void failuresAreReportedBeforeClosing();
    void openRetentionEditorIsWrittenAtFinish();
    void leavingTheCameraPageStopsThePreview();
    void dataChange_data();
    void dataChange();
    void mainWindowShowsTheRenamedCamera();
    void screenshots();

private:
    // The two cameras with storage get patterned records: every byte the wizard does not edit is
    // set and non-zero. Camera 1 records on motion on a stale copy of "Night", camera 2 always
    // on a patterned schedule.
    void storePatternedRecords();
};

void TestCSetCamera::init()
{
    StorageTestCase::init();
    const bool mariaDb
        = QByteArray(QTest::currentDataTag()).startsWith(QByteArrayLiteral("mariadb:"));
    if (QTest::currentTestFailed() || (mariaDb && !TestDatabase::mariaDbConfigured()))
        return;
    // "Cam" becomes the simulated camera.
    const DT_DEVICE_PARAM sim = fx().sim().deviceRecord(CameraDevice);
    DT_DEVICE_PARAM device = fx().devices().first();
    QList<DT_CHANNEL_PARAM> channels = storedChannels(DtText::get(device.guid));
    QCOMPARE(channels.size(), 3);
    device.vendor = sim.vendor;
    device.deviceType = sim.deviceType;
    std::memcpy(device.address, sim.address, sizeof device.address);
    device.port = sim.port;
    device.httpPort = sim.httpPort;
    device.rtspPort = sim.rtspPort;
    std::memcpy(device.user, sim.user, sizeof device.user);
    std::memcpy(device.password, sim.password, sizeof device.password);
    QVERIFY(fx().db()->SetDeviceParam(
                DT_REQ_DEVICE_MODIFY, &device, 1, channels.data(), int(channels.size()))
        >= 0);
}

void TestCSetCamera::storePatternedRecords()
{
    DT_SCHEDULES_INFO staleNight = schedule(QStringLiteral("Night"));
    staleNight.tail = 99;
    for (int camera = 1; camera <= 2; ++camera) {
        auto record = TestRecords::patterned<DT_STORAGE_INFO>(camera);
        TestRecords::putKey(record.channelGuid, cameraKey(camera).toUtf8());
        // The paths end before their field does; the patterned bytes after them stay.
        TestRecords::putKey(
            record.recordPath, (fx().dataRoot() + QStringLiteral("/rec%1").arg(camera)).toUtf8());
        TestRecords::putKey(
            record.archivePath, (fx().dataRoot() + QStringLiteral("/arc%1").arg(camera)).toUtf8());
        record.retentionMinutes = camera == 1 ? 7200 : 2160;
        record.recordStream = camera - 1;
        record.recordMode = camera == 1 ? DT_RECORD_MODE_MOTION : DT_RECORD_MODE_ALWAYS;
        record.preRecordSeconds = 5;
        record.postRecordSeconds = 10;
        record.postRecord = 0;
        if (camera == 1)
            record.schedule = staleNight;
        storeStorage(record);
    }
}

// ---- page flow ----

void TestCSetCamera::pageFlow_data()
{
    QTest::addColumn<QString>("steps"); // N: Next, B: Back
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("backEnabled");
    QTest::addColumn<QString>("nextText");
    QTest::newRow("opened") << "" << 0 << false << "Next";
    QTest::newRow("camera page") << "N" << 1 << true << "Next";
    QTest::newRow("recording page") << "NN" << 2 << true << "Next";
    QTest::newRow("paths page") << "NNN" << 3 << true << "Finish";
    QTest::newRow("back from the paths page") << "NNNB" << 2 << true << "Next";
    QTest::newRow("back from the recording page") << "NNB" << 1 << true << "Next";
    QTest::newRow("back from the camera page") << "NB" << 0 << false << "Next";
    QTest::newRow("back to the start") << "NNNBBB" << 0 << false << "Next";
    QTest::newRow("back and forth") << "NNNBN" << 3 << true << "Finish";
    QTest::newRow("back and forth twice") << "NNBBNN" << 2 << true << "Next";
}

// Next builds the page it enters, Back destroys the page it leaves; the stack holds exactly the
// pages up to the one shown.
void TestCSetCamera::pageFlow()
{
    QFETCH(QString, steps);
    QFETCH(int, shown);
    QFETCH(bool, backEnabled);
    QFETCH(QString, nextText);
    CSetCamera wizard;
    QCOMPARE(wizard.windowTitle(), QStringLiteral("Configure Video and Recording"));
    QVERIFY(wizard.findChild<QWidget *>(QStringLiteral("bottomwg")));
    wizard.show();
    QStackedWidget *stack = stackOf(wizard);
    QVERIFY(stack);
    QVERIFY(!wizardButton(wizard, QStringLiteral("Back"))->isEnabled());
    for (const QChar step : steps) {
        const int before = stack->currentIndex();
        if (step == QLatin1Char('N')) {
            press(wizard, QStringLiteral("Next"));
            QCOMPARE(stack->currentIndex(), before + 1);
        } else {
            QPointer<QWidget> leaving = stack->currentWidget();
            press(wizard, QStringLiteral("Back"));
            QVERIFY(leaving.isNull());
            QCOMPARE(stack->currentIndex(), before - 1);
        }
        QCOMPARE(stack->count(), stack->currentIndex() + 1);
    }
    QCOMPARE(stack->currentIndex(), shown);
    QCOMPARE(stack->count(), shown + 1);
    QCOMPARE(wizardButton(wizard, QStringLiteral("Back"))->isEnabled(), backEnabled);
    QVERIFY(wizardButton(wizard, nextText));
    QCOMPARE(wizard.cameraPage() != nullptr, shown >= 1);
    QCOMPARE(wizard.recordingPage() != nullptr, shown >= 2);
    QCOMPARE(wizard.pathsPage() != nullptr, shown >= 3);
    if (shown >= 1)
        QCOMPARE(stack->widget(1), static_cast<QWidget *>(wizard.cameraPage()));
    if (shown >= 2)
        QCOMPARE(stack->widget(2), static_cast<QWidget *>(wizard.recordingPage()));
    if (shown >= 3)
        QCOMPARE(stack->widget(3), static_cast<QWidget *>(wizard.pathsPage()));
    QCOMPARE(responder().seen().size(), 0);
}

// Back from the paths page and Next again: the path edits are gone, the recording edits stay and
// reach the record. Back from the recording page drops its edits.
void TestCSetCamera::backDropsTheEditsOfThePageLeft()
{
    CSetCamera wizard;
    wizard.show();
    walkTo(wizard, 3);
    CVRModel *recording = wizard.recordingPage()->model();
    recording->item(rowOf(recording, QStringLiteral("Cam 1")))->preSeconds = 9;
    CRAModel *paths = wizard.pathsPage()->model();
    paths->item(rowOf(paths, QStringLiteral("Cam 1")))->retention = 90;

    press(wizard, QStringLiteral("Back"));
    QCOMPARE(wizard.recordingPage()->model(), recording);
    press(wizard, QStringLiteral("Next"));
    paths = wizard.pathsPage()->model();
    QCOMPARE(paths->item(rowOf(paths, QStringLiteral("Cam 1")))->retention, 7200);
    QCOMPARE(recording->item(rowOf(recording, QStringLiteral("Cam 1")))->preSeconds, 9);
    press(wizard, QStringLiteral("Finish"));
    QVERIFY(!wizard.isVisible());
    QCOMPARE(storageOf(1).preRecordSeconds, 9);
    QCOMPARE(storageOf(1).retentionMinutes, 7200);

    CSetCamera again;
    again.show();
    walkTo(again, 2);
    recording = again.recordingPage()->model();
    recording->item(rowOf(recording, QStringLiteral("Cam 1")))->preSeconds = 11;
    press(again, QStringLiteral("Back"));
    press(again, QStringLiteral("Next"));
    recording = again.recordingPage()->model();
    QCOMPARE(recording->item(rowOf(recording, QStringLiteral("Cam 1")))->preSeconds, 9);
}

void TestCSetCamera::returnNeverLeavesThePage_data()
{
    QTest::addColumn<QString>("steps"); // N: Next, B: Back, each clicked with the mouse
    QTest::addColumn<int>("page");
    QTest::newRow("recording page") << "NN" << 2;
    QTest::newRow("recording page, after Back") << "NNNB" << 2;
    QTest::newRow("paths page") << "NNN" << 3;
    QTest::newRow("paths page, after Back") << "NNNBN" << 3;
}

// Return in a field of a template row, as the administrator confirms a value: the page and its
// edits stay, whichever button was clicked before. Neither Back nor Finish takes the key.
void TestCSetCamera::returnNeverLeavesThePage()
{
    QFETCH(QString, steps);
    QFETCH(int, page);
    const QStringList before = fx().everything();
    CSetCamera wizard;
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    for (const QChar step : steps)
        press(wizard, step == QLatin1Char('N') ? QStringLiteral("Next") : QStringLiteral("Back"));
    QStackedWidget *stack = stackOf(wizard);
    QCOMPARE(stack->currentIndex(), page);
    QPointer<QWidget> shown = stack->currentWidget();
    QLineEdit *field = nullptr;
    if (page == 3) {
        // The template's "Retention Time".
        field = wizard.pathsPage()->templateRow()->retentionEditor()->findChild<QLineEdit *>();
    } else {
        // The template's pre-recording seconds, open for edits once it records on motion with
        // pre-recording on.
        CStorageModel *templateRow = wizard.recordingPage()->templateRow();
        templateRow->modeEditor()->setCurrentIndex(DT_RECORD_MODE_MOTION);
        templateRow->preBox()->setChecked(true);
        field = templateRow->preEdit();
    }
    QVERIFY(field);
    QVERIFY(field->isVisible() && field->isEnabled());
    QTest::mouseClick(field, Qt::LeftButton);
    QTRY_VERIFY(field->hasFocus());
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("45"));
    for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Enter }) {
        QTest::keyClick(field, key);
        QApplication::processEvents();
        QVERIFY(wizard.isVisible());
        QCOMPARE(stack->currentIndex(), page);
        QCOMPARE(stack->currentWidget(), shown.data());
        QVERIFY(field->text().contains(QStringLiteral("45")));
    }
    QCOMPARE(fx().everything(), before);
}

// The console's style sheet on every page of the wizard, back and forth: Qt logs no size past
// its largest widget size. The fixture's log keeps every Qt message of the test.
void TestCSetCamera::pagesUnderTheConsoleStyleWarnNothing()
{
    ConsoleStyle style;
    QVERIFY(style.isValid());
    fx().log().clear();
    {
        CSetCamera wizard;
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        for (const QChar step : QStringLiteral("NNNBBBNNN")) {
            press(
                wizard, step == QLatin1Char('N') ? QStringLiteral("Next") : QStringLiteral("Back"));
            QApplication::processEvents();
        }
        wizard.resize(1200, 700);
        QApplication::processEvents();
        wizard.reject();
    }
    const QStringList messages = fx().log().lines();
    for (const QString &message : messages)
        QVERIFY2(!message.contains(QStringLiteral("setMaximumSize")), qPrintable(message));
}

// ---- Finish ----

void TestCSetCamera::finishWritesEveryRow_data()
{
    QTest::addColumn<bool>("edits");
    // The list of all records out of the cameras' order, with one of a channel that no page lists.
    QTest::addColumn<bool>("shuffled");
    QTest::newRow("no edits") << false << false;
    QTest::newRow("edits on both pages") << true << false;
    QTest::newRow("edits, records shuffled") << true << true;
    QTest::newRow("mariadb: no edits") << false << false;
    QTest::newRow("mariadb: edits on both pages") << true << false;
    QTest::newRow("mariadb: edits, records shuffled") << true << true;
}

// Finish writes one record per paths row, each the record as read with the pages' values at
// their fields: every other byte stays, the embedded schedule is taken afresh (zeroed for
// always), and the recording server receives exactly what the database holds, in the cameras'
// order. A record of a channel that no page lists is neither written nor pushed.
void TestCSetCamera::finishWritesEveryRow()
{
    QFETCH(bool, edits);
    QFETCH(bool, shuffled);
    storePatternedRecords();
    if (shuffled)
        shuffleStorage();
    if (QTest::currentTestFailed())
        return;
    const QList<QByteArray> storedBefore = fx().storedRecords(QStringLiteral("storage"));
    const DT_STORAGE_INFO read1 = storageOf(1);
    const DT_STORAGE_INFO read2 = storageOf(2);
    const DT_SCHEDULES_INFO night = schedule(QStringLiteral("Night"));
    QCOMPARE(read1.schedule.tail, 99); // the stale copy is what is stored
    QVERIFY(fx().countUpdates(QStringLiteral("storage")));
    const int storageRows = fx().rowCount(QStringLiteral("storage"));

    DT_STORAGE_INFO expected1 = read1;
    expected1.schedule = night;
    DT_STORAGE_INFO expected2 = read2;
    std::memset(&expected2.schedule, 0, sizeof expected2.schedule);

    CSetCamera wizard;
    wizard.show();
    walkTo(wizard, 3);
    if (edits) {
        // Recording page: camera 1 to a timer on "Night", pre-recording off, post-recording on.
        VR_Camera_Info *row = wizard.recordingPage()->model()->item(
            rowOf(wizard.recordingPage()->model(), QStringLiteral("Cam 1")));
        row->mode = DT_RECORD_MODE_SCHEDULE;
        row->schedule = QStringLiteral("Night");
        row->preRecord = false;
        row->preSeconds = 7;
        row->postRecord = true;
        row->postSeconds = 200;
        expected1.recordMode = DT_RECORD_MODE_SCHEDULE;
        expected1.preRecord = 0;
        expected1.preRecordSeconds = 7;
        expected1.postRecord = 1;
        expected1.postRecordSeconds = 200;
        // Paths page: camera 2 to other folders (one not ASCII), the third stream, 90 minutes.
        RA_Camera_Info *paths = wizard.pathsPage()->model()->item(
            rowOf(wizard.pathsPage()->model(), QStringLiteral("Cam 2")));
        const QString record = fx().dataRoot() + QStringLiteral("/Aufnahmen-\u00e4\u00df");
        const QString archive = fx().dataRoot() + QStringLiteral("/arc2b");
        paths->recPath = record;
        paths->arcPath = archive;
        paths->stream = 2;
        paths->retention = 90;
        DtText::set(expected2.recordPath, record);
        DtText::set(expected2.archivePath, archive);
        expected2.recordStream = 2;
        expected2.retentionMinutes = 90;
    }
    press(wizard, QStringLiteral("Finish"));
    QVERIFY(!wizard.isVisible());
    QCOMPARE(responder().seen().size(), 0);

    QCOMPARE(fx().updatedRows(QStringLiteral("storage")).size(), 2);
    QCOMPARE(fx().rowCount(QStringLiteral("storage")), storageRows);
    const DT_STORAGE_INFO written1 = storageOf(1);
    const DT_STORAGE_INFO written2 = storageOf(2);
    QCOMPARE(recordBytes(written1), recordBytes(expected1));
    QCOMPARE(recordBytes(written2), recordBytes(expected2));

    const QList<DevSimPush> pushes = fx().sim().pushes(0, DT_REQ_STORAGE_MODIFY);
    QCOMPARE(pushes.size(), 1);
    QCOMPARE(pushes[0].count, 2);
    QCOMPARE(pushes[0].records, recordBytes(written1) + recordBytes(written2));
    if (shuffled) {
        // The orphan, second in the list, is stored as it was.
        QCOMPARE(fx().storedRecords(QStringLiteral("storage")).value(1), storedBefore.value(1));
        QCOMPARE(
            DtText::get(fx().storage().value(1).channelGuid), QStringLiteral("no such channel"));
    }
}

// Two cameras of one name: both records take the first recording row's settings, whatever the
// second row says. The camera without storage gets no record.
void TestCSetCamera::sameNameTakesTheFirstRecordingRow()
{
    const DT_DEVICE_PARAM device = fx().devices().first();
    QList<DT_CHANNEL_PARAM> channels = storedChannels(DtText::get(device.guid));
    DtText::set(channels[1].name, QStringLiteral("Cam 1"));
    QVERIFY(fx().db()->SetDeviceParam(
                DT_REQ_DEVICE_MODIFY, &device, 1, channels.data(), int(channels.size()))
        >= 0);
    const DT_STORAGE_INFO first = storageOf(1);
    const DT_STORAGE_INFO second = storageOf(2);
    const int storageRows = fx().rowCount(QStringLiteral("storage"));

    CSetCamera wizard;
    wizard.show();
    walkTo(wizard, 3);
    CVRModel *recording = wizard.recordingPage()->model();
    QCOMPARE(recording->count(), 2);
    const int firstRow = rowOf(recording, QStringLiteral("Cam 1"));
    const int secondRow = rowOf(recording, QStringLiteral("Cam 1"), firstRow + 1);
    QVERIFY(firstRow >= 0 && secondRow > firstRow);
    recording->item(secondRow)->mode = DT_RECORD_MODE_NEVER;
    recording->item(secondRow)->schedule.clear();
    recording->item(secondRow)->postSeconds = 99;
    press(wizard, QStringLiteral("Finish"));

    DT_STORAGE_INFO expected = second;
    expected.recordMode = first.recordMode;
    expected.preRecord = first.preRecord;
    expected.preRecordSeconds = first.preRecordSeconds;
    expected.postRecord = first.postRecord;
    expected.postRecordSeconds = first.postRecordSeconds;
    expected.schedule = schedule(QStringLiteral(DT_SCHEDULE_ALWAYS));
    QCOMPARE(recordBytes(storageOf(2)), recordBytes(expected));
    QCOMPARE(storageOf(1).recordMode, int(DT_RECORD_MODE_MOTION));
    QCOMPARE(fx().rowCount(QStringLiteral("storage")), storageRows);
    QCOMPARE(fx().sim().pushes(0, DT_REQ_STORAGE_MODIFY).first().count, 2);
}

// No camera with storage: both tables are empty and Finish writes an empty list.
void TestCSetCamera::noCameraWritesNothing()
{
    for (int camera = 1; camera <= 2; ++camera) {
        const DT_STORAGE_INFO record = storageOf(camera);
        QVERIFY(fx().db()->SetStorageInfo(DT_REQ_STORAGE_DELETE, &record, 1) >= 0);
    }
    const QStringList before = fx().everything();
    CSetCamera wizard;
    QSignalSpy changed(&wizard, &CSetCamera::dataChange);
    wizard.show();
    walkTo(wizard, 3);
    QCOMPARE(wizard.recordingPage()->model()->count(), 0);
    QCOMPARE(wizard.pathsPage()->model()->count(), 0);
    press(wizard, QStringLiteral("Finish"));
    QVERIFY(!wizard.isVisible());
    QCOMPARE(responder().seen().size(), 0);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(fx().everything(), before);
}

// The schedule list cannot be read at Finish: the embedded schedules stay as read (a stale copy,
// a patterned one beside mode always), the other fields are written.
void TestCSetCamera::noScheduleListKeepsTheEmbeddedSchedules()
{
    storePatternedRecords();
    const DT_STORAGE_INFO read1 = storageOf(1);
    const DT_STORAGE_INFO read2 = storageOf(2);
    CSetCamera wizard;
    wizard.show();
    walkTo(wizard, 3);
    CRAModel *paths = wizard.pathsPage()->model();
    paths->item(rowOf(paths, QStringLiteral("Cam 1")))->retention = 60;
    QVERIFY(fx().failReads(QStringLiteral("schedules")));
    press(wizard, QStringLiteral("Finish"));

    DT_STORAGE_INFO expected1 = read1;
    expected1.retentionMinutes = 60;
    QCOMPARE(recordBytes(storageOf(1)), recordBytes(expected1));
    QCOMPARE(recordBytes(storageOf(2)), recordBytes(read2));
}

// A path that does not fit its field whole (one that reached a row past the page's check) is
// neither cut into the record (another folder) nor written past the field: the record keeps the
// path it was read with, the next field stays, the other values are written.
void TestCSetCamera::overlongRowPathIsNotWritten()
{
    const DT_STORAGE_INFO before = storageOf(1);
    CSetCamera wizard;
    wizard.show();
    walkTo(wizard, 3);
    CRAModel *paths = wizard.pathsPage()->model();
    RA_Camera_Info *row = paths->item(rowOf(paths, QStringLiteral("Cam 1")));
    row->recPath = fx().dataRoot() + QLatin1Char('/') + QString(150, QChar(0x00e4)); // 300 bytes
    row->arcPath = fx().dataRoot() + QStringLiteral("/elsewhere");
    row->retention = 60;
    press(wizard, QStringLiteral("Finish"));

    const DT_STORAGE_INFO after = storageOf(1);
    QCOMPARE(bytesOf(&after.recordPath, 1), bytesOf(&before.recordPath, 1));
    QCOMPARE(bytesOf(&after.recordPathNonUnc, 1), bytesOf(&before.recordPathNonUnc, 1));
    QCOMPARE(DtText::get(after.archivePath), fx().dataRoot() + QStringLiteral("/elsewhere"));
    QCOMPARE(after.retentionMinutes, 60);
}

// ---- ways out ----

void TestCSetCamera::waysOutWriteNothing_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("way");
    for (int page = 0; page <= 3; ++page) {
        for (const char *way : { "Cancel", "Escape", "close button" }) {
            QTest::addRow("page %d, %s", page, way) << page << QString::fromLatin1(way);
        }
    }
}

void TestCSetCamera::waysOutWriteNothing()
{
    QFETCH(int, page);
    QFETCH(QString, way);
    QVERIFY(fx().countUpdates(QStringLiteral("storage")));
    const QStringList before = fx().everything();
    CSetCamera wizard;
    QSignalSpy changed(&wizard, &CSetCamera::dataChange);
    QSignalSpy finished(&wizard, &QDialog::finished);
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    walkTo(wizard, page);
    if (page == 3) {
        // Edits on both pages are dropped too.
        CRAModel *paths = wizard.pathsPage()->model();
        paths->item(0)->retention = 60;
        wizard.recordingPage()->model()->item(0)->preSeconds = 100;
    }
    if (way == QLatin1String("Cancel"))
        press(wizard, QStringLiteral("Cancel"));
    else if (way == QLatin1String("Escape"))
        QTest::keyClick(&wizard, Qt::Key_Escape);
    else
        QVERIFY(wizard.close());
    QVERIFY(!wizard.isVisible());
    QCOMPARE(finished.count(), 1);
    QCOMPARE(wizard.result(), int(QDialog::Rejected));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(fx().updatedRows(QStringLiteral("storage")), QList<qint64>());
    QVERIFY(fx().sim().pushes(0, DT_REQ_STORAGE_MODIFY).isEmpty());
    QCOMPARE(responder().seen().size(), 0);
    QStringList after = fx().everything();
    after.removeIf([](const QString &row) { return row.startsWith(QLatin1String("updated_")); });
    QStringList expected = before;
    expected.removeIf([](const QString &row) { return row.startsWith(QLatin1String("updated_")); });
    QCOMPARE(after, expected);
}

// ---- failures ----

void TestCSetCamera::failuresAreReportedBeforeClosing_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("written");
    const QString database = QStringLiteral("Database error, modify storage failure!");
    const QString server = QStringLiteral("Server error, restart the server!");
    QTest::newRow("database refuses") << "database" << database << false;
    QTest::newRow("mariadb: database refuses") << "database" << database << false;
    QTest::newRow("server down") << "no server" << server << true;
    QTest::newRow("console's account refused") << "password" << server << true;
}

// The box comes while the wizard is still open, says what failed, and no service is stopped or
// started.
void TestCSetCamera::failuresAreReportedBeforeClosing()
{
    QFETCH(QString, failure);
    QFETCH(QString, box);
    QFETCH(bool, written);
    ScriptedServiceControl services;
    if (failure == QLatin1String("database"))
        QVERIFY(fx().failWrites(QStringLiteral("storage"), QStringLiteral("UPDATE")));
    else
        QVERIFY(fx().cutServer(failure));
    const QStringList before = fx().everything();

    CSetCamera wizard;
    QSignalSpy changed(&wizard, &CSetCamera::dataChange);
    bool openDuringBox = false;
    responder().handleWith([&](QWidget *modal) {
        openDuringBox = wizard.isVisible();
        QAbstractButton *ok = buttonNamed(modal, QStringLiteral("OK"));
        QVERIFY(ok);
        ok->click();
    });
    wizard.show();
    walkTo(wizard, 3);
    CRAModel *paths = wizard.pathsPage()->model();
    paths->item(rowOf(paths, QStringLiteral("Cam 2")))->retention = 60;
    press(wizard, QStringLiteral("Finish"));

    QVERIFY(responder().waitUntilAnswered());
    QCOMPARE(responder().seen().size(), 1);
    QCOMPARE(responder().seen().first().text, box);
    QCOMPARE(responder().seen().first().caption, QStringLiteral("Quillmar"));
    QVERIFY(openDuringBox);
    QVERIFY(!wizard.isVisible());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(services.controlCalls(), QList<QByteArray>());
    if (written)
        QCOMPARE(storageOf(2).retentionMinutes, 60);
    else
        QCOMPARE(fx().everything(), before);
}

// ---- a cell editor still open ----

// The retention typed into the paths table's editor has not reached the row when Finish is
// pressed from the keyboard focus (the button's click takes no focus): Finish commits it.
void TestCSetCamera::openRetentionEditorIsWrittenAtFinish()
{
    CSetCamera wizard;
    wizard.show();
    QVERIFY(QTest::qWaitForWindowActive(&wizard));
    walkTo(wizard, 3);
    QTableView *table = wizard.pathsPage()->cameraTable();
    CRAModel *model = wizard.pathsPage()->model();
    const int row = rowOf(model, QStringLiteral("Cam 1"));
    const QModelIndex cell = model->index(row, 5);
    table->setCurrentIndex(cell);
    table->edit(cell);
    auto *editor = table->findChild<QEditBox *>();
    QVERIFY(editor);
    auto *number = editor->findChild<QLineEdit *>();
    QVERIFY(number);
    number->setFocus();
    QTRY_VERIFY(number->hasFocus());
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("2")); // days, as the cell shows 5 Day
    QCOMPARE(model->item(row)->retention, 7200); // nothing reached the row yet
    QVERIFY(editor->isAncestorOf(QApplication::focusWidget()));

    wizardButton(wizard, QStringLiteral("Finish"))->click();
    QVERIFY(!wizard.isVisible());
    QCOMPARE(storageOf(1).retentionMinutes, 2 * 1440);
    QCOMPARE(responder().seen().size(), 0);
}

// ---- the camera page's preview ----

void TestCSetCamera::leavingTheCameraPageStopsThePreview()
{
    for (const char *way : { "Next", "Back" }) {
        CSetCamera wizard;
        wizard.show();
        walkTo(wizard, 1);
        CCameraInfo *page = wizard.cameraPage();
        page->tree()->setCurrentItem(treeItem(page->tree(), QStringLiteral("Cam 1")));
        VideoWnd *preview = page->videoWnd();
        QTRY_COMPARE_WITH_TIMEOUT(preview->playingChannelKey(), cameraKey(1), PictureTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(fx().sim().openLinks(CameraDevice) >= 1, PictureTimeoutMs);
        press(wizard, QString::fromLatin1(way));
        if (wizard.cameraPage())
            QVERIFY(!preview->isPlaying());
        QTRY_COMPARE(fx().sim().openStreams(CameraDevice), 0);
        QTRY_COMPARE(fx().sim().openLinks(CameraDevice), 0);
    }
}

// ---- the change report ----

void TestCSetCamera::dataChange_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("reports");
    QTest::newRow("cancel at once") << "cancel" << 0;
    QTest::newRow("cancel on the paths page") << "walk" << 0;
    QTest::newRow("finish") << "finish" << 1;
    QTest::newRow("properties saved, then cancel") << "properties" << 1;
}

// Reported once, as the wizard closes, after Finish or after the camera properties dialog saved.
void TestCSetCamera::dataChange()
{
    QFETCH(QString, action);
    QFETCH(int, reports);
    CSetCamera wizard;
    QSignalSpy changed(&wizard, &CSetCamera::dataChange);
    wizard.show();
    if (action == QLatin1String("walk")) {
        walkTo(wizard, 3);
    } else if (action == QLatin1String("finish")) {
        walkTo(wizard, 3);
        press(wizard, QStringLiteral("Finish"));
    } else if (action == QLatin1String("properties")) {
        walkTo(wizard, 1);
        CCameraInfo *page = wizard.cameraPage();
        page->tree()->setCurrentItem(treeItem(page->tree(), QStringLiteral("Cam 2")));
        responder().handleWith([](QWidget *modal) {
            auto *dialog = qobject_cast<CCameraProperties *>(modal);
            QVERIFY(dialog);
            dialog->generalPage()->nameEdit()->setText(QStringLiteral("Gate"));
            emit dialog->generalPage()->nameEdit()->editingFinished();
            QAbstractButton *ok = buttonNamed(dialog, QStringLiteral("OK"));
            QVERIFY(ok);
            ok->click();
        });
        auto *open = page->findChild<QPushButton *>(QStringLiteral("btnOpenSet"));
        QVERIFY(open);
        QTest::mouseClick(open, Qt::LeftButton);
        QVERIFY(responder().waitUntilAnswered());
        QCOMPARE(responder().seen().first().className, QStringLiteral("CCameraProperties"));
        // The page shows the new name; nothing is reported while the wizard is open.
        QVERIFY(treeItem(page->tree(), QStringLiteral("Gate")));
        QCOMPARE(changed.count(), 0);
    }
    if (wizard.isVisible())
        press(wizard, QStringLiteral("Cancel"));
    QVERIFY(!wizard.isVisible());
    QCOMPARE(changed.count(), reports);
}

// The main window runs the wizard; a camera renamed while it was open shows in the window's tree
// once it closes.
void TestCSetCamera::mainWindowShowsTheRenamedCamera()
{
    currentUserName = QStringLiteral("admin");
    currentUserType = DT_USER_SUPER;
    Management window;
    window.show();
    auto *tree = window.findChild<QTreeWidget *>(QStringLiteral("navigationTree"));
    QVERIFY(tree);
    QVERIFY(treeItem(tree, QStringLiteral("Cam 2")));
    responder().handleWith([this](QWidget *modal) {
        auto *wizard = qobject_cast<CSetCamera *>(modal);
        QVERIFY(wizard);
        walkTo(*wizard, 1);
        // What the properties dialog does on the camera page: the name stored, the change told.
        const DT_DEVICE_PARAM device = fx().devices().first();
        QList<DT_CHANNEL_PARAM> channels = storedChannels(DtText::get(device.guid));
        DtText::set(channels[1].name, QStringLiteral("Gate"));
        QVERIFY(fx().db()->SetDeviceParam(
                    DT_REQ_DEVICE_MODIFY, &device, 1, channels.data(), int(channels.size()))
            >= 0);
        QVERIFY(QMetaObject::invokeMethod(wizard->cameraPage(), "dataChange"));
        press(*wizard, QStringLiteral("Cancel"));
    });
    window.SetCamera();
    QCOMPARE(responder().seen().size(), 1);
    QCOMPARE(responder().unexpected(), 0);
    QVERIFY(treeItem(tree, QStringLiteral("Gate")));
    QVERIFY(!treeItem(tree, QStringLiteral("Cam 2")));
}

// ---- pictures ----

void TestCSetCamera::screenshots()
{
    ConsoleStyle style;
    QVERIFY(style.isValid());
    CSetCamera wizard;
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    QVERIFY(saveScreenshot(&wizard, QStringLiteral("camera-wizard-0-header.png")));
    press(wizard, QStringLiteral("Next"));
    CCameraInfo *page = wizard.cameraPage();
    page->tree()->setCurrentItem(treeItem(page->tree(), QStringLiteral("Cam 1")));
    VideoWnd *preview = page->videoWnd();
    QTRY_VERIFY_WITH_TIMEOUT(preview->hasPicture(), PictureTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(
        TestSupport::showsClipQuadrants(preview->surface()->grab().toImage()), 5000);
    QVERIFY(saveScreenshot(&wizard, QStringLiteral("camera-wizard-1-cameras.png")));
    press(wizard, QStringLiteral("Next"));
    QApplication::processEvents();
    QVERIFY(saveScreenshot(&wizard, QStringLiteral("camera-wizard-2-recording.png")));
    press(wizard, QStringLiteral("Next"));
    QApplication::processEvents();
    QVERIFY(saveScreenshot(&wizard, QStringLiteral("camera-wizard-3-paths.png")));
    press(wizard, QStringLiteral("Cancel"));
}

ORVANE_TEST_MAIN(TestCSetCamera)
#include "tst_csetcamera.moc"
