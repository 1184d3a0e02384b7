// The connection check of a typed-in device against simulated devices through the console's own
// SDK start: the candidates a driver tries (seen as the devices' greetings), the device type it
// finds, P2P entries through the relay host, the stop flag before and during an attempt, and
// that the check leaves no link and no thread behind and logs no user name or password.

#include "hardware/cconnetthread.h"

#include "dttextfield.h"
#include "hardware/ccheckthreads.h"
#include "hardwaretestcase.h"
#include "simdevices.h"
#include "testmain.h"

#include <QSignalSpy>

namespace {

using Greetings = QList<QPair<int, int>>;

const QByteArray User = "check-user-51";
const QByteArray Password = "check-pass-73";

// Devices after the recording server (index 0).
enum SimDevice { Dvr = 1, OnvifCamera, P2PCamera, P2PRecorder };

const QByteArray CameraSerial = "P2P-CAM-0001";
const QByteArray RecorderSerial = "P2P-NVR-0002";

DevSimDevice device(const char *address, int vendor, int type, const QByteArray &serial = {})
{
    DevSimDevice d = TestSupport::simulatedCamera(address);
    d.vendor = vendor;
    d.type = type;
    if (!serial.isEmpty())
        d.serial = serial;
    d.user = User;
    d.password = Password;
    return d;
}

QList<DevSimDevice> devices()
{
    return { device("127.0.0.2", 13, 101), device("127.0.0.3", 14, 201),
        device("127.0.0.4", 13, 108, CameraSerial), device("127.0.0.5", 13, 110, RecorderSerial) };
}

// Every candidate of "Auto-detect", in the order they are tried: (protocol, device type).
const Greetings AllCandidates { { 13, 201 }, { 13, 101 }, { 13, 102 }, { 13, 106 }, { 13, 208 },
    { 14, 201 } };

// A P2P entry naming a serial no simulated device has.
constexpr int UnknownSerial = -1;

// A check as a row starts one (no parent, deleted by its own finished()), with its signals
// recorded from before it starts.
struct Check
{
    explicit Check(const Manual_Device_Info &entry)
        : thread(new CConnetThread(entry))
        , states(thread, &CConnetThread::connectState)
        , types(thread, &CConnetThread::deviceTpye)
        , destroyed(thread, &QObject::destroyed)
    {
        QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    }
    // Until the thread has deleted itself and no check is registered any more.
    bool waitGone()
    {
        return (!destroyed.isEmpty() || destroyed.wait(15000)) && CCheckThreads::liveCount() == 0;
    }
    QList<int> stateList() const
    {
        QList<int> values;
        for (const QList<QVariant> &call : states)
            values.append(call.first().toInt());
        return values;
    }

    CConnetThread *thread;
    QSignalSpy states;
    QSignalSpy types;
    QSignalSpy destroyed;
};

} // namespace

class TestConnetThread : public HardwareTestCase
{
    Q_OBJECT
public:
    TestConnetThread()
        : HardwareTestCase(devices(), { QString::fromUtf8(User), QString::fromUtf8(Password) })
    {
    }

private:
    // An entry of a simulated device: by its address and port, or (`p2p`) by its serial.
    Manual_Device_Info entryFor(int device, bool p2p, int driver, const QByteArray &password)
    {
        Manual_Device_Info entry {};
        if (device == UnknownSerial) {
            DtText::setBytes(entry.address, QByteArrayLiteral("P2P-NONE-9999"));
        } else if (p2p) {
            DtText::setBytes(entry.address, fx().sim().deviceRecord(device).serial);
        } else {
            DtText::set(entry.address, fx().sim().address(device));
            entry.port = fx().sim().port(device);
        }
        DtText::setBytes(entry.user, User);
        DtText::setBytes(entry.password, password);
        entry.driverIndex = driver;
        entry.channelCount = 4;
        return entry;
    }

private slots:
    void init()
    {
        HardwareTestCase::init();
        // The relay of the simulated P2P devices; the relay host is the shipped default.
        qputenv("MARISK_RELAY_PORT", QByteArray::number(fx().sim().relayPort()));
    }

    void check_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<bool>("p2p");
        QTest::addColumn<int>("driver");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<int>("state");
        QTest::addColumn<QList<QVariant>>("type"); // (model, protocol) after 1003
        QTest::addColumn<int>("attempts");
        QTest::addColumn<Greetings>("greetings"); // of `device`; no other device sees any

        const QList<QVariant> none;
        QTest::newRow("DVR by Auto-detect")
            << int(Dvr) << false << 0 << Password << 1003 << QList<QVariant> { 101, 13 } << 2
            << AllCandidates.mid(0, 2);
        QTest::newRow("ONVIF-only camera by Auto-detect")
            << int(OnvifCamera) << false << 0 << Password << 1003 << QList<QVariant> { 201, 14 }
            << 6 << AllCandidates;
        QTest::newRow("DVR by its driver")
            << int(Dvr) << false << 3 << Password << 1003 << QList<QVariant> { 101, 13 } << 1
            << Greetings { { 13, 101 } };
        QTest::newRow("ONVIF driver")
            << int(OnvifCamera) << false << 1 << Password << 1003 << QList<QVariant> { 201, 14 }
            << 1 << Greetings { { 14, 201 } };
        QTest::newRow("DVR taken for a camera")
            << int(Dvr) << false << 2 << Password << 1002 << none << 1 << Greetings { { 13, 201 } };
        QTest::newRow("wrong password")
            << int(Dvr) << false << 0 << QByteArray("wrong") << 1002 << none << 6 << AllCandidates;
        QTest::newRow("driver outside the list")
            << int(Dvr) << false << 7 << Password << 1002 << none << 0 << Greetings {};
        QTest::newRow("P2P camera")
            << int(P2PCamera) << true << 0 << Password << 1003 << QList<QVariant> { 108, 13 } << 1
            << Greetings { { 13, 108 } };
        QTest::newRow("P2P recorder")
            << int(P2PRecorder) << true << 1 << Password << 1003 << QList<QVariant> { 110, 13 } << 1
            << Greetings { { 13, 110 } };
        // Port 0 makes it P2P whatever the driver: index 3 is a DVR of an addressed entry.
        QTest::newRow("P2P with an address driver")
            << int(P2PRecorder) << true << 3 << Password << 1003 << QList<QVariant> { 110, 13 } << 1
            << Greetings { { 13, 110 } };
        QTest::newRow("P2P camera taken for a recorder")
            << int(P2PCamera) << true << 1 << Password << 1002 << none << 1
            << Greetings { { 13, 110 } };
        QTest::newRow("P2P wrong password") << int(P2PCamera) << true << 0 << QByteArray("wrong")
                                            << 1002 << none << 1 << Greetings { { 13, 108 } };
        QTest::newRow("unknown serial")
            << UnknownSerial << true << 0 << Password << 1002 << none << 1 << Greetings {};
    }

    // One run: the candidates tried in order, one state, and the codes of the one that logged in;
    // every attempt disconnected again; the log names the device, never who logs in to it.
    void check()
    {
        QFETCH(int, device);
        QFETCH(bool, p2p);
        QFETCH(int, driver);
        QFETCH(QByteArray, password);
        QFETCH(int, state);
        QFETCH(QList<QVariant>, type);
        QFETCH(int, attempts);
        QFETCH(Greetings, greetings);
        const Manual_Device_Info entry = entryFor(device, p2p, driver, password);
        Check check(entry);
        check.thread->start();
        QVERIFY(check.waitGone());

        QCOMPARE(check.stateList(), QList<int> { state });
        QCOMPARE(check.types.size(), type.isEmpty() ? 0 : 1);
        if (!type.isEmpty())
            QCOMPARE(check.types.first(), type);
        for (int i = 1; i < fx().sim().deviceCount(); ++i) {
            QCOMPARE(fx().sim().greetings(i), i == device ? greetings : Greetings {});
            QTRY_COMPARE(fx().sim().openLinks(i), 0);
            QCOMPARE(fx().sim().linksOpened(i), int(fx().sim().greetings(i).size()));
        }
        const QString label = p2p ? QStringLiteral("ADD P2P ") : QStringLiteral("ADD DEVICE ");
        QCOMPARE(fx().log().count(label + DtText::get(entry.address)), attempts);
        QCOMPARE(fx().log().count(QStringLiteral("DtSdkConnectDevice")), attempts);
    }

    void relayHost_data()
    {
        QTest::addColumn<QString>("host"); // /P2P/HOST of TarvexConfig.ini
        QTest::addColumn<int>("state");
        QTest::newRow("shipped default") << QString() << 1003;
        QTest::newRow("named relay") << QStringLiteral("127.0.0.1") << 1003;
        QTest::newRow("a host with no relay") << QStringLiteral("127.0.0.9") << 1002;
    }

    // A P2P check goes to the relay host the console's setting names, and nowhere else.
    void relayHost()
    {
        QFETCH(QString, host);
        QFETCH(int, state);
        if (!host.isEmpty())
            fx().setConfig(QStringLiteral("P2P/HOST"), host);
        Check check(entryFor(P2PCamera, true, 0, Password));
        check.thread->start();
        QVERIFY(check.waitGone());
        QCOMPARE(check.stateList(), QList<int> { state });
        QCOMPARE(fx().sim().greetings(P2PCamera).size(), state == 1003 ? 1 : 0);
    }

    void stopBeforeStart_data()
    {
        QTest::addColumn<bool>("p2p");
        QTest::newRow("address") << false;
        QTest::newRow("P2P") << true;
    }

    // Stopped before it began: 1001 and not one SDK call.
    void stopBeforeStart()
    {
        QFETCH(bool, p2p);
        Check check(entryFor(p2p ? P2PCamera : Dvr, p2p, 0, Password));
        check.thread->stop();
        check.thread->start();
        QVERIFY(check.waitGone());
        QCOMPARE(check.stateList(), QList<int> { 1001 });
        QCOMPARE(check.types.size(), 0);
        for (int i = 1; i < fx().sim().deviceCount(); ++i)
            QCOMPARE(fx().sim().linksOpened(i), 0);
    }

    void stopDuringAttempt_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<bool>("p2p");
        QTest::addColumn<int>("driver");
        QTest::addColumn<int>("state");
        QTest::newRow("logs in") << int(Dvr) << false << 3 << 1003;
        QTest::newRow("refused, candidates left") << int(Dvr) << false << 0 << 1001;
        QTest::newRow("refused, last candidate") << int(Dvr) << false << 2 << 1002;
        QTest::newRow("refused, P2P") << int(P2PCamera) << true << 1 << 1002;
    }

    // "Stop" while an attempt is under way: the attempt completes, and only the check before the
    // next candidate sees the flag.
    void stopDuringAttempt()
    {
        QFETCH(int, device);
        QFETCH(bool, p2p);
        QFETCH(int, driver);
        QFETCH(int, state);
        fx().sim().setAnswerDelay(device, 300);
        Check check(entryFor(device, p2p, driver, Password));
        check.thread->start();
        QTRY_VERIFY_WITH_TIMEOUT(!fx().sim().greetings(device).isEmpty(), 10000);
        check.thread->stop();
        QVERIFY(check.waitGone());
        QCOMPARE(check.stateList(), QList<int> { state });
        QCOMPARE(check.types.size(), state == 1003 ? 1 : 0);
        QCOMPARE(fx().sim().loginAttempts(device), 1);
        QCOMPARE(fx().sim().greetings(device).size(), 1);
    }
};

ORVANE_TEST_MAIN(TestConnetThread)
#include "tst_cconnetthread.moc"
