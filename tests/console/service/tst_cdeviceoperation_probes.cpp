// The configuration service's device probes, name and duplicate checks: the data layer on
// SQLite, devsim devices on their own loopback addresses.

#include "service/cdeviceoperation.h"

#include "dtshared.h"
#include "dttextfield.h"
#include "servicefixture.h"
#include "testmain.h"

#include <QTcpServer>
#include <QTest>

#include <memory>

namespace {

// Listening without a port number lets the system pick a free one. The server object is destroyed
// on return and its socket closes with it, so the caller gets a port number that this function no
// longer listens on.
int deadPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

} // namespace

// Drives the probes and lookups with data rows. The probe tests take a simulated device's record,
// bend it through deviceIn, and check three things: the returned value, the SDK calls counted in
// the log, and the links still open at the simulator. The lookup tests write devices straight into
// the database, and where rows not yet saved matter they also fill the global pending lists,
// before asking for a name, an address or an id.
class TestDeviceOperationProbes : public ServiceTestCase
{
    Q_OBJECT
public:
    // The second list repeats the wrong password that deviceIn writes into a record, so the two
    // texts have to be kept in step.
    TestDeviceOperationProbes()
        : ServiceTestCase(ServiceFixture::twoCameras(),
            { QStringLiteral("s3cret"), QStringLiteral("wrong-cam-pw") })
    {
    }

private slots:
    // ---- device probes against devsim ----

    // Each probe against an unreachable device, a wrong password and the right one.
    void testLogin_data() { situations(); }
    void testLogin()
    {
        QFETCH(QString, situation);
        const DT_DEVICE_PARAM device = deviceIn(situation, 1);
        const bool reachable = situation != QLatin1String("unreachable");

        CDeviceOperation operation;
        const int result = operation.testLogin(device);
        QCOMPARE(result >= 0, situation == QLatin1String("right"));
        // A refused password still counts as an attempt, because the request reached the device.
        // Only the unreachable row expects 0.
        QCOMPARE(fx().sim().loginAttempts(1), reachable ? 1 : 0);
        // Connect failed: no log-in, log-out or disconnect; otherwise all three, whatever the
        // log-in gave.
        QCOMPARE(fx().log().count(QStringLiteral("DtSdkConnectDevice:")), 1);
        QCOMPARE(fx().log().count(QStringLiteral("DtSdkLoginDevice: ")), reachable ? 1 : 0);
        QCOMPARE(fx().log().count(QStringLiteral("DtSdkLogoutDevice: ")), reachable ? 1 : 0);
        QCOMPARE(fx().log().count(QStringLiteral("DtSdkDisConnectDevice: ")), reachable ? 1 : 0);
        // The simulator may notice the closed connection a little after the probe returns, so the
        // count is polled instead of being read once.
        QTRY_COMPARE(fx().sim().openLinks(1), 0);
    }

    void probeNetParam_data() { situations(); }
    // The parameters are requested only after a successful log-in. Both failing situations must
    // therefore return an all-zero record and leave no DtSdkGetNetParam entry in the log.
    void probeNetParam()
    {
        QFETCH(QString, situation);
        const bool filled = situation == QLatin1String("right");

        CDeviceOperation operation;
        const DT_DEVICE_NET_PARAM net = operation.probeNetParam(deviceIn(situation, 2));
        const DT_DEVICE_NET_PARAM zero {};
        const DT_DEVICE_NET_PARAM reported = fx().sim().netParam(2);
        // Whole records are compared as bytes, so a field left partly filled after a failure would
        // show up too.
        QCOMPARE(bytesOf(&net, 1), filled ? bytesOf(&reported, 1) : bytesOf(&zero, 1));
        QCOMPARE(fx().log().count(QStringLiteral("DtSdkGetNetParam: ")), filled ? 1 : 0);
        QTRY_COMPARE(fx().sim().openLinks(2), 0);
    }

    // ---- names and duplicates ----

    void isNameUnused_data()
    {
        // True looks the name up among channels, false among devices.
        QTest::addColumn<bool>("channels");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("unused");
        QTest::newRow("channel name among channels") << true << QStringLiteral("Camera 1") << false;
        // Channel names count as taken whichever owner the device has. Device names do not: the
        // row "device of another owner" expects the name to be unused.
        QTest::newRow("channel of another owner's device")
            << true << QStringLiteral("Foreign 1") << false;
        QTest::newRow("case differs") << true << QStringLiteral("camera 1") << true;
        // Channels and devices are separate name spaces, so a name taken in one stays free in the
        // other.
        QTest::newRow("device name among channels") << true << QStringLiteral("Gate") << true;
        QTest::newRow("device name among devices") << false << QStringLiteral("Gate") << false;
        QTest::newRow("channel name among devices") << false << QStringLiteral("Camera 1") << true;
        QTest::newRow("device of another owner") << false << QStringLiteral("Foreign") << true;
        QTest::newRow("device name, case differs") << false << QStringLiteral("gate") << true;
        // The name is compared untrimmed: "Gate " with a blank differs from the stored "Gate".
        QTest::newRow("trailing blank") << false << QStringLiteral("Gate ") << true;
    }
    void isNameUnused()
    {
        QFETCH(bool, channels);
        QFETCH(QString, name);
        QFETCH(bool, unused);
        storeDevice(QStringLiteral("Gate"), QStringLiteral("10.1.1.1"), 80, DT_DEVTYPE_IPC,
            QStringLiteral("Camera 1"));
        DT_DEVICE_PARAM foreign
            = deviceRecord(QStringLiteral("Foreign"), QStringLiteral("10.1.1.2"), 80, 1);
        // Overwriting the owner GUID before the save is what makes this device and its channel
        // foreign.
        DtText::set(foreign.ownerGuid, QStringLiteral("11111111-2222-3333-4444-555555555555"));
        DT_CHANNEL_PARAM foreignChannel = channelRecord(foreign, 0, QStringLiteral("Foreign 1"));
        QVERIFY(fx().db()->SetDeviceParam(DT_REQ_DEVICE_ADD, &foreign, 1, &foreignChannel, 1) >= 0);
        QCOMPARE(CDeviceOperation::isNameUnused(channels, name), unused);
    }

    // Nothing is stored here, and finding no rows must read as "unused" for both kinds of name.
    void isNameUnusedOnAnEmptyDatabase()
    {
        QVERIFY(CDeviceOperation::isNameUnused(true, QStringLiteral("Camera 1")));
        QVERIFY(CDeviceOperation::isNameUnused(false, QStringLiteral("Camera 1")));
    }

    void findExistingDevice_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("port");
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<QStringList>("ports");
        // -1 means the device is already stored, -2 that it is among the pending rows, and 0 that
        // neither holds it.
        QTest::addColumn<int>("result");
        const QStringList none;
        QTest::newRow("stored, second port")
            << QStringLiteral("10.1.1.1") << 8000 << none << none << -1;
        QTest::newRow("stored, first port")
            << QStringLiteral("10.1.1.1") << 80 << none << none << -1;
        QTest::newRow("stored address, other port")
            << QStringLiteral("10.1.1.1") << 81 << none << none << 0;
        QTest::newRow("pending row")
            << QStringLiteral("10.2.2.2") << 90 << QStringList { QStringLiteral("10.2.2.2") }
            << QStringList { QStringLiteral("90") } << -2;
        QTest::newRow("pending, other index")
            << QStringLiteral("10.2.2.2") << 90
            << QStringList { QStringLiteral("10.9.9.9"), QStringLiteral("10.2.2.2") }
            << QStringList { QStringLiteral("90"), QStringLiteral("91") } << 0;
        // Port 0 is asked for on purpose: if a missing port entry were read as 0, this row would
        // give -2.
        QTest::newRow("pending without a port entry")
            << QStringLiteral("10.2.2.2") << 0 << QStringList { QStringLiteral("10.2.2.2") } << none
            << 0;
        QTest::newRow("pending port not a number reads 0")
            << QStringLiteral("10.2.2.2") << 0 << QStringList { QStringLiteral("10.2.2.2") }
            << QStringList { QStringLiteral("abc") } << -2;
        // Both places match here, and the stored device decides the result.
        QTest::newRow("stored before pending")
            << QStringLiteral("10.1.1.1") << 80 << QStringList { QStringLiteral("10.1.1.1") }
            << QStringList { QStringLiteral("80") } << -1;
        QTest::newRow("another owner's device")
            << QStringLiteral("10.1.1.2") << 80 << none << none << 0;
    }
    void findExistingDevice()
    {
        QFETCH(QString, address);
        QFETCH(int, port);
        QFETCH(QStringList, addresses);
        QFETCH(QStringList, ports);
        QFETCH(int, result);
        storeDevice(QStringLiteral("A80"), QStringLiteral("10.1.1.1"), 80, DT_DEVTYPE_IPC,
            QStringLiteral("c1"));
        storeDevice(QStringLiteral("A8000"), QStringLiteral("10.1.1.1"), 8000, DT_DEVTYPE_IPC,
            QStringLiteral("c2"));
        DT_DEVICE_PARAM foreign
            = deviceRecord(QStringLiteral("Foreign"), QStringLiteral("10.1.1.2"), 80, 0);
        DtText::set(foreign.ownerGuid, QStringLiteral("11111111-2222-3333-4444-555555555555"));
        QVERIFY(fx().db()->SetDeviceParam(DT_REQ_DEVICE_ADD, &foreign, 1, nullptr, 0) >= 0);
        // Every row sets both lists, even to empty ones, so nothing pending is carried over from
        // the row before.
        pendingAddresses = addresses;
        pendingPorts = ports;
        // The leading :: is needed because this slot has the same name and would hide the global
        // function.
        QCOMPARE(::findExistingDevice(address, port), result);
    }

    void findExistingP2PDevice_data()
    {
        QTest::addColumn<int>("storedType");
        QTest::addColumn<QStringList>("pending");
        QTest::addColumn<int>("result");
        QTest::newRow("P2P camera stored") << int(DT_DEVTYPE_P2P_IPC) << QStringList() << -1;
        QTest::newRow("P2P recorder stored") << int(DT_DEVTYPE_P2P_NVR) << QStringList() << -1;
        // The serial alone is not enough: a stored device counts only if its type is a P2P one.
        QTest::newRow("same serial, not P2P") << int(DT_DEVTYPE_IPC) << QStringList() << 0;
        // The id is looked for in the pending address list, here at index 1. The stored device has
        // the same serial but is no P2P type, so it cannot turn the result into -1.
        QTest::newRow("pending in another row")
            << int(DT_DEVTYPE_IPC)
            << QStringList { QStringLiteral("X"), QStringLiteral("P2P-ID-1") } << -2;
    }
    void findExistingP2PDevice()
    {
        QFETCH(int, storedType);
        QFETCH(QStringList, pending);
        QFETCH(int, result);
        DT_DEVICE_PARAM device
            = deviceRecord(QStringLiteral("P2P"), QStringLiteral("relay.example"), 80, 0);
        device.deviceType = storedType;
        DtText::set(device.serial, QStringLiteral("P2P-ID-1"));
        QVERIFY(fx().db()->SetDeviceParam(DT_REQ_DEVICE_ADD, &device, 1, nullptr, 0) >= 0);
        pendingAddresses = pending;
        QCOMPARE(::findExistingP2PDevice(QStringLiteral("P2P-ID-1")), result);
        // Ids compare exactly.
        pendingAddresses.clear();
        // With the pending list cleared, only the stored serial could match, and it differs in
        // case.
        QCOMPARE(::findExistingP2PDevice(QStringLiteral("p2p-id-1")), 0);
    }

private:
    // Shared rows for both probe tests. deviceIn compares these values literally and treats any
    // other text as the right password, so a misspelt value would silently test the good case.
    static void situations()
    {
        QTest::addColumn<QString>("situation");
        QTest::newRow("unreachable") << QStringLiteral("unreachable");
        QTest::newRow("wrong password") << QStringLiteral("wrong password");
        QTest::newRow("right password") << QStringLiteral("right");
    }

    // The simulated device's record, made unreachable or given a wrong password.
    DT_DEVICE_PARAM deviceIn(const QString &situation, int device)
    {
        // The changes go into a local record, so the simulated device keeps its real port and
        // password.
        DT_DEVICE_PARAM record = fx().sim().deviceRecord(device);
        if (situation == QLatin1String("unreachable"))
            record.port = deadPort();
        else if (situation == QLatin1String("wrong password"))
            DtText::set(record.password, QStringLiteral("wrong-cam-pw"));
        return record;
    }

    // Saves one device with a single channel at index 0. The type is set after deviceRecord has
    // built the record, and channelRecord then takes the finished device.
    void storeDevice(
        const QString &name, const QString &address, int port, int type, const QString &channelName)
    {
        DT_DEVICE_PARAM device = deviceRecord(name, address, port, 1);
        device.deviceType = type;
        DT_CHANNEL_PARAM channel = channelRecord(device, 0, channelName);
        QVERIFY(fx().db()->SetDeviceParam(DT_REQ_DEVICE_ADD, &device, 1, &channel, 1) >= 0);
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in this source
// file and not in a header.
ORVANE_TEST_MAIN(TestDeviceOperationProbes)
#include "tst_cdeviceoperation_probes.moc"
