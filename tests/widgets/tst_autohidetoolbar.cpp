// The auto-hide tool bar on its support widget in a shown window: real mouse moves over the
// surface, over the bar and onto a sibling beside it; idle ticks and the slide's end through the
// bar's own slots. Each case checks the reported slides and where the last one ends.

#include "autohidesupportwidget.h"
#include "autohidetoolbar.h"
#include "testmain.h"

#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

constexpr int SurfaceWidth = 300;
constexpr int SurfaceHeight = 200;
constexpr int Left = 100; // where the surface starts in the window

QRect shownRect(int width, int height, int barHeight = 30)
{
    return QRect(0, height - barHeight, width, barHeight);
}

QRect hiddenRect(int width, int height, int barHeight = 30)
{
    return QRect(0, height, width, barHeight);
}

// A window holding the surface with its bar, and a sibling to its left to leave the surface to.
// The sibling sits at the window's origin, where a shown window finds the pointer first, so the
// surface sees no mouse before the case moves it there.
struct Scene
{
    Scene()
    {
        window.resize(Left + SurfaceWidth, SurfaceHeight);
        outside = new QWidget(&window);
        outside->setGeometry(0, 0, Left, SurfaceHeight);
        surface = new AutoHideSupportWidget(&window);
        surface->setGeometry(Left, 0, SurfaceWidth, SurfaceHeight);
        bar = new AutoHideToolBar(surface);
        sizes = std::make_unique<QSignalSpy>(surface, &AutoHideSupportWidget::sizeChanged);
        window.show();
    }

    // Leaves the pointer on the sibling, where the next case's window finds it when shown.
    ~Scene() { QTest::mouseMove(&window, QPoint(Left / 2, 100)); }

    bool start()
    {
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        QTest::mouseMove(&window, QPoint(Left / 2, 100));
        slides = std::make_unique<QSignalSpy>(bar, &AutoHideToolBar::toolBarIsHided);
        return true;
    }

    QList<bool> reported() const
    {
        QList<bool> values;
        for (const QList<QVariant> &call : *slides)
            values.append(call.at(0).toBool());
        return values;
    }

    bool idleTimerRunning() const { return bar->findChild<QTimer *>()->isActive(); }
    // The geometry reaches its end a frame or two before the slide does (whole pixels), so a
    // case that needs the slide over asks the animation.
    bool sliding() const
    {
        return bar->findChild<QPropertyAnimation *>()->state() == QAbstractAnimation::Running;
    }

    QWidget window;
    AutoHideSupportWidget *surface;
    QWidget *outside;
    AutoHideToolBar *bar;
    std::unique_ptr<QSignalSpy> sizes;
    std::unique_ptr<QSignalSpy> slides;
};

} // namespace

class TestAutoHideToolBar : public QObject
{
    Q_OBJECT

private slots:
    void supportWidgetReportsEvents();
    void mouseAndIdle_data();
    void mouseAndIdle();
    void resizeDuringSlideShowsAgain();
    void resizeWithoutSlideStaysCollapsed();
    void maxHeightAlwaysSlidesIn();
};

void TestAutoHideToolBar::supportWidgetReportsEvents()
{
    Scene scene;
    QSignalSpy entered(scene.surface, &AutoHideSupportWidget::mouseEntered);
    QSignalSpy left(scene.surface, &AutoHideSupportWidget::mouseLeaved);
    QSignalSpy moved(scene.surface, &AutoHideSupportWidget::mouseMoved);
    QVERIFY(scene.start());
    QVERIFY(scene.surface->hasMouseTracking());
    QVERIFY(!scene.sizes->isEmpty());
    QCOMPARE(scene.sizes->last().at(0).toSize(), QSize(SurfaceWidth, SurfaceHeight));

    QTest::mouseMove(&scene.window, QPoint(Left + 100, 50));
    QTest::mouseMove(&scene.window, QPoint(Left + 120, 60));
    QCOMPARE(entered.size(), 1);
    QVERIFY(moved.size() >= 1);
    QCOMPARE(left.size(), 0);
    QTest::mouseMove(&scene.window, QPoint(Left / 2, 60));
    QCOMPARE(left.size(), 1);

    scene.surface->resize(250, 120);
    QCOMPARE(scene.sizes->last().at(0).toSize(), QSize(250, 120));
}

// Steps: "enter"/"move" put the mouse on the surface, "leave" on the sibling, "bar" on the bar
// itself; "tick" is one idle tick; "wait" lets the running slide end; "stop" is stopAuto(true).
void TestAutoHideToolBar::mouseAndIdle_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<bool>>("reported");
    QTest::addColumn<QRect>("endsAt");

    const QRect shown = shownRect(SurfaceWidth, SurfaceHeight);
    const QRect hidden = hiddenRect(SurfaceWidth, SurfaceHeight);
    const QStringList fourTicks { "tick", "tick", "tick", "tick" };
    const QStringList fiveTicks = fourTicks + QStringList { "tick" };

    QTest::newRow("entering slides in")
        << QStringList { "enter" } << QList<bool> { false } << shown;
    QTest::newRow("leaving slides out at once")
        << QStringList { "enter", "wait", "leave" } << QList<bool> { false, true } << hidden;
    QTest::newRow("four idle ticks keep it")
        << QStringList { "enter" } + fourTicks << QList<bool> { false } << shown;
    QTest::newRow("fifth idle tick hides")
        << QStringList { "enter", "wait" } + fiveTicks << QList<bool> { false, true } << hidden;
    QTest::newRow("a move restarts the count")
        << QStringList { "enter" } + fourTicks + QStringList { "move" } + fourTicks
        << QList<bool> { false } << shown;
    QTest::newRow("moving again after hiding slides in")
        << QStringList { "enter", "wait" } + fiveTicks + QStringList { "wait", "move" }
        << QList<bool> { false, true, false } << shown;
    QTest::newRow("mouse over the bar keeps it")
        << QStringList { "enter", "wait", "bar" } + fiveTicks + fiveTicks << QList<bool> { false }
        << shown;
    QTest::newRow("back from the bar the ticks count")
        << QStringList { "enter", "wait", "bar", "tick", "move" } + fiveTicks
        << QList<bool> { false, true } << hidden;
    QTest::newRow("stopped while hidden never moves")
        << QStringList { "stop", "enter", "move" } + fiveTicks + QStringList { "leave" }
        << QList<bool>() << QRect();
    QTest::newRow("stopped while shown stays shown")
        << QStringList { "enter", "wait", "stop", "leave", "enter" } + fiveTicks
        << QList<bool> { false } << shown;
}

void TestAutoHideToolBar::mouseAndIdle()
{
    QFETCH(QStringList, steps);
    QFETCH(QList<bool>, reported);
    QFETCH(QRect, endsAt);

    Scene scene;
    QVERIFY(scene.start());
    const QRect shown = shownRect(SurfaceWidth, SurfaceHeight);
    const QRect hidden = hiddenRect(SurfaceWidth, SurfaceHeight);
    int moves = 0;
    for (const QString &step : steps) {
        ++moves;
        if (step == QLatin1String("enter") || step == QLatin1String("move"))
            QTest::mouseMove(&scene.window, QPoint(Left + 100 + moves, 60));
        else if (step == QLatin1String("leave"))
            QTest::mouseMove(&scene.window, QPoint(Left / 2, 60 + moves));
        else if (step == QLatin1String("bar"))
            QTest::mouseMove(&scene.window, QPoint(Left + 150, SurfaceHeight - 10));
        else if (step == QLatin1String("tick"))
            QVERIFY(QMetaObject::invokeMethod(scene.bar, "onNoActionTimer"));
        else if (step == QLatin1String("stop"))
            scene.bar->stopAuto(true);
        else if (step == QLatin1String("wait")) {
            QVERIFY2(!scene.reported().isEmpty(), "no slide to wait for");
            QTRY_VERIFY(!scene.sliding());
            QCOMPARE(scene.bar->geometry(), scene.reported().last() ? hidden : shown);
        } else
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
    QCOMPARE(scene.reported(), reported);
    QTRY_COMPARE(scene.bar->geometry(), endsAt);
    QCOMPARE(scene.idleTimerRunning(), endsAt == shown);
}

void TestAutoHideToolBar::resizeDuringSlideShowsAgain()
{
    Scene scene;
    QVERIFY(scene.start());
    QTest::mouseMove(&scene.window, QPoint(Left + 100, 60));
    QCOMPARE(scene.reported(), QList<bool> { false });

    scene.surface->resize(250, 160);
    QCOMPARE(scene.bar->geometry(), QRect());
    QTRY_COMPARE(scene.reported(), (QList<bool> { false, false }));
    QTRY_COMPARE(scene.bar->geometry(), shownRect(250, 160));
}

void TestAutoHideToolBar::resizeWithoutSlideStaysCollapsed()
{
    Scene scene;
    QVERIFY(scene.start());
    QTest::mouseMove(&scene.window, QPoint(Left + 100, 60));
    QTRY_VERIFY(!scene.sliding());
    QCOMPARE(scene.bar->geometry(), shownRect(SurfaceWidth, SurfaceHeight));

    scene.surface->resize(250, 160);
    QTest::qWait(400);
    QCOMPARE(scene.bar->geometry(), QRect());
    QCOMPARE(scene.reported(), QList<bool> { false });
}

void TestAutoHideToolBar::maxHeightAlwaysSlidesIn()
{
    Scene scene;
    QVERIFY(scene.start());
    scene.bar->setToolBarMaxHeight(40);
    QCOMPARE(scene.reported(), QList<bool> { false });
    QTRY_COMPARE(scene.bar->geometry(), shownRect(SurfaceWidth, SurfaceHeight, 40));

    // Shown already: the slide runs again from below.
    scene.bar->setToolBarMaxHeight(50);
    QCOMPARE(scene.reported(), (QList<bool> { false, false }));
    QTRY_COMPARE(scene.bar->geometry(), shownRect(SurfaceWidth, SurfaceHeight, 50));
}

ORVANE_TEST_MAIN(TestAutoHideToolBar)
#include "tst_autohidetoolbar.moc"
