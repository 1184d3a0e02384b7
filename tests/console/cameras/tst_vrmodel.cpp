// The per-camera recording table on its own: what each column answers, how a new mode fills or
// empties the schedule, which clicks reach the check boxes, the editors (seconds, "Edit" in the
// schedule combo) and the removal of every row.

#include "cameras/vrmodel.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "scheduletable.h"
#include "testmain.h"

#include <QComboBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTranslator>

#include <memory>

namespace {

// Tests address the columns by position: 2 is the mode, 3 the schedule, 4 and 6 the pre and post
// boxes, 5 and 7 the seconds that belong to them.
const QStringList headers { "Apply\nTemplate", "Camera Name", "Record on", "Schedule",
    "Pre-\nrecording", "Second(s)", "Post-\nrecording", "Second(s)" };

// schedule is what the table shows now, while stored goes into the row's info block as the name to
// fall back to. A row can thus show no schedule and still have one to restore when its mode
// changes.
std::unique_ptr<VR_Camera_Info> row(
    const QString &name, int mode, const QString &schedule = {}, const QString &stored = {})
{
    auto item = std::make_unique<VR_Camera_Info>();
    item->name = name;
    item->mode = mode;
    item->schedule = schedule;
    DtText::set(item->info.schedule.name, stored);
    return item;
}

// Holds a model and a delegate side by side, built on the headers above, so each test starts with
// a fresh pair. t.open hands out the filled editor of a cell.
struct Table : ScheduleTable<CVRModel, CVRDelegate>
{
    Table()
        : ScheduleTable(headers)
    {
    }
};

} // namespace

// Modes appear as plain numbers in these tests: 0 always, 1 never, 2 motion, 3 timer. The boundary
// that matters is 2: from there on a row records on events, has a schedule and lets its pre and
// post boxes be clicked.
class TestVRModel : public QObject
{
    Q_OBJECT
private slots:
    void newRowDefaults()
    {
        const VR_Camera_Info item;
        QVERIFY(!item.apply && !item.preRecord && !item.postRecord);
        // A new row starts in mode 1, which is "never". Its 3 seconds are the lowest value the
        // seconds editor allows, so the defaults are already within the editor's range.
        QCOMPARE(item.mode, 1);
        QCOMPARE(item.preSeconds, 3);
        QCOMPARE(item.postSeconds, 3);
        QVERIFY(item.schedule.isEmpty());
        // This compares raw memory, padding included, so the whole info block has to start out
        // zeroed.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&item.info), sizeof item.info),
            QByteArray(sizeof item.info, '\0'));
    }

    void dataAndFlags_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("role");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<int>("flags");
        const int display = Qt::DisplayRole;
        const int check = Qt::CheckStateRole;
        const int checkable = Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
        const int editable = Qt::ItemIsEnabled | Qt::ItemIsEditable;
        QTest::newRow("apply") << 0 << check << QVariant(Qt::Checked) << checkable;
        QTest::newRow("apply, display") << 0 << display << QVariant() << checkable;
        QTest::newRow("name") << 1 << display << QVariant("cam1") << int(Qt::ItemIsEnabled);
        QTest::newRow("name, check") << 1 << check << QVariant() << int(Qt::ItemIsEnabled);
        QTest::newRow("mode") << 2 << display << QVariant("Timer recording") << editable;
        QTest::newRow("schedule") << 3 << display << QVariant("Night") << editable;
        QTest::newRow("pre") << 4 << check << QVariant(Qt::Unchecked) << checkable;
        // Seconds are returned as a number and not as text. This row keeps the default 3 while the
        // post column shows the 10 set by the test, so a mix-up of the two would be noticed.
        QTest::newRow("pre seconds") << 5 << display << QVariant(3) << editable;
        QTest::newRow("post") << 6 << check << QVariant(Qt::Checked) << checkable;
        QTest::newRow("post, display") << 6 << display << QVariant() << checkable;
        QTest::newRow("post seconds") << 7 << display << QVariant(10) << editable;
        QTest::newRow("post seconds, edit") << 7 << int(Qt::EditRole) << QVariant() << editable;
    }
    void dataAndFlags()
    {
        QFETCH(int, column);
        QFETCH(int, role);
        QFETCH(QVariant, expected);
        QFETCH(int, flags);
        Table t;
        auto item = row("cam1", DT_RECORD_MODE_SCHEDULE, "Night");
        item->apply = true;
        // Only the post box is switched on. With pre off and post on, reading the wrong one of the
        // two fields fails in either column.
        item->postRecord = true;
        item->postSeconds = 10;
        // The row now belongs to the model and item is null, so fields have to be set before this
        // line or through t.model.item(0).
        t.model.insertItem(0, std::move(item));
        QCOMPARE(t.model.data(t.model.index(0, column), role), expected);
        QCOMPARE(int(t.model.flags(t.model.index(0, column))), flags);
        // The table has a single row, so index 1 is just past the end and must read as nothing in
        // the tested columns and roles.
        QCOMPARE(t.model.data(t.model.index(1, column), role), QVariant());
        QCOMPARE(t.model.data(QModelIndex(), role), QVariant());
        QCOMPARE(t.model.headerData(column, Qt::Horizontal).toString(), headers.at(column));
    }

    void modeFillsOrEmptiesTheSchedule_data()
    {
        addModeScheduleCases();
        // A mode outside 0 to 3 is stored as given, here 9, but the schedule is neither filled nor
        // emptied and "Night" stays.
        QTest::newRow("unknown mode leaves it") << 2 << "Night"
                                                << "" << 9 << "Night";
    }
    void modeFillsOrEmptiesTheSchedule()
    {
        QFETCH(int, from);
        QFETCH(QString, schedule);
        QFETCH(QString, stored);
        QFETCH(int, to);
        QFETCH(QString, shown);
        Table t;
        t.model.insertItem(0, row("cam1", from, schedule, stored));
        // The refused write comes first: under EditRole the mode must keep its old value, so that
        // the accepted write below really starts from that mode.
        QVERIFY(!t.model.setData(t.model.index(0, 2), to, Qt::EditRole));
        QCOMPARE(t.model.item(0)->mode, from);
        QVERIFY(t.model.setData(t.model.index(0, 2), to, Qt::DisplayRole));
        QCOMPARE(t.model.item(0)->mode, to);
        // The write went to column 2, but its effect is read from column 3: changing the mode
        // alters the schedule of the same row as a side effect.
        QCOMPARE(t.model.data(t.model.index(0, 3)).toString(), shown);
    }

    // The built-in schedule a row falls back to shows in the interface's language.
    void fallbackScheduleIsShownTranslated()
    {
        // Translates one text only. The null string returned for others makes Qt fall back to the
        // source text.
        struct German : QTranslator
        {
            QString translate(const char *, const char *source, const char *, int) const override
            {
                return QByteArray(source) == "ALWAYS" ? QStringLiteral("IMMER") : QString();
            }
            // A QTranslator with no messages loaded calls itself empty, and installTranslator
            // returns false for such a one. Without this override the check below would fail.
            bool isEmpty() const override { return false; }
        } german;
        QVERIFY(QCoreApplication::installTranslator(&german));
        Table t;
        // Both rows start in mode 1 with no visible schedule and only a stored name. Switching to
        // mode 2 brings that name out: "ALWAYS" is the built-in one and gets translated, "Night"
        // is a user's name and must come back unchanged.
        t.model.insertItem(0, row("cam1", 1, "", "ALWAYS"));
        t.model.insertItem(1, row("cam2", 1, "", "Night"));
        for (int r : { 0, 1 })
            QVERIFY(t.model.setData(t.model.index(r, 2), 2, Qt::DisplayRole));
        // The translator is gone before the rows are read. "IMMER" can therefore only come from
        // the row itself: the translation happens when the mode is set, not when the cell is
        // shown.
        QCoreApplication::removeTranslator(&german);
        QCOMPARE(t.model.item(0)->schedule, QString("IMMER"));
        QCOMPARE(t.model.item(1)->schedule, QString("Night"));
        QCOMPARE(t.model.data(t.model.index(0, 2)).toString(), QString("Motion detection"));
    }

    void setDataTakesOnlyItsRole()
    {
        Table t;
        t.model.insertItem(0, row("cam1", 2, "Night"));
        QSignalSpy changes(&t.model, &QAbstractItemModel::dataChanged);
        // The value 2 is Qt::Checked. The three box columns refuse it as display data and take it
        // as a check state; the loop below shows the reverse for columns that have no box.
        for (int c : { 0, 4, 6 }) {
            QVERIFY(!t.model.setData(t.model.index(0, c), 2, Qt::DisplayRole));
            QVERIFY(t.model.setData(t.model.index(0, c), 2, Qt::CheckStateRole));
            QCOMPARE(t.model.data(t.model.index(0, c), Qt::CheckStateRole), QVariant(Qt::Checked));
        }
        for (int c : { 1, 3, 5, 7 })
            QVERIFY(!t.model.setData(t.model.index(0, c), 2, Qt::CheckStateRole));
        // The seconds column takes a number and the schedule column a text, both under DisplayRole
        // and written straight into the row.
        QVERIFY(t.model.setData(t.model.index(0, 5), 20, Qt::DisplayRole));
        QVERIFY(t.model.setData(t.model.index(0, 3), "ALWAYS", Qt::DisplayRole));
        QCOMPARE(t.model.item(0)->preSeconds, 20);
        QCOMPARE(t.model.item(0)->schedule, QString("ALWAYS"));
        // None of the accepted writes above was announced: setData changes the row without
        // emitting dataChanged.
        QCOMPARE(changes.count(), 0);
    }

    // Real clicks: the apply box always toggles, pre and post only while recording on events.
    void clicksOnTheBoxes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("toggles");
        for (int mode = 0; mode < 4; ++mode) {
            QTest::addRow("mode %d, apply", mode) << mode << 0 << true;
            // The condition is false for modes 0 and 1 and true for 2 and 3, so a click on pre or
            // post is ignored as long as the row does not record on events.
            QTest::addRow("mode %d, pre", mode) << mode << 4 << (mode >= 2);
            QTest::addRow("mode %d, post", mode) << mode << 6 << (mode >= 2);
        }
        // Columns 1 and 5 have no box, so their check state is invalid and toggles is not
        // compared. These two rows check that the click leaves the first camera's boxes and the
        // selection alone.
        QTest::newRow("motion, name") << 2 << 1 << false;
        QTest::newRow("motion, seconds") << 2 << 5 << false;
    }
    void clicksOnTheBoxes()
    {
        QFETCH(int, mode);
        QFETCH(int, column);
        QFETCH(bool, toggles);
        Table t;
        // Only event modes get a schedule, so the rows start in a state that fits their mode. The
        // first row is there to show a click that lands on the wrong camera.
        t.model.insertItem(0, row("cam1", mode, mode >= 2 ? "Night" : ""));
        t.model.insertItem(1, row("cam2", mode, mode >= 2 ? "Night" : ""));
        QTableView view;
        view.setModel(&t.model);
        view.setItemDelegate(&t.delegate);
        view.setEditTriggers(QAbstractItemView::NoEditTriggers);
        view.resize(1000, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QModelIndex index = t.model.index(1, column);
        const QVariant before = index.data(Qt::CheckStateRole);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(index).center());
        if (before.isValid())
            QCOMPARE(index.data(Qt::CheckStateRole) != before, toggles);
        for (int c : { 0, 4, 6 })
            QCOMPARE(t.model.index(0, c).data(Qt::CheckStateRole), QVariant(Qt::Unchecked));
        QVERIFY(view.selectionModel()->selectedIndexes().isEmpty());
        // The delegate belongs to the table and not to the view, so it is detached before the view
        // is destroyed.
        view.setItemDelegate(nullptr);
    }

    // Whatever is typed ends up between 3 and 255: "2" and "0" are raised to 3, "256" is lowered
    // to 255. Empty or unreadable text also gives 3, not the 40 or 50 the row had before.
    void secondsEditor_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        QTest::newRow("2") << "2" << 3;
        QTest::newRow("empty") << "" << 3;
        QTest::newRow("0") << "0" << 3;
        QTest::newRow("abc") << "abc" << 3;
        QTest::newRow("3") << "3" << 3;
        QTest::newRow("255") << "255" << 255;
        QTest::newRow("17") << "17" << 17;
        // The validator lets "256" stand as unfinished input, and a view commits it as it is.
        QTest::newRow("256") << "256" << 255;
    }
    void secondsEditor()
    {
        QFETCH(QString, typed);
        QFETCH(int, stored);
        Table t;
        auto item = row("cam1", 2, "Night");
        // Only pre is switched on. The post seconds are expected to be stored all the same, so
        // writing them does not depend on their box.
        item->preRecord = true;
        item->preSeconds = 40;
        item->postSeconds = 50;
        t.model.insertItem(0, std::move(item));
        for (int column : { 5, 7 }) {
            auto edit = t.open<QLineEdit>(0, column);
            QVERIFY(edit);
            QCOMPARE(edit->text(), QString::number(column == 5 ? 40 : 50));
            const auto *validator = qobject_cast<const QIntValidator *>(edit->validator());
            QVERIFY(validator);
            QCOMPARE(validator->bottom(), 3);
            QCOMPARE(validator->top(), 255);
            // A validator restrains typing but not setText, so "abc" and "2" do reach
            // setModelData. The limits have to be applied there once more.
            edit->setText(typed);
            t.delegate.setModelData(edit.get(), &t.model, t.model.index(0, column));
            QCOMPARE(t.model.data(t.model.index(0, column)).toInt(), stored);
        }
    }

    // The schedule and seconds editors open disabled unless the row records on events; seconds
    // also follow their box.
    void editorsOpenDisabledOutsideEvents_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("pre");
        QTest::addColumn<bool>("scheduleEnabled");
        QTest::addColumn<bool>("preEnabled");
        QTest::newRow("always, pre on") << 0 << true << false << false;
        // The box may still be on in a row that records always or never. The mode takes
        // precedence, and the seconds stay disabled.
        QTest::newRow("never, pre on") << 1 << true << false << false;
        QTest::newRow("motion, pre on") << 2 << true << true << true;
        QTest::newRow("motion, pre off") << 2 << false << true << false;
        QTest::newRow("timer, pre on") << 3 << true << true << true;
    }
    void editorsOpenDisabledOutsideEvents()
    {
        QFETCH(int, mode);
        QFETCH(bool, pre);
        QFETCH(bool, scheduleEnabled);
        QFETCH(bool, preEnabled);
        Table t;
        auto item = row("cam1", mode, mode >= 2 ? "Night" : "");
        item->preRecord = pre;
        t.model.insertItem(0, std::move(item));
        auto schedule = t.open<QComboBox>(0, 3);
        QCOMPARE(schedule->isEnabled(), scheduleEnabled);
        // Without a schedule no entry is selected, so the current text is empty instead of being
        // the first entry.
        QCOMPARE(schedule->currentText(), QString(mode >= 2 ? "Night" : ""));
        auto seconds = t.open<QLineEdit>(0, 5);
        QCOMPARE(seconds->isEnabled(), preEnabled);
        auto modeBox = t.open<QComboBox>(0, 2);
        // The position in the mode list is the mode number itself, with four entries for 0 to 3,
        // so their order must match the numbers stored in the rows.
        QCOMPARE(modeBox->currentIndex(), mode);
        QCOMPARE(modeBox->count(), 4);
    }

    // Choosing "Edit" asks for the schedule editor of the row's camera and leaves the cell;
    // filling an editor asks for nothing.
    void editAsksForTheScheduleEditor()
    {
        Table t;
        t.model.insertItem(0, row("cam1", 2, "Night"));
        t.model.insertItem(1, row("cam2", 1));
        QSignalSpy asks(&t.delegate, &CVRDelegate::showSchedule);

        auto never = t.open<QComboBox>(1, 3);
        // "cam2" has an empty schedule. Index -1 means nothing is selected; falling back to index
        // 0 would select the "Edit" entry.
        QCOMPARE(never->currentIndex(), -1);
        auto editor = t.open<QComboBox>(0, 3);
        QCOMPARE(editor->currentText(), QString("Night"));
        // Opening the editor selected "Night" by code. That selection must not count as a choice,
        // or merely entering the cell would ask for the schedule editor.
        QCOMPARE(asks.count(), 0);

        // Entry 0 is "Edit". The signal is sent within this call, before anything is committed,
        // and carries the camera's name so that the receiver knows whose schedule is meant.
        editor->setCurrentIndex(0);
        QCOMPARE(asks.count(), 1);
        QCOMPARE(asks.at(0).at(0).toString(), QString("cam1"));
        // Committing while "Edit" was the last choice must not write that word into the row: the
        // schedule is still "Night".
        t.delegate.setModelData(editor.get(), &t.model, t.model.index(0, 3));
        QCOMPARE(t.model.item(0)->schedule, QString("Night"));

        // Entry 1 is the first real schedule. It is stored as usual, and the number of requests
        // stays at 1.
        editor->setCurrentIndex(1);
        t.delegate.setModelData(editor.get(), &t.model, t.model.index(0, 3));
        QCOMPARE(t.model.item(0)->schedule, QString("ALWAYS"));
        QCOMPARE(asks.count(), 1);
    }

    // A schedule that happens to be called like the "Edit" entry is still a schedule.
    void scheduleNamedLikeEditIsNotTheEditEntry()
    {
        Table t;
        // The first "Edit" is the entry that opens the schedule editor, the last one a schedule
        // with the same name. A search for the text from the front would stop at index 0, yet the
        // row must select index 2 and send no request.
        t.delegate.setScheduleList({ "Edit", "ALWAYS", "Edit" });
        t.model.insertItem(0, row("cam1", 2, "Edit"));
        QSignalSpy asks(&t.delegate, &CVRDelegate::showSchedule);
        auto editor = t.open<QComboBox>(0, 3);
        QCOMPARE(editor->currentIndex(), 2);
        QCOMPARE(asks.count(), 0);
    }

    // Shared helpers supply the numbers of rows and the checks on the removal; the test itself
    // only fills the table.
    void removeAllItems_data() { addRemoveAllCases(); }
    void removeAllItems()
    {
        QFETCH(int, rows);
        Table t;
        for (int i = 0; i < rows; ++i)
            t.model.insertItem(i, row(QString("cam%1").arg(i), 1));
        checkRemoveAllItems(t.model);
    }
};

ORVANE_TEST_MAIN(TestVRModel)
#include "tst_vrmodel.moc"
