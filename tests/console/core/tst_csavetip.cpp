// The unsaved-changes bar: hidden until a change, one answer per click, hidden after answering.

#include "core/csavetip.h"
#include "testmain.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTime>

// The bar's parts are found by their object names, SaveTime, SaveYes and SaveNo, so renaming one
// of them in the bar breaks these tests.
class TestCSaveTip : public QObject
{
    Q_OBJECT

private:
    static QString timeText(CSaveTip &bar)
    {
        return bar.findChild<QLabel *>(QStringLiteral("SaveTime"))->text();
    }

private slots:
    void newBarIsHiddenWithItsTime();
    void answerIsEmittedOnceThenHidden_data();
    void answerIsEmittedOnceThenHidden();
    void showTipRefreshesTheTime();
};

void TestCSaveTip::newBarIsHiddenWithItsTime()
{
    CSaveTip bar;
    QVERIFY(bar.isHidden());
    QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"))
                .match(timeText(bar))
                .hasMatch());
}

void TestCSaveTip::answerIsEmittedOnceThenHidden_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("showTipWhileHandling");

    QTest::newRow("Yes") << "SaveYes" << true << false;
    QTest::newRow("No") << "SaveNo" << false << false;
    // A page that reports a change while it handles the answer: the bar still ends hidden.
    QTest::newRow("Yes, page shows the bar meanwhile") << "SaveYes" << true << true;
    QTest::newRow("No, page shows the bar meanwhile") << "SaveNo" << false << true;
}

void TestCSaveTip::answerIsEmittedOnceThenHidden()
{
    QFETCH(QString, button);
    QFETCH(bool, save);
    QFETCH(bool, showTipWhileHandling);

    QWidget page;
    // The page owns the bar and deletes it at the end of the test. The bar can only be visible
    // once the page itself is shown.
    auto *bar = new CSaveTip(&page);
    page.show();
    bar->showTip();
    QVERIFY(bar->isVisible());
    QSignalSpy answered(bar, &CSaveTip::saveCfg);
    bool visibleWhileHandling = false;
    // The connection is direct, so this runs inside the emit and sees the bar as it is before the
    // emitting code goes on.
    connect(bar, &CSaveTip::saveCfg, bar, [&] {
        visibleWhileHandling = bar->isVisible();
        if (showTipWhileHandling)
            bar->showTip();
    });

    QTest::mouseClick(bar->findChild<QPushButton *>(button), Qt::LeftButton);

    QCOMPARE(answered.size(), 1);
    QCOMPARE(answered.at(0).at(0).toBool(), save);
    QVERIFY(visibleWhileHandling); // emitted before hiding
    // In the two "meanwhile" rows the handler has called showTip() during the emit, so the bar has
    // to hide after the signal returns, not before it.
    QVERIFY(bar->isHidden());
}

void TestCSaveTip::showTipRefreshesTheTime()
{
    CSaveTip bar;
    // "--" does not parse as a time, so the validity check below fails if showTip() leaves the
    // label alone.
    bar.findChild<QLabel *>(QStringLiteral("SaveTime"))->setText(QStringLiteral("--"));
    const QTime before = QTime::currentTime();
    bar.showTip();
    const QTime after = QTime::currentTime();

    const QTime shown = QTime::fromString(timeText(bar), QStringLiteral("hh:mm:ss"));
    QVERIFY(shown.isValid());
    // With before at 23:59:59 and after at 00:00:00 the comparisons below would mean nothing.
    if (after < before)
        QSKIP("the clock passed midnight");
    // The label holds whole seconds. If before is 10:00:05.700, the label may rightly say
    // 10:00:05, which is earlier, so the milliseconds are cut off first.
    QVERIFY(shown >= QTime(before.hour(), before.minute(), before.second()));
    QVERIFY(shown <= after);
    QVERIFY(bar.isVisible());
}

ORVANE_TEST_MAIN(TestCSaveTip)
#include "tst_csavetip.moc"
