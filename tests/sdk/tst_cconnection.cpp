// A connection whose handle is closed while its connect still runs, through the SDK's exports
// against the device simulator over loopback.

#include "sdknetworkfixture.h"

#include <QTest>

#include <atomic>
#include <thread>

using namespace SdkNetwork;

class TestCConnection : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(startSdk()); }
    void cleanup() { stopSdk(); }

    // The disconnect finds no context yet and answers -1; the connect then ends the link it
    // made instead of leaving it, with its threads, to a connection nobody can reach.
    void disconnectWhileConnecting()
    {
        DevSim sim({ TestSupport::simulatedCamera("127.0.0.2") });
        QVERIFY(sim.start());
        DT_DEVICE_PARAM record = sim.deviceRecord(0);
        const int earlier = DtSdkConnectDevice(&record, 1);
        QVERIFY(earlier >= 0);
        QCOMPARE(DtSdkDisConnectDevice(earlier), 1);
        QTRY_COMPARE(sim.openLinks(0), 0);

        sim.setAnswerDelay(0, 500); // the greeting waits, and with it the connect
        std::atomic<int> connected { 99 };
        struct Joined : std::thread
        {
            using std::thread::thread;
            ~Joined() { join(); }
        } connecting([&] { connected = DtSdkConnectDevice(&record, 1); });
        QTRY_COMPARE(sim.openLinks(0), 1);
        // Handles are drawn upwards: the connecting one is the first live one after `earlier`.
        int handle = earlier + 1;
        while (!sdk().FindConnection(handle) && handle < earlier + 1000)
            ++handle;
        QCOMPARE(DtSdkDisConnectDevice(handle), -1);
        QTRY_VERIFY(connected.load() != 99);
        QCOMPARE(Marisk_OpenLinks(), 0);
        QTRY_COMPARE(sim.openLinks(0), 0);
        QCOMPARE(connected.load(), -1);
        QCOMPARE(sdk().ConnectionCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestCConnection)
#include "tst_cconnection.moc"
