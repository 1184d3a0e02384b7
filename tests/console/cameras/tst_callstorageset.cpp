// The recording and storage properties dialog end to end: its pages filled from the data layer
// (SQLite, or MariaDB for the rows tagged "mariadb:"), OK through the configuration service to
// devsim as the recording server, service restarts scripted.

#include "cameras/callstorageset.h"

#include "cameras/cdiskspace.h"
#include "cameras/chardinfo.h"
#include "cameras/crecordandarchive.h"
#include "cameras/cvideorecord.h"
#include "cameras/cvideorecordmodel.h"
#include "cameras/ramodel.h"
#include "cameras/vrmodel.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "orvanepaths.h"
#include "scriptedservicecontrol.h"
#include "storagetestcase.h"
#include "testmain.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTranslator>
#include <QTreeWidget>

#include <cstddef>
#include <cstring>

namespace {

// Another language's "ALWAYS" in every context.
class AlwaysTranslator : public QTranslator
{
public:
    // Context, disambiguation and plural count are ignored, so the text matches wherever the
    // console looks it up. For any other text the result is a null QString, which makes Qt fall
    // back to the source text, so the rest of the dialog stays in English.
    QString translate(const char *, const char *source, const char *, int) const override
    {
        return qstrcmp(source, DT_SCHEDULE_ALWAYS) == 0 ? QStringLiteral("IMMER") : QString();
    }
    // A QTranslator that has loaded no file reports itself empty, and installTranslator() then
    // returns false. The override keeps the QVERIFY around the installation from failing.
    bool isEmpty() const override { return false; }
};

// Turns the whole record into raw bytes, so a comparison also covers what a field by field check
// would leave out, such as the bytes behind a text's terminator.
QByteArray bytesOfRecord(const DT_STORAGE_INFO &record)
{
    return bytesOf(&record, 1);
}

// A storage record's bytes with the 4 bytes at `offset` cut out.
QByteArray without(QByteArray bytes, qsizetype offset, qsizetype length)
{
    // The array is taken by value, so the caller's bytes stay whole. What follows the gap moves up
    // by `length`, so both sides of a comparison have to be cut at the same place.
    return bytes.remove(offset, length);
}

// Returns the first row with that name, or -1 when the dialog does not list the camera. Check the
// result before using it with item() wherever the dialog may be filtered to another camera.
int rowOf(const CRAModel *model, const QString &camera)
{
    for (int row = 0; row < model->count(); ++row) {
        if (model->item(row)->name == camera)
            return row;
    }
    return -1;
}

// The same lookup for the recording page. Callers look the row up in each model rather than carry
// an index from one page to the other.
int rowOf(const CVRModel *model, const QString &camera)
{
    for (int row = 0; row < model->count(); ++row) {
        if (model->item(row)->name == camera)
            return row;
    }
    return -1;
}

// Saves the way a person does, through the button. A failed QVERIFY in here leaves only this
// helper: the test is marked failed, but its caller runs on.
void clickOk(CAllStorageSet &dialog)
{
    QAbstractButton *ok = buttonNamed(&dialog, QStringLiteral("OK"));
    QVERIFY(ok);
    QTest::mouseClick(ok, Qt::LeftButton);
}

} // namespace

class TestCAllStorageSet : public StorageTestCase
{
    Q_OBJECT
private slots:
    // Qt Test finds init() and cleanup() by name among the slots and runs them around every data
    // row, so each row starts from a fresh fixture set up by the base class.
    void init() { StorageTestCase::init(); }
    void cleanup() { StorageTestCase::cleanup(); }

    void listsCamerasWithStorage_data();
    void listsCamerasWithStorage();
    void pageTreeSwitchesPages();
    void okWithoutChangeWritesNothing_data();
    void okWithoutChangeWritesNothing();
    void oneStreamChangeWritesOneRecord_data();
    void oneStreamChangeWritesOneRecord();
    void cancelWritesNothing();
    void alwaysOrNeverDropsAnEmbeddedSchedule();
    void translatedAlwaysIsWrittenOnEveryOk();
    void templateAndEditsReachTheDatabase();
    void corruptPathFieldIsShownAsRead();
    void overlongRowPathIsNotWritten();
    void results_data();
    void results();
    void screenshots();
};

void TestCAllStorageSet::listsCamerasWithStorage_data()
{
    // An empty name asks the dialog for every camera.
    QTest::addColumn<QString>("camera");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("every camera") << QString() << QStringList { "Cam 1", "Cam 2" };
    QTest::newRow("one camera") << QStringLiteral("Cam 2") << QStringList { "Cam 2" };
    // Without a storage record the camera gets no row at all on either page, not a row with blank
    // cells.
    QTest::newRow("camera without storage") << QStringLiteral("Cam 3") << QStringList();
}

void TestCAllStorageSet::listsCamerasWithStorage()
{
    QFETCH(QString, camera);
    QFETCH(QStringList, rows);
    CAllStorageSet dialog(camera);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Recording and Storage Properties"));
    const CRAModel *paths = dialog.pathsPage()->model();
    const CVRModel *recording = dialog.recordingPage()->model();
    QStringList pathRows, recordingRows;
    // Names are gathered in row order, so the comparisons below check the order of the rows as
    // well as which cameras are there.
    for (int row = 0; row < paths->count(); ++row)
        pathRows << paths->item(row)->name;
    for (int row = 0; row < recording->count(); ++row)
        recordingRows << recording->item(row)->name;
    QCOMPARE(pathRows, rows);
    QCOMPARE(recordingRows, rows);

    // Retention in the largest whole unit, the streams and schedules as stored.
    const int second = rowOf(paths, QStringLiteral("Cam 2"));
    // A dialog opened for one camera lacks the other, so each block runs only if its row exists.
    // For "Cam 3" neither runs, and the empty lists above are the whole check.
    if (second >= 0) {
        // 36 hours are 2160 minutes: one and a half days, so not a whole number of days, but a
        // whole number of hours. Hours are therefore the largest unit that fits.
        QCOMPARE(paths->data(paths->index(second, 5)).toString(), QStringLiteral("36 Hour"));
        QCOMPARE(paths->data(paths->index(second, 4)).toString(), QStringLiteral("Sub stream"));
        const int row = rowOf(recording, QStringLiteral("Cam 2"));
        QCOMPARE(recording->data(recording->index(row, 3)).toString(), QStringLiteral("Night"));
        QCOMPARE(recording->item(row)->postSeconds, 10);
    }
    const int first = rowOf(paths, QStringLiteral("Cam 1"));
    if (first >= 0) {
        // 7200 minutes divide evenly by the 1440 of a day, which gives 5 days.
        QCOMPARE(paths->data(paths->index(first, 5)).toString(), QStringLiteral("5 Day"));
        QCOMPARE(paths->item(first)->recPath, fx().dataRoot() + QStringLiteral("/rec1"));
        const int row = rowOf(recording, QStringLiteral("Cam 1"));
        // No translator is installed here, so the built-in schedule shows under its stored name.
        QCOMPARE(recording->data(recording->index(row, 3)).toString(), QStringLiteral("ALWAYS"));
        QCOMPARE(recording->data(recording->index(row, 2)).toString(),
            QStringLiteral("Motion detection"));
    }
}

void TestCAllStorageSet::pageTreeSwitchesPages()
{
    CAllStorageSet dialog { QString() };
    auto *tree = dialog.findChild<QTreeWidget *>();
    auto *stack = dialog.findChild<QStackedWidget *>(QStringLiteral("rWidget"));
    QVERIFY(tree && stack);
    QCOMPARE(tree->topLevelItemCount(), 3);
    // The paths page is in front before anything is selected. The cast gives both sides of
    // QCOMPARE the same pointer type, which the macro needs.
    QCOMPARE(stack->currentWidget(), static_cast<QWidget *>(dialog.pathsPage()));
    // The last page is chosen before the middle one, so each selection is a real change and the
    // pages are not merely stepped through in order.
    tree->setCurrentItem(tree->topLevelItem(2));
    QCOMPARE(stack->currentWidget(), static_cast<QWidget *>(dialog.drivesPage()));
    tree->setCurrentItem(tree->topLevelItem(1));
    QCOMPARE(stack->currentWidget(), static_cast<QWidget *>(dialog.recordingPage()));
    QCOMPARE(tree->topLevelItem(1)->text(0), QStringLiteral("Video Recording"));
}

void TestCAllStorageSet::okWithoutChangeWritesNothing_data()
{
    addEngineRows();
}

// OK compares before it writes: nothing changed, nothing written, nothing pushed, nothing shown.
void TestCAllStorageSet::okWithoutChangeWritesNothing()
{
    // The snapshot comes before countUpdates(), which adds a table of its own. That is why the
    // rows starting with "updated_" are taken out of the second snapshot before the two are
    // compared.
    const QStringList before = fx().everything();
    QVERIFY(fx().countUpdates(QStringLiteral("storage")));
    // Clears what the setup has logged, so a server connection counted below can only come from
    // the dialog.
    fx().log().clear();
    CAllStorageSet dialog { QString() };
    dialog.show();
    clickOk(dialog);
    // OK closes the dialog even when there was nothing to save.
    QVERIFY(!dialog.isVisible());
    QCOMPARE(fx().updatedRows(QStringLiteral("storage")), QList<qint64>());
    QVERIFY(fx().sim().pushes(0, DT_REQ_STORAGE_MODIFY).isEmpty());
    // The server is not even connected to, which is a stronger check than finding that no push
    // arrived.
    QCOMPARE(fx().log().count(QStringLiteral("DtSdkConnectServer:")), 0);
    QCOMPARE(responder().seen().size(), 0);
    // Only the counting table the test added differs.
    QStringList after = fx().everything();
    after.removeIf([](const QString &row) { return row.startsWith(QLatin1String("updated_")); });
    QCOMPARE(after, before);
}

void TestCAllStorageSet::oneStreamChangeWritesOneRecord_data()
{
    QTest::addColumn<QString>("shown"); // the camera the dialog was given, or all
    // The list of all records out of the cameras' order, with one of a channel no page lists.
    QTest::addColumn<bool>("shuffled");
    QTest::newRow("every camera") << QString() << false;
    QTest::newRow("one camera") << QStringLiteral("Cam 2") << false;
    QTest::newRow("every camera, records shuffled") << QString() << true;
    QTest::newRow("mariadb: every camera") << QString() << false;
    QTest::newRow("mariadb: every camera, records shuffled") << QString() << true;
}

// Only the stream of camera 2 changes: one record written, identical but for the stream, and the
// same bytes pushed.
void TestCAllStorageSet::oneStreamChangeWritesOneRecord()
{
    QFETCH(QString, shown);
    QFETCH(bool, shuffled);
    if (shuffled)
        shuffleStorage();
    // A failed check inside shuffleStorage() returns only from that helper, so the test has to
    // stop itself here.
    if (QTest::currentTestFailed())
        return;
    // Both records are read after the shuffle and before the dialog opens, as the reference for
    // what the save may and may not touch.
    const DT_STORAGE_INFO first = storageOf(1);
    const DT_STORAGE_INFO second = storageOf(2);
    // Counting starts after the shuffle, so the shuffle's own writes are not taken for the
    // dialog's.
    QVERIFY(fx().countUpdates(QStringLiteral("storage")));

    CAllStorageSet dialog(shown);
    dialog.show();
    CRAModel *paths = dialog.pathsPage()->model();
    const int row = rowOf(paths, QStringLiteral("Cam 2"));
    QVERIFY(row >= 0);
    // The row is changed directly, without an editor, so the test covers the way from the model to
    // the database and the server and nothing of the delegate.
    paths->item(row)->stream = 2;
    clickOk(dialog);

    QCOMPARE(fx().updatedRows(QStringLiteral("storage")).size(), 1);
    const DT_STORAGE_INFO written = storageOf(2);
    QCOMPARE(written.recordStream, 2);
    constexpr qsizetype streamAt = offsetof(DT_STORAGE_INFO, recordStream);
    // The literal pins the record's layout. If a field is added or resized before the stream, this
    // line fails first and the byte comparisons below need no puzzling out.
    QCOMPARE(streamAt, qsizetype(3388));
    // With the 4 bytes of the stream cut from both sides, any other difference fails, including in
    // fields the dialog does not show.
    QCOMPARE(
        without(bytesOfRecord(written), streamAt, 4), without(bytesOfRecord(second), streamAt, 4));
    QCOMPARE(bytesOfRecord(storageOf(1)), bytesOfRecord(first));

    const QList<DevSimPush> pushes = fx().sim().pushes(0, DT_REQ_STORAGE_MODIFY);
    QCOMPARE(pushes.size(), 1);
    QCOMPARE(pushes[0].count, 1);
    // The server receives the very bytes that are read back from the database, so the two cannot
    // disagree about the record.
    QCOMPARE(pushes[0].records, bytesOfRecord(written));
    QCOMPARE(responder().seen().size(), 0);
}

void TestCAllStorageSet::cancelWritesNothing()
{
    QVERIFY(fx().countUpdates(QStringLiteral("storage")));
    CAllStorageSet dialog { QString() };
    dialog.show();
    // The template is applied first so that there is a pending change. Without one the test would
    // prove nothing, as even OK writes nothing when the rows are unchanged.
    dialog.pathsPage()->SelectSAllItem();
    dialog.pathsPage()->ApplySItem();
    QAbstractButton *cancel = buttonNamed(&dialog, QStringLiteral("Cancel"));
    QVERIFY(cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(fx().updatedRows(QStringLiteral("storage")), QList<qint64>());
}

// A camera that records always but still embeds a schedule loses it on the first OK; the second
// OK finds nothing to do.
void TestCAllStorageSet::alwaysOrNeverDropsAnEmbeddedSchedule()
{
    // Only the mode is altered. The embedded schedule stays in the record, which is the
    // contradiction the save has to clear up. The record is stored before counting starts.
    DT_STORAGE_INFO record = storageOf(2);
    record.recordMode = DT_RECORD_MODE_ALWAYS;
    storeStorage(record);
    QVERIFY(fx().countUpdates(QStringLiteral("storage")));
    {
        // The block destroys the first dialog before the second is built, so the second one fills
        // its pages from the database as the first OK left it.
        CAllStorageSet dialog { QString() };
        dialog.show();
        clickOk(dialog);
    }
    QCOMPARE(fx().updatedRows(QStringLiteral("storage")).size(), 1);
    const QByteArray written = bytesOfRecord(storageOf(2));
    constexpr qsizetype scheduleAt = offsetof(DT_STORAGE_INFO, schedule);
    QCOMPARE(scheduleAt, qsizetype(1220));
    // From 1220 up to 3384 there are 2164 bytes, and every one has to be zero. Clearing only the
    // schedule's name would not be enough.
    QCOMPARE(written.mid(scheduleAt, 3384 - scheduleAt), QByteArray(3384 - scheduleAt, '\0'));
    // Outside the schedule the record is unchanged, the mode set above included.
    QCOMPARE(without(written, scheduleAt, sizeof(DT_SCHEDULES_INFO)),
        without(bytesOfRecord(record), scheduleAt, sizeof(DT_SCHEDULES_INFO)));
    {
        CAllStorageSet dialog { QString() };
        dialog.show();
        clickOk(dialog);
    }
    // The count is still 1, so the second OK added no write.
    QCOMPARE(fx().updatedRows(QStringLiteral("storage")).size(), 1);
}

// The save compares the shown name with the stored one before it undoes the translation, so a
// camera on "ALWAYS" differs under another language and is written, with the list's record, on
// every OK.
void TestCAllStorageSet::translatedAlwaysIsWrittenOnEveryOk()
{
    AlwaysTranslator translator;
    // Has to come before the dialogs are built, as they translate the schedule names while they
    // fill their pages.
    QVERIFY(qApp->installTranslator(&translator));
    // The stored "ALWAYS" embedded in camera 1 differs from the list's: the list's is written.
    DT_STORAGE_INFO record = storageOf(1);
    // Changes the embedded copy's bytes but not its name, so a save that took over the old copy
    // can be told from one that took the list's record.
    record.schedule.tail = 99;
    storeStorage(record);
    const DT_SCHEDULES_INFO always = schedule(QStringLiteral(DT_SCHEDULE_ALWAYS));
    QVERIFY(fx().countUpdates(QStringLiteral("storage")));
    // The first round replaces the altered copy with the list's. In the second the bytes already
    // agree, yet "IMMER" still differs from the stored "ALWAYS", so the camera is written again:
    // the count goes 1, then 2.
    for (int round = 1; round <= 2; ++round) {
        CAllStorageSet dialog { QString() };
        dialog.show();
        const CVRModel *recording = dialog.recordingPage()->model();
        const int row = rowOf(recording, QStringLiteral("Cam 1"));
        QCOMPARE(recording->item(row)->schedule, QStringLiteral("IMMER"));
        clickOk(dialog);
        QCOMPARE(fx().updatedRows(QStringLiteral("storage")).size(), round);
        const DT_STORAGE_INFO written = storageOf(1);
        QCOMPARE(bytesOf(&written.schedule, 1), bytesOf(&always, 1));
    }
    // If a check above fails, the test returns before this line. The translator's destructor then
    // takes it out of the application.
    qApp->removeTranslator(&translator);
}

// The template applied to every row and an edited row reach the database with OK; a schedule
// chosen by name is copied whole from the schedule list.
void TestCAllStorageSet::templateAndEditsReachTheDatabase()
{
    const DT_SCHEDULES_INFO night = schedule(QStringLiteral("Night"));
    CAllStorageSet dialog { QString() };
    dialog.show();
    CRecordAndArchive *paths = dialog.pathsPage();
    // Gives both rows the template's values: the default folders, 5 days and stream 0. The edit
    // that follows is on the other page, so OK has to bring the changes of both pages together in
    // one record.
    paths->SelectSAllItem();
    paths->ApplySItem();
    CVideoRecord *recording = dialog.recordingPage();
    CVRModel *model = recording->model();
    const int row = rowOf(model, QStringLiteral("Cam 1"));
    model->item(row)->mode = DT_RECORD_MODE_SCHEDULE;
    // Only the name is set on the row. The save has to find the full schedule for it, which the
    // byte comparison with `night` below confirms.
    model->item(row)->schedule = QStringLiteral("Night");
    clickOk(dialog);

    for (int camera = 1; camera <= 2; ++camera) {
        const DT_STORAGE_INFO stored = storageOf(camera);
        QCOMPARE(DtText::get(stored.recordPath), Orvane::defaultRecordPath());
        QCOMPARE(DtText::get(stored.archivePath), Orvane::defaultArchivePath());
        // 7200 minutes are the template's 5 days. Camera 2 had 36 hours before, so its value shows
        // that the template replaced it.
        QCOMPARE(stored.retentionMinutes, 7200);
        QCOMPARE(stored.recordStream, 0);
    }
    const DT_STORAGE_INFO first = storageOf(1);
    QCOMPARE(first.recordMode, int(DT_RECORD_MODE_SCHEDULE));
    QCOMPARE(bytesOf(&first.schedule, 1), bytesOf(&night, 1));
    QCOMPARE(fx().sim().pushes(0, DT_REQ_STORAGE_MODIFY).size(), 1);
    // Both changed records travel in one push, not in one push each.
    QCOMPARE(fx().sim().pushes(0, DT_REQ_STORAGE_MODIFY).first().count, 2);
}

// A stored path field without its terminator (a corrupt row) reads within its 256 bytes, shows
// as read and is written back as it was.
void TestCAllStorageSet::corruptPathFieldIsShownAsRead()
{
    DT_STORAGE_INFO record = storageOf(1);
    // Fills the array to its last byte, so no terminator is left and a reader that looks for one
    // would run on into the next field.
    std::memset(record.recordPath, 'p', sizeof record.recordPath);
    storeStorage(record);
    QVERIFY(fx().countUpdates(QStringLiteral("storage")));
    CAllStorageSet dialog { QString() };
    dialog.show();
    const CRAModel *paths = dialog.pathsPage()->model();
    QCOMPARE(paths->item(rowOf(paths, QStringLiteral("Cam 1")))->recPath, QString(256, 'p'));
    clickOk(dialog);
    // Text of 256 characters could not be stored again with a terminator. As the row still equals
    // what was read, it does not count as a change and the record is left alone.
    QCOMPARE(fx().updatedRows(QStringLiteral("storage")), QList<qint64>());
    QCOMPARE(bytesOfRecord(storageOf(1)), bytesOfRecord(record));
}

// A path that does not fit its field whole is never cut into the record (another folder) nor
// written past the field: the stored path and the field after it stay as they were.
void TestCAllStorageSet::overlongRowPathIsNotWritten()
{
    const DT_STORAGE_INFO before = storageOf(1);
    CAllStorageSet dialog { QString() };
    dialog.show();
    CRAModel *paths = dialog.pathsPage()->model();
    RA_Camera_Info *row = paths->item(rowOf(paths, QStringLiteral("Cam 1")));
    // 300 characters are more than the 256 bytes of the field.
    row->recPath = QString(300, QLatin1Char('q'));
    // A valid change in the same row proves that the record is still saved and that only the path
    // that does not fit is passed over.
    row->arcPath = fx().dataRoot() + QStringLiteral("/elsewhere");
    clickOk(dialog);
    const DT_STORAGE_INFO after = storageOf(1);
    QCOMPARE(DtText::get(after.recordPath), DtText::get(before.recordPath));
    QCOMPARE(DtText::get(after.archivePath), fx().dataRoot() + QStringLiteral("/elsewhere"));
    // Writing past the end of the recording path would show up in this field.
    QCOMPARE(bytesOf(&after.recordPathNonUnc, 1), bytesOf(&before.recordPathNonUnc, 1));
}

void TestCAllStorageSet::results_data()
{
    // "database" makes the UPDATE fail, and any other value is handed to cutServer(). `box` is the
    // message expected, and `written` tells whether the new retention is in the database
    // afterwards.
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("stopWorks");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QList<QByteArray>>("serviceCalls");
    QTest::addColumn<bool>("written");
    const QString database = QStringLiteral("Database error, modify storage failure!");
    const QString server = QStringLiteral("Server error, restart the server!");
    const QList<QByteArray> restart { "stop Orvane_Server", "start Orvane_Server" };
    // A refused write ends the save before the server is involved, so no service call is expected
    // and `stopWorks` has no effect.
    QTest::newRow("database refuses")
        << "database" << true << database << QList<QByteArray>() << false;
    QTest::newRow("mariadb: database refuses")
        << "database" << true << database << QList<QByteArray>() << false;
    QTest::newRow("server down") << "no server" << true << server << restart << true;
    QTest::newRow("console's account refused") << "password" << true << server << restart << true;
    // The start follows only a stop that worked, so here the list of calls ends after the stop.
    QTest::newRow("server down, stop fails")
        << "no server" << false << server << QList<QByteArray> { "stop Orvane_Server" } << true;
}

void TestCAllStorageSet::results()
{
    QFETCH(QString, failure);
    QFETCH(bool, stopWorks);
    QFETCH(QString, box);
    QFETCH(QList<QByteArray>, serviceCalls);
    QFETCH(bool, written);

    ScriptedServiceControl services;
    services.stopWorks = stopWorks;
    if (failure == QLatin1String("database"))
        QVERIFY(fx().failWrites(QStringLiteral("storage"), QStringLiteral("UPDATE")));
    else
        QVERIFY(fx().cutServer(failure));
    // Taken after the failure is set up, so anything that setup adds to the database is in both
    // snapshots.
    const QStringList before = fx().everything();
    // The answer is prepared before the click, because the message box is modal and holds up the
    // save until someone presses its button.
    responder().pressButton(QStringLiteral("OK"));

    CAllStorageSet dialog { QString() };
    dialog.show();
    CRAModel *paths = dialog.pathsPage()->model();
    paths->item(rowOf(paths, QStringLiteral("Cam 2")))->retention = 60;
    clickOk(dialog);

    QVERIFY(responder().waitUntilAnswered());
    QCOMPARE(responder().seen().size(), 1);
    QCOMPARE(responder().seen().first().text, box);
    QCOMPARE(responder().seen().first().caption, QStringLiteral("Quillmar"));
    QCOMPARE(services.controlCalls(), serviceCalls);
    // The dialog closes after a failure too, once the box has been answered.
    QVERIFY(!dialog.isVisible());
    // A server failure does not undo the save: the database keeps the 60 minutes. A refused UPDATE
    // has to leave everything as it was.
    if (written)
        QCOMPARE(storageOf(2).retentionMinutes, 60);
    else
        QCOMPARE(fx().everything(), before);
}

void TestCAllStorageSet::screenshots()
{
    // Declared outside the block, so it outlives the dialog whose drives page is captured below.
    const TwoVolumes volumes;
    {
        ConsoleStyle style;
        QVERIFY(style.isValid());
        CAllStorageSet dialog { QString() };
        dialog.resize(1000, 560);
        dialog.show();
        // The window has to be on screen before it is captured, and the style has to be in place
        // before the dialog is built.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *tree = dialog.findChild<QTreeWidget *>();
        // The names follow the order of the tree's items, as the loop uses one index for both.
        const char *names[] = { "storage-dialog-paths.png", "storage-dialog-recording.png",
            "storage-dialog-drives.png" };
        for (int page = 0; page < 3; ++page) {
            tree->setCurrentItem(tree->topLevelItem(page));
            // Lets the page switch be laid out and painted before the picture is taken.
            QApplication::processEvents();
            QVERIFY(saveScreenshot(&dialog, QString::fromLatin1(names[page])));
        }
    }
}

// The generated .moc is included below because the Q_OBJECT class is defined in a source file and
// not in a header.
ORVANE_TEST_MAIN(TestCAllStorageSet)
#include "tst_callstorageset.moc"
