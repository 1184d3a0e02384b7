// The duration editor: minutes shown in the largest whole unit, unit changes that keep the number
// and clamp it, and the reset of a finished 0.

#include "core/qeditbox.h"
#include "testmain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>

// Drives a QEditBox through its own line edit and combo box and compares the number shown, the
// unit shown and text(), which is in minutes whatever unit is on display. Data-driven slots build
// a fresh editor for each row, so a row cannot inherit the unit or the range that another one
// left. The order of calls within a case matters: setText() chooses a unit for the value, and a
// later change of the combo box index reads the number already in the field in the new unit. The
// combo box indexes are 0 for days, 1 for hours and 2 for minutes.
class TestQEditBox : public QObject
{
    Q_OBJECT

private:
    // Looks the field up by type, so the test needs no object name. findChild() returns the first
    // match, so a second line edit added inside the editor could be picked instead.
    static QLineEdit *number(QEditBox &box) { return box.findChild<QLineEdit *>(); }
    static QComboBox *unit(QEditBox &box) { return box.findChild<QComboBox *>(); }

private slots:
    void setTextShowsLargestWholeUnit_data();
    void setTextShowsLargestWholeUnit();
    void unitChangeKeepsNumberAndClamps_data();
    void unitChangeKeepsNumberAndClamps();
    void listenersReadTheClampedValue();
    void finishedZero_data();
    void finishedZero();
    void emptyMinuteFieldGivesEmptyText();
};

// The expected unit follows from whole division, days tried before hours: 7200 / 1440 = 5 gives 5
// days, while 1500 / 1440 leaves a remainder and 1500 / 60 = 25 gives 25 hours. The last column is
// what text() must return afterwards.
void TestQEditBox::setTextShowsLargestWholeUnit_data()
{
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("shownNumber");
    QTest::addColumn<QString>("shownUnit");
    QTest::addColumn<QString>("text");

    QTest::newRow("one day") << "1440"
                             << "1"
                             << "Day"
                             << "1440";
    QTest::newRow("a minute short of a day") << "1439"
                                             << "1439"
                                             << "Minute"
                                             << "1439";
    QTest::newRow("one hour") << "60"
                              << "1"
                              << "Hour"
                              << "60";
    QTest::newRow("a minute short of an hour") << "59"
                                               << "59"
                                               << "Minute"
                                               << "59";
    QTest::newRow("five days") << "7200"
                               << "5"
                               << "Day"
                               << "7200";
    QTest::newRow("two hours") << "120"
                               << "2"
                               << "Hour"
                               << "120";
    QTest::newRow("ninety minutes") << "90"
                                    << "90"
                                    << "Minute"
                                    << "90";
    QTest::newRow("25 hours is not whole days") << "1500"
                                                << "25"
                                                << "Hour"
                                                << "1500";
    // Text that is no number is replaced, not kept: both the field and text() must read 0.
    QTest::newRow("not a number counts as 0") << "abc"
                                              << "0"
                                              << "Minute"
                                              << "0";
    QTest::newRow("zero") << "0"
                          << "0"
                          << "Minute"
                          << "0";
    // -60 is a whole number of hours, yet it must not turn into -1 hour, so divisibility alone
    // does not decide the unit.
    QTest::newRow("negative stays minutes") << "-60"
                                            << "-60"
                                            << "Minute"
                                            << "-60";
    // Whole hours above the hour maximum: the change of unit clamps, so the value shrinks.
    QTest::newRow("10000 hours clamp to 8760") << "600000"
                                               << "8760"
                                               << "Hour"
                                               << "525600";
    // A new editor already shows days, so no unit change and no clamp happens.
    QTest::newRow("400 days in a new editor") << "576000"
                                              << "400"
                                              << "Day"
                                              << "576000";
}

void TestQEditBox::setTextShowsLargestWholeUnit()
{
    QFETCH(QString, minutes);
    QFETCH(QString, shownNumber);
    QFETCH(QString, shownUnit);
    QFETCH(QString, text);

    QEditBox box;
    box.setText(minutes);
    QCOMPARE(number(box)->text(), shownNumber);
    QCOMPARE(unit(box)->currentText(), shownUnit);
    QCOMPARE(box.text(), text);
}

void TestQEditBox::unitChangeKeepsNumberAndClamps_data()
{
    // The starting value passes through setText() first, so the number that is carried over is the
    // one shown after that, not always the minutes given here.
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<int>("newUnit");
    QTest::addColumn<QString>("shownNumber");
    QTest::addColumn<QString>("text");

    // 1000 is neither whole days nor whole hours, so the field starts as 1000 minutes. In days
    // that exceeds the limit of 365, and 365 * 1440 = 525600.
    QTest::newRow("1000 minutes to days clamps to 365") << "1000" << 0 << "365"
                                                        << "525600";
    // 7200 minutes are shown as 5 days. The 5 stays when the unit becomes hours, so the duration
    // drops to 5 * 60 = 300 minutes.
    QTest::newRow("5 days to hours") << "7200" << 1 << "5"
                                     << "300";
    QTest::newRow("90 minutes to hours") << "90" << 1 << "90"
                                         << "5400";
    QTest::newRow("2 hours to minutes") << "120" << 2 << "2"
                                        << "2";
    QTest::newRow("20000 minutes to hours clamps to 8760") << "20000" << 1 << "8760"
                                                           << "525600";
    QTest::newRow("365 days to minutes") << "525600" << 2 << "365"
                                         << "365";
}

void TestQEditBox::unitChangeKeepsNumberAndClamps()
{
    QFETCH(QString, minutes);
    QFETCH(int, newUnit);
    QFETCH(QString, shownNumber);
    QFETCH(QString, text);

    QEditBox box;
    box.setText(minutes);
    // Has to follow setText(), which selects a unit itself and would undo an earlier choice.
    unit(box)->setCurrentIndex(newUnit);
    QCOMPARE(number(box)->text(), shownNumber);
    QCOMPARE(box.text(), text);
}

void TestQEditBox::listenersReadTheClampedValue()
{
    QEditBox box;
    // 1000 keeps the editor in minutes, so the switch to index 0 below is a real change and also
    // one that must clamp. Selecting the index already current would emit no change from the combo
    // box.
    box.setText(QStringLiteral("1000"));
    QStringList read;
    QSignalSpy changed(&box, &QEditBox::textChanged);
    // Connected after setText(), so only notices of the unit change are recorded. The value is
    // read inside the slot because the point is what a listener sees during the signal, not what
    // text() returns once everything has settled.
    connect(&box, &QEditBox::textChanged, &box, [&] { read << box.text(); });

    unit(box)->setCurrentIndex(0);

    // The last notice names the new unit and comes after the clamp.
    QVERIFY(!changed.isEmpty());
    // Only the last notice is held to a value; the number of notices before it is left open.
    QCOMPARE(changed.last().at(0).toString(), QStringLiteral("Day"));
    QCOMPARE(read.last(), QStringLiteral("525600"));
}

void TestQEditBox::finishedZero_data()
{
    QTest::addColumn<bool>("unitChangedFirst");
    QTest::addColumn<QString>("afterFinish");

    // A new editor accepts 0, so the edit finishes and the check turns it into 1.
    QTest::newRow("new editor") << false << "1";
    // After a unit change 0 is below the unit's range: the edit never finishes, the 0 stays.
    QTest::newRow("after a unit change") << true << "0";
}

void TestQEditBox::finishedZero()
{
    QFETCH(bool, unitChangedFirst);
    QFETCH(QString, afterFinish);

    QEditBox box;
    if (unitChangedFirst)
        unit(box)->setCurrentIndex(1);
    QLineEdit *field = number(box);
    // Real key events are needed: a line edit reports a finished edit on Return only if its
    // validator accepts the text, and setting the text from code would not go through that path.
    QTest::keyClicks(field, QStringLiteral("0"));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(field->text(), afterFinish);
}

void TestQEditBox::emptyMinuteFieldGivesEmptyText()
{
    QEditBox box;
    box.setText(QStringLiteral("90"));
    number(box)->clear();
    // QString() compares equal to any empty string, so this does not tell a null result from an
    // empty one.
    QCOMPARE(box.text(), QString());
    // With days selected the same empty field counts as 0, so text() returns "0" instead of an
    // empty string.
    unit(box)->setCurrentIndex(0);
    QCOMPARE(box.text(), QStringLiteral("0"));
}

ORVANE_TEST_MAIN(TestQEditBox)
#include "tst_qeditbox.moc"
