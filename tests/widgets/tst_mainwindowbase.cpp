// The window base's slots: each replaces the whole window state and none shows a hidden window;
// showNormal() through the base's own type is its slot, not QWidget's.

#include "mainwindowbase.h"
#include "testmain.h"

#include <QTest>

class TestMainWindowBase : public QObject
{
    Q_OBJECT

private slots:
    void setsNoWindowFlags();
    void slotsSetStateOfHiddenWindow_data();
    void slotsSetStateOfHiddenWindow();
    void slotsByName();
    void dragMove();
};

void TestMainWindowBase::setsNoWindowFlags()
{
    MainWindowBase base;
    QCOMPARE(base.windowFlags(), QFrame().windowFlags());
    QWidget parent;
    MainWindowBase child(&parent);
    QVERIFY(!child.isWindow());
}

void TestMainWindowBase::slotsSetStateOfHiddenWindow_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<int>("state");

    QTest::newRow("showMax") << "showMax" << int(Qt::WindowMaximized);
    QTest::newRow("showMin") << "showMin" << int(Qt::WindowMinimized);
    QTest::newRow("showNormal") << "showNormal" << int(Qt::WindowNoState);
}

void TestMainWindowBase::slotsSetStateOfHiddenWindow()
{
    QFETCH(QString, slot);
    QFETCH(int, state);

    MainWindowBase base;
    // Full screen and active are replaced too, not added to.
    base.setWindowState(Qt::WindowFullScreen | Qt::WindowActive);
    MainWindowBase *window = &base;
    if (slot == QLatin1String("showMax"))
        window->showMax();
    else if (slot == QLatin1String("showMin"))
        window->showMin();
    else
        window->showNormal();
    QCOMPARE(int(base.windowState()), state);
    QVERIFY(!base.isVisible());
}

// Connected by name (as a title bar's buttons are), the slots are the base's: QWidget's
// showNormal() would show the window.
void TestMainWindowBase::slotsByName()
{
    MainWindowBase base;
    base.setWindowState(Qt::WindowMaximized);
    QVERIFY(QMetaObject::invokeMethod(&base, "showNormal"));
    QCOMPARE(base.windowState(), Qt::WindowNoState);
    QVERIFY(!base.isVisible());
    QVERIFY(QMetaObject::invokeMethod(&base, "showMax"));
    QCOMPARE(base.windowState(), Qt::WindowMaximized);
    QVERIFY(!base.isVisible());
}

void TestMainWindowBase::dragMove()
{
    MainWindowBase base;
    base.dragMove(QPoint(40, 30));
    QCOMPARE(base.pos(), QPoint(40, 30));
    QVERIFY(!base.isVisible());
    QVERIFY(QMetaObject::invokeMethod(&base, "dragMove", Q_ARG(QPoint, QPoint(7, 9))));
    QCOMPARE(base.pos(), QPoint(7, 9));
}

ORVANE_TEST_MAIN(TestMainWindowBase)
#include "tst_mainwindowbase.moc"
