// The calendar through its buttons and views (offscreen, real clicks on the cells), and the
// sliding year window it pages with.

#include "calendar.h"
#include "calendarprobe.h"
#include "cslidingrange.h"
#include "testmain.h"

#include <QTest>

namespace {
// Noon by default, so a case that only cares about the day needs no time; timePart() passes its
// own times to tell the calendar's apart from the caller's.
QDateTime at(int year, int month, int day, QTime time = QTime(12, 0))
{
    return QDateTime(QDate(year, month, day), time);
}
} // namespace

// Qt Test runs each private slot as a case and feeds it the rows of the _data slot with the same
// name. Each case builds its own Calendar or range, so no mark, view or year window carries over
// and the order of the slots is free. Q_OBJECT inside a .cpp file is why the .moc is included at
// the end.
class TestCalendar : public QObject
{
    Q_OBJECT

private slots:
    void slidingRange_data();
    void slidingRange();
    void firstWeekdayOfEveryMonth();
    void february2016Layout();
    void clickMarksAndClearsDay();
    void setCurSelDateTimePages_data();
    void setCurSelDateTimePages();
    void arrows_data();
    void arrows();
    void walkDownFromYearView();
    void timePart();
};

// With 60 years from 1989 and a window of twelve, the first year of the window can run from 1989
// to 2037, since 2037 + 11 = 2048. The rows sit on both sides of these two limits.
void TestCalendar::slidingRange_data()
{
    QTest::addColumn<int>("windowFirst");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("argument");
    QTest::addColumn<int>("expectedFirst");
    QTest::addColumn<bool>("expectedResult"); // moveTo's answer; true for the others

    // The calendar's range 1989-2048 with a window of twelve.
    QTest::newRow("slide up") << 2013 << "slideForward" << 5 << 2018 << true;
    QTest::newRow("slide up to the end") << 2036 << "slideForward" << 1 << 2037 << true;
    // A slide that doesn't fit is dropped whole, not shortened: 2036 + 2 = 2038 is past 2037, so
    // the window stays at 2036 though one step was free.
    QTest::newRow("slide up past the end") << 2036 << "slideForward" << 2 << 2036 << true;
    QTest::newRow("slide down to the start") << 2013 << "slideBackward" << 24 << 1989 << true;
    QTest::newRow("slide down past the start") << 2013 << "slideBackward" << 25 << 2013 << true;
    QTest::newRow("page up") << 2025 << "pageForward" << 0 << 2037 << true;
    QTest::newRow("page up at the end") << 2037 << "pageForward" << 0 << 2037 << true;
    // 2030 + 12 = 2042 doesn't fit. The argument is the page functions' bool: with 0 the window
    // stays, with 1 it goes as far as it can, to 2037. Paging down from 1995 mirrors this, as 1983
    // lies before 1989.
    QTest::newRow("page up short") << 2030 << "pageForward" << 0 << 2030 << true;
    QTest::newRow("page up short, clamped") << 2030 << "pageForward" << 1 << 2037 << true;
    QTest::newRow("page down") << 2001 << "pageBackward" << 0 << 1989 << true;
    QTest::newRow("page down short") << 1995 << "pageBackward" << 0 << 1995 << true;
    QTest::newRow("page down short, clamped") << 1995 << "pageBackward" << 1 << 1989 << true;
    QTest::newRow("move inside the range") << 2013 << "moveTo" << 1990 << 1990 << true;
    // moveTo puts the wanted year first where it can; 2040 would need years up to 2051, so the
    // window stops at 2037, which still holds 2040.
    QTest::newRow("move ends at the range end") << 2013 << "moveTo" << 2040 << 2037 << true;
    // False means that the window did not move, not only that the year is out of range: 2020 is
    // already inside 2013-2024.
    QTest::newRow("move inside the window") << 2013 << "moveTo" << 2020 << 2013 << false;
    QTest::newRow("move before the range") << 2013 << "moveTo" << 1988 << 2013 << false;
    QTest::newRow("move after the range") << 2013 << "moveTo" << 2049 << 2013 << false;
}

void TestCalendar::slidingRange()
{
    QFETCH(int, windowFirst);
    QFETCH(QString, operation);
    QFETCH(int, argument);
    QFETCH(int, expectedFirst);
    QFETCH(bool, expectedResult);

    CSlidingRange range(60, 1989, windowFirst, 12);
    // Only moveTo() sets this; the other operations report nothing here, so their rows expect
    // true.
    bool result = true;
    if (operation == QLatin1String("slideForward"))
        range.slideForward(argument);
    else if (operation == QLatin1String("slideBackward"))
        range.slideBackward(argument);
    else if (operation == QLatin1String("pageForward"))
        range.pageForward(argument != 0);
    else if (operation == QLatin1String("pageBackward"))
        range.pageBackward(argument != 0);
    else
        result = range.moveTo(argument);

    QCOMPARE(result, expectedResult);
    // The window is a pair of first and last year, both included, hence + 11 for twelve years. The
    // checks below pin contains() to the same two edges, also where the neighbour lies outside the
    // whole range, such as 1988 or 2049.
    QCOMPARE(range.window(), std::make_pair(expectedFirst, expectedFirst + 11));
    QVERIFY(range.contains(expectedFirst));
    QVERIFY(range.contains(expectedFirst + 11));
    QVERIFY(!range.contains(expectedFirst - 1));
    QVERIFY(!range.contains(expectedFirst + 12));
    QCOMPARE(range.rangeFirst(), 1989);
    QCOMPARE(range.rangeLast(), 2048);
}

// The day view lays out every month of the range from the weekday of its first day and the
// number of its days; QDate is the reference.
void TestCalendar::firstWeekdayOfEveryMonth()
{
    Calendar calendar;
    CalendarProbe probe(&calendar);
    // Collects the failing months, so that one run names them all instead of stopping at the
    // first.
    QStringList wrong;
    for (int year = 1989; year <= 2048; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const QDate first(year, month, 1);
            // The 15th exists in every month, so the date is valid whichever month is set.
            QVERIFY(calendar.SetCurSelDateTime(at(year, month, 15)));
            // Qt counts Monday as 1 and Sunday as 7, so % 7 turns Sunday into column 0 and leaves
            // the others.
            const int expected = first.dayOfWeek() % 7; // 0 Sunday, as the header starts
            const int days = first.daysInMonth();
            // Three lookups fix the layout: the first day's cell, the last day's cell, and no cell
            // for the day after it. For February 2016 these are 1, 29 and -1 for "30".
            if (probe.dayCell(QStringLiteral("1")) != expected
                || probe.dayCell(QString::number(days)) != expected + days - 1
                || probe.dayCell(QString::number(days + 1)) != -1)
                wrong.append(first.toString(QStringLiteral("yyyy-MM")));
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u' ')));
}

void TestCalendar::february2016Layout()
{
    Calendar calendar;
    CalendarProbe probe(&calendar);
    QVERIFY(calendar.SetCurSelDateTime(at(2016, 2, 10)));
    QTableWidget *days = probe.days();
    // Cells count row by row, seven to a row. 1 February 2016 is a Monday, cell 1, so the 29th is
    // cell 1 + 28 = 29: row 4, column 1.
    QCOMPARE(days->item(0, 1)->text(), QStringLiteral("1"));
    QCOMPARE(days->item(4, 1)->text(), QStringLiteral("29"));
    QCOMPARE(days->item(0, 1)->flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    // The cell before the first day, the one right after the last, the start of the sixth row and
    // the grid's last cell: blank cells must be neither selectable nor enabled.
    for (int i : { 0, 30, 35, 41 }) {
        QVERIFY2(days->item(i / 7, i % 7)->text().isEmpty(), qPrintable(QString::number(i)));
        QCOMPARE(days->item(i / 7, i % 7)->flags(), Qt::NoItemFlags);
    }
    // The marked day is the current cell.
    QCOMPARE(days->currentRow(), 1);
    // The 10th is cell 1 + 9 = 10: row 1, column 3.
    QCOMPARE(days->currentColumn(), 3);
}

void TestCalendar::clickMarksAndClearsDay()
{
    Calendar calendar;
    CalendarProbe probe(&calendar);
    calendar.show();
    // clickCell() sends its clicks to a cell on screen, so the window has to be up first; cases
    // that only press buttons with click() skip this.
    QVERIFY(QTest::qWaitForWindowExposed(&calendar));
    QVERIFY(calendar.SetCurSelDateTime(at(2016, 2, 10)));

    CalendarProbe::clickCell(probe.days(), 4, 1);
    QCOMPARE(probe.marked(), QDate(2016, 2, 29));

    // Cell 30, after the 29th: no day.
    CalendarProbe::clickCell(probe.days(), 4, 2);
    // A date unlike the calendar's own, to show that a failed GetCurSelDateTime() leaves the
    // caller's value as it was.
    QDateTime untouched = at(2001, 2, 3);
    QVERIFY(!calendar.GetCurSelDateTime(untouched));
    QCOMPARE(untouched, at(2001, 2, 3));

    // Changing the month keeps the mark cleared.
    probe.right()->click();
    // A null QDate stands for no mark. The arrow must not bring back the 29th in March.
    QCOMPARE(probe.marked(), QDate());
}

// Pages are whole windows of twelve years, so the first year is one of 1989, 2001, 2013, 2025 and
// 2037. The year 2000 is one short of the 2001 page and needs a second step back.
void TestCalendar::setCurSelDateTimePages_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("expectedWindowFirst");

    QTest::newRow("inside the first window") << QDate(2024, 12, 31) << true << 2013;
    QTest::newRow("one page back") << QDate(2001, 1, 1) << true << 2001;
    QTest::newRow("inside a page back") << QDate(2005, 6, 1) << true << 2001;
    QTest::newRow("two pages back") << QDate(2000, 3, 1) << true << 1989;
    QTest::newRow("first year") << QDate(1989, 1, 1) << true << 1989;
    QTest::newRow("last year") << QDate(2048, 12, 31) << true << 2037;
    QTest::newRow("before the range") << QDate(1988, 12, 31) << false << 2013;
    QTest::newRow("after the range") << QDate(2049, 1, 1) << false << 2013;
}

// Setting a date pages the year window until it holds the year and keeps the shown view.
void TestCalendar::setCurSelDateTimePages()
{
    QFETCH(QDate, date);
    QFETCH(bool, accepted);
    QFETCH(int, expectedWindowFirst);

    Calendar calendar;
    CalendarProbe probe(&calendar);
    // Starts from a known mark and the 2013-2024 window, which the rejected rows expect to find
    // unchanged.
    QVERIFY(calendar.SetCurSelDateTime(at(2016, 2, 10)));
    probe.viewSwitch()->click();
    probe.viewSwitch()->click();
    QCOMPARE(probe.shownView(), 2);

    QCOMPARE(calendar.SetCurSelDateTime(QDateTime(date, QTime(8, 0))), accepted);
    QCOMPARE(probe.shownView(), 2);
    QCOMPARE(probe.windowFirst(), expectedWindowFirst);
    // The years fill three rows of four, so row 2, column 3 is the twelfth cell and must show the
    // window's last year. This checks that the table was refilled, not just that the range moved.
    QCOMPARE(probe.years()->item(2, 3)->text().toInt(), expectedWindowFirst + 11);
    // A refused date leaves the earlier mark standing.
    QCOMPARE(probe.marked(), accepted ? date : QDate(2016, 2, 10));
}

// Each row is one arrow press. The view decides what the press moves: the day and month views move
// the date and page the year window along when the year leaves it, while the year view moves only
// the window and leaves the mark alone.
void TestCalendar::arrows_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("switches"); // 0 day view, 1 month view, 2 year view
    QTest::addColumn<bool>("rightArrow");
    QTest::addColumn<QDate>("expectedDate");
    QTest::addColumn<QString>("expectedTitle");
    QTest::addColumn<int>("expectedWindowFirst");

    // Day view: a month per press, over every month of the range.
    QTest::newRow("day, back over new year")
        << QDate(1990, 1, 5) << 0 << false << QDate(1989, 12, 5) << "1989-12" << 1989;
    QTest::newRow("day, first month")
        << QDate(1989, 1, 5) << 0 << false << QDate(1989, 1, 5) << "1989-1" << 1989;
    // At either end of the range the press does nothing: date, title and window stay.
    QTest::newRow("day, last month")
        << QDate(2048, 12, 5) << 0 << true << QDate(2048, 12, 5) << "2048-12" << 2037;
    QTest::newRow("day, forward pages the years")
        << QDate(2036, 12, 5) << 0 << true << QDate(2037, 1, 5) << "2037-1" << 2037;
    QTest::newRow("day, back pages the years")
        << QDate(2013, 1, 5) << 0 << false << QDate(2012, 12, 5) << "2012-12" << 2001;
    // A marked day past the new month's end moves to its last day.
    QTest::newRow("day, 31 January to February")
        << QDate(2016, 1, 31) << 0 << true << QDate(2016, 2, 29) << "2016-2" << 2013;
    QTest::newRow("day, 31 March to February")
        << QDate(2015, 3, 31) << 0 << false << QDate(2015, 2, 28) << "2015-2" << 2013;
    QTest::newRow("day, 31 October to November")
        << QDate(2016, 10, 31) << 0 << true << QDate(2016, 11, 30) << "2016-11" << 2013;
    // Month view: a year per press, never onto 1989 or 2048.
    QTest::newRow("month, back") << QDate(1991, 4, 5) << 1 << false << QDate(1990, 4, 5) << "1990"
                                 << 1989;
    QTest::newRow("month, not onto 1989")
        << QDate(1990, 4, 5) << 1 << false << QDate(1990, 4, 5) << "1990" << 1989;
    QTest::newRow("month, not onto 2048")
        << QDate(2047, 4, 5) << 1 << true << QDate(2047, 4, 5) << "2047" << 2037;
    // 2012 lies before the 2013-2024 window, so the window goes back a page to 2001-2012.
    QTest::newRow("month, back pages the years")
        << QDate(2013, 4, 5) << 1 << false << QDate(2012, 4, 5) << "2012" << 2001;
    QTest::newRow("month, 29 February to a common year")
        << QDate(2016, 2, 29) << 1 << true << QDate(2017, 2, 28) << "2017" << 2013;
    // Year view: twelve years per press, inside 1989-2048.
    QTest::newRow("year, forward")
        << QDate(2016, 4, 5) << 2 << true << QDate(2016, 4, 5) << "2025-2036" << 2025;
    QTest::newRow("year, back at the start")
        << QDate(1995, 4, 5) << 2 << false << QDate(1995, 4, 5) << "1989-2000" << 1989;
    QTest::newRow("year, forward at the end")
        << QDate(2040, 4, 5) << 2 << true << QDate(2040, 4, 5) << "2037-2048" << 2037;
}

void TestCalendar::arrows()
{
    QFETCH(QDate, start);
    QFETCH(int, switches);
    QFETCH(bool, rightArrow);
    QFETCH(QDate, expectedDate);
    QFETCH(QString, expectedTitle);
    QFETCH(int, expectedWindowFirst);

    Calendar calendar;
    CalendarProbe probe(&calendar);
    QVERIFY(calendar.SetCurSelDateTime(QDateTime(start, QTime(8, 0))));
    // A new calendar shows the day view, so the number of switch presses equals the index of the
    // view reached.
    for (int i = 0; i < switches; ++i)
        probe.viewSwitch()->click();
    (rightArrow ? probe.right() : probe.left())->click();

    QCOMPARE(probe.shownView(), switches);
    QCOMPARE(probe.marked(), expectedDate);
    QCOMPARE(probe.title(), expectedTitle);
    QCOMPARE(probe.windowFirst(), expectedWindowFirst);
    // Only the day view is compared cell by cell. The marked day's cell is the first day's column
    // plus day - 1: for 28 February 2015, which starts on a Sunday, 0 + 27 = 27, row 3, column 6.
    if (switches == 0) {
        const int first = QDate(expectedDate.year(), expectedDate.month(), 1).dayOfWeek() % 7;
        QCOMPARE(probe.dayCell(QStringLiteral("1")), first);
        const int current = first + expectedDate.day() - 1;
        QCOMPARE(probe.days()->currentRow(), current / 7);
        QCOMPARE(probe.days()->currentColumn(), current % 7);
    }
}

// Up with the switch button, down by clicking a year and a month; the mark follows into months
// where it exists and to the last day where it does not.
void TestCalendar::walkDownFromYearView()
{
    Calendar calendar;
    CalendarProbe probe(&calendar);
    calendar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&calendar));
    QVERIFY(calendar.SetCurSelDateTime(at(2016, 1, 31)));

    probe.viewSwitch()->click();
    QCOMPARE(probe.shownView(), 1);
    QCOMPARE(probe.title(), QStringLiteral("2016"));
    probe.viewSwitch()->click();
    QCOMPARE(probe.shownView(), 2);
    QCOMPARE(probe.title(), QStringLiteral("2013-2024"));
    // The year view is the top: a further press stays there instead of wrapping round to the days.
    probe.viewSwitch()->click();
    QCOMPARE(probe.shownView(), 2);

    // Row 1, column 0 is the fifth year of 2013-2024, so 2017. January has a 31st there too, and
    // the mark keeps its day.
    CalendarProbe::clickCell(probe.years(), 1, 0);
    QCOMPARE(probe.shownView(), 1);
    QCOMPARE(probe.title(), QStringLiteral("2017"));
    QCOMPARE(probe.marked(), QDate(2017, 1, 31));

    // The second month, February. The 31st doesn't exist in 2017-2, so the mark drops to the 28th.
    CalendarProbe::clickCell(probe.months(), 0, 1);
    QCOMPARE(probe.shownView(), 0);
    QCOMPARE(probe.title(), QStringLiteral("2017-2"));
    QCOMPARE(probe.marked(), QDate(2017, 2, 28));
    // Wednesday is column 3, and 3 + 27 = 30.
    QCOMPARE(probe.dayCell(QStringLiteral("28")), 30); // February 2017 starts on a Wednesday
}

void TestCalendar::timePart()
{
    Calendar withoutTime(false);
    QVERIFY(!CalendarProbe(&withoutTime).timeEdit());
    QVERIFY(withoutTime.SetCurSelDateTime(at(2016, 2, 10, QTime(1, 2, 3))));
    // The time differs from the one set above, so the result shows whose time is kept: without a
    // time field only the date is written and the caller's 13:14:15 survives.
    QDateTime dt = at(2001, 1, 1, QTime(13, 14, 15));
    QVERIFY(withoutTime.GetCurSelDateTime(dt));
    QCOMPARE(dt, at(2016, 2, 10, QTime(13, 14, 15)));

    Calendar withTime;
    CalendarProbe probe(&withTime);
    QVERIFY(probe.timeEdit());
    QCOMPARE(probe.timeEdit()->displayFormat(), QStringLiteral("HH:mm:ss"));
    QVERIFY(withTime.SetCurSelDateTime(at(2016, 2, 10, QTime(1, 2, 3))));
    // Overrides the 01:02:03 that came with the date. The caller's dt still holds 13:14:15, so
    // 04:05:06 can only come from the field.
    probe.timeEdit()->setTime(QTime(4, 5, 6));
    QVERIFY(withTime.GetCurSelDateTime(dt));
    QCOMPARE(dt, at(2016, 2, 10, QTime(4, 5, 6)));
}

ORVANE_TEST_MAIN(TestCalendar)
#include "tst_calendar.moc"
