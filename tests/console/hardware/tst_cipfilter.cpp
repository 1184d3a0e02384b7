// The scan range page and its IP-range rows: when a row counts as a range, what the address edits
// let a user type, and when the page lets the wizard go on.

#include "hardware/cipfilter.h"
#include "hardware/cipfiltermodel.h"

#include "hardwaretestcase.h"
#include "testmain.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace {

void fillRow(CIPFilterModel *row, const QString &from, const QString &to, const QString &port)
{
    row->portEdit()->setText(port);
    row->fromEdit()->setText(from);
    row->toEdit()->setText(to);
}

// What the page last told the wizard about Next.
bool lastEnable(const QSignalSpy &spy)
{
    // False also while nothing has been reported, as last() must not be called on an empty spy. A
    // false result alone does not prove that a signal came.
    return !spy.isEmpty() && spy.last().at(0).toBool();
}

} // namespace

// Each test builds its own row or page, so none depends on another having run. The row is tested
// alone first, then through the page that collects the rows' states into one answer for Next.
class TestIPFilter : public QObject
{
    Q_OBJECT
private slots:
    void rowValidation_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("valid");
        QTest::newRow("no From") << ""
                                 << "10.0.0.9"
                                 << "80" << false;
        QTest::newRow("no To") << "10.0.0.1"
                               << ""
                               << "80" << false;
        QTest::newRow("no port") << "10.0.0.1"
                                 << "10.0.0.9"
                                 << "" << false;
        QTest::newRow("three parts") << "192.168.1."
                                     << "192.168.1.9"
                                     << "80" << false;
        // Three dots give four parts, so counting parts is not enough: the second one is empty.
        QTest::newRow("empty part") << "10..0.1"
                                    << "10.0.0.9"
                                    << "80" << false;
        QTest::newRow("range") << "10.0.0.1"
                               << "10.0.0.9"
                               << "80" << true;
        // The order of the two ends does not make a row invalid, and from() and to() return them
        // unswapped.
        QTest::newRow("From above To") << "10.0.0.9"
                                       << "10.0.0.1"
                                       << "80,81" << true;
        // The port list is read by the scan page ("abc" is port 0 there).
        QTest::newRow("port abc") << "10.0.0.1"
                                  << "10.0.0.9"
                                  << "abc" << true;
    }

    void rowValidation()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, port);
        QFETCH(bool, valid);
        CIPFilterModel row;
        QCOMPARE(row.portEdit()->text(), QStringLiteral("80"));
        QCOMPARE(row.selectBox()->isChecked(), true);
        QSignalSpy spy(&row, &CIPFilterModel::stateChanged);
        fillRow(&row, from, to, port);
        QCOMPARE(row.isValid(), valid);
        // The row may report while it is still half filled, so only the last report is compared.
        QCOMPARE(spy.last().at(0).toInt(), valid ? 1 : 0);
        QCOMPARE(row.from(), valid ? from : QString());
        QCOMPARE(row.to(), valid ? to : QString());
        QCOMPARE(row.ports(), valid ? port : QString());
    }

    // The scan page reads the texts of the row's last valid state.
    void invalidEditKeepsTheStoredRange()
    {
        CIPFilterModel row;
        fillRow(&row, "10.0.0.1", "10.0.0.9", "80");
        row.toEdit()->setText(QStringLiteral("10.0.0."));
        // to() alone does not tell whether the edits now hold a range; isValid() does.
        QVERIFY(!row.isValid());
        QCOMPARE(row.to(), QStringLiteral("10.0.0.9"));
    }

    void addressEditsRefuseWhatCanNeverBeAnAddress_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("address") << "192.168.10.254"
                                 << "192.168.10.254";
        // "2" and "25" are accepted, then "6" would make 256 and is refused, which leaves "25".
        QTest::newRow("above 255") << "256"
                                   << "25";
        QTest::newRow("leading zero") << "01"
                                      << "0";
        // Only the refused keys are lost: without "a" and "x" the rest still builds 10.0.0.1.
        QTest::newRow("letters") << "1a0.x0.0.1"
                                 << "10.0.0.1";
        QTest::newRow("fifth part") << "1.2.3.4."
                                    << "1.2.3.4";
    }

    void addressEditsRefuseWhatCanNeverBeAnAddress()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        CIPFilterModel row;
        for (QLineEdit *edit : { row.fromEdit(), row.toEdit() }) {
            // Typed key by key, because the validator is asked for user input but not for
            // setText().
            QTest::keyClicks(edit, typed);
            QCOMPARE(edit->text(), shown);
        }
        // The port list has no validator.
        row.portEdit()->clear();
        // The edit was cleared first, or the keys would join the preset "80".
        QTest::keyClicks(row.portEdit(), QStringLiteral("80,x"));
        QCOMPARE(row.portEdit()->text(), QStringLiteral("80,x"));
    }

    void nextFollowsTheRows()
    {
        CIPFilter page;
        // The spy starts after the constructor, so the initial state is read from the page itself.
        QSignalSpy spy(&page, &CIPFilter::stateChange);
        QVERIFY(page.scanLocalNetwork());
        QVERIFY(page.rows().isEmpty());

        page.scanLocalBox()->click();
        QCOMPARE(lastEnable(spy), false);
        page.scanLocalBox()->click();
        QCOMPARE(lastEnable(spy), true);

        page.addButton()->click();
        QCOMPARE(page.rows().size(), 1);
        // "Scan local network" is ticked here, yet one empty row is enough to disable Next.
        QCOMPARE(lastEnable(spy), false);
        fillRow(page.rows().first(), "10.0.0.1", "10.0.0.9", "80");
        QCOMPARE(lastEnable(spy), true);
        // With rows, "Scan local network" no longer decides.
        page.scanLocalBox()->click();
        QCOMPARE(lastEnable(spy), true);

        // One row exists, so five clicks ask for six. This fills the page only while MaxRows is at
        // most six.
        for (int i = 0; i < 5; ++i)
            page.addButton()->click();
        QCOMPARE(page.rows().size(), CIPFilter::MaxRows);
        // The first row is still valid; the empty ones beside it hold Next back.
        QCOMPARE(lastEnable(spy), false);
        // The rows sit between "Scan local network" and the add button, in the order added.
        auto *layout = qobject_cast<QVBoxLayout *>(page.layout());
        const int local = layout->indexOf(page.scanLocalBox());
        for (int i = 0; i < page.rows().size(); ++i)
            QCOMPARE(layout->indexOf(page.rows().at(i)), local + 1 + i);
        // The button directly follows the last row, so nothing else stands between them.
        QCOMPARE(layout->indexOf(page.addButton()), local + 1 + CIPFilter::MaxRows);

        for (CIPFilterModel *row : page.rows().mid(1))
            fillRow(row, "172.16.0.1", "172.16.0.20", "8000-8010");
        QCOMPARE(lastEnable(spy), true);

        // Clearing a row's box removes it once its signal has returned.
        QPointer<CIPFilterModel> first = page.rows().first();
        // The click comes from a child of the row being removed, so the row cannot be deleted
        // during the signal. QPointer turns null when the deletion does happen.
        first->selectBox()->click();
        QCOMPARE(page.rows().size(), CIPFilter::MaxRows - 1);
        QVERIFY(!page.rows().contains(first.data()));
        // Deferred deletions wait for the event loop, which this test never returns to, so they
        // are delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first.isNull());
        QCOMPARE(lastEnable(spy), true);

        // Without rows, Next follows "Scan local network" again (cleared above).
        while (!page.rows().isEmpty())
            page.rows().first()->selectBox()->click();
        // Each click takes its row out of rows() at once, which is what ends the loop.
        QCOMPARE(lastEnable(spy), false);
        page.scanLocalBox()->click();
        QCOMPARE(lastEnable(spy), true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void screenshotWithRows()
    {
        // Declared before the page, so it is destroyed after it.
        ConsoleStyle style;
        QVERIFY(style.isValid());
        CIPFilter page;
        page.resize(760, 420);
        page.addIPRange();
        page.addIPRange();
        fillRow(page.rows().at(0), "192.168.1.100", "192.168.1.200", "80,8080-8090,81");
        // The unfinished To address puts an invalid row beside the valid one in the picture.
        fillRow(page.rows().at(1), "10.0.0.1", "10.0.0.", "80");
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(saveScreenshot(&page, QStringLiteral("scan-range-page.png")));
    }
};

ORVANE_TEST_MAIN(TestIPFilter)
#include "tst_cipfilter.moc"
