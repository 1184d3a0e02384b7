// The configuration service's LAN search: results delivered on network threads reach the GUI
// thread as queued signals, converted into device records; a real search over loopback finds the
// devsim devices.

#include "service/cdeviceoperation.h"

#include "brisaro.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "servicefixture.h"
#include "simdevices.h"
#include "testmain.h"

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
    struct Result
    {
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
        results.append({ device, net, QThread::currentThread() == thread() });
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

} // namespace

class TestDeviceOperationSearch : public ServiceTestCase
{
    Q_OBJECT
public:
    TestDeviceOperationSearch()
        : ServiceTestCase(ServiceFixture::twoCameras(), { QStringLiteral("s3cret") })
    {
    }

private slots:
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
        qputenv("MARISK_SEARCH_PORT", QByteArray::number(fx().sim().searchPort()));
        CDeviceOperation operation;
        SearchReceiver receiver(&operation);
        const int search = operation.startSearch(DT_DEVTYPE_IPC, DT_VENDOR_OWN, 0);
        QVERIFY(search >= 0);
        QTRY_COMPARE_WITH_TIMEOUT(receiver.ends(), 1, 10000);
        QCOMPARE(DtSdkCloseSearchDevice(search), 1);
        QTest::qWait(20);
        QCOMPARE(receiver.results.size(), 3);
        QCOMPARE(
            DtText::get(receiver.results.last().device.name), QStringLiteral(DT_SEARCH_END_NAME));
        QStringList found;
        for (int i = 0; i < 2; ++i) {
            const DT_DEVICE_PARAM &device = receiver.results[i].device;
            QVERIFY(receiver.results[i].onGuiThread);
            found << DtText::get(device.address);
            const int index = DtText::get(device.address) == QLatin1String("127.0.0.2") ? 1 : 2;
            QCOMPARE(device.port, int(fx().sim().port(index)));
            QCOMPARE(device.httpPort, device.port);
            QCOMPARE(
                DtText::get(device.serial), QStringLiteral("SN-") + DtText::get(device.address));
            QCOMPARE(device.channelCount, 4);
        }
        found.sort();
        QCOMPARE(found, QStringList({ QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.3") }));
        QCOMPARE(fx().log().count(QStringLiteral("DtSdkOpenSearchDevice: ")), 1);
        qunsetenv("MARISK_SEARCH_TARGETS");
        qunsetenv("MARISK_SEARCH_PORT");
    }

    // A device that speaks both protocols is found once by each protocol's search, under that
    // protocol's code; a device's reply may name an address it does not listen on, and the
    // search reports that claim as it is.
    void bothProtocolsAndClaimedAddresses_data()
    {
        QTest::addColumn<int>("protocol");
        QTest::newRow("own protocol") << int(DT_VENDOR_OWN);
        QTest::newRow("ONVIF") << int(DT_VENDOR_ONVIF);
    }

    void bothProtocolsAndClaimedAddresses()
    {
        QFETCH(int, protocol);
        DevSimDevice both = TestSupport::simulatedCamera("127.0.0.40");
        both.vendor = DT_VENDOR_OWN;
        both.alsoVendor = DT_VENDOR_ONVIF;
        DevSimDevice claiming = TestSupport::simulatedCamera("127.0.0.41");
        claiming.vendor = protocol;
        claiming.claimedAddress = QStringLiteral("239.255.0.10");
        DevSim sim({ both, claiming });
        QVERIFY(sim.start());
        // The ONVIF camera module of the console's table, which the service fixture leaves out.
        if (protocol == DT_VENDOR_ONVIF)
            DtSdkRegisterMariskPlugin(DT_VENDOR_ONVIF, DT_DEVTYPE_IPC, "Umbrel.dll");
        qputenv("MARISK_SEARCH_TARGETS", sim.searchTargets());
        qputenv("MARISK_SEARCH_PORT", QByteArray::number(sim.searchPort()));
        CDeviceOperation operation;
        SearchReceiver receiver(&operation);
        const int search = operation.startSearch(DT_DEVTYPE_IPC, protocol, 0);
        qunsetenv("MARISK_SEARCH_TARGETS");
        qunsetenv("MARISK_SEARCH_PORT");
        QVERIFY(search >= 0);
        QTRY_COMPARE_WITH_TIMEOUT(receiver.ends(), 1, 10000);
        QCOMPARE(DtSdkCloseSearchDevice(search), 1);
        QCOMPARE(receiver.results.size(), 3);
        QMap<QString, int> found; // address -> manufacturer code
        for (int i = 0; i < 2; ++i) {
            const DT_DEVICE_PARAM &device = receiver.results[i].device;
            found.insert(DtText::get(device.address), device.vendor);
        }
        QCOMPARE(found,
            (QMap<QString, int> { { QStringLiteral("127.0.0.40"), protocol },
                { QStringLiteral("239.255.0.10"), protocol } }));
        QCOMPARE(sim.loginAttempts(0) + sim.loginAttempts(1), 0);
    }
};

ORVANE_TEST_MAIN(TestDeviceOperationSearch)
#include "tst_cdeviceoperation_search.moc"
