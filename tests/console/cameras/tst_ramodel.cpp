// The per-camera path and retention table on its own: what each column answers, what setData
// takes, the editors' round trip through a cell, and the values an editor must not hand to a
// row (an overlong path, an empty or zero retention).

#include "cameras/ramodel.h"
#include "celleditor.h"
#include "core/qeditbox.h"
#include "core/qpatheditbutton.h"
#include "modalresponder.h"
#include "tempdataroot.h"
#include "testmain.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

// The order here fixes the column numbers used by the tests: 0 apply, 1 camera, 2 recording path,
// 3 archiving path, 4 stream, 5 retention. headersAndFlags compares the model's header texts with
// these entries one by one, line break included.
const QStringList headers { "Apply\nTemplate", "Camera", "Recording Path", "Archiving Path",
    "Recording stream", "Retention Time" };

// Builds a row that no model holds yet; the caller passes ownership on through insertItem. Both
// paths derive from the name, so "cam2" gets "/rec/cam2" and "/arc/cam2". The default retention is
// in minutes: 7200 / 1440 = 5, which the cell shows as "5 Day".
std::unique_ptr<RA_Camera_Info> row(const QString &name, int stream = 0, int retention = 7200)
{
    auto item = std::make_unique<RA_Camera_Info>();
    item->name = name;
    item->recPath = QStringLiteral("/rec/") + name;
    item->arcPath = QStringLiteral("/arc/") + name;
    item->stream = stream;
    item->retention = retention;
    return item;
}

// Names count from 1 while row indexes count from 0, so index 1 holds "cam2". Each row goes in at
// rowCount(), which keeps the rows in the order of their names.
std::unique_ptr<CRAModel> modelWith(int rows)
{
    auto model = std::make_unique<CRAModel>(headers);
    for (int i = 0; i < rows; ++i)
        model->insertItem(model->rowCount(), row(QStringLiteral("cam%1").arg(i + 1)));
    return model;
}

} // namespace

// Qt Test runs each private slot as a test and takes its data rows from the slot of the same name
// ending in _data. The slots build their own models, so none depends on what another left behind.
class TestRAModel : public QObject
{
    Q_OBJECT
private slots:
    void newRowIsEmpty()
    {
        const RA_Camera_Info item;
        QVERIFY(!item.checked && item.name.isEmpty() && item.recPath.isEmpty());
        QCOMPARE(item.stream, 0);
        QCOMPARE(item.retention, 0);
        // The block is compared as raw memory, so padding bytes count as well: a new row must have
        // the whole of info zeroed, not just the fields that are in use.
        const QByteArray zero(sizeof item.info, '\0');
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&item.info), sizeof item.info), zero);
    }

    // The expected texts belong to "cam2" at index 1, so an answer taken from the first row would
    // fail. The table has two rows and six columns, which makes row 2 and column 6 the first ones
    // out of range.
    void data_data()
    {
        QTest::addColumn<int>("rowIndex");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("role");
        QTest::addColumn<QVariant>("expected");
        const int display = Qt::DisplayRole;
        const int check = Qt::CheckStateRole;
        QTest::newRow("apply, check role") << 1 << 0 << check << QVariant(Qt::Unchecked);
        QTest::newRow("apply, display role") << 1 << 0 << display << QVariant();
        QTest::newRow("name") << 1 << 1 << display << QVariant("cam2");
        QTest::newRow("name, check role") << 1 << 1 << check << QVariant();
        // Text is answered under DisplayRole alone; the same cell read under EditRole gives an
        // invalid QVariant, not the name.
        QTest::newRow("name, edit role") << 1 << 1 << int(Qt::EditRole) << QVariant();
        QTest::newRow("recording path") << 1 << 2 << display << QVariant("/rec/cam2");
        QTest::newRow("archiving path") << 1 << 3 << display << QVariant("/arc/cam2");
        QTest::newRow("stream") << 1 << 4 << display << QVariant("Main stream");
        QTest::newRow("retention") << 1 << 5 << display << QVariant("5 Day");
        QTest::newRow("column past the end") << 1 << 6 << display << QVariant();
        QTest::newRow("row past the end") << 2 << 1 << display << QVariant();
        QTest::newRow("negative row") << -1 << 1 << display << QVariant();
    }
    void data()
    {
        QFETCH(int, rowIndex);
        QFETCH(int, column);
        QFETCH(int, role);
        QFETCH(QVariant, expected);
        auto model = modelWith(2);
        QCOMPARE(model->data(model->index(rowIndex, column), role), expected);
        // Past the rows the model hands out no index; a made-up one reads as nothing too.
        QCOMPARE(model->data(QModelIndex(), role), QVariant());
    }

    // The text uses the largest unit that divides the minutes without a remainder. 1500 is no
    // multiple of 1440 but 1500 / 60 = 25, hence "25 Hour"; 61 fits neither and stays in minutes.
    // 0 would divide by every unit and is shown as "0 Minute".
    void retentionText_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "0 Minute";
        QTest::newRow("90") << 90 << "90 Minute";
        QTest::newRow("2160") << 2160 << "36 Hour";
        QTest::newRow("7200") << 7200 << "5 Day";
        QTest::newRow("1500") << 1500 << "25 Hour";
        QTest::newRow("1440") << 1440 << "1 Day";
        QTest::newRow("61") << 61 << "61 Minute";
    }
    void retentionText()
    {
        QFETCH(int, minutes);
        QFETCH(QString, text);
        auto model = std::make_unique<CRAModel>(headers);
        model->insertItem(0, row("cam1", 0, minutes));
        QCOMPARE(model->data(model->index(0, 5)).toString(), text);
        // The way back has to be exact, as rounding would change the stored time: "36 Hour" must
        // give 36 * 60 = 2160 again.
        QCOMPARE(CRAModel::retentionMinutes(text), minutes);
    }

    // Only 0 and 1 have a text of their own. Other numbers, negative ones included, show as "Third
    // stream", so the text of a cell does not tell which number the row holds.
    void streamText_data()
    {
        QTest::addColumn<int>("stream");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "Main stream";
        QTest::newRow("1") << 1 << "Sub stream";
        QTest::newRow("2") << 2 << "Third stream";
        QTest::newRow("7") << 7 << "Third stream";
        QTest::newRow("-1") << -1 << "Third stream";
    }
    void streamText()
    {
        QFETCH(int, stream);
        QFETCH(QString, text);
        auto model = std::make_unique<CRAModel>(headers);
        model->insertItem(0, row("cam1", stream));
        QCOMPARE(model->data(model->index(0, 4)).toString(), text);
    }

    // The value is written under one role and read back under another where needed. A refused
    // write is checked in the role in which the cell does have a value: "apply, display role"
    // writes 2 as display data and then reads the check state, which must still be Unchecked.
    void setData_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("role");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("shownRole");
        QTest::addColumn<QVariant>("shown");
        const int display = Qt::DisplayRole;
        const int check = Qt::CheckStateRole;
        const int edit = Qt::EditRole;
        QTest::newRow("apply, checked")
            << 0 << check << QVariant(2) << true << check << QVariant(Qt::Checked);
        // Qt::Checked is 2 and 1 is Qt::PartiallyChecked. The write is accepted, yet the box has
        // no third state and reads as Unchecked.
        QTest::newRow("apply, 1 is not checked")
            << 0 << check << QVariant(1) << true << check << QVariant(Qt::Unchecked);
        QTest::newRow("apply, display role")
            << 0 << display << QVariant(2) << false << check << QVariant(Qt::Unchecked);
        QTest::newRow("name") << 1 << display << QVariant("renamed") << true << display
                              << QVariant("renamed");
        QTest::newRow("recording path")
            << 2 << display << QVariant("/x") << true << display << QVariant("/x");
        QTest::newRow("recording path, edit role")
            << 2 << edit << QVariant("/x") << false << display << QVariant("/rec/cam1");
        QTest::newRow("archiving path, check role")
            << 3 << check << QVariant("/x") << false << display << QVariant("/arc/cam1");
        QTest::newRow("stream") << 4 << display << QVariant(1) << true << display
                                << QVariant("Sub stream");
        QTest::newRow("stream, edit role")
            << 4 << edit << QVariant(1) << false << display << QVariant("Main stream");
        // Writing takes the number of minutes while reading gives text: 2160 goes in and "36 Hour"
        // comes out.
        QTest::newRow("retention")
            << 5 << display << QVariant(2160) << true << display << QVariant("36 Hour");
        QTest::newRow("column past the end")
            << 6 << display << QVariant(1) << false << display << QVariant();
    }
    void setData()
    {
        QFETCH(int, column);
        QFETCH(int, role);
        QFETCH(QVariant, value);
        QFETCH(bool, accepted);
        QFETCH(int, shownRole);
        QFETCH(QVariant, shown);
        auto model = modelWith(1);
        QSignalSpy changes(model.get(), &QAbstractItemModel::dataChanged);
        QCOMPARE(model->setData(model->index(0, column), value, role), accepted);
        QCOMPARE(model->data(model->index(0, column), shownRole), shown);
        // The model emits no dataChanged, not even for an accepted write, so code that listens for
        // that signal does not learn of an edit made through setData.
        QCOMPARE(changes.count(), 0);
        // With one row, index(3, 1) is an invalid index. The write must fail although the column
        // and the role would suit the name.
        QVERIFY(!model->setData(model->index(3, 1), "x", Qt::DisplayRole));
    }

    void headersAndFlags()
    {
        auto model = modelWith(1);
        QCOMPARE(model->columnCount(), 6);
        for (int c = 0; c < 6; ++c)
            QCOMPARE(model->headerData(c, Qt::Horizontal).toString(), headers.at(c));
        // Headers exist for columns 0 to 5, horizontally and under DisplayRole, which is the
        // default role of headerData. A request outside these limits gives an invalid QVariant.
        QCOMPARE(model->headerData(0, Qt::Vertical), QVariant());
        QCOMPARE(model->headerData(0, Qt::Horizontal, Qt::EditRole), QVariant());
        QCOMPARE(model->headerData(6, Qt::Horizontal), QVariant());

        // None of the flag sets contains ItemIsSelectable, which is why clicks in the view leave
        // the selection empty. The apply column is checkable without being editable.
        QCOMPARE(model->flags(model->index(0, 0)), Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        QCOMPARE(model->flags(model->index(0, 1)), Qt::ItemIsEnabled);
        for (int c = 2; c < 6; ++c)
            QCOMPARE(model->flags(model->index(0, c)), Qt::ItemIsEnabled | Qt::ItemIsEditable);

        CRADelegate delegate;
        for (int c : { 0, 1 }) {
            // createEditor must return null for the apply and name columns. It is called with no
            // parent, so the unique_ptr would own and delete a widget that came back against
            // expectation.
            std::unique_ptr<QWidget> editor(
                delegate.createEditor(nullptr, QStyleOptionViewItem(), model->index(0, c)));
            QVERIFY2(!editor, qPrintable(QString::number(c)));
        }
    }

    void insertAnnouncesOneRowAndRefreshResets()
    {
        auto model = modelWith(2);
        QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
        QVERIFY(model->insertItem(1, row("middle")));
        // rowsInserted carries the parent, the first row and the last row. First and last both
        // being 1 means exactly one new row at index 1; the old "cam2" moves on to index 2.
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(inserted.at(0).at(1).toInt(), 1);
        QCOMPARE(inserted.at(0).at(2).toInt(), 1);
        QCOMPARE(model->item(1)->name, QString("middle"));
        QCOMPARE(model->item(2)->name, QString("cam2"));
        // Three rows end at index 2. item() answers a row past the end with a null pointer, so a
        // caller has to test the result before using it.
        QCOMPARE(model->item(3), nullptr);
        model->refresh();
        QCOMPARE(reset.count(), 1);
    }

    // Real clicks on the viewport: only column 0 toggles, and nothing is ever selected.
    void clicksToggleOnlyTheApplyBox_data()
    {
        QTest::addColumn<int>("column");
        for (int c = 0; c < 6; ++c)
            QTest::addRow("column %d", c) << c;
    }
    void clicksToggleOnlyTheApplyBox()
    {
        QFETCH(int, column);
        auto model = modelWith(2);
        CRADelegate delegate;
        QTableView view;
        view.setModel(model.get());
        view.setItemDelegate(&delegate);
        // With edit triggers off, a click on columns 2 to 5 opens no editor, so a changed row can
        // only come from the check box handling.
        view.setEditTriggers(QAbstractItemView::NoEditTriggers);
        view.resize(900, 200);
        view.show();
        // The click position comes from visualRect, which needs a view that has been laid out, so
        // the test waits until the window is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        const QModelIndex index = model->index(1, column);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(index).center());
        QCOMPARE(model->item(1)->checked, column == 0);
        // The click went to row 1; row 0 has to stay unchecked, or the click was applied to the
        // wrong row.
        QVERIFY(!model->item(0)->checked);
        QVERIFY(view.selectionModel()->selectedIndexes().isEmpty());
        // The second click must clear the box again, which tells a real toggle from code that
        // merely sets it.
        if (column == 0) {
            QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(index).center());
            QVERIFY(!model->item(1)->checked);
        }
        // A view does not own its delegate. Detaching it here ends the view's use of the local
        // object before both go out of scope.
        view.setItemDelegate(nullptr);
    }

    void editorsRoundTrip()
    {
        auto model = std::make_unique<CRAModel>(headers);
        model->insertItem(0, row("cam1", 1, 2160));
        CRADelegate delegate;

        // The "36 Hour" cell hands 2160 minutes to the duration editor.
        auto retention = openCellEditor<QEditBox>(delegate, model->index(0, 5));
        QVERIFY(retention);
        QCOMPARE(retention->text(), QString("2160"));
        // The duration editor takes and gives plain minutes as text, whatever unit the cell shows,
        // so "90" ends up in the row as 90.
        retention->setText("90");
        delegate.setModelData(retention.get(), model.get(), model->index(0, 5));
        QCOMPARE(model->item(0)->retention, 90);

        auto stream = openCellEditor<QComboBox>(delegate, model->index(0, 4));
        QVERIFY(stream);
        // The index in the combo is the stored stream number itself: entry 1 is selected for
        // stream 1, and choosing entry 2 stores 2. Reordering the entries would change what the
        // rows mean.
        QCOMPARE(stream->count(), 3);
        QCOMPARE(stream->currentIndex(), 1);
        stream->setCurrentIndex(2);
        delegate.setModelData(stream.get(), model.get(), model->index(0, 4));
        QCOMPARE(model->item(0)->stream, 2);
    }

    void pathEditorCreatesTheFolder()
    {
        // Opening the path editor creates the folder on disk, so the test needs a root of its own
        // to write in.
        TestSupport::TempDataRoot root;
        auto model = std::make_unique<CRAModel>(headers);
        model->insertItem(0, row("cam1"));
        // row() gave the item "/rec/cam1", at the top of the file system; it is replaced before
        // the editor opens and creates the folder.
        model->item(0)->recPath = root.filePath("records/cam1");
        CRADelegate delegate;
        auto editor = openCellEditor<QPathEditButton>(delegate, model->index(0, 2));
        QVERIFY(editor);
        QVERIFY(QFileInfo(root.filePath("records/cam1")).isDir());
        QCOMPARE(editor->text(), root.filePath("records/cam1"));
        // The path goes into the line edit inside the button, as typed text would, and
        // setModelData then reads it from the editor into the row.
        editor->findChild<QLineEdit *>()->setText(root.filePath("other"));
        delegate.setModelData(editor.get(), model.get(), model->index(0, 2));
        QCOMPARE(model->item(0)->recPath, root.filePath("other"));
    }

    void emptyStoredPathWarnsWhenTheEditorOpens()
    {
        auto model = modelWith(1);
        model->item(0)->arcPath.clear();
        CRADelegate delegate;
        TestSupport::ModalResponder responder;
        // The answer is arranged before the editor opens, because the warning is modal: it appears
        // inside openCellEditor and would hold up the test there. The editor is still handed out
        // afterwards.
        responder.pressButton("OK");
        auto editor = openCellEditor<QPathEditButton>(delegate, model->index(0, 3));
        QVERIFY(editor);
        QCOMPARE(responder.seen().size(), 1);
        QCOMPARE(responder.seen().at(0).text,
            QString("You do not have permission to operate this path!"));
        QCOMPARE(responder.unexpected(), 0);
    }

    // A path field holds 255 bytes of UTF-8: a longer path is refused with a warning and the row
    // keeps its path, as a cut path would name another folder.
    void overlongPathNeverReachesTheRow_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("taken");
        // One byte for the slash and 254 for the letters give exactly 255, the longest path that
        // is accepted; the "b" added below makes 256.
        const QString ascii255 = "/" + QString(254, 'a');
        // 2 bytes per character: 127 of them and the slash make 255 bytes, one more 257.
        const QString wide255 = "/" + QString(127, QChar(0x00e9));
        QTest::newRow("recording, 255 bytes") << 2 << ascii255 << true;
        QTest::newRow("recording, 256 bytes") << 2 << ascii255 + "b" << false;
        QTest::newRow("archiving, 255 bytes in 128 characters") << 3 << wide255 << true;
        // 129 characters would pass a check on the number of characters. The refusal proves that
        // the limit counts encoded bytes.
        QTest::newRow("archiving, 257 bytes in 129 characters")
            << 3 << wide255 + QChar(0x00e9) << false;
    }
    void overlongPathNeverReachesTheRow()
    {
        QFETCH(int, column);
        QFETCH(QString, path);
        QFETCH(bool, taken);
        auto model = modelWith(1);
        // Reading the old path from the cell lets one check serve both columns: "/rec/cam1" for
        // column 2 and "/arc/cam1" for column 3.
        const QString before = model->data(model->index(0, column)).toString();
        CRADelegate delegate;
        // Only createEditor runs here. Opening through openCellEditor also tries the stored path,
        // as pathEditorCreatesTheFolder shows, and "/rec/cam1" lies outside a temporary folder.
        std::unique_ptr<QPathEditButton> editor(qobject_cast<QPathEditButton *>(
            delegate.createEditor(nullptr, QStyleOptionViewItem(), model->index(0, column))));
        QVERIFY(editor);
        // Typed, as a person would: typed paths are taken untried.
        editor->findChild<QLineEdit *>()->setText(path);

        TestSupport::ModalResponder responder;
        // An answer is arranged only when the path should be refused. An accepted path must be
        // stored without a dialog, which the count of 0 below confirms.
        if (!taken)
            responder.pressButton("OK");
        delegate.setModelData(editor.get(), model.get(), model->index(0, column));
        QCOMPARE(model->data(model->index(0, column)).toString(), taken ? path : before);
        QCOMPARE(responder.seen().size(), taken ? 0 : 1);
        if (!taken)
            QVERIFY(responder.seen().at(0).text.contains("255"));
        QCOMPARE(responder.unexpected(), 0);
    }

    // A duration editor can give "" or "0": neither reaches the row, which keeps its retention.
    void retentionUnderOneMinuteNeverReachesTheRow_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("unit"); // 0 day, 1 hour, 2 minute
        // 7200 is the retention modelWith gives a row, so it stands for "unchanged" in this table.
        QTest::addColumn<int>("stored");
        QTest::newRow("empty minutes") << "" << 2 << 7200;
        QTest::newRow("zero minutes") << "0" << 2 << 7200;
        QTest::newRow("zero days") << "0" << 0 << 7200;
        QTest::newRow("empty hours") << "" << 1 << 7200;
        QTest::newRow("one minute") << "1" << 2 << 1;
        // The number is multiplied by its unit before it is stored: 2 hours become 2 * 60 = 120
        // minutes.
        QTest::newRow("two hours") << "2" << 1 << 120;
    }
    void retentionUnderOneMinuteNeverReachesTheRow()
    {
        QFETCH(QString, number);
        QFETCH(int, unit);
        QFETCH(int, stored);
        auto model = modelWith(1);
        CRADelegate delegate;
        auto editor = openCellEditor<QEditBox>(delegate, model->index(0, 5));
        QVERIFY(editor);
        editor->findChild<QComboBox *>()->setCurrentIndex(unit);
        editor->findChild<QLineEdit *>()->setText(number);
        delegate.setModelData(editor.get(), model.get(), model->index(0, 5));
        QCOMPARE(model->item(0)->retention, stored);

        int minutes = -1;
        // retentionAccepted has to agree with what setModelData did. "Stored differs from 7200"
        // serves as the sign of acceptance, so a data row whose accepted value is 7200 itself,
        // such as 5 days, would not fit this test.
        QCOMPARE(CRAModel::retentionAccepted(editor->text(), &minutes), stored != 7200);
    }
};

// Q_OBJECT in a .cpp file requires the generated moc code to be included in that same file, after
// the class, as the line below does.
ORVANE_TEST_MAIN(TestRAModel)
#include "tst_ramodel.moc"
