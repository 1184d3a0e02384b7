// The time line offscreen over a fake data source: scale and ticks at every zoom level, the
// record layer's pixels, drag and inertia on a replaced clock, playing, select mode and the popup
// calendar. Runs with TZ set to a zone half an hour off UTC, so local ticks differ from UTC ones.

#include "calendarpicker.h"
#include "fakerecordsource.h"
#include "screenshot.h"
#include "testmain.h"
#include "timeline.h"
#include "timeselecthandle.h"

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Local time on a whole ten seconds, minute and hour, so at the shortest range a tick falls
// exactly on the middle. It has no milliseconds, so converting it to epoch seconds loses nothing.
const QDateTime Middle(QDate(2024, 3, 10), QTime(10, 0, 0));

// The time line with its protected parts in reach, a clock the case sets, and the ticks it drew.
class ProbeLine : public TimeLine
{
public:
    // The clock lambda reads the member at each call, so a case moves time by assigning to now. No
    // case has to sleep to make a drag look slow or fast.
    ProbeLine()
    {
        setClock([this] { return now; });
    }

    // One call of the tick painter: the column it was given and the local time that column stands
    // for.
    struct Tick
    {
        int x;
        QDateTime dt;
    };

    using TimeLine::adjustQuickBtn;
    using TimeLine::handleTimeText;
    using TimeLine::isDateTimeOutOfSelectedArea;
    using TimeLine::nextTickMarkPos;
    using TimeLine::onTimerInertia;
    using TimeLine::onTimerPlay;
    using TimeLine::onTimerTouchBorder;
    using TimeLine::spanText;

    // Hides QWidget::render() and paints the line synchronously into an image. RGB32 has no
    // transparency, so a pixel can be compared directly with an opaque colour.
    QImage render()
    {
        // Paints caused by showing or resizing the line also go through drawOneTickMark. Clearing
        // here leaves exactly the ticks of this one render.
        ticks.clear();
        QImage image(size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        TimeLine::render(&image);
        return image;
    }

    TimeSelectHandle *handle(bool left) const { return left ? m_leftHandle : m_rightHandle; }
    QPushButton *quickButton(bool left) const { return left ? m_leftQuickBtn : m_rightQuickBtn; }
    QTimer *inertiaTimer() const { return m_inertiaTimer; }
    QTimer *borderTimer() const { return m_touchBorderTimer; }
    QTimer *playTimer() const { return m_playTimer; }
    // Pixels of the latest step taken by coasting or border scrolling. It is positive when the
    // strip moves towards later times.
    int step() const { return m_step; }
    // The strip moves in whole pixels from the origin time: where the middle time stands after
    // the strip moved by the given pixels from a middle time set to Middle.
    QDateTime movedBy(qint64 pixels) const
    {
        // The inner division drops the part of a pixel between the origin and Middle, rounding
        // towards zero. With 300 ms per pixel and Middle 1000 ms before the origin, -1000 / 300 is
        // -3. Moving by 2 pixels then gives -1 x 300 = -300 ms from the origin, not the exact
        // -400.
        return m_originDateTime.addMSecs(
            (m_originDateTime.msecsTo(Middle) / m_precision + pixels) * m_precision);
    }

    // Milliseconds on the replaced clock. It stays where the case leaves it, so a press and
    // release with no assignment in between take no time at all.
    qint64 now = 0;
    std::vector<Tick> ticks;

protected:
    // Called from the base's paint code through the virtual. It notes the tick before passing it
    // on, so the pixels stay those of the real line and can be checked against the list.
    void drawOneTickMark(
        const int &x, const int &y, const QDateTime &dt, QPainter &painter) override
    {
        ticks.push_back({ x, dt });
        TimeLine::drawOneTickMark(x, y, dt, painter);
    }
};

// Clearly different colours, so a single pixel tells which layer is on top there. The mask is
// opaque although its setter speaks of a semitransparent layer, so a covered pixel equals it
// exactly.
const QColor Background(20, 20, 20);
const QColor Groove(60, 60, 60);
const QColor Mask(0, 0, 200);

std::unique_ptr<ProbeLine> makeLine(int width, int range = 0, const QDateTime &middle = Middle)
{
    auto line = std::make_unique<ProbeLine>();
    line->setBkColor(Background);
    line->setTickMaskColor(QColor(200, 200, 200));
    line->setDataGrooveBkColor(Groove);
    line->setSemitransparentLayerColor(Mask);
    line->setHandleTimePanelBkColor(QColor(40, 40, 90));
    line->setHandleTimePanelForegroundColor(Qt::white);
    // The width has to be in place before the range is chosen, since the precision is the span
    // divided by the width. Five minutes gives 300000 / 1000 = 300 ms per pixel at 1000 pixels and
    // 375 at 800.
    line->resize(width, 60);
    line->show();
    line->updateTimeRange(range);
    line->setMiddleDateTime(middle);
    return line;
}

// Delivers a mouse event straight to the widget and returns after it has been handled, with no
// event loop and no real pointer. A null global point means "map it from pos", so a caller can't
// ask for the global point (0, 0) itself.
void sendMouse(QWidget *widget, QEvent::Type type, QPoint pos,
    Qt::MouseButton button = Qt::LeftButton, QPoint global = {})
{
    // Qt reports the buttons held after the event, so a release no longer lists the button that
    // went up.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    // A move has no button of its own but reports the left one as held, which is how Qt describes
    // a drag.
    QMouseEvent event(type, pos, global.isNull() ? widget->mapToGlobal(pos) : global,
        type == QEvent::MouseMove ? Qt::NoButton : button,
        type == QEvent::MouseMove ? Qt::MouseButtons(Qt::LeftButton) : buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The fake source counts in unsigned seconds, so milliseconds are dropped.
unsigned int seconds(const QDateTime &dt)
{
    return static_cast<unsigned int>(dt.toSecsSinceEpoch());
}

} // namespace

// Qt Test runs the private slots as cases and calls the slot with the same name plus _data first,
// once, to fill its table. The case then runs once per row. Each case builds its own line, so the
// order of the slots doesn't matter to them.
class TestTimeLine : public QObject
{
    Q_OBJECT

private slots:
    void newLine();
    void scale_data();
    void scale();
    void badInputKeepsTheScale_data();
    void badInputKeepsTheScale();
    void narrowLineReturns_data();
    void narrowLineReturns();
    void nextTick_data();
    void nextTick();
    void centreTickOnABoundaryDrawnOnce();
    void dayTicksAtLocalMidnightAndNoon();
    void recordPixels_data();
    void recordPixels();
    void recordQueries();
    void noSourceDrawsEmptyGrooves();
    void invalidMiddleTimeRejected();
    void dragReport_data();
    void dragReport();
    void releaseTooSoonStartsNoInertia();
    void inertiaDecays();
    void pressStopsCoasting();
    void playSpeeds_data();
    void playSpeeds();
    void playControlRules();
    void playWrapsInsideSelection_data();
    void playWrapsInsideSelection();
    void selectModeGeometry();
    void handleDrag();
    void borderScroll();
    void quickButtons_data();
    void quickButtons();
    void maskOutsideRange();
    void outOfSelectedArea_data();
    void outOfSelectedArea();
    void timeTexts();
    void popupAboveThePointer();
    void screenshots();
};

void TestTimeLine::newLine()
{
    TimeLine line;
    // The precision a line has before it is resized or given a range.
    QCOMPARE(line.pixelPrecision(), 300);
    // A new line is centred on the current time. The clock moves on between construction and this
    // check, hence a tolerance of a few seconds instead of equality.
    QVERIFY(qAbs(line.middleDateTime().secsTo(QDateTime::currentDateTime())) < 5);
    QVERIFY(!line.isSelectMode());
    QCOMPARE(line.playControlType(), TimeLine::StopType1);
}

void TestTimeLine::scale_data()
{
    QTest::addColumn<int>("range");
    // Indexes 0 to 15 are the valid ranges. The neighbours -1 and 16 are tried as bad input in
    // badInputKeepsTheScale.
    for (int range = 0; range < 16; ++range)
        QTest::addRow("range %d", range) << range;
}

// At 1000 pixels, column 500 + k stands for the middle time plus k x (span / 1000) ms: the
// precision at every level, and the timeline's own answer for a column through the left and
// right span edges.
void TestTimeLine::scale()
{
    QFETCH(int, range);
    auto line = makeLine(1000, range);
    // Has to be 64 bits wide: the longest range, 28 days, is 2419200000 ms and doesn't fit a
    // signed 32-bit int.
    const qint64 span = TimeLine::TimeRangeMiliseconds[range];
    QCOMPARE(line->pixelPrecision(), int(span / 1000));
    QCOMPARE(line->timeLineLeftTime(), Middle.addMSecs(-span / 2));
    QCOMPARE(line->timeLineRightTime(), Middle.addMSecs(span / 2));

    // Dragging the strip k pixels moves the middle time k x p: pixel and time agree both ways.
    QSignalSpy changed(line.get(), &TimeLine::dateTimeChanged);
    // From 600 to 563 the pointer goes 37 pixels left. The strip follows it, so a later time comes
    // to the middle.
    sendMouse(line.get(), QEvent::MouseButtonPress, QPoint(600, 40));
    sendMouse(line.get(), QEvent::MouseMove, QPoint(563, 40));
    QCOMPARE(line->middleDateTime(), line->movedBy(37));
    // The move is exact to within one pixel. When the origin lies after Middle, rounding towards
    // zero can add up to just under one pixel, so the result may equal 37 steps but must stay
    // below 38.
    QVERIFY(line->middleDateTime() >= Middle.addMSecs(37 * (span / 1000)));
    QVERIFY(line->middleDateTime() < Middle.addMSecs(38 * (span / 1000)));
    // The press alone reports nothing and the one move reports once. The second argument is false
    // for a continuous movement and true for a jump.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(1).toBool(), false);
}

// Each row must leave precision and range index as they were.
void TestTimeLine::badInputKeepsTheScale_data()
{
    // Each input is a kind and a number separated by a space, which the case splits again to
    // choose the setter to call.
    QTest::addColumn<QString>("input");
    QTest::newRow("precision 0") << "precision 0";
    QTest::newRow("precision -7") << "precision -7";
    QTest::newRow("style sheet precision 0") << "sheet 0";
    QTest::newRow("style sheet precision -3") << "sheet -3";
    QTest::newRow("range 16") << "range 16";
    QTest::newRow("range -1") << "range -1";
    QTest::newRow("width 0") << "width 0";
}

void TestTimeLine::badInputKeepsTheScale()
{
    QFETCH(QString, input);
    auto line = makeLine(1000, 5);
    const int precision = line->pixelPrecision();
    // For "sheet -3" this gives "sheet", and the next line gives -3.
    const QString what = input.section(' ', 0, 0);
    const int value = input.section(' ', 1, 1).toInt();
    if (what == QLatin1String("precision")) {
        line->setPixelPrecision(value);
    } else if (what == QLatin1String("sheet")) {
        line->setStyleSheet(
            QStringLiteral("TimeLine { qproperty-pixelPrecision: %1; }").arg(value));
        // A qproperty is written when the style polishes the widget. Forcing that here makes sure
        // the value has been offered to the setter before the precision is compared.
        line->ensurePolished();
    } else if (what == QLatin1String("range")) {
        line->updateTimeRange(value);
    } else {
        line->resize(value, 60);
        // Lets pending resize and paint events reach the line, so a zero width has had its chance
        // to spoil the precision.
        QApplication::processEvents();
    }
    // Compared once after the setter and again after painting, so a precision that only changes
    // while painting is caught too.
    QCOMPARE(line->pixelPrecision(), precision);
    // It still paints (a precision of 0 would divide by zero here).
    if (line->width() > 0)
        line->render();
    QCOMPARE(line->pixelPrecision(), precision);
}

// A whole tick step under one pixel used to spin the tick pass forever; the CTest timeout
// catches a hang. A precision that overflows 32 bits is clamped rather than wrapped negative.
void TestTimeLine::narrowLineReturns_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("precision"); // set after the range; 0 keeps the computed one
    QTest::addColumn<int>("expectedPrecision");
    // One pixel stands for 120960000 ms here, while a tick step at this range is 12 hours, or
    // 43200000 ms. That is about a third of a pixel.
    QTest::newRow("20 px, 28 days") << 20 << 15 << 0 << int(2419200000LL / 20);
    // The full 2419200000 ms would fall on a single pixel. That is above the largest int, so the
    // precision stops at 2147483647.
    QTest::newRow("1 px, 28 days") << 1 << 15 << 0 << 2147483647;
    QTest::newRow("23 px, 2 h") << 23 << 4 << 0 << int(7200000 / 23);
    // Ticks at range 0 are 10000 ms apart, which is half a pixel at 20000 ms per pixel. The width
    // is ordinary here, so the precision alone causes the condition.
    QTest::newRow("precision above the step") << 1000 << 0 << 20000 << 20000;
}

void TestTimeLine::narrowLineReturns()
{
    QFETCH(int, width);
    QFETCH(int, range);
    QFETCH(int, precision);
    QFETCH(int, expectedPrecision);
    auto line = makeLine(width, range);
    // Choosing a range computes the precision anew, so the row's own value has to come after it.
    if (precision)
        line->setPixelPrecision(precision);
    QCOMPARE(line->pixelPrecision(), expectedPrecision);
    line->render();
    // The tick pass gives up altogether instead of piling ticks onto the same columns. This
    // concerns a whole step under one pixel; a shortened first step of 0 pixels is valid, as a row
    // of nextTick shows.
    QVERIFY(line->ticks.empty());
}

// Direction 0 looks for the next later tick and 1 for the next earlier one. The pixel step is the
// time step divided by the precision, rounded towards zero: 6500 / 300 gives 21, and -3500 / 300
// gives -11.
void TestTimeLine::nextTick_data()
{
    QTest::addColumn<int>("range");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("x");
    QTest::addColumn<qint64>("msStep");
    QTest::addColumn<int>("pixelStep");
    QTest::addColumn<bool>("result");
    // At 1000 px: range 0 p = 300, range 3 p = 3600, range 11 p = 172800, range 15 p = 2419200.
    QTest::newRow("minute, forward")
        << 0 << QTime(10, 0, 3, 500) << 0 << 500 << qint64(6500) << 21 << true;
    QTest::newRow("minute, backward")
        << 0 << QTime(10, 0, 3, 500) << 1 << 500 << qint64(-3500) << -11 << true;
    // A time already on a boundary moves on by a full step of 10 s, not by zero. Otherwise a walk
    // from tick to tick would never advance.
    QTest::newRow("minute, on boundary back")
        << 0 << QTime(10, 0, 10) << 1 << 500 << qint64(-10000) << -33 << true;
    // 990 + 21 = 1011 is beyond the right edge plus ten pixels of slack, so the answer is false.
    // Both steps are still filled in.
    QTest::newRow("minute, past right edge")
        << 0 << QTime(10, 0, 3, 500) << 0 << 990 << qint64(6500) << 21 << false;
    // 0 - 11 = -11 is beyond the ten pixels of slack on the left.
    QTest::newRow("minute, past left edge")
        << 0 << QTime(10, 0, 3, 500) << 1 << 0 << qint64(-3500) << -11 << false;
    QTest::newRow("hour, forward")
        << 3 << QTime(10, 7, 0) << 0 << 500 << qint64(60000) << 16 << true;
    QTest::newRow("hour, backward")
        << 3 << QTime(10, 7, 0) << 1 << 500 << qint64(-60000) << -16 << true;
    // Ticks are an hour apart at this range: from 10:30 to 11:00 is 1800000 ms, and 1800000 /
    // 172800 gives 10 pixels.
    QTest::newRow("day, forward") << 11 << QTime(10, 30, 0) << 0 << 500 << qint64(1800000) << 10
                                  << true;
    // The boundary is one millisecond back, which rounds to no pixels at all. The result is still
    // true, as the tick belongs in the same column.
    QTest::newRow("day, backward 1 ms")
        << 11 << QTime(10, 0, 0, 1) << 1 << 500 << qint64(-1) << 0 << true;
    // Ticks fall at local midnight and noon here, so 06:00 is six hours from the next one:
    // 21600000 / 2419200 gives 8 pixels.
    QTest::newRow("28 days, forward")
        << 15 << QTime(6, 0, 0) << 0 << 500 << qint64(21600000) << 8 << true;
    QTest::newRow("28 days, backward")
        << 15 << QTime(13, 0, 0) << 1 << 500 << qint64(-3600000) << -1 << true;
}

void TestTimeLine::nextTick()
{
    QFETCH(int, range);
    QFETCH(QTime, time);
    QFETCH(int, direction);
    QFETCH(int, x);
    QFETCH(qint64, msStep);
    QFETCH(int, pixelStep);
    QFETCH(bool, result);
    auto line = makeLine(1000, range);
    // No row expects -99, so an output that the call leaves untouched fails the comparison.
    int gotPixels = -99;
    qint64 gotMs = -99;
    const bool got
        = line->nextTickMarkPos(gotPixels, gotMs, x, QDateTime(Middle.date(), time), direction);
    QCOMPARE(gotMs, msStep);
    QCOMPARE(gotPixels, pixelStep);
    QCOMPARE(got, result);
}

void TestTimeLine::centreTickOnABoundaryDrawnOnce()
{
    auto line = makeLine(1000, 0); // 10 s ticks; Middle is 10:00:00.000
    line->render();
    // The centre time is itself a tick, and the ticks run outwards from it in both directions. It
    // has to turn up once, not once for each direction.
    int atCentre = 0;
    for (const ProbeLine::Tick &tick : line->ticks) {
        if (tick.dt == Middle) {
            ++atCentre;
            QCOMPARE(tick.x, 500);
        }
    }
    // A step of 10 s is 33 pixels, so 15 steps reach 495 pixels from the centre and a 16th would
    // pass the slack. That makes 15 ticks on each side and the one in the middle.
    QCOMPARE(atCentre, 1);
    // 300 s shown, a tick every 10 s, ten pixels of slack at each edge.
    QCOMPARE(int(line->ticks.size()), 31);
}

// 28 days on 1000 px in a zone 5:30 off UTC: every tick at local 00:00 or 12:00, and each
// midnight either labelled or long by the parity rule (the last day of a month labelled).
void TestTimeLine::dayTicksAtLocalMidnightAndNoon()
{
    auto line = makeLine(1000, 15);
    const QImage image = line->render();
    // Each 12-hour step is truncated on its own to 17 px (not 17.86), so from the centre 30 ticks
    // fit each way within the ten pixels of slack.
    QCOMPARE(int(line->ticks.size()), 60);
    for (const ProbeLine::Tick &tick : line->ticks) {
        const QTime time = tick.dt.time();
        QVERIFY2(time == QTime(0, 0) || time == QTime(12, 0), qPrintable(tick.dt.toString()));
        // From 10:00 the first noon is 2 pixels right of the centre and the first midnight 14
        // pixels left. Another 29 steps of 17 pixels put the outermost ticks at 502 + 493 = 995
        // and 486 - 493 = -7, both inside the slack.
        QVERIFY(tick.x > -10 && tick.x < 1010);
    }
    // Midnights: labelled (10 px) where the day's parity matches the month's length, long (20 px)
    // otherwise. February 2024 has 29 days, March 31: odd days labelled in both.
    auto tickAt = [&](const QDate &date) {
        for (const ProbeLine::Tick &tick : line->ticks) {
            if (tick.dt == QDateTime(date, QTime(0, 0)))
                return tick.x;
        }
        // A midnight without a tick gives -1, which fails the check that the column is above zero
        // before any pixel is read.
        return -1;
    };
    const QRgb tickColour = QColor(200, 200, 200).rgb();
    // The dates straddle the end of February: the 29th and the 1st are both odd, so two labelled
    // midnights stand side by side where the month changes.
    const std::pair<QDate, bool> midnights[] = {
        { QDate(2024, 2, 28), false },
        { QDate(2024, 2, 29), true },
        { QDate(2024, 3, 1), true },
        { QDate(2024, 3, 2), false },
    };
    for (const auto &[date, labelled] : midnights) {
        const int x = tickAt(date);
        QVERIFY2(x > 0, qPrintable(date.toString()));
        // Both kinds of tick reach this row, so it proves that a tick was painted here before the
        // next check tells the two apart.
        QCOMPARE(image.pixel(x, 8), tickColour);
        // Between the ends of a labelled tick (10) and a long one (20), above the label's glyphs.
        QCOMPARE(image.pixel(x, 12) == tickColour, !labelled);
    }
}

void TestTimeLine::recordPixels_data()
{
    // The dy columns say how far from the middle of a groove to sample. Type 1 and mode 2 are
    // looked for 2 pixels above it, types 2 and 5 the same distance below. Where no colour is
    // expected, dy just picks the spot that must still show the groove.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("firstQuestion");
    QTest::addColumn<QColor>("upperColour"); // invalid: the groove shows
    QTest::addColumn<int>("upperDy");
    QTest::addColumn<QColor>("lowerColour");
    QTest::addColumn<int>("lowerDy");
    const QColor none;
    QTest::newRow("mode 1 type 1")
        << 1 << 1 << true << QColor(255, 160, 152) << -2 << QColor(255, 160, 152) << -2;
    QTest::newRow("mode 1 type 2")
        << 2 << 1 << true << QColor(0, 240, 0) << 2 << QColor(0, 240, 0) << 2;
    QTest::newRow("mode 1 type 5")
        << 5 << 1 << true << QColor(0, 128, 0) << 2 << QColor(0, 128, 0) << 2;
    QTest::newRow("mode 2 any type")
        << 9 << 2 << true << QColor(255, 0, 0) << -2 << QColor(255, 0, 0) << -2;
    // This recording answers the second question but not the first, so it appears in the lower
    // groove alone. A recording that answers the first appears in both.
    QTest::newRow("second question only") << 2 << 1 << false << none << 2 << QColor(0, 240, 0) << 2;
    QTest::newRow("mode 1 type 3") << 3 << 1 << true << none << 2 << none << -2;
    QTest::newRow("mode 3 type 1") << 1 << 3 << true << none << -2 << none << 2;
    QTest::newRow("mode 0 type 2") << 2 << 0 << true << none << 2 << none << 2;
}

// A recording 30 to 60 s after the middle time lies at columns 600-700 of a 1000-px line at
// 5 minutes; the upper groove is at y 34, the lower at 50.
void TestTimeLine::recordPixels()
{
    QFETCH(int, type);
    QFETCH(int, mode);
    QFETCH(bool, firstQuestion);
    QFETCH(QColor, upperColour);
    QFETCH(int, upperDy);
    QFETCH(QColor, lowerColour);
    QFETCH(int, lowerDy);
    const unsigned int t0 = seconds(Middle);
    // Declared before the line and passed to it by address. Locals are destroyed in reverse order,
    // so the source outlives the line.
    FakeRecordSource source({ { t0 + 30, t0 + 60, type, mode, firstQuestion } });
    auto line = makeLine(1000, 0);
    line->setTimeLineDataMgr(&source);
    const QImage image = line->render();
    auto expect = [](const QColor &colour) { return colour.isValid() ? colour : Groove; };
    // Column 650 is 150 x 300 ms = 45 s after the middle, halfway through the recording.
    QCOMPARE(QColor(image.pixel(650, 34 + upperDy)), expect(upperColour));
    QCOMPARE(QColor(image.pixel(650, 50 + lowerDy)), expect(lowerColour));
    // Outside the recording both grooves are empty.
    QCOMPARE(QColor(image.pixel(560, 34 + upperDy)), Groove);
    // Column 720 is 66 s after the middle, past the end at 60 s. The column checked just before,
    // 560, is 18 s after it, ahead of the start at 30 s.
    QCOMPARE(QColor(image.pixel(720, 50 + lowerDy)), Groove);
    // Where the recording begins: column 500 + 30 s / 300 ms.
    if (upperColour.isValid()) {
        // Columns 601 and 597 are 30.3 s and 29.1 s after the middle. They lie on either side of
        // the start without depending on the exact border column, 600.
        QCOMPARE(QColor(image.pixel(601, 34 + upperDy)), upperColour);
        QCOMPARE(QColor(image.pixel(597, 34 + upperDy)), Groove);
    }
}

void TestTimeLine::recordQueries()
{
    const unsigned int t0 = seconds(Middle);
    FakeRecordSource source({ { t0 + 30, t0 + 60, 1, 1, true } });
    auto line = makeLine(1000, 0);
    line->setTimeLineDataMgr(&source);
    // Showing the line or attaching the source may already have led to a paint. Resetting here
    // makes the counts those of the next render alone.
    source.resetCounts();
    line->render();
    QCOMPARE(source.locks, 1);
    QCOMPARE(source.unlocks, 1);
    // Whether the shown span holds anything at all is asked once per paint, not once per column.
    QCOMPARE(source.rangeQueries, 1);
    // Columns 0..1001: 1002 first questions; the second only where the first gave nothing.
    QCOMPARE(source.firstQueries, 1004);
    QCOMPARE(source.firstHits, 100); // 30 s at 300 ms per column
    // A column where the first question found a recording doesn't need the second.
    QCOMPARE(source.secondQueries, source.firstQueries - source.firstHits);
    // The edge columns: right first, t0 + ((i + 1) p) / 1000, then left, t0 - (i p) / 1000.
    QCOMPARE(source.askedTimes.at(0), t0 + 300 / 1000);
    // A column without a recording at its time takes two entries, one per question. The right one
    // uses entries 0 and 1, so the left one begins at 2.
    QCOMPARE(source.askedTimes.at(2), t0);
    // The list ends with the same pattern of four: two entries for the outermost right column,
    // then two for the outermost left.
    const size_t last = source.askedTimes.size();
    // 501 x 300 / 1000 is 150 in whole seconds, so the outermost questions lie 150 s from the
    // middle. That is half of the five minutes shown.
    QCOMPARE(source.askedTimes.at(last - 4), t0 + (501LL * 300) / 1000);
    QCOMPARE(source.askedTimes.at(last - 2), t0 - (501LL * 300) / 1000);

    // With nothing in the span the paint skips the questions for single columns, but it must still
    // give back the lock it took.
    source.hasRecords = false;
    source.resetCounts();
    line->render();
    QCOMPARE(source.locks, 1);
    QCOMPARE(source.unlocks, 1);
    QCOMPARE(source.firstQueries + source.secondQueries + source.channelQueries, 0);
}

void TestTimeLine::noSourceDrawsEmptyGrooves()
{
    auto line = makeLine(400, 0);
    const QImage image = line->render();
    // No data source is attached here, and painting has to cope with that. The rows are the middle
    // of each groove and 2 pixels above and below it, where recordings would show.
    for (const int y : { 32, 34, 36, 48, 50, 52 })
        QCOMPARE(QColor(image.pixel(100, y)), Groove);
    // Row 42 lies in the gap between the two grooves.
    QCOMPARE(QColor(image.pixel(100, 42)), Background);
}

void TestTimeLine::invalidMiddleTimeRejected()
{
    auto line = makeLine(800, 0);
    QSignalSpy changed(line.get(), &TimeLine::dateTimeChanged);
    // Has to be announced before the call that prints it. Qt Test also fails the case if the
    // message never comes, so this checks the warning as well.
    QTest::ignoreMessage(QtDebugMsg, "setMiddleDateTime() dt: invalid.");
    line->setMiddleDateTime(QDateTime());
    QCOMPARE(line->middleDateTime(), Middle);
    QCOMPARE(changed.size(), 0);

    const QDateTime later = Middle.addSecs(3600);
    line->setMiddleDateTime(later);
    // A time set from outside is taken as it is, while a drag lands on whole pixels counted from
    // the origin.
    QCOMPARE(line->middleDateTime(), later);
    QCOMPARE(changed.size(), 1);
    // Setting the time directly counts as a jump, unlike a drag.
    QCOMPARE(changed.at(0).at(1).toBool(), true);
}

// The rows fix the threshold: one pixel to the left is enough for a report, while to the right 3
// pixels are too few and 4 are enough. One press gives at most one report, however far the drag
// goes on.
void TestTimeLine::dragReport_data()
{
    QTest::addColumn<QList<int>>("moves"); // pointer x after each move, from a press at 500
    QTest::addColumn<int>("reports");
    QTest::newRow("2 px right") << QList<int> { 502 } << 0;
    QTest::newRow("4 px right") << QList<int> { 504 } << 1;
    QTest::newRow("1 px left") << QList<int> { 499 } << 1;
    QTest::newRow("left then more, one report") << QList<int> { 499, 480, 470 } << 1;
    QTest::newRow("3 px right then back") << QList<int> { 503, 501 } << 0;
}

void TestTimeLine::dragReport()
{
    QFETCH(QList<int>, moves);
    QFETCH(int, reports);
    auto line = makeLine(1000, 0);
    QSignalSpy moved(line.get(), &TimeLine::dragMoved);
    sendMouse(line.get(), QEvent::MouseButtonPress, QPoint(500, 40));
    for (const int x : moves)
        sendMouse(line.get(), QEvent::MouseMove, QPoint(x, 40));
    QCOMPARE(moved.size(), reports);
    // The time follows the pointer even when the movement was too small to be reported. For a
    // pointer at 502 this is movedBy(-2), an earlier time, as the strip went right.
    QCOMPARE(line->middleDateTime(), line->movedBy(500 - moves.last()));
}

void TestTimeLine::releaseTooSoonStartsNoInertia()
{
    auto line = makeLine(1000, 0);
    QSignalSpy stopped(line.get(), &TimeLine::dragMovingStop);
    line->now = 1000;
    sendMouse(line.get(), QEvent::MouseButtonPress, QPoint(500, 40));
    sendMouse(line.get(), QEvent::MouseMove, QPoint(400, 40));
    // Only 20 ms after the press. The 100 pixels would be a fast throw, but so short a gesture
    // doesn't start coasting.
    line->now = 1020;
    sendMouse(line.get(), QEvent::MouseButtonRelease, QPoint(400, 40));
    QVERIFY(!line->inertiaTimer()->isActive());
    // Without coasting the release itself ends the movement, so the stop is reported right away.
    QCOMPARE(stopped.size(), 1);

    // A click without movement on a resting strip emits nothing.
    sendMouse(line.get(), QEvent::MouseButtonPress, QPoint(400, 40));
    line->now = 2000;
    sendMouse(line.get(), QEvent::MouseButtonRelease, QPoint(400, 40));
    QCOMPARE(stopped.size(), 1);
}

// 100 px to the left released 250 ms after the press: speed 10, then moves of 9..1 px, and the
// tenth tick stops the coasting.
void TestTimeLine::inertiaDecays()
{
    auto line = makeLine(1000, 0);
    QSignalSpy stopped(line.get(), &TimeLine::dragMovingStop);
    sendMouse(line.get(), QEvent::MouseButtonPress, QPoint(600, 40));
    sendMouse(line.get(), QEvent::MouseMove, QPoint(550, 40));
    sendMouse(line.get(), QEvent::MouseMove, QPoint(500, 40));
    // The clock is moved after the last move and before the release, so the gesture is measured
    // from press to release.
    line->now = 250;
    sendMouse(line.get(), QEvent::MouseButtonRelease, QPoint(500, 40));
    QVERIFY(line->inertiaTimer()->isActive());
    QCOMPARE(line->inertiaTimer()->interval(), 40);
    // The strip is still moving, so the stop isn't reported until the coasting ends.
    QCOMPARE(stopped.size(), 0);

    QSignalSpy changed(line.get(), &TimeLine::dateTimeChanged);
    QList<int> steps;
    // The slot is called by hand. No event loop runs in between, so the real timer can't add ticks
    // and the count stays exact.
    for (int tick = 0; tick < 9; ++tick) {
        line->onTimerInertia();
        steps.append(line->step());
    }
    QCOMPARE(steps, (QList<int> { 9, 8, 7, 6, 5, 4, 3, 2, 1 }));
    QCOMPARE(changed.size(), 9);
    QCOMPARE(stopped.size(), 0);
    line->onTimerInertia();
    QVERIFY(!line->inertiaTimer()->isActive());
    QCOMPARE(stopped.size(), 1);
    // The tick that ends the coasting doesn't move the strip, so no tenth change is reported.
    QCOMPARE(changed.size(), 9);
    // 100 pixels of dragging plus 9 + 8 + ... + 1 = 45 of coasting.
    QCOMPARE(line->middleDateTime(), line->movedBy(100 + 45));
}

void TestTimeLine::pressStopsCoasting()
{
    auto line = makeLine(1000, 0);
    sendMouse(line.get(), QEvent::MouseButtonPress, QPoint(600, 40));
    sendMouse(line.get(), QEvent::MouseMove, QPoint(500, 40));
    line->now = 250;
    sendMouse(line.get(), QEvent::MouseButtonRelease, QPoint(500, 40));
    QVERIFY(line->inertiaTimer()->isActive());
    // Created after the throw, so it counts what the second press and its release report between
    // them.
    QSignalSpy stopped(line.get(), &TimeLine::dragMovingStop);
    sendMouse(line.get(), QEvent::MouseButtonPress, QPoint(500, 40));
    QVERIFY(!line->inertiaTimer()->isActive());
    line->now = 600;
    sendMouse(line.get(), QEvent::MouseButtonRelease, QPoint(500, 40));
    // Catching a coasting strip and letting go without moving ends that movement with one report.
    // On a strip at rest the same click reports nothing.
    QCOMPARE(stopped.size(), 1);
}

void TestTimeLine::playSpeeds_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<qint64>("msPerTick");
    // Each level doubles the one before: 5 ms of time line per tick, then 10, up to 640. A tick
    // comes every 40 ms, so speed 3 runs in real time.
    const qint64 steps[] = { 5, 10, 20, 40, 80, 160, 320, 640 };
    for (int speed = 0; speed < 8; ++speed)
        QTest::addRow("speed %d", speed) << speed << steps[speed];
    // A value outside the known speeds plays like speed 3.
    QTest::newRow("speed 8, unknown") << 8 << qint64(40);
    QTest::newRow("speed -5, unknown") << -5 << qint64(40);
}

void TestTimeLine::playSpeeds()
{
    QFETCH(int, speed);
    QFETCH(qint64, msPerTick);
    auto line = makeLine(1000, 0);
    line->setPlaySpeed(TimeLine::TimeLineSpeed(speed));
    QSignalSpy changed(line.get(), &TimeLine::dateTimeChanged);
    line->setPlayControlType(TimeLine::PlayForward);
    QVERIFY(line->playTimer()->isActive());
    QCOMPARE(line->playTimer()->interval(), 40);
    line->onTimerPlay();
    line->onTimerPlay();
    QCOMPARE(line->middleDateTime(), Middle.addMSecs(2 * msPerTick));
    // The direction changes while playing, without a stop in between. Two ticks forward and one
    // back leave the time one tick after Middle.
    line->setPlayControlType(TimeLine::PlayBackward);
    line->onTimerPlay();
    QCOMPARE(line->middleDateTime(), Middle.addMSecs(msPerTick));
    // One report per tick, in either direction.
    QCOMPARE(changed.size(), 3);
    // Playing is continuous movement, so the flag is false.
    QCOMPARE(changed.last().at(1).toBool(), false);
    line->setPlayControlType(TimeLine::StopType2);
    QVERIFY(!line->playTimer()->isActive());
}

void TestTimeLine::playControlRules()
{
    auto line = makeLine(1000, 0);
    // With this speed the control type is stored but the timer doesn't start. The stored type
    // therefore doesn't tell whether the line is actually moving.
    line->setPlaySpeed(TimeLine::SpeedBlocked);
    line->setPlayControlType(TimeLine::PlayForward);
    QVERIFY(!line->playTimer()->isActive());
    QCOMPARE(line->playControlType(), TimeLine::PlayForward);

    line->setPlaySpeed(TimeLine::Speed1);
    line->setPlayControlType(TimeLine::PlayForward);
    QVERIFY(line->playTimer()->isActive());
    // Values outside the enumeration are ignored completely: the stored type stays and the timer
    // keeps running.
    for (const int bad : { 0, 5, -1 }) {
        line->setPlayControlType(TimeLine::TimeLineControlType(bad));
        QCOMPARE(line->playControlType(), TimeLine::PlayForward);
        QVERIFY(line->playTimer()->isActive());
    }
    line->setPlayControlType(TimeLine::StopType1);
    QVERIFY(!line->playTimer()->isActive());
}

void TestTimeLine::playWrapsInsideSelection_data()
{
    // Going backward past the left handle continues at the right one, and going forward past the
    // right handle continues at the left one.
    QTest::addColumn<int>("control");
    QTest::addColumn<bool>("startAtLeft");
    QTest::addColumn<bool>("jumpToRight");
    QTest::newRow("backward past the start") << int(TimeLine::PlayBackward) << true << true;
    QTest::newRow("forward past the end") << int(TimeLine::PlayForward) << false << false;
}

void TestTimeLine::playWrapsInsideSelection()
{
    QFETCH(int, control);
    QFETCH(bool, startAtLeft);
    QFETCH(bool, jumpToRight);
    auto line = makeLine(1000, 0);
    line->setSelectMode(true);
    // Read after select mode is switched on, since that is what places the handles.
    const QDateTime start = line->timeLineLeftHandleTime();
    const QDateTime end = line->timeLineRightHandleTime();
    line->setMiddleDateTime(startAtLeft ? start : end);
    QSignalSpy changed(line.get(), &TimeLine::dateTimeChanged);
    line->setPlayControlType(TimeLine::TimeLineControlType(control));
    // The middle stands exactly on a handle, so the first tick would leave the selection and has
    // to wrap.
    line->onTimerPlay();
    QCOMPARE(line->middleDateTime(), jumpToRight ? end : start);
    QCOMPARE(changed.size(), 1);
    // Wrapping is reported as a jump, while ordinary play ticks carry false.
    QCOMPARE(changed.at(0).at(1).toBool(), true);
    line->setPlayControlType(TimeLine::StopType1);
}

void TestTimeLine::selectModeGeometry()
{
    auto line = makeLine(800, 0);
    line->setSelectMode(true);
    QVERIFY(line->isSelectMode());
    const int p = line->pixelPrecision();
    // The left handle starts at the middle column, 400, and stands on the bottom edge: 60 - 33 =
    // 27 from the top.
    QCOMPARE(line->handle(true)->geometry(), QRect(400, 60 - 33, 5, 33));
    // QRect::right() is the last column inside, so the selection covers columns 400 to 519. That
    // is 120 pixels, or 45 s at 375 ms each.
    QCOMPARE(line->handle(false)->geometry().right(), 519);
    QCOMPARE(line->handle(false)->geometry().size(), QSize(5, 33));
    QCOMPARE(line->timeLineLeftHandleTime(), Middle);
    QCOMPARE(line->timeLineRightHandleTime(), Middle.addMSecs(120 * p));
    QVERIFY(line->handle(true)->isVisible() && line->handle(false)->isVisible());
    // Quick buttons lead to a handle that has left the view. Here both are in sight.
    QVERIFY(!line->quickButton(true)->isVisible() && !line->quickButton(false)->isVisible());

    line->setSelectMode(false);
    QVERIFY(!line->handle(true)->isVisible() && !line->handle(false)->isVisible());
    // Leaving select mode hides the handles but keeps their times.
    QCOMPARE(line->timeLineRightHandleTime(), Middle.addMSecs(120 * p));
    // Outside select mode nothing counts as out of the selection, not even a day away from the
    // kept range.
    QVERIFY(!line->isDateTimeOutOfSelectedArea(Middle.addDays(1)));
}

void TestTimeLine::handleDrag()
{
    auto line = makeLine(800, 0);
    line->setSelectMode(true);
    const int p = line->pixelPrecision();
    TimeSelectHandle *left = line->handle(true);
    TimeSelectHandle *right = line->handle(false);
    QSignalSpy changed(line.get(), &TimeLine::dateTimeChanged);
    sendMouse(left, QEvent::MouseButtonPress, QPoint(2, 10));
    // The date label makes way while a handle is held and comes back on release.
    QVERIFY(!line->findChild<QLabel *>(QStringLiteral("dateLabel"))->isVisible());
    // Positions are relative to the handle, which moves along with the drag. With the grab at 2,
    // moving to 32 shifts the handle by 30 pixels, and the next move is measured from its new
    // place.
    sendMouse(left, QEvent::MouseMove, QPoint(2 + 30, 10));
    QCOMPARE(left->x(), 430);
    QCOMPARE(line->timeLineLeftHandleTime(), Middle.addMSecs(30 * p));
    // Past the right handle's end: ignored.
    sendMouse(left, QEvent::MouseMove, QPoint(2 + 95, 10));
    // The move aimed at 430 + 95 = 525, beyond the right handle's last column, 519. It is dropped
    // whole, so the handle stays put instead of stopping at the limit.
    QCOMPARE(left->x(), 430);
    sendMouse(left, QEvent::MouseButtonRelease, QPoint(2, 10));
    QVERIFY(line->findChild<QLabel *>(QStringLiteral("dateLabel"))->isVisible());

    sendMouse(right, QEvent::MouseButtonPress, QPoint(2, 10));
    sendMouse(right, QEvent::MouseMove, QPoint(2 - 50, 10));
    QCOMPARE(right->geometry().right(), 469);
    // The time belongs to the handle's right edge: it now ends at 469, and columns 400 to 469 are
    // 70 pixels.
    QCOMPARE(line->timeLineRightHandleTime(), Middle.addMSecs(70 * p));
    // Left of the left handle's start: ignored.
    sendMouse(right, QEvent::MouseMove, QPoint(2 - 45, 10));
    // The handle starts at 465, so the move aimed at 420, left of the other handle at 430.
    QCOMPARE(right->geometry().right(), 469);
    sendMouse(right, QEvent::MouseButtonRelease, QPoint(2, 10));
    // Dragging a handle changes the selection alone. The strip stays still and no change of time
    // is reported.
    QCOMPARE(line->middleDateTime(), Middle);
    QCOMPARE(changed.size(), 0);
}

void TestTimeLine::borderScroll()
{
    auto line = makeLine(800, 0);
    line->setSelectMode(true);
    TimeSelectHandle *left = line->handle(true);
    sendMouse(left, QEvent::MouseButtonPress, QPoint(2, 10));
    // The handle would go from 400 to column 2, which is close enough to the left border to start
    // scrolling. It stays at 400 for now, and the timer moves the strip instead.
    sendMouse(left, QEvent::MouseMove, QPoint(2 - 398, 10)); // n = 2
    QVERIFY(line->borderTimer()->isActive());
    QCOMPARE(line->borderTimer()->interval(), 25);
    QCOMPARE(left->x(), 400);
    QCOMPARE(line->timeLineLeftHandleTime(), Middle);

    QSignalSpy changed(line.get(), &TimeLine::dateTimeChanged);
    line->onTimerTouchBorder();
    // One tick moves the strip 20 pixels to the right, so earlier times come into view and the
    // middle time goes back.
    QCOMPARE(line->middleDateTime(), line->movedBy(-20));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(1).toBool(), false);
    // The handle keeps its time and drifts right with the strip.
    QVERIFY(qAbs(left->x() - 420) <= 1); // the strip snaps to whole pixels from its origin
    sendMouse(left, QEvent::MouseButtonRelease, QPoint(2, 10));
    // Scrolling lasts only while the handle is held, so the release has to stop the timer.
    QVERIFY(!line->borderTimer()->isActive());

    TimeSelectHandle *right = line->handle(false);
    sendMouse(right, QEvent::MouseButtonPress, QPoint(2, 10));
    sendMouse(right, QEvent::MouseMove, QPoint(2 + 300, 10));
    QVERIFY(line->borderTimer()->isActive());
    // The right border scrolls by the same 20 pixels towards later times.
    QCOMPARE(line->step(), 20);
    sendMouse(right, QEvent::MouseButtonRelease, QPoint(2, 10));
    QVERIFY(!line->borderTimer()->isActive());
}

void TestTimeLine::quickButtons_data()
{
    // The view reaches 400 pixels to each side of the middle, so an offset of 500 or more puts a
    // handle out of sight.
    QTest::addColumn<qint64>("leftOffsetPx"); // handle times relative to the middle, in pixels
    QTest::addColumn<qint64>("rightOffsetPx");
    QTest::addColumn<QPoint>("leftButton"); // (-1, -1): hidden
    QTest::addColumn<QPoint>("rightButton");
    const QPoint hidden(-1, -1);
    QTest::newRow("both on screen") << qint64(-100) << qint64(100) << hidden << hidden;
    QTest::newRow("left off left") << qint64(-600) << qint64(100) << QPoint(5, 5) << hidden;
    // Buttons are 16 pixels wide with gaps of 5, so the second one in a row starts at 5 + 16 + 5 =
    // 26.
    QTest::newRow("both off left") << qint64(-900) << qint64(-500) << QPoint(5, 5) << QPoint(26, 5);
    // Counted from the right edge: 800 - 5 - 16 = 779. A second button to its left starts at 779 -
    // 5 - 16 = 758.
    QTest::newRow("right off right") << qint64(100) << qint64(600) << hidden << QPoint(779, 5);
    QTest::newRow("both off right")
        << qint64(500) << qint64(900) << QPoint(758, 5) << QPoint(779, 5);
}

void TestTimeLine::quickButtons()
{
    QFETCH(qint64, leftOffsetPx);
    QFETCH(qint64, rightOffsetPx);
    QFETCH(QPoint, leftButton);
    QFETCH(QPoint, rightButton);
    auto line = makeLine(800, 0);
    line->setSelectMode(true);
    const int p = line->pixelPrecision();
    line->setTimeLineLeftHandleTime(Middle.addMSecs(leftOffsetPx * p));
    line->setTimeLineRightHandleTime(Middle.addMSecs(rightOffsetPx * p));
    line->adjustQuickBtn();
    const QPoint hidden(-1, -1);
    for (const bool left : { true, false }) {
        QPushButton *button = line->quickButton(left);
        const QPoint expected = left ? leftButton : rightButton;
        // Visibility is checked for both buttons in each row. A button expected to be hidden has
        // no geometry or click to test.
        QCOMPARE(button->isVisible(), expected != hidden);
        if (expected == hidden)
            continue;
        QCOMPARE(button->geometry(), QRect(expected, QSize(16, 16)));
        // Clicking centres that handle's time, as a jump.
        QSignalSpy changed(line.get(), &TimeLine::dateTimeChanged);
        // Taken before the click, because the click moves the strip.
        const QDateTime target
            = left ? line->timeLineLeftHandleTime() : line->timeLineRightHandleTime();
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(line->middleDateTime(), target);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(1).toBool(), true);
        // Puts the strip back, so the other button is checked from the same arrangement.
        line->setMiddleDateTime(Middle);
    }
    QCOMPARE(line->quickButton(true)->toolTip(), QStringLiteral("Left to Middle"));
    QCOMPARE(
        line->quickButton(false)->property("buttonType").toString(), QStringLiteral("typeIconBtn"));
}

void TestTimeLine::maskOutsideRange()
{
    auto line = makeLine(800, 0);
    line->setSelectMode(true);
    const QImage image = line->render();
    // The handles span columns 400 to 519. Row 42 runs through the gap between the grooves, where
    // the background would show if the mask were missing.
    QCOMPARE(QColor(image.pixel(100, 42)), Mask);
    QCOMPARE(QColor(image.pixel(397, 42)), Mask);
    QCOMPARE(QColor(image.pixel(450, 42)), Background);
    // Column 520 is the first one past the right handle, so the mask begins right there.
    QCOMPARE(QColor(image.pixel(520, 42)), Mask);
    QCOMPARE(QColor(image.pixel(700, 42)), Mask);
    // The tick scale above the record area is not covered.
    QCOMPARE(QColor(image.pixel(100, 25)), Background);
}

void TestTimeLine::outOfSelectedArea_data()
{
    QTest::addColumn<bool>("selectMode");
    QTest::addColumn<qint64>("offsetMs"); // from the middle; the range is 0 .. 120 x 375 ms
    QTest::addColumn<bool>("out");
    // Both ends belong to the selection: 120 x 375 = 45000 ms is still inside and 45001 isn't.
    QTest::newRow("at the start") << true << qint64(0) << false;
    QTest::newRow("at the end") << true << qint64(45000) << false;
    QTest::newRow("inside") << true << qint64(1000) << false;
    QTest::newRow("before") << true << qint64(-1) << true;
    QTest::newRow("after") << true << qint64(45001) << true;
    QTest::newRow("before, not selecting") << false << qint64(-100000) << false;
    QTest::newRow("after, not selecting") << false << qint64(100000) << false;
}

void TestTimeLine::outOfSelectedArea()
{
    QFETCH(bool, selectMode);
    QFETCH(qint64, offsetMs);
    QFETCH(bool, out);
    auto line = makeLine(800, 0);
    // Select mode is switched on first even for rows that don't use it. The line then has real
    // handle times, and the answer false comes from the mode and not from an empty range.
    line->setSelectMode(true);
    line->setSelectMode(selectMode);
    QCOMPARE(line->isDateTimeOutOfSelectedArea(Middle.addMSecs(offsetMs)), out);
}

void TestTimeLine::timeTexts()
{
    // The parts are written without leading zeros, the milliseconds too, so 70 ms reads ".70".
    QCOMPARE(ProbeLine::handleTimeText(QTime(9, 5, 3, 70)), QStringLiteral("9:5:3.70"));
    QCOMPARE(ProbeLine::spanText(3725), QStringLiteral("1:2:5"));
    // Division and remainder round towards zero in C++, so each part has its own minus sign: -3725
    // s is -1 h, -2 min and -5 s.
    QCOMPARE(ProbeLine::spanText(-3725), QStringLiteral("-1:-2:-5"));
    QCOMPARE(ProbeLine::spanText(0), QStringLiteral("0:0:0"));
}

void TestTimeLine::popupAboveThePointer()
{
    auto line = makeLine(800, 0);
    QSignalSpy shown(line.get(), &TimeLine::calendarAboutToShow);
    QSignalSpy hidden(line.get(), &TimeLine::calendarHaveBeenHidden);
    QLabel *dateLabel = line->findChild<QLabel *>(QStringLiteral("dateLabel"));
    auto *popup = line->findChild<CalendarPicker *>();
    QVERIFY(popup);
    QVERIFY(!popup->isVisible());
    const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();

    // Only 30 pixels remain below this point, so the calendar has to open upwards, with its bottom
    // edge at the pointer.
    const QPoint nearBottom(120, screenHeight - 30);
    // The release on the label opens the calendar; no press is needed. The global point is passed
    // explicitly because the calendar is placed by it, not by the position in the label.
    sendMouse(dateLabel, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, nearBottom);
    QVERIFY(popup->isVisible());
    // The offscreen platform puts a window a frame margin (2 px) off the point on its first show.
    const QPoint above(120, screenHeight - 30 - popup->height());
    QVERIFY2((popup->pos() - above).manhattanLength() <= 4,
        qPrintable(QStringLiteral("%1,%2").arg(popup->x()).arg(popup->y())));
    QCOMPARE(shown.size(), 1);
    popup->hide();
    QCOMPARE(hidden.size(), 1);

    const QPoint nearTop(120, 40);
    // The time label opens the same calendar. Near the top there is room below, so its top left
    // corner goes to the pointer.
    QLabel *timeLabel = line->findChild<QLabel *>(QStringLiteral("timeLabel"));
    sendMouse(timeLabel, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, nearTop);
    QCOMPARE(popup->pos(), nearTop);

    // "Go to" commits the marked middle day with the edit's time: a jump.
    QSignalSpy changed(line.get(), &TimeLine::dateTimeChanged);
    QPushButton *goTo = nullptr;
    for (QPushButton *button : popup->findChildren<QPushButton *>()) {
        if (button->text() == QStringLiteral("Go to"))
            goTo = button;
    }
    // Stops the case before the click if no button carries that text.
    QVERIFY(goTo);
    QTest::mouseClick(goTo, Qt::LeftButton);
    // The chosen time equals the current one, and the commit is reported all the same.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).toDateTime(), Middle);
    QCOMPARE(changed.at(0).at(1).toBool(), true);
    QVERIFY(!popup->isVisible());
}

// The line under the gallery's style sheet over a few recordings, for a person to look at: at
// rest, in select mode with the left handle held (its time box and panel), and coasting.
void TestTimeLine::screenshots()
{
    QFile sheet(QFINDTESTDATA("gallery.qss"));
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));

    const unsigned int t0 = seconds(Middle);
    // Three recordings follow one another without a gap, from 100 s before the middle to 35 s
    // after it, and a fourth stands apart. The last answers the second question alone, so it shows
    // in the lower groove.
    FakeRecordSource source({ { t0 - 100, t0 - 40, 1, 1, true }, { t0 - 40, t0 + 20, 2, 1, true },
        { t0 + 20, t0 + 35, 7, 2, true }, { t0 + 50, t0 + 110, 5, 1, false } });
    // Not built with makeLine, whose setters would decide the colours. Here they have to come from
    // the style sheet.
    ProbeLine line;
    // A style sheet sets colours and brushes, not a QLinearGradient property.
    QLinearGradient gradient(0, 5, 0, 60);
    gradient.setColorAt(0, QColor(255, 210, 90));
    gradient.setColorAt(1, QColor(230, 120, 40));
    line.setMiddleLineGradient(gradient);
    line.setTimeLineDataMgr(&source);
    line.resize(900, 60);
    line.show();
    QVERIFY(QTest::qWaitForWindowExposed(&line));
    line.setMiddleDateTime(Middle);
    // Shows that the style sheet really reached the line's properties before a picture is saved.
    QCOMPARE(line.bkColor(), QColor(0x1f, 0x2a, 0x36));
    QVERIFY(!TestSupport::screenshot(&line, QStringLiteral("timeline.png")).isEmpty());

    line.setSelectMode(true);
    TimeSelectHandle *left = line.handle(true);
    sendMouse(left, QEvent::MouseButtonPress, QPoint(2, 10));
    sendMouse(left, QEvent::MouseMove, QPoint(2 - 150, 10));
    // Taken between the move and the release, since the time box and panel belong to a held
    // handle.
    QVERIFY(!TestSupport::screenshot(&line, QStringLiteral("timeline-select.png")).isEmpty());
    sendMouse(left, QEvent::MouseButtonRelease, QPoint(2, 10));
    line.setSelectMode(false);

    sendMouse(&line, QEvent::MouseButtonPress, QPoint(600, 40));
    sendMouse(&line, QEvent::MouseMove, QPoint(400, 40));
    // 200 pixels in 250 ms, long enough after the press for the release to start coasting.
    line.now = 250;
    sendMouse(&line, QEvent::MouseButtonRelease, QPoint(400, 40));
    for (int tick = 0; tick < 5; ++tick)
        line.onTimerInertia();
    // Five ticks must leave the strip in motion, otherwise the picture would show a line at rest.
    QVERIFY(line.inertiaTimer()->isActive());
    QVERIFY(!TestSupport::screenshot(&line, QStringLiteral("timeline-coasting.png")).isEmpty());

    // The sheet was set on the application, so it would otherwise stay in force for widgets
    // created later in this process.
    qApp->setStyleSheet(QString());
}

ORVANE_TEST_MAIN(TestTimeLine)
#include "tst_timeline.moc"
