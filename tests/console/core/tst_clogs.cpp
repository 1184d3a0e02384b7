/*
 * Tests a newly built log page without showing it: the two combo boxes, the time range that spans
 * the current day, and a search that finds nothing. Choosing an entry in the first box refills the
 * second, whose count follows: 3 at the start, 7 for index 2 and 17 for index 1. Widgets are found
 * by type and position, so the tests depend on the order of the page's child widgets.
 */
#include "core/clogs.h"
#include "testmain.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QPushButton>
#include <QTableWidget>

class TestCLogs : public QObject
{
    Q_OBJECT
private slots:
    void initialState();
    void typeSwitchAndSearch();
};

void TestCLogs::initialState()
{
    CLogs page;
    const auto boxes = page.findChildren<QComboBox *>();
    QCOMPARE(boxes.size(), 2);
    QComboBox *type = boxes.at(0);
    QComboBox *subType = boxes.at(1);
    QCOMPARE(type->currentText(), QStringLiteral("System log"));
    QCOMPARE(subType->count(), 3);
    QCOMPARE(subType->itemText(1), QStringLiteral("User Login"));
    QCOMPARE(subType->itemText(2), QStringLiteral("User LogOut"));
    QCOMPARE(subType->currentText(), QStringLiteral("All"));

    const auto times = page.findChildren<QDateTimeEdit *>();
    QCOMPARE(times.size(), 2);
    QCOMPARE(times.at(0)->dateTime(), QDateTime(QDate::currentDate(), QTime(0, 0, 0)));
    QCOMPARE(times.at(1)->dateTime(), QDateTime(QDate::currentDate(), QTime(23, 59, 59)));
    QCOMPARE(times.at(0)->displayFormat(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    QVERIFY(times.at(0)->calendarPopup());
}

void TestCLogs::typeSwitchAndSearch()
{
    CLogs page;
    const auto boxes = page.findChildren<QComboBox *>();
    boxes.at(0)->setCurrentIndex(2);
    QStringList alarms;
    for (int i = 0; i < boxes.at(1)->count(); ++i)
        alarms << boxes.at(1)->itemText(i);
    QCOMPARE(alarms,
        QStringList({ "All", "Video Loss", "External Alarm", "Motion Detect", "Camera Masking",
            "Disk Full", "Disk Error" }));
    // Were the new entries added to the 7 alarm ones, the count would be larger than their own 17,
    // so this also checks that the old ones were removed.
    boxes.at(0)->setCurrentIndex(1);
    QCOMPARE(boxes.at(1)->count(), 17);
    page.setTypeSelect(7); // no such type: nothing changes
    QCOMPARE(boxes.at(1)->count(), 17);

    auto *table = page.findChild<QTableWidget *>();
    // The search is expected to leave no columns either, so the table has no headers after it.
    page.findChild<QPushButton *>()->click();
    QCOMPARE(table->rowCount(), 0);
    QCOMPARE(table->columnCount(), 0);
}

ORVANE_TEST_MAIN(TestCLogs)
#include "tst_clogs.moc"
