// The configuration service's device probes, LAN search, name and duplicate checks: the data
// layer on SQLite, devsim devices on their own loopback addresses.

#include "cdeviceoperation.h"

#include "dtshared.h"
#include "dttextfield.h"
#include "servicefixture.h"
#include "testmain.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QThread>

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Collects deviceInfo on the thread it lives on (the GUI thread), as the scan page does.
class SearchReceiver : public QObject
{
public:
    struct Result {
        DT_DEVICE_PARAM device;
        DT_DEVICE_NET_PARAM net;
        bool onGuiThread;
    };
    explicit SearchReceiver(CDeviceOperation *operation)
    {
        connect(operation, &CDeviceOperation::deviceInfo, this, &SearchReceiver::take);
    }
    QList<Result> results;
    int ends() const
    {
        return static_cast<int>(std::count_if(results.begin(), results.end(), [](const Result &r) {
            return DtText::get(r.device.name) == QLatin1String(DT_SEARCH_END_NAME);
        }));
    }

private:
    void take(DT_DEVICE_PARAM device, DT_DEVICE_NET_PARAM net)
    {
        results.append({device, net, QThread::currentThread() == thread()});
    }
};

// A network record with every field set; texts fill their width except for the terminator.
DT_DEVICE_NET_PARAM fullNetRecord(int seed)
{
    DT_DEVICE_NET_PARAM net;
    std::memset(&net, 0x5A, sizeof net);
    net.vendor = DT_VENDOR_OWN;
    net.deviceType = DT_DEVTYPE_IPC;
    DtText::set(net.serial, QStringLiteral("SN%1").arg(seed).leftJustified(23, QLatin1Char('s')));
    DtText::set(net.name, QStringLiteral("name%1").arg(seed).leftJustified(63, QLatin1Char('n')));
    DtText::set(net.ip, QStringLiteral("10.0.0.%1").arg(seed));
    net.httpPort = 8000 + seed;
    net.rtspPort = 554 + seed;
    net.channelCount = 4 + seed;
    net.deviceValue = 77 + seed;
    return net;
}

int deliverResult(CDeviceOperation *operation, DT_DEVICE_NET_PARAM net)
{
    void *data = &net;
    return CDeviceOperation::sdkCallback(0, 7, &data, operation);
}

int deliverEnd(CDeviceOperation *operation, int found)
{
    return CDeviceOperation::sdkCallback(found, 8, nullptr, operation);
}

int deadPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

} // namespace

class TestDeviceOperationProbes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        dtRegisterMetaTypes();
        m_sdk = std::make_unique<SdkSession>();
        QVERIFY(m_sdk->isStarted());
    }
    void cleanupTestCase() { m_sdk.reset(); }

    void init()
    {
        pendingAddresses.clear();
        pendingPorts.clear();
        m_fx = std::make_unique<ServiceFixture>();
        DevSimDevice camera;
        camera.address = QStringLiteral("127.0.0.2");
        camera.vendor = DT_VENDOR_OWN;
        camera.type = DT_DEVTYPE_IPC;
        camera.serial = "SN-CAM-2";
        camera.name = "Lobby";
        camera.user = "admin";
        camera.password = "cam-secret-9";
        camera.channels = 4;
        DevSimDevice second = camera;
        second.address = QStringLiteral("127.0.0.3");
        second.serial = "SN-CAM-3";
        second.name = "Yard";
        QString error;
        QVERIFY2(m_fx->open(&error, {camera, second}), qPrintable(error));
    }

    void cleanup()
    {
        const bool released = m_fx->closeDatabase();
        const QString leaked = m_fx->leakedSecret(
            {QString::fromUtf8(ServiceFixture::serverPassword()), QStringLiteral("cam-secret-9"),
             QStringLiteral("wrong-cam-pw")});
        m_fx.reset();
        QVERIFY2(released, "a list read from the database was not released");
        QVERIFY2(leaked.isEmpty(), "log holds a password");
    }

    // ---- search results ----

    // A result delivered on another thread reaches the GUI thread queued, converted field by
    // field; every other byte of the device record is zero.
    void searchResultIsConverted()
    {
        CDeviceOperation operation;
        SearchReceiver receiver(&operation);
        const DT_DEVICE_NET_PARAM net = fullNetRecord(5);
        std::thread network([&] { deliverResult(&operation, net); });
        network.join();
        QCOMPARE(receiver.results.size(), 0); // queued, not yet delivered
        QTRY_COMPARE(receiver.results.size(), 1);
        const SearchReceiver::Result &got = receiver.results[0];
        QVERIFY(got.onGuiThread);
        QCOMPARE(bytesOf(&got.net, 1), bytesOf(&net, 1));

        DT_DEVICE_PARAM expected {};
        std::memcpy(expected.guid, got.device.guid, sizeof expected.guid);
        DtText::set(expected.ownerGuid, QStringLiteral(DT_OWNER_SERVER_GUID));
        expected.vendor = DT_VENDOR_OWN;
        expected.deviceType = DT_DEVTYPE_IPC;
        DtText::setBytes(expected.serial, DtText::bytes(net.serial));
        DtText::setBytes(expected.name, DtText::bytes(net.name));
        DtText::setBytes(expected.address, DtText::bytes(net.ip));
        expected.port = 8005;
        expected.httpPort = 8005;
        expected.rtspPort = 559;
        expected.channelCount = 9;
        expected.netValue = 82;
        QCOMPARE(DtText::get(got.device.guid).size(), 36);
        QCOMPARE(bytesOf(&got.device, 1), bytesOf(&expected, 1));
    }

    // Texts from the network without a terminator are cut to the record's fields.
    void unterminatedTextsAreCut()
    {
        CDeviceOperation operation;
        SearchReceiver receiver(&operation);
        DT_DEVICE_NET_PARAM net = fullNetRecord(1);
        std::memset(net.serial, 'S', sizeof net.serial);
        std::memset(net.name, 'N', sizeof net.name);
        std::memset(net.ip, 'I', sizeof net.ip);
        std::thread network([&] { deliverResult(&operation, net); });
        network.join();
        QTRY_COMPARE(receiver.results.size(), 1);
        const DT_DEVICE_PARAM &device = receiver.results[0].device;
        QCOMPARE(DtText::get(device.serial), QString(23, QLatin1Char('S')));
        QCOMPARE(DtText::get(device.name), QString(63, QLatin1Char('N')));
        QCOMPARE(DtText::get(device.address), QString(1023, QLatin1Char('I')));
    }

    // Two results and the end, from a network thread: three signals in order; other answer
    // types give nothing.
    void resultsThenTheEnd()
    {
        CDeviceOperation operation;
        SearchReceiver receiver(&operation);
        std::thread network([&] {
            deliverResult(&operation, fullNetRecord(1));
            CDeviceOperation::sdkCallback(0, 3, nullptr, &operation);
            CDeviceOperation::sdkCallback(0, DT_REQ_STORAGE_ADD, nullptr, &operation);
            deliverResult(&operation, fullNetRecord(2));
            deliverEnd(&operation, 2);
        });
        network.join();
        QTRY_COMPARE(receiver.results.size(), 3);
        QTest::qWait(20);
        QCOMPARE(receiver.results.size(), 3);
        QCOMPARE(DtText::get(receiver.results[0].net.ip), QStringLiteral("10.0.0.1"));
        QCOMPARE(DtText::get(receiver.results[1].net.ip), QStringLiteral("10.0.0.2"));
        const SearchReceiver::Result &end = receiver.results[2];
        QCOMPARE(DtText::get(end.device.name), QStringLiteral(DT_SEARCH_END_NAME));
        QCOMPARE(DtText::get(end.net.name), QStringLiteral(DT_SEARCH_END_NAME));
        QCOMPARE(end.device.port, 0);
        QCOMPARE(DtText::get(end.device.address), QString());
    }

    // Several searches report into one object at once: every result arrives once.
    void concurrentSearchesIntoOneObject()
    {
        CDeviceOperation operation;
        SearchReceiver receiver(&operation);
        constexpr int perThread = 500;
        std::vector<std::thread> searches;
        for (int t = 0; t < 2; ++t)
            searches.emplace_back([&operation, t] {
                for (int i = 0; i < perThread; ++i)
                    deliverResult(&operation, fullNetRecord(t * perThread + i));
                deliverEnd(&operation, perThread);
            });
        for (auto &search : searches)
            search.join();
        QTRY_COMPARE_WITH_TIMEOUT(receiver.results.size(), 2 * perThread + 2, 10000);
        QCOMPARE(receiver.ends(), 2);
        QSet<QByteArray> keys;
        for (const auto &result : receiver.results)
            keys.insert(DtText::bytes(result.device.guid));
        QCOMPARE(keys.size(), 2 * perThread + 2);
    }

    // A real LAN search over loopback: one signal per device found, then the end.
    void lanSearchFindsTheDevices()
    {
        qputenv("MARISK_SEARCH_TARGETS", "127.0.0.2,127.0.0.3");
        qputenv("MARISK_SEARCH_PORT", QByteArray::number(m_fx->sim().searchPort()));
        CDeviceOperation operation;
        SearchReceiver receiver(&operation);
        const int search = operation.startSearch(DT_DEVTYPE_IPC, DT_VENDOR_OWN, 0);
        QVERIFY(search >= 0);
        QTRY_COMPARE_WITH_TIMEOUT(receiver.ends(), 1, 10000);
        QCOMPARE(DtSdkCloseSearchDevice(search), 1);
        QTest::qWait(20);
        QCOMPARE(receiver.results.size(), 3);
        QCOMPARE(DtText::get(receiver.results.last().device.name), QStringLiteral(DT_SEARCH_END_NAME));
        QStringList found;
        for (int i = 0; i < 2; ++i) {
            const DT_DEVICE_PARAM &device = receiver.results[i].device;
            QVERIFY(receiver.results[i].onGuiThread);
            found << DtText::get(device.address);
            const int index = DtText::get(device.address) == QLatin1String("127.0.0.2") ? 1 : 2;
            QCOMPARE(device.port, int(m_fx->sim().port(index)));
            QCOMPARE(device.httpPort, device.port);
            QCOMPARE(DtText::get(device.serial), QString::fromLatin1(index == 1 ? "SN-CAM-2" : "SN-CAM-3"));
            QCOMPARE(device.channelCount, 4);
        }
        found.sort();
        QCOMPARE(found, QStringList({QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.3")}));
        QCOMPARE(m_fx->log().count(QStringLiteral("DtSdkOpenSearchDevice: ")), 1);
        qunsetenv("MARISK_SEARCH_TARGETS");
        qunsetenv("MARISK_SEARCH_PORT");
    }

    // ---- device probes against devsim ----

    void testLogin_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<int>("loginAttempts");
        QTest::newRow("unreachable") << QStringLiteral("unreachable") << false << 0;
        QTest::newRow("wrong password") << QStringLiteral("wrong password") << false << 1;
        QTest::newRow("right password") << QStringLiteral("right") << true << 1;
    }
    void testLogin()
    {
        QFETCH(QString, situation);
        QFETCH(bool, succeeds);
        QFETCH(int, loginAttempts);
        DT_DEVICE_PARAM device = m_fx->sim().deviceRecord(1);
        if (situation == QLatin1String("unreachable"))
            device.port = deadPort();
        else if (situation == QLatin1String("wrong password"))
            DtText::set(device.password, QStringLiteral("wrong-cam-pw"));

        CDeviceOperation operation;
        const int result = operation.testLogin(device);
        QCOMPARE(result >= 0, succeeds);
        QCOMPARE(m_fx->sim().loginAttempts(1), loginAttempts);
        // Connect failed: no log-in, log-out or disconnect; otherwise all three, whatever the
        // log-in gave.
        const int made = situation == QLatin1String("unreachable") ? 0 : 1;
        QCOMPARE(m_fx->log().count(QStringLiteral("DtSdkConnectDevice:")), 1);
        QCOMPARE(m_fx->log().count(QStringLiteral("DtSdkLoginDevice: ")), made);
        QCOMPARE(m_fx->log().count(QStringLiteral("DtSdkLogoutDevice: ")), made);
        QCOMPARE(m_fx->log().count(QStringLiteral("DtSdkDisConnectDevice: ")), made);
        QTRY_COMPARE(m_fx->sim().openLinks(1), 0);
    }

    void probeNetParam_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("filled");
        QTest::newRow("unreachable") << QStringLiteral("unreachable") << false;
        QTest::newRow("wrong password") << QStringLiteral("wrong password") << false;
        QTest::newRow("right password") << QStringLiteral("right") << true;
    }
    void probeNetParam()
    {
        QFETCH(QString, situation);
        QFETCH(bool, filled);
        DT_DEVICE_PARAM device = m_fx->sim().deviceRecord(2);
        if (situation == QLatin1String("unreachable"))
            device.port = deadPort();
        else if (situation == QLatin1String("wrong password"))
            DtText::set(device.password, QStringLiteral("wrong-cam-pw"));

        CDeviceOperation operation;
        const DT_DEVICE_NET_PARAM net = operation.probeNetParam(device);
        const DT_DEVICE_NET_PARAM zero {};
        const DT_DEVICE_NET_PARAM reported = m_fx->sim().netParam(2);
        QCOMPARE(bytesOf(&net, 1), filled ? bytesOf(&reported, 1) : bytesOf(&zero, 1));
        QCOMPARE(m_fx->log().count(QStringLiteral("DtSdkGetNetParam: ")), filled ? 1 : 0);
        QTRY_COMPARE(m_fx->sim().openLinks(2), 0);
    }

    // ---- names and duplicates ----

    void isNameUnused_data()
    {
        QTest::addColumn<bool>("channels");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("unused");
        QTest::newRow("channel name among channels") << true << QStringLiteral("Camera 1") << false;
        QTest::newRow("channel of another owner's device") << true << QStringLiteral("Foreign 1") << false;
        QTest::newRow("case differs") << true << QStringLiteral("camera 1") << true;
        QTest::newRow("device name among channels") << true << QStringLiteral("Gate") << true;
        QTest::newRow("device name among devices") << false << QStringLiteral("Gate") << false;
        QTest::newRow("channel name among devices") << false << QStringLiteral("Camera 1") << true;
        QTest::newRow("device of another owner") << false << QStringLiteral("Foreign") << true;
        QTest::newRow("device name, case differs") << false << QStringLiteral("gate") << true;
        QTest::newRow("trailing blank") << false << QStringLiteral("Gate ") << true;
    }
    void isNameUnused()
    {
        QFETCH(bool, channels);
        QFETCH(QString, name);
        QFETCH(bool, unused);
        storeDevice(QStringLiteral("Gate"), QStringLiteral("10.1.1.1"), 80, DT_DEVTYPE_IPC,
                    QStringLiteral("Camera 1"));
        DT_DEVICE_PARAM foreign = deviceRecord(QStringLiteral("Foreign"), QStringLiteral("10.1.1.2"), 80, 1);
        DtText::set(foreign.ownerGuid, QStringLiteral("11111111-2222-3333-4444-555555555555"));
        DT_CHANNEL_PARAM foreignChannel = channelRecord(foreign, 0, QStringLiteral("Foreign 1"));
        QVERIFY(m_fx->db()->SetDeviceParam(DT_REQ_DEVICE_ADD, &foreign, 1, &foreignChannel, 1) >= 0);
        QCOMPARE(CDeviceOperation::isNameUnused(channels, name), unused);
    }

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
        QTest::addColumn<int>("result");
        const QStringList none;
        QTest::newRow("stored, second port") << QStringLiteral("10.1.1.1") << 8000 << none << none << -1;
        QTest::newRow("stored, first port") << QStringLiteral("10.1.1.1") << 80 << none << none << -1;
        QTest::newRow("stored address, other port") << QStringLiteral("10.1.1.1") << 81 << none << none << 0;
        QTest::newRow("pending row") << QStringLiteral("10.2.2.2") << 90 << QStringList {QStringLiteral("10.2.2.2")}
                                     << QStringList {QStringLiteral("90")} << -2;
        QTest::newRow("pending, other index")
            << QStringLiteral("10.2.2.2") << 90
            << QStringList {QStringLiteral("10.9.9.9"), QStringLiteral("10.2.2.2")}
            << QStringList {QStringLiteral("90"), QStringLiteral("91")} << 0;
        QTest::newRow("pending without a port entry")
            << QStringLiteral("10.2.2.2") << 0 << QStringList {QStringLiteral("10.2.2.2")} << none << 0;
        QTest::newRow("pending port not a number reads 0")
            << QStringLiteral("10.2.2.2") << 0 << QStringList {QStringLiteral("10.2.2.2")}
            << QStringList {QStringLiteral("abc")} << -2;
        QTest::newRow("stored before pending")
            << QStringLiteral("10.1.1.1") << 80 << QStringList {QStringLiteral("10.1.1.1")}
            << QStringList {QStringLiteral("80")} << -1;
        QTest::newRow("another owner's device") << QStringLiteral("10.1.1.2") << 80 << none << none << 0;
    }
    void findExistingDevice()
    {
        QFETCH(QString, address);
        QFETCH(int, port);
        QFETCH(QStringList, addresses);
        QFETCH(QStringList, ports);
        QFETCH(int, result);
        storeDevice(QStringLiteral("A80"), QStringLiteral("10.1.1.1"), 80, DT_DEVTYPE_IPC, QStringLiteral("c1"));
        storeDevice(QStringLiteral("A8000"), QStringLiteral("10.1.1.1"), 8000, DT_DEVTYPE_IPC, QStringLiteral("c2"));
        DT_DEVICE_PARAM foreign = deviceRecord(QStringLiteral("Foreign"), QStringLiteral("10.1.1.2"), 80, 0);
        DtText::set(foreign.ownerGuid, QStringLiteral("11111111-2222-3333-4444-555555555555"));
        QVERIFY(m_fx->db()->SetDeviceParam(DT_REQ_DEVICE_ADD, &foreign, 1, nullptr, 0) >= 0);
        pendingAddresses = addresses;
        pendingPorts = ports;
        QCOMPARE(::findExistingDevice(address, port), result);
    }

    void findExistingP2PDevice_data()
    {
        QTest::addColumn<int>("storedType");
        QTest::addColumn<QStringList>("pending");
        QTest::addColumn<int>("result");
        QTest::newRow("P2P camera stored") << int(DT_DEVTYPE_P2P_IPC) << QStringList() << -1;
        QTest::newRow("P2P recorder stored") << int(DT_DEVTYPE_P2P_NVR) << QStringList() << -1;
        QTest::newRow("same serial, not P2P") << int(DT_DEVTYPE_IPC) << QStringList() << 0;
        QTest::newRow("pending in another row")
            << int(DT_DEVTYPE_IPC) << QStringList {QStringLiteral("X"), QStringLiteral("P2P-ID-1")} << -2;
    }
    void findExistingP2PDevice()
    {
        QFETCH(int, storedType);
        QFETCH(QStringList, pending);
        QFETCH(int, result);
        DT_DEVICE_PARAM device = deviceRecord(QStringLiteral("P2P"), QStringLiteral("relay.example"), 80, 0);
        device.deviceType = storedType;
        DtText::set(device.serial, QStringLiteral("P2P-ID-1"));
        QVERIFY(m_fx->db()->SetDeviceParam(DT_REQ_DEVICE_ADD, &device, 1, nullptr, 0) >= 0);
        pendingAddresses = pending;
        QCOMPARE(::findExistingP2PDevice(QStringLiteral("P2P-ID-1")), result);
        // Ids compare exactly.
        pendingAddresses.clear();
        QCOMPARE(::findExistingP2PDevice(QStringLiteral("p2p-id-1")), 0);
    }

private:
    void storeDevice(const QString &name, const QString &address, int port, int type,
                     const QString &channelName)
    {
        DT_DEVICE_PARAM device = deviceRecord(name, address, port, 1);
        device.deviceType = type;
        DT_CHANNEL_PARAM channel = channelRecord(device, 0, channelName);
        QVERIFY(m_fx->db()->SetDeviceParam(DT_REQ_DEVICE_ADD, &device, 1, &channel, 1) >= 0);
    }

    std::unique_ptr<SdkSession> m_sdk;
    std::unique_ptr<ServiceFixture> m_fx;
};

ORVANE_TEST_MAIN(TestDeviceOperationProbes)
#include "tst_cdeviceoperation_probes.moc"
