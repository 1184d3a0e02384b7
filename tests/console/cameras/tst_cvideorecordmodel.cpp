// The recording template row on a real database (SQLite in a fresh data root): the schedules it
// lists, its defaults, how mode and boxes enable the editors, the seconds rule (also for a field
// left empty) and the schedule editor it opens from "Edit".

#include "cameras/cvideorecordmodel.h"
#include "cameras/ramodel.h"
#include "cameras/vrmodel.h"
#include "celleditor.h"
#include "core/tarvexglobals.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "modalresponder.h"
#include "templaterowfixture.h"
#include "testdatabase.h"
#include "testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <cstring>
#include <memory>

// Drives one template row, placed in a bare table, through its editors and getters, without the
// page that normally holds it. The row reads the stored schedules when it is built and again on
// initInfo; the mode decides which editors are enabled, and the getters give the values to apply.
// Choosing "Edit" runs the schedule editor inside the index change, so a responder has to be ready
// beforehand. Tests that alter the stored schedules do so before building or reloading the row.
// The last test only draws a picture.
class TestVideoRecordModel : public QObject, protected TemplateRowFixture<CVideoRecordModel>
{
    Q_OBJECT
private slots:
    // Qt Test finds init and cleanup by name among the test object's slots. The fixture is a class
    // template, which cannot carry Q_OBJECT, so these slots forward to it.
    void init() { TemplateRowFixture::init(); }
    void cleanup() { TemplateRowFixture::cleanup(); }

    void rowLayoutAndDefaults()
    {
        m_table->setRowCount(1); // the row goes below what the table holds
        makeRow();
        checkRowCellsAndDefaults();
    }

    void modeAndBoxesEnableTheEditors()
    {
        makeRow();
        m_row->preBox()->setChecked(true);
        // A seconds field needs both an event mode and its own box. A new row starts on Motion, so
        // ticking the box is enough.
        QVERIFY(m_row->preEdit()->isEnabled());
        QVERIFY(!m_row->postEdit()->isEnabled());

        m_row->modeEditor()->setCurrentIndex(DT_RECORD_MODE_NEVER);
        QVERIFY(!m_row->scheduleEditor()->isEnabled());
        // Index -1 rather than 0, because index 0 is "Edit" and selecting it would open the
        // editor.
        QCOMPARE(m_row->scheduleEditor()->currentIndex(), -1);
        QCOMPARE(m_row->schedule(), QString());
        const QList<QWidget *> gated { m_row->preBox(), m_row->postBox(), m_row->preEdit(),
            m_row->postEdit() };
        for (QWidget *w : gated)
            QVERIFY(!w->isEnabled());

        // Motion and Timer select the first schedule, not the one chosen before.
        m_row->modeEditor()->setCurrentIndex(DT_RECORD_MODE_MOTION);
        QCOMPARE(m_row->scheduleEditor()->currentIndex(), 1);
        QVERIFY(m_row->preBox()->isEnabled() && m_row->postBox()->isEnabled());
        // The pre-recording tick survived while the box was disabled, so its field comes back
        // without a new click; the post field stays off because its box was never ticked.
        QVERIFY(m_row->preEdit()->isEnabled());
        QVERIFY(!m_row->postEdit()->isEnabled());
        m_row->scheduleEditor()->setCurrentIndex(2);
        QCOMPARE(m_row->schedule(), QString("Night"));
        m_row->modeEditor()->setCurrentIndex(DT_RECORD_MODE_SCHEDULE);
        // Even a change from one event mode to the other drops "Night" for the first schedule, so
        // code that sets both must set the mode first.
        QCOMPARE(m_row->schedule(), QString("ALWAYS"));

        m_row->postBox()->setChecked(true);
        QVERIFY(m_row->postEdit()->isEnabled());
        m_row->preBox()->setChecked(false);
        QVERIFY(!m_row->preEdit()->isEnabled());
    }

    // Leaving a seconds field with 2 or less sets 3.
    void textCheck_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::newRow("0") << "0"
                           << "3";
        QTest::newRow("2") << "2"
                           << "3";
        // Text that is not a number is treated like a value that is too low.
        QTest::newRow("abc") << "abc"
                             << "3";
        QTest::newRow("empty") << ""
                               << "3";
        QTest::newRow("4") << "4"
                           << "4";
        QTest::newRow("255") << "255"
                             << "255";
    }
    void textCheck()
    {
        QFETCH(QString, typed);
        QFETCH(QString, result);
        makeRow();
        for (QLineEdit *edit : { m_row->preEdit(), m_row->postEdit() }) {
            edit->setText(typed);
            // setText neither passes the validator nor signals the end of editing, so the signal
            // is sent by hand to run the row's check. This also works for the post field, which is
            // disabled here.
            emit edit->editingFinished();
            QCOMPARE(edit->text(), result);
        }
        QCOMPARE(m_row->preSeconds(), result.toInt());
        QCOMPARE(m_row->postSeconds(), result.toInt());
    }

    // A field emptied by the keyboard never finishes editing under its validator, so nothing
    // checks it there: what the page applies still lies between 3 and 255.
    void emptiedFieldStillGivesThreeSeconds()
    {
        makeRow();
        m_row->modeEditor()->setCurrentIndex(DT_RECORD_MODE_MOTION);
        m_row->preBox()->setChecked(true);
        // Focus and key presses need a window on screen, and the field can take focus only once
        // mode and box have enabled it.
        m_table->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_table.get()));
        QLineEdit *edit = m_row->preEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Tab);
        // The field itself stays empty; the 3 comes from preSeconds, which applies the range when
        // it is read.
        QCOMPARE(edit->text(), QString());
        QCOMPARE(m_row->preSeconds(), 3);
        // Over 255 cannot be typed.
        edit->clear();
        QTest::keyClicks(edit, "2567");
        // The limit is checked on the value the row hands out, not on the text left in the field.
        QVERIFY(m_row->preSeconds() <= 255);
    }

    // "Edit" opens the schedule editor; closed without a change, the earlier schedule shows.
    void editOpensTheScheduleEditor()
    {
        makeRow();
        m_row->scheduleEditor()->setCurrentIndex(2);
        QSignalSpy changed(m_row.get(), &CVideoRecordModel::upSch);
        TestSupport::ModalResponder responder;
        QString className;
        // The handler goes in first because setCurrentIndex(0) does not return until the editor
        // has closed.
        responder.handleWith([&](QWidget *modal) {
            className = modal->metaObject()->className();
            qobject_cast<QDialog *>(modal)->reject();
        });
        m_row->scheduleEditor()->setCurrentIndex(0);
        // Nothing left pending straight after the call shows that the row waited for the editor.
        QCOMPARE(responder.pending(), 0);
        QCOMPARE(className, QString("CGaldris"));
        // The combo must not be left on "Edit", or the row would hand out no real schedule and
        // "Edit" could not be chosen again by a change of index.
        QCOMPARE(m_row->schedule(), QString("Night"));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(responder.unexpected(), 0);
    }

    // A schedule added in the editor reaches the page as upSch, once, after it is stored.
    void scheduleAddedInTheEditorIsPassedOn()
    {
        makeRow();
        QSignalSpy changed(m_row.get(), &CVideoRecordModel::upSch);
        // Starting at -1 tells a signal that never came from one that came too early: two
        // schedules exist at first, so 2 would mean before storing and 3 means after.
        int storedWhenSignalled = -1;
        connect(m_row.get(), &CVideoRecordModel::upSch, this,
            [&] { storedWhenSignalled = scheduleNames().size(); });
        TestSupport::ModalResponder responder;
        responder.handleWith(
            [](QWidget *modal) { addScheduleInEditor(modal, QStringLiteral("Weekend")); });
        m_row->scheduleEditor()->setCurrentIndex(0);
        QCOMPARE(responder.pending(), 0);
        QCOMPARE(responder.unexpected(), 0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(storedWhenSignalled, 3);
        QVERIFY(scheduleNames().contains("Weekend"));
    }

    void reloadReadsTheSchedulesAgain()
    {
        makeRow();
        // Mode and box are moved off their defaults first, so that the reload can be seen to reset
        // them. The box can be ticked from code even while it is disabled.
        m_row->modeEditor()->setCurrentIndex(DT_RECORD_MODE_NEVER);
        m_row->postBox()->setChecked(true);
        const DT_SCHEDULES_INFO weekend = scheduleRecord("Weekend");
        // The schedule is written straight to the database, past the row, which learns of it only
        // through initInfo.
        QCOMPARE(m_db->info()->SetSchedulesInfo(301, &weekend, 1), 0);
        m_row->initInfo();
        QCOMPARE(itemsOf(m_row->scheduleEditor()),
            QStringList({ "Edit", "ALWAYS", "Night", "Weekend" }));
        QCOMPARE(m_row->mode(), int(DT_RECORD_MODE_MOTION));
        QCOMPARE(m_row->schedule(), QString("ALWAYS"));
        QVERIFY(!m_row->postRecord());
    }

    // With no schedule stored the combo holds only "Edit", shows nothing and opens nothing.
    void noSchedules()
    {
        CSystemInfo *db = m_db->info();
        DT_SCHEDULES_INFO filter;
        std::memset(&filter, 0, sizeof filter);
        QList<DT_SCHEDULES_INFO> all;
        // The records are copied out because the list must be released before they are used. A
        // null list leaves the copy empty, and the size check below then fails.
        if (DT_SCHEDULES_INFO_LIST *list = db->GetSchedulesInfo(385, &filter, 0, false)) {
            for (int i = 0; i < list->count; ++i)
                all << list->items[i];
            db->ReleaseSchedulesInfoList(list);
        }
        QCOMPARE(all.size(), 2);
        QCOMPARE(db->SetSchedulesInfo(303, all.constData(), int(all.size())), 0);

        TestSupport::ModalResponder responder;
        // The row is built only after the deletion, since it reads the schedules in its
        // constructor.
        makeRow();
        QCOMPARE(itemsOf(m_row->scheduleEditor()), QStringList({ "Edit" }));
        QCOMPARE(m_row->scheduleEditor()->currentIndex(), -1);
        // Going from -1 to 0 is a real change of index, so the row's handler does run and has to
        // decide against opening.
        m_row->scheduleEditor()->setCurrentIndex(0);
        // The short wait gives an editor opened late, from the event loop, time to show up in the
        // responder's list.
        QTest::qWait(50);
        QVERIFY(responder.seen().isEmpty());
        QCOMPARE(responder.unexpected(), 0);
    }

    // The template row above both camera tables with cell editors open, in 21-pixel rows with
    // the console's style sheet: a picture under $ORVANE_SCREENSHOT_DIR when it is set.
    void screenshot()
    {
        const QString folder = qEnvironmentVariable("ORVANE_SCREENSHOT_DIR");
        if (folder.isEmpty())
            QSKIP("ORVANE_SCREENSHOT_DIR is not set");
        QFile css(Tarvex::programFile(QStringLiteral("/Skin/Management/Default.css")));
        QVERIFY(css.open(QIODevice::ReadOnly));
        // The style sheet applies to the whole application, so it is cleared again at the end of
        // the test.
        qApp->setStyleSheet(QString::fromUtf8(css.readAll()));

        CVRModel vr({ "Apply\nTemplate", "Camera Name", "Record on", "Schedule", "Pre-\nrecording",
            "Second(s)", "Post-\nrecording", "Second(s)" });
        CVRDelegate vrDelegate;
        vrDelegate.setScheduleList({ "Edit", "ALWAYS", "Night" });
        for (int i = 0; i < 3; ++i) {
            auto item = std::make_unique<VR_Camera_Info>();
            item->name = QString("cam%1").arg(i + 1);
            // The rows get modes 1, 3 and 2 in turn; the first has no schedule, and only the third
            // has pre-recording on, which is the row whose schedule and seconds editors are opened
            // below.
            item->mode = i == 0 ? 1 : 2 + i % 2;
            item->schedule = i == 0 ? "" : "Night";
            item->preRecord = i == 2;
            vr.insertItem(i, std::move(item));
        }
        CRAModel ra({ "Apply\nTemplate", "Camera", "Recording Path", "Archiving Path",
            "Recording stream", "Retention Time" });
        CRADelegate raDelegate;
        for (int i = 0; i < 3; ++i) {
            auto item = std::make_unique<RA_Camera_Info>();
            item->name = QString("cam%1").arg(i + 1);
            item->recPath = QDir(m_db->dataRoot()).filePath("Record");
            item->arcPath = QDir(m_db->dataRoot()).filePath("Archive");
            item->stream = i;
            // Gives 7200, 3600 and 2400 for the three rows.
            item->retention = 7200 / (i + 1);
            ra.insertItem(i, std::move(item));
        }
        // The page is declared after the models and delegates, so it is destroyed before them. The
        // views do not own what setModel and setItemDelegate are given and must not outlive it.
        QWidget page;
        auto *layout = new QVBoxLayout(&page);
        // The table starts without rows because the template row adds its own below what is there.
        auto *table = new QTableWidget(0, 8, &page);
        table->setHorizontalHeaderLabels({ "", "", "Record on", "Schedule", "Pre-\nrecording",
            "Second(s)", "Post-\nrecording", "Second(s)" });
        table->verticalHeader()->hide();
        table->verticalHeader()->setDefaultSectionSize(21);
        table->setFixedHeight(75);
        CVideoRecordModel row("Template->", table);
        layout->addWidget(table);

        auto *vrView = new QTableView(&page);
        vrView->setModel(&vr);
        vrView->setItemDelegate(&vrDelegate);
        vrView->verticalHeader()->hide();
        vrView->verticalHeader()->setDefaultSectionSize(21);
        layout->addWidget(vrView);

        auto *raView = new QTableView(&page);
        raView->setModel(&ra);
        raView->setItemDelegate(&raDelegate);
        raView->verticalHeader()->hide();
        raView->verticalHeader()->setDefaultSectionSize(21);
        raView->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        layout->addWidget(raView);

        page.resize(1100, 420);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Persistent editors stay open without focus, so several can be in one picture; an
        // ordinary editor would close when the next one took over.
        vrView->openPersistentEditor(vr.index(2, 3));
        vrView->openPersistentEditor(vr.index(2, 5));
        raView->openPersistentEditor(ra.index(1, 2));
        raView->openPersistentEditor(ra.index(1, 5));
        QTest::qWait(50);
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(page.grab().toImage().save(QDir(folder).filePath("camera-tables.png")));
        page.hide();
        qApp->setStyleSheet(QString());
    }

private:
    // The table must exist before this is called. Assigning a new row destroys an earlier one.
    void makeRow() { m_row = std::make_unique<CVideoRecordModel>("Template->", m_table.get()); }
};

// The moc output is included after this because the Q_OBJECT class is defined in a source file,
// not in a header.
ORVANE_TEST_MAIN(TestVideoRecordModel)
#include "tst_cvideorecordmodel.moc"
