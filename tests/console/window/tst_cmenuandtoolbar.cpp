// The menu and tool bar as the main window wires it: the entries whose effect shows without the
// commands' own dialogs.

#include "modalresponder.h"
#include "testmain.h"
#include "window/cmenuandtoolbar.h"
#include "window/management.h"

#include <QAction>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

class TestCMenuAndToolBar : public QObject
{
    Q_OBJECT

private:
    // Runs the application's event loop, as start-up does, with `trigger` fired in it; the loop's
    // result, or -1 when nothing ended it. (The application loop, not a local one: ending the
    // application loop also ends every later local loop of the thread until it runs again.)
    static int loopResultAfter(const std::function<void()> &trigger)
    {
        QTimer::singleShot(0, qApp, trigger);
        QTimer timeout;
        timeout.setSingleShot(true);
        connect(&timeout, &QTimer::timeout, qApp, [] { QCoreApplication::exit(-1); });
        timeout.start(2000);
        return QCoreApplication::exec();
    }

    static QList<QTreeWidgetItem *> allNodes(QTreeWidget *tree)
    {
        QList<QTreeWidgetItem *> nodes;
        std::function<void(QTreeWidgetItem *)> walk = [&](QTreeWidgetItem *item) {
            for (int i = 0; i < item->childCount(); ++i) {
                nodes << item->child(i);
                walk(item->child(i));
            }
        };
        walk(tree->invisibleRootItem());
        return nodes;
    }

private slots:
    void endsTheEventLoop_data();
    void endsTheEventLoop();
    void collapseButtonToggles();
    void aboutOpensTheAboutBox();
};

void TestCMenuAndToolBar::endsTheEventLoop_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("loopResult");
    QTest::addColumn<bool>("windowShown");

    // Exit closes the last window, which ends the loop without asking for a restart; log-out
    // asks for one.
    QTest::newRow("Exit") << "exitAction" << 0 << false;
    QTest::newRow("log Out menu entry") << "logOutAction" << 773 << true;
    QTest::newRow("Log Out tool button") << "logOutButton" << 773 << true;
}

void TestCMenuAndToolBar::endsTheEventLoop()
{
    QFETCH(QString, entry);
    QFETCH(int, loopResult);
    QFETCH(bool, windowShown);

    Management window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const CMenuAndToolBar *bar = window.findChild<CMenuAndToolBar *>();
    const QHash<QString, std::function<void()>> triggers = {
        { "exitAction", [bar] { bar->exitAction->trigger(); } },
        { "logOutAction", [bar] { bar->logOutAction->trigger(); } },
        { "logOutButton", [bar] { bar->logOutButton->click(); } },
    };

    QCOMPARE(loopResultAfter(triggers.value(entry)), loopResult);
    QCOMPARE(window.isVisible(), windowShown);
}

void TestCMenuAndToolBar::collapseButtonToggles()
{
    Management window;
    QTreeWidget *tree = window.findChild<QTreeWidget *>(QStringLiteral("navigationTree"));
    QToolButton *collapse = window.findChild<CMenuAndToolBar *>()->collapseButton;
    const QList<QTreeWidgetItem *> nodes = allNodes(tree);
    QVERIFY(nodes.size() > 2);

    collapse->click(); // the first press expands everything
    for (QTreeWidgetItem *node : nodes)
        QVERIFY2(node->isExpanded() || node->childCount() == 0, qPrintable(node->text(0)));
    collapse->click(); // the second collapses everything, the root included
    for (QTreeWidgetItem *node : nodes)
        QVERIFY2(!node->isExpanded(), qPrintable(node->text(0)));
}

void TestCMenuAndToolBar::aboutOpensTheAboutBox()
{
    Management window;
    TestSupport::ModalResponder responder;
    responder.pressButton(QStringLiteral("OK"));
    window.findChild<CMenuAndToolBar *>()->aboutAction->trigger();
    QCOMPARE(responder.seen().size(), 1);
    QCOMPARE(responder.seen().at(0).className, QStringLiteral("CAbout"));
    QCOMPARE(responder.unexpected(), 0);
}

ORVANE_TEST_MAIN(TestCMenuAndToolBar)
#include "tst_cmenuandtoolbar.moc"
