// The manual way's P2P tables, with the data layer on SQLite and simulated P2P devices behind the
// simulated relay: the entry rows (driver and channel field, completeness, duplicates against the
// stored P2P devices and the other rows, the record taken to the check) and the check table's
// reports of checks through the relay host.

#include "hardware/cp2ptable.h"

#include "dttextfield.h"
#include "hardware/cp2pchecktable.h"
#include "hardware/manualentry.h"
#include "hardwaretestcase.h"
#include "manualrows.h"
#include "simdevices.h"
#include "testmain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace ManualRows;

namespace {

// Devices after the recording server (index 0).
enum SimDevice { P2PCamera = 1, P2PRecorder };
const QString CameraSerial = QStringLiteral("P2PCAM0001");
const QString RecorderSerial = QStringLiteral("P2PNVR0002");
const QString Exists = QStringLiteral("  Device already exists");
const QString Repeated = QStringLiteral("  Repeat to add equipment");

DevSimDevice p2pDevice(const char *address, int type, const QString &serial)
{
    DevSimDevice d = TestSupport::simulatedCamera(address);
    d.type = type;
    d.serial = serial.toLatin1();
    return d;
}

QList<DevSimDevice> devices()
{
    return { p2pDevice("127.0.0.2", 108, CameraSerial),
        p2pDevice("127.0.0.3", 110, RecorderSerial) };
}

QStringList typed(const QString &serial, const QString &password = QStringLiteral("s3cret"))
{
    return { QStringLiteral("edtHeadUser=admin"), QStringLiteral("edtHeadPass=") + password,
        QStringLiteral("edtP2PNo=") + serial };
}

using P2PEntries = EntryTable<CP2PTable>;

} // namespace

class TestP2PTable : public HardwareTestCase
{
    Q_OBJECT
public:
    TestP2PTable()
        : HardwareTestCase(devices(), { QStringLiteral("s3cret"), QStringLiteral("wrong-pass") })
    {
    }

private:
    // A stored device of the given type whose serial is `serial`.
    void storeWithSerial(int type, const QString &serial)
    {
        DT_DEVICE_PARAM device
            = deviceRecord(QStringLiteral("Stored"), QStringLiteral("127.0.0.1"), 0, 1);
        device.deviceType = type;
        DtText::set(device.serial, serial);
        QVERIFY(fx().db()->SetDeviceParam(DT_REQ_DEVICE_ADD, &device, 1, nullptr, 0) >= 0);
    }

private slots:
    void init()
    {
        HardwareTestCase::init();
        // The relay of the simulated P2P devices; the relay host is the shipped default.
        qputenv("MARISK_RELAY_PORT", QByteArray::number(fx().sim().relayPort()));
    }

    // A new row is a "P2P IPC" of one channel; "P2P NVR" lets the channels be typed.
    void driverDecidesTheChannelField()
    {
        P2PEntries entry;
        QCOMPARE(entry.table.rowCount(), 1);
        auto *driver = part<QComboBox>(&entry.table, 0, "edtHeadType");
        auto *channels = part<QLineEdit>(&entry.table, 0, "edtChnCount");
        QCOMPARE(driver->currentText(), QStringLiteral("P2P IPC"));
        QCOMPARE(channels->text(), QStringLiteral("1"));
        QVERIFY(!channels->isEnabled());
        driver->setCurrentIndex(1);
        QCOMPARE(driver->currentText(), QStringLiteral("P2P NVR"));
        QVERIFY(channels->isEnabled());
        focusKey(&entry.table, 0);
        QCOMPARE(entry.table.rowCount(), 2);
    }

    // Whether the entry page may go on after the rows were typed in order.
    void nextFollowsTheRowsAsTyped_data()
    {
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<bool>("next");
        QTest::addColumn<bool>("ready");
        QTest::newRow("complete") << QList<QStringList> { typed(CameraSerial) } << true << true;
        QTest::newRow("no password")
            << QList<QStringList> { typed(CameraSerial, QString()) } << false << false;
        QTest::newRow("nothing named") << QList<QStringList> { typed(QString()) } << false << false;
        // The serial number is typed last and may be any word of letters and digits.
        QTest::newRow("serial RepeatCheck")
            << QList<QStringList> { typed(QStringLiteral("RepeatCheck")) } << true << true;
    }
    void nextFollowsTheRowsAsTyped()
    {
        QFETCH(QList<QStringList>, rows);
        QFETCH(bool, next);
        QFETCH(bool, ready);
        P2PEntries entry;
        QVERIFY(entry.type(rows));
        QCOMPARE(entry.lastState(), next);
        QCOMPARE(entry.table.isRowReady(0), ready);
    }

    // Duplicates: another row with the serial, or a stored P2P device (type 108 or 110) with it;
    // a stored device of another type does not count.
    void duplicatesAreNamedInTheirRow_data()
    {
        QTest::addColumn<int>("storedType");
        QTest::addColumn<QStringList>("serials");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("two rows") << 0 << QStringList { CameraSerial, CameraSerial }
                                  << QStringList { Repeated, Repeated };
        QTest::newRow("two serials") << 0 << QStringList { CameraSerial, RecorderSerial }
                                     << QStringList { QString(), QString() };
        QTest::newRow("stored P2P IPC")
            << 108 << QStringList { CameraSerial } << QStringList { Exists };
        QTest::newRow("stored P2P NVR")
            << 110 << QStringList { CameraSerial } << QStringList { Exists };
        QTest::newRow("stored IPC")
            << 201 << QStringList { CameraSerial } << QStringList { QString() };
    }
    void duplicatesAreNamedInTheirRow()
    {
        QFETCH(int, storedType);
        QFETCH(QStringList, serials);
        QFETCH(QStringList, labels);
        if (storedType)
            storeWithSerial(storedType, CameraSerial);
        P2PEntries entry;
        QList<QStringList> rows;
        for (const QString &serial : serials)
            rows.append(typed(serial));
        QVERIFY(entry.type(rows));
        QStringList shown;
        for (int i = 0; i < serials.size(); ++i) {
            shown.append(duplicateText(&entry.table, i));
            QCOMPARE(entry.table.isRowReady(i), labels.at(i).isEmpty());
        }
        QCOMPARE(shown, labels);
    }

    // The record taken to the check: the serial in the address field, port 0.
    void rowInfoCarriesTheSerial()
    {
        P2PEntries entry;
        const QStringList fields
            = QStringList { QStringLiteral("edtHeadType=1"), QStringLiteral("edtChnCount=8") }
            + typed(QStringLiteral("ABCDEFGHIJKLMNOP"));
        QVERIFY(fill(&entry.table, 0, fields));
        const Manual_Device_Info info = entry.table.rowInfo(0);
        QCOMPARE(ManualEntry::address(info), QStringLiteral("ABCDEFGHIJKLM"));
        QCOMPARE(info.port, 0);
        QCOMPARE(info.driverIndex, 1);
        QCOMPARE(info.channelCount, 8);
        QCOMPARE(ManualEntry::password(info), QStringLiteral("s3cret"));
        QCOMPARE(info.model, 0);
    }

    // Checks through the relay: the table reports that all have finished only after the last;
    // a known serial connects with its device type, an unknown one fails.
    void checkTableReportsChecksThroughTheRelay()
    {
        CP2PCheckTable table;
        table.show();
        QSignalSpy counts(&table, &CP2PCheckTable::changeCount);
        QSignalSpy finished(&table, &CP2PCheckTable::btnState);
        fx().sim().setAnswerDelay(P2PRecorder, 1000);
        const auto entry = [](const QString &serial, int driver) {
            return ManualEntry::make(
                serial, 0, QStringLiteral("admin"), QStringLiteral("s3cret"), driver, 4);
        };
        table.addItem(entry(CameraSerial, 0));
        QVERIFY(finished.isEmpty());
        table.addItem(entry(QStringLiteral("UNKNOWN9999"), 0));
        table.addItem(entry(RecorderSerial, 1));
        QCOMPARE(table.rowCount(), 3);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 3, 20000);
        QList<bool> reports;
        for (const QList<QVariant> &call : finished)
            reports.append(call.at(0).toBool());
        QCOMPARE(reports, QList<bool>({ false, false, true }));
        QCOMPARE(counts.last().at(0).toInt(), 2);
        QCOMPARE(stateText(&table, 0), QStringLiteral("Connected"));
        QCOMPARE(stateText(&table, 1), QStringLiteral("Unable to connect."));
        QCOMPARE(stateText(&table, 2), QStringLiteral("Connected"));
        QVERIFY(table.isRowChecked(0));
        QVERIFY(!table.isRowChecked(1));
        const Manual_Device_Info recorder = table.rowInfo(2);
        QCOMPARE(ManualEntry::address(recorder), RecorderSerial);
        QCOMPARE(recorder.port, 0);
        QCOMPARE(recorder.model, 110);
        QCOMPARE(recorder.protocol, 13);
        QCOMPARE(recorder.channelCount, 4);
        QVERIFY(checksEnded());
    }
};

ORVANE_TEST_MAIN(TestP2PTable)
#include "tst_cp2ptable.moc"
