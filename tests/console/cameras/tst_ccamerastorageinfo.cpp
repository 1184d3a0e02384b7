// The storage page end to end: its tables filled from the data layer (SQLite, or MariaDB for the
// rows tagged "mariadb:"), the save through the configuration service to devsim as the recording
// server, failed writes made by the database's own triggers, service restarts scripted.

#include "cameras/ccamerastorageinfo.h"

#include "cameras/callstorageset.h"
#include "cameras/cameramodel.h"
#include "cameras/cdiskspace.h"
#include "cameras/crecordandarchive.h"
#include "cameras/ramodel.h"
#include "cgaldris.h"
#include "core/csavetip.h"
#include "core/currentuser.h"
#include "core/qeditbox.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "scriptedservicecontrol.h"
#include "storagetestcase.h"
#include "testmain.h"
#include "window/management.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTranslator>
#include <QTreeWidget>

#include <cstring>

namespace {

QStringList timesOf(const QList<DT_ARCHIVE_INFO> &records)
{
    QStringList times;
    for (const DT_ARCHIVE_INFO &record : records)
        times << DtText::get(record.time);
    return times;
}

QStringList keysOf(const QList<DT_ARCHIVE_INFO> &records)
{
    QStringList keys;
    for (const DT_ARCHIVE_INFO &record : records)
        keys << DtText::get(record.key);
    return keys;
}

QStringList rowsOf(const QTableWidget *table)
{
    QStringList rows;
    for (int row = 0; row < table->rowCount(); ++row)
        rows << table->item(row, 0)->text();
    return rows;
}

QStringList camerasOf(const CCameraModel *model)
{
    QStringList names;
    for (int row = 0; row < model->count(); ++row)
        names << model->item(row)->name;
    return names;
}

int rowOf(const CCameraModel *model, const QString &camera)
{
    return int(camerasOf(model).indexOf(camera));
}

// Puts a row into the archiving-times table as the page itself would after "Add".
void putTime(CCameraStorageInfo &page, const QString &time)
{
    QTableWidget *table = page.archiveTable();
    const int row = table->rowCount();
    table->insertRow(row);
    table->setItem(row, 0, new QTableWidgetItem(time));
    page.dataIsChange();
}

QPushButton *barButton(CCameraStorageInfo &page, const QString &text)
{
    for (QPushButton *button : page.saveTip()->findChildren<QPushButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

} // namespace

class TestCCameraStorageInfo : public StorageTestCase
{
    Q_OBJECT
private:
    // Stores archiving times straight through the data layer, in order.
    void storeTimes(const QStringList &times)
    {
        for (const QString &time : times) {
            DT_ARCHIVE_INFO record {};
            CSystemInfo::GetGuid(record.key, int(sizeof record.key));
            DtText::set(record.time, time);
            QVERIFY(fx().db()->SetArchiveParam(DT_REQ_ARCHIVE_ADD, &record, 1) >= 0);
        }
    }

private slots:
    void init() { StorageTestCase::init(); }
    void cleanup() { StorageTestCase::cleanup(); }

    void showsCamerasAndTimes_data();
    void showsCamerasAndTimes();
    void rowsMatchTheReadsOfEachCamera_data();
    void rowsMatchTheReadsOfEachCamera();
    void addArchive_data();
    void addArchive();
    void timesOnlyAreReplacedWithFreshKeys();
    void oneRetentionWritesOneRecord_data();
    void oneRetentionWritesOneRecord();
    void failedWritesNeitherLoseNorDoubleTimes_data();
    void failedWritesNeitherLoseNorDoubleTimes();
    void noInTheQuestionWritesNothing();
    void openRetentionEditorIsSavedByTheBar();
    void openRetentionEditorIsSavedWhenTheWindowLeavesThePage();
    void doubleClickOpensTheStorageDialog_data();
    void doubleClickOpensTheStorageDialog();
    void editInTheScheduleComboOpensTheEditor();
    void germanButtonsShowTheirWholeText();
    void screenshot();
};

void TestCCameraStorageInfo::showsCamerasAndTimes_data()
{
    QTest::addColumn<QString>("camera");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("allCameras");
    QTest::newRow("every camera") << QString() << QStringList { "Cam 1", "Cam 2" } << true;
    QTest::newRow("one camera") << QStringLiteral("Cam 2") << QStringList { "Cam 2" } << false;
}

void TestCCameraStorageInfo::showsCamerasAndTimes()
{
    QFETCH(QString, camera);
    QFETCH(QStringList, rows);
    QFETCH(bool, allCameras);
    storeTimes({ QStringLiteral("07:00:00"), QStringLiteral("13:30:00") });
    CCameraStorageInfo page;
    QCOMPARE(page.cameraModel()->count(), 0); // rows come with showInfo only
    page.showInfo(camera);
    QCOMPARE(camerasOf(page.cameraModel()), rows);
    QCOMPARE(page.showsAllCameras(), allCameras);
    const CCameraModel *model = page.cameraModel();
    const int row = rowOf(model, QStringLiteral("Cam 2"));
    QCOMPARE(model->data(model->index(row, 1)).toString(), QStringLiteral("Timer recording"));
    QCOMPARE(model->data(model->index(row, 2)).toString(), QStringLiteral("Night"));
    QCOMPARE(model->data(model->index(row, 3)).toString(), QStringLiteral("36 Hour"));
    QCOMPARE(model->item(row)->recPath, fx().dataRoot() + QStringLiteral("/rec2"));
    QCOMPARE(rowsOf(page.archiveTable()), (QStringList { "07:00:00", "13:30:00" }));
    QVERIFY(!page.isChanged());
    QVERIFY(page.saveTip()->isHidden());
}

// The rows are those that reading each camera's records on its own gives: in the cameras' order,
// not the order of the list of all records, without the record of a channel the page does not
// list, none for a camera without a record, each with every byte of its record.
void TestCCameraStorageInfo::rowsMatchTheReadsOfEachCamera_data()
{
    addRowsOfEachCamera(PageCameras::AllOrOne);
}

void TestCCameraStorageInfo::rowsMatchTheReadsOfEachCamera()
{
    QFETCH(QString, camera);
    QFETCH(QStringList, names);
    const QList<Row> expected = shuffledRowsReadPerChannel(camera);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(namesOf(expected), names);

    CCameraStorageInfo page;
    page.showInfo(camera);
    QCOMPARE(pageRows(page.cameraModel()), expected);
}

void TestCCameraStorageInfo::addArchive_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QStringList>("answers"); // one per box, in order
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("changed");

    const QString resources = QStringLiteral(
        "This operation will consume a lot of computer resources, please exercise caution");
    const QString interval = QStringLiteral("The minimum interval of 3 hours");
    const QStringList seven { "07:00:00" };
    QTest::newRow("exactly 3 hours apart")
        << seven << "10:00:00" << QStringList { "Yes" } << QStringList { resources }
        << QStringList { "07:00:00", "10:00:00" } << true;
    QTest::newRow("a second short") << seven << "09:59:59" << QStringList { "Yes", "Ok" }
                                    << QStringList { resources, interval } << seven << true;
    QTest::newRow("the same time") << seven << "07:00:00" << QStringList { "Yes", "Ok" }
                                   << QStringList { resources, interval } << seven << true;
    QTest::newRow("before midnight beside after, no wrap")
        << QStringList { "23:00:00" } << "01:00:00" << QStringList { "Yes" }
        << QStringList { resources } << QStringList { "23:00:00", "01:00:00" } << true;
    QTest::newRow("no to the warning") << seven << "12:00:00" << QStringList { "No" }
                                       << QStringList { resources } << seven << false;
    const QStringList five { "00:00:00", "03:00:00", "06:00:00", "09:00:00", "12:00:00" };
    QTest::newRow("five already") << five << "18:00:00" << QStringList { "OK" }
                                  << QStringList { "You can only set maximum 5!" } << five << false;
}

void TestCCameraStorageInfo::addArchive()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, time);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, rows);
    QFETCH(bool, changed);
    storeTimes(stored);
    CCameraStorageInfo page;
    page.show();
    page.showInfo(QString());
    page.timeEdit()->setTime(QTime::fromString(time, QStringLiteral("hh:mm:ss")));
    for (const QString &answer : answers)
        responder().pressButton(answer);

    QTest::mouseClick(page.addButton(), Qt::LeftButton);

    QVERIFY(responder().waitUntilAnswered());
    QStringList seen;
    for (const auto &box : responder().seen()) {
        seen << box.text;
        QCOMPARE(box.caption, QStringLiteral("Quillmar"));
    }
    QCOMPARE(seen, boxes);
    QCOMPARE(rowsOf(page.archiveTable()), rows);
    QCOMPARE(page.isChanged(), changed);
    QCOMPARE(page.asksBeforeSave(), changed);
    QCOMPARE(page.saveTip()->isVisible(), changed);
    QCOMPARE(timesOf(fx().archives()), stored); // nothing is stored before the save
}

// Only the times changed: no storage record is written, every stored time goes, each row is stored
// with a key of its own, its parts with two digits, and the recording server gets the same bytes.
void TestCCameraStorageInfo::timesOnlyAreReplacedWithFreshKeys()
{
    storeTimes({ QStringLiteral("07:00:00"), QStringLiteral("13:00:00") });
    const QStringList oldKeys = keysOf(fx().archives());
    QVERIFY(fx().countUpdates(QStringLiteral("storage")));
    CCameraStorageInfo page;
    page.show();
    page.showInfo(QString());
    putTime(page, QStringLiteral("7:5:0"));
    QVERIFY(page.saveTip()->isVisible());
    QTest::mouseClick(barButton(page, QStringLiteral("Yes")), Qt::LeftButton);

    QCOMPARE(fx().updatedRows(QStringLiteral("storage")), QList<qint64>());
    QVERIFY(fx().sim().pushes(0, DT_REQ_STORAGE_MODIFY).isEmpty());
    const QList<DT_ARCHIVE_INFO> stored = fx().archives();
    QCOMPARE(timesOf(stored), (QStringList { "07:00:00", "13:00:00", "07:05:00" }));
    QStringList keys = keysOf(stored);
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), 3);
    for (const QString &key : keys)
        QVERIFY2(!oldKeys.contains(key), qPrintable(key));
    const QList<DevSimPush> added = fx().sim().pushes(0, DT_REQ_ARCHIVE_ADD);
    QCOMPARE(added.size(), 1);
    QCOMPARE(added[0].records, bytesOf(stored.constData(), int(stored.size())));
    QCOMPARE(fx().sim().pushes(0, DT_REQ_ARCHIVE_DELETE).size(), 1);
    QCOMPARE(fx().sim().pushes(0, DT_REQ_ARCHIVE_DELETE)[0].count, 2);
    // The page shows what is stored, the bar is gone and nothing was asked.
    QCOMPARE(rowsOf(page.archiveTable()), timesOf(stored));
    QVERIFY(!page.isChanged());
    QVERIFY(page.saveTip()->isHidden());
    QCOMPARE(responder().seen().size(), 0);
}

void TestCCameraStorageInfo::oneRetentionWritesOneRecord_data()
{
    // The list of all records out of the cameras' order, with one of a channel the page does not
    // list.
    QTest::addColumn<bool>("shuffled");
    QTest::newRow("SQLite") << false;
    QTest::newRow("SQLite, records shuffled") << true;
    QTest::newRow("mariadb: MariaDB") << false;
    QTest::newRow("mariadb: MariaDB, records shuffled") << true;
}

// One row's retention edited: exactly that record is written, with only its retention changed,
// and pushed as stored; every other record keeps every byte.
void TestCCameraStorageInfo::oneRetentionWritesOneRecord()
{
    QFETCH(bool, shuffled);
    if (shuffled)
        shuffleStorage();
    if (QTest::currentTestFailed())
        return;
    const DT_STORAGE_INFO first = storageOf(1);
    DT_STORAGE_INFO expected = storageOf(2);
    expected.retentionMinutes = 90;
    QVERIFY(fx().countUpdates(QStringLiteral("storage")));
    CCameraStorageInfo page;
    page.show();
    page.showInfo(QString());
    CCameraModel *model = page.cameraModel();
    QVERIFY(model->setData(
        model->index(rowOf(model, QStringLiteral("Cam 2")), 3), 90, Qt::DisplayRole));
    QVERIFY(page.isChanged());
    QTest::mouseClick(barButton(page, QStringLiteral("Yes")), Qt::LeftButton);

    QCOMPARE(fx().updatedRows(QStringLiteral("storage")).size(), 1);
    const DT_STORAGE_INFO written = storageOf(2);
    QCOMPARE(bytesOf(&written, 1), bytesOf(&expected, 1));
    const DT_STORAGE_INFO unchanged = storageOf(1);
    QCOMPARE(bytesOf(&unchanged, 1), bytesOf(&first, 1));
    const QList<DevSimPush> pushes = fx().sim().pushes(0, DT_REQ_STORAGE_MODIFY);
    QCOMPARE(pushes.size(), 1);
    QCOMPARE(pushes[0].records, bytesOf(&written, 1));
    QCOMPARE(page.cameraModel()->data(model->index(rowOf(model, QStringLiteral("Cam 2")), 3)),
        QVariant(QStringLiteral("90 Minute")));
    QCOMPARE(responder().seen().size(), 0);
}

void TestCCameraStorageInfo::failedWritesNeitherLoseNorDoubleTimes_data()
{
    // "table OPERATION" refuses that write; "table OPERATION 07" only the rows of the stored
    // 07:00:00; "cut:<how>" keeps the console from the recording server.
    QTest::addColumn<QStringList>("failures");
    QTest::addColumn<bool>("stopWorks");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QList<QByteArray>>("serviceCalls");
    QTest::addColumn<QString>("times"); // "old" or "new"
    QTest::addColumn<int>("retention"); // camera 2's afterwards

    const QString server = QStringLiteral("Server error, restart the server!");
    const QList<QByteArray> restart { "stop Orvane_Server", "start Orvane_Server" };
    const QList<QByteArray> none;
    const QStringList addFails { "archives INSERT" };
    const QString addText = QStringLiteral("Database error, ,add Archive failure!");
    const QStringList storageAndDeleteFail { "storage UPDATE", "archives DELETE 07" };
    const QString storageAndDeleteText
        = QStringLiteral("Database error, modify storage ,delete Archive failure!");

    QTest::newRow("add fails") << addFails << true << QStringList { addText } << none << "old"
                               << 90;
    QTest::newRow("mariadb: add fails")
        << addFails << true << QStringList { addText } << none << "old" << 90;
    QTest::newRow("storage and delete fail")
        << storageAndDeleteFail << true << QStringList { storageAndDeleteText } << none << "old"
        << 2160;
    QTest::newRow("mariadb: storage and delete fail")
        << storageAndDeleteFail << true << QStringList { storageAndDeleteText } << none << "old"
        << 2160;
    QTest::newRow("server down") << QStringList { "cut:no server" } << true
                                 << QStringList { server } << restart << "new" << 90;
    QTest::newRow("console's account refused") << QStringList { "cut:password" } << true
                                               << QStringList { server } << restart << "new" << 90;
    QTest::newRow("server down, stop fails")
        << QStringList { "cut:no server" } << false << QStringList { server }
        << QList<QByteArray> { "stop Orvane_Server" } << "new" << 90;
}

// The stored 07:00:00 is replaced by 13:00:00 while camera 2's retention changes. Whatever fails,
// the stored times are the old ones or the new ones, never none and never both, and the boxes say
// what failed.
void TestCCameraStorageInfo::failedWritesNeitherLoseNorDoubleTimes()
{
    QFETCH(QStringList, failures);
    QFETCH(bool, stopWorks);
    QFETCH(QStringList, boxes);
    QFETCH(QList<QByteArray>, serviceCalls);
    QFETCH(QString, times);
    QFETCH(int, retention);

    storeTimes({ QStringLiteral("07:00:00") });
    const QList<QByteArray> oldTimes = fx().storedRecords(QStringLiteral("archives"));
    ScriptedServiceControl services;
    services.stopWorks = stopWorks;
    for (const QString &failure : failures) {
        const QStringList words = failure.split(QLatin1Char(' '));
        if (failure.startsWith(QLatin1String("cut:")))
            QVERIFY(fx().cutServer(failure.mid(4)));
        else if (words.size() == 3)
            QVERIFY(fx().failWrites(
                words[0], words[1], QStringLiteral("OLD.archive_time = '07:00:00'")));
        else
            QVERIFY(fx().failWrites(words[0], words[1]));
    }
    for (int i = 0; i < boxes.size(); ++i)
        responder().pressButton(QStringLiteral("OK"));

    CCameraStorageInfo page;
    page.show();
    page.showInfo(QString());
    page.archiveTable()->setCurrentCell(0, 0);
    QTest::mouseClick(page.deleteButton(), Qt::LeftButton);
    putTime(page, QStringLiteral("13:00:00"));
    CCameraModel *model = page.cameraModel();
    QVERIFY(model->setData(
        model->index(rowOf(model, QStringLiteral("Cam 2")), 3), 90, Qt::DisplayRole));
    QTest::mouseClick(barButton(page, QStringLiteral("Yes")), Qt::LeftButton);

    QVERIFY(responder().waitUntilAnswered());
    QStringList seen;
    for (const auto &box : responder().seen()) {
        seen << box.text;
        QCOMPARE(box.caption, QStringLiteral("Quillmar"));
    }
    QCOMPARE(seen, boxes);
    QCOMPARE(services.controlCalls(), serviceCalls);
    QCOMPARE(storageOf(2).retentionMinutes, retention);
    if (times == QLatin1String("old")) {
        QCOMPARE(fx().storedRecords(QStringLiteral("archives")), oldTimes);
    } else {
        QCOMPARE(timesOf(fx().archives()), QStringList { "13:00:00" });
    }
    // The page shows what is stored.
    QCOMPARE(rowsOf(page.archiveTable()), timesOf(fx().archives()));
}

// "No" in the save question writes nothing and leaves the edits on screen; leaving the page
// again does not ask a second time.
void TestCCameraStorageInfo::noInTheQuestionWritesNothing()
{
    const QStringList before = fx().everything();
    CCameraStorageInfo page;
    page.show();
    page.showInfo(QString());
    CCameraModel *model = page.cameraModel();
    QVERIFY(model->setData(
        model->index(rowOf(model, QStringLiteral("Cam 1")), 3), 60, Qt::DisplayRole));
    putTime(page, QStringLiteral("08:00:00"));
    responder().pressButton(QStringLiteral("No"));
    page.saveInfo(true);
    QVERIFY(responder().waitUntilAnswered());
    QCOMPARE(responder().seen().size(), 1);
    QCOMPARE(responder().seen()[0].text,
        QStringLiteral("You have made changes to the configuration. Save the changes to apply "
                       "them to the system?"));
    QCOMPARE(fx().everything(), before);
    QCOMPARE(model->item(rowOf(model, QStringLiteral("Cam 1")))->retention, 60);
    QVERIFY(page.saveTip()->isHidden());

    page.saveInfo(false);
    QCOMPARE(responder().seen().size(), 1);
    QCOMPARE(fx().everything(), before);
}

// A retention typed into the cell editor that is still open is saved by the bar's "Yes".
void TestCCameraStorageInfo::openRetentionEditorIsSavedByTheBar()
{
    CCameraStorageInfo page;
    page.resize(900, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    page.showInfo(QString());
    CCameraModel *model = page.cameraModel();
    const QModelIndex cell = model->index(rowOf(model, QStringLiteral("Cam 2")), 3);
    page.cameraTable()->setCurrentIndex(cell);
    page.cameraTable()->edit(cell);
    auto *editor = page.cameraTable()->findChild<QEditBox *>();
    QVERIFY(editor);
    auto *number = editor->findChild<QLineEdit *>();
    QVERIFY(number);
    number->setFocus();
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("40")); // hours, as the cell shows 36 Hour
    // Another value elsewhere shows the bar, as any edit does.
    QVERIFY(model->setData(model->index(rowOf(model, QStringLiteral("Cam 1")), 4),
        fx().dataRoot() + QStringLiteral("/rec1b"), Qt::DisplayRole));
    QVERIFY(page.cameraTable()->findChild<QEditBox *>());
    QTest::mouseClick(barButton(page, QStringLiteral("Yes")), Qt::LeftButton);

    QCOMPARE(storageOf(2).retentionMinutes, 40 * 60);
    QCOMPARE(DtText::get(storageOf(1).recordPath), fx().dataRoot() + QStringLiteral("/rec1b"));
    QCOMPARE(responder().seen().size(), 0);
}

// The same when the main window leaves the page with the real pages: the window clears the focus,
// the editor commits as a whole, and the page's save asks and writes.
void TestCCameraStorageInfo::openRetentionEditorIsSavedWhenTheWindowLeavesThePage()
{
    currentUserName = QStringLiteral("admin");
    currentUserType = DT_USER_SUPER;
    {
        Management window;
        window.resize(1200, 760);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto *tree = window.findChild<QTreeWidget *>(QStringLiteral("navigationTree"));
        QVERIFY(tree);
        tree->expandAll();
        QTreeWidgetItem *storage = nullptr;
        QTreeWidgetItem *start = nullptr;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            const int id = (*it)->data(0, Management::NodeIdRole).toInt();
            if (id == Management::StorageNode)
                storage = *it;
            else if (id == Management::GettingStartedNode)
                start = *it;
        }
        QVERIFY(storage && start);
        tree->setCurrentItem(storage);
        auto *page = window.findChild<CCameraStorageInfo *>();
        QVERIFY(page);
        QCOMPARE(window.findChild<QStackedWidget *>()->currentWidget(), page);
        CCameraModel *model = page->cameraModel();
        const QModelIndex cell = model->index(rowOf(model, QStringLiteral("Cam 1")), 3);
        QVERIFY(cell.isValid());
        page->cameraTable()->setCurrentIndex(cell);
        page->cameraTable()->edit(cell);
        auto *editor = page->cameraTable()->findChild<QEditBox *>();
        QVERIFY(editor);
        auto *number = editor->findChild<QLineEdit *>();
        number->setFocus();
        number->selectAll();
        QTest::keyClicks(number, QStringLiteral("2")); // days, as the cell shows 5 Day
        QVERIFY(!page->isChanged()); // nothing reached the row yet

        responder().pressButton(QStringLiteral("Yes"));
        tree->setCurrentItem(start);
        QVERIFY(responder().waitUntilAnswered());
        QCOMPARE(responder().seen().size(), 1);
        QCOMPARE(responder().seen()[0].text,
            QStringLiteral("You have made changes to the configuration. Save the changes to "
                           "apply them to the system?"));
        QCOMPARE(storageOf(1).retentionMinutes, 2 * 1440);
    }
    currentUserName.clear();
    currentUserType = 0;
}

void TestCCameraStorageInfo::doubleClickOpensTheStorageDialog_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("every camera") << QString() << QStringList { "Cam 1", "Cam 2" };
    QTest::newRow("one camera") << QStringLiteral("Cam 2") << QStringList { "Cam 2" };
}

// With every camera shown a double click opens the dialog for every camera, not the clicked one;
// closing it reloads the page from the database, dropping unsaved edits.
void TestCCameraStorageInfo::doubleClickOpensTheStorageDialog()
{
    QFETCH(QString, shown);
    QFETCH(QStringList, listed);
    CCameraStorageInfo page;
    page.resize(900, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.showInfo(shown);
    CCameraModel *model = page.cameraModel();
    const int row = rowOf(model, QStringLiteral("Cam 2"));
    model->item(row)->retention = 5; // unsaved, dropped by the reload

    QStringList seenCameras;
    QString title;
    responder().handleWith([&](QWidget *modal) {
        auto *dialog = qobject_cast<CAllStorageSet *>(modal);
        if (dialog) {
            title = dialog->windowTitle();
            const CRAModel *paths = dialog->pathsPage()->model();
            for (int i = 0; i < paths->count(); ++i)
                seenCameras << paths->item(i)->name;
        }
        modal->close();
    });
    // The view's own double-click signal: offscreen, synthetic double clicks do not always reach
    // an item view as one.
    emit page.cameraTable()->doubleClicked(model->index(row, 0));
    QVERIFY(responder().waitUntilAnswered());
    QCOMPARE(title, QStringLiteral("Recording and Storage Properties"));
    QCOMPARE(seenCameras, listed);
    QCOMPARE(model->item(rowOf(model, QStringLiteral("Cam 2")))->retention, 2160);
}

// "Edit" chosen in a row's schedule combo: delegate, model and page open the schedule editor
// modally without waiting; the next one replaces it.
void TestCCameraStorageInfo::editInTheScheduleComboOpensTheEditor()
{
    CCameraStorageInfo page;
    page.show();
    page.showInfo(QString());
    int editors = 0;
    const auto close = [&](QWidget *modal) {
        editors += qobject_cast<CGaldris *>(modal) != nullptr;
        modal->close();
    };
    responder().handleWith(close);
    emit page.cameraDelegate()->showSchedule(QStringLiteral("Cam 2"));
    QVERIFY(responder().waitUntilAnswered());
    QPointer<CGaldris> first = page.scheduleEditor();
    QVERIFY(first);
    QVERIFY(first->isModal());

    responder().handleWith(close);
    emit page.cameraDelegate()->showSchedule(QStringLiteral("Cam 1"));
    QVERIFY(responder().waitUntilAnswered());
    QVERIFY(!first);
    QVERIFY(page.scheduleEditor());
    QCOMPARE(editors, 2);
    // A camera the table does not show opens nothing.
    emit page.cameraDelegate()->showSchedule(QStringLiteral("Cam 3"));
    QCOMPARE(responder().seen().size(), 2);
}

// The German "Hinzufügen" is far wider than "Add"; the button grows with it instead of cutting it.
void TestCCameraStorageInfo::germanButtonsShowTheirWholeText()
{
    QTranslator german;
    QVERIFY(german.load(QStringLiteral("o_de_DE"),
        QCoreApplication::applicationDirPath() + QStringLiteral("/translation/Management")));
    QCoreApplication::installTranslator(&german);
    const auto uninstall = qScopeGuard([&german] { QCoreApplication::removeTranslator(&german); });
    ConsoleStyle style;
    QVERIFY(style.isValid());
    CCameraStorageInfo page;
    page.resize(1000, 620);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(page.addButton()->text(), QStringLiteral("Hinzufügen"));
    QCOMPARE(page.deleteButton()->text(), QStringLiteral("Löschen"));
    for (const QPushButton *button : { page.addButton(), page.deleteButton() })
        QVERIFY2(button->sizeHint().width() <= button->width(),
            qPrintable(QStringLiteral("%1: %2 of %3 px")
                           .arg(button->text())
                           .arg(button->width())
                           .arg(button->sizeHint().width())));
}

void TestCCameraStorageInfo::screenshot()
{
    const TwoVolumes volumes;
    storeTimes({ QStringLiteral("01:00:00"), QStringLiteral("07:00:00") });
    {
        ConsoleStyle style;
        QVERIFY(style.isValid());
        CCameraStorageInfo page;
        page.resize(1000, 620);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.showInfo(QString());
        putTime(page, QStringLiteral("13:00:00"));
        QCOMPARE(page.driveTable()->rowCount(), 2);
        QCOMPARE(page.driveTable()->item(0, 2)->text(), QStringLiteral("500 GB"));
        QVERIFY(page.pieLabel()->pixmap().toImage().pixelColor(74, 74).alpha() > 0);
        QApplication::processEvents();
        QVERIFY(saveScreenshot(&page, QStringLiteral("storage-page.png")));
    }
}

ORVANE_TEST_MAIN(TestCCameraStorageInfo)
#include "tst_ccamerastorageinfo.moc"
