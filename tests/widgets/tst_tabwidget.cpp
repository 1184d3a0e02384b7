// The tab widget and its bar, shown offscreen: where the add button appears, what a press on a
// tab's buttons reports (and that it leaves the tabs alone), and the texts' translation contexts.

#include "markingtranslator.h"
#include "screenshot.h"
#include "tabbar.h"
#include "tabwidget.h"
#include "testmain.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {
// Finds the button by its object name, so renaming it in the widget breaks the tests here. The
// result is null if there is no such child.
QPushButton *addButton(TabWidget &tabs)
{
    return tabs.findChild<QPushButton *>(QStringLiteral("addNewTabBtn"));
}

// The widget on the right side of a tab, which holds that tab's two buttons; null for an index
// without a tab.
QWidget *holder(QTabBar *bar, int index)
{
    return bar->tabButton(index, QTabBar::RightSide);
}

// Searches inside one tab's holder, because the same object names occur in every tab and a search
// from the bar could return another tab's button.
QPushButton *tabButton(QTabBar *bar, int index, const QString &name)
{
    QWidget *box = holder(bar, index);
    return box ? box->findChild<QPushButton *>(name) : nullptr;
}

// Three tabs in a widget wide enough for all of them, shown.
void fillAndShow(TabWidget &tabs)
{
    for (const char *title : { "Live", "Playback", "Map" })
        tabs.addTab(new QLabel(QString::fromLatin1(title)), QString::fromLatin1(title));
    tabs.resize(480, 240);
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
}
} // namespace

// Each test builds its own TabWidget, most of them through fillAndShow(), so the tests can run in
// any order or alone. They check the requests the widget and bar emit separately from changes to
// the tabs, since carrying out a request is left to whoever is connected.
class TestTabWidget : public QObject
{
    Q_OBJECT

private slots:
    void addButtonAppearsAfterFirstLayout();
    void addButtonFollowsBarEnd();
    void addButtonRequestsTab();
    void addButtonStaysInsideFullBar_data();
    void addButtonStaysInsideFullBar();
    void tabButtonsPerTab();
    void pressRequestsForTabUnderButton_data();
    void pressRequestsForTabUnderButton();
    void pressAfterRemovalFindsNewIndex();
    void userTabDataLeavesButtonsWorking();
    void setTabBarVisible();
    void textsInClassContexts();
    void screenshot();
};

void TestTabWidget::addButtonAppearsAfterFirstLayout()
{
    TabWidget tabs;
    QPushButton *add = addButton(tabs);
    QVERIFY(add);
    QCOMPARE(add->property("buttonType").toString(), QStringLiteral("typeIconBtn"));
    QCOMPARE(add->toolTip(), QStringLiteral("New Tab"));
    QVERIFY(qobject_cast<TabBar *>(tabs.tabBar()));
    QVERIFY(tabs.tabBar()->usesScrollButtons());
    // isHidden() is used because nothing is visible before show(), so a check of isVisible() would
    // prove nothing about the button itself.
    QVERIFY(add->isHidden());

    // Adding a tab lays the bar out (the tab widget asks for its size), which places the button.
    tabs.addTab(new QWidget, QStringLiteral("One"));

    tabs.resize(400, 200);
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    // The button may be placed only once the event loop has run, so the check is repeated until it
    // holds or times out.
    QTRY_VERIFY(add->isVisible());
    const QRect bar = tabs.tabBar()->geometry();
    // The button is a square as high as the bar. QRect::right() is the last column inside the
    // rectangle, so a bar at x = 0 with a width of 120 has right() = 119, puts the button at x =
    // 124 and leaves four free pixels between them.
    QCOMPARE(add->geometry(), QRect(bar.right() + 5, bar.top(), bar.height(), bar.height()));
}

void TestTabWidget::addButtonFollowsBarEnd()
{
    TabWidget tabs;
    fillAndShow(tabs);
    QPushButton *add = addButton(tabs);
    QTRY_VERIFY(add->isVisible());
    const int before = add->x();

    tabs.addTab(new QWidget, QStringLiteral("Fourth"));
    QTRY_COMPARE(add->x(), tabs.tabBar()->geometry().right() + 5);
    QVERIFY(add->x() > before);

    // The higher index goes first, so that the second call still means the third tab. Two of the
    // first three tabs remain, so the button must end up left of where it started.
    tabs.removeTab(3);
    tabs.removeTab(2);
    QTRY_COMPARE(add->x(), tabs.tabBar()->geometry().right() + 5);
    QVERIFY(add->x() < before);
}

void TestTabWidget::addButtonRequestsTab()
{
    TabWidget tabs;
    fillAndShow(tabs);
    QPushButton *add = addButton(tabs);
    QTRY_VERIFY(add->isVisible());
    QSignalSpy spy(&tabs, &TabWidget::tabAddRequested);
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    // The click only asks for a tab; with nothing connected but the spy, the count stays at three.
    QCOMPARE(tabs.count(), 3);
}

void TestTabWidget::addButtonStaysInsideFullBar_data()
{
    QTest::addColumn<QString>("sheet"); // a style sheet file, empty for none
    QTest::addColumn<int>("resizeTo"); // the widget's width once the bar is full, 0 = unchanged

    const QString gallery = QStringLiteral("gallery.qss");
    // The monitor's own sheet places the bar by a "QTabWidget::tab-bar" rule.
    const QString monitor = QStringLiteral("../../resources/qss/stylesheet.css");
    // A bar can fill up under different style rules and can be resized afterwards. At 300 the
    // widget has less room than the 480 from fillAndShow(), while at 560 it has more and needs
    // further tabs before it is full again.
    QTest::newRow("plain") << QString() << 0;
    QTest::newRow("gallery style sheet") << gallery << 0;
    QTest::newRow("monitor style sheet") << monitor << 0;
    QTest::newRow("narrowed when full") << QString() << 300;
    QTest::newRow("widened when full") << gallery << 560;
    QTest::newRow("monitor sheet, narrowed") << monitor << 400;
}

// Once the tabs no longer fit, the bar scrolls them; the add button stays inside the widget, off
// the bar (whose scroll arrows lie at its end), and a click there reaches it.
void TestTabWidget::addButtonStaysInsideFullBar()
{
    QFETCH(QString, sheet);
    QFETCH(int, resizeTo);

    TabWidget tabs;
    if (!sheet.isEmpty()) {
        QFile file(QFINDTESTDATA(sheet));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(sheet));
        // Set before any tab is added, so the tabs are measured with the sheet's sizes from the
        // start.
        tabs.setStyleSheet(QString::fromUtf8(file.readAll()));
    }
    // Carries out the request, so that the click at the end can be seen as one more tab.
    connect(&tabs, &TabWidget::tabAddRequested, &tabs,
        [&tabs] { tabs.addTab(new QWidget, QStringLiteral("New")); });
    fillAndShow(tabs);
    QTabBar *bar = tabs.tabBar();
    const auto fill = [&tabs, bar] {
        // The bar counts as full when it has been given less width than its tabs ask for, which is
        // when it has to scroll.
        const auto full = [bar] { return bar->width() < bar->sizeHint().width(); };
        // The limit of 50 makes a bar that never fills up fail the test instead of looping without
        // end. The result is worked out again afterwards, as the last tab added may be the one
        // that fills it. With three tabs present, the first new one is "Camera 4".
        for (int i = 0; i < 50 && !full(); ++i)
            tabs.addTab(new QWidget, QStringLiteral("Camera %1").arg(tabs.count() + 1));
        return full();
    };
    QVERIFY(fill());
    if (resizeTo) {
        tabs.resize(resizeTo, tabs.height());
        // A narrowed bar that is still full gets no new tabs; a widened one gets as many as it
        // takes to fill it again.
        QVERIFY(fill());
    }

    QPushButton *add = addButton(tabs);
    QTRY_VERIFY(add->isVisible());
    QTRY_COMPARE(add->x(), bar->geometry().right() + 5);
    QVERIFY2(tabs.rect().contains(add->geometry()),
        qPrintable(QStringLiteral("button at x %1..%2 in a widget %3 wide")
                       .arg(add->x())
                       .arg(add->geometry().right())
                       .arg(tabs.width())));
    QVERIFY(!add->geometry().intersects(bar->geometry()));

    // Through the window, as a user's click: it lands on whatever is at that point.
    const int before = tabs.count();
    // The tab widget is itself the window, so the button's geometry can be used as window
    // coordinates. If a scroll arrow or anything else covered the button, the click would go there
    // and the count would not grow.
    QTest::mouseClick(tabs.windowHandle(), Qt::LeftButton, {}, add->geometry().center());
    QCOMPARE(tabs.count(), before + 1);
}

void TestTabWidget::tabButtonsPerTab()
{
    TabWidget tabs;
    fillAndShow(tabs);
    QTabBar *bar = tabs.tabBar();
    for (int i = 0; i < bar->count(); ++i) {
        QWidget *box = holder(bar, i);
        QVERIFY(box);
        QCOMPARE(box->parentWidget(), bar);
        // The tab's data holds the address of its holder as a number, so each tab must carry its
        // own holder's address.
        QCOMPARE(bar->tabData(i).value<qulonglong>(), qulonglong(reinterpret_cast<quintptr>(box)));
        // findChildren() lists the buttons in the order they became children, which need not be
        // their order on screen; the comparison of x positions below checks that as well.
        const auto buttons = box->findChildren<QPushButton *>();
        QCOMPARE(buttons.size(), 2);
        // Left to right: independent window, then close.
        QCOMPARE(buttons.at(0)->objectName(), QStringLiteral("independentBtn"));
        QCOMPARE(buttons.at(1)->objectName(), QStringLiteral("closeTabBtn"));
        QVERIFY(buttons.at(0)->x() < buttons.at(1)->x());
        QCOMPARE(buttons.at(0)->toolTip(), QStringLiteral("Independent Window"));
        QCOMPARE(buttons.at(1)->toolTip(), QStringLiteral("Close Tab"));
        for (QPushButton *button : buttons) {
            QCOMPARE(button->size(), QSize(16, 16));
            QCOMPARE(button->property("buttonType").toString(), QStringLiteral("typeToolBtn"));
            QVERIFY(button->text().isEmpty());
            QVERIFY(button->isVisible());
            // Takes the button's top left corner in bar coordinates and asks which tab lies there,
            // so a button drawn over a neighbouring tab would fail.
            QCOMPARE(bar->tabAt(button->mapTo(bar, QPoint(0, 0))), i);
        }
    }
}

void TestTabWidget::pressRequestsForTabUnderButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("index");

    // Makes six rows, one for each of the two buttons on each of the three tabs.
    for (int i = 0; i < 3; ++i) {
        QTest::addRow("close %d", i) << QStringLiteral("closeTabBtn") << i;
        QTest::addRow("independent %d", i) << QStringLiteral("independentBtn") << i;
    }
}

void TestTabWidget::pressRequestsForTabUnderButton()
{
    QFETCH(QString, button);
    QFETCH(int, index);

    TabWidget tabs;
    fillAndShow(tabs);
    auto *bar = qobject_cast<TabBar *>(tabs.tabBar());
    QPushButton *target = tabButton(bar, index, button);
    QVERIFY(target);

    // Both the bar and the widget are watched, because a request has to leave the bar and also
    // reach the widget's own signal, once and with the same index.
    QSignalSpy widgetClose(&tabs, &QTabWidget::tabCloseRequested);
    QSignalSpy barClose(bar, &QTabBar::tabCloseRequested);
    QSignalSpy widgetIndependent(&tabs, &TabWidget::tabIndependentRequested);
    QSignalSpy barIndependent(bar, &TabBar::tabIndependentRequested);
    QSignalSpy clicked(target, &QPushButton::clicked);

    // The request fires on the press itself.
    QTest::mousePress(target, Qt::LeftButton);
    const bool close = button == QLatin1String("closeTabBtn");
    // Picks the pair of spies that must have fired for this button; the other pair must have
    // stayed at zero.
    QSignalSpy &widgetSpy = close ? widgetClose : widgetIndependent;
    QSignalSpy &barSpy = close ? barClose : barIndependent;
    QCOMPARE(widgetSpy.count(), 1);
    QCOMPARE(widgetSpy.at(0).at(0).toInt(), index);
    QCOMPARE(barSpy.count(), 1);
    QCOMPARE(barSpy.at(0).at(0).toInt(), index);
    QCOMPARE((close ? widgetIndependent : widgetClose).count(), 0);
    QCOMPARE((close ? barIndependent : barClose).count(), 0);

    // The bar swallowed the press: the button never clicks, and nothing changes the tabs.
    QTest::mouseRelease(target, Qt::LeftButton);
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(widgetSpy.count(), 1);
    QCOMPARE(tabs.count(), 3);
    // Tab 0 is current from the start, so in the rows for tabs 1 and 2 this also shows that
    // pressing a button does not select its tab.
    QCOMPARE(tabs.currentIndex(), 0);
}

void TestTabWidget::pressAfterRemovalFindsNewIndex()
{
    TabWidget tabs;
    fillAndShow(tabs);
    QTabBar *bar = tabs.tabBar();
    // QPointer turns null when the widget is deleted, which may happen only after control returns
    // to the event loop, hence the repeated check below.
    QPointer<QWidget> firstHolder = holder(bar, 0);
    // Fetched while its tab still has index 2. Removing tab 0 moves that tab to index 1, and the
    // press must report 1, so an index remembered from creation would be wrong.
    QPushButton *close = tabButton(bar, 2, QStringLiteral("closeTabBtn"));

    tabs.removeTab(0);
    // The removed tab's buttons go with it.
    QTRY_VERIFY(firstHolder.isNull());

    QSignalSpy spy(&tabs, &QTabWidget::tabCloseRequested);
    // Waits until the bar has moved the button to its new place, since the press is meant for the
    // tab that now lies under it.
    QTRY_COMPARE(bar->tabAt(close->mapTo(bar, QPoint(0, 0))), 1);
    QTest::mousePress(close, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 1);
}

void TestTabWidget::userTabDataLeavesButtonsWorking()
{
    TabWidget tabs;
    fillAndShow(tabs);
    QTabBar *bar = tabs.tabBar();
    // Replaces the holder's address that tabButtonsPerTab() finds in the tab's data. The press
    // must still report tab 1, and the caller's own text must survive it.
    bar->setTabData(1, QStringLiteral("page id 17"));
    QSignalSpy spy(&tabs, &TabWidget::tabIndependentRequested);
    QTest::mousePress(tabButton(bar, 1, QStringLiteral("independentBtn")), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 1);
    QCOMPARE(bar->tabData(1).toString(), QStringLiteral("page id 17"));
}

void TestTabWidget::setTabBarVisible()
{
    TabWidget tabs;
    fillAndShow(tabs);
    QPushButton *add = addButton(tabs);
    // The button has to be visible first, or the check that it disappears would pass without
    // testing anything.
    QTRY_VERIFY(add->isVisible());

    // Bar and button must change together and at once: the checks that follow do not wait for the
    // event loop.
    tabs.setTabBarVisible(false);
    QVERIFY(!tabs.tabBar()->isVisible());
    QVERIFY(!add->isVisible());

    tabs.setTabBarVisible(true);
    QVERIFY(tabs.tabBar()->isVisible());
    QVERIFY(add->isVisible());
}

// Other languages find these texts under the class names.
void TestTabWidget::textsInClassContexts()
{
    // Each translator is given one class name as its context, and the texts expected below carry
    // brackets to show that they were translated.
    TestSupport::MarkingTranslator widgetTexts("TabWidget");
    TestSupport::MarkingTranslator barTexts("TabBar");
    QCoreApplication::installTranslator(&widgetTexts);
    QCoreApplication::installTranslator(&barTexts);
    // The widget and its tab are created while the translators are installed, because the tooltips
    // get their texts then. The tab is needed too: its two buttons exist only once it has been
    // added.
    TabWidget tabs;
    tabs.addTab(new QWidget, QStringLiteral("One"));
    QCoreApplication::removeTranslator(&widgetTexts);
    QCoreApplication::removeTranslator(&barTexts);

    QCOMPARE(addButton(tabs)->toolTip(), QStringLiteral("[New Tab]"));
    QCOMPARE(tabButton(tabs.tabBar(), 0, QStringLiteral("independentBtn"))->toolTip(),
        QStringLiteral("[Independent Window]"));
    QCOMPARE(tabButton(tabs.tabBar(), 0, QStringLiteral("closeTabBtn"))->toolTip(),
        QStringLiteral("[Close Tab]"));
}

// Three tabs and the add button under the gallery's style sheet, for a person to look at.
void TestTabWidget::screenshot()
{
    QFile sheet(QFINDTESTDATA("gallery.qss"));
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    TabWidget tabs;
    tabs.setStyleSheet(QString::fromUtf8(sheet.readAll()));
    fillAndShow(tabs);
    tabs.setCurrentIndex(1);
    // Waits for the add button, so that it is in the picture; tab 1 is made current to show a
    // selected tab between two others.
    QTRY_VERIFY(addButton(tabs)->isVisible());
    QVERIFY(!QImage(TestSupport::screenshot(&tabs, QStringLiteral("tabwidget.png"))).isNull());
}

ORVANE_TEST_MAIN(TestTabWidget)
#include "tst_tabwidget.moc"
