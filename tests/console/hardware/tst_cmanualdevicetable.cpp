// The manual way's tables of devices reached by address and port, with the data layer on SQLite
// and simulated devices: the entry rows (new rows on first focus, completeness, duplicates against
// stored devices and the other rows, the channel rule, the record taken to the check) and the
// check rows (reports of a table of checks, the state table, "Stop" and "Try again").

#include "hardware/cmanualdevicetable.h"

#include "hardware/ccheckrow.h"
#include "hardware/cmanualcheckmodel.h"
#include "hardware/cp2pcheckmodel.h"
#include "hardware/cp2ptable.h"
#include "hardware/manualentry.h"
#include "hardwaretestcase.h"
#include "manualrows.h"
#include "simdevices.h"
#include "testmain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace ManualRows;

namespace {

// Devices after the recording server (index 0).
enum SimDevice { Camera = 1, SecondCamera, SlowCamera };
const QString StoredAddress = QStringLiteral("10.0.0.5");
const QString Exists = QStringLiteral("  Device already exists");
const QString Repeated = QStringLiteral("  Repeat to add equipment");
const QString Failure
    = QStringLiteral("Unable to connect.Check user name and password before you try again");

QList<DevSimDevice> devices()
{
    return { TestSupport::simulatedCamera("127.0.0.2"), TestSupport::simulatedCamera("127.0.0.3"),
        TestSupport::simulatedCamera("127.0.0.4") };
}

QStringList entryTableHeaders()
{
    return { QStringLiteral("Device Address"), QStringLiteral("Port"), QStringLiteral("User Name"),
        QStringLiteral("Password"), QStringLiteral("Channels"), QStringLiteral("Driver"),
        QString() };
}

// "address:port" into the row, with credentials.
QStringList typed(const QString &addressAndPort)
{
    return { QStringLiteral("edtHeadIP=") + addressAndPort.section(QLatin1Char(':'), 0, 0),
        QStringLiteral("edtHeadPort=") + addressAndPort.section(QLatin1Char(':'), 1),
        QStringLiteral("edtHeadUser=admin"), QStringLiteral("edtHeadPass=s3cret") };
}

struct AddressEntries : EntryTable<CManualDeviceTable>
{
    AddressEntries()
        : EntryTable<CManualDeviceTable>(entryTableHeaders())
    {
    }
};

} // namespace

class TestManualDeviceTable : public HardwareTestCase
{
    Q_OBJECT
public:
    TestManualDeviceTable()
        : HardwareTestCase(devices(), { QStringLiteral("s3cret"), QStringLiteral("wrong-pass") })
    {
    }

private:
    // A check entry for a simulated camera as the user typed it.
    Manual_Device_Info entryFor(int device, const QString &password, int driver = 2)
    {
        return ManualEntry::make(fx().sim().address(device), fx().sim().port(device),
            QStringLiteral("admin"), password, driver, 1);
    }

private slots:
    // A table starts with one row; entering the last row's address adds the next, entering an
    // earlier row again adds nothing.
    void entryRowsGrowOnFirstFocusOfTheLastRow()
    {
        AddressEntries entry;
        QCOMPARE(entry.table.entryRowCount(), 1);
        QCOMPARE(entry.table.checkRowCount(), 0);
        focusKey(&entry.table, 0);
        QCOMPARE(entry.table.entryRowCount(), 2);
        focusKey(&entry.table, 0);
        QCOMPARE(entry.table.entryRowCount(), 2);
        focusKey(&entry.table, 1);
        QCOMPARE(entry.table.entryRowCount(), 3);
    }

    // Tab walks a row's fields in the order they stand, then on into the next row, in both entry
    // tables: rows are made parentless and placed later, so Qt's own order would follow the
    // moment each row came into the window instead.
    void tabWalksTheRowsInOrder_data()
    {
        QTest::addColumn<bool>("p2p");
        QTest::addColumn<QStringList>("walk");
        QTest::newRow("address") << false
                                 << QStringList { "0:edtHeadPort", "0:edtHeadUser", "0:edtHeadPass",
                                        "0:edtChnCount", "0:edtHeadType", "1:edtHeadIP",
                                        "1:edtHeadPort" };
        QTest::newRow("P2P") << true
                             << QStringList { "0:edtHeadUser", "0:edtHeadPass", "0:edtHeadType",
                                    "1:edtP2PNo", "1:edtHeadUser" };
    }

    void tabWalksTheRowsInOrder()
    {
        QFETCH(bool, p2p);
        QFETCH(QStringList, walk);
        AddressEntries address;
        EntryTable<CP2PTable> serials;
        QWidget *table = p2p ? static_cast<QWidget *>(&serials.table) : &address.table;
        table->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(table));
        auto *key = part<QLineEdit>(table, 0, p2p ? "edtP2PNo" : "edtHeadIP");
        QVERIFY(key);
        key->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(rows(table).size(), 2);
        // The new row shows once the event loop has run, as it has by the user's next key.
        QTRY_VERIFY(part<QLineEdit>(table, 1, p2p ? "edtP2PNo" : "edtHeadIP")->isVisible());
        QStringList walked;
        for (int i = 0; i < walk.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *focus = QApplication::focusWidget();
            const QList<QWidget *> all = rows(table);
            int at = -1;
            for (int r = 0; r < all.size(); ++r)
                if (all.at(r)->isAncestorOf(focus))
                    at = r;
            walked << QStringLiteral("%1:%2").arg(at).arg(focus ? focus->objectName() : QString());
        }
        QCOMPARE(walked, walk);
    }

    // Whether the entry page may go on after the rows were typed in order, field by field.
    void nextFollowsTheRowsAsTyped_data()
    {
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<bool>("next");
        QTest::addColumn<QList<bool>>("ready");
        const QString address = QStringLiteral("edtHeadIP=10.0.0.7");
        const QString user = QStringLiteral("edtHeadUser=admin");
        const QString password = QStringLiteral("edtHeadPass=s3cret");
        QTest::newRow("complete row") << QList<QStringList> { { address, user, password } } << true
                                      << QList<bool> { true, false };
        QTest::newRow("address without user") << QList<QStringList> { { address, password } }
                                              << false << QList<bool> { false, false };
        QTest::newRow("user without address is ignored")
            << QList<QStringList> { { address, user, password }, { user, password } } << true
            << QList<bool> { true, false, false };
        QTest::newRow("nothing named")
            << QList<QStringList> { { user, password } } << false << QList<bool> { false, false };
        QTest::newRow("no channel count")
            << QList<QStringList> { { address, user, password, QStringLiteral("edtChnCount=") } }
            << false << QList<bool> { false, false };
        // A cleared port or "0" would be taken for a P2P entry.
        QTest::newRow("port cleared")
            << QList<QStringList> { { address, user, password, QStringLiteral("edtHeadPort=") } }
            << false << QList<bool> { false, false };
        QTest::newRow("port 0") << QList<QStringList> {
            { address, user, password, QStringLiteral("edtHeadPort=0") }
        } << false << QList<bool> { false, false };
        QTest::newRow("port given again") << QList<QStringList> { { address,
            QStringLiteral("edtHeadPort="), user, password, QStringLiteral("edtHeadPort=8080") } }
                                          << true << QList<bool> { true, false };
        // Credentials are free text: any of them may be the last field filled.
        QTest::newRow("password RepeatCheck")
            << QList<QStringList> { { address, user, QStringLiteral("edtHeadPass=RepeatCheck") } }
            << true << QList<bool> { true, false };
        QTest::newRow("user RepeatCheck") << QList<QStringList> {
            { address, password, QStringLiteral("edtHeadUser=RepeatCheck") }
        } << true << QList<bool> { true, false };
    }
    void nextFollowsTheRowsAsTyped()
    {
        QFETCH(QList<QStringList>, rows);
        QFETCH(bool, next);
        QFETCH(QList<bool>, ready);
        AddressEntries entry;
        QVERIFY(entry.type(rows));
        QCOMPARE(entry.lastState(), next);
        QList<bool> readyRows;
        for (int i = 0; i < entry.table.entryRowCount(); ++i)
            readyRows.append(entry.table.isEntryRowReady(i));
        QCOMPARE(readyRows, ready);
    }

    // Duplicates are named in their row: a stored device, or another row of the same table with
    // the same address and port.
    void duplicatesAreNamedInTheirRow_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("stored device")
            << QStringList { StoredAddress + QStringLiteral(":8000") } << QStringList { Exists };
        QTest::newRow("stored address, other port")
            << QStringList { StoredAddress + QStringLiteral(":80") } << QStringList { QString() };
        QTest::newRow("same address and port") << QStringList { QStringLiteral("10.0.0.7:80"),
            QStringLiteral("10.0.0.7:80") } << QStringList { Repeated, Repeated };
        QTest::newRow("same address, other ports") << QStringList { QStringLiteral("10.0.0.7:80"),
            QStringLiteral("10.0.0.7:81") } << QStringList { QString(), QString() };
        QTest::newRow("third row repeats the first") << QStringList { QStringLiteral("10.0.0.7:80"),
            QStringLiteral("10.0.0.8:80"),
            QStringLiteral("10.0.0.7:80") } << QStringList { Repeated, QString(), Repeated };
    }
    void duplicatesAreNamedInTheirRow()
    {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, labels);
        storeDevice(QStringLiteral("Stored"), 1, -1, StoredAddress);
        AddressEntries entry;
        QList<QStringList> typedRows;
        for (const QString &r : rows)
            typedRows.append(typed(r));
        QVERIFY(entry.type(typedRows));
        QStringList shown;
        for (int i = 0; i < rows.size(); ++i) {
            shown.append(duplicateText(&entry.table, i));
            QCOMPARE(entry.table.isEntryRowReady(i), labels.at(i).isEmpty());
        }
        QCOMPARE(shown, labels);
        // A duplicate holds nothing back: it is only left out.
        QCOMPARE(entry.lastState(), true);
    }

    // Changing one of two repeated rows clears the label in both.
    void changingOneRepeatedRowClearsBoth()
    {
        AddressEntries entry;
        QVERIFY(entry.type(
            { typed(QStringLiteral("10.0.0.7:80")), typed(QStringLiteral("10.0.0.7:80")) }));
        QCOMPARE(duplicateText(&entry.table, 0), Repeated);
        QVERIFY(fill(&entry.table, 1, { QStringLiteral("edtHeadIP=10.0.0.9") }));
        QCOMPARE(duplicateText(&entry.table, 0), QString());
        QCOMPARE(duplicateText(&entry.table, 1), QString());
        QVERIFY(entry.table.isEntryRowReady(0));
        QVERIFY(entry.table.isEntryRowReady(1));
    }

    // The address and P2P tables test their duplicates apart, whichever was typed in last.
    void p2pRowsAreNoDuplicatesOfAddressRows()
    {
        AddressEntries entry;
        CP2PTable p2p;
        p2p.addItem();
        p2p.show();
        const QString same = QStringLiteral("ABC123");
        focusKey(&p2p, 0);
        QVERIFY(fill(&p2p, 0,
            { QStringLiteral("edtP2PNo=") + same, QStringLiteral("edtHeadUser=admin"),
                QStringLiteral("edtHeadPass=s3cret") }));
        QVERIFY(
            entry.type({ { QStringLiteral("edtHeadIP=") + same, QStringLiteral("edtHeadPort=80"),
                QStringLiteral("edtHeadUser=admin"), QStringLiteral("edtHeadPass=s3cret") } }));
        QVERIFY(fill(&p2p, 0, { QStringLiteral("edtHeadPass=other") }));
        QCOMPARE(duplicateText(&entry.table, 0), QString());
        QCOMPARE(duplicateText(&p2p, 0), QString());
        QVERIFY(entry.table.isEntryRowReady(0));
        QVERIFY(p2p.isRowReady(0));
    }

    // "onvif IPC" and "Daltrex IPC" have one channel; the other drivers let it be typed.
    void driverDecidesTheChannelField_data()
    {
        QTest::addColumn<int>("driver");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("Auto-detect") << 0 << true;
        QTest::newRow("onvif IPC") << 1 << false;
        QTest::newRow("Daltrex IPC") << 2 << false;
        QTest::newRow("Daltrex DVR") << 3 << true;
        QTest::newRow("Daltrex Fisheye") << 6 << true;
    }
    void driverDecidesTheChannelField()
    {
        QFETCH(int, driver);
        QFETCH(bool, enabled);
        AddressEntries entry;
        QVERIFY(fill(&entry.table, 0,
            { QStringLiteral("edtChnCount=16"), QStringLiteral("edtHeadType=1"),
                QStringLiteral("edtHeadType=%1").arg(driver) }));
        auto *channels = part<QLineEdit>(&entry.table, 0, "edtChnCount");
        QCOMPARE(channels->isEnabled(), enabled);
        QCOMPARE(channels->text(), QStringLiteral("1"));
        QCOMPARE(part<QComboBox>(&entry.table, 0, "edtHeadType")->count(), 7);
    }

    // The record taken to the check: texts as UTF-8, numbers as typed (0 when empty), no codes.
    // The address takes a host name's 253 characters at most.
    void entryRowInfoIsTheRowAsTyped()
    {
        AddressEntries entry;
        const QString longName = QString(260, QLatin1Char('a'));
        QVERIFY(fill(&entry.table, 0,
            { QStringLiteral("edtHeadIP=") + longName, QStringLiteral("edtHeadPort=8080"),
                QStringLiteral("edtHeadUser=J\u00fcrgen"), QStringLiteral("edtHeadPass=p\u00e4ss"),
                QStringLiteral("edtHeadType=4"), QStringLiteral("edtChnCount=") }));
        const Manual_Device_Info info = entry.table.entryRowInfo(0);
        QCOMPARE(ManualEntry::address(info), QString(253, QLatin1Char('a')));
        QCOMPARE(info.port, 8080);
        QCOMPARE(QByteArray(info.user), QByteArray("J\xc3\xbcrgen"));
        QCOMPARE(QByteArray(info.password), QByteArray("p\xc3\xa4ss"));
        QCOMPARE(info.driverIndex, 4);
        QCOMPARE(info.channelCount, 0);
        QCOMPARE(info.model, 0);
        QCOMPARE(info.protocol, 0);
    }

    // A check table reports the connected rows as they come, and that all have finished only
    // after the last of them.
    void checkTableReportsWhenEveryCheckHasFinished()
    {
        CManualDeviceTable table(entryTableHeaders());
        table.show();
        QSignalSpy counts(&table, &CManualDeviceTable::changeCount);
        QSignalSpy finished(&table, &CManualDeviceTable::btnState);
        fx().sim().setAnswerDelay(SlowCamera, 1500);
        table.addItem(entryFor(Camera, QStringLiteral("s3cret")));
        table.addItem(entryFor(SecondCamera, QStringLiteral("wrong-pass")));
        table.addItem(entryFor(SlowCamera, QStringLiteral("s3cret")));
        QCOMPARE(table.checkRowCount(), 3);
        QCOMPARE(table.entryRowCount(), 0);
        QCOMPARE(stateText(&table, 2), QStringLiteral("Connecting..."));
        QVERIFY(finished.isEmpty());

        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 3, 20000);
        QList<bool> reports;
        for (const QList<QVariant> &call : finished)
            reports.append(call.at(0).toBool());
        QCOMPARE(reports, QList<bool>({ false, false, true }));
        QCOMPARE(counts.last().at(0).toInt(), 2);
        QCOMPARE(stateText(&table, 0), QStringLiteral("Connected"));
        QCOMPARE(stateText(&table, 1), Failure);
        QCOMPARE(stateText(&table, 2), QStringLiteral("Connected"));
        QVERIFY(table.isCheckRowChecked(0));
        QVERIFY(!table.isCheckRowChecked(1));
        const Manual_Device_Info found = table.checkRowInfo(2);
        QCOMPARE(found.model, 201);
        QCOMPARE(found.protocol, 13);
        // Unticked, a connected device is left out.
        part<QCheckBox>(&table, 0, "MSDevice")->click();
        QVERIFY(!table.isCheckRowChecked(0));
        QVERIFY(checksEnded());
    }

    // What a check row shows in each state, for address and P2P rows alike.
    void checkRowShowsItsState_data()
    {
        QTest::addColumn<bool>("p2p");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("fieldsEnabled");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("again");
        QTest::addColumn<bool>("stop");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("connecting")
            << false << 1000 << false << "Connecting..." << false << true << false;
        QTest::newRow("stopped") << false << 1001 << true << "Stopped" << true << false << false;
        QTest::newRow("failed") << false << 1002 << true << Failure << true << false << false;
        QTest::newRow("connected")
            << false << 1003 << false << "Connected" << false << false << true;
        QTest::newRow("P2P connecting")
            << true << 1000 << false << "Connecting..." << false << true << false;
        QTest::newRow("P2P stopped") << true << 1001 << true << "Stopped" << true << false << false;
        QTest::newRow("P2P failed")
            << true << 1002 << true << "Unable to connect." << true << false << false;
        QTest::newRow("P2P connected")
            << true << 1003 << false << "Connected" << false << false << true;
    }
    void checkRowShowsItsState()
    {
        QFETCH(bool, p2p);
        QFETCH(int, state);
        QFETCH(bool, fieldsEnabled);
        QFETCH(QString, shown);
        QFETCH(bool, again);
        QFETCH(bool, stop);
        QFETCH(bool, ticked);
        QWidget table;
        CCheckRow *checkRow = nullptr;
        if (p2p)
            checkRow = new CP2PCheckModel(&table);
        else
            checkRow = new CManualCheckModel(&table);
        checkRow->setObjectName(QStringLiteral("AutoTableModel"));
        table.show();
        QSignalSpy changed(checkRow, &CCheckRow::btnState);
        checkRow->setShowState(state);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(stateText(&table, 0), shown);
        QCOMPARE(checkRow->isFinished(), state != 1000);
        QCOMPARE(checkRow->isConnected(), ticked);
        QCOMPARE(part<QLineEdit>(&table, 0, "edtHeadUser")->isEnabled(), fieldsEnabled);
        QCOMPARE(part<QLineEdit>(&table, 0, "edtHeadPass")->isEnabled(), fieldsEnabled);
        QCOMPARE(part<QComboBox>(&table, 0, "edtHeadType")->isEnabled(), fieldsEnabled);
        if (!p2p)
            QCOMPARE(part<QLineEdit>(&table, 0, "edtHeadPort")->isEnabled(), fieldsEnabled);
        // The key field is never edited in a check row.
        QVERIFY(!part<QLineEdit>(&table, 0, p2p ? "edtP2PNoCK" : "edtHeadIPck")->isEnabled());
        QCOMPARE(buttonNamed(&table, QStringLiteral("Try again"))->isVisible(), again);
        QCOMPARE(buttonNamed(&table, QStringLiteral("Stop"))->isVisible(), stop);
        auto *selection = part<QCheckBox>(&table, 0, "MSDevice");
        QCOMPARE(selection->isEnabled() && selection->isChecked(), ticked);
        QCOMPARE(checkRow->isChecked(), ticked);
    }

    // "Stop" shows the stopped state at once; "Try again" while the first check still runs starts
    // a second one. Both report, the last to arrive is shown, and the first ends and deletes
    // itself without harm.
    void stopThenTryAgainWhileTheFirstCheckRuns()
    {
        CManualDeviceTable table(entryTableHeaders());
        table.show();
        QSignalSpy finished(&table, &CManualDeviceTable::btnState);
        fx().sim().setAnswerDelay(SlowCamera, 1000);
        table.addItem(entryFor(SlowCamera, QStringLiteral("s3cret")));
        QTRY_COMPARE(fx().sim().linksOpened(SlowCamera), 1);
        buttonNamed(&table, QStringLiteral("Stop"))->click();
        QCOMPARE(stateText(&table, 0), QStringLiteral("Stopped"));
        QCOMPARE(finished.last().at(0).toBool(), true);
        buttonNamed(&table, QStringLiteral("Try again"))->click();
        QCOMPARE(stateText(&table, 0), QStringLiteral("Connecting..."));
        QCOMPARE(finished.last().at(0).toBool(), false);
        QVERIFY(checksEnded());
        QCOMPARE(fx().sim().linksOpened(SlowCamera), 2);
        QCOMPARE(stateText(&table, 0), QStringLiteral("Connected"));
        QVERIFY(table.isCheckRowChecked(0));
        QCOMPARE(finished.last().at(0).toBool(), true);
    }

    // After "Stop" and "Try again" with a wrong password, the first check's late log-in is not
    // the row's state: the row ends failed, as the current check found, and is not added.
    void lateReportOfAnEarlierCheckIsDropped()
    {
        CManualDeviceTable table(entryTableHeaders());
        table.show();
        fx().sim().setAnswerDelay(SlowCamera, 1000);
        table.addItem(entryFor(SlowCamera, QStringLiteral("s3cret")));
        QTRY_COMPARE(fx().sim().linksOpened(SlowCamera), 1);
        buttonNamed(&table, QStringLiteral("Stop"))->click();
        QVERIFY(fill(&table, 0, { QStringLiteral("edtHeadPass=wrong-pass") }));
        buttonNamed(&table, QStringLiteral("Try again"))->click();
        QVERIFY(checksEnded());
        // Both checks ran to their end: the first logged in, the second was refused after it.
        QCOMPARE(fx().sim().linksOpened(SlowCamera), 2);
        QCOMPARE(stateText(&table, 0), Failure);
        QVERIFY(!table.isCheckRowChecked(0));
        QVERIFY(!part<QCheckBox>(&table, 0, "MSDevice")->isChecked());
        QCOMPARE(table.checkRowInfo(0).model, 0);
    }

    // A failure or a stop after "connected" (a late report of the same check) clears the connected
    // flag and the tick, for address and P2P rows alike.
    void failureAfterConnectedClearsTheTick_data()
    {
        QTest::addColumn<bool>("p2p");
        QTest::addColumn<int>("state");
        QTest::newRow("failed") << false << 1002;
        QTest::newRow("stopped") << false << 1001;
        QTest::newRow("P2P failed") << true << 1002;
    }
    void failureAfterConnectedClearsTheTick()
    {
        QFETCH(bool, p2p);
        QFETCH(int, state);
        QWidget table;
        CCheckRow *checkRow = p2p ? static_cast<CCheckRow *>(new CP2PCheckModel(&table))
                                  : new CManualCheckModel(&table);
        checkRow->setObjectName(QStringLiteral("AutoTableModel"));
        checkRow->setShowState(1003);
        QVERIFY(checkRow->isChecked());
        checkRow->setShowState(state);
        QVERIFY(!checkRow->isConnected());
        QVERIFY(!checkRow->isChecked());
        QVERIFY(!part<QCheckBox>(&table, 0, "MSDevice")->isChecked());
        QVERIFY(!part<QCheckBox>(&table, 0, "MSDevice")->isEnabled());
    }

    // "Try again" after the port was cleared or set to 0 starts no check (port 0 would make it a
    // P2P check) and shows the failed state at once.
    void tryAgainWithoutAPortFailsAtOnce_data()
    {
        QTest::addColumn<QString>("port");
        QTest::newRow("cleared") << QString();
        QTest::newRow("zero") << QStringLiteral("0");
    }
    void tryAgainWithoutAPortFailsAtOnce()
    {
        QFETCH(QString, port);
        CManualDeviceTable table(entryTableHeaders());
        table.show();
        table.addItem(entryFor(SecondCamera, QStringLiteral("wrong-pass")));
        QTRY_COMPARE_WITH_TIMEOUT(stateText(&table, 0), Failure, 20000);
        QVERIFY(checksEnded());
        const int links = fx().sim().linksOpened(SecondCamera);
        QVERIFY(fill(&table, 0,
            { QStringLiteral("edtHeadPort=") + port, QStringLiteral("edtHeadPass=s3cret") }));
        buttonNamed(&table, QStringLiteral("Try again"))->click();
        QCOMPARE(stateText(&table, 0), Failure);
        QVERIFY(buttonNamed(&table, QStringLiteral("Try again"))->isVisible());
        QVERIFY(checksEnded(0));
        QTest::qWait(200);
        QCOMPARE(fx().sim().linksOpened(SecondCamera), links);
        QCOMPARE(stateText(&table, 0), Failure);
    }
};

ORVANE_TEST_MAIN(TestManualDeviceTable)
#include "tst_cmanualdevicetable.moc"
