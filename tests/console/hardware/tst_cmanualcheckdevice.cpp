// The manual way's entry and check pages with the data layer on SQLite, simulated devices and the
// simulated P2P relay: the rows carried from the entry page to the check page, Next and the title
// as the checks of both sides finish, a page that receives no row, the channel-limit question,
// and pictures of both pages.

#include "hardware/cmanualcheckdevice.h"

#include "hardware/cmanualadddevice.h"
#include "hardware/cmanualdevicetable.h"
#include "hardware/cp2pchecktable.h"
#include "hardware/cp2ptable.h"
#include "hardwaretestcase.h"
#include "manualrows.h"
#include "simdevices.h"
#include "testmain.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

using namespace ManualRows;

namespace {

// Devices after the recording server (index 0).
enum SimDevice { Camera = 1, SlowCamera, P2PCamera, SlowP2PCamera };
const QString P2PSerial = QStringLiteral("P2PCAM0001");
const QString SlowP2PSerial = QStringLiteral("P2PCAM0002");
const QString StoredAddress = QStringLiteral("10.0.0.5");
const QString Verifying = QStringLiteral("Verifying connection to hardware...");
const QString Completed = QStringLiteral("Verifying process completed.");

DevSimDevice p2pCamera(const char *address, const QString &serial)
{
    DevSimDevice d = TestSupport::simulatedCamera(address);
    d.type = 108;
    d.serial = serial.toLatin1();
    return d;
}

QList<DevSimDevice> devices()
{
    return { TestSupport::simulatedCamera("127.0.0.2"), TestSupport::simulatedCamera("127.0.0.3"),
        p2pCamera("127.0.0.4", P2PSerial), p2pCamera("127.0.0.5", SlowP2PSerial) };
}

// The page's title text, without its markup.
QString titleOf(QWidget *page)
{
    for (QLabel *label : page->findChildren<QLabel *>()) {
        if (label->textFormat() == Qt::RichText) {
            QTextDocument document;
            document.setHtml(label->text());
            return document.toPlainText();
        }
    }
    return QString();
}

bool showsText(QWidget *page, const QString &text)
{
    for (QLabel *label : page->findChildren<QLabel *>()) {
        if (label->text() == text)
            return true;
    }
    return false;
}

} // namespace

class TestManualCheckDevice : public HardwareTestCase
{
    Q_OBJECT
public:
    TestManualCheckDevice()
        : HardwareTestCase(devices(), { QStringLiteral("s3cret"), QStringLiteral("wrong-pass") })
    {
    }

private:
    // "device:password" rows typed into the entry page's tables: a device of the simulator by
    // its address and port (address table) or by its serial (P2P table); "stored" names the
    // device stored by the test, "unknown" a serial no device has.
    void typeEntries(
        CManualAddDevice &entry, const QStringList &addressRows, const QStringList &p2pRows)
    {
        for (int i = 0; i < addressRows.size(); ++i) {
            const QString device = addressRows.at(i).section(QLatin1Char(':'), 0, 0);
            const bool stored = device == QLatin1String("stored");
            const int index = device.toInt();
            focusKey(entry.addressTable(), i);
            QVERIFY(fill(entry.addressTable(), i,
                { QStringLiteral("edtHeadIP=")
                        + (stored ? StoredAddress : fx().sim().address(index)),
                    QStringLiteral("edtHeadPort=%1").arg(stored ? 8000 : fx().sim().port(index)),
                    QStringLiteral("edtHeadType=2"), QStringLiteral("edtHeadUser=admin"),
                    QStringLiteral("edtHeadPass=")
                        + addressRows.at(i).section(QLatin1Char(':'), 1) }));
        }
        for (int i = 0; i < p2pRows.size(); ++i) {
            const QString device = p2pRows.at(i).section(QLatin1Char(':'), 0, 0);
            const QString serial = device == QLatin1String("unknown")
                ? QStringLiteral("UNKNOWN9999")
                : QString::fromLatin1(fx().sim().deviceRecord(device.toInt()).serial);
            focusKey(entry.p2pTable(), i);
            QVERIFY(fill(entry.p2pTable(), i,
                { QStringLiteral("edtHeadUser=admin"),
                    QStringLiteral("edtHeadPass=") + p2pRows.at(i).section(QLatin1Char(':'), 1),
                    QStringLiteral("edtP2PNo=") + serial }));
        }
    }

private slots:
    void init()
    {
        HardwareTestCase::init();
        qputenv("MARISK_RELAY_PORT", QByteArray::number(fx().sim().relayPort()));
    }

    // Only ready rows go to the check page: complete, and no stored or repeated device.
    void onlyReadyRowsAreChecked()
    {
        storeDevice(QStringLiteral("Stored"), 1, -1, StoredAddress);
        CManualAddDevice entry;
        QSignalSpy entryStates(&entry, &CManualAddDevice::stateChange);
        typeEntries(entry,
            { QStringLiteral("%1:s3cret").arg(Camera), QStringLiteral("%1:").arg(SlowCamera),
                QStringLiteral("stored:s3cret"), QStringLiteral("%1:s3cret").arg(SlowCamera),
                QStringLiteral("%1:s3cret").arg(SlowCamera) },
            { QStringLiteral("%1:s3cret").arg(P2PCamera) });
        QCOMPARE(entryStates.last(), QList<QVariant>({ true, false }));

        CManualCheckDevice page;
        page.loadEntries(entry.addressTable(), entry.p2pTable());
        QCOMPARE(page.addressTable()->checkRowCount(), 1);
        QCOMPARE(page.p2pTable()->rowCount(), 1);
        QCOMPARE(page.total(), 2);
        QVERIFY(showsText(&page, QStringLiteral("0 of 2 device(s) will be added to your system.")));
        QVERIFY(checksEnded());
        QTRY_VERIFY(
            showsText(&page, QStringLiteral("2 of 2 device(s) will be added to your system.")));
        QCOMPARE(fx().sim().linksOpened(SlowCamera), 0);
    }

    // Next and the title while the checks of both sides run and after: Next only once both sides
    // have finished and a device connected; "completed" only once both sides have finished.
    void nextAndTitleFollowBothSides_data()
    {
        QTest::addColumn<QStringList>("addressRows");
        QTest::addColumn<QStringList>("p2pRows");
        QTest::addColumn<int>("slowDevice"); // still checking at the first look; 0: none
        QTest::addColumn<QString>("titleMeanwhile");
        QTest::addColumn<bool>("next");
        QTest::addColumn<QString>("title");
        const QString ok = QStringLiteral("%1:s3cret");
        const QString wrong = QStringLiteral("%1:wrong-pass");
        QTest::newRow("only P2P rows") << QStringList() << QStringList { ok.arg(P2PCamera) } << 0
                                       << QString() << true << Completed;
        QTest::newRow("address row connecting while P2P connected")
            << QStringList { ok.arg(SlowCamera) } << QStringList { ok.arg(P2PCamera) }
            << int(SlowCamera) << Verifying << true << Completed;
        QTest::newRow("address side failed while P2P connecting")
            << QStringList { wrong.arg(Camera) } << QStringList { ok.arg(SlowP2PCamera) }
            << int(SlowP2PCamera) << Verifying << true << Completed;
        QTest::newRow("every check fails")
            << QStringList { wrong.arg(Camera) } << QStringList { QStringLiteral("unknown:s3cret") }
            << 0 << QString() << false << Completed;
    }
    void nextAndTitleFollowBothSides()
    {
        QFETCH(QStringList, addressRows);
        QFETCH(QStringList, p2pRows);
        QFETCH(int, slowDevice);
        QFETCH(QString, titleMeanwhile);
        QFETCH(bool, next);
        QFETCH(QString, title);
        if (slowDevice)
            fx().sim().setAnswerDelay(slowDevice, 1500);
        CManualAddDevice entry;
        typeEntries(entry, addressRows, p2pRows);
        CManualCheckDevice page;
        QSignalSpy states(&page, &CManualCheckDevice::stateChange);
        page.loadEntries(entry.addressTable(), entry.p2pTable());
        if (slowDevice) {
            // The other side has finished; the slow device is still being checked.
            QTRY_COMPARE_WITH_TIMEOUT(liveChecks(), 1, 20000);
            QTRY_VERIFY(!states.isEmpty());
            QTest::qWait(100);
            QCOMPARE(titleOf(&page), titleMeanwhile);
            QCOMPARE(states.last(), QList<QVariant>({ false, false }));
        }
        QVERIFY(checksEnded());
        QTRY_COMPARE(titleOf(&page), title);
        QCOMPARE(states.last(), QList<QVariant>({ next, false }));
    }

    // Going back from the check page and on again builds a new check page, which connects to every
    // device again.
    void aNewCheckPageChecksAgain()
    {
        CManualAddDevice entry;
        typeEntries(entry, { QStringLiteral("%1:s3cret").arg(Camera) },
            { QStringLiteral("%1:s3cret").arg(P2PCamera) });
        for (int round = 1; round <= 2; ++round) {
            CManualCheckDevice page;
            page.loadEntries(entry.addressTable(), entry.p2pTable());
            QVERIFY(checksEnded());
            QTRY_COMPARE(titleOf(&page), Completed);
            QCOMPARE(fx().sim().linksOpened(Camera), round);
            QCOMPARE(fx().sim().linksOpened(P2PCamera), round);
        }
    }

    // A check page that receives no row (every row a duplicate, or none typed) is finished at
    // once, with Next disabled.
    void pageWithoutRowsCompletesAtOnce_data()
    {
        QTest::addColumn<QStringList>("addressRows");
        QTest::newRow("stored device") << QStringList { QStringLiteral("stored:s3cret") };
        QTest::newRow("repeated rows") << QStringList { QStringLiteral("%1:s3cret").arg(Camera),
            QStringLiteral("%1:s3cret").arg(Camera) };
    }
    void pageWithoutRowsCompletesAtOnce()
    {
        QFETCH(QStringList, addressRows);
        storeDevice(QStringLiteral("Stored"), 1, -1, StoredAddress);
        CManualAddDevice entry;
        QSignalSpy entryStates(&entry, &CManualAddDevice::stateChange);
        typeEntries(entry, addressRows, {});
        // A duplicate holds the entry page back no more than it would beside a new device.
        QCOMPARE(entryStates.last(), QList<QVariant>({ true, false }));
        CManualCheckDevice page;
        QSignalSpy states(&page, &CManualCheckDevice::stateChange);
        page.loadEntries(entry.addressTable(), entry.p2pTable());
        QCOMPARE(page.total(), 0);
        QCOMPARE(titleOf(&page), Completed);
        QCOMPARE(states.size(), 1);
        QCOMPARE(states.last(), QList<QVariant>({ false, false }));
        QVERIFY(showsText(&page, QStringLiteral("0 of 0 device(s) will be added to your system.")));
        QCOMPARE(liveChecks(), 0);
    }

    // Each ticked device counts one channel against the limit; past it the user is asked, and
    // "Cancel" keeps the wizard on the page.
    void channelLimitAsksBeforeGoingOn_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("goesOn");
        QTest::newRow("256 stored, Cancel") << 256 << "Cancel" << false;
        QTest::newRow("256 stored, Add") << 256 << "Add" << true;
        QTest::newRow("255 stored") << 255 << "" << true;
    }
    void channelLimitAsksBeforeGoingOn()
    {
        QFETCH(int, stored);
        QFETCH(QString, answer);
        QFETCH(bool, goesOn);
        storeDevice(QStringLiteral("Big"), stored);
        CManualAddDevice entry;
        typeEntries(entry, {}, { QStringLiteral("%1:s3cret").arg(P2PCamera) });
        CManualCheckDevice page;
        page.loadEntries(entry.addressTable(), entry.p2pTable());
        QVERIFY(checksEnded());
        QTRY_VERIFY(page.p2pTable()->isRowChecked(0));
        if (!answer.isEmpty())
            responder().pressButton(answer);
        QCOMPARE(page.checkChannelLimit(), goesOn);
        QCOMPARE(responder().seen().size(), answer.isEmpty() ? 0 : 1);
    }

    // Pictures of the entry page with both tables and of the check page while verifying, once
    // completed and without rows, with the console's style sheet.
    void screenshots()
    {
        ConsoleStyle style;
        QVERIFY(style.isValid());
        storeDevice(QStringLiteral("Stored"), 1, -1, StoredAddress);
        fx().sim().setAnswerDelay(SlowCamera, 1500);
        CManualAddDevice entry;
        entry.resize(1000, 620);
        entry.show();
        typeEntries(entry,
            { QStringLiteral("%1:s3cret").arg(Camera), QStringLiteral("stored:s3cret"),
                QStringLiteral("%1:wrong-pass").arg(SlowCamera) },
            { QStringLiteral("%1:s3cret").arg(P2PCamera), QStringLiteral("unknown:s3cret") });
        QVERIFY(QTest::qWaitForWindowExposed(&entry));
        QVERIFY(saveScreenshot(&entry, QStringLiteral("manual-entry.png")));

        CManualCheckDevice page;
        page.resize(1000, 620);
        page.show();
        page.loadEntries(entry.addressTable(), entry.p2pTable());
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTRY_COMPARE_WITH_TIMEOUT(liveChecks(), 1, 20000);
        QTest::qWait(100);
        QCOMPARE(titleOf(&page), Verifying);
        QVERIFY(saveScreenshot(&page, QStringLiteral("manual-check-verifying.png")));
        QVERIFY(checksEnded());
        QTRY_COMPARE(titleOf(&page), Completed);
        QVERIFY(saveScreenshot(&page, QStringLiteral("manual-check-completed.png")));

        // A page that received no row.
        CManualAddDevice nothingTyped;
        CManualCheckDevice nothing;
        nothing.resize(1000, 620);
        nothing.show();
        nothing.loadEntries(nothingTyped.addressTable(), nothingTyped.p2pTable());
        QVERIFY(QTest::qWaitForWindowExposed(&nothing));
        QVERIFY(saveScreenshot(&nothing, QStringLiteral("manual-check-nothing.png")));
    }
};

ORVANE_TEST_MAIN(TestManualCheckDevice)
#include "tst_cmanualcheckdevice.moc"
