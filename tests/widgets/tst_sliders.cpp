// The spring-loaded lever and the stepping slider, shown offscreen and driven with real mouse,
// wheel and key events: what each reports, and where the handle rests afterwards.

#include "flexibleslider.h"
#include "myslider.h"
#include "screenshot.h"
#include "testmain.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {
using Report = QPair<int, int>;

// Turns the recorded emissions into pairs, so that a test can compare a whole sequence at once. In
// the pairs expected below, the first number is 0 below the centre, 1 above it and 2 for a stop;
// the second is the distance from the centre, so value 3 gives (0, 2).
QList<Report> reports(const QSignalSpy &spy)
{
    QList<Report> list;
    for (const QList<QVariant> &args : spy)
        list.append({ args.at(0).toInt(), args.at(1).toInt() });
    return list;
}

// A slider 200 x 24, shown so that QSlider's hit tests and drags see a real geometry.
template<class Slider>
void showSlider(Slider &slider)
{
    // The click positions in the tests, such as x = 190 for the right end, count on this exact
    // width.
    slider.setFixedSize(200, 24);
    slider.show();
    QVERIFY(QTest::qWaitForWindowExposed(&slider));
}

// Builds the event by hand with the turn in its vertical angle delta, where 120 is one notch; a
// negative delta turns towards the user. sendEvent() delivers it before returning, so the caller
// can check the value straight away.
void wheel(QWidget *widget, int delta)
{
    const QPointF pos(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}
} // namespace

// QtTest runs the private slots as separate tests, and a slot ending in _data only fills the table
// for the one it is named after. Each test builds its own sliders, so nothing carries over between
// them. Since Q_OBJECT stands in a .cpp file, the moc include at the end has to stay.
class TestSliders : public QObject
{
    Q_OBJECT

private slots:
    void flexibleDefaults();
    void flexibleReportsValue_data();
    void flexibleReportsValue();
    void flexibleDragSpringsBack();
    void flexibleGrooveClickReportsNothing();
    void flexibleGrooveHoldReportsNothing();
    void flexibleKeysAndWheelStayPut();
    void flexiblePressAfterKeysReportsStop();
    void myDefaults();
    void myEndsStep_data();
    void myEndsStep();
    void myHandleDragReports();
    void screenshot();
};

void TestSliders::flexibleDefaults()
{
    FlexibleSlider slider(Qt::Horizontal);
    QCOMPARE(slider.property("sliderType").toString(), QStringLiteral("typeFlexibleSlider"));
    QCOMPARE(slider.minimum(), 0);
    QCOMPARE(slider.maximum(), 10);
    // The middle of 0 to 10 is the rest position from which the other lever tests measure their
    // distances.
    QCOMPARE(slider.value(), 5);
    QCOMPARE(slider.singleStep(), 1);
    QCOMPARE(slider.orientation(), Qt::Horizontal);
}

void TestSliders::flexibleReportsValue_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QList<Report>>("expected");

    QTest::newRow("bottom") << 0 << QList<Report> { { 0, 5 } };
    QTest::newRow("below") << 3 << QList<Report> { { 0, 2 } };
    QTest::newRow("above") << 6 << QList<Report> { { 1, 1 } };
    QTest::newRow("top") << 10 << QList<Report> { { 1, 5 } };
    // The lever already starts at 5, so setting 5 changes nothing and no report is due.
    QTest::newRow("centre, unchanged") << 5 << QList<Report> {};
}

void TestSliders::flexibleReportsValue()
{
    QFETCH(int, value);
    QFETCH(QList<Report>, expected);

    FlexibleSlider slider(Qt::Vertical);
    // The spy is attached after construction, so it records only what setValue() causes.
    QSignalSpy spy(&slider, &FlexibleSlider::handleDragging);
    slider.setValue(value);
    QCOMPARE(reports(spy), expected);
    // Only a release springs back.
    QCOMPARE(slider.value(), value);
}

void TestSliders::flexibleDragSpringsBack()
{
    FlexibleSlider slider(Qt::Horizontal);
    showSlider(slider);
    QSignalSpy spy(&slider, &FlexibleSlider::handleDragging);

    // At value 5 the handle lies in the middle, so a press here takes hold of it and not of the
    // groove; the isSliderDown() check confirms that.
    const QPoint centre = slider.rect().center();
    QTest::mousePress(&slider, Qt::LeftButton, {}, centre);
    QVERIFY(slider.isSliderDown());
    QCOMPARE(spy.count(), 0);
    // 50 pixels past the right edge, the value stops at the maximum of 10, which is 5 above the
    // centre. Only the last report is compared, because the move may also report values on the
    // way.
    QTest::mouseMove(&slider, QPoint(slider.width() + 50, centre.y()));
    QCOMPARE(slider.value(), 10);
    QCOMPARE(reports(spy).last(), Report(1, 5));

    // Cleared so that the list below holds the release alone: one stop, with no further report for
    // the jump from 10 back to 5.
    spy.clear();
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(slider.width() + 50, centre.y()));
    QCOMPARE(reports(spy), QList<Report> { Report(2, 0) });
    QCOMPARE(slider.value(), 5);

    // And the same downwards.
    QTest::mousePress(&slider, Qt::LeftButton, {}, centre);
    QTest::mouseMove(&slider, QPoint(-50, centre.y()));
    QCOMPARE(reports(spy).last(), Report(0, 5));
    spy.clear();
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(-50, centre.y()));
    QCOMPARE(reports(spy), QList<Report> { Report(2, 0) });
    QCOMPARE(slider.value(), 5);
}

void TestSliders::flexibleGrooveClickReportsNothing()
{
    FlexibleSlider slider(Qt::Horizontal);
    showSlider(slider);
    QSignalSpy spy(&slider, &FlexibleSlider::handleDragging);

    // Both points lie on the groove, one on each side of the centred handle.
    for (int x : { 5, slider.width() - 5 }) {
        QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(x, slider.height() / 2));
        QCOMPARE(slider.value(), 5);
    }
    QCOMPARE(spy.count(), 0);
}

// QSlider repeats a page step while the groove stays pressed; the lever must not move (and stay
// moved after the release, which springs back only a dragged handle).
void TestSliders::flexibleGrooveHoldReportsNothing()
{
    FlexibleSlider slider(Qt::Horizontal);
    showSlider(slider);
    QSignalSpy spy(&slider, &FlexibleSlider::handleDragging);

    const QPoint end(slider.width() - 5, slider.height() / 2);
    QTest::mousePress(&slider, Qt::LeftButton, {}, end);
    // wait() returns false only after the full 800 ms without a signal. That outlasts the 500 ms
    // QSlider lets pass before it starts repeating, so a repeated step would be caught here.
    QVERIFY(!spy.wait(800));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, end);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(slider.value(), 5);
}

void TestSliders::flexibleKeysAndWheelStayPut()
{
    FlexibleSlider slider(Qt::Horizontal);
    showSlider(slider);
    slider.setFocus();
    QSignalSpy spy(&slider, &FlexibleSlider::handleDragging);

    QTest::keyClick(&slider, Qt::Key_Right);
    QCOMPARE(reports(spy), QList<Report> { Report(1, 1) });
    QCOMPARE(slider.value(), 6);

    spy.clear();
    // Two steps down from 6 pass through 5 to 4. Reaching the centre by key counts as a stop (2,
    // 0), and the next step reports (0, 1). The extra parentheses keep the macro from splitting
    // its argument at the comma between the two reports.
    QTest::keyClick(&slider, Qt::Key_Left);
    QTest::keyClick(&slider, Qt::Key_Left);
    QCOMPARE(reports(spy), (QList<Report> { Report(2, 0), Report(0, 1) }));

    spy.clear();
    // Three steps down from 4 give 1. They arrive as one change, hence a single report with
    // distance 5 - 1 = 4.
    wheel(&slider, -120);
    // One notch is three single steps (QApplication::wheelScrollLines()).
    QCOMPARE(slider.value(), 1);
    QCOMPARE(reports(spy), QList<Report> { Report(0, 4) });
    // Runs whatever is still queued, so that a late return to the centre would show up in the
    // checks after it.
    QCoreApplication::processEvents();
    QCOMPARE(slider.value(), 1);
    QCOMPARE(spy.count(), 1);
}

// Keys left the lever above the centre, so its receiver is moving: the press takes the handle
// back to the centre, and that must reach the receiver as a stop.
void TestSliders::flexiblePressAfterKeysReportsStop()
{
    FlexibleSlider slider(Qt::Horizontal);
    showSlider(slider);
    slider.setFocus();
    QTest::keyClick(&slider, Qt::Key_Right);
    QTest::keyClick(&slider, Qt::Key_Right);
    QCOMPARE(slider.value(), 7);

    // Attached after the keys, so their two reports are left out and the stop caused by the press
    // must stand alone.
    QSignalSpy spy(&slider, &FlexibleSlider::handleDragging);
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(5, slider.height() / 2));
    QCOMPARE(slider.value(), 5);
    QCOMPARE(reports(spy), QList<Report> { Report(2, 0) });
}

void TestSliders::myDefaults()
{
    MySlider slider(Qt::Horizontal);
    QCOMPARE(slider.property("sliderType").toString(), QStringLiteral("typeMySlider"));

    slider.setRange(0, 10);
    QSignalSpy spy(&slider, &MySlider::myValueChanged);
    slider.setValue(7);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 7);
    // Setting the same value again must not be reported, so the count stays at one.
    slider.setValue(7);
    QCOMPARE(spy.count(), 1);
}

void TestSliders::myEndsStep_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("expected");

    // The rows take the slider as 200 pixels wide. A click at x = 10 or 190 moves one step from
    // the end it hits, and the limits 0 and 10 hold. At x = 25 or 100 the value must stay, as the
    // groove has no page step.
    QTest::newRow("left end steps down") << 5 << 10 << 4;
    QTest::newRow("left edge steps down") << 1 << 0 << 0;
    QTest::newRow("left end at the minimum") << 0 << 10 << 0;
    QTest::newRow("right end steps up") << 5 << 190 << 6;
    QTest::newRow("right edge steps up") << 9 << 199 << 10;
    QTest::newRow("right end at the maximum") << 10 << 190 << 10;
    QTest::newRow("groove right of the handle") << 0 << 100 << 0;
    QTest::newRow("groove left of the handle") << 10 << 100 << 10;
    QTest::newRow("groove beside the ends") << 5 << 25 << 5;
}

void TestSliders::myEndsStep()
{
    QFETCH(int, start);
    QFETCH(int, x);
    QFETCH(int, expected);

    MySlider slider(Qt::Horizontal);
    slider.setRange(0, 10);
    slider.setValue(start);
    showSlider(slider);
    // Attached after the start value is set, so only the click can be counted. A click that leaves
    // the value alone must also stay silent.
    QSignalSpy spy(&slider, &MySlider::myValueChanged);

    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(x, slider.height() / 2));
    QCOMPARE(slider.value(), expected);
    if (expected == start) {
        QCOMPARE(spy.count(), 0);
    } else {
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), expected);
    }
}

void TestSliders::myHandleDragReports()
{
    MySlider slider(Qt::Horizontal);
    slider.setRange(0, 10);
    slider.setValue(5);
    showSlider(slider);
    QSignalSpy spy(&slider, &MySlider::myValueChanged);

    const QPoint centre = slider.rect().center();
    QTest::mousePress(&slider, Qt::LeftButton, {}, centre);
    QCOMPARE(spy.count(), 0);
    QTest::mouseMove(&slider, QPoint(slider.width() - 25, centre.y()));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(slider.width() - 25, centre.y()));
    // The exact value depends on the handle size of the style, so the test asks only for a move
    // upwards and for a last report that agrees with the final value.
    QVERIFY(slider.value() > 5);
    QVERIFY(!spy.isEmpty());
    QCOMPARE(spy.last().at(0).toInt(), slider.value());
}

// Both sliders under the gallery's style sheet, for a person to look at.
void TestSliders::screenshot()
{
    QFile sheet(QFINDTESTDATA("gallery.qss"));
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    QWidget frame;
    frame.setStyleSheet(QString::fromUtf8(sheet.readAll()));
    // The layout and both sliders are children of the frame, which deletes them when it goes out
    // of scope.
    auto *layout = new QVBoxLayout(&frame);
    auto *flexible = new FlexibleSlider(Qt::Horizontal, &frame);
    auto *stepping = new MySlider(Qt::Horizontal, &frame);
    stepping->setRange(0, 100);
    stepping->setValue(30);
    layout->addWidget(flexible);
    layout->addWidget(stepping);
    frame.resize(240, 80);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QVERIFY(!QImage(TestSupport::screenshot(&frame, QStringLiteral("sliders.png"))).isNull());
}

ORVANE_TEST_MAIN(TestSliders)
#include "tst_sliders.moc"
