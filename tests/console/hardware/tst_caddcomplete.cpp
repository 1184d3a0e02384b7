// The wizard's completion page against the real configuration service, the data layer (SQLite, and
// MariaDB where a case says so), devsim as recording server and devices and a scripted service
// control: default channel names, the channel limit, the stored records, the pushes and what the
// page says and does after a database or a server failure; the probes of typed-in devices while the
// page keeps painting, and a page destroyed while they run.

#include "hardware/caddcomplete.h"

#include "dtshared.h"
#include "dttextfield.h"
#include "guistallmeter.h"
#include "hardware/ccheckthreads.h"
#include "hardware/cdevicetable.h"
#include "hardwaretestcase.h"
#include "scriptedservicecontrol.h"
#include "silentpeer.h"
#include "simdevices.h"
#include "testmain.h"

#include <QDialog>
#include <QLabel>
#include <QMap>
#include <QProgressBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cstring>

namespace {

// Devices after the recording server (index 0), by channel count.
enum SimDevice {
    FourChannels = 1,
    TwoChannelsA,
    TwoChannelsB,
    SixteenA,
    SixteenB,
    NoRtspPort,
    OwnRtspPort,
};

QList<DevSimDevice> devices()
{
    // Short time-outs, so a silent device fails within seconds: greeting and answers 2 s each.
    qputenv("MARISK_WAIT_TIMES", "2000,2000,1500");
    const QList<QPair<const char *, int>> cameras { { "127.0.0.2", 4 }, { "127.0.0.3", 2 },
        { "127.0.0.4", 2 }, { "127.0.0.5", 16 }, { "127.0.0.6", 16 } };
    QList<DevSimDevice> list;
    for (const auto &camera : cameras) {
        DevSimDevice device = TestSupport::simulatedCamera(camera.first);
        device.channels = camera.second;
        list.append(device);
    }
    DevSimDevice noRtsp = TestSupport::simulatedCamera("127.0.0.7");
    noRtsp.rtspPort = 0;
    DevSimDevice ownRtsp = TestSupport::simulatedCamera("127.0.0.8");
    ownRtsp.rtspPort = 8554;
    ownRtsp.type = 101; // a DVR
    list << noRtsp << ownRtsp;
    return list;
}

// A typed-in device as a check row hands it on: connected with these codes.
Manual_Device_Info entry(const QString &address, int port, int channels, int model, int protocol,
    const QString &password = QStringLiteral("s3cret"))
{
    Manual_Device_Info info {};
    DtText::set(info.address, address);
    info.port = port;
    DtText::set(info.user, QStringLiteral("admin"));
    DtText::set(info.password, password);
    info.channelCount = channels;
    info.model = model;
    info.protocol = protocol;
    return info;
}

QString labelText(QWidget *page, const QString &part)
{
    for (QLabel *label : page->findChildren<QLabel *>()) {
        if (label->text().contains(part))
            return label->text();
    }
    return QString();
}

QString finalText(QWidget *page)
{
    return labelText(page, QStringLiteral("You have now successfully added"));
}

// True once the page has finished (addFinish sent once), within `timeoutMs`.
bool finishedOnce(QSignalSpy &finished, int timeoutMs = 20000)
{
    return (finished.count() == 1 || finished.wait(timeoutMs)) && finished.count() == 1;
}

} // namespace

class TestAddComplete : public HardwareTestCase
{
    Q_OBJECT
public:
    TestAddComplete()
        : HardwareTestCase(
            devices(), { QStringLiteral("s3cret"), QStringLiteral("device-secret-1") })
    {
    }

private:
    // A scan table holding the devices, each ticked by its default-credential check.
    void fillScanTable(CDeviceTable &table, const QList<int> &simDevices)
    {
        writeDefaultPairs({ { QStringLiteral("admin"), QStringLiteral("s3cret") } });
        for (int device : simDevices) {
            DT_DEVICE_PARAM found = fx().sim().deviceRecord(device);
            CSystemInfo::GetGuid(found.guid, int(sizeof found.guid));
            DtText::set(found.ownerGuid, QStringLiteral(DT_OWNER_SERVER_GUID));
            DtText::set(found.user, QString());
            DtText::set(found.password, QString());
            table.addRow(found, fx().sim().netParam(device));
        }
        QVERIFY(QTest::qWaitFor(
            [&] {
                for (int row = 0; row < table.rowCount(); ++row) {
                    if (!table.isRowChecked(row))
                        return false;
                }
                return true;
            },
            20000));
    }

    // Stores one device whose channels carry these names.
    void storeChannelNames(const QStringList &names)
    {
        if (names.isEmpty())
            return;
        DT_DEVICE_PARAM device = deviceRecord(
            QStringLiteral("Stored"), QStringLiteral("10.0.0.5"), 8000, int(names.size()));
        std::vector<DT_CHANNEL_PARAM> records;
        for (int i = 0; i < names.size(); ++i)
            records.push_back(channelRecord(device, i, names[i]));
        QVERIFY(fx().db()->SetDeviceParam(
                    DT_REQ_DEVICE_ADD, &device, 1, records.data(), int(records.size()))
            >= 0);
    }

    // The stored device at `address`, with its channels by index.
    bool storedAt(
        const QString &address, DT_DEVICE_PARAM &device, QList<DT_CHANNEL_PARAM> &channels)
    {
        for (const DT_DEVICE_PARAM &candidate : fx().devices()) {
            if (DtText::get(candidate.address) == address) {
                device = candidate;
                channels = storedChannels(DtText::get(candidate.guid));
                std::sort(channels.begin(), channels.end(),
                    [](const DT_CHANNEL_PARAM &a, const DT_CHANNEL_PARAM &b) {
                        return a.index < b.index;
                    });
                return true;
            }
        }
        return false;
    }

private slots:
    // Every new channel takes the lowest "Camera %1" free at that moment; found devices are
    // named by their address; every channel record is complete and its key its own.
    void scannedDevicesAndTheirChannels_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QList<int>>("simDevices");
        QTest::addColumn<QStringList>("names"); // per device, comma-separated

        QTest::newRow("gaps are filled first")
            << QStringList { "Camera 1", "Camera 2", "Camera 4" } << QList<int> { FourChannels }
            << QStringList { "Camera 3,Camera 5,Camera 6,Camera 7" };
        QTest::newRow("two devices, nothing stored")
            << QStringList() << QList<int> { TwoChannelsA, TwoChannelsB }
            << QStringList { "Camera 1,Camera 2", "Camera 3,Camera 4" };
        QTest::newRow("names compared exactly")
            << QStringList { "camera 1", "Camera 1 ", "Camera 01" } << QList<int> { TwoChannelsA }
            << QStringList { "Camera 1,Camera 2" };
        QTest::newRow("mariadb: gaps are filled first")
            << QStringList { "Camera 2" } << QList<int> { TwoChannelsA }
            << QStringList { "Camera 1,Camera 3" };
    }
    void scannedDevicesAndTheirChannels()
    {
        QFETCH(QStringList, stored);
        QFETCH(QList<int>, simDevices);
        QFETCH(QStringList, names);
        storeChannelNames(stored);
        CDeviceTable table;
        fillScanTable(table, simDevices);

        ScriptedServiceControl services;
        CAddComplete page;
        QSignalSpy finished(&page, &CAddComplete::addFinish);
        page.addScannedDevices(table);

        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first(), (QList<QVariant> { true, true }));
        QVERIFY(services.controlCalls().isEmpty());
        QSet<QByteArray> keys;
        for (const DT_CHANNEL_PARAM &channel : fx().channels())
            keys.insert(DtText::bytes(channel.key));
        QCOMPARE(keys.size(), int(fx().channels().size()));

        int channelTotal = 0;
        for (int k = 0; k < simDevices.size(); ++k) {
            const QString address = fx().sim().address(simDevices[k]);
            DT_DEVICE_PARAM device {};
            QList<DT_CHANNEL_PARAM> channels;
            QVERIFY2(storedAt(address, device, channels), qPrintable(address));
            QCOMPARE(DtText::get(device.name), address);
            QCOMPARE(DtText::get(device.user), QStringLiteral("admin"));
            QCOMPARE(DtText::get(device.password), QStringLiteral("s3cret"));
            QStringList channelNames;
            for (int l = 0; l < channels.size(); ++l) {
                const DT_CHANNEL_PARAM &channel = channels[l];
                channelNames << DtText::get(channel.name);
                QCOMPARE(channel.index, l);
                QCOMPARE(channel.kind, DT_CHANNEL_KIND_CAMERA);
                QCOMPARE(channel.state.disabled, 0);
                QCOMPARE(channel.state.created, 1);
                QCOMPARE(std::memcmp(channel.state.key, channel.key, sizeof channel.key), 0);
            }
            QCOMPARE(channelNames.join(QLatin1Char(',')), names[k]);
            channelTotal += int(channels.size());
        }
        QCOMPARE(page.devicesAdded(), int(simDevices.size()));
        QCOMPARE(page.channelsAdded(), channelTotal);
        QVERIFY(finalText(&page).contains(QStringLiteral("added %1 device(s) %2 channel(s)")
                                              .arg(simDevices.size())
                                              .arg(channelTotal)));
        QVERIFY(!labelText(&page, QStringLiteral("Your devices are ready to use")).isEmpty());
        QVERIFY(page.findChild<QProgressBar *>()->isHidden());

        // The recording server was told of the devices and their storage.
        QCOMPARE(fx().sim().pushes(0, DT_REQ_DEVICE_ADD).size(), 1);
        QCOMPARE(fx().sim().pushes(0, DT_REQ_DEVICE_ADD).first().count, int(simDevices.size()));
        QCOMPARE(fx().sim().pushes(0, DT_REQ_STORAGE_ADD).size(), 1);
        QCOMPARE(fx().sim().pushes(0, DT_REQ_STORAGE_ADD).first().count, channelTotal);
    }

    // The system never holds more than 256 channels: a device cut off keeps its channel count,
    // later rows are not taken, and with the system full the scan way writes nothing at all.
    void channelLimit_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QList<int>>("simDevices");
        QTest::addColumn<int>("devicesWritten");
        QTest::addColumn<int>("channelsWritten");

        QTest::newRow("cut in the middle of a device")
            << 250 << QList<int> { SixteenA, SixteenB } << 1 << 6;
        QTest::newRow("exactly full") << 240 << QList<int> { SixteenA, SixteenB } << 1 << 16;
        QTest::newRow("already full") << 256 << QList<int> { TwoChannelsA } << 0 << 0;
    }
    void channelLimit()
    {
        QFETCH(int, stored);
        QFETCH(QList<int>, simDevices);
        QFETCH(int, devicesWritten);
        QFETCH(int, channelsWritten);
        storeDevice(QStringLiteral("Stored"), stored);
        CDeviceTable table;
        fillScanTable(table, simDevices);
        const int pushesBefore = fx().sim().pushCount(0);
        fx().log().clear();

        ScriptedServiceControl services;
        CAddComplete page;
        QSignalSpy finished(&page, &CAddComplete::addFinish);
        page.addScannedDevices(table);

        QCOMPARE(finished.count(), 1);
        QCOMPARE(int(fx().devices().size()), 1 + devicesWritten);
        QCOMPARE(int(fx().channels().size()), stored + channelsWritten);
        if (devicesWritten > 0) {
            DT_DEVICE_PARAM device {};
            QList<DT_CHANNEL_PARAM> channels;
            QVERIFY(storedAt(fx().sim().address(simDevices.first()), device, channels));
            QCOMPARE(device.channelCount, 16);
            QCOMPARE(int(channels.size()), channelsWritten);
            QCOMPARE(channels.last().index, channelsWritten - 1);
        } else {
            // Nothing to add: the service was not called at all.
            QCOMPARE(fx().sim().pushCount(0), pushesBefore);
            QCOMPARE(fx().log().count(QStringLiteral("DtSdkConnectServer:")), 0);
        }
        QVERIFY(finalText(&page).contains(
            QStringLiteral("added %1 device(s) %2 channel(s) to your system. Maximum 256 channels")
                .arg(devicesWritten)
                .arg(channelsWritten)));
    }

    // Typed-in devices: P2P rows first, stored under their serial at the relay host with no
    // ports; address rows named by their address, with the RTSP port and serial the device
    // reports (554 and none when it cannot be asked).
    void enteredDevices_data()
    {
        QTest::addColumn<QString>("name"); // the stored device's name
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QList<int>>("ports"); // connect, HTTP, RTSP
        QTest::addColumn<QList<int>>("codes"); // protocol, device type
        QTest::addColumn<QStringList>("channels");

        QTest::newRow("P2P camera") << "P2PCAM0001"
                                    << "127.0.0.1"
                                    << "P2PCAM0001" << QList<int> { 0, 0, 0 }
                                    << QList<int> { 13, 108 } << QStringList { "Camera 1" };
        QTest::newRow("P2P recorder")
            << "P2PNVR0002"
            << "127.0.0.1"
            << "P2PNVR0002" << QList<int> { 0, 0, 0 } << QList<int> { 13, 110 }
            << QStringList { "Camera 2", "Camera 3" };
        QTest::newRow("probe gives no RTSP port")
            << "127.0.0.7"
            << "127.0.0.7"
            << "SN-127.0.0.7" << QList<int> { -1, -1, 554 } << QList<int> { 13, 201 }
            << QStringList { "Camera 4" };
        QTest::newRow("probe gives its RTSP port")
            << "127.0.0.8"
            << "127.0.0.8"
            << "SN-127.0.0.8" << QList<int> { -1, -1, 8554 } << QList<int> { 13, 101 }
            << QStringList { "Camera 5", "Camera 6" };
        QTest::newRow("probe fails") << "127.0.0.9"
                                     << "127.0.0.9"
                                     << "" << QList<int> { 1, 1, 554 } << QList<int> { 13, 201 }
                                     << QStringList { "Camera 7" };
    }
    void enteredDevices()
    {
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(QString, serial);
        QFETCH(QList<int>, ports);
        QFETCH(QList<int>, codes);
        QFETCH(QStringList, channels);
        const QList<Manual_Device_Info> p2p { entry(QStringLiteral("P2PCAM0001"), 0, 1, 108, 13),
            entry(QStringLiteral("P2PNVR0002"), 0, 2, 110, 13) };
        const QList<Manual_Device_Info> addressed {
            entry(QStringLiteral("127.0.0.7"), fx().sim().port(NoRtspPort), 1, 201, 13),
            entry(QStringLiteral("127.0.0.8"), fx().sim().port(OwnRtspPort), 2, 101, 13),
            // Nothing listens there.
            entry(QStringLiteral("127.0.0.9"), 1, 1, 201, 13),
        };
        ScriptedServiceControl services;
        CAddComplete page;
        QSignalSpy finished(&page, &CAddComplete::addFinish);
        page.addEnteredDevices(p2p, addressed, QStringLiteral("127.0.0.1"));
        QVERIFY(finishedOnce(finished));
        QCOMPARE(page.devicesAdded(), 5);
        QCOMPARE(page.channelsAdded(), 7);

        const QList<DT_DEVICE_PARAM> stored = fx().devices();
        const auto found = std::find_if(stored.begin(), stored.end(),
            [&](const DT_DEVICE_PARAM &d) { return DtText::get(d.name) == name; });
        QVERIFY(found != stored.end());
        const DT_DEVICE_PARAM device = *found;
        if (ports[0] < 0) {
            // The entered port, for connecting and for the web page.
            const int port
                = fx().sim().port(address == QLatin1String("127.0.0.7") ? NoRtspPort : OwnRtspPort);
            ports[0] = ports[1] = port;
        }
        QCOMPARE(DtText::get(device.address), address);
        QCOMPARE(DtText::get(device.serial), serial);
        QCOMPARE(DtText::get(device.ownerGuid), QStringLiteral(DT_OWNER_SERVER_GUID));
        QCOMPARE((QList<int> { device.port, device.httpPort, device.rtspPort }), ports);
        QCOMPARE((QList<int> { device.vendor, device.deviceType }), codes);
        QCOMPARE(DtText::get(device.user), QStringLiteral("admin"));
        QCOMPARE(DtText::get(device.password), QStringLiteral("s3cret"));
        QCOMPARE(device.channelCount, int(channels.size()));
        QStringList names;
        for (const DT_CHANNEL_PARAM &channel : storedChannels(DtText::get(device.guid)))
            names << DtText::get(channel.name);
        names.sort();
        QCOMPARE(names, channels);
    }

    // A host name longer than the name field is stored whole as the address, and its first 63
    // bytes, cut before a character that would not fit, name the device.
    void longHostNameNamesTheDevice()
    {
        const QString host = QStringLiteral("kameras-%1.example").arg(QString(60, QChar(0x00e4)));
        ScriptedServiceControl services;
        CAddComplete page;
        QSignalSpy finished(&page, &CAddComplete::addFinish);
        page.addEnteredDevices({}, { entry(host, 1, 1, 201, 13) }, QStringLiteral("127.0.0.1"));
        QVERIFY(finishedOnce(finished));
        QCOMPARE(int(fx().devices().size()), 1);
        const DT_DEVICE_PARAM device = fx().devices().first();
        QCOMPARE(DtText::get(device.address), host);
        const QByteArray name = DtText::bytes(device.name);
        QVERIFY(name.size() <= 63);
        QVERIFY(host.toUtf8().startsWith(name));
        QCOMPARE(DtText::get(device.name), QString::fromUtf8(name)); // no broken character
        QCOMPARE(name.size(), 62); // "kameras-" and 27 two-byte characters
    }

    // An address row whose device stays silent, beside one that answers: the page keeps painting
    // (no gap of its event loop over 100 ms) while the probes run, then stores both, the silent
    // one with RTSP port 554 and no serial, as after any failed probe.
    void probesOfASilentDevice()
    {
        TestSupport::SilentPeer peer("127.0.0.10");
        QVERIFY(peer.isListening());
        ScriptedServiceControl services;
        CAddComplete page;
        page.show();
        QSignalSpy finished(&page, &CAddComplete::addFinish);
        TestSupport::GuiStallMeter meter;
        meter.start();
        page.addEnteredDevices({},
            { entry(QStringLiteral("127.0.0.10"), peer.port(), 1, 201, 13),
                entry(QStringLiteral("127.0.0.8"), fx().sim().port(OwnRtspPort), 2, 101, 13) },
            QStringLiteral("127.0.0.1"));
        QVERIFY(page.isWorking());
        QVERIFY(finalText(&page).isEmpty());
        QVERIFY(finishedOnce(finished));
        meter.stop();
        QVERIFY2(meter.longestGapMs() <= TestSupport::MaxGuiStallMs,
            qPrintable(QString::number(meter.longestGapMs())));
        QVERIFY(!page.isWorking());
        QCOMPARE(peer.acceptedCount(), 1);
        QTRY_COMPARE(peer.openCount(), 0);
        QVERIFY(finalText(&page).contains(QStringLiteral("added 2 device(s) 3 channel(s)")));
        QMap<QString, DT_DEVICE_PARAM> byName;
        for (const DT_DEVICE_PARAM &device : fx().devices())
            byName.insert(DtText::get(device.name), device);
        QCOMPARE(byName.size(), 2);
        QCOMPARE(byName.value(QStringLiteral("127.0.0.10")).rtspPort, 554);
        QCOMPARE(DtText::get(byName.value(QStringLiteral("127.0.0.10")).serial), QString());
        QCOMPARE(byName.value(QStringLiteral("127.0.0.8")).rtspPort, 8554);
        QCOMPARE(DtText::get(byName.value(QStringLiteral("127.0.0.8")).serial),
            QStringLiteral("SN-127.0.0.8"));
    }

    // The page destroyed while a probe waits on a silent device: nothing is written, no further
    // device is probed, and the probe's connection is closed.
    void destroyedWhileProbing()
    {
        TestSupport::SilentPeer peer("127.0.0.10");
        QVERIFY(peer.isListening());
        const int pushesBefore = fx().sim().pushCount(0);
        {
            ScriptedServiceControl services;
            CAddComplete page;
            page.addEnteredDevices({},
                { entry(QStringLiteral("127.0.0.10"), peer.port(), 1, 201, 13),
                    entry(QStringLiteral("127.0.0.8"), fx().sim().port(OwnRtspPort), 2, 101, 13) },
                QStringLiteral("127.0.0.1"));
            QVERIFY(peer.waitForAccepted(1, 10000));
        }
        QTRY_COMPARE_WITH_TIMEOUT(CCheckThreads::liveCount(), 0, 20000);
        QTRY_COMPARE(peer.openCount(), 0);
        QTest::qWait(100);
        QCOMPARE(fx().sim().linksOpened(OwnRtspPort), 0);
        QVERIFY(fx().devices().isEmpty());
        QCOMPARE(fx().sim().pushCount(0), pushesBefore);
        QVERIFY(responder().seen().isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // With the system full the manual way still calls the service, with nothing to add: nothing
    // is stored and the server gets empty sets.
    void enteredWithTheSystemFull()
    {
        storeDevice(QStringLiteral("Stored"), 256);
        const int pushesBefore = fx().sim().pushCount(0);
        ScriptedServiceControl services;
        CAddComplete page;
        QSignalSpy finished(&page, &CAddComplete::addFinish);
        page.addEnteredDevices({ entry(QStringLiteral("P2PCAM0001"), 0, 1, 108, 13) },
            { entry(QStringLiteral("127.0.0.7"), fx().sim().port(NoRtspPort), 1, 201, 13) },
            QStringLiteral("127.0.0.1"));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(int(fx().devices().size()), 1);
        QCOMPARE(int(fx().channels().size()), 256);
        QCOMPARE(fx().sim().pushCount(0), pushesBefore + 2);
        QCOMPARE(fx().sim().pushes(0, DT_REQ_DEVICE_ADD).last().count, 0);
        QVERIFY(finalText(&page).contains(QStringLiteral("added 0 device(s) 0 channel(s)")));
        QVERIFY(services.controlCalls().isEmpty());
    }

    // A failed write stores nothing and says so; a server that was not told is restarted (started
    // again only after a stop that worked). The page finishes once in every case, and is working
    // while its box is up, also when the box comes from the end of typed-in devices' probes.
    void failures_data()
    {
        QTest::addColumn<bool>("entered"); // typed-in devices, probed on a thread, not scanned
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("stopWorks");
        QTest::addColumn<QString>("box"); // empty: none
        QTest::addColumn<QList<QByteArray>>("serviceCalls");
        QTest::addColumn<int>("devicesShown");

        const QList<QByteArray> restart { "stop Orvane_Server", "start Orvane_Server" };
        QTest::newRow("database") << false << "channels" << true
                                  << "Database error, add a device failure!" << QList<QByteArray>()
                                  << 0;
        QTest::newRow("server down")
            << false << "no server" << true << "Server error, restart the server!" << restart << 2;
        QTest::newRow("server down, stop fails")
            << false << "no server" << false << "Server error, restart the server!"
            << QList<QByteArray> { "stop Orvane_Server" } << 2;
        QTest::newRow("server refuses the account")
            << false << "password" << true << "Server error, restart the server!" << restart << 2;
        QTest::newRow("typed-in: server down")
            << true << "no server" << true << "Server error, restart the server!" << restart << 2;
        QTest::newRow("typed-in: database")
            << true << "channels" << true << "Database error, add a device failure!"
            << QList<QByteArray>() << 0;
        QTest::newRow("mariadb: database")
            << false << "devices" << true << "Database error, add a device failure!"
            << QList<QByteArray>() << 0;
        QTest::newRow("mariadb: server down")
            << false << "no server" << true << "Server error, restart the server!" << restart << 2;
    }
    void failures()
    {
        QFETCH(bool, entered);
        QFETCH(QString, failure);
        QFETCH(bool, stopWorks);
        QFETCH(QString, box);
        QFETCH(QList<QByteArray>, serviceCalls);
        QFETCH(int, devicesShown);
        fx().addUsers(2);
        CDeviceTable table;
        if (!entered)
            fillScanTable(table, { TwoChannelsA, TwoChannelsB });
        const QStringList before = fx().everything();
        if (!fx().cutServer(failure))
            QVERIFY(fx().failWrites(failure, QStringLiteral("INSERT")));

        ScriptedServiceControl services;
        services.stopWorks = stopWorks;
        CAddComplete page;
        bool workingUnderTheBox = false;
        responder().handleWith([&](QWidget *modal) {
            workingUnderTheBox = page.isWorking();
            static_cast<QDialog *>(modal)->accept();
        });
        QSignalSpy finished(&page, &CAddComplete::addFinish);
        if (entered) {
            page.addEnteredDevices({},
                { entry(QStringLiteral("127.0.0.3"), fx().sim().port(TwoChannelsA), 2, 201, 13),
                    entry(QStringLiteral("127.0.0.4"), fx().sim().port(TwoChannelsB), 2, 201, 13) },
                QStringLiteral("127.0.0.1"));
        } else {
            page.addScannedDevices(table);
        }

        if (!entered)
            QCOMPARE(finished.count(), 1);
        QVERIFY(finishedOnce(finished));
        QVERIFY(!page.isWorking());
        QVERIFY(workingUnderTheBox);
        QCOMPARE(responder().seen().size(), 1);
        QCOMPARE(responder().seen().first().text, box);
        QCOMPARE(responder().seen().first().caption, QStringLiteral("Quillmar"));
        QCOMPARE(services.controlCalls(), serviceCalls);
        QVERIFY(finalText(&page).contains(QStringLiteral("added %1 device(s) %2 channel(s)")
                                              .arg(devicesShown)
                                              .arg(2 * devicesShown)));
        if (devicesShown == 0) {
            QCOMPARE(fx().everything(), before);
        } else {
            QCOMPARE(int(fx().devices().size()), 2);
            QCOMPARE(int(fx().storage().size()), 4);
            QCOMPARE(int(fx().rights().size()), 4 * int(fx().users().size()));
        }
    }
};

ORVANE_TEST_MAIN(TestAddComplete)
#include "tst_caddcomplete.moc"
