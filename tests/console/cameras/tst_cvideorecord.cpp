// The video recording page: camera rows read from the data layer, "Set" with the template row,
// and the schedule editor opened from a camera row.

#include "cameras/cvideorecord.h"

#include "cameras/cvideorecordmodel.h"
#include "cameras/vrmodel.h"
#include "cgaldris.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "storagetestcase.h"
#include "testmain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

// Builds the page on stored records and compares what its camera rows, template row and delegate
// show with those records. Data comes from the fixture's database into the page when it is
// constructed; "Set" then copies the template row's values into the ticked camera rows. A schedule
// added in an editor makes the page read everything again. Faults and editor handlers must
// therefore be in place before the step that reads or opens, and each test starts from fixture
// data with two listed cameras and the schedules "ALWAYS" and "Night".
class TestCVideoRecord : public StorageTestCase
{
    Q_OBJECT
private slots:
    void init() { StorageTestCase::init(); }
    void cleanup() { StorageTestCase::cleanup(); }

    void rowsComeFromTheStorageRecords();
    void rowsMatchTheReadsOfEachCamera_data();
    void rowsMatchTheReadsOfEachCamera();
    void scheduleListNamesEveryStoredSchedule();
    void unreadableChannelsGiveAnEmptyTable();
    void setAppliesTheTemplate_data();
    void setAppliesTheTemplate();
    void showScheduleOpensOneEditorPerCall();
    void showScheduleForAnUnknownCameraOpensNothing();
    void scheduleAddedInAnEditorReloadsThePage_data();
    void scheduleAddedInAnEditorReloadsThePage();
};

void TestCVideoRecord::rowsComeFromTheStorageRecords()
{
    // Braces are needed: with parentheses, page(QString()) would declare a function instead of an
    // object. An empty name lists every camera that has a row, a name only that camera.
    CVideoRecord page { QString() };
    const CVRModel *model = page.model();
    QCOMPARE(page.cameraTable()->model(), model);
    QCOMPARE(model->columnCount(), 8);
    QCOMPARE(model->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Pre-\nrecording"));
    QCOMPARE(columnTexts(model, 1), (QStringList { "Cam 1", "Cam 2" }));
    QCOMPARE(columnTexts(model, 2), (QStringList { "Motion detection", "Timer recording" }));
    QCOMPARE(columnTexts(model, 3), (QStringList { "ALWAYS", "Night" }));
    QCOMPARE(columnTexts(model, 5), (QStringList { "5", "3" }));
    QCOMPARE(columnTexts(model, 7), (QStringList { "3", "10" }));
    // Columns 4 and 6 carry the pre- and post-recording boxes as check states, while the seconds
    // beside them, in columns 5 and 7, are text.
    QCOMPARE(model->data(model->index(0, 4), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(model->data(model->index(1, 6), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // Row 1 must keep the key of camera 2, since the visible name alone would not show that the
    // right record lies behind the row.
    QCOMPARE(DtText::get(model->item(1)->info.channelGuid), cameraKey(2));
    QCOMPARE(page.templateTable()->rowCount(), 1);
    QCOMPARE(page.templateTable()->height(), 75);

    CVideoRecord one(QStringLiteral("Cam 1"));
    QCOMPARE(columnTexts(one.model(), 1), QStringList { "Cam 1" });
    // A camera that gets no row in the full list gets none when asked for by name either; the page
    // is then empty.
    CVideoRecord none(QStringLiteral("Cam 3"));
    QCOMPARE(none.model()->count(), 0);
}

// The rows are those that reading each camera's records on its own gives: in the cameras' order,
// not the order of the list of all records, without the record of a channel the page does not
// list, none for a camera without a record, each with every byte of its record.
void TestCVideoRecord::rowsMatchTheReadsOfEachCamera_data()
{
    addRowsOfEachCamera(PageCameras::AllOrOne);
}

void TestCVideoRecord::rowsMatchTheReadsOfEachCamera()
{
    QFETCH(QString, camera);
    QFETCH(QStringList, names);
    // The reference is read camera by camera from records stored in shuffled order, so a page that
    // kept the order of the full list would differ.
    const QList<Row> expected = shuffledRowsReadPerChannel(camera);
    // A failed check inside the helper returns only from the helper, so the test has to stop
    // itself here before comparing an incomplete reference.
    if (QTest::currentTestFailed())
        return;
    // The reference is checked first; otherwise a page and a reference that were both empty would
    // agree and the test would prove nothing.
    QCOMPARE(namesOf(expected), names);

    CVideoRecord page(camera);
    QCOMPARE(pageRows(page.model()), expected);
}

void TestCVideoRecord::scheduleListNamesEveryStoredSchedule()
{
    // "Edit" takes index 0, so stored schedules start at index 1. The list can be had without a
    // page, and the delegate of a new page already holds the same one.
    QCOMPARE(CVideoRecord::scheduleList(), (QStringList { "Edit", "ALWAYS", "Night" }));
    CVideoRecord page { QString() };
    QCOMPARE(page.delegate()->scheduleList(), (QStringList { "Edit", "ALWAYS", "Night" }));
}

void TestCVideoRecord::unreadableChannelsGiveAnEmptyTable()
{
    // The failure is set before the page exists because the constructor does the reading.
    QVERIFY(fx().failReads(QStringLiteral("channels")));
    CVideoRecord page { QString() };
    QCOMPARE(page.model()->count(), 0);
    CVideoRecordModel *row = page.templateRow();
    // The template row does not depend on the cameras and stays usable; selecting all and applying
    // must then cope with a model without rows.
    row->modeEditor()->setCurrentIndex(DT_RECORD_MODE_SCHEDULE);
    QVERIFY(row->scheduleEditor()->isEnabled());
    page.SelectSAllItem();
    page.ApplySItem();
    QCOMPARE(page.model()->count(), 0);
}

void TestCVideoRecord::setAppliesTheTemplate_data()
{
    QTest::addColumn<QString>("choice"); // "none", "all", "second"
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("schedule"); // chosen in the template; empty: as the mode leaves it
    QTest::addColumn<QString>("preSeconds"); // typed into the template, pre-recording on
    QTest::addColumn<QString>("rowSchedule"); // what the applied rows show
    QTest::addColumn<int>("rowSeconds");
    // With no row ticked nothing is applied, so the last two values are not looked at.
    QTest::newRow("no box on") << "none" << 3 << "Night"
                               << "10" << QString() << 0;
    QTest::newRow("Select All, timer on Night, 10 s") << "all" << 3 << "Night"
                                                      << "10"
                                                      << "Night" << 10;
    // No schedule is picked here, so the template's own first one, "ALWAYS", is what reaches the
    // row.
    QTest::newRow("second row, motion on ALWAYS") << "second" << 2 << QString() << "200"
                                                  << "ALWAYS" << 200;
    // The "10" is never typed in this mode, so the applied rows get the default of 3 seconds and
    // no schedule.
    QTest::newRow("Select All, always") << "all" << 0 << QString() << "10" << QString() << 3;
    QTest::newRow("Select All, seconds left empty")
        << "all" << 3 << "Night" << QString() << "Night" << 3;
}

void TestCVideoRecord::setAppliesTheTemplate()
{
    QFETCH(QString, choice);
    QFETCH(int, mode);
    QFETCH(QString, schedule);
    QFETCH(QString, preSeconds);
    QFETCH(QString, rowSchedule);
    QFETCH(int, rowSeconds);
    CVideoRecord page { QString() };
    CVRModel *model = page.model();
    CVideoRecordModel *row = page.templateRow();
    row->modeEditor()->setCurrentIndex(mode);
    // The mode has to be set first: changing it selects the first schedule again, so "Night"
    // chosen earlier would be lost.
    if (!schedule.isEmpty())
        row->scheduleEditor()->setCurrentIndex(row->scheduleEditor()->findText(schedule));
    if (mode >= DT_RECORD_MODE_MOTION) {
        row->preBox()->setChecked(true);
        // Setting the text does not signal the end of editing, so an empty field stays empty until
        // "Set" reads it, and the row must still get 3.
        row->preEdit()->setText(preSeconds);
    }
    if (choice == QLatin1String("all"))
        QTest::mouseClick(buttonNamed(&page, QStringLiteral("Select All")), Qt::LeftButton);
    // Column 0 holds the box that decides whether "Set" reaches the row.
    if (choice == QLatin1String("second"))
        QVERIFY(model->setData(model->index(1, 0), Qt::Checked, Qt::CheckStateRole));
    QTest::mouseClick(buttonNamed(&page, QStringLiteral("Set")), Qt::LeftButton);

    // These are the stored values of both rows, which a row that was not ticked must still show
    // after "Set".
    const int storedMode[] = { DT_RECORD_MODE_MOTION, DT_RECORD_MODE_SCHEDULE };
    const QString storedSchedule[] = { QStringLiteral("ALWAYS"), QStringLiteral("Night") };
    const bool storedPre[] = { true, false };
    const int storedPreSeconds[] = { 5, 3 };
    for (int index = 0; index < 2; ++index) {
        const VR_Camera_Info *info = model->item(index);
        // For "second" only index 1 counts as applied: row 0 keeps Motion, "ALWAYS" and 5 seconds,
        // while row 1 goes from Timer, "Night" and 3 to Motion, "ALWAYS" and 200.
        const bool applied
            = choice == QLatin1String("all") || (choice == QLatin1String("second") && index == 1);
        QCOMPARE(info->mode, applied ? mode : storedMode[index]);
        QCOMPARE(info->schedule, applied ? rowSchedule : storedSchedule[index]);
        // The box was ticked only in the event modes, so an applied row has pre-recording on in
        // just those.
        QCOMPARE(info->preRecord, applied ? mode >= DT_RECORD_MODE_MOTION : storedPre[index]);
        QCOMPARE(info->preSeconds, applied ? rowSeconds : storedPreSeconds[index]);
    }
}

// Each "Edit" of a camera row opens an editor of its own for that camera, modal and not waited
// for; they stay children of the page.
void TestCVideoRecord::showScheduleOpensOneEditorPerCall()
{
    CVideoRecord page { QString() };
    page.show();
    page.showSchedule(QStringLiteral("Cam 2"));
    QList<CGaldris *> editors = page.findChildren<CGaldris *>();
    QCOMPARE(editors.size(), 1);
    QCOMPARE(page.lastScheduleEditor(), editors.first());
    QVERIFY(editors.first()->isModal());
    QVERIFY(editors.first()->isVisible());
    // The camera's name, mode and schedule reached the editor.
    const QString camera
        = editors.first()->findChild<QLabel *>(QStringLiteral("cameraLabel"))->text();
    QVERIFY2(camera.contains(QLatin1String("Cam 2")) && camera.contains(QLatin1String("Timer")),
        qPrintable(camera));
    QCOMPARE(editors.first()
                 ->findChild<QListWidget *>(QStringLiteral("scheduleList"))
                 ->currentItem()
                 ->text(),
        QStringLiteral("Night"));
    // Closing leaves the first editor a child of the page, so the second call brings the count to
    // 2, and lastScheduleEditor then gives the newer one.
    editors.first()->close();
    page.showSchedule(QStringLiteral("Cam 1"));
    QCOMPARE(page.findChildren<CGaldris *>().size(), 2);
    page.lastScheduleEditor()->close();
}

void TestCVideoRecord::showScheduleForAnUnknownCameraOpensNothing()
{
    CVideoRecord page { QString() };
    // The first name is a camera without a row on this page, the second no camera at all; both
    // must leave the last editor null.
    page.showSchedule(QStringLiteral("Cam 3"));
    page.showSchedule(QStringLiteral("nobody"));
    QVERIFY(page.findChildren<CGaldris *>().isEmpty());
    QVERIFY(!page.lastScheduleEditor());
}

void TestCVideoRecord::scheduleAddedInAnEditorReloadsThePage_data()
{
    QTest::addColumn<bool>("fromTemplate"); // else from a camera row
    QTest::newRow("camera row") << false;
    QTest::newRow("template row") << true;
}

// A schedule added in either editor appears in the template's and the rows' schedule lists, and
// the rows are read again: edits not saved are gone, the template is back to its defaults.
void TestCVideoRecord::scheduleAddedInAnEditorReloadsThePage()
{
    QFETCH(bool, fromTemplate);
    CVideoRecord page { QString() };
    page.show();
    // This edit goes into the model only and is not saved, so a real reload brings back the stored
    // Motion and "ALWAYS".
    page.model()->item(0)->mode = DT_RECORD_MODE_NEVER;
    page.model()->item(0)->schedule.clear();
    CVideoRecordModel *row = page.templateRow();
    row->modeEditor()->setCurrentIndex(DT_RECORD_MODE_SCHEDULE);
    row->preBox()->setChecked(true);

    // The handler must be set before the editor opens: from the template row the call returns only
    // after the editor has closed, too late to answer it.
    responder().handleWith([](QWidget *modal) {
        QVERIFY(qobject_cast<CGaldris *>(modal));
        QTest::mouseClick(
            modal->findChild<QPushButton *>(QStringLiteral("newButton")), Qt::LeftButton);
        modal->findChild<QLineEdit *>(QStringLiteral("nameEdit"))
            ->setText(QStringLiteral("Weekend"));
        QTest::mouseClick(
            modal->findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton);
    });
    if (fromTemplate)
        row->scheduleEditor()->setCurrentIndex(0); // "Edit"
    else
        page.showSchedule(QStringLiteral("Cam 1"));
    // From a camera row showSchedule returns while the editor is still open, so the test waits for
    // the answer and then for the modal window to go.
    QVERIFY(responder().waitUntilAnswered());
    QTRY_VERIFY(!QApplication::activeModalWidget());

    const QStringList schedules { "Edit", "ALWAYS", "Night", "Weekend" };
    QCOMPARE(page.delegate()->scheduleList(), schedules);
    QStringList templateSchedules;
    for (int index = 0; index < row->scheduleEditor()->count(); ++index)
        templateSchedules << row->scheduleEditor()->itemText(index);
    QCOMPARE(templateSchedules, schedules);
    QCOMPARE(page.model()->count(), 2);
    QCOMPARE(page.model()->item(0)->mode, int(DT_RECORD_MODE_MOTION));
    QCOMPARE(page.model()->item(0)->schedule, QStringLiteral("ALWAYS"));
    // Timer and the ticked box were set above, so finding Motion and an empty box shows that the
    // template was reset too.
    QCOMPARE(row->modeEditor()->currentIndex(), int(DT_RECORD_MODE_MOTION));
    QVERIFY(!row->preBox()->isChecked());
}

ORVANE_TEST_MAIN(TestCVideoRecord)
#include "tst_cvideorecord.moc"
