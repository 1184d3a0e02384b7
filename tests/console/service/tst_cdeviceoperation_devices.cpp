// The configuration service's device and storage operations end to end: the data layer on
// SQLite, devsim as the recording server, the real SDK and network layer in between.

#include "service/cdeviceoperation.h"

#include "cpasswordsettings.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "orvanepaths.h"
#include "servicefixture.h"
#include "testmain.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTest>

#include <cstring>
#include <memory>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// Once the region is poisoned, AddressSanitizer reports an access to it from instrumented code
// until it is unpoisoned.
#define POISON_MEMORY(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define UNPOISON_MEMORY(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
// Without AddressSanitizer both macros do nothing but use their arguments, so the callers need no
// condition of their own.
#define POISON_MEMORY(address, size) ((void)(address), (void)(size))
#define UNPOISON_MEMORY(address, size) ((void)(address), (void)(size))
#endif

namespace {

// A port nobody listens on (taken and given back at once).
int deadPort()
{
    // Listening without naming a port lets the system pick a free one; the number is read before
    // the probe closes at the end of the function.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// The storage record a new channel must get, written out field by field.
DT_STORAGE_INFO expectedStorage(const DT_CHANNEL_PARAM &channel)
{
    // Fields that are not set below stay zero, and addDeviceWritesAndPushes compares the whole
    // record as bytes, so a new default in the service has to be added here too.
    DT_STORAGE_INFO s {};
    std::memcpy(s.channelGuid, channel.key, sizeof s.channelGuid);
    DtText::set(s.recordPath, Orvane::dataRoot() + QStringLiteral("/Orvane/Record"));
    // This field and archivePathNonUnc hold these fixed words themselves, not a path built from
    // the data root.
    DtText::set(s.recordPathNonUnc, QStringLiteral("DatabasePathNonUNC"));
    DtText::set(s.archivePath, Orvane::dataRoot() + QStringLiteral("/Orvane/Archives"));
    DtText::set(s.archivePathNonUnc, QStringLiteral("archivePathNonUNC"));
    s.reservedValues1[0] = s.reservedValues1[1] = s.reservedValues1[2] = 10;
    // 7200 minutes are five days. modifyOperations uses the same number to recognise a record that
    // was not changed.
    s.retentionMinutes = 7200;
    s.recordMode = 1;
    s.preRecord = 1;
    s.postRecord = 1;
    s.preRecordSeconds = 3;
    s.postRecordSeconds = 3;
    for (int &value : s.reservedValues2)
        value = 10;
    s.reservedFlag1 = 1;
    s.reservedFlag2 = 1;
    s.reservedValue3 = 300;
    s.recordStream = 0;
    return s;
}

// The two lists go to the service as plain arrays with counts. The channels of all devices lie in
// one list, device by device: with two channels each, channel c of device d is at index d * 2 + c,
// so channels[3] is the second channel of the second device.
struct NewDevices
{
    QList<DT_DEVICE_PARAM> devices;
    QList<DT_CHANNEL_PARAM> channels;
};

// makeDevices(2, 2) gives the devices Cam-0 and Cam-1 with the channels "Cam 0.0", "Cam 0.1", "Cam
// 1.0" and "Cam 1.1". The address depends on the device's number alone, so two sets with different
// prefixes repeat it; a case that must tell its sets apart does so by name or key.
NewDevices makeDevices(
    int deviceCount, int channelsEach, const QString &prefix = QStringLiteral("Cam"))
{
    NewDevices made;
    for (int d = 0; d < deviceCount; ++d) {
        made.devices.append(deviceRecord(QStringLiteral("%1-%2").arg(prefix).arg(d),
            QStringLiteral("192.168.7.%1").arg(10 + d), 80, channelsEach));
        // The device is appended first because each channel record is built from the device it
        // belongs to, here the last one in the list.
        for (int c = 0; c < channelsEach; ++c)
            made.channels.append(channelRecord(
                made.devices.last(), c, QStringLiteral("%1 %2.%3").arg(prefix).arg(d).arg(c)));
    }
    return made;
}

bool allFlagsSet(const DT_USER_CHANNEL_RIGHTS &rights)
{
    // The flags are read as 19 bytes in a row from cameraAccess on. This holds as long as they are
    // one byte each and follow one another; a flag added to the record needs the count changed, or
    // it goes unchecked.
    const auto *flags = reinterpret_cast<const unsigned char *>(&rights.cameraAccess);
    for (int i = 0; i < 19; ++i) {
        // The value must be exactly 1; another non-zero byte counts as not set.
        if (flags[i] != 1)
            return false;
    }
    return true;
}

// Taking the field as a reference to an array of 48 ties this to the key fields of the records: a
// pointer or a field of another size does not compile.
QByteArray keyOf(const char (&field)[48])
{
    return DtText::bytes(field);
}

} // namespace

// Most cases take the same path: an operation object of its own stores what must exist beforehand,
// the fixture then breaks a table, the server or the link, and a second object runs the operation
// under test. The outcome is read in three places: the database, the pushes the simulated server
// recorded, and the SDK's log lines, which show how far the operation got. The results are 0 for
// done, -1 when the database part failed and nothing was sent, and -2 when the database holds the
// change but the server did not get it.
class TestDeviceOperationDevices : public ServiceTestCase
{
    Q_OBJECT
public:
    // No devices are simulated besides the recording server. The texts are passwords the cases put
    // into play; the frame searches the log for them after each case, so a case that brings a new
    // password has to list it here.
    TestDeviceOperationDevices()
        : ServiceTestCase({},
            { QStringLiteral("device-secret-1"), QStringLiteral("wrong-server-pw"),
                QStringLiteral("config-server-pw") })
    {
    }

private slots:
    // ---- the server connection ----

    // The ports come from the server records, the last record winning.
    void lastServerRecordGivesThePort_data()
    {
        QTest::addColumn<bool>("simulatorLast");
        QTest::addColumn<bool>("connects");
        QTest::newRow("simulator's port last") << true << true;
        // With the simulator's port in the first record the connection must fail: this shows that
        // an earlier record is not tried when the last one leads nowhere.
        QTest::newRow("simulator's port first") << false << false;
    }
    void lastServerRecordGivesThePort()
    {
        QFETCH(bool, simulatorLast);
        QFETCH(bool, connects);
        const int simulator = fx().sim().port(0);
        const int nobody = deadPort();
        // This writes the port of the record that exists, and the next line adds a second record
        // behind it. With simulatorLast the stored order is nobody, simulator; without it,
        // simulator, nobody.
        QVERIFY(fx().setServerPort(simulatorLast ? nobody : simulator));
        QVERIFY(fx().addServerRecord(simulatorLast ? simulator : nobody));

        CDeviceOperation operation;
        const int handle = operation.connectServer();
        // A negative handle means that no connection was made, so there is nothing to disconnect
        // in that case.
        QCOMPARE(handle >= 0, connects);
        if (handle >= 0)
            QCOMPARE(operation.disconnectDevice(handle), 1);
    }

    // Account and address: the shipped defaults, replaced by non-empty TarvexConfig.ini values;
    // the password protected or plain. The log names address and user, never the password.
    void serverAccountFromSettings_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("user");
        // This is the password the console finds in its settings, while serverPassword below is
        // the one the simulated server accepts. They are separate columns so that a row can make
        // them disagree.
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("protectPassword");
        QTest::addColumn<QByteArray>("serverUser");
        QTest::addColumn<QByteArray>("serverPassword");
        QTest::addColumn<bool>("connects");
        QTest::addColumn<QString>("loggedUser");

        const QByteArray defUser = ServiceFixture::serverUser();
        const QByteArray defPass = ServiceFixture::serverPassword();
        QTest::newRow("shipped defaults") << QString() << QString() << QString() << false << defUser
                                          << defPass << true << QString::fromUtf8(defUser);
        QTest::newRow("host from file, built-in user")
            << QStringLiteral("127.0.0.1") << QString() << QString() << false << defUser << defPass
            << true << QString::fromUtf8(defUser);
        QTest::newRow("plain password in file")
            << QString() << QStringLiteral("ops") << QStringLiteral("config-server-pw") << false
            << QByteArray("ops") << QByteArray("config-server-pw") << true << QStringLiteral("ops");
        QTest::newRow("protected password in file")
            << QString() << QStringLiteral("ops") << QStringLiteral("config-server-pw") << true
            << QByteArray("ops") << QByteArray("config-server-pw") << true << QStringLiteral("ops");
        // The user is still the shipped one, so the refusal can come from nothing but the password
        // taken from the file.
        QTest::newRow("wrong password in file")
            << QString() << QString() << QStringLiteral("wrong-server-pw") << true << defUser
            << defPass << false << QString::fromUtf8(defUser);
        // The server runs with the right account here, so it is the address that makes the
        // connection fail; the log line must name that address all the same.
        QTest::newRow("host where nothing listens")
            << QStringLiteral("127.0.0.9") << QString() << QString() << false << defUser << defPass
            << false << QString::fromUtf8(defUser);
    }
    void serverAccountFromSettings()
    {
        QFETCH(QString, host);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, protectPassword);
        QFETCH(QByteArray, serverUser);
        QFETCH(QByteArray, serverPassword);
        QFETCH(bool, connects);
        QFETCH(QString, loggedUser);

        // The fixture's own server has the shipped account. It is replaced by one with the account
        // of the row, which listens on a port of its own, so the stored server record has to be
        // changed as well.
        fx().sim().stop();
        DevSimDevice server;
        server.vendor = DT_VENDOR_OWN;
        server.type = DT_DEVTYPE_RECORDING_SERVER;
        server.user = serverUser;
        server.password = serverPassword;
        DevSimConfig config;
        config.devices = { server };
        DevSim sim(config);
        QVERIFY(sim.start());
        QVERIFY(fx().setServerPort(sim.port(0)));

        fx().setConfig(QStringLiteral("/SERVER/HOST"), host);
        fx().setConfig(QStringLiteral("/SERVER/USER"), user);
        // The two "ops" rows differ in this step alone: the same password is written once as it is
        // and once protected, and both must connect.
        fx().setConfig(QStringLiteral("/SERVER/PASS"),
            protectPassword ? CPasswordSettings::protect(password) : password);

        CDeviceOperation operation;
        const int handle = operation.connectServer();
        QCOMPARE(handle >= 0, connects);
        if (handle >= 0)
            operation.disconnectDevice(handle);
        const QString expectedHost = host.isEmpty() ? QStringLiteral("127.0.0.1") : host;
        // The line is expected in the failing rows too, as it belongs to the attempt and not to
        // its success.
        QCOMPARE(
            fx().log().count(QStringLiteral(" LINK SERVER  %1 %2").arg(expectedHost, loggedUser)),
            1);
        // One call also where the connection fails: the operation does not try a second time by
        // itself.
        QCOMPARE(fx().log().count(QStringLiteral("DtSdkConnectServer:")), 1);
    }

    // An address longer than the record's field is cut to 1,023 bytes; nothing reads past it.
    void overlongHostIsCut()
    {
        fx().setConfig(QStringLiteral("/SERVER/HOST"), QString(2000, QLatin1Char('h')));
        CDeviceOperation operation;
        QVERIFY(operation.connectServer() < 0);
        // The blank behind the 1,023 letters makes this an exact length: a host cut later would
        // have another letter in that place, and one cut earlier would be too short to match.
        QCOMPARE(fx().log().count(
                     QStringLiteral(" LINK SERVER  %1 ").arg(QString(1023, QLatin1Char('h')))),
            1);
        // No line of the log may hold a longer run either, whoever wrote it.
        QCOMPARE(fx().log().count(QString(1024, QLatin1Char('h'))), 0);
    }

    // ---- addDevice ----

    void addDeviceWritesAndPushes()
    {
        const QList<DT_USER_INFO> users = fx().addUsers(3);
        QCOMPARE(users.size(), 3);
        // Two devices with two channels each make four channels; with the three users above that
        // is 4 * 3 = 12 rights records.
        NewDevices made = makeDevices(2, 2);

        CDeviceOperation operation;
        QCOMPARE(operation.addDevice(made.devices.data(), 2, made.channels.data(), 4), 0);

        // Rights: one per (channel, user), channels outer, users inner; all flags; new keys.
        const QList<DT_USER_CHANNEL_RIGHTS> rights = fx().rights();
        QCOMPARE(rights.size(), 12);
        QSet<QByteArray> keys;
        for (int i = 0; i < rights.size(); ++i) {
            // Three records in a row belong to one channel. Record 7, for example, is for channel
            // 7 / 3 = 2 and user 7 % 3 = 1.
            QCOMPARE(keyOf(rights[i].channelGuid), keyOf(made.channels[i / 3].key));
            QCOMPARE(keyOf(rights[i].userGuid), keyOf(users[i % 3].guid));
            QVERIFY(allFlagsSet(rights[i]));
            QVERIFY(!keyOf(rights[i].key).isEmpty());
            keys.insert(keyOf(rights[i].key));
        }
        // A set drops duplicates, so 12 entries mean that no two records share a key.
        QCOMPARE(keys.size(), 12);

        // Storage: the defaults, byte for byte, every reserved byte zero.
        QList<DT_STORAGE_INFO> expected;
        for (const DT_CHANNEL_PARAM &channel : made.channels)
            expected.append(expectedStorage(channel));
        const QList<DT_STORAGE_INFO> stored = fx().storage();
        QCOMPARE(stored.size(), 4);
        // Whole records are compared as bytes, so a stray value in a reserved field fails the case
        // although no test names that field.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(bytesOf(&stored[i], 1), bytesOf(&expected[i], 1));
        QCOMPARE(fx().devices().size(), 2);
        const QList<DT_CHANNEL_PARAM> channels = fx().channels();
        QCOMPARE(channels.size(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(bytesOf(&channels[i], 1), bytesOf(&made.channels[i], 1));

        // The server got devices with channels and the storage records as they are, over one
        // connection, and no rights.
        const QList<DevSimPush> devicePushes = fx().sim().pushes(0, DT_REQ_DEVICE_ADD);
        // Devices and channels travel in one request: the devices as its first block of records,
        // the channels as its second.
        QCOMPARE(devicePushes.size(), 1);
        QCOMPARE(devicePushes[0].records, bytesOf(made.devices.constData(), 2));
        QCOMPARE(devicePushes[0].records2, bytesOf(made.channels.constData(), 4));
        const QList<DevSimPush> storagePushes = fx().sim().pushes(0, DT_REQ_STORAGE_ADD);
        QCOMPARE(storagePushes.size(), 1);
        QCOMPARE(storagePushes[0].records, bytesOf(expected.constData(), 4));
        // The device push and the storage push make up the whole count, which is how the case
        // shows that the rights were not sent.
        QCOMPARE(fx().sim().pushCount(0), 2);
        QCOMPARE(fx().log().count(QStringLiteral("DtSdkConnectServer:")), 1);
        QCOMPARE(fx().log().count(QStringLiteral("DtSdkDisConnectDevice: ")), 1);
        // The server notices the closed connection in its own time, so this is polled and not
        // compared once.
        QTRY_COMPARE(fx().sim().openLinks(0), 0);
    }

    // Without users there is nobody to give rights to: devices and storage still go in.
    void addDeviceWithoutUsers()
    {
        NewDevices made = makeDevices(1, 2);
        CDeviceOperation operation;
        // Two channels times no users gives no rights records, and an empty list of users must not
        // count as a failed read, which would return -1.
        QCOMPARE(operation.addDevice(made.devices.data(), 1, made.channels.data(), 2), 0);
        QCOMPARE(fx().rights().size(), 0);
        QCOMPARE(fx().storage().size(), 2);
        QCOMPARE(fx().channels().size(), 2);
        QCOMPARE(fx().sim().pushes(0, DT_REQ_STORAGE_ADD).size(), 1);
    }

    // Each step failing: -1 leaves nothing of the new devices, -2 keeps all of it; a failed
    // device push skips the storage push; a made connection is always closed.
    void addDeviceFailures_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("storagePushTried");
        // The text in the first column decides how the case breaks things: the name of a table, a
        // word that cutServer knows, or one of the two pushes, which need a link that breaks at a
        // set moment.
        QTest::newRow("rights write") << QStringLiteral("channel_rights") << -1 << false;
        QTest::newRow("storage write") << QStringLiteral("storage") << -1 << false;
        QTest::newRow("device write") << QStringLiteral("devices") << -1 << false;
        QTest::newRow("channel write") << QStringLiteral("channels") << -1 << false;
        QTest::newRow("no server") << QStringLiteral("no server") << -2 << false;
        QTest::newRow("wrong server password") << QStringLiteral("password") << -2 << false;
        QTest::newRow("device push") << QStringLiteral("device push") << -2 << false;
        QTest::newRow("storage push") << QStringLiteral("storage push") << -2 << true;
    }
    void addDeviceFailures()
    {
        QFETCH(QString, failure);
        QFETCH(int, result);
        QFETCH(bool, storagePushTried);

        fx().addUsers(2);
        // Something stored before, which no failure may touch.
        NewDevices before = makeDevices(1, 1, QStringLiteral("Old"));
        {
            CDeviceOperation operation;
            // This leaves one device, one channel, one storage record and, for the two users, two
            // rights records. They are the fixed part of the sums further down.
            QCOMPARE(operation.addDevice(before.devices.data(), 1, before.channels.data(), 1), 0);
        }
        // The server already holds the pushes of the step above, so the later check compares with
        // this number and not with zero.
        const int pushesBefore = fx().sim().pushCount(0);
        fx().log().clear();

        // Both hooks below refer to this object, so it has to outlive them; that is why the hook
        // is taken out again before the function goes on to its checks.
        LinkWatch links;
        if (failure == QLatin1String("device push")) {
            // The link breaks right after the connection was made: the device push cannot go out.
            fx().log().setOnMessage([this, &links](const QString &line) {
                // The hook runs on the thread that writes the line and holds it there until the
                // SDK has reported the lost link, for five seconds at most. The push that follows
                // then meets a link already known to be gone and does not race with the break.
                if (line.startsWith(QLatin1String("DtSdkConnectServer:"))) {
                    fx().sim().dropLinks(0);
                    links.waitForDrops(1, 5000);
                }
            });
        } else if (failure == QLatin1String("storage push")) {
            // The server drops the link on the device push; the storage push finds it gone.
            fx().sim().setDropOnRequest(0, true);
            fx().log().setOnMessage([&links](const QString &line) {
                // The wait sits between the two pushes: without it the storage push could start
                // before the SDK has noticed the break, and its result would depend on timing.
                if (line.startsWith(QLatin1String("DtSdkSetDeviceParam: ")))
                    links.waitForDrops(1, 5000);
            });
        } else if (!fx().cutServer(failure)) {
            // cutServer returns false for a text it does not know. The push rows were handled
            // above, so what is left here is the name of a table, which then refuses new rows.
            QVERIFY(fx().failWrites(failure, QStringLiteral("INSERT")));
        }

        NewDevices made = makeDevices(2, 2);
        CDeviceOperation operation;
        QCOMPARE(operation.addDevice(made.devices.data(), 2, made.channels.data(), 4), result);
        // Taken out before the checks, as the hook holds a reference to a local object and acts on
        // lines that later calls may write.
        fx().log().setOnMessage(nullptr);

        // 1 when the database keeps the new records although the server missed them (-2), 0 when
        // they had to be undone (-1). Each sum below is what was stored before plus this factor
        // times what the operation adds.
        const int kept = result == -2 ? 1 : 0;
        QCOMPARE(fx().devices().size(), 1 + 2 * kept);
        QCOMPARE(fx().channels().size(), 1 + 4 * kept);
        QCOMPARE(fx().storage().size(), 1 + 4 * kept);
        // Four new channels for two users are eight records: 2 + 8 = 10 after -2, and the old 2
        // after -1.
        QCOMPARE(fx().rights().size(), 2 + 8 * kept);
        QCOMPARE(bytesOf(&fx().devices().first(), 1), bytesOf(&before.devices[0], 1));

        // Nothing of the new devices reached the server in any of these cases.
        QCOMPARE(fx().sim().pushCount(0), pushesBefore);
        // The two rows whose name ends in "push" are the ones that get a connection. The rows
        // without a server or with a wrong password also return -2, but end at the attempt, so
        // they have nothing to push on or to close.
        const bool connected = failure.endsWith(QLatin1String("push"));
        // After -1 the server is not even called: the database part comes first and has to
        // succeed.
        QCOMPARE(fx().log().count(QStringLiteral("DtSdkConnectServer:")), result == -1 ? 0 : 1);
        QCOMPARE(fx().log().count(QStringLiteral("DtSdkSetDeviceParam: ")), connected ? 1 : 0);
        QCOMPARE(
            fx().log().count(QStringLiteral("DtSdkSetStorageParam: ")), storagePushTried ? 1 : 0);
        // The connection must be closed also when a push on it failed, or the handle would stay
        // open.
        QCOMPARE(fx().log().count(QStringLiteral("DtSdkDisConnectDevice: ")), connected ? 1 : 0);
    }

    // A key already stored makes one of the writes fail. Each write is all or nothing, so
    // undoing must delete exactly what the writes before it made: after -1 every table holds what
    // it held before, the records stored under the colliding key included.
    void failedAddDeviceKeepsWhatWasStored_data()
    {
        QTest::addColumn<QString>("collision");
        for (const char *engine : { "sqlite", "mariadb" }) {
            // Two engines and four collisions make eight rows. The part of the tag before the
            // colon is more than a label: the frame starts the case on MariaDB when the tag begins
            // with "mariadb:", so the format has to stay as it is.
            for (const char *collision :
                { "device key", "channel key", "storage key", "rights write" })
                QTest::addRow("%s: %s", engine, collision) << QString::fromLatin1(collision);
        }
    }
    void failedAddDeviceKeepsWhatWasStored()
    {
        QFETCH(QString, collision);
        fx().addUsers(2);
        // Two channels are needed here because the channel key collision takes the key of the
        // second one.
        NewDevices stored = makeDevices(1, 2, QStringLiteral("Stored"));
        {
            CDeviceOperation operation;
            QCOMPARE(operation.addDevice(stored.devices.data(), 1, stored.channels.data(), 2), 0);
        }
        NewDevices made = makeDevices(2, 2);
        if (collision == QLatin1String("device key")) {
            // The second new device under the stored device's key, its channels with it.
            std::memcpy(made.devices[1].guid, stored.devices[0].guid, sizeof made.devices[1].guid);
            for (DT_CHANNEL_PARAM &channel : made.channels.mid(2))
                std::memcpy(channel.deviceKey, stored.devices[0].guid, sizeof channel.deviceKey);
        } else if (collision == QLatin1String("channel key")) {
            // The last of the four new channels collides, so the ones before it are acceptable by
            // themselves and show whether the write is undone as a whole.
            DT_CHANNEL_PARAM &channel = made.channels[3];
            std::memcpy(channel.key, stored.channels[1].key, sizeof channel.key);
            // The record carries its key a second time in its state. Both are changed, so that the
            // record stays consistent and the collision is the one thing wrong with it.
            std::memcpy(channel.state.key, channel.key, sizeof channel.state.key);
        } else if (collision == QLatin1String("storage key")) {
            // A storage record stored for a key that a new channel then brings.
            DT_STORAGE_INFO orphan = fx().storage().first();
            // channels[2] is the first channel of the second new device, so the collision comes in
            // the middle of the storage records the operation writes.
            std::memcpy(orphan.channelGuid, made.channels[2].key, sizeof orphan.channelGuid);
            // A value other than the default of 7200 makes it visible if the undo removed this
            // record or the operation wrote its own over it.
            orphan.retentionMinutes = 55;
            QCOMPARE(fx().db()->SetStorageInfo(DT_REQ_STORAGE_ADD, &orphan, 1), 0);
        } else {
            // Rights keys are made new by the operation and cannot collide; the rights table
            // refuses the write instead.
            QVERIFY(fx().failWrites(QStringLiteral("channel_rights"), QStringLiteral("INSERT")));
        }
        // Taken after the collision was prepared, so the extra storage record is part of what has
        // to survive.
        const QStringList before = fx().everything();
        // Makes sure that the snapshot really lists the stored device; two empty snapshots would
        // compare equal and prove nothing.
        QCOMPARE(before.filter(QStringLiteral("devices:")).size(), 1);
        const int pushesBefore = fx().sim().pushCount(0);
        fx().log().clear();

        CDeviceOperation operation;
        QCOMPARE(operation.addDevice(made.devices.data(), 2, made.channels.data(), 4), -1);
        const QStringList after = fx().everything();
        // The loop runs to the end of the longer list, and value() gives an empty text past the
        // end of the shorter one. A row too many or too few therefore fails with its own text
        // shown instead of a mere difference in size.
        for (qsizetype i = 0; i < std::max(before.size(), after.size()); ++i)
            QCOMPARE(after.value(i), before.value(i));
        QCOMPARE(fx().sim().pushCount(0), pushesBefore);
        QCOMPARE(fx().log().count(QStringLiteral("DtSdkConnectServer:")), 0);
    }

    // Records an operation must read before it writes (the users that get rights on new
    // channels, the storage records and rights that go with deleted devices) cannot be read: -1
    // before anything is written, rather than new channels without rights or records left behind.
    void failedReadStopsBeforeAnyWrite_data()
    {
        QTest::addColumn<QString>("operationName");
        QTest::addColumn<QString>("unreadable");
        QTest::newRow("addDevice: users") << QStringLiteral("addDevice") << QStringLiteral("users");
        QTest::newRow("deleteDevices: storage")
            << QStringLiteral("deleteDevices") << QStringLiteral("storage");
        QTest::newRow("deleteDevices: rights")
            << QStringLiteral("deleteDevices") << QStringLiteral("channel_rights");
    }
    void failedReadStopsBeforeAnyWrite()
    {
        QFETCH(QString, operationName);
        QFETCH(QString, unreadable);
        fx().addUsers(2);
        NewDevices made = makeDevices(1, 2);
        // Deleting needs something stored; for addDevice the tables are left without devices, so a
        // single new row would show.
        if (operationName == QLatin1String("deleteDevices")) {
            CDeviceOperation operation;
            QCOMPARE(operation.addDevice(made.devices.data(), 1, made.channels.data(), 2), 0);
        }
        // Broken after the preparation, which has to read these tables itself.
        QVERIFY(fx().failReads(unreadable));
        // The unreadable table appears in this snapshot under its other name, as it does in the
        // later one, so its rows are compared too.
        const QStringList before = fx().everything();
        const int pushesBefore = fx().sim().pushCount(0);

        CDeviceOperation operation;
        // The delete passes no channel records, so the service depends on its own reads for what
        // belongs to the device, and one of those fails here.
        const int result = operationName == QLatin1String("addDevice")
            ? operation.addDevice(made.devices.data(), 1, made.channels.data(), 2)
            : operation.deleteDevices(made.devices.data(), 1, nullptr, 0);
        QCOMPARE(result, -1);
        QCOMPARE(fx().everything(), before);
        QCOMPARE(fx().sim().pushCount(0), pushesBefore);
    }

    // ---- modifyDevice, modifyStorage ----

    void modifyOperations_data()
    {
        QTest::addColumn<bool>("storage");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("result");
        // Both operations run through the same four outcomes, eight rows in all, because they
        // promise the same results.
        for (const bool storage : { false, true }) {
            const char *what = storage ? "storage" : "device";
            QTest::addRow("%s: done", what) << storage << QString() << 0;
            QTest::addRow("%s: database refuses", what)
                << storage << QStringLiteral("database") << -1;
            QTest::addRow("%s: server down", what) << storage << QStringLiteral("no server") << -2;
            QTest::addRow("%s: wrong server password", what)
                << storage << QStringLiteral("password") << -2;
        }
    }
    void modifyOperations()
    {
        QFETCH(bool, storage);
        QFETCH(QString, failure);
        QFETCH(int, result);

        NewDevices made = makeDevices(1, 2);
        {
            CDeviceOperation operation;
            QCOMPARE(operation.addDevice(made.devices.data(), 1, made.channels.data(), 2), 0);
        }
        // Both kinds of change are prepared in memory in every row, but one operation is called,
        // so the changes for the other are not written.
        QList<DT_STORAGE_INFO> records = fx().storage();
        records[0].retentionMinutes = 60;
        records[1].recordMode = DT_RECORD_MODE_ALWAYS;
        DtText::set(made.devices[0].name, QStringLiteral("Renamed"));
        // This change is made in the channel's state, and the comparison of the pushed channel
        // bytes below is what covers it.
        made.channels[1].state.disabled = 1;

        // The refusal is for UPDATE: the records exist already, and the operation must change them
        // in place for this to strike.
        if (failure == QLatin1String("database"))
            QVERIFY(fx().failWrites(storage ? QStringLiteral("storage") : QStringLiteral("devices"),
                QStringLiteral("UPDATE")));
        else if (!failure.isEmpty())
            QVERIFY(fx().cutServer(failure));
        // The preparation connected to the server as well; its lines must not count below.
        fx().log().clear();

        CDeviceOperation operation;
        const int got = storage
            ? operation.modifyStorage(records.data(), 2)
            : operation.modifyDevice(made.devices.data(), 1, made.channels.data(), 2);
        QCOMPARE(got, result);

        // The database is written before the server is called, so the new values are there after
        // -2 as well as after 0.
        const bool written = result != -1;
        if (storage) {
            // 60 is the value set above, 7200 the default that addDevice gave the record.
            QCOMPARE(fx().storage().at(0).retentionMinutes, written ? 60 : 7200);
        } else {
            QCOMPARE(DtText::get(fx().devices().at(0).name),
                written ? QStringLiteral("Renamed") : QStringLiteral("Cam-0"));
        }
        // A refused database write goes no further.
        QCOMPARE(fx().log().count(QStringLiteral("DtSdkConnectServer:")), written ? 1 : 0);
        if (result == 0) {
            if (storage) {
                // Exactly one request with both records in the order they were passed; the push
                // from the preparation has another request type and is not in this list.
                const QList<DevSimPush> pushes = fx().sim().pushes(0, DT_REQ_STORAGE_MODIFY);
                QCOMPARE(pushes.size(), 1);
                QCOMPARE(pushes[0].records, bytesOf(records.constData(), 2));
            } else {
                const QList<DevSimPush> pushes = fx().sim().pushes(0, DT_REQ_DEVICE_MODIFY);
                QCOMPARE(pushes.size(), 1);
                QCOMPARE(pushes[0].records, bytesOf(made.devices.constData(), 1));
                QCOMPARE(pushes[0].records2, bytesOf(made.channels.constData(), 2));
            }
        }
    }

    // ---- deleteDevices ----

    // Callers pass no channel records: the channels as stored go to the server, and the
    // devices' storage and rights go with them; other devices keep theirs.
    void deleteDevicesRemovesWhatBelongsToThem_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("result");
        QTest::newRow("done") << QString() << 0;
        QTest::newRow("server down") << QStringLiteral("no server") << -2;
        QTest::newRow("device delete refused") << QStringLiteral("database") << -1;
    }
    void deleteDevicesRemovesWhatBelongsToThem()
    {
        QFETCH(QString, failure);
        QFETCH(int, result);

        fx().addUsers(2);
        // Three devices with five channels in all, for two users: five storage records and 5 * 2 =
        // 10 rights records, the numbers expected below when the delete is refused.
        NewDevices keep = makeDevices(1, 1, QStringLiteral("Keep"));
        NewDevices gone = makeDevices(2, 2, QStringLiteral("Gone"));
        {
            CDeviceOperation operation;
            QCOMPARE(operation.addDevice(keep.devices.data(), 1, keep.channels.data(), 1), 0);
            QCOMPARE(operation.addDevice(gone.devices.data(), 2, gone.channels.data(), 4), 0);
        }
        // The expected records are read from the database and not taken from gone.channels, since
        // the stored form is what the service has to send when the caller passes none. They are
        // picked by name, in the order the database returns them.
        QList<DT_CHANNEL_PARAM> storedChannels;
        for (const DT_CHANNEL_PARAM &channel : fx().channels()) {
            if (DtText::get(channel.name).startsWith(QLatin1String("Gone")))
                storedChannels.append(channel);
        }
        QCOMPARE(storedChannels.size(), 4);

        // The refusal hits the devices table alone. The storage and rights counts below then show
        // that these records are still there when the devices could not be deleted.
        if (failure == QLatin1String("database"))
            QVERIFY(fx().failWrites(QStringLiteral("devices"), QStringLiteral("DELETE")));
        else if (!failure.isEmpty())
            QVERIFY(fx().cutServer(failure));

        CDeviceOperation operation;
        QCOMPARE(operation.deleteDevices(gone.devices.data(), 2, nullptr, 0), result);

        const bool deleted = result != -1;
        // After a successful delete the one device of the other set is left, with one channel, one
        // storage record and two rights records.
        QCOMPARE(fx().devices().size(), deleted ? 1 : 3);
        QCOMPARE(fx().channels().size(), deleted ? 1 : 5);
        QCOMPARE(fx().storage().size(), deleted ? 1 : 5);
        QCOMPARE(fx().rights().size(), deleted ? 2 : 10);
        if (deleted) {
            // The counts alone would also fit if the wrong records had been deleted, so the keys
            // of what is left are compared as well.
            QCOMPARE(keyOf(fx().storage().at(0).channelGuid), keyOf(keep.channels[0].key));
            for (const DT_USER_CHANNEL_RIGHTS &rights : fx().rights())
                QCOMPARE(keyOf(rights.channelGuid), keyOf(keep.channels[0].key));
        }
        if (result == 0) {
            const QList<DevSimPush> pushes = fx().sim().pushes(0, DT_REQ_DEVICE_DELETE);
            QCOMPARE(pushes.size(), 1);
            QCOMPARE(pushes[0].records, bytesOf(gone.devices.constData(), 2));
            // The caller passed zero channels, so these four were added by the service.
            QCOMPARE(pushes[0].count2, 4);
            QCOMPARE(pushes[0].records2, bytesOf(storedChannels.constData(), 4));
        }
    }

    // ---- answers and the object's life ----

    // A push the recording server refuses: the operation still returns 0 once it is sent (its
    // answer is not awaited), and the answer leaves one warning with the request type and the
    // result, and nothing of the records.
    void refusedPushIsLogged_data()
    {
        QTest::addColumn<QString>("operationName");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<QStringList>("expected");
        // Builds the one expected text from the request type. Whole lines are compared later, so a
        // warning that also showed part of a record would not match.
        const auto line = [](int request) {
            return QStringLiteral("Request %1 was refused or failed (result -2)").arg(request);
        };
        // addDevice sends two pushes and so leaves two warnings, in the order the pushes went out;
        // the others send one.
        QTest::newRow("addDevice refused")
            << QStringLiteral("addDevice") << true << QStringList { line(1), line(101) };
        QTest::newRow("modifyDevice refused")
            << QStringLiteral("modifyDevice") << true << QStringList { line(2) };
        QTest::newRow("deleteDevices refused")
            << QStringLiteral("deleteDevices") << true << QStringList { line(3) };
        QTest::newRow("modifyStorage refused")
            << QStringLiteral("modifyStorage") << true << QStringList { line(102) };
        QTest::newRow("addArchive refused")
            << QStringLiteral("addArchive") << true << QStringList { line(1001) };
        // The counterpart: the same operation with an accepted push must leave no warning at all.
        QTest::newRow("modifyStorage accepted")
            << QStringLiteral("modifyStorage") << false << QStringList();
    }
    void refusedPushIsLogged()
    {
        QFETCH(QString, operationName);
        QFETCH(bool, refuse);
        QFETCH(QStringList, expected);
        NewDevices made = makeDevices(1, 2);
        // The other operations start from a stored device. This happens before the server is told
        // to refuse and before the log is cleared, so the warnings checked at the end come from
        // the operation under test.
        if (operationName != QLatin1String("addDevice")) {
            CDeviceOperation operation;
            QCOMPARE(operation.addDevice(made.devices.data(), 1, made.channels.data(), 2), 0);
        }
        QList<DT_STORAGE_INFO> storage = fx().storage();
        DT_ARCHIVE_INFO archive {};
        CSystemInfo::GetGuid(archive.key, int(sizeof archive.key));
        DtText::set(archive.time, QStringLiteral("02:00:00"));
        fx().sim().setRefusePush(0, refuse);
        fx().log().clear();

        CDeviceOperation operation;
        // A start value that is not among the results 0, -1 and -2, so a result that was not set
        // cannot pass for one of them.
        int result = -9;
        if (operationName == QLatin1String("addDevice"))
            result = operation.addDevice(made.devices.data(), 1, made.channels.data(), 2);
        else if (operationName == QLatin1String("modifyDevice"))
            result = operation.modifyDevice(made.devices.data(), 1, made.channels.data(), 2);
        else if (operationName == QLatin1String("deleteDevices"))
            result = operation.deleteDevices(made.devices.data(), 1, nullptr, 0);
        else if (operationName == QLatin1String("modifyStorage"))
            result = operation.modifyStorage(storage.data(), storage.size());
        else
            result = operation.addArchive(&archive, 1);
        QCOMPARE(result, 0);
        // Every answer was delivered before the operation's disconnect returned.
        QCOMPARE(fx().log().warnings(), expected);
    }

    // The server holds its answers back; the operation still returns only after the disconnect
    // has delivered them, so nothing reaches the object once it is gone. The object lives in
    // memory the test owns: once destroyed it is overwritten (and poisoned under ASan), so a
    // late answer would crash or be reported.
    void noAnswerAfterTheObjectIsGone_data()
    {
        QTest::addColumn<QString>("operationName");
        QTest::newRow("modifyStorage") << QStringLiteral("modifyStorage");
        QTest::newRow("addArchive") << QStringLiteral("addArchive");
        QTest::newRow("addDevice") << QStringLiteral("addDevice");
    }
    void noAnswerAfterTheObjectIsGone()
    {
        QFETCH(QString, operationName);
        // Long enough to stand out clearly from the time a local connection takes by itself.
        constexpr int delayMs = 300;
        NewDevices made = makeDevices(1, 2);
        DT_ARCHIVE_INFO archive {};
        CSystemInfo::GetGuid(archive.key, int(sizeof archive.key));
        DtText::set(archive.time, QStringLiteral("02:00:00"));
        if (operationName != QLatin1String("addDevice")) {
            CDeviceOperation operation;
            QCOMPARE(operation.addDevice(made.devices.data(), 1, made.channels.data(), 2), 0);
        }
        QList<DT_STORAGE_INFO> storage = fx().storage();
        // Set after the preparation, which would otherwise wait out the delays too.
        fx().sim().setAnswerDelay(0, delayMs);

        // Static memory stays in place after the object is destroyed, so a late write lands in
        // bytes the test still owns and not in reused stack. The alignment is what placement new
        // needs for this type.
        alignas(CDeviceOperation) static unsigned char place[sizeof(CDeviceOperation)];
        auto *operation = new (place) CDeviceOperation;
        QElapsedTimer timer;
        timer.start();
        int result = -9;
        if (operationName == QLatin1String("modifyStorage"))
            result = operation->modifyStorage(storage.data(), storage.size());
        else if (operationName == QLatin1String("addArchive"))
            result = operation->addArchive(&archive, 1);
        else
            result = operation->addDevice(made.devices.data(), 1, made.channels.data(), 2);
        // Read before the object is destroyed, so the time is that of the operation itself, its
        // disconnect included.
        const qint64 elapsed = timer.elapsed();
        // An object made with placement new is ended by calling its destructor; there is nothing
        // to delete. The order of the three steps matters: overwriting comes after the destructor,
        // and poisoning comes last, because the overwriting would itself be reported in poisoned
        // memory.
        operation->~CDeviceOperation();
        std::memset(place, 0xA5, sizeof place);
        POISON_MEMORY(place, sizeof place);

        QCOMPARE(result, 0);
        // The greeting and then the push answer each waited out the delay: the disconnect did
        // not return before the push's answer was delivered.
        QVERIFY2(elapsed >= 2 * delayMs - 20, qPrintable(QString::number(elapsed)));
        // Waits another 600 ms with the memory still poisoned, which gives an answer that was
        // wrongly left outstanding the time to arrive and be noticed.
        QTest::qWait(2 * delayMs);
        // The next data row builds its object in the same static memory, so it has to be usable
        // again.
        UNPOISON_MEMORY(place, sizeof place);
        QTRY_COMPARE(fx().sim().openLinks(0), 0);
    }
};

ORVANE_TEST_MAIN(TestDeviceOperationDevices)
#include "tst_cdeviceoperation_devices.moc"
