// The PTZ ring shown offscreen: real pointer moves, presses and releases; the codes each layout
// reports, what a release after a drag reports, the highlight and chevron in grab()'s pixels,
// and the mask.

#include "ringcontrolbutton.h"
#include "screenshot.h"
#include "testmain.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace {

// The protected geometry, for the cases that check it directly.
class RingProbe : public RingControlButton
{
public:
    using RingControlButton::calcMyArcInfo;
    using RingControlButton::calcSweep;
    using RingControlButton::indexAtPos;
};

using Calls = QList<QPair<int, int>>;

Calls calls(const QSignalSpy &spy)
{
    Calls list;
    for (const QList<QVariant> &call : spy)
        list.append({ call.at(0).toInt(), call.at(1).toInt() });
    return list;
}

// A point at radius and angle (degrees, counter-clockwise from three o'clock) about the centre of
// the default 100 x 100 ring.
QPoint polar(double radius, double degrees)
{
    const double a = degrees * M_PI / 180;
    return QPoint(qRound(50 + radius * std::cos(a)), qRound(50 - radius * std::sin(a)));
}

// buttons 0 leaves the ring empty (no createButtons).
void build(RingControlButton &ring, int buttons)
{
    if (buttons > 0)
        ring.createButtons(buttons, 3, 10, 0, 50, 25);
    else
        ring.setFixedSize(100, 100);
}

// Shown, with the pointer parked outside the window: nothing is hovered.
bool show(RingControlButton &ring)
{
    ring.show();
    if (!QTest::qWaitForWindowExposed(&ring))
        return false;
    QTest::mouseMove(&ring, QPoint(-30, -30));
    return true;
}

// Paint events the widget receives.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

const QColor Plain(90, 90, 90);
const QColor Hovered(177, 180, 183);
const QColor PlainChevron(141, 141, 141);
const QColor HoveredChevron(250, 250, 250);

} // namespace

class TestRingControlButton : public QObject
{
    Q_OBJECT

private slots:
    void geometry_data();
    void geometry();
    void arcCorners();
    void pressAndRelease_data();
    void pressAndRelease();
    void releaseAfterDrag_data();
    void releaseAfterDrag();
    void newLayoutForgetsHover();
    void repaintsOnlyWhenHoverChanges();
    void leaveClearsHover();
    void highlight_data();
    void highlight();
    void emptyRingPaintsNothing();
    void customFillsAndPen();
    void maskCoversPathsOnly();
    void screenshot();
};

void TestRingControlButton::geometry_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<double>("margin");
    QTest::addColumn<double>("outer");
    QTest::addColumn<double>("sweep");
    QTest::addColumn<int>("side");

    QTest::newRow("five") << 5 << 0.0 << 50.0 << 84.0 << 100;
    QTest::newRow("nine") << 9 << 0.0 << 50.0 << 39.0 << 100;
    QTest::newRow("nine, margin") << 9 << 4.5 << 40.3 << 39.0 << 89;
    QTest::newRow("seven: 360/6") << 7 << 0.0 << 50.0 << 54.0 << 100;
    QTest::newRow("two: one full segment") << 2 << 0.0 << 50.0 << 360.0 << 100;
    QTest::newRow("zero counts as two") << 0 << 0.0 << 50.0 << 360.0 << 100;
}

void TestRingControlButton::geometry()
{
    QFETCH(int, buttons);
    QFETCH(double, margin);
    QFETCH(double, outer);
    QFETCH(double, sweep);
    QFETCH(int, side);

    RingProbe ring;
    ring.createButtons(buttons, 3, 10, margin, outer, outer / 2);
    QCOMPARE(ring.minimumSize(), QSize(side, side));
    QCOMPARE(ring.maximumSize(), QSize(side, side));
    QCOMPARE(ring.calcSweep(buttons), sweep);

    // The centre disc is the inner circle less the spacing; the ring lies between the circles.
    const double c = margin + outer;
    QCOMPARE(ring.indexAtPos(QPointF(c, c)), buttons == 9 ? 8 : qMax(buttons, 2) - 1);
    QCOMPARE(ring.indexAtPos(QPointF(c + outer / 2 - 10 + 1, c)), -1);
    QCOMPARE(ring.indexAtPos(QPointF(c + outer - 1, c)), 0);
    QCOMPARE(ring.indexAtPos(QPointF(c + outer + 1, c)), -1);
}

// The corners of segment 0 (84 degrees centred on three o'clock): the outer one at -42 degrees,
// the inner one at +42, screen y downwards.
void TestRingControlButton::arcCorners()
{
    RingProbe ring;
    ring.createButtons(5, 3, 10, 0, 50, 25);
    QPointF outer;
    QPointF inner;
    ring.calcMyArcInfo(0, outer, inner);
    const double a = 42 * 3.14159 / 180;
    QCOMPARE(outer, QPointF(50 + 50 * std::cos(a), 50 + 50 * std::sin(a)));
    QCOMPARE(inner, QPointF(50 + 25 * std::cos(a), 50 - 25 * std::sin(a)));
}

void TestRingControlButton::pressAndRelease_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<bool>("move");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("code"); // -1: no signal

    QTest::newRow("5: right") << 5 << true << QPoint(90, 50) << 0;
    QTest::newRow("5: up") << 5 << true << QPoint(50, 12) << 2;
    QTest::newRow("5: left") << 5 << true << QPoint(10, 50) << 4;
    QTest::newRow("5: down") << 5 << true << QPoint(50, 88) << 6;
    QTest::newRow("5: centre") << 5 << true << QPoint(50, 50) << 8;
    QTest::newRow("5: gap at 45") << 5 << true << QPoint(77, 23) << -1;
    QTest::newRow("5: between ring and centre") << 5 << true << QPoint(70, 50) << -1;
    QTest::newRow("5: corner") << 5 << true << QPoint(3, 3) << -1;
    QTest::newRow("5: press before any move") << 5 << false << QPoint(90, 50) << -1;
    for (int k = 0; k < 8; ++k) {
        QTest::addRow("9: segment %d", k) << 9 << true << polar(38, k * 45) << k;
        QTest::addRow("9: gap after %d", k) << 9 << true << polar(38, k * 45 + 22.5) << -1;
    }
    QTest::newRow("9: centre") << 9 << true << QPoint(50, 50) << 8;
    QTest::newRow("9: press before any move") << 9 << false << QPoint(50, 50) << -1;
    // Every other layout reports code 0 for every press and release, hovered or not.
    QTest::newRow("empty ring") << 0 << false << QPoint(50, 12) << 0;
    QTest::newRow("empty ring, moved") << 0 << true << QPoint(50, 12) << 0;
    QTest::newRow("3: up") << 3 << true << polar(38, 180) << 0;
    QTest::newRow("3: corner") << 3 << true << QPoint(3, 3) << 0;
    QTest::newRow("2: centre") << 2 << true << QPoint(50, 50) << 0;
}

void TestRingControlButton::pressAndRelease()
{
    QFETCH(int, buttons);
    QFETCH(bool, move);
    QFETCH(QPoint, point);
    QFETCH(int, code);

    RingControlButton ring;
    build(ring, buttons);
    QVERIFY(show(ring));
    if (move)
        QTest::mouseMove(&ring, point);
    QSignalSpy clicks(&ring, &RingControlButton::buttonClicked);
    QTest::mousePress(&ring, Qt::LeftButton, {}, point);
    QTest::mouseRelease(&ring, Qt::LeftButton, {}, point);
    QCOMPARE(calls(clicks), code < 0 ? Calls() : Calls({ { code, 0 }, { code, 1 } }));
}

// The release reports what is under the pointer at release time, never the pressed segment as
// such: a user must take every release as "stop".
void TestRingControlButton::releaseAfterDrag_data()
{
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<Calls>("expected");

    QTest::newRow("stays on up") << QPoint(52, 14) << Calls({ { 2, 0 }, { 2, 1 } });
    QTest::newRow("drag to left") << QPoint(10, 50) << Calls({ { 2, 0 }, { 4, 1 } });
    QTest::newRow("drag to centre") << QPoint(50, 50) << Calls({ { 2, 0 }, { 8, 1 } });
    QTest::newRow("drag into a gap") << QPoint(23, 23) << Calls({ { 2, 0 } });
    QTest::newRow("drag off the widget") << QPoint(50, -20) << Calls({ { 2, 0 } });
}

void TestRingControlButton::releaseAfterDrag()
{
    QFETCH(QPoint, to);
    QFETCH(Calls, expected);

    RingControlButton ring;
    build(ring, 5);
    QVERIFY(show(ring));
    const QPoint up(50, 12);
    QTest::mouseMove(&ring, up);
    QSignalSpy clicks(&ring, &RingControlButton::buttonClicked);
    QTest::mousePress(&ring, Qt::LeftButton, {}, up);
    QTest::mouseMove(&ring, QPoint(50, 30)); // over the gap between ring and centre on the way
    QTest::mouseMove(&ring, to);
    QTest::mouseRelease(&ring, Qt::LeftButton, {}, to);
    QCOMPARE(calls(clicks), expected);
}

// The centre is index 8 of the nine-button layout; the five-button layout has no index 8. A new
// layout must not carry the old hovered index to the next press.
void TestRingControlButton::newLayoutForgetsHover()
{
    RingControlButton ring;
    build(ring, 9);
    QVERIFY(show(ring));
    QTest::mouseMove(&ring, QPoint(50, 50));
    QSignalSpy clicks(&ring, &RingControlButton::buttonClicked);
    QTest::mouseClick(&ring, Qt::LeftButton, {}, QPoint(50, 50));
    QCOMPARE(calls(clicks), Calls({ { 8, 0 }, { 8, 1 } }));

    clicks.clear();
    ring.createButtons(5, 3, 10, 0, 50, 25);
    QTest::mouseClick(&ring, Qt::LeftButton, {}, QPoint(50, 50));
    QCOMPARE(calls(clicks), Calls());

    QTest::mouseMove(&ring, QPoint(51, 50));
    QTest::mouseClick(&ring, Qt::LeftButton, {}, QPoint(51, 50));
    QCOMPARE(calls(clicks), Calls({ { 8, 0 }, { 8, 1 } }));
}

// One move per degree round the nine-button ring crosses 8 segments and 8 gaps: 16 changes of
// the hovered index, 16 repaints, not 360.
void TestRingControlButton::repaintsOnlyWhenHoverChanges()
{
    RingControlButton ring;
    build(ring, 9);
    QVERIFY(show(ring));
    QTest::mouseMove(&ring, polar(38, 0));
    QTest::qWait(20);
    PaintCounter counter(&ring);
    for (int degree = 1; degree <= 360; ++degree) {
        QTest::mouseMove(&ring, polar(38, degree));
        QApplication::processEvents();
    }
    QCOMPARE(counter.paints, 16);
}

void TestRingControlButton::leaveClearsHover()
{
    RingControlButton ring;
    build(ring, 5);
    QVERIFY(show(ring));
    QTest::mouseMove(&ring, QPoint(90, 50));
    QTRY_COMPARE(ring.grab().toImage().pixelColor(80, 50), Hovered);

    QTest::mouseMove(&ring, QPoint(150, 50)); // out of the window
    QTRY_COMPARE(ring.grab().toImage().pixelColor(80, 50), Plain);
    QSignalSpy clicks(&ring, &RingControlButton::buttonClicked);
    QTest::mouseClick(&ring, Qt::LeftButton, {}, QPoint(90, 50));
    QCOMPARE(clicks.size(), 0);
}

// The hovered path is filled with the selected gradient and its chevron drawn light; the other
// paths stay plain. Samples at radius 30 (inside the ring, clear of the chevrons) and at the
// chevrons' tips (radius 43).
void TestRingControlButton::highlight_data()
{
    QTest::addColumn<int>("hovered");
    for (int i = 0; i < 5; ++i)
        QTest::addRow("index %d", i) << i;
}

void TestRingControlButton::highlight()
{
    QFETCH(int, hovered);

    RingControlButton ring;
    build(ring, 5);
    QVERIFY(show(ring));
    const QPoint fills[5]
        = { polar(30, 0), polar(30, 90), polar(30, 180), polar(30, 270), QPoint(50, 50) };
    QTest::mouseMove(&ring, fills[hovered]);
    QTRY_COMPARE(ring.grab().toImage().pixelColor(fills[hovered]), Hovered);

    const QImage image = ring.grab().toImage();
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(image.pixelColor(fills[i]), i == hovered ? Hovered : Plain);
        if (i < 4) {
            QCOMPARE(
                image.pixelColor(polar(43, i * 90)), i == hovered ? HoveredChevron : PlainChevron);
        }
    }
}

void TestRingControlButton::emptyRingPaintsNothing()
{
    RingControlButton ring;
    build(ring, 0);
    QVERIFY(show(ring));
    const QImage image = ring.grab().toImage();
    const QColor background = image.pixelColor(0, 0);
    for (const QPoint &p : { QPoint(50, 50), QPoint(90, 50), QPoint(50, 12), polar(43, 0) })
        QCOMPARE(image.pixelColor(p), background);

    // Once built, the corners still show the background and the ring does not.
    ring.createButtons(5, 3, 10, 0, 50, 25);
    const QImage built = ring.grab().toImage();
    QCOMPARE(built.pixelColor(1, 1), background);
    QCOMPARE(built.pixelColor(80, 50), Plain);
}

// The setters take effect on the next paint; they do not repaint by themselves.
void TestRingControlButton::customFillsAndPen()
{
    auto solid = [](const QColor &colour) {
        QRadialGradient g(QPointF(50, 50), 50);
        g.setColorAt(0, colour);
        g.setColorAt(1, colour);
        return g;
    };
    RingControlButton ring;
    build(ring, 5);
    QVERIFY(show(ring));
    QTest::mouseMove(&ring, polar(30, 90));
    QTRY_COMPARE(ring.grab().toImage().pixelColor(polar(30, 90)), Hovered);
    QTest::qWait(20); // the hover's own repaint

    PaintCounter counter(&ring);
    ring.setBkColor(solid(QColor(200, 0, 0)));
    ring.setSelectedBkColor(solid(QColor(0, 0, 200)));
    ring.setBorderPen(QPen(QColor(0, 200, 0), 5));
    QTest::qWait(20);
    QCOMPARE(counter.paints, 0);

    const QImage image = ring.grab().toImage();
    QCOMPARE(image.pixelColor(polar(30, 0)), QColor(200, 0, 0));
    QCOMPARE(image.pixelColor(QPoint(50, 50)), QColor(200, 0, 0));
    QCOMPARE(image.pixelColor(polar(30, 90)), QColor(0, 0, 200));
    QCOMPARE(image.pixelColor(polar(49, 0)), QColor(0, 200, 0)); // the outer edge, under the pen
}

void TestRingControlButton::maskCoversPathsOnly()
{
    RingControlButton ring;
    ring.createMask(); // no paths yet: nothing to mask
    QVERIFY(ring.mask().isEmpty());

    build(ring, 5);
    ring.createMask();
    const QRegion mask = ring.mask();
    for (const QPoint &p : { QPoint(90, 50), QPoint(50, 12), QPoint(10, 50), QPoint(50, 88),
             QPoint(50, 50), polar(30, 0), polar(48, 270) })
        QVERIFY2(mask.contains(p), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    for (const QPoint &p : { QPoint(2, 2), QPoint(97, 2), QPoint(2, 97), QPoint(97, 97) })
        QVERIFY2(!mask.contains(p), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
}

// Both layouts with a hovered segment, under the gallery's style sheet, for a person to look at.
void TestRingControlButton::screenshot()
{
    QFile sheet(QFINDTESTDATA("gallery.qss"));
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));

    for (int buttons : { 5, 9 }) {
        RingControlButton ring;
        build(ring, buttons);
        ring.createMask();
        QVERIFY(show(ring));
        QTest::mouseMove(&ring, polar(38, 90));
        QTRY_COMPARE(ring.grab().toImage().pixelColor(polar(30, 90)), Hovered);
        const QString file = QStringLiteral("ringcontrolbutton-%1.png").arg(buttons);
        QVERIFY(!QImage(TestSupport::screenshot(&ring, file)).isNull());
    }

    qApp->setStyleSheet(QString());
}

ORVANE_TEST_MAIN(TestRingControlButton)
#include "tst_ringcontrolbutton.moc"
