// The recording settings page: the mode buttons, schedule and seconds as loaded from the storage
// record, the rules while editing, and the storage record it hands to the dialog.

#include "cameras/crecordproperties.h"

#include "cgaldris.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "storagetestcase.h"
#include "testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cstring>

namespace {

QByteArray bytesOfRecord(const DT_STORAGE_INFO &record)
{
    return QByteArray(reinterpret_cast<const char *>(&record), sizeof record);
}

} // namespace

class TestCRecordProperties : public StorageTestCase
{
    Q_OBJECT
private slots:
    void init() { StorageTestCase::init(); }
    void cleanup() { StorageTestCase::cleanup(); }

    void loadShowsTheStoredMode_data();
    void loadShowsTheStoredMode();
    void conditionalWithoutStoredScheduleTakesTheFirst();
    void getInfoWritesTheEditedFields_data();
    void getInfoWritesTheEditedFields();
    void secondsEndWithinTheRange_data();
    void secondsEndWithinTheRange();
    void editOpensTheScheduleEditorForTheCamera();
};

// Cam 1 stored with each mode (its schedule "ALWAYS", pre-recording on).
void TestCRecordProperties::loadShowsTheStoredMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("checked"); // the two buttons checked
    QTest::addColumn<bool>("conditional"); // group and schedule choice enabled
    QTest::newRow("always") << 0 << "Always+Motion detection" << false;
    QTest::newRow("never") << 1 << "Never+Motion detection" << false;
    QTest::newRow("motion") << 2 << "Conditionally+Motion detection" << true;
    QTest::newRow("timer") << 3 << "Conditionally+Timer recording" << true;
}

void TestCRecordProperties::loadShowsTheStoredMode()
{
    QFETCH(int, mode);
    QFETCH(QString, checked);
    QFETCH(bool, conditional);
    DT_STORAGE_INFO stored = storageOf(1);
    stored.recordMode = mode;
    storeStorage(stored);

    CRecordProperties page;
    page.showInfo(QStringLiteral("Cam 1"));
    QStringList on;
    for (QRadioButton *button : page.findChildren<QRadioButton *>()) {
        if (button->isChecked())
            on << button->text();
    }
    QCOMPARE(on.join(QLatin1Char('+')), checked);
    QCOMPARE(page.conditionalGroup()->isEnabled(), conditional);
    QCOMPARE(page.scheduleBox()->isEnabled(), conditional);
    QCOMPARE(page.scheduleBox()->currentText(), QStringLiteral("ALWAYS"));
    QCOMPARE(page.scheduleBox()->itemText(0), QStringLiteral("Edit"));
    QCOMPARE(page.scheduleBox()->count(), 3);
    QVERIFY(page.preRecordBox()->isChecked());
    // The fields' own state: inside the group they are off while the group is.
    QVERIFY(page.preRecordSeconds()->isEnabledTo(page.conditionalGroup()));
    QVERIFY(!page.postRecordBox()->isChecked());
    QVERIFY(!page.postRecordSeconds()->isEnabledTo(page.conditionalGroup()));
    QCOMPARE(page.preRecordSeconds()->text(), QStringLiteral("5"));
    QCOMPARE(page.postRecordSeconds()->text(), QStringLiteral("3"));
    QCOMPARE(responder().seen().size(), 0);
}

void TestCRecordProperties::conditionalWithoutStoredScheduleTakesTheFirst()
{
    DT_STORAGE_INFO stored = storageOf(1);
    stored.recordMode = DT_RECORD_MODE_ALWAYS;
    std::memset(&stored.schedule, 0, sizeof stored.schedule);
    storeStorage(stored);

    CRecordProperties page;
    page.showInfo(QStringLiteral("Cam 1"));
    QCOMPARE(page.scheduleBox()->currentIndex(), -1);
    QVERIFY(!page.conditionalGroup()->isEnabled());
    page.conditionalButton()->click();
    QVERIFY(page.conditionalGroup()->isEnabled());
    QVERIFY(page.scheduleBox()->isEnabled());
    QCOMPARE(page.scheduleBox()->currentIndex(), 1);
    // Back to "Never": the schedule choice is off again.
    page.neverButton()->click();
    QVERIFY(!page.conditionalGroup()->isEnabled());
    QVERIFY(!page.scheduleBox()->isEnabled());
    QCOMPARE(responder().seen().size(), 0);
}

// Cam 2 (timer recording on "Night") edited, then handed out: the edited fields change, every
// other byte is the stored one.
void TestCRecordProperties::getInfoWritesTheEditedFields_data()
{
    QTest::addColumn<QString>("button"); // the mode button clicked
    QTest::addColumn<QString>("schedule"); // the item chosen, "" for none, "Edit" for item 0
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("stored"); // the embedded schedule handed out, "" all zero
    QTest::newRow("always with Night zeroes the schedule") << "Always"
                                                           << "Night" << 0 << "";
    QTest::newRow("never with ALWAYS zeroes the schedule") << "Never"
                                                           << "ALWAYS" << 1 << "";
    QTest::newRow("timer with ALWAYS takes the ALWAYS record") << "Timer recording"
                                                               << "ALWAYS" << 3 << "ALWAYS";
    QTest::newRow("motion with Edit keeps the loaded schedule") << "Motion detection"
                                                                << "Edit" << 2 << "Night";
    QTest::newRow("always with Edit keeps the loaded schedule") << "Always"
                                                                << "Edit" << 0 << "Night";
}

void TestCRecordProperties::getInfoWritesTheEditedFields()
{
    QFETCH(QString, button);
    QFETCH(QString, schedule);
    QFETCH(int, mode);
    QFETCH(QString, stored);

    CRecordProperties page;
    page.showInfo(QStringLiteral("Cam 2"));
    // Pre- and post-recording first: with "Always" or "Never" their group is off.
    page.preRecordBox()->click();
    page.preRecordSeconds()->setText(QStringLiteral("17"));
    page.postRecordSeconds()->setText(QStringLiteral("200"));
    for (QRadioButton *radio : page.findChildren<QRadioButton *>()) {
        if (radio->text() == button)
            radio->click();
    }
    if (schedule == QLatin1String("Edit")) {
        // Item 0 opens the schedule editor; closed without a change, the page stays as it was.
        responder().pressButton(QStringLiteral("Cancel"));
        page.scheduleBox()->setCurrentIndex(0);
        QCOMPARE(responder().seen().size(), 1);
    } else {
        page.scheduleBox()->setCurrentText(schedule);
        QCOMPARE(page.scheduleBox()->currentText(), schedule);
    }

    DT_STORAGE_INFO out;
    std::memset(&out, 0xEE, sizeof out);
    page.getInfo(&out);
    DT_STORAGE_INFO expected = storageOf(2);
    expected.recordMode = mode;
    expected.preRecord = 1;
    expected.preRecordSeconds = 17;
    expected.postRecordSeconds = 200;
    if (stored.isEmpty())
        std::memset(&expected.schedule, 0, sizeof expected.schedule);
    else
        expected.schedule = this->schedule(stored);
    QCOMPARE(bytesOfRecord(out), bytesOfRecord(expected));
}

// Seconds typed and left: by finishing the edit, or by moving the focus away with a text the
// validator holds back. The page shows and hands out a value within 3..255.
void TestCRecordProperties::secondsEndWithinTheRange_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("pressEnter");
    QTest::addColumn<int>("seconds");
    QTest::newRow("2, enter") << "2" << true << 3;
    QTest::newRow("2, focus left") << "2" << false << 3;
    QTest::newRow("empty, focus left") << "" << false << 3;
    QTest::newRow("300, focus left") << "300" << false << 255;
    QTest::newRow("999, enter") << "999" << true << 255;
    QTest::newRow("255, focus left") << "255" << false << 255;
    QTest::newRow("40, enter") << "40" << true << 40;
}

void TestCRecordProperties::secondsEndWithinTheRange()
{
    QFETCH(QString, typed);
    QFETCH(bool, pressEnter);
    QFETCH(int, seconds);

    CRecordProperties page;
    page.showInfo(QStringLiteral("Cam 2"));
    page.show();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    QLineEdit *field = page.postRecordSeconds();
    QVERIFY(field->isEnabled());
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, typed);
    QCOMPARE(field->text(), typed);
    if (pressEnter)
        QTest::keyClick(field, Qt::Key_Return);
    page.preRecordBox()->setFocus();
    QTRY_VERIFY(!field->hasFocus());
    QCOMPARE(field->text(), QString::number(seconds));

    DT_STORAGE_INFO out {};
    page.getInfo(&out);
    QCOMPARE(out.postRecordSeconds, seconds);
}

// "Edit" opens the schedule editor with the camera, its stored schedule and the mode of the
// checked button; a schedule added there reloads the page, which lists it.
void TestCRecordProperties::editOpensTheScheduleEditorForTheCamera()
{
    CRecordProperties page;
    page.showInfo(QStringLiteral("Cam 2"));
    page.motionButton()->click();
    QString camera;
    QString selected;
    responder().handleWith([&](QWidget *modal) {
        QVERIFY(qobject_cast<CGaldris *>(modal));
        camera = modal->findChild<QLabel *>(QStringLiteral("cameraLabel"))->text();
        if (QListWidgetItem *item
            = modal->findChild<QListWidget *>(QStringLiteral("scheduleList"))->currentItem())
            selected = item->text();
        QTest::mouseClick(
            modal->findChild<QPushButton *>(QStringLiteral("newButton")), Qt::LeftButton);
        modal->findChild<QLineEdit *>(QStringLiteral("nameEdit"))
            ->setText(QStringLiteral("Weekend"));
        QTest::mouseClick(
            modal->findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton);
    });
    page.scheduleBox()->setCurrentIndex(0);
    QVERIFY2(camera.contains(QLatin1String("Cam 2")) && camera.contains(QLatin1String("Motion")),
        qPrintable(camera));
    QCOMPARE(selected, QStringLiteral("Night"));
    // Reloaded from the database: the new schedule is listed, the stored one selected again.
    QCOMPARE(page.scheduleBox()->count(), 4);
    QVERIFY(page.scheduleBox()->findText(QStringLiteral("Weekend")) > 0);
    QCOMPARE(page.scheduleBox()->currentText(), QStringLiteral("Night"));
}

ORVANE_TEST_MAIN(TestCRecordProperties)
#include "tst_crecordproperties.moc"
