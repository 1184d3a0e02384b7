// The wizard's recording template row on a real database (SQLite in a fresh data root): its
// defaults, how mode and boxes enable the editors (an event mode keeps the schedule chosen), the
// seconds fields, which end within 3..255 when they are left, and the schedule editor it waits
// for on "Edit", also when the page reloads the row while that editor is open.

#include "cameras/cstoragemodel.h"
#include "celleditor.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "modalresponder.h"
#include "templaterowfixture.h"
#include "testdatabase.h"
#include "testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <memory>

class TestCStorageModel : public QObject, protected TemplateRowFixture<CStorageModel>
{
    Q_OBJECT
private slots:
    void init() { TemplateRowFixture::init(); }
    void cleanup() { TemplateRowFixture::cleanup(); }

    void rowLayoutAndDefaults();
    void noSchedules();
    void modeAndBoxesEnableTheEditors_data();
    void modeAndBoxesEnableTheEditors();
    void secondsEndWithinRangeWhenLeft_data();
    void secondsEndWithinRangeWhenLeft();
    void editOpensTheScheduleEditorAndShowsTheEarlierSchedule();
    void reloadWhileTheEditorIsOpen();

private:
    void makeRow()
    {
        m_row = std::make_unique<CStorageModel>(QString(), "Template->", m_table.get());
    }
};

void TestCStorageModel::rowLayoutAndDefaults()
{
    m_table->setRowCount(1); // the row goes below what the table holds
    QWidget parent;
    m_row = std::make_unique<CStorageModel>(QString(), "Template->", m_table.get(), &parent);
    QCOMPARE(m_row->parent(), &parent);
    m_row->setParent(nullptr); // the fixture owns it
    QVERIFY(m_row->key().isEmpty());
    checkRowCellsAndDefaults();
    QCOMPARE(m_row->modeEditor()->styleSheet(), QString("QComboBox{border-radius:0;}"));
    QCOMPARE(m_row->scheduleEditor()->styleSheet(), QString("QComboBox{border-radius:0;}"));
}

// With no schedule stored the combo holds only "Edit", shows nothing, opens nothing, and the
// event modes select nothing.
void TestCStorageModel::noSchedules()
{
    CSystemInfo *db = m_db->info();
    DT_SCHEDULES_INFO filter {};
    QList<DT_SCHEDULES_INFO> all;
    if (DT_SCHEDULES_INFO_LIST *list
        = db->GetSchedulesInfo(DT_REQ_SCHEDULE_GET_ALL, &filter, 0, false)) {
        for (int i = 0; i < list->count; ++i)
            all << list->items[i];
        db->ReleaseSchedulesInfoList(list);
    }
    QCOMPARE(all.size(), 2);
    QCOMPARE(db->SetSchedulesInfo(DT_REQ_SCHEDULE_DELETE, all.constData(), int(all.size())), 0);

    TestSupport::ModalResponder responder;
    makeRow();
    QCOMPARE(itemsOf(m_row->scheduleEditor()), QStringList({ "Edit" }));
    QCOMPARE(m_row->scheduleEditor()->currentIndex(), -1);
    m_row->scheduleEditor()->setCurrentIndex(0);
    QTest::qWait(50);
    QVERIFY(responder.seen().isEmpty());
    m_row->modeEditor()->setCurrentIndex(DT_RECORD_MODE_SCHEDULE);
    QCOMPARE(m_row->scheduleEditor()->currentIndex(), -1);
    m_row->modeEditor()->setCurrentIndex(DT_RECORD_MODE_NEVER);
    m_row->modeEditor()->setCurrentIndex(DT_RECORD_MODE_MOTION);
    QCOMPARE(m_row->scheduleEditor()->currentIndex(), -1);
    QCOMPARE(responder.unexpected(), 0);
}

void TestCStorageModel::modeAndBoxesEnableTheEditors_data()
{
    QTest::addColumn<QList<int>>("modes"); // chosen in turn, after choosing "Night"
    QTest::addColumn<QString>("schedule"); // shown at the end
    QTest::newRow("motion to timer keeps the schedule")
        << QList<int> { DT_RECORD_MODE_SCHEDULE } << "Night";
    QTest::newRow("timer to motion keeps it")
        << QList<int> { DT_RECORD_MODE_SCHEDULE, DT_RECORD_MODE_MOTION } << "Night";
    QTest::newRow("never empties it") << QList<int> { DT_RECORD_MODE_NEVER } << "";
    QTest::newRow("always empties it") << QList<int> { DT_RECORD_MODE_ALWAYS } << "";
    QTest::newRow("never, then motion takes the first")
        << QList<int> { DT_RECORD_MODE_NEVER, DT_RECORD_MODE_MOTION } << "ALWAYS";
    QTest::newRow("always, then timer takes the first")
        << QList<int> { DT_RECORD_MODE_ALWAYS, DT_RECORD_MODE_SCHEDULE } << "ALWAYS";
}

void TestCStorageModel::modeAndBoxesEnableTheEditors()
{
    QFETCH(QList<int>, modes);
    QFETCH(QString, schedule);
    makeRow();
    m_row->scheduleEditor()->setCurrentIndex(2);
    QCOMPARE(m_row->schedule(), QString("Night"));
    m_row->preBox()->setChecked(true);
    for (const int mode : modes)
        m_row->modeEditor()->setCurrentIndex(mode);
    QCOMPARE(m_row->schedule(), schedule);

    const bool events = modes.last() >= DT_RECORD_MODE_MOTION;
    QCOMPARE(m_row->scheduleEditor()->isEnabled(), events);
    QCOMPARE(m_row->scheduleEditor()->currentIndex() == -1, !events);
    QCOMPARE(m_row->preBox()->isEnabled(), events);
    QCOMPARE(m_row->postBox()->isEnabled(), events);
    // Each seconds field follows its box while the mode records on events.
    QCOMPARE(m_row->preEdit()->isEnabled(), events);
    QVERIFY(!m_row->postEdit()->isEnabled());
    if (events) {
        m_row->postBox()->setChecked(true);
        QVERIFY(m_row->postEdit()->isEnabled());
        m_row->preBox()->setChecked(false);
        QVERIFY(!m_row->preEdit()->isEnabled());
    }
}

// Typed with the keyboard and left with Tab, as the administrator does: Qt's validator lets ""
// and 256..999 stand without ever reporting the end of the editing, yet the field ends within
// 3..255 and shows what the page applies.
void TestCStorageModel::secondsEndWithinRangeWhenLeft_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << ""
                           << "3";
    QTest::newRow("0") << "0"
                       << "3";
    QTest::newRow("1") << "1"
                       << "3";
    QTest::newRow("2") << "2"
                       << "3";
    QTest::newRow("3") << "3"
                       << "3";
    QTest::newRow("255") << "255"
                         << "255";
    QTest::newRow("256") << "256"
                         << "255";
    QTest::newRow("300") << "300"
                         << "255";
    QTest::newRow("999") << "999"
                         << "255";
    QTest::newRow("1000, its last digit refused") << "1000"
                                                  << "100";
}

void TestCStorageModel::secondsEndWithinRangeWhenLeft()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    makeRow();
    m_row->preBox()->setChecked(true);
    m_row->postBox()->setChecked(true);
    m_table->show();
    QVERIFY(QTest::qWaitForWindowActive(m_table.get()));
    for (QLineEdit *edit : { m_row->preEdit(), m_row->postEdit() }) {
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, typed);
        QTest::keyClick(edit, Qt::Key_Tab);
        QTRY_VERIFY(!edit->hasFocus());
        QCOMPARE(edit->text(), shown);
    }
    QCOMPARE(m_row->preSeconds(), shown.toInt());
    QCOMPARE(m_row->postSeconds(), shown.toInt());
}

// "Edit" waits for the schedule editor in its template form; closed without a change, the
// schedule chosen before shows again and nothing is announced. With a schedule added there the
// row announces it once, after it is stored.
void TestCStorageModel::editOpensTheScheduleEditorAndShowsTheEarlierSchedule()
{
    makeRow();
    m_row->scheduleEditor()->setCurrentIndex(2);
    QSignalSpy changed(m_row.get(), &CStorageModel::upSch);
    TestSupport::ModalResponder responder;
    QString className;
    responder.handleWith([&](QWidget *modal) {
        className = modal->metaObject()->className();
        qobject_cast<QDialog *>(modal)->reject();
    });
    m_row->scheduleEditor()->setCurrentIndex(0);
    QCOMPARE(responder.pending(), 0);
    QCOMPARE(className, QString("CGaldris"));
    QCOMPARE(m_row->schedule(), QString("Night"));
    QCOMPARE(changed.count(), 0);

    int storedWhenSignalled = -1;
    connect(m_row.get(), &CStorageModel::upSch, this,
        [&] { storedWhenSignalled = int(scheduleNames().size()); });
    responder.handleWith(
        [](QWidget *modal) { addScheduleInEditor(modal, QStringLiteral("Weekend")); });
    m_row->scheduleEditor()->setCurrentIndex(0);
    QCOMPARE(responder.pending(), 0);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(storedWhenSignalled, 3);
    QCOMPARE(m_row->schedule(), QString("Night"));
    QCOMPARE(responder.unexpected(), 0);
}

// The page answers upSch by reloading this row while its "Edit" still waits for the editor: the
// combo is refilled under the running handler, which then shows the reloaded default.
void TestCStorageModel::reloadWhileTheEditorIsOpen()
{
    makeRow();
    m_row->modeEditor()->setCurrentIndex(DT_RECORD_MODE_SCHEDULE);
    m_row->scheduleEditor()->setCurrentIndex(2);
    m_row->postBox()->setChecked(true);
    connect(m_row.get(), &CStorageModel::upSch, m_row.get(), &CStorageModel::initInfo);
    TestSupport::ModalResponder responder;
    responder.handleWith(
        [](QWidget *modal) { addScheduleInEditor(modal, QStringLiteral("Weekend")); });
    m_row->scheduleEditor()->setCurrentIndex(0);
    QCOMPARE(responder.pending(), 0);
    QCOMPARE(responder.unexpected(), 0);
    QCOMPARE(
        itemsOf(m_row->scheduleEditor()), QStringList({ "Edit", "ALWAYS", "Night", "Weekend" }));
    QCOMPARE(m_row->mode(), int(DT_RECORD_MODE_MOTION));
    QCOMPARE(m_row->schedule(), QString("ALWAYS"));
    QVERIFY(!m_row->postRecord());
    QVERIFY(!m_row->postEdit()->isEnabled());
}

ORVANE_TEST_MAIN(TestCStorageModel)
#include "tst_cstoragemodel.moc"
