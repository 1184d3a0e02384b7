// The blinking alarm dot, in an executable of its own: the time since the last toggle is one
// counter for the whole process, shared by every dot and never reset by a test hook. Each case
// first brings it to 0 the way the product does, by a toggle (see zeroCounter), and then drives
// the dots tick by tick through their timer slot, checking what they paint.

#include "alarmflashwidget.h"
#include "screenshot.h"
#include "testmain.h"

#include <QTest>
#include <QTimer>

#include <memory>

namespace {
constexpr int Side = 20;

void tick(AlarmFlashWidget *dot, int times = 1)
{
    for (int i = 0; i < times; ++i)
        QVERIFY(QMetaObject::invokeMethod(dot, "onTimer"));
}

// Every toggle sets the shared counter to 0: a dot that toggles on any tick does so once.
void zeroCounter()
{
    AlarmFlashWidget dot;
    dot.startFlash(100, 100);
    dot.stopFlash();
    tick(&dot);
}

bool isLit(AlarmFlashWidget *dot)
{
    const QRgb centre = dot->grab().toImage().pixel(Side / 2, Side / 2);
    return qRed(centre) > 200 && qGreen(centre) < 60 && qBlue(centre) < 60;
}

QTimer *timerOf(AlarmFlashWidget *dot)
{
    return dot->findChild<QTimer *>();
}

std::unique_ptr<AlarmFlashWidget> shownDot()
{
    auto dot = std::make_unique<AlarmFlashWidget>();
    dot->resize(Side, Side);
    dot->show();
    return dot;
}
} // namespace

class TestAlarmFlashWidget : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void blinksWithDefaults();
    void startFlashTimes_data();
    void startFlashTimes();
    void paintsRoundDot();
    void stopFlashBlanksAndKeepsCounter();
    void timerDrivesBlinking();
    void dotsShareOneCounter();
    void screenshot();
};

void TestAlarmFlashWidget::init()
{
    zeroCounter();
}

void TestAlarmFlashWidget::blinksWithDefaults()
{
    auto dot = shownDot();
    QVERIFY(QTest::qWaitForWindowExposed(dot.get()));
    QVERIFY(!timerOf(dot.get())->isActive());
    QVERIFY(!isLit(dot.get()));

    tick(dot.get(), 4);
    QVERIFY(!isLit(dot.get()));
    tick(dot.get());
    QVERIFY(isLit(dot.get()));
    tick(dot.get(), 4);
    QVERIFY(isLit(dot.get()));
    tick(dot.get());
    QVERIFY(!isLit(dot.get()));
}

void TestAlarmFlashWidget::startFlashTimes_data()
{
    QTest::addColumn<uint>("on");
    QTest::addColumn<uint>("off");
    QTest::addColumn<int>("darkTicks");
    QTest::addColumn<int>("litTicks");

    QTest::newRow("defaults kept, on 0") << 0u << 300u << 5 << 5;
    QTest::newRow("defaults kept, off 0") << 300u << 0u << 5 << 5;
    QTest::newRow("defaults kept, both 0") << 0u << 0u << 5 << 5;
    QTest::newRow("200 on, 300 off") << 200u << 300u << 3 << 2;
    // A time between ticks is reached on the next tick.
    QTest::newRow("250 on, 150 off") << 250u << 150u << 2 << 3;
}

void TestAlarmFlashWidget::startFlashTimes()
{
    QFETCH(uint, on);
    QFETCH(uint, off);
    QFETCH(int, darkTicks);
    QFETCH(int, litTicks);

    auto dot = shownDot();
    QVERIFY(QTest::qWaitForWindowExposed(dot.get()));
    dot->startFlash(on, off);
    QVERIFY(timerOf(dot.get())->isActive());
    QCOMPARE(timerOf(dot.get())->interval(), 100);
    dot->stopFlash(); // the ticks below come from the test alone

    tick(dot.get(), darkTicks - 1);
    QVERIFY(!isLit(dot.get()));
    tick(dot.get());
    QVERIFY(isLit(dot.get()));
    tick(dot.get(), litTicks - 1);
    QVERIFY(isLit(dot.get()));
    tick(dot.get());
    QVERIFY(!isLit(dot.get()));
}

void TestAlarmFlashWidget::paintsRoundDot()
{
    auto dot = shownDot();
    QVERIFY(QTest::qWaitForWindowExposed(dot.get()));
    const QImage dark = dot->grab().toImage();
    tick(dot.get(), 5);
    const QImage lit = dot->grab().toImage();
    QCOMPARE(lit.size(), QSize(Side, Side));
    for (QPoint inside : { QPoint(10, 10), QPoint(10, 1), QPoint(1, 10), QPoint(18, 10) }) {
        QVERIFY2(lit.pixel(inside) == qRgb(255, 0, 0),
            qPrintable(QStringLiteral("%1,%2").arg(inside.x()).arg(inside.y())));
    }
    // The corners stay as they were dark: a disc, not a square.
    QCOMPARE(lit.pixel(0, 0), dark.pixel(0, 0));
    QCOMPARE(lit.pixel(Side - 1, Side - 1), dark.pixel(Side - 1, Side - 1));
}

void TestAlarmFlashWidget::stopFlashBlanksAndKeepsCounter()
{
    auto dot = shownDot();
    QVERIFY(QTest::qWaitForWindowExposed(dot.get()));
    tick(dot.get(), 5);
    QVERIFY(isLit(dot.get()));
    dot->startFlash(0, 0);
    QVERIFY(timerOf(dot.get())->isActive());
    dot->stopFlash();
    QVERIFY(!timerOf(dot.get())->isActive());
    QVERIFY(!isLit(dot.get()));

    // Counter 0 after the toggle; three ticks dark, a pause, and two more reach the off time.
    tick(dot.get(), 3);
    dot->startFlash(0, 0);
    dot->stopFlash();
    tick(dot.get());
    QVERIFY(!isLit(dot.get()));
    tick(dot.get());
    QVERIFY(isLit(dot.get()));
}

// The real timer, with the shortest times: lit after one tick, dark after the next.
void TestAlarmFlashWidget::timerDrivesBlinking()
{
    auto dot = shownDot();
    QVERIFY(QTest::qWaitForWindowExposed(dot.get()));
    dot->startFlash(100, 100);
    QTRY_VERIFY_WITH_TIMEOUT(isLit(dot.get()), 2000);
    QTRY_VERIFY_WITH_TIMEOUT(!isLit(dot.get()), 2000);
    dot->stopFlash();
}

// Two dots blinking at once advance and reset one counter: each toggles sooner than alone, and
// the other's toggle sets it back.
void TestAlarmFlashWidget::dotsShareOneCounter()
{
    auto first = shownDot();
    auto second = shownDot();
    QVERIFY(QTest::qWaitForWindowExposed(first.get()));
    QVERIFY(QTest::qWaitForWindowExposed(second.get()));

    // Alternate ticks: 500 ms are reached on the fifth tick of the two together.
    for (AlarmFlashWidget *dot : { first.get(), second.get(), first.get(), second.get() })
        tick(dot);
    QVERIFY(!isLit(first.get()));
    QVERIFY(!isLit(second.get()));
    tick(first.get());
    QVERIFY(isLit(first.get()));
    QVERIFY(!isLit(second.get()));

    // The first's toggle set the counter to 0, so the second, four ticks along, starts over.
    tick(second.get(), 4);
    QVERIFY(!isLit(second.get()));
    tick(second.get());
    QVERIFY(isLit(second.get()));
    // That toggle set it to 0 again: the first stays lit for five more ticks.
    tick(first.get(), 4);
    QVERIFY(isLit(first.get()));
    tick(first.get());
    QVERIFY(!isLit(first.get()));
}

void TestAlarmFlashWidget::screenshot()
{
    auto dot = shownDot();
    QVERIFY(QTest::qWaitForWindowExposed(dot.get()));
    tick(dot.get(), 5);
    const QString path = TestSupport::screenshot(dot.get(), QStringLiteral("alarmflashwidget.png"));
    QVERIFY(!QImage(path).isNull());
}

ORVANE_TEST_MAIN(TestAlarmFlashWidget)
#include "tst_alarmflashwidget.moc"
