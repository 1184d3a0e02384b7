// The tree combo box over a small three-level tree in a real popup: what a pick shows and
// reports, that only an activation picks, and that a pick whose row went away (model reset, row
// removal) is never handed to the view again. And the tall-row delegate.

#include "myitemdelegate.h"
#include "testmain.h"
#include "treeviewcombobox.h"

#include <QItemDelegate>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

namespace {
// Site A / Floor 1 / Camera 1, Camera 2, Camera 5; Site A / Floor 2 / Camera 3; Site B / Camera 4;
// Lobby.
void fill(QStandardItemModel &model)
{
    auto *siteA = new QStandardItem(QStringLiteral("Site A"));
    auto *floor1 = new QStandardItem(QStringLiteral("Floor 1"));
    for (const char *name : { "Camera 1", "Camera 2", "Camera 5" })
        floor1->appendRow(new QStandardItem(QLatin1String(name)));
    auto *floor2 = new QStandardItem(QStringLiteral("Floor 2"));
    floor2->appendRow(new QStandardItem(QStringLiteral("Camera 3")));
    siteA->appendRow(floor1);
    siteA->appendRow(floor2);
    auto *siteB = new QStandardItem(QStringLiteral("Site B"));
    siteB->appendRow(new QStandardItem(QStringLiteral("Camera 4")));
    model.appendRow(siteA);
    model.appendRow(siteB);
    model.appendRow(new QStandardItem(QStringLiteral("Lobby")));
}

struct Fixture
{
    Fixture()
    {
        fill(model);
        box.setView(tree);
        box.setModel(&model);
        tree->setHeaderHidden(true);
        tree->expandAll();
        box.resize(220, 28);
        box.show();
    }

    QModelIndex floor1() const { return model.index(0, 0, model.index(0, 0)); }
    QModelIndex camera(int row) const { return model.index(row, 0, floor1()); }

    // Opens the popup and waits until its view is on screen.
    bool open()
    {
        box.showPopup();
        return QTest::qWaitForWindowExposed(tree->window()) && tree->isVisible();
    }

    QPoint centreOf(const QModelIndex &index) const { return tree->visualRect(index).center(); }

    // Moves the pointer onto the item, as the user does before a click. The move starts from
    // another point: a move to where the pointer already is sends no event.
    bool hover(const QModelIndex &index)
    {
        QTest::mouseMove(tree->viewport(), centreOf(index) + QPoint(0, 3));
        QTest::mouseMove(tree->viewport(), centreOf(index));
        return QTest::qWaitFor([&] { return tree->currentIndex() == index; });
    }

    QStandardItemModel model;
    TreeViewComboBox box;
    QTreeView *tree = new QTreeView; // the combo box owns its view
};

// Height of the one row of a shown tree view drawn by `delegate`; the row's item carries the
// given size hint (if valid) and a font of the given pixel size (if not 0).
int shownRowHeight(QAbstractItemDelegate &delegate, const QVariant &sizeHint, int pixelSize)
{
    QStandardItemModel model;
    auto *item = new QStandardItem(QStringLiteral("Camera 1"));
    if (sizeHint.isValid())
        item->setData(sizeHint, Qt::SizeHintRole);
    if (pixelSize) {
        QFont font;
        font.setPixelSize(pixelSize);
        item->setFont(font);
    }
    model.appendRow(item);
    QTreeView view;
    view.setItemDelegate(&delegate);
    view.setModel(&model);
    view.resize(240, 200);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        return -1;
    return view.visualRect(model.index(0, 0)).height();
}
} // namespace

class TestTreeViewComboBox : public QObject
{
    Q_OBJECT

private slots:
    void pickShowsItemAndOpensAtIt();
    void noPick_data();
    void noPick();
    void activationPicks_data();
    void activationPicks();
    void closeWithoutActivationPicksNothing_data();
    void closeWithoutActivationPicksNothing();
    void activatingThePickedItemEmitsNothing();
    void goneRowNeverReachesTheView_data();
    void goneRowNeverReachesTheView();
    void delegateAddsTwentyFivePixels_data();
    void delegateAddsTwentyFivePixels();
    void delegateLoadsNothingIntoEditor();
};

// A child two levels deep: the closed box shows its text, one signal, and the next popup opens at
// it.
void TestTreeViewComboBox::pickShowsItemAndOpensAtIt()
{
    Fixture f;
    QSignalSpy picked(&f.box, &TreeViewComboBox::treeViewIndexChanged);
    f.box.setTreeViewCurrentIndex(f.camera(1));
    QCOMPARE(picked.size(), 1);
    QCOMPARE(picked.at(0).at(0).value<QModelIndex>(), f.camera(1));
    QCOMPARE(f.box.currentText(), QStringLiteral("Camera 2"));
    QCOMPARE(f.box.rootModelIndex(), QModelIndex());

    QVERIFY(f.open());
    QCOMPARE(f.tree->currentIndex(), f.camera(1));
    // the popup shows the whole tree, not the picked item's siblings only
    QCOMPARE(f.tree->rootIndex(), QModelIndex());
    f.box.hidePopup();
}

void TestTreeViewComboBox::noPick_data()
{
    QTest::addColumn<bool>("samePick");
    QTest::newRow("the picked item again") << true;
    QTest::newRow("an invalid index") << false;
}

void TestTreeViewComboBox::noPick()
{
    QFETCH(bool, samePick);
    Fixture f;
    f.box.setTreeViewCurrentIndex(f.camera(0));
    QSignalSpy picked(&f.box, &TreeViewComboBox::treeViewIndexChanged);
    f.box.setTreeViewCurrentIndex(samePick ? f.camera(0) : QModelIndex());
    QCOMPARE(picked.size(), 0);
    QCOMPARE(f.box.currentText(), QStringLiteral("Camera 1"));
}

void TestTreeViewComboBox::activationPicks_data()
{
    QTest::addColumn<bool>("byClick");
    QTest::newRow("click") << true;
    QTest::newRow("return") << false;
}

// Hover another item, then activate it: exactly one signal, with that item.
void TestTreeViewComboBox::activationPicks()
{
    QFETCH(bool, byClick);
    Fixture f;
    f.box.setTreeViewCurrentIndex(f.camera(0));
    QSignalSpy picked(&f.box, &TreeViewComboBox::treeViewIndexChanged);
    QVERIFY(f.open());
    const QModelIndex target = f.model.index(0, 0, f.model.index(1, 0)); // Camera 4
    QVERIFY(f.hover(target));
    if (byClick)
        QTest::mouseClick(f.tree->viewport(), Qt::LeftButton, {}, f.centreOf(target));
    else
        QTest::keyClick(f.tree, Qt::Key_Return);
    QTRY_VERIFY(!f.tree->isVisible());
    QCOMPARE(picked.size(), 1);
    QCOMPARE(picked.at(0).at(0).value<QModelIndex>(), QModelIndex(target));
    QCOMPARE(f.box.currentText(), QStringLiteral("Camera 4"));
}

void TestTreeViewComboBox::closeWithoutActivationPicksNothing_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("escape") << true;
    QTest::newRow("click outside") << false;
}

// Hovering moves the view's current item; closing without an activation must not pick it. A
// later activation of the closed box's own (keyboard) must not pick it either.
void TestTreeViewComboBox::closeWithoutActivationPicksNothing()
{
    QFETCH(bool, byEscape);
    Fixture f;
    f.box.setTreeViewCurrentIndex(f.camera(1));
    QSignalSpy picked(&f.box, &TreeViewComboBox::treeViewIndexChanged);
    QVERIFY(f.open());
    const QModelIndex hovered = f.model.index(2, 0); // Lobby
    QVERIFY(f.hover(hovered));
    if (byEscape)
        QTest::keyClick(f.tree, Qt::Key_Escape);
    else // a popup receives every click; this one lands above it
        QTest::mouseClick(f.tree->window(), Qt::LeftButton, {}, QPoint(30, -40));
    QTRY_VERIFY(!f.tree->isVisible());
    QCOMPARE(picked.size(), 0);
    QCOMPARE(f.box.currentText(), QStringLiteral("Camera 2"));

    // The closed box's own keys move along the top level (to "Lobby", the hovered item, as it
    // happens) and pick nothing from the tree.
    QTest::keyClick(&f.box, Qt::Key_Down);
    QCOMPARE(picked.size(), 0);

    // the next popup still opens at the pick
    QVERIFY(f.open());
    QCOMPARE(f.tree->currentIndex(), f.camera(1));
    f.box.hidePopup();
    QCOMPARE(picked.size(), 0);
}

// Clicking the item already picked closes the popup and reports nothing.
void TestTreeViewComboBox::activatingThePickedItemEmitsNothing()
{
    Fixture f;
    f.box.setTreeViewCurrentIndex(f.camera(2));
    QSignalSpy picked(&f.box, &TreeViewComboBox::treeViewIndexChanged);
    QVERIFY(f.open());
    QVERIFY(f.hover(f.camera(2)));
    QTest::mouseClick(f.tree->viewport(), Qt::LeftButton, {}, f.centreOf(f.camera(2)));
    QTRY_VERIFY(!f.tree->isVisible());
    QCOMPARE(picked.size(), 0);
    QCOMPARE(f.box.currentText(), QStringLiteral("Camera 5"));
}

void TestTreeViewComboBox::goneRowNeverReachesTheView_data()
{
    QTest::addColumn<bool>("reset");
    QTest::newRow("model reset") << true;
    QTest::newRow("row removed") << false;
}

// After a reset the picked item's memory is gone, after a removal its place holds another item:
// either way the popup must not make the old (row, parent) current. Under the address sanitizer
// a kept plain index shows as a use after free.
void TestTreeViewComboBox::goneRowNeverReachesTheView()
{
    QFETCH(bool, reset);
    Fixture f;
    f.box.setTreeViewCurrentIndex(f.camera(1));
    const QModelIndex old = f.camera(1); // row 1 below Floor 1: Camera 2
    if (reset) {
        f.model.clear();
        fill(f.model);
        f.tree->expandAll();
    } else {
        f.model.itemFromIndex(f.floor1())->removeRow(1);
        QCOMPARE(f.camera(1).data().toString(), QStringLiteral("Camera 5"));
    }
    QSignalSpy picked(&f.box, &TreeViewComboBox::treeViewIndexChanged);
    QVERIFY(f.open());
    QVERIFY(f.tree->currentIndex() != old);
    QVERIFY(f.tree->currentIndex() != f.camera(1));
    f.box.hidePopup();
    QCOMPARE(picked.size(), 0);

    // picking again works as on a new box, also the item now in the old place
    f.box.setTreeViewCurrentIndex(f.camera(1));
    QCOMPARE(picked.size(), 1);
    QCOMPARE(f.box.currentText(), f.camera(1).data().toString());
}

void TestTreeViewComboBox::delegateAddsTwentyFivePixels_data()
{
    QTest::addColumn<QVariant>("sizeHint");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<int>("plainHeight"); // the row under a plain QItemDelegate, 0 = whatever it is

    QTest::newRow("text in the view's font") << QVariant() << 0 << 0;
    QTest::newRow("text in a large font") << QVariant() << 40 << 0;
    QTest::newRow("model's size hint of 20") << QVariant(QSize(60, 20)) << 0 << 20;
}

void TestTreeViewComboBox::delegateAddsTwentyFivePixels()
{
    QFETCH(QVariant, sizeHint);
    QFETCH(int, pixelSize);
    QFETCH(int, plainHeight);

    // The same row in two real tree views, which ask the delegate before the row has a rectangle.
    QItemDelegate plain;
    MyItemDelegate tall;
    const int plainRow = shownRowHeight(plain, sizeHint, pixelSize);
    if (plainHeight)
        QCOMPARE(plainRow, plainHeight);
    QVERIFY(plainRow > 0);
    QCOMPARE(shownRowHeight(tall, sizeHint, pixelSize), plainRow + 25);
}

void TestTreeViewComboBox::delegateLoadsNothingIntoEditor()
{
    MyItemDelegate delegate;
    QStandardItemModel model;
    model.appendRow(new QStandardItem(QStringLiteral("stored")));
    QLineEdit editor(QStringLiteral("own"));
    delegate.setEditorData(&editor, model.index(0, 0));
    QCOMPARE(editor.text(), QStringLiteral("own"));
    // writing back is the base's
    delegate.setModelData(&editor, &model, model.index(0, 0));
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("own"));
}

ORVANE_TEST_MAIN(TestTreeViewComboBox)
#include "tst_treeviewcombobox.moc"
