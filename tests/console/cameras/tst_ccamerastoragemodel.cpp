// The camera settings page's row: the stored values in its editors, the mode and schedule editors
// kept consistent, the schedule editor opened on "Edit" (for the camera, or in its template form),
// and every edit reported once the row has loaded.

#include "cameras/ccamerastoragemodel.h"

#include "celleditor.h"
#include "core/qeditbox.h"
#include "core/qpatheditbutton.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "orvanepaths.h"
#include "storagetestcase.h"
#include "testmain.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <memory>

// Each test builds one row in an empty table, changes its editors the way a user would, and reads
// the result back from the same editors. A dialog is modal, so its handler is queued on the
// responder before the index change that opens it.
class TestCCameraStorageModel : public StorageTestCase
{
    Q_OBJECT
private slots:
    void init()
    {
        // The base set-up comes first. The table has columns but no rows, so the row a test builds
        // lands at index 0. This also runs before each data row, so no table is carried over.
        StorageTestCase::init();
        m_table = std::make_unique<QTableWidget>(0, CCameraStorageModel::ColumnCount);
    }
    void cleanup()
    {
        // The row holds a raw pointer to the table, so it goes before the table does.
        m_row.reset();
        m_table.reset();
        StorageTestCase::cleanup();
    }

    void loadsTheStoredValues_data();
    void loadsTheStoredValues();
    void modeSwitchEmptiesAndRefillsTheSchedule();
    void editReturnsToTheEarlierSchedule();
    void scheduleAddedInTheEditorReloadsTheRow();
    void templateNameOpensTheTemplateForm();

private:
    // The fixture keeps ownership: the returned pointer is valid until cleanup or the next call.
    // An empty name becomes "Cam " plus the number, so camera 2 is "Cam 2".
    CCameraStorageModel *makeRow(int camera, const QString &name = QString())
    {
        m_row = std::make_unique<CCameraStorageModel>(cameraKey(camera),
            name.isEmpty() ? QStringLiteral("Cam %1").arg(camera) : name, m_table.get());
        return m_row.get();
    }

    std::unique_ptr<QTableWidget> m_table;
    // Declared after the table so that, with members destroyed in reverse order, the row still
    // goes first if cleanup has not run.
    std::unique_ptr<CCameraStorageModel> m_row;
};

void TestCCameraStorageModel::loadsTheStoredValues_data()
{
    QTest::addColumn<int>("camera");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("schedule");
    QTest::addColumn<bool>("scheduleEnabled");
    QTest::addColumn<QString>("retention");
    QTest::addColumn<QString>("recordFolder");
    // The mode is an index into the mode editor's list: 2 is "Motion detection", 3 is "Timer
    // recording".
    QTest::newRow("motion detection on ALWAYS") << 1 << 2 << "ALWAYS" << true << "7200"
                                                << "rec1";
    QTest::newRow("timer recording on Night") << 2 << 3 << "Night" << true << "2160"
                                              << "rec2";
    // Without a record no mode is selected (-1), yet the schedule editor stays enabled and rests
    // on its first entry, "Edit".
    QTest::newRow("no storage record") << 3 << -1 << "Edit" << true << "0"
                                       << "";
}

void TestCCameraStorageModel::loadsTheStoredValues()
{
    QFETCH(int, camera);
    QFETCH(int, mode);
    QFETCH(QString, schedule);
    QFETCH(bool, scheduleEnabled);
    QFETCH(QString, retention);
    QFETCH(QString, recordFolder);

    CCameraStorageModel *row = makeRow(camera);
    QCOMPARE(m_table->rowCount(), 1);
    QTableWidgetItem *name = m_table->item(0, CCameraStorageModel::NameColumn);
    QCOMPARE(name->text(), QStringLiteral("Cam %1").arg(camera));
    // The key travels in the user role, apart from the displayed name.
    QCOMPARE(name->data(Qt::UserRole).toString(), cameraKey(camera));
    // An exact match: the name cell is neither selectable nor editable.
    QCOMPARE(name->flags(), Qt::ItemIsEnabled);
    QCOMPARE(m_table->cellWidget(0, CCameraStorageModel::RetentionColumn), row->retentionEditor());

    QCOMPARE(itemsOf(row->modeEditor()),
        QStringList({ "Always", "Never", "Motion detection", "Timer recording" }));
    QCOMPARE(itemsOf(row->scheduleEditor()), QStringList({ "Edit", "ALWAYS", "Night" }));
    QCOMPARE(row->modeEditor()->currentIndex(), mode);
    QCOMPARE(row->scheduleEditor()->currentText(), schedule);
    QCOMPARE(row->scheduleEditor()->isEnabled(), scheduleEnabled);
    QCOMPARE(row->retentionEditor()->text(), retention);
    const QString root = Orvane::dataRoot();
    // The stored folder is relative to the data root, so "rec1" is shown as the root plus "/rec1".
    // An empty folder must stay empty and not turn into the bare root.
    QCOMPARE(row->recordPathEditor()->text(),
        recordFolder.isEmpty() ? QString() : root + QLatin1Char('/') + recordFolder);
    // Loading opened no editor (the responder saw nothing) and reported nothing.
    QCOMPARE(responder().seen().size(), 0);
}

void TestCCameraStorageModel::modeSwitchEmptiesAndRefillsTheSchedule()
{
    CCameraStorageModel *row = makeRow(2);
    // The spy is attached after construction, so it counts only what the test itself causes.
    QSignalSpy changed(row, &CCameraStorageModel::textChanged);

    row->modeEditor()->setCurrentIndex(DT_RECORD_MODE_ALWAYS);
    QVERIFY(!row->scheduleEditor()->isEnabled());
    QCOMPARE(row->scheduleEditor()->currentIndex(), -1);
    QCOMPARE(row->lastSchedule(), QString());
    // One mode switch may change more than one editor, so the exact number of reports is left
    // open.
    QVERIFY(changed.count() >= 1);

    changed.clear();
    row->modeEditor()->setCurrentIndex(DT_RECORD_MODE_SCHEDULE);
    QVERIFY(row->scheduleEditor()->isEnabled());
    // The refill selects "ALWAYS", not the "Night" this camera had before the switch. Nor does it
    // land on "Edit" at index 0, which would open the dialog.
    QCOMPARE(row->scheduleEditor()->currentText(), QStringLiteral("ALWAYS"));
    QCOMPARE(row->lastSchedule(), QStringLiteral("ALWAYS"));
    QVERIFY(changed.count() >= 1);
    QCOMPARE(responder().seen().size(), 0);
}

void TestCCameraStorageModel::editReturnsToTheEarlierSchedule()
{
    CCameraStorageModel *row = makeRow(2);
    QSignalSpy changed(row, &CCameraStorageModel::textChanged);
    QString camera;
    // Starts as the opposite of the expected value, so a handler that never ran fails the check.
    bool cameraShown = false;
    responder().handleWith([&](QWidget *modal) {
        auto *label = modal->findChild<QLabel *>(QStringLiteral("cameraLabel"));
        camera = label->text();
        // isHidden() reads the label's own state, whether or not its parents are on screen.
        cameraShown = !label->isHidden();
        qobject_cast<QDialog *>(modal)->reject();
    });
    // Index 0 is "Edit". The call returns only once the handler has rejected the dialog, so the
    // captured values are ready on the next line.
    row->scheduleEditor()->setCurrentIndex(0);
    QCOMPARE(responder().pending(), 0);
    QCOMPARE(responder().seen().size(), 1);
    QCOMPARE(responder().seen().first().className, QStringLiteral("CGaldris"));
    QVERIFY(cameraShown);
    QCOMPARE(camera, QStringLiteral("Camera: Cam 2 (Timer recording)"));
    QCOMPARE(row->scheduleEditor()->currentText(), QStringLiteral("Night"));
    QCOMPARE(row->lastSchedule(), QStringLiteral("Night"));
    // The reselection is the one edit reported.
    QCOMPARE(changed.count(), 1);
}

void TestCCameraStorageModel::scheduleAddedInTheEditorReloadsTheRow()
{
    CCameraStorageModel *row = makeRow(2);
    // An unsaved edit of another cell, which the reload replaces with the stored value.
    row->retentionEditor()->setText(QStringLiteral("60"));
    responder().handleWith(
        [](QWidget *modal) { addScheduleInEditor(modal, QStringLiteral("Weekend")); });
    row->scheduleEditor()->setCurrentIndex(0);
    QCOMPARE(responder().pending(), 0);
    // The new schedule joins the end of the list, but the selection goes back to the stored
    // "Night".
    QCOMPARE(itemsOf(row->scheduleEditor()), QStringList({ "Edit", "ALWAYS", "Night", "Weekend" }));
    QCOMPARE(row->scheduleEditor()->currentText(), QStringLiteral("Night"));
    QCOMPARE(row->retentionEditor()->text(), QStringLiteral("2160"));
}

void TestCCameraStorageModel::templateNameOpensTheTemplateForm()
{
    // The name alone asks for the template form here: the key is still that of camera 1, whose
    // "ALWAYS" is selected again afterwards.
    CCameraStorageModel *row = makeRow(1, QStringLiteral("Template->"));
    bool cameraShown = true;
    responder().handleWith([&](QWidget *modal) {
        cameraShown = !modal->findChild<QLabel *>(QStringLiteral("cameraLabel"))->isHidden();
        qobject_cast<QDialog *>(modal)->reject();
    });
    row->scheduleEditor()->setCurrentIndex(0);
    QCOMPARE(responder().pending(), 0);
    QVERIFY(!cameraShown);
    QCOMPARE(row->scheduleEditor()->currentText(), QStringLiteral("ALWAYS"));
}

// The moc include below is needed because the Q_OBJECT class is defined in this source file and
// not in a header.
ORVANE_TEST_MAIN(TestCCameraStorageModel)
#include "tst_ccamerastoragemodel.moc"
