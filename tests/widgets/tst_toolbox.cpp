// The tool box shown offscreen with three kinds of section: which section is open after adding
// and pressing titles, what the mouse does to a title's check state, the small buttons, and the
// search panel and its text across selections.

#include "screenshot.h"
#include "testmain.h"
#include "toolbox.h"
#include "toolboxitem.h"
#include "toolboxitemhead.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {
QPushButton *titleOf(ToolBoxItem *item)
{
    return item->findChild<QPushButton *>(QStringLiteral("headerLabel"));
}

QLineEdit *searchEditOf(ToolBoxItem *item)
{
    return item->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
}

// The panel has no name of its own: it is the search edit's parent.
QWidget *searchPanelOf(ToolBoxItem *item)
{
    return searchEditOf(item)->parentWidget();
}

QPushButton *smallButtonOf(ToolBoxItem *item)
{
    for (QPushButton *button : item->findChildren<QPushButton *>()) {
        if (button != titleOf(item))
            return button;
    }
    return nullptr;
}

// The tool box's open section as a user sees it: title checked, content shown.
bool isOpen(ToolBoxItem *item, QWidget *content)
{
    return titleOf(item)->isChecked() && content->isVisible();
}

struct Box
{
    Box()
    {
        box.resize(240, 400);
        views = box.addItem(QStringLiteral("Views"), viewsList, SearchButtonRole);
        cameras = box.addItem(QStringLiteral("Cameras"), camerasList, AddButtonRole);
        plain = box.addItem(QStringLiteral("Plain"), plainList, NoButtonRole);
        box.show();
    }

    ToolBox box;
    QWidget *viewsList = new QLabel(QStringLiteral("view list"));
    QWidget *camerasList = new QLabel(QStringLiteral("camera list"));
    QWidget *plainList = new QLabel(QStringLiteral("plain list"));
    ToolBoxItem *views;
    ToolBoxItem *cameras;
    ToolBoxItem *plain;
};
} // namespace

class TestToolBox : public QObject
{
    Q_OBJECT

private slots:
    void headParts_data();
    void headParts();
    void addItemOpensNewestSection();
    void selectItem();
    void mouseOnTitleReportsWithoutToggling_data();
    void mouseOnTitleReportsWithoutToggling();
    void pressOnTitleSelects();
    void smallButton_data();
    void smallButton();
    void searchTextKeptAcrossSelections();
    void openPanelKeepsItsHeight();
    void nullContent();
    void deletedOpenSection();
    void screenshot();
};

void TestToolBox::headParts_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("buttonName");

    QTest::newRow("no button") << int(NoButtonRole) << QString();
    QTest::newRow("search") << int(SearchButtonRole) << QStringLiteral("searchBtn");
    QTest::newRow("add") << int(AddButtonRole) << QStringLiteral("addBtn");
}

void TestToolBox::headParts()
{
    QFETCH(int, role);
    QFETCH(QString, buttonName);

    ToolBoxItem item(QStringLiteral("Views"), new QLabel, ToolBoxItemHeadButtonRole(role));
    // Style sheets and translations address the head by its class name.
    auto *head = item.findChild<ToolBoxItemHead *>(QStringLiteral("header"));
    QVERIFY(head);
    QCOMPARE(head->metaObject()->className(), "ToolBoxItemHead");
    QCOMPARE(head->minimumSizeHint().height(), 32);

    QPushButton *title = titleOf(&item);
    QVERIFY(title);
    QCOMPARE(title->text(), QStringLiteral("Views"));
    QVERIFY(title->isCheckable());
    QVERIFY(!title->isChecked());
    QCOMPARE(title->minimumHeight(), 32);
    QCOMPARE(title->maximumHeight(), 32);

    QPushButton *small = smallButtonOf(&item);
    QVERIFY(small);
    QCOMPARE(small->objectName(), buttonName);
    QVERIFY(small->text().isEmpty());
    QCOMPARE(small->minimumSize(), QSize(30, 30));
    QCOMPARE(small->maximumSize(), QSize(30, 30));
    QCOMPARE(small->iconSize(), QSize(28, 28));
    QVERIFY(small->isHidden());

    QWidget *panel = searchPanelOf(&item);
    QVERIFY(panel->isHidden());
    QCOMPARE(panel->minimumHeight(), 50);
    QCOMPARE(panel->maximumHeight(), 50);
    QCOMPARE(searchEditOf(&item)->minimumHeight(), 25);
    QLabel *label = panel->findChild<QLabel *>();
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Search"));
}

void TestToolBox::addItemOpensNewestSection()
{
    ToolBox box;
    box.resize(240, 300);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // A section added to a shown tool box shows on the next pass of the event loop.
    auto *first = new QLabel(QStringLiteral("first"));
    ToolBoxItem *one = box.addItem(QStringLiteral("One"), first, SearchButtonRole);
    QCOMPARE(one->parentWidget(), &box);
    QCOMPARE(first->parentWidget(), one);
    QTRY_VERIFY(isOpen(one, first));

    auto *second = new QLabel(QStringLiteral("second"));
    ToolBoxItem *two = box.addItem(QStringLiteral("Two"), second, SearchButtonRole);
    QTRY_VERIFY(isOpen(two, second));
    QVERIFY(!titleOf(one)->isChecked());
    QVERIFY(!first->isVisible());
    // Sections stack in the order they were added.
    QVERIFY(one->geometry().bottom() < two->geometry().top());
}

void TestToolBox::selectItem()
{
    Box b;
    QVERIFY(QTest::qWaitForWindowExposed(&b.box));
    QVERIFY(isOpen(b.plain, b.plainList));

    b.box.selectItem(b.views);
    QVERIFY(isOpen(b.views, b.viewsList));
    QVERIFY(!titleOf(b.plain)->isChecked());
    QVERIFY(!b.plainList->isVisible());
    QVERIFY(smallButtonOf(b.views)->isVisible());

    // Selecting the open section again leaves it open.
    b.box.selectItem(b.views);
    QVERIFY(isOpen(b.views, b.viewsList));

    b.box.selectItem(nullptr);
    for (ToolBoxItem *item : { b.views, b.cameras, b.plain })
        QVERIFY(!titleOf(item)->isChecked());
    for (QWidget *content : { b.viewsList, b.camerasList, b.plainList })
        QVERIFY(!content->isVisible());
    QVERIFY(!smallButtonOf(b.views)->isVisible());
}

void TestToolBox::mouseOnTitleReportsWithoutToggling_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<bool>("checked");

    QTest::newRow("press, unchecked") << false << false;
    QTest::newRow("press, checked") << false << true;
    QTest::newRow("double click, unchecked") << true << false;
    QTest::newRow("double click, checked") << true << true;
}

// An item outside a tool box: nobody selects it, so only the mouse could change the check state.
void TestToolBox::mouseOnTitleReportsWithoutToggling()
{
    QFETCH(bool, doubleClick);
    QFETCH(bool, checked);

    ToolBoxItem item(QStringLiteral("Views"), new QLabel, SearchButtonRole);
    item.setSelected(checked);
    item.show();
    QVERIFY(QTest::qWaitForWindowExposed(&item));
    QSignalSpy clicks(&item, &ToolBoxItem::clicked);
    QPushButton *title = titleOf(&item);

    if (doubleClick)
        QTest::mouseDClick(title, Qt::LeftButton);
    else
        QTest::mouseClick(title, Qt::LeftButton);
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(clicks.at(0).at(0).value<ToolBoxItem *>(), &item);
    QCOMPARE(title->isChecked(), checked);
    QVERIFY(!title->isDown());
}

void TestToolBox::pressOnTitleSelects()
{
    Box b;
    QVERIFY(QTest::qWaitForWindowExposed(&b.box));

    QTest::mouseClick(titleOf(b.cameras), Qt::LeftButton);
    QVERIFY(isOpen(b.cameras, b.camerasList));
    QVERIFY(!titleOf(b.plain)->isChecked());
    QVERIFY(!b.plainList->isVisible());

    // A click on the open section's title keeps it open, and its title checked.
    QTest::mouseClick(titleOf(b.cameras), Qt::LeftButton);
    QVERIFY(isOpen(b.cameras, b.camerasList));
    QTest::mouseDClick(titleOf(b.cameras), Qt::LeftButton);
    QVERIFY(isOpen(b.cameras, b.camerasList));
}

void TestToolBox::smallButton_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("opensPanel");

    QTest::newRow("no button") << int(NoButtonRole) << false << false;
    QTest::newRow("search") << int(SearchButtonRole) << true << true;
    QTest::newRow("add") << int(AddButtonRole) << true << false;
}

void TestToolBox::smallButton()
{
    QFETCH(int, role);
    QFETCH(bool, shown);
    QFETCH(bool, opensPanel);

    ToolBox box;
    ToolBoxItem *item
        = box.addItem(QStringLiteral("Section"), new QLabel, ToolBoxItemHeadButtonRole(role));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QPushButton *small = smallButtonOf(item);
    QCOMPARE(small->isVisible(), shown);
    if (!shown)
        return;

    QSignalSpy headClicks(item, &ToolBoxItem::headButtonClicked);
    QSignalSpy titleClicks(item, &ToolBoxItem::clicked);
    QTest::mouseClick(small, Qt::LeftButton);
    QCOMPARE(headClicks.size(), 1);
    QCOMPARE(headClicks.at(0).at(0).toInt(), role);
    QCOMPARE(titleClicks.size(), 0);
    QCOMPARE(searchPanelOf(item)->isVisible(), opensPanel);

    QTest::mouseClick(small, Qt::LeftButton);
    QCOMPARE(headClicks.size(), 2);
    QVERIFY(!searchPanelOf(item)->isVisible());
}

void TestToolBox::searchTextKeptAcrossSelections()
{
    Box b;
    b.box.selectItem(b.views);
    QVERIFY(QTest::qWaitForWindowExposed(&b.box));
    QSignalSpy texts(b.views, &ToolBoxItem::searchTextChanged);
    QPushButton *search = smallButtonOf(b.views);
    QWidget *panel = searchPanelOf(b.views);
    QLineEdit *edit = searchEditOf(b.views);

    QTest::mouseClick(search, Qt::LeftButton);
    QVERIFY(panel->isVisible());
    QTest::keyClicks(edit, QStringLiteral("cam"));
    QCOMPARE(texts.size(), 3);
    QCOMPARE(texts.last().at(0).toString(), QStringLiteral("cam"));

    // Closing the panel keeps the filter in force: the text stays and nothing is reported.
    QTest::mouseClick(search, Qt::LeftButton);
    QVERIFY(!panel->isVisible());
    QCOMPARE(edit->text(), QStringLiteral("cam"));
    QCOMPARE(texts.size(), 3);

    // Selected again, the section shows its panel because it holds text.
    b.box.selectItem(b.cameras);
    QVERIFY(!panel->isVisible());
    b.box.selectItem(b.views);
    QVERIFY(panel->isVisible());
    QCOMPARE(edit->text(), QStringLiteral("cam"));
    QCOMPARE(texts.size(), 3);

    // Emptying the text is reported too; an open panel then closes with its section for good.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(texts.size(), 4);
    QCOMPARE(texts.last().at(0).toString(), QString());
    QVERIFY(panel->isVisible());
    b.box.selectItem(b.plain);
    b.box.selectItem(b.views);
    QVERIFY(!panel->isVisible());
}

// In a short tool box an open panel takes its 50 px from the content below, never from itself.
void TestToolBox::openPanelKeepsItsHeight()
{
    ToolBox box;
    box.resize(240, 200);
    auto *list = new QListWidget;
    ToolBoxItem *item = box.addItem(QStringLiteral("Views"), list, SearchButtonRole);
    box.addItem(QStringLiteral("Cameras"), new QListWidget, AddButtonRole);
    box.selectItem(item);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTest::mouseClick(smallButtonOf(item), Qt::LeftButton);
    QWidget *panel = searchPanelOf(item);
    QTRY_COMPARE(panel->height(), 50);
    auto *head = item->findChild<ToolBoxItemHead *>();
    QCOMPARE(head->height(), 32 + 50);
    QVERIFY(list->geometry().top() >= head->geometry().bottom());
    QVERIFY(panel->rect().contains(searchEditOf(item)->geometry()));
}

// A null content would be dereferenced when the section is built and on every selection.
void TestToolBox::nullContent()
{
    ToolBox box;
    box.resize(240, 300);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTest::ignoreMessage(
        QtWarningMsg, "ToolBox::addItem: null content widget for section \"Empty\"");
    QTest::ignoreMessage(
        QtWarningMsg, "ToolBoxItem: null content widget for section \"Empty\"; it has no content");
    ToolBoxItem *empty = box.addItem(QStringLiteral("Empty"), nullptr, SearchButtonRole);
    QVERIFY(empty);
    QVERIFY(titleOf(empty)->isChecked());
    QCOMPARE(empty->layout()->count(), 1); // the head alone

    auto *list = new QLabel(QStringLiteral("list"));
    ToolBoxItem *full = box.addItem(QStringLiteral("Full"), list, SearchButtonRole);
    QTRY_VERIFY(isOpen(full, list));
    QVERIFY(!titleOf(empty)->isChecked());
    QTest::mouseClick(titleOf(empty), Qt::LeftButton);
    QVERIFY(titleOf(empty)->isChecked());
    QVERIFY(!isOpen(full, list));

    QTest::ignoreMessage(
        QtWarningMsg, "ToolBoxItem: null content widget for section \"Alone\"; it has no content");
    ToolBoxItem alone(QStringLiteral("Alone"), nullptr, AddButtonRole);
    alone.setSelected(true);
    QVERIFY(titleOf(&alone)->isChecked());
    alone.setSelected(false);
    QVERIFY(!titleOf(&alone)->isChecked());
}

// A section its owner deletes is no longer the open one; the next selection must not touch it.
void TestToolBox::deletedOpenSection()
{
    Box b;
    QVERIFY(QTest::qWaitForWindowExposed(&b.box));
    delete b.plain;
    b.box.selectItem(b.views);
    QVERIFY(isOpen(b.views, b.viewsList));
    delete b.views;
    auto *list = new QLabel(QStringLiteral("list"));
    ToolBoxItem *later = b.box.addItem(QStringLiteral("Later"), list, NoButtonRole);
    QTRY_VERIFY(isOpen(later, list));
}

// A tool box with its search panel open, under the gallery's style sheet, for a person to look
// at. The lists take the open section's spare height, as the left bar's do.
void TestToolBox::screenshot()
{
    QFile sheet(QFINDTESTDATA("gallery.qss"));
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));

    ToolBox box;
    box.resize(240, 300);
    auto *views = new QListWidget;
    views->addItems({ QStringLiteral("Lobby"), QStringLiteral("Lobby and car park") });
    ToolBoxItem *viewsItem = box.addItem(QStringLiteral("Views"), views, SearchButtonRole);
    auto *cameras = new QListWidget;
    cameras->addItems({ QStringLiteral("Entrance"), QStringLiteral("Car park") });
    box.addItem(QStringLiteral("Cameras"), cameras, AddButtonRole);
    box.addItem(QStringLiteral("Plain"), new QListWidget, NoButtonRole);
    box.selectItem(viewsItem);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTest::mouseClick(smallButtonOf(viewsItem), Qt::LeftButton);
    QTest::keyClicks(searchEditOf(viewsItem), QStringLiteral("Lobby"));
    const QString path = TestSupport::screenshot(&box, QStringLiteral("toolbox.png"));
    QVERIFY(!QImage(path).isNull());

    qApp->setStyleSheet(QString());
}

ORVANE_TEST_MAIN(TestToolBox)
#include "tst_toolbox.moc"
