// The time line's calendar popup: opened by a release of the left button on the date or time
// label, placed at the pointer or above it near the bottom of the screen, and committing a date
// to the middle time.

#include "calendar.h"
#include "calendarpicker.h"
#include "calendarprobe.h"
#include "testmain.h"
#include "timeline.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace {
void releaseOn(QLabel *label, const QPoint &global)
{
    const QPointF local(label->width() / 2, label->height() / 2);
    QMouseEvent release(
        QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(label, &release);
}

QPushButton *goButton(QWidget *picker)
{
    for (QPushButton *button : picker->findChildren<QPushButton *>()) {
        if (button->text() == QLatin1String("Go to"))
            return button;
    }
    return nullptr;
}
} // namespace

class TestTimeLinePopup : public QObject
{
    Q_OBJECT

private slots:
    void opensAtOrAbovePointer_data();
    void opensAtOrAbovePointer();
    void commitSetsMiddleTime();
};

void TestTimeLinePopup::opensAtOrAbovePointer_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("fromBottom"); // the pointer's distance from the screen's bottom
    QTest::addColumn<bool>("above");

    // The popup is 320 pixels high.
    QTest::newRow("date label, room below") << "dateLabel" << 321 << false;
    QTest::newRow("date label, exactly room below") << "dateLabel" << 320 << false;
    QTest::newRow("date label, near the bottom") << "dateLabel" << 319 << true;
    QTest::newRow("time label, near the bottom") << "timeLabel" << 40 << true;
}

void TestTimeLinePopup::opensAtOrAbovePointer()
{
    QFETCH(QString, label);
    QFETCH(int, fromBottom);
    QFETCH(bool, above);

    TimeLine line;
    line.resize(800, 60);
    line.show();
    QVERIFY(QTest::qWaitForWindowExposed(&line));
    auto *picker = line.findChild<CalendarPicker *>();
    QVERIFY(picker);
    QVERIFY(picker->windowFlags() & Qt::Popup);
    QVERIFY(!picker->isVisible());
    QSignalSpy shows(&line, &TimeLine::calendarAboutToShow);
    QSignalSpy hides(&line, &TimeLine::calendarHaveBeenHidden);

    const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    const QPoint pointer(150, screenHeight - fromBottom);
    releaseOn(line.findChild<QLabel *>(label), pointer);

    QVERIFY(picker->isVisible());
    QCOMPARE(shows.size(), 1);
    QCOMPARE(picker->pos(), above ? pointer - QPoint(0, 320) : pointer);
    // The calendar opens on the middle time's day.
    QCOMPARE(CalendarProbe(picker->findChild<Calendar *>()).marked(), line.middleDateTime().date());

    picker->hide();
    QCOMPARE(hides.size(), 1);
}

void TestTimeLinePopup::commitSetsMiddleTime()
{
    TimeLine line;
    line.resize(800, 60);
    line.setMiddleDateTime(QDateTime(QDate(2016, 1, 31), QTime(10, 20, 30)));
    line.show();
    QVERIFY(QTest::qWaitForWindowExposed(&line));
    releaseOn(line.findChild<QLabel *>(QStringLiteral("dateLabel")), QPoint(100, 100));
    auto *picker = line.findChild<CalendarPicker *>();
    QVERIFY(picker->isVisible());

    // One month on from 31 January: the calendar keeps the day inside February.
    CalendarProbe calendar(picker->findChild<Calendar *>());
    calendar.right()->click();
    calendar.timeEdit()->setTime(QTime(7, 8, 9));

    QSignalSpy changes(&line, &TimeLine::dateTimeChanged);
    goButton(picker)->click();
    QVERIFY(!picker->isVisible());
    const QDateTime expected(QDate(2016, 2, 29), QTime(7, 8, 9));
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.at(0).at(0).toDateTime(), expected);
    QCOMPARE(changes.at(0).at(1).toBool(), true);
    QCOMPARE(line.middleDateTime(), expected);
}

ORVANE_TEST_MAIN(TestTimeLinePopup)
#include "tst_timelinepopup.moc"
