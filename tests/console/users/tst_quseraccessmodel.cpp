// The access tables' model and check-box delegate on their own: which cells a click reaches
// (real mouse clicks on a view's viewport), what setData stores and announces, and the flags.

#include "testmain.h"
#include "users/qcheckboxdelegate.h"
#include "users/quseraccessmodel.h"

#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

// A position in these lists is the model's column number, which the cases below use bare: in the
// users table 2 is Live, 4 Edit Views, 5 and 6 the two view rights, and 7 the camera access.
// Reordering the texts means renumbering the cases.
const QStringList usersHeaders { "User Name", "User Type", "Live", "Playback", "Edit Views",
    "Edit Shared\nViews", "Edit Private\nViews", "Access to Cameras" };
const QStringList cameraHeaders { "Camera", "Live", "PTZ", "Manual\nRecording", "Playback",
    "AVI\nExport", "Subscribe\nAlarm" };

// Rows are appended in order and handed over by unique_ptr, so the model owns them and a case
// reaches them through item(). Each row is a default UA_Access_Info, so its flags start set and a
// test only has to clear what it needs.
std::unique_ptr<QUserAccessModel> modelWithRows(bool cameraMode, int rows)
{
    auto model
        = std::make_unique<QUserAccessModel>(cameraMode ? cameraHeaders : usersHeaders, cameraMode);
    for (int i = 0; i < rows; ++i)
        model->insertItem(i, std::make_unique<UA_Access_Info>());
    return model;
}

// Gives an invalid QVariant for a cell that has no check state, so callers that loop over columns
// test isValid() before comparing.
QVariant checkOf(const QAbstractItemModel &model, int row, int column)
{
    return model.data(model.index(row, column), Qt::CheckStateRole);
}

} // namespace

// Each case builds its own model or row, so the cases share no state and can run in any order.
class TestUserAccessModel : public QObject
{
    Q_OBJECT
private slots:
    void newRowsHaveEveryFlagSetAndNoText()
    {
        const UA_Access_Info row;
        QVERIFY(row.name.isEmpty() && row.typeText.isEmpty() && row.camerasText.isEmpty()
            && row.cameraName.isEmpty());
        // The list is kept by hand: a flag added to UA_Access_Info is covered only once it is
        // named here as well.
        const bool flags[] = { row.live, row.playback, row.editViews, row.editSharedViews,
            row.editPrivateViews, row.accessCameras, row.cameraAccess, row.cameraLive, row.ptz,
            row.manualRecord, row.cameraPlayback, row.aviExport, row.alarms };
        for (bool flag : flags)
            QVERIFY(flag);
    }

    // Which cells a mouse click on the viewport toggles.
    void delegateReach_data()
    {
        QTest::addColumn<bool>("cameraMode");
        QTest::addColumn<int>("lower");
        QTest::addColumn<int>("upper");
        QTest::addColumn<int>("skipped");
        QTest::addColumn<int>("dependent");
        QTest::addColumn<bool>("editViews"); // column 4 of the clicked row
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("toggles");

        const int left = Qt::LeftButton;
        const int right = Qt::RightButton;
        // Both limits are exclusive. With (1,8) column 1 stays inert, 2 to 7 toggle, and 8 would
        // already be outside; with (-1,7) below, columns 0 to 6 all toggle.
        for (int column = 0; column < 8; ++column) {
            QTest::addRow("users (1,8) column %d", column)
                << false << 1 << 8 << -1 << -1 << true << column << left
                << (column >= 2 && column <= 7);
        }
        for (int column = 0; column < 7; ++column) {
            QTest::addRow("camera (-1,7) column %d", column)
                << true << -1 << 7 << -1 << -1 << true << column << left << true;
        }
        QTest::newRow("right button toggles too")
            << true << -1 << 7 << -1 << -1 << true << 3 << right << true;
        QTest::newRow("right button, users column 2")
            << false << 1 << 8 << -1 << -1 << true << 2 << right << true;
        // Edit views is set here, so the dependent rule cannot be what blocks the click; only the
        // skipped column can. The next row keeps the same rule and clicks column 6 to show that
        // the skip reaches no further than its own column.
        QTest::newRow("skipped column 7")
            << false << 1 << 8 << 7 << 1 << true << 7 << left << false;
        QTest::newRow("skipped 7, column 6 still toggles")
            << false << 1 << 8 << 7 << 1 << true << 6 << left << true;
        // With dependent on, columns 5 and 6 answer a click only while the row's editViews is set.
        // The same click on column 5 gives no write here and one write two rows further down,
        // where the flag is set.
        QTest::newRow("dependent, edit views clear, column 5")
            << false << 1 << 8 << -1 << 1 << false << 5 << left << false;
        QTest::newRow("dependent, edit views clear, column 6")
            << false << 1 << 8 << -1 << 1 << false << 6 << left << false;
        QTest::newRow("dependent, edit views set, column 5")
            << false << 1 << 8 << -1 << 1 << true << 5 << left << true;
        // The counterpart with dependent 0: editViews is clear, yet column 6 toggles, so the block
        // comes from the delegate's rule and not from the row's flag alone.
        QTest::newRow("not dependent, edit views clear, column 6")
            << false << 1 << 8 << -1 << 0 << false << 6 << left << true;
    }
    void delegateReach()
    {
        QFETCH(bool, cameraMode);
        QFETCH(int, lower);
        QFETCH(int, upper);
        QFETCH(int, skipped);
        QFETCH(int, dependent);
        QFETCH(bool, editViews);
        QFETCH(int, column);
        QFETCH(int, button);
        QFETCH(bool, toggles);

        // Row 1 is clicked and row 0 is the control that must keep its checks.
        auto model = modelWithRows(cameraMode, 2);
        // Written straight into the item, not through setData, so the two view rights of the row
        // stay set and only editViews differs.
        model->item(1)->editViews = editViews;
        // The view takes no ownership of the delegate or the model. Both are declared before it,
        // so they outlive it even when a failed check returns early.
        QCheckBoxDelegate delegate(lower, upper);
        delegate.setCheckRule(skipped, dependent);
        QTableView view;
        view.setModel(model.get());
        view.setItemDelegate(&delegate);
        // Keeps the click from opening an item editor, so that a change can only come from the
        // delegate's own handling of the mouse event.
        view.setEditTriggers(QAbstractItemView::NoEditTriggers);
        // The click goes to the cell's centre in viewport coordinates, so the view has to be wide
        // enough for the last column to lie inside it.
        view.resize(1000, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        const QModelIndex index = model->index(1, column);
        const QVariant before = checkOf(*model, 1, column);
        // changeData is also emitted for a write that is then refused, so a count of 0 means that
        // the click led to no setData call that announced itself, not merely that the value
        // stayed.
        QSignalSpy writes(model.get(), &QUserAccessModel::changeData);
        QTest::mouseClick(view.viewport(), Qt::MouseButton(button), Qt::NoModifier,
            view.visualRect(index).center());
        QCOMPARE(writes.count(), toggles ? 1 : 0);
        // A text cell has no check state to compare; for those the signal count above is the whole
        // check.
        if (before.isValid())
            QCOMPARE(checkOf(*model, 1, column) != before, toggles);
        // The other row is never touched.
        for (int c = 0; c < model->columnCount(); ++c) {
            const QVariant other = checkOf(*model, 0, c);
            QVERIFY(!other.isValid() || other == QVariant(Qt::Checked));
        }
        view.setItemDelegate(nullptr);
    }

    void editViewsCarriesTheTwoViewRights_data()
    {
        // Column 4 takes the value under each of these three roles, unlike column 7, which refuses
        // the display role in the next test.
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("role");
        QTest::newRow("unchecked, check role") << int(Qt::Unchecked) << int(Qt::CheckStateRole);
        QTest::newRow("unchecked, edit role") << int(Qt::Unchecked) << int(Qt::EditRole);
        QTest::newRow("checked, display role") << int(Qt::Checked) << int(Qt::DisplayRole);
    }
    void editViewsCarriesTheTwoViewRights()
    {
        QFETCH(int, value);
        QFETCH(int, role);
        auto model = modelWithRows(false, 1);
        // Start from the opposite state, with the two view rights apart from it.
        const bool set = value == Qt::Checked;
        model->item(0)->editViews = !set;
        model->item(0)->editSharedViews = !set;
        model->item(0)->editPrivateViews = !set;
        // One write to column 4 has to move three fields: with value Unchecked they start true and
        // end false, and column 5 loses its enabled flag. Column 4 is not read first, as
        // flagsByColumn does, so the write itself must bring the state behind flags() up to date.
        QVERIFY(model->setData(model->index(0, 4), value, role));
        QCOMPARE(model->item(0)->editViews, set);
        QCOMPARE(model->item(0)->editSharedViews, set);
        QCOMPARE(model->item(0)->editPrivateViews, set);
        // The hidden columns follow in what they allow, too.
        QCOMPARE(model->flags(model->index(0, 5)).testFlag(Qt::ItemIsEnabled), set);
    }

    void accessToCamerasNeedsTheCheckRoleAndAnnouncesAfterTheStore()
    {
        auto model = modelWithRows(false, 1);
        const QModelIndex access = model->index(0, 7);
        QSignalSpy writes(model.get(), &QUserAccessModel::changeData);
        QSignalSpy selects(model.get(), &QUserAccessModel::selectAll);
        // A refused write returns false and keeps the value, but changeData has already gone out;
        // selectAll is held back because nothing was stored.
        QVERIFY(!model->setData(access, int(Qt::Unchecked), Qt::DisplayRole));
        QCOMPARE(writes.count(), 1);
        QCOMPARE(selects.count(), 0);
        QCOMPARE(checkOf(*model, 0, 7), QVariant(Qt::Checked));

        QVariant seenInSlot;
        // The slot runs inside setData through a direct connection, so what it reads shows the
        // model's state at the moment of the signal. Unchecked below proves that the store came
        // before selectAll.
        connect(model.get(), &QUserAccessModel::selectAll, this,
            [&] { seenInSlot = checkOf(*model, 0, 7); });
        QVERIFY(model->setData(access, int(Qt::Unchecked), Qt::CheckStateRole));
        QCOMPARE(selects.count(), 1);
        // The signal's argument is the new state, so clearing the box sends false.
        QCOMPARE(selects.at(0).at(0).toBool(), false);
        QCOMPARE(seenInSlot, QVariant(Qt::Unchecked));
    }

    void changeDataComesBeforeTheStore()
    {
        auto model = modelWithRows(true, 1);
        QVariant seenInSlot;
        connect(model.get(), &QUserAccessModel::changeData, this,
            [&] { seenInSlot = checkOf(*model, 0, 2); });
        // Camera mode takes the check role only; the refused write is still announced.
        QVERIFY(!model->setData(model->index(0, 2), int(Qt::Unchecked), Qt::EditRole));
        // seenInSlot starts invalid, so finding Checked in it also proves that the slot ran for
        // the refused write.
        QCOMPARE(seenInSlot, QVariant(Qt::Checked));
        QCOMPARE(checkOf(*model, 0, 2), QVariant(Qt::Checked));
        QVERIFY(model->setData(model->index(0, 2), int(Qt::Unchecked), Qt::CheckStateRole));
        // The old value again: had the store come first, the slot would have read Unchecked.
        QCOMPARE(seenInSlot, QVariant(Qt::Checked));
        QCOMPARE(checkOf(*model, 0, 2), QVariant(Qt::Unchecked));
        // Only 2 is "set": any other number clears.
        QVERIFY(model->setData(model->index(0, 2), 1, Qt::CheckStateRole));
        QCOMPARE(checkOf(*model, 0, 2), QVariant(Qt::Unchecked));
    }

    void cameraAccessAnnouncesItsNewValue()
    {
        auto model = modelWithRows(true, 2);
        QSignalSpy selects(model.get(), &QUserAccessModel::selectAll);
        // Column 0 is the camera access and announces through selectAll; the write to column 1
        // beside it succeeds without doing so, which leaves the count at 1.
        QVERIFY(model->setData(model->index(1, 0), int(Qt::Unchecked), Qt::CheckStateRole));
        QVERIFY(model->setData(model->index(1, 1), int(Qt::Unchecked), Qt::CheckStateRole));
        QCOMPARE(selects.count(), 1);
        QCOMPARE(selects.at(0).at(0).toBool(), false);
        QVERIFY(!model->item(1)->cameraAccess);
        QVERIFY(model->item(0)->cameraAccess);
    }

    void rowsComeAndGo()
    {
        auto model = modelWithRows(false, 0);
        QSignalSpy removing(model.get(), &QAbstractItemModel::rowsAboutToBeRemoved);
        // Emptying an empty model succeeds without a removal signal. A removal of rows 0 to -1
        // would be an invalid range for beginRemoveRows.
        QVERIFY(model->removeAll());
        QCOMPARE(removing.count(), 0);

        model->insertItem(0, std::make_unique<UA_Access_Info>());
        model->insertItem(1, std::make_unique<UA_Access_Info>());
        model->item(0)->name = QStringLiteral("first");
        // A plain QModelIndex is not adjusted when rows go, so it still says row 1 after the
        // removal, while the model then holds row 0 only. data() therefore has to compare the row
        // with the row count, as isValid() on the index stays true.
        const QModelIndex second = model->index(1, 0);
        QVERIFY(model->removeAll());
        // Both rows leave in a single removal, not one signal per row.
        QCOMPARE(removing.count(), 1);
        QCOMPARE(model->rowCount(), 0);
        model->insertItem(0, std::make_unique<UA_Access_Info>());
        // An index kept from before now points past the last row.
        QVERIFY(!model->data(second, Qt::DisplayRole).isValid());
        QVERIFY(!model->data(second, Qt::CheckStateRole).isValid());
        QCOMPARE(model->headerData(7, Qt::Horizontal).toString(), usersHeaders.at(7));
        QCOMPARE(model->headerData(8, Qt::Horizontal).toString(), QString());
        // toString() would be empty for an invalid variant too; the type shows that a section past
        // the end answers with a real, empty string.
        QCOMPARE(model->headerData(8, Qt::Horizontal).typeId(), QMetaType::QString);
        // Row headers count from 1: section 0 shows 1.
        QCOMPARE(model->headerData(0, Qt::Vertical), QVariant(1));
    }

    void flagsByColumn_data()
    {
        QTest::addColumn<bool>("cameraMode");
        // -1 disables no column.
        QTest::addColumn<int>("disabledColumn");
        QTest::addColumn<bool>("editViews");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("flags");
        const int checkable = Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
        // Without ItemIsEnabled the cell still has its check box, but a view treats it as
        // disabled.
        const int shownOnly = Qt::ItemIsUserCheckable;
        const int enabled = Qt::ItemIsEnabled;
        QTest::newRow("users name") << false << -1 << true << 0 << enabled;
        QTest::newRow("users type") << false << -1 << true << 1 << enabled;
        QTest::newRow("users live") << false << -1 << true << 2 << checkable;
        // Column 4 stays enabled when it is clear; otherwise the right could not be given back.
        QTest::newRow("users edit views") << false << -1 << false << 4 << checkable;
        QTest::newRow("shared views, edit views set") << false << -1 << true << 5 << checkable;
        QTest::newRow("shared views, edit views clear") << false << -1 << false << 5 << shownOnly;
        QTest::newRow("private views, edit views clear") << false << -1 << false << 6 << shownOnly;
        QTest::newRow("access to cameras") << false << -1 << true << 7 << checkable;
        QTest::newRow("access to cameras disabled") << false << 7 << true << 7 << shownOnly;
        // In camera mode column 0 carries a check box, unlike the name in the users table, and a
        // clear editViews has no effect on the columns.
        QTest::newRow("camera name") << true << -1 << false << 0 << checkable;
        QTest::newRow("camera alarm") << true << 6 << false << 6 << checkable;
    }
    void flagsByColumn()
    {
        QFETCH(bool, cameraMode);
        QFETCH(int, disabledColumn);
        QFETCH(bool, editViews);
        QFETCH(int, column);
        QFETCH(int, flags);
        auto model = modelWithRows(cameraMode, 1);
        model->setDisableColumn(disabledColumn);
        model->item(0)->editViews = editViews;
        checkOf(*model, 0, 4); // reading column 4 is what sets the edit-views state
        QCOMPARE(int(model->flags(model->index(0, column))), flags);
        QCOMPARE(model->flags(QModelIndex()), Qt::NoItemFlags);
    }
};

ORVANE_TEST_MAIN(TestUserAccessModel)
#include "tst_quseraccessmodel.moc"
