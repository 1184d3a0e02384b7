// The storage page's camera table on its own: what each column answers, the change signal of
// every accepted write, the editors (retention in minutes, paths, "Edit" in the schedule combo up
// to the model's request for the schedule editor), what never reaches a row (an empty or zero
// retention, an overlong path) and the removal of every row. The schedule list comes from a real
// database (SQLite in a fresh data root).

#include "cameras/cameramodel.h"
#include "core/qeditbox.h"
#include "core/qpatheditbutton.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "modalresponder.h"
#include "scheduletable.h"
#include "testdatabase.h"
#include "testmain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <memory>

namespace {

// The order has to match the Column values below, since the tests use one number for both the
// header and the cell.
const QStringList headers { "Camera Name", "Record On", "Schedule", "Retention Time",
    "Recording Path", "Archiving Path" };

// These are the model's own column numbers. The enum is unscoped so that a value can be passed
// straight to index() as an int.
enum Column { Camera = 0, Mode, Schedule, Retention, RecordPath, ArchivePath };

// Builds a row without a database. `schedule` is what the row shows, while `stored` is the
// schedule name inside its storage record, and the two may differ. The default of 2880 minutes is
// 2 days.
std::unique_ptr<CM_Camera_Info> row(const QString &name, int mode, const QString &schedule = {},
    int retention = 2880, const QString &stored = {})
{
    auto item = std::make_unique<CM_Camera_Info>();
    item->name = name;
    item->mode = mode;
    item->schedule = schedule;
    item->retention = retention;
    item->recPath = "/srv/rec";
    item->arcPath = "/srv/arc";
    // The key is derived from the name, so a test can tell from the key which row answered. Two
    // rows of the same name also share the key.
    DtText::set(item->info.channelGuid, "{key-" + name + "}");
    DtText::set(item->info.schedule.name, stored);
    return item;
}

// Joins the model and the delegate without a view. The tests open editors through the delegate and
// commit them by hand, in the steps a view would take.
struct Table : ScheduleTable<CCameraModel, CCameraDelegate>
{
    Table()
        : ScheduleTable(headers)
    {
    }
    void add(std::unique_ptr<CM_Camera_Info> item)
    {
        // Appends at the end, so rows are numbered in the order they are added. The model takes
        // over the item, so reach it afterwards through model.item().
        model.insertItem(model.rowCount(), std::move(item));
    }
    void commit(QWidget *editor, int rowIndex, int column)
    {
        // Stands for the moment a view hands the editor's value over. Until this call a change in
        // an editor has not been written to the row.
        delegate.setModelData(editor, &model, model.index(rowIndex, column));
    }
    QString text(int rowIndex, int column) const
    {
        // A missing cell gives an invalid QVariant and so an empty string. It looks the same here
        // as a cell with no text.
        return model.data(model.index(rowIndex, column)).toString();
    }
};

} // namespace

class TestCameraModel : public QObject
{
    Q_OBJECT
private slots:
    void newRowIsEmpty()
    {
        const CM_Camera_Info item;
        QVERIFY(item.name.isEmpty() && item.schedule.isEmpty());
        QVERIFY(item.recPath.isEmpty() && item.arcPath.isEmpty());
        QCOMPARE(item.mode, 0);
        QCOMPARE(item.retention, 0);
        // Comparing all the bytes with zero covers every field of the embedded record, so a field
        // added later is checked too.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&item.info), sizeof item.info),
            QByteArray(sizeof item.info, '\0'));
    }

    void dataAndFlags_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("shown");
        // The other cells are the same for every mode. Even "Never" shows "Night" here, because
        // reading a row does not tidy it up: the schedule is emptied when the mode is changed.
        const QStringList rest { "Night", "2 Day", "/srv/rec", "/srv/arc" };
        QTest::newRow("always") << 0 << QStringList { "cam1", "Always" } + rest;
        QTest::newRow("never") << 1 << QStringList { "cam1", "Never" } + rest;
        QTest::newRow("motion") << 2 << QStringList { "cam1", "Motion detection" } + rest;
        QTest::newRow("timer") << 3 << QStringList { "cam1", "Timer recording" } + rest;
        // A mode outside 0 to 3 must give an empty cell and not reach outside the list of names.
        QTest::newRow("mode 7 shows nothing") << 7 << QStringList { "cam1", "" } + rest;
        QTest::newRow("mode -1 shows nothing") << -1 << QStringList { "cam1", "" } + rest;
    }
    void dataAndFlags()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, shown);
        Table t;
        t.add(row("cam1", mode, "Night"));
        QCOMPARE(t.model.rowCount(), 1);
        QCOMPARE(t.model.columnCount(), 6);
        for (int column = 0; column < 6; ++column) {
            const QModelIndex index = t.model.index(0, column);
            QCOMPARE(t.model.data(index, Qt::DisplayRole).toString(), shown.at(column));
            // The model answers nothing for the edit role, so editors cannot be filled through it.
            QCOMPARE(t.model.data(index, Qt::EditRole), QVariant());
            // With one row in the table, row 1 does not exist, and the model has to return an
            // invalid value for it.
            QCOMPARE(t.model.data(t.model.index(1, column)), QVariant());
            // The camera's name can be seen but not edited. Every other column opens an editor.
            QCOMPARE(t.model.flags(index),
                column == Camera ? Qt::ItemFlags(Qt::ItemIsEnabled)
                                 : Qt::ItemIsEnabled | Qt::ItemIsEditable);
            QCOMPARE(t.model.headerData(column, Qt::Horizontal).toString(), headers.at(column));
            QCOMPARE(t.model.headerData(column, Qt::Vertical), QVariant());
        }
        QCOMPARE(t.model.data(QModelIndex()), QVariant());
    }

    // The cell shows the largest whole unit; its editor gets the minutes back.
    void retentionTextAndEditor_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("days") << 2880 << "2 Day";
        // 1500 minutes are a little over one day, so days do not fit, but 1500 / 60 is exactly 25
        // hours.
        QTest::newRow("hours, not whole days") << 1500 << "25 Hour";
        // 90 is not a multiple of 60, so it stays in minutes and is not rounded to an hour.
        QTest::newRow("minutes") << 90 << "90 Minute";
        QTest::newRow("whole hours") << 120 << "2 Hour";
        // Zero divides evenly by every unit, so it needs a rule of its own: it is shown in
        // minutes, not as "0 Day".
        QTest::newRow("zero") << 0 << "0 Minute";
    }
    void retentionTextAndEditor()
    {
        QFETCH(int, minutes);
        QFETCH(QString, shown);
        Table t;
        t.add(row("cam1", 2, "Night", minutes));
        QCOMPARE(t.text(0, Retention), shown);
        auto editor = t.open<QEditBox>(0, Retention);
        QVERIFY(editor);
        // text() gives minutes whatever unit the editor displays, so a cell showing "25 Hour"
        // still yields 1500.
        QCOMPARE(editor->text().toInt(), minutes);
    }

    // Every accepted write emits textChanged once; another role or a missing row changes
    // nothing and emits nothing.
    void setDataEmitsOncePerWrite_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("shown");
        const int display = Qt::DisplayRole;
        // The name column is not editable for a person, yet the model takes a write to it from
        // code.
        QTest::newRow("name") << int(Camera) << QVariant("cam9") << display << "cam9";
        QTest::newRow("mode") << int(Mode) << QVariant(3) << display << "Timer recording";
        QTest::newRow("schedule") << int(Schedule) << QVariant("ALWAYS") << display << "ALWAYS";
        QTest::newRow("retention") << int(Retention) << QVariant(1500) << display << "25 Hour";
        QTest::newRow("recording path")
            << int(RecordPath) << QVariant("/data/rec") << display << "/data/rec";
        QTest::newRow("archiving path")
            << int(ArchivePath) << QVariant("/data/arc") << display << "/data/arc";
        // The signal follows the write and not a difference in value, so a listener may be told of
        // a change that changed nothing.
        QTest::newRow("unchanged value still emits")
            << int(Schedule) << QVariant("Night") << display << "Night";
        // For a refused role `shown` is left empty and not used, as the cell is compared with its
        // text from before.
        QTest::newRow("edit role refused")
            << int(Retention) << QVariant(60) << int(Qt::EditRole) << "";
        QTest::newRow("check role refused")
            << int(Camera) << QVariant(Qt::Checked) << int(Qt::CheckStateRole) << "";
    }
    void setDataEmitsOncePerWrite()
    {
        QFETCH(int, column);
        QFETCH(QVariant, value);
        QFETCH(int, role);
        QFETCH(QString, shown);
        Table t;
        t.add(row("cam1", 2, "Night"));
        const QString before = t.text(0, column);
        QSignalSpy changed(&t.model, &CCameraModel::textChanged);
        // The display role is the one that setData() accepts, so the role alone decides what each
        // row expects.
        const bool accepted = role == Qt::DisplayRole;
        QCOMPARE(t.model.setData(t.model.index(0, column), value, role), accepted);
        QCOMPARE(changed.count(), accepted ? 1 : 0);
        QCOMPARE(t.text(0, column), accepted ? shown : before);

        // Row 1 and the invalid index are tried with the accepted role, so it is the missing row
        // that causes the refusal. The signal count must not move.
        QVERIFY(!t.model.setData(t.model.index(1, column), value, Qt::DisplayRole));
        QVERIFY(!t.model.setData(QModelIndex(), value, Qt::DisplayRole));
        QCOMPARE(changed.count(), accepted ? 1 : 0);
    }

    void modeFillsOrEmptiesTheSchedule_data() { addModeScheduleCases(); }
    void modeFillsOrEmptiesTheSchedule()
    {
        QFETCH(int, from);
        QFETCH(QString, schedule);
        // The name in the row's storage record, kept apart from the schedule shown before the
        // change, as the result may depend on either.
        QFETCH(QString, stored);
        QFETCH(int, to);
        QFETCH(QString, shown);
        Table t;
        t.add(row("cam1", from, schedule, 2880, stored));
        // Through the mode editor, as a person changes it.
        auto editor = t.open<QComboBox>(0, Mode);
        QVERIFY(editor);
        // The index in the combo is the mode's number, so the order of its items must not change.
        QCOMPARE(editor->currentIndex(), from);
        editor->setCurrentIndex(to);
        // Writing the mode also settles the schedule, which is why the check below reads another
        // column than the one committed.
        t.commit(editor.get(), 0, Mode);
        QCOMPARE(t.model.item(0)->mode, to);
        QCOMPARE(t.text(0, Schedule), shown);
    }

    // The schedule editor shows the row's schedule and is usable only while the row records on
    // motion or on a timer.
    void scheduleEditorFollowsTheMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("schedule");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("always") << 0 << "" << -1 << false;
        QTest::newRow("never") << 1 << "" << -1 << false;
        // "Edit" takes index 0 of the combo, so "ALWAYS" is 1 and "Night" is 2.
        QTest::newRow("motion, ALWAYS") << 2 << "ALWAYS" << 1 << true;
        QTest::newRow("timer, Night") << 3 << "Night" << 2 << true;
        // Index 0 is a command and not a schedule. Selecting it for a schedule of that name would
        // make the two impossible to tell apart, so nothing is selected.
        QTest::newRow("timer, a schedule named like the first item") << 3 << "Edit" << -1 << true;
    }
    void scheduleEditorFollowsTheMode()
    {
        QFETCH(int, mode);
        QFETCH(QString, schedule);
        QFETCH(int, selected);
        QFETCH(bool, enabled);
        Table t;
        // A row in front of the tested one shows that the delegate goes by the index it is given:
        // it has to name "cam1", not the first row.
        t.add(row("cam0", 2, "Night"));
        t.add(row("cam1", mode, schedule));
        // The spy is there before the editor opens, because filling a combo changes its current
        // index and could pass for a choice by the person.
        QSignalSpy asked(&t.delegate, &CCameraDelegate::showSchedule);
        auto editor = t.open<QComboBox>(1, Schedule);
        QVERIFY(editor);
        QCOMPARE(editor->count(), DelegateSchedules.size());
        QCOMPARE(editor->currentIndex(), selected);
        QCOMPARE(editor->isEnabled(), enabled);
        QCOMPARE(t.delegate.cameraName(), QString("cam1"));
        // With nothing selected the combo's text is empty, and the remembered schedule is then
        // empty as well.
        QCOMPARE(t.delegate.lastSchedule(), editor->currentText());
        // Opening the editor asks for nothing.
        QCOMPARE(asked.count(), 0);
    }

    // "Edit" in a row's schedule combo: the delegate names the row's camera, the model answers
    // with that row's schedule, key and mode, once; the row keeps its schedule.
    void editAsksTheModelForTheScheduleEditor()
    {
        Table t;
        t.add(row("cam1", 2, "ALWAYS"));
        t.add(row("cam2", 3, "Night"));
        t.add(row("cam2", 2, "ALWAYS")); // a second row of that name is never the one
        // The model has two members named showSchedule, so qOverload has to pick the one taking
        // only a name. It looks the row up and emits the one with four values.
        connect(&t.delegate, &CCameraDelegate::showSchedule, &t.model,
            qOverload<const QString &>(&CCameraModel::showSchedule));
        QSignalSpy page(&t.model,
            qOverload<const QString &, const QString &, const QString &, int>(
                &CCameraModel::showSchedule));
        QSignalSpy changed(&t.model, &CCameraModel::textChanged);

        auto editor = t.open<QComboBox>(1, Schedule);
        QVERIFY(editor);
        // The combo stood on "Night" at index 2, so this is a real change. The request passes
        // through both objects before the call returns, and the count can be checked at once.
        editor->setCurrentIndex(0);
        QCOMPARE(page.count(), 1);
        // Taking the entry out empties the spy, so the later checks for 0 mean that no further
        // request came.
        const QList<QVariant> values = page.takeFirst();
        QCOMPARE(values.at(0).toString(), QString("cam2"));
        QCOMPARE(values.at(1).toString(), QString("Night"));
        QCOMPARE(values.at(2).toString(), QString("{key-cam2}"));
        // Mode 3 belongs to row 1. The second "cam2" has mode 2 and "ALWAYS", so these values
        // prove that the first match answered.
        QCOMPARE(values.at(3).toInt(), 3);
        QCOMPARE(t.delegate.lastSchedule(), QString("Edit"));

        // The combo still stands on "Edit". Committing it must not store the command's text as a
        // schedule name.
        t.commit(editor.get(), 1, Schedule);
        QCOMPARE(t.text(1, Schedule), QString("Night"));
        QCOMPARE(changed.count(), 0);

        // Another schedule is written and asks for nothing.
        editor->setCurrentIndex(1);
        t.commit(editor.get(), 1, Schedule);
        QCOMPARE(t.text(1, Schedule), QString("ALWAYS"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(page.count(), 0);

        // A camera no row shows: nothing.
        t.model.showSchedule("cam9");
        QCOMPARE(page.count(), 0);
    }

    // An empty field or 0 would make recordings deletable at once: the cell keeps its minutes.
    void retentionUnderOneMinuteNeverReachesTheRow_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("unit"); // 0 day, 1 hour, 2 minute
        QTest::addColumn<int>("stored");
        // 1500 is the value the row starts with, so as the expected result it means that nothing
        // was written.
        QTest::newRow("empty minutes") << "" << 2 << 1500;
        QTest::newRow("zero minutes") << "0" << 2 << 1500;
        QTest::newRow("zero days") << "0" << 0 << 1500;
        QTest::newRow("empty hours") << "" << 1 << 1500;
        QTest::newRow("one minute") << "1" << 2 << 1;
        // 3 days of 1440 minutes make 4320, which is what the row stores whatever unit was used.
        QTest::newRow("three days") << "3" << 0 << 4320;
    }
    void retentionUnderOneMinuteNeverReachesTheRow()
    {
        QFETCH(QString, number);
        QFETCH(int, unit);
        QFETCH(int, stored);
        Table t;
        t.add(row("cam1", 2, "Night", 1500));
        QSignalSpy changed(&t.model, &CCameraModel::textChanged);
        auto editor = t.open<QEditBox>(0, Retention);
        QVERIFY(editor);
        // The unit is chosen first, so the number entered next counts in that unit.
        editor->findChild<QComboBox *>()->setCurrentIndex(unit);
        // setText() on the inner field bypasses any validator, so an empty text or a "0" gets as
        // far as the commit, which has to refuse it.
        editor->findChild<QLineEdit *>()->setText(number);
        t.commit(editor.get(), 0, Retention);
        QCOMPARE(t.model.item(0)->retention, stored);
        // No accepted case stores 1500, so that value is enough to tell a refused row, which must
        // not emit.
        QCOMPARE(changed.count(), stored == 1500 ? 0 : 1);
    }

    // A path field holds 255 bytes of UTF-8: a longer path is refused with a warning and the
    // cell keeps its path, as a cut path would name another folder.
    void overlongPathNeverReachesTheRow_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("taken");
        // One slash and 254 letters of one byte each make 255 bytes, the longest path that still
        // fits.
        const QString ascii255 = "/" + QString(254, 'a');
        // The accented letter takes two bytes in UTF-8, so 1 + 127 * 2 is again 255 bytes, but in
        // only 128 characters.
        const QString wide255 = "/" + QString(127, QChar(0x00e9));
        QTest::newRow("recording, 255 bytes") << int(RecordPath) << ascii255 << true;
        QTest::newRow("recording, 256 bytes") << int(RecordPath) << ascii255 + "b" << false;
        QTest::newRow("archiving, 255 bytes in 128 characters")
            << int(ArchivePath) << wide255 << true;
        // One more letter gives 257 bytes in 129 characters. A limit counted in characters would
        // let this path through.
        QTest::newRow("archiving, 257 bytes in 129 characters")
            << int(ArchivePath) << wide255 + QChar(0x00e9) << false;
    }
    void overlongPathNeverReachesTheRow()
    {
        QFETCH(int, column);
        QFETCH(QString, path);
        QFETCH(bool, taken);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        Table t;
        auto item = row("cam1", 2, "Night");
        item->recPath = folder.filePath("rec");
        item->arcPath = folder.filePath("arc");
        t.add(std::move(item));
        const QString before = t.text(0, column);
        QSignalSpy changed(&t.model, &CCameraModel::textChanged);
        auto editor = t.open<QPathEditButton>(0, column);
        QVERIFY(editor);
        QCOMPARE(editor->text(), before);
        // Typed, as a person would: typed paths are taken untried.
        editor->findChild<QLineEdit *>()->setText(path);

        TestSupport::ModalResponder responder;
        // A button is prepared only where a warning is due. Where the path is taken, the checks
        // below require that no box was seen.
        if (!taken)
            responder.pressButton("OK");
        t.commit(editor.get(), 0, column);
        QCOMPARE(t.text(0, column), taken ? path : before);
        QCOMPARE(changed.count(), taken ? 1 : 0);
        QCOMPARE(responder.seen().size(), taken ? 0 : 1);
        // The warning has to name the limit, so that the person knows how far to shorten the path.
        if (!taken)
            QVERIFY(responder.seen().at(0).text.contains("255"));
        QCOMPARE(responder.unexpected(), 0);
    }

    void removeAllItems_data() { addRemoveAllCases(); }
    void removeAllItems()
    {
        QFETCH(int, rows);
        Table t;
        // The rows get distinct names, cam0, cam1 and so on, and the count comes from the shared
        // cases.
        for (int i = 0; i < rows; ++i)
            t.add(row(QString("cam%1").arg(i), 1));
        checkRemoveAllItems(t.model);
    }

    // The delegate's own list: "Edit", then the stored schedules in order, the built-in one by
    // its translated name.
    void scheduleListFromTheDatabase()
    {
        TestDatabase db(TestDatabase::Engine::Sqlite);
        QString error;
        QVERIFY2(db.open(&error), qPrintable(error));
        DT_SCHEDULES_INFO night;
        // The record is stored as a whole, so it is zeroed first. Otherwise the fields not set
        // below would carry whatever was on the stack.
        std::memset(&night, 0, sizeof night);
        CSystemInfo::GetGuid(night.key, sizeof night.key);
        DtText::set(night.name, "Night");
        // Has to be stored before initInfo() is called, as the delegate reads its list from the
        // database there.
        QCOMPARE(db.info()->SetSchedulesInfo(301, &night, 1), 0);

        CCameraDelegate delegate;
        delegate.initInfo();
        // The test adds only "Night", so "ALWAYS" is already in a fresh database. "Edit" is no
        // stored schedule: the delegate puts it in front, and the combo's indexes in the tests
        // above rely on that.
        QCOMPARE(delegate.scheduleList(), QStringList({ "Edit", "ALWAYS", "Night" }));
    }
};

ORVANE_TEST_MAIN(TestCameraModel)
#include "tst_cameramodel.moc"
