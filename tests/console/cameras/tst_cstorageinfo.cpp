// The wizard's recording page on the storage dialog's frame (three cameras, the third without a
// storage record; the schedules "ALWAYS" and "Night"): rows read from the data layer, the
// template applied to the checked rows (seconds only within 3..255), the schedule editor opened
// from a camera row without waiting, the reload after a schedule change, and its picture.

#include "cameras/cstorageinfo.h"

#include "cameras/cstoragemodel.h"
#include "cameras/vrmodel.h"
#include "cgaldris.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "storagetestcase.h"
#include "testmain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <cstring>

// Builds a CStorageInfo page over the stored cameras and schedules, acts on it through its
// widgets, slots or delegate, and compares the rows of its model with storage records. The page
// reads its data while it is constructed, so a test changes stored data or makes reads fail first
// and creates the page afterwards. Edits go from the template row into the model's rows when
// applied, while the stored records stay as they were. A schedule change works the other way: the
// page reads everything again and drops what was not saved. The functions ending in _data supply
// the cases for the test of the same name.
class TestCStorageInfo : public StorageTestCase
{
    Q_OBJECT
private slots:
    // Qt Test calls init before and cleanup after every test function, and again for each data
    // row, so the fixture's own pair runs around each case.
    void init() { StorageTestCase::init(); }
    void cleanup() { StorageTestCase::cleanup(); }

    void pageShowsEveryStorageRecord();
    void rowsMatchTheReadsOfEachCamera_data();
    void rowsMatchTheReadsOfEachCamera();
    void noChannelsOrSchedules();
    void applyCopiesTheTemplateIntoCheckedRows_data();
    void applyCopiesTheTemplateIntoCheckedRows();
    void appliedSecondsLieWithinRange_data();
    void appliedSecondsLieWithinRange();
    void showScheduleOpensAnEditorWithoutWaiting();
    void scheduleChangeReloadsThePage_data();
    void scheduleChangeReloadsThePage();
    void screenshot();
};

void TestCStorageInfo::pageShowsEveryStorageRecord()
{
    // A disabled camera is listed like any other.
    const DT_DEVICE_PARAM off = storeDevice(QStringLiteral("Off"), 1, 0);
    const QList<DT_CHANNEL_PARAM> offChannels = storedChannels(DtText::get(off.guid));
    QCOMPARE(offChannels.size(), 1);
    DT_STORAGE_INFO offRecord {};
    // The channel key ties the record to its camera. It is copied as raw bytes over the full width
    // of the field, so no text conversion can alter it.
    std::memcpy(offRecord.channelGuid, offChannels[0].key, sizeof offRecord.channelGuid);
    offRecord.recordMode = DT_RECORD_MODE_NEVER;
    // These lengths come back as the "3" of the third row in columns 5 and 7 below.
    offRecord.preRecordSeconds = offRecord.postRecordSeconds = 3;
    // The record has to be stored before the page exists, because the constructor is what reads
    // the rows.
    QVERIFY(fx().db()->SetStorageInfo(DT_REQ_STORAGE_ADD, &offRecord, 1) >= 0);

    CStorageInfo page;
    const CVRModel *model = page.model();
    QCOMPARE(page.cameraTable()->model(), model);
    QCOMPARE(page.cameraTable()->itemDelegate(), page.delegate());
    QCOMPARE(page.cameraTable()->editTriggers(), QAbstractItemView::AllEditTriggers);
    QStringList headers;
    for (int section = 0; section < model->columnCount(); ++section)
        headers << model->headerData(section, Qt::Horizontal).toString();
    QCOMPARE(headers,
        (QStringList { "Apply\nTemplate", "Camera Name", "Record on", "Schedule", "Pre-\nrecording",
            "Second(s)", "Post-\nrecording", "Second(s)" }));
    // "Cam 3" is missing because rows come from storage records and it has none. "Off 1" has just
    // been given one.
    QCOMPARE(columnTexts(model, 1), (QStringList { "Cam 1", "Cam 2", "Off 1" }));
    QCOMPARE(
        columnTexts(model, 2), (QStringList { "Motion detection", "Timer recording", "Never" }));
    // The last schedule is empty because offRecord was zero-initialised and no schedule was filled
    // in.
    QCOMPARE(columnTexts(model, 3), (QStringList { "ALWAYS", "Night", "" }));
    QCOMPARE(columnTexts(model, 5), (QStringList { "5", "3", "3" }));
    QCOMPARE(columnTexts(model, 7), (QStringList { "3", "10", "3" }));
    // Columns 4 and 6 carry the pre- and post-recording switches as check states. Column 0 is the
    // apply mark, which starts unchecked whatever the record holds.
    QCOMPARE(model->data(model->index(0, 4), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(model->data(model->index(1, 6), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(model->data(model->index(0, 0), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    // Each row keeps its storage record as read, every byte.
    const DT_STORAGE_INFO stored[] = { storageOf(1), storageOf(2) };
    // storageOf counts cameras from 1 while rows count from 0, so row 0 is compared with
    // storageOf(1).
    for (int row = 0; row < 2; ++row)
        QVERIFY(std::memcmp(&model->item(row)->info, &stored[row], sizeof stored[row]) == 0);
    // "Edit" takes index 0, so the real schedules start at index 1. Code that picks a schedule by
    // position has to allow for that.
    QCOMPARE(page.delegate()->scheduleList(), (QStringList { "Edit", "ALWAYS", "Night" }));

    QTableWidget *templateTable = page.templateTable();
    QCOMPARE(templateTable->rowCount(), 1);
    QCOMPARE(templateTable->columnCount(), 8);
    QCOMPARE(templateTable->height(), 60);
    // The template row's editors are the very widgets placed in the table's cells, so tests can
    // drive them through templateRow().
    QCOMPARE(templateTable->cellWidget(0, 2), page.templateRow()->modeEditor());
    QCOMPARE(templateTable->item(0, 1)->text(), QStringLiteral("Template->"));
    QStringList templateHeaders;
    for (int section = 0; section < 8; ++section)
        templateHeaders << templateTable->horizontalHeaderItem(section)->text();
    QCOMPARE(templateHeaders,
        (QStringList { "", "", "Record on", "Schedule", "Pre-recording", "Second(s)",
            "Post-recording", "Second(s)" }));
    // Both tables need the same widths for the template's fields to stand above the columns they
    // fill. The eighth column is left out because it stretches with the page.
    QCOMPARE(columnWidths(templateTable, 7), (QList<int> { 60, 130, 140, 120, 90, 65, 90 }));
    QCOMPARE(columnWidths(page.cameraTable(), 7), (QList<int> { 60, 130, 140, 120, 90, 65, 90 }));
    // The cast gives both elements one pointer type, which a braced list in a range-based for
    // needs.
    for (const QTableView *table :
        { static_cast<QTableView *>(templateTable), page.cameraTable() }) {
        QVERIFY(table->verticalHeader()->isHidden());
        QVERIFY(table->horizontalHeader()->stretchLastSection());
        QCOMPARE(table->verticalHeader()->defaultSectionSize(), 21);
    }

    const auto *top = page.findChild<QLabel *>(QStringLiteral("top"));
    QVERIFY(top);
    // The text is compared character by character, markup and tabs included, so any edit to the
    // label has to be made here too.
    QCOMPARE(top->text(),
        QStringLiteral("<P>&nbsp;&nbsp;Select liveand recording frame rate for each camera.<br>"
                       "\t\t\t\t\t\t\t\t&nbsp;&nbsp;Select pre- and post- recording and length if "
                       "recording on video motion detection.</p>"));
    const auto *group = page.findChild<QGroupBox *>();
    QCOMPARE(group->title(), QStringLiteral("Live and recording settings"));
    QVERIFY(group->isAncestorOf(page.cameraTable()) && group->isAncestorOf(templateTable));
    for (const char *text : { "Select All", "Clear All", "Apply" })
        QVERIFY2(buttonNamed(&page, QString::fromLatin1(text)), text);
    QVERIFY(page.findChild<QLabel *>()); // at least the top text
    // This label is looked up by its text, so every label of the page is tried and one match is
    // enough.
    bool applyLabel = false;
    for (const QLabel *label : page.findChildren<QLabel *>())
        applyLabel |= label->text() == QLatin1String("Apply template on selected cameras:");
    QVERIFY(applyLabel);
}

// The rows are those that reading each camera's records on its own gives: in the cameras' order,
// not the order of the list of all records, without the record of a channel the page does not
// list, none for a camera without a record, each with every byte of its record.
void TestCStorageInfo::rowsMatchTheReadsOfEachCamera_data()
{
    addRowsOfEachCamera(PageCameras::All);
}

void TestCStorageInfo::rowsMatchTheReadsOfEachCamera()
{
    QFETCH(QString, camera);
    QFETCH(QStringList, names);
    const QList<Row> expected = shuffledRowsReadPerChannel(camera);
    // A failed check inside the helper only returns from the helper. Without this test the
    // comparison would go on with an incomplete list.
    if (QTest::currentTestFailed())
        return;
    // The expected rows are themselves checked against the names of the data row first, so a
    // mistake in the helper cannot pass as agreement with the page.
    QCOMPARE(namesOf(expected), names);

    CStorageInfo page;
    QCOMPARE(pageRows(page.model()), expected);
}

void TestCStorageInfo::noChannelsOrSchedules()
{
    CSystemInfo *db = fx().db();
    const DT_SCHEDULES_INFO all[]
        = { schedule(QStringLiteral(DT_SCHEDULE_ALWAYS)), schedule(QStringLiteral("Night")) };
    // Both schedules go in one call, and 0 means success. The storage records are not touched,
    // which is why the first page still has two rows.
    QCOMPARE(db->SetSchedulesInfo(DT_REQ_SCHEDULE_DELETE, all, 2), 0);
    {
        CStorageInfo page;
        QCOMPARE(page.delegate()->scheduleList(), QStringList { "Edit" });
        QCOMPARE(page.model()->count(), 2);
        // The rows keep the schedule their records embed.
        QCOMPARE(columnTexts(page.model(), 3), (QStringList { "ALWAYS", "Night" }));
    }
    // Set only after the first page has been read and destroyed. The next page gets no channels
    // and therefore no rows, even though the records are still stored.
    QVERIFY(fx().failReads(QStringLiteral("channels")));
    CStorageInfo page;
    QCOMPARE(page.model()->count(), 0);
    // Selecting and applying must cope with an empty model and must not create rows.
    page.SelectSAllItem();
    page.ApplySItem();
    QCOMPARE(page.model()->count(), 0);
}

void TestCStorageInfo::applyCopiesTheTemplateIntoCheckedRows_data()
{
    QTest::addColumn<QString>("choice"); // "none", "all", "second", "cleared"
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("schedule"); // chosen in the template; empty: as the mode leaves it
    QTest::addColumn<QString>("rowSchedule"); // what the applied rows show
    QTest::newRow("Select All, timer on Night, pre-recording 5 s")
        << "all" << int(DT_RECORD_MODE_SCHEDULE) << "Night"
        << "Night";
    // With no schedule chosen, motion mode keeps "ALWAYS", and that is what the second row
    // receives.
    QTest::newRow("second row, motion on ALWAYS")
        << "second" << int(DT_RECORD_MODE_MOTION) << QString() << "ALWAYS";
    QTest::newRow("Select All, never")
        << "all" << int(DT_RECORD_MODE_NEVER) << QString() << QString();
    // No row is applied here, so the expected row schedule is never compared and stays empty.
    QTest::newRow("no box on") << "none" << int(DT_RECORD_MODE_SCHEDULE) << "Night" << QString();
    QTest::newRow("Select All, then Clear All")
        << "cleared" << int(DT_RECORD_MODE_SCHEDULE) << "Night" << QString();
}

void TestCStorageInfo::applyCopiesTheTemplateIntoCheckedRows()
{
    QFETCH(QString, choice);
    QFETCH(int, mode);
    QFETCH(QString, schedule);
    QFETCH(QString, rowSchedule);
    CStorageInfo page;
    CVRModel *model = page.model();
    CStorageModel *row = page.templateRow();
    // The mode value doubles as the combo box index, so the entries must stay in the order of the
    // DT_RECORD_MODE values.
    row->modeEditor()->setCurrentIndex(mode);
    // Chosen after the mode, since the mode brings a schedule of its own that this choice has to
    // replace.
    if (!schedule.isEmpty())
        row->scheduleEditor()->setCurrentIndex(row->scheduleEditor()->findText(schedule));
    // Relies on the numeric order of the modes. For a mode below motion the template's
    // pre-recording is left alone, and the rows are expected to get it off with 3 seconds.
    if (mode >= DT_RECORD_MODE_MOTION) {
        row->preBox()->setChecked(true);
        row->preEdit()->setText(QStringLiteral("5"));
    }
    if (choice == QLatin1String("all") || choice == QLatin1String("cleared"))
        QTest::mouseClick(buttonNamed(&page, QStringLiteral("Select All")), Qt::LeftButton);
    if (choice == QLatin1String("cleared"))
        QTest::mouseClick(buttonNamed(&page, QStringLiteral("Clear All")), Qt::LeftButton);
    if (choice == QLatin1String("second"))
        QVERIFY(model->setData(model->index(1, 0), Qt::Checked, Qt::CheckStateRole));
    // Created after the selection clicks, so that only the reset caused by Apply is counted.
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    QTest::mouseClick(buttonNamed(&page, QStringLiteral("Apply")), Qt::LeftButton);
    QCOMPARE(reset.count(), 1); // also when no row took anything

    // What each row shows when the template is not applied, indexed by row: Cam 1 records on
    // motion with 5 seconds before, Cam 2 on a timer with 10 seconds after.
    const int storedMode[] = { DT_RECORD_MODE_MOTION, DT_RECORD_MODE_SCHEDULE };
    const QString storedSchedule[] = { QStringLiteral("ALWAYS"), QStringLiteral("Night") };
    const bool storedPre[] = { true, false };
    const int storedPreSeconds[] = { 5, 3 };
    const bool storedPost[] = { false, true };
    const int storedPostSeconds[] = { 3, 10 };
    for (int index = 0; index < 2; ++index) {
        const VR_Camera_Info *info = model->item(index);
        const bool applied
            = choice == QLatin1String("all") || (choice == QLatin1String("second") && index == 1);
        // Apply leaves the mark on, so a row that took the template is still selected afterwards.
        QCOMPARE(info->apply, applied);
        QCOMPARE(info->mode, applied ? mode : storedMode[index]);
        QCOMPARE(info->schedule, applied ? rowSchedule : storedSchedule[index]);
        QCOMPARE(info->preRecord, applied ? mode >= DT_RECORD_MODE_MOTION : storedPre[index]);
        // With "all" and timer mode, row 1 goes from 3 to 5 seconds. With "all" and never, row 0
        // goes from 5 back to the template's 3.
        QCOMPARE(info->preSeconds,
            applied ? (mode >= DT_RECORD_MODE_MOTION ? 5 : 3) : storedPreSeconds[index]);
        // The test never touches the template's post-recording, so applied rows take its defaults:
        // row 1 changes from on with 10 seconds to off with 3.
        QCOMPARE(info->postRecord, applied ? false : storedPost[index]);
        QCOMPARE(info->postSeconds, applied ? 3 : storedPostSeconds[index]);
        // The stored record is left for the wizard's Finish.
        const DT_STORAGE_INFO stored = storageOf(index + 1);
        QVERIFY(std::memcmp(&info->info, &stored, sizeof stored) == 0);
    }
}

void TestCStorageInfo::appliedSecondsLieWithinRange_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("left"); // the field left with Tab, else Apply clicked at once
    QTest::addColumn<int>("applied");
    // The cases sit on and around both limits: 2 is raised to 3, 255 passes unchanged, 300 is
    // lowered to 255, and an empty field counts as the minimum.
    const struct
    {
        const char *typed;
        int applied;
    } cases[] = { { "", 3 }, { "0", 3 }, { "2", 3 }, { "3", 3 }, { "200", 200 }, { "255", 255 },
        { "300", 255 }, { "999", 255 } };
    // Every typed value is run twice, which makes 16 data rows from the 8 cases.
    for (const auto &c : cases) {
        QTest::addRow("\"%s\", left", c.typed) << c.typed << true << c.applied;
        QTest::addRow("\"%s\", still in the field", c.typed) << c.typed << false << c.applied;
    }
}

// Whatever the template's seconds fields hold when Apply is clicked, the rows take 3..255.
void TestCStorageInfo::appliedSecondsLieWithinRange()
{
    QFETCH(QString, typed);
    QFETCH(bool, left);
    QFETCH(int, applied);
    CStorageInfo page;
    page.resize(900, 500);
    page.show();
    // Focus and the key events below need an active window.
    QVERIFY(QTest::qWaitForWindowActive(&page));
    CStorageModel *row = page.templateRow();
    // The boxes come first, because the seconds field of an unchecked box is disabled and could
    // not take focus.
    row->preBox()->setChecked(true);
    row->postBox()->setChecked(true);
    for (QLineEdit *edit : { row->preEdit(), row->postEdit() }) {
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        // The default "3" has to go first, or typing 200 would give "3200". Backspace is sent
        // separately so that the empty case really empties the field.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, typed);
        if (left)
            QTest::keyClick(edit, Qt::Key_Tab);
    }
    // The slots are called directly because a click could move the focus. Without Tab, the
    // post-recording field is still being edited when the template is applied.
    page.SelectSAllItem();
    page.ApplySItem();
    for (int index = 0; index < page.model()->count(); ++index) {
        QCOMPARE(page.model()->item(index)->preSeconds, applied);
        QCOMPARE(page.model()->item(index)->postSeconds, applied);
    }
}

// Each "Edit" of a camera row opens an editor of its own for that camera, modal and not waited
// for; they stay children of the page until it dies.
void TestCStorageInfo::showScheduleOpensAnEditorWithoutWaiting()
{
    CStorageInfo page;
    page.show();
    // Cam 3 exists but has no storage record, so it has no row to edit and is treated like an
    // unknown name.
    page.showSchedule(QStringLiteral("Cam 3")); // no row
    page.showSchedule(QStringLiteral("nobody"));
    QVERIFY(page.findChildren<CGaldris *>().isEmpty());
    QVERIFY(!page.lastScheduleEditor());

    // The delegate asks for it when "Edit" is chosen in a row's schedule.
    emit page.delegate()->showSchedule(QStringLiteral("Cam 2"));
    QList<CGaldris *> editors = page.findChildren<CGaldris *>();
    QCOMPARE(editors.size(), 1);
    CGaldris *editor = editors.first();
    QCOMPARE(page.lastScheduleEditor(), editor);
    QVERIFY(editor->isModal());
    QVERIFY(editor->isVisible());
    QCOMPARE(QApplication::activeModalWidget(), editor);
    const QString camera = editor->findChild<QLabel *>(QStringLiteral("cameraLabel"))->text();
    // The label has to show the row's recording mode as well as its name, and Cam 2 is the one on
    // a timer.
    QVERIFY2(camera.contains(QLatin1String("Cam 2")) && camera.contains(QLatin1String("Timer")),
        qPrintable(camera));
    QCOMPARE(
        editor->findChild<QListWidget *>(QStringLiteral("scheduleList"))->currentItem()->text(),
        QStringLiteral("Night"));
    editor->close();
    page.showSchedule(QStringLiteral("Cam 1"));
    // The closed editor still counts, so a second request adds a new child and does not reuse the
    // first.
    QCOMPARE(page.findChildren<CGaldris *>().size(), 2);
    QVERIFY(page.lastScheduleEditor() != editor);
    page.lastScheduleEditor()->close();
}

void TestCStorageInfo::scheduleChangeReloadsThePage_data()
{
    QTest::addColumn<bool>("fromTemplate"); // else from a camera row
    QTest::newRow("camera row") << false;
    QTest::newRow("template row") << true;
}

// A schedule added in either editor reaches the template's and the rows' schedule lists, and the
// rows are read again in one model reset: edits not saved are gone, the template is back to its
// defaults.
void TestCStorageInfo::scheduleChangeReloadsThePage()
{
    QFETCH(bool, fromTemplate);
    CStorageInfo page;
    page.show();
    // Unsaved edits in a row and in the template, made so that the reload has something to
    // discard.
    page.model()->item(0)->mode = DT_RECORD_MODE_NEVER;
    page.model()->item(0)->schedule.clear();
    page.SelectSAllItem();
    CStorageModel *row = page.templateRow();
    row->modeEditor()->setCurrentIndex(DT_RECORD_MODE_SCHEDULE);
    // Index 2 is "Night", since "Edit" comes before the schedules.
    row->scheduleEditor()->setCurrentIndex(2);
    row->preBox()->setChecked(true);
    const CVRDelegate *delegate = page.delegate();

    QSignalSpy reset(page.model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(page.model(), &QAbstractItemModel::rowsInserted);
    // Installed before any editor opens: the template route blocks inside setCurrentIndex until
    // the editor closes, so nothing after that call could answer it.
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
        row->scheduleEditor()->setCurrentIndex(0); // "Edit": waits for the editor
    else
        page.showSchedule(QStringLiteral("Cam 1"));
    // From a camera row the call returns with the editor still open, so the test has to wait for
    // the answer and then for the modal window to go.
    QVERIFY(responder().waitUntilAnswered());
    QTRY_VERIFY(!QApplication::activeModalWidget());

    const QStringList schedules { "Edit", "ALWAYS", "Night", "Weekend" };
    // The reload must update the existing delegate and not replace it, so the pointer stays the
    // same while its list grows.
    QCOMPARE(page.delegate(), delegate);
    QCOMPARE(page.delegate()->scheduleList(), schedules);
    QStringList templateSchedules;
    for (int index = 0; index < row->scheduleEditor()->count(); ++index)
        templateSchedules << row->scheduleEditor()->itemText(index);
    QCOMPARE(templateSchedules, schedules);
    QCOMPARE(columnTexts(page.model(), 1), (QStringList { "Cam 1", "Cam 2" }));
    QCOMPARE(page.model()->item(0)->mode, int(DT_RECORD_MODE_MOTION));
    QCOMPARE(page.model()->item(0)->schedule, QStringLiteral("ALWAYS"));
    QVERIFY(!page.model()->item(0)->apply);
    // The rows are swapped inside the single reset. Filling them in afterwards would show up as
    // rowsInserted.
    QCOMPARE(reset.count(), 1);
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(row->modeEditor()->currentIndex(), int(DT_RECORD_MODE_MOTION));
    QCOMPARE(row->schedule(), QStringLiteral("ALWAYS"));
    QVERIFY(!row->preBox()->isChecked());
    QVERIFY(!row->preEdit()->isEnabled());
    QCOMPARE(row->preEdit()->text(), QStringLiteral("3"));
}

// The page as the wizard shows it, with the console's style sheet and a row's schedule editor
// open in its cell.
void TestCStorageInfo::screenshot()
{
    // Created before the page and kept until the end of the test, so the style is in place when
    // the page is built and drawn.
    ConsoleStyle style;
    QVERIFY(style.isValid());
    CStorageInfo page;
    page.resize(900, 470);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Writing to the item directly tells the view nothing, so refresh() has to follow before the
    // mark can appear.
    page.model()->item(1)->apply = true;
    page.model()->refresh();
    page.cameraTable()->openPersistentEditor(page.model()->index(1, 3));
    // Runs the event loop briefly so that the newly opened editor is laid out and painted before
    // the picture is taken.
    QTest::qWait(50);
    QVERIFY(saveScreenshot(&page, QStringLiteral("wizard-recording-page.png")));
}

ORVANE_TEST_MAIN(TestCStorageInfo)
#include "tst_cstorageinfo.moc"
