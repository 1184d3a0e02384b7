// Both calendar pickers shown offscreen: what "Go to" commits, when it commits nothing, and the
// show and hide signals of the single picker.

#include "calendarpicker.h"
#include "calendarprobe.h"
#include "screenshot.h"
#include "testmain.h"
#include "twocalendarpicker.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

namespace {
// Drives both pickers the way a user would: a date is set, a day cell or arrow is clicked, "Go to"
// is pressed, and a QSignalSpy on dateTimeCommited records what comes out. goButton() finds the
// button by its text, and calendarOf() wraps an inner Calendar in a probe that reaches its cells,
// arrows and time edit. Tests build their own pickers, so no date carries over from one to the
// next. A spy has to be attached before the click it counts.
QDateTime at(int year, int month, int day, QTime time = QTime(12, 0))
{
    return QDateTime(QDate(year, month, day), time);
}

// The match is on the exact text, so a changed label yields null here. The first match wins.
QPushButton *goButton(QWidget *picker)
{
    for (QPushButton *button : picker->findChildren<QPushButton *>()) {
        if (button->text() == QLatin1String("Go to"))
            return button;
    }
    return nullptr;
}

// The index counts calendars in the order findChildren() returns them. value() gives a null
// pointer for an index past the end, where at() would assert.
CalendarProbe calendarOf(QWidget *picker, int index = 0)
{
    return CalendarProbe(picker->findChildren<Calendar *>().value(index));
}
} // namespace

// QTest runs the private slots in the order they are declared, and pairs a slot with its rows
// through the _data suffix, so the two names must change together.
class TestCalendarPicker : public QObject
{
    Q_OBJECT

private slots:
    void layout();
    void commitsMarkedDayWithEditTime();
    void commitsNothingWithoutMarkedDay();
    void clampedDayCommitsValidDate();
    void showAndHideSignals();
    void setDateTimeOutsideRangeIgnored_data();
    void setDateTimeOutsideRangeIgnored();
    void twoPickerCommitsBothUnchecked();
    void twoPickerNeedsBothDays();
    void screenshot();
};

void TestCalendarPicker::layout()
{
    CalendarPicker picker;
    QCOMPARE(picker.objectName(), QStringLiteral("calendarPicker"));
    QCOMPARE(picker.size(), QSize(200, 320));
    auto *close = picker.findChild<QPushButton *>(QStringLiteral("closeBtn"));
    QVERIFY(close);
    QCOMPARE(close->property("buttonType").toString(), QStringLiteral("typeToolBtn"));
    QCOMPARE(picker.findChildren<QFrame *>(QStringLiteral("hLine")).size(), 2);
    QVERIFY(calendarOf(&picker).timeEdit());

    TwoCalendarPicker two;
    QCOMPARE(two.objectName(), QStringLiteral("twoCalendarPicker"));
    QCOMPARE(two.size(), QSize(400, 320));
    QCOMPARE(two.findChildren<Calendar *>().size(), 2);
    QVERIFY(goButton(&two));
}

void TestCalendarPicker::commitsMarkedDayWithEditTime()
{
    CalendarPicker picker;
    picker.setDateTime(at(2016, 2, 10, QTime(9, 8, 7)));
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    CalendarProbe calendar = calendarOf(&picker);
    QCOMPARE(calendar.timeEdit()->time(), QTime(9, 8, 7));
    // The edit is changed after setDateTime(), so the commit has to show 10:11:12; a picker that
    // kept the time it was given would commit 09:08:07.
    calendar.timeEdit()->setTime(QTime(10, 11, 12));
    // The cell is given as row, then column, with Sunday first. 1 February 2016 is a Monday, so
    // row 0 ends on Saturday the 6th and row 3 on 6 + 3 * 7 = 27.
    CalendarProbe::clickCell(calendar.days(), 3, 6); // Saturday 27 February

    QSignalSpy commits(&picker, &CalendarPicker::dateTimeCommited);
    QTest::mouseClick(goButton(&picker), Qt::LeftButton);
    QCOMPARE(commits.size(), 1);
    QCOMPARE(commits.at(0).at(0).toDateTime(), at(2016, 2, 27, QTime(10, 11, 12)));
    // QDateTime equality compares moments, so a UTC value for the same moment would pass the line
    // above. The time spec needs its own check.
    QCOMPARE(commits.at(0).at(0).toDateTime().timeSpec(), Qt::LocalTime);
    QVERIFY(!picker.isVisible());
}

void TestCalendarPicker::commitsNothingWithoutMarkedDay()
{
    CalendarPicker picker;
    picker.setDateTime(at(2016, 2, 10));
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    // 1 February is a Monday, so the Sunday cell of row 0 is blank. Clicking it takes the mark off
    // the 10th; otherwise "Go to" would commit that day.
    CalendarProbe::clickCell(calendarOf(&picker).days(), 0, 0); // before the 1st

    QSignalSpy commits(&picker, &CalendarPicker::dateTimeCommited);
    QSignalSpy hides(&picker, &CalendarPicker::haveBeenHidden);
    QTest::mouseClick(goButton(&picker), Qt::LeftButton);
    QCOMPARE(commits.size(), 0);
    // With nothing to commit the picker must also stay open, so both the signal and the visibility
    // are checked.
    QCOMPARE(hides.size(), 0);
    QVERIFY(picker.isVisible());
}

// 31 January, one month on: the picker commits the month's last day, never 31 February.
void TestCalendarPicker::clampedDayCommitsValidDate()
{
    CalendarPicker picker;
    picker.setDateTime(at(2016, 1, 31, QTime(6, 0)));
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QTest::mouseClick(calendarOf(&picker).right(), Qt::LeftButton);

    QSignalSpy commits(&picker, &CalendarPicker::dateTimeCommited);
    QTest::mouseClick(goButton(&picker), Qt::LeftButton);
    QCOMPARE(commits.size(), 1);
    const QDateTime committed = commits.at(0).at(0).toDateTime();
    QVERIFY(committed.isValid());
    // 2016 is a leap year, so the 31st is cut to the 29th. The time of 06:00 survives the change
    // of month.
    QCOMPARE(committed, at(2016, 2, 29, QTime(6, 0)));
}

void TestCalendarPicker::showAndHideSignals()
{
    CalendarPicker picker;
    QSignalSpy shows(&picker, &CalendarPicker::aboutToShow);
    QSignalSpy hides(&picker, &CalendarPicker::haveBeenHidden);

    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QCOMPARE(shows.size(), 1);
    QCOMPARE(hides.size(), 0);

    QTest::mouseClick(picker.findChild<QPushButton *>(QStringLiteral("closeBtn")), Qt::LeftButton);
    QVERIFY(!picker.isVisible());
    QCOMPARE(hides.size(), 1);

    picker.setDateTime(at(2016, 2, 10));
    picker.show();
    // No wait is needed here: aboutToShow has to be emitted by the time show() returns.
    QCOMPARE(shows.size(), 2);
    QTest::mouseClick(goButton(&picker), Qt::LeftButton);
    QVERIFY(!picker.isVisible());
    QCOMPARE(hides.size(), 2);
    QCOMPARE(shows.size(), 2);

    // Restoring a minimised window is a show by the window system: no aboutToShow.
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QCOMPARE(shows.size(), 3);
    picker.setWindowState(Qt::WindowMinimized);
    // Minimising counts as a hide. The state change can arrive later through the event loop, hence
    // the retrying check.
    QTRY_COMPARE(hides.size(), 3);
    picker.setWindowState(Qt::WindowNoState);
    QTRY_VERIFY(picker.isVisible() && !picker.isMinimized());
    // A late, unwanted aboutToShow would come through the event loop. The pause lets it arrive
    // before the count is compared; without it the check could pass too early.
    QTest::qWait(50);
    QCOMPARE(shows.size(), 3);
}

void TestCalendarPicker::setDateTimeOutsideRangeIgnored_data()
{
    QTest::addColumn<QDateTime>("dt");
    QTest::addColumn<QDate>("expected");

    // The rows sit on both sides of each limit: 31 December 1988 is refused and 1 January 1989
    // taken, 31 December 2048 is taken and 1 January 2049 refused. A refused value leaves the
    // earlier 10 February 2016 in place.
    QTest::newRow("1980") << at(1980, 5, 5) << QDate(2016, 2, 10);
    QTest::newRow("1988") << at(1988, 12, 31) << QDate(2016, 2, 10);
    QTest::newRow("2049") << at(2049, 1, 1) << QDate(2016, 2, 10);
    QTest::newRow("invalid") << QDateTime() << QDate(2016, 2, 10);
    QTest::newRow("1989") << at(1989, 1, 1) << QDate(1989, 1, 1);
    QTest::newRow("2048") << at(2048, 12, 31) << QDate(2048, 12, 31);
}

void TestCalendarPicker::setDateTimeOutsideRangeIgnored()
{
    QFETCH(QDateTime, dt);
    QFETCH(QDate, expected);

    CalendarPicker picker;
    // A known good date goes in first, so an ignored second call can be told from one that resets
    // the picker.
    picker.setDateTime(at(2016, 2, 10));
    picker.setDateTime(dt);
    QSignalSpy commits(&picker, &CalendarPicker::dateTimeCommited);
    // click() works on a button that was never shown, so these pickers need no window.
    goButton(&picker)->click();
    QCOMPARE(commits.size(), 1);
    QCOMPARE(commits.at(0).at(0).toDateTime().date(), expected);

    TwoCalendarPicker two;
    two.setDateTime(at(2016, 2, 10), at(2016, 2, 10));
    two.setDateTime(dt, dt);
    QSignalSpy twoCommits(&two, &TwoCalendarPicker::dateTimeCommited);
    goButton(&two)->click();
    QCOMPARE(twoCommits.size(), 1);
    QCOMPARE(twoCommits.at(0).at(0).toDateTime().date(), expected);
    QCOMPARE(twoCommits.at(0).at(1).toDateTime().date(), expected);
}

void TestCalendarPicker::twoPickerCommitsBothUnchecked()
{
    TwoCalendarPicker two;
    // The first date is later than the second on purpose: the two are committed in the order
    // given, neither swapped nor refused.
    two.setDateTime(at(2020, 5, 6, QTime(7, 8, 9)), at(2019, 1, 2, QTime(3, 4, 5)));
    two.show();
    QVERIFY(QTest::qWaitForWindowExposed(&two));

    QSignalSpy commits(&two, &TwoCalendarPicker::dateTimeCommited);
    QTest::mouseClick(goButton(&two), Qt::LeftButton);
    QCOMPARE(commits.size(), 1);
    QCOMPARE(commits.at(0).at(0).toDateTime(), at(2020, 5, 6, QTime(7, 8, 9)));
    QCOMPARE(commits.at(0).at(1).toDateTime(), at(2019, 1, 2, QTime(3, 4, 5)));
    QVERIFY(!two.isVisible());
}

void TestCalendarPicker::twoPickerNeedsBothDays()
{
    // Either calendar alone without a mark must block the commit, so each is cleared in turn on a
    // fresh picker.
    for (int cleared : { 0, 1 }) {
        TwoCalendarPicker two;
        two.setDateTime(at(2016, 2, 10), at(2016, 3, 10));
        two.show();
        QVERIFY(QTest::qWaitForWindowExposed(&two));
        // Row 5 is blank in both months: with Sunday first, February 2016 ends in row 4 on Monday
        // the 29th and March in row 4 on Thursday the 31st.
        CalendarProbe::clickCell(calendarOf(&two, cleared).days(), 5, 6); // an empty cell

        QSignalSpy commits(&two, &TwoCalendarPicker::dateTimeCommited);
        QTest::mouseClick(goButton(&two), Qt::LeftButton);
        QCOMPARE(commits.size(), 0);
        QVERIFY(two.isVisible());
    }
}

// The calendar's three views and both pickers under the gallery's style sheet, for a person to
// look at.
void TestCalendarPicker::screenshot()
{
    QFile sheet(QFINDTESTDATA("gallery.qss"));
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    // Set on the application, so it reaches the calendar and both pickers, which are separate
    // windows.
    qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));

    Calendar calendar;
    CalendarProbe probe(&calendar);
    QVERIFY(calendar.SetCurSelDateTime(at(2016, 2, 29, QTime(9, 30))));
    calendar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&calendar));
    const char *views[] = { "calendar-days.png", "calendar-months.png", "calendar-years.png" };
    for (const char *file : views) {
        QVERIFY(!QImage(TestSupport::screenshot(&calendar, QLatin1String(file))).isNull());
        // The switch is clicked after each shot, so the file names must follow the order in which
        // the views come up: days, months, years.
        probe.viewSwitch()->click();
    }

    CalendarPicker picker;
    picker.setDateTime(at(2016, 2, 29, QTime(9, 30)));
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QVERIFY(
        !QImage(TestSupport::screenshot(&picker, QStringLiteral("calendarpicker.png"))).isNull());

    TwoCalendarPicker two;
    two.setDateTime(at(2016, 2, 1, QTime(8, 0)), at(2016, 2, 29, QTime(18, 0)));
    two.show();
    QVERIFY(QTest::qWaitForWindowExposed(&two));
    QVERIFY(
        !QImage(TestSupport::screenshot(&two, QStringLiteral("twocalendarpicker.png"))).isNull());

    // An application sheet outlives the widgets above, so it has to be taken off by hand.
    qApp->setStyleSheet(QString());
}

ORVANE_TEST_MAIN(TestCalendarPicker)
#include "tst_calendarpicker.moc"
