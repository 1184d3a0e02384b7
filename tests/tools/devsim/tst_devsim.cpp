// The simulator on the wire: its description file, the recording server's greeting rule, pushes
// kept byte for byte, answers in request order, search probes, and its thread's end.

#include "devsim.h"
#include "devsimstate.h"
#include "devsimthread.h"
#include "mariskprotocol.h"
#include "mediaclip.h"
#include "simdevices.h"
#include "wireclient.h"

#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QNetworkProxy>
#include <QTcpSocket>
#include <QTest>
#include <QUdpSocket>

#include <atomic>

using namespace MariskProtocol;

namespace {

// A single device, so tests that use this configuration address it as device 0.
QList<DevSimDevice> serverConfig()
{
    return { TestSupport::simulatedRecordingServer("127.0.0.3") };
}

// Connects to the recording server of serverConfig() and greets it as its known client.
bool greetServer(WireClient &client, const DevSim &sim)
{
    // The link must be up before the greeting goes out, and an answer of 0 means it was accepted.
    // The user and password are those that simulatedRecordingServer() sets, so the two have to be
    // changed together.
    return client.connectTo(sim, 0)
        && client.answer(OpHello, 1, hello(902, HelloAuthenticate, "supervisor", "server-pass"))
        == 0;
}

// A PARAM request that pushes `count` archive records.
QByteArray archivePush(int count, const QByteArray &records)
{
    // The body is a fixed header followed by the raw records. `count` is written as given and
    // never compared with the size of `records`, so a caller can announce three records and send
    // two to see the request refused.
    Writer push;
    push.i32(SetArchive).i32(DT_REQ_ARCHIVE_ADD).i64(0).i64(0);
    push.i32(count).i32(int(sizeof(DT_ARCHIVE_INFO))).i32(0).i32(0).raw(records);
    return push.data();
}

} // namespace

// Tests that go over the wire start a simulator of their own, talk to it through WireClient and
// then ask the simulator what it saw. Devices are addressed by their position in the list given to
// DevSim. The number after the operation in answer() and send() is the request's sequence number,
// counted up by hand, which the answer carries back.
class TestDevSim : public QObject
{
    Q_OBJECT

private slots:
    // A valid row must describe exactly two devices, the second a recording server with the user
    // "su", because description() checks this for each row marked valid.
    void description_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("valid");
        // What a refusal names, so that whoever runs the simulator by hand sees why.
        QTest::addColumn<QString>("reason");
        // The first device names neither vendor nor user, so the row also shows that these may be
        // left out.
        QTest::newRow("two devices")
            << QByteArray(R"({"searchPort":0,"devices":[{"address":"127.0.0.2","type":201},)"
                          R"({"address":"127.0.0.3","vendor":13,"type":902,"user":"su"}]})")
            << true << QString();
        QTest::newRow("not loopback")
            << QByteArray(R"({"devices":[{"address":"10.1.2.3"}]})") << false << QString();
        QTest::newRow("host name")
            << QByteArray(R"({"devices":[{"address":"localhost"}]})") << false << QString();
        QTest::newRow("no devices") << QByteArray(R"({"devices":[]})") << false << QString();
        // A port has 16 bits, so 65535 is the highest there is.
        QTest::newRow("bad port") << QByteArray(R"({"devices":[{"port":70000}]})") << false
                                  << QString();
        QTest::newRow("no channels")
            << QByteArray(R"({"devices":[{"channels":0}]})") << false << QString();
        QTest::newRow("claimed address not IPv4")
            << QByteArray(R"({"devices":[{"claimedAddress":"lobby.example"}]})") << false
            << QString();
        QTest::newRow("not JSON") << QByteArray("devices=1") << false << QString();
        // The relay is held to loopback addresses just as the devices are.
        QTest::newRow("relay not loopback")
            << QByteArray(R"({"relayAddress":"10.1.2.3","devices":[{"type":108}]})") << false
            << QString();
        QTest::newRow("relay port out of range")
            << QByteArray(R"({"relayPort":70000,"devices":[{"type":108}]})") << false << QString();
        // Covers the accepted ends of two ranges: fps 60, next to the refused 61 below, and no
        // recordings at all, next to the refused -1. The second device gives an H.264 clip without
        // naming a codec.
        QTest::newRow("h265 at 60 fps")
            << QByteArray(R"({"devices":[{"codec":"h265","fps":60,"recordings":0},)"
                          R"({"vendor":13,"type":902,"user":"su","clip":")"
                   + MediaClip::clipPath(MediaClip::Codec::H264).toUtf8() + R"("}]})")
            << true << QString();
        QTest::newRow("other codec") << QByteArray(R"({"devices":[{"codec":"mjpeg"}]})") << false
                                     << QStringLiteral("codec \"mjpeg\"");
        QTest::newRow("fps 0") << QByteArray(R"({"devices":[{"fps":0}]})") << false
                               << QStringLiteral("fps 0 out of range");
        QTest::newRow("fps 61") << QByteArray(R"({"devices":[{"fps":61}]})") << false
                                << QStringLiteral("fps 61 out of range");
        QTest::newRow("negative recordings") << QByteArray(R"({"devices":[{"recordings":-1}]})")
                                             << false << QStringLiteral("recordings -1");
        QTest::newRow("negative alarm interval")
            << QByteArray(R"({"devices":[{"alarmEverySeconds":-1}]})") << false
            << QStringLiteral("alarmEverySeconds out of range");
        QTest::newRow("clip missing")
            << QByteArray(R"({"devices":[{"clip":"/nonexistent/x.clip"}]})") << false
            << QStringLiteral("cannot read /nonexistent/x.clip");
        // The file itself is a sound clip; what is refused is that it disagrees with the codec
        // named beside it.
        QTest::newRow("clip of another codec")
            << QByteArray(R"({"devices":[{"codec":"h264","clip":")"
                   + MediaClip::clipPath(MediaClip::Codec::H265).toUtf8() + R"("}]})")
            << false << QStringLiteral("is not h264");
        // The file exists and can be read, but is a picture, so the refusal has to come from its
        // content and name the file.
        QTest::newRow("clip not a clip") << QByteArray(
            R"({"devices":[{"clip":")" + MediaClip::picturePath().toUtf8() + R"("}]})")
                                         << false << QStringLiteral("picture.png");
    }

    void description()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, valid);
        QFETCH(QString, reason);
        DevSimConfig config;
        QString error;
        QCOMPARE(DevSimConfig::fromJson(json, config, &error), valid);
        // An error text is given exactly when the description is refused: never a silent refusal,
        // and no leftover text on success.
        QCOMPARE(error.isEmpty(), valid);
        // Each string contains the empty one, so rows that name no reason pass here and rely on
        // the check above.
        QVERIFY2(error.contains(reason), qPrintable(error));
        if (valid) {
            QCOMPARE(config.devices.size(), 2);
            QVERIFY(config.devices.at(1).isRecordingServer());
            QCOMPARE(config.devices.at(1).user, QByteArray("su"));
        }
    }

    void recordingServerGreeting_data()
    {
        QTest::addColumn<qint32>("flags");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<int>("expected");
        QTest::newRow("authenticated") << HelloAuthenticate << QByteArray("server-pass") << 0;
        QTest::newRow("wrong password") << HelloAuthenticate << QByteArray("x") << -2;
        // The password is right, but without the flag the server does not take the greeting as a
        // log-in and refuses it like a wrong password.
        QTest::newRow("no authentication") << qint32(0) << QByteArray("server-pass") << -2;
    }

    // The recording server answers a greeting that does not name a known user with -2 and closes.
    void recordingServerGreeting()
    {
        QFETCH(qint32, flags);
        QFETCH(QByteArray, password);
        QFETCH(int, expected);
        // A fresh simulator for each row, so no link or greeting of an earlier row can affect the
        // result.
        DevSim sim(serverConfig());
        QVERIFY(sim.start());
        WireClient client;
        QVERIFY(client.connectTo(sim, 0));
        QCOMPARE(client.answer(OpHello, 1, hello(902, flags, "supervisor", password)), expected);
        if (expected < 0)
            QVERIFY(client.closedByPeer());
    }

    void pushesAreKeptByteForByte()
    {
        DevSim sim(serverConfig());
        QVERIFY(sim.start());
        WireClient client;
        QVERIFY(greetServer(client, sim));
        // Two records filled with i * 7, cut to a byte. As 7 is odd, the pattern runs through all
        // 256 byte values before it repeats, so a shifted, shortened or zero-terminated copy would
        // differ.
        QByteArray records(2 * int(sizeof(DT_ARCHIVE_INFO)), '\0');
        for (int i = 0; i < records.size(); ++i)
            records[i] = char(i * 7);
        const QByteArray push = archivePush(2, records);
        QCOMPARE(client.answer(OpParam, 20, push), 0);
        // A request whose sizes do not add up is refused and not kept.
        QCOMPARE(client.answer(OpParam, 21, archivePush(3, records)), -1);

        // Looked up after both requests, so the single entry shows that the accepted push was kept
        // and the malformed one was not.
        const QList<DevSimPush> pushes = sim.pushes(0, DT_REQ_ARCHIVE_ADD);
        QCOMPARE(pushes.size(), 1);
        QCOMPARE(pushes.first().count, 2);
        QCOMPARE(pushes.first().records, records);
        // The same bytes that were accepted before are now turned down. The code is -2, for a
        // request that is understood but refused, where the malformed one got -1, and the list
        // stays at one entry.
        sim.setRefusePush(0, true);
        QCOMPARE(client.answer(OpParam, 22, push), -2);
        QCOMPARE(sim.pushes(0, DT_REQ_ARCHIVE_ADD).size(), 1);
    }

    // A device wants a log-in before anything else; the answer delay holds every answer back.
    void deviceWantsLogin()
    {
        // The steps below walk one link through its states. A version request is answered -1
        // before the greeting, -2 between greeting and log-in, and 0 after the log-in.
        DevSimDevice device = TestSupport::simulatedCamera("127.0.0.2");
        device.password = "pw";
        DevSim sim({ device });
        QVERIFY(sim.start());
        WireClient client;
        QVERIFY(client.connectTo(sim, 0));
        QCOMPARE(client.answer(OpVersion, 1, QByteArray()), -1); // no greeting yet
        QCOMPARE(client.answer(OpHello, 2, hello(201, 0, QByteArray(), QByteArray())), 0);
        QCOMPARE(client.answer(OpVersion, 3, QByteArray()), -2);
        // The body of a log-in is the user and the password, each in a text field of TextWidth.
        Writer login;
        login.text("admin", TextWidth).text("pw", TextWidth);
        // Set only now, so that the exchanges above are not slowed down and the timer measures the
        // log-in alone.
        sim.setAnswerDelay(0, 200);
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(client.answer(OpLogin, 4, login.data()), 0);
        // Asks for 150 ms of the 200 set, which leaves room for coarse timers.
        QVERIFY(timer.elapsed() >= 150);
        QCOMPARE(client.answer(OpVersion, 5, QByteArray()), 0);
        // The version request refused for want of a log-in does not count as an attempt.
        QCOMPARE(sim.loginAttempts(0), 1);
    }

    void channelCount_data()
    {
        QTest::addColumn<int>("channels");
        QTest::addColumn<bool>("valid");
        QTest::newRow("none") << 0 << false;
        QTest::newRow("negative") << -4 << false;
        QTest::newRow("one") << 1 << true;
        // The highest count accepted, with the next row one above it, so a limit that is off by
        // one fails in one of the two.
        QTest::newRow("the system's limit") << 256 << true;
        QTest::newRow("above the limit") << 257 << false;
    }

    // A device record carries 1 to 256 channels; any other count is refused, naming the device.
    void channelCount()
    {
        QFETCH(int, channels);
        QFETCH(bool, valid);
        DevSimDevice lobby = TestSupport::simulatedCamera("127.0.0.2");
        lobby.name = "Lobby";
        lobby.channels = channels;
        // The device under test comes second, behind a good one, so the message has to name the
        // device at fault and not simply the first.
        DevSim sim({ TestSupport::simulatedCamera("127.0.0.3"), lobby });
        QString error;
        // The count is judged when the simulator starts; constructing it with a bad device is not
        // an error yet.
        QCOMPARE(sim.start(&error), valid);
        if (valid) {
            // The device record and the network record both carry the count, and the two have to
            // agree.
            QCOMPARE(sim.deviceRecord(1).channelCount, channels);
            QCOMPARE(sim.netParam(1).channelCount, channels);
            return;
        }
        QVERIFY2(
            error.contains(QStringLiteral("device 1 \"Lobby\" at 127.0.0.2")), qPrintable(error));
        QVERIFY2(error.contains(QString::number(channels)), qPrintable(error));
    }

    void answersKeepRequestOrder_data()
    {
        QTest::addColumn<quint16>("nextOp");
        QTest::newRow("next request") << quint16(OpHeartbeat);
        QTest::newRow("BYE") << quint16(OpBye);
    }

    // A delay lowered while an answer waits neither lets the next answer overtake it nor closes
    // the link after BYE before it has left.
    void answersKeepRequestOrder()
    {
        QFETCH(quint16, nextOp);
        DevSim sim(serverConfig());
        QVERIFY(sim.start());
        WireClient client;
        QVERIFY(greetServer(client, sim));
        // Set after the greeting, which is therefore answered at once; the push below is the first
        // request to be held back.
        sim.setAnswerDelay(0, 400);
        client.send(OpParam, 2, archivePush(1, QByteArray(int(sizeof(DT_ARCHIVE_INFO)), 'a')));
        // The push is counted when it is taken, before its answer leaves. Waiting for that makes
        // sure the 400 ms were applied to it; if the delay were lowered sooner, the answer might
        // go out at once and there would be nothing to overtake.
        QTRY_COMPARE(sim.pushCount(0), 1); // taken, its answer waiting
        sim.setAnswerDelay(0, 0);
        client.send(nextOp, 3, QByteArray());

        // Whatever was sent second, the first frame to arrive must be the answer to request 2.
        const Frame first = client.next();
        QCOMPARE(first.op, quint16(OpAnswer));
        QCOMPARE(first.seq, quint32(2));
        // BYE gets no answer of its own: after the held-back answer the link simply closes.
        if (nextOp == OpBye) {
            QVERIFY(client.closedByPeer());
            return;
        }
        const Frame second = client.next();
        QCOMPARE(second.op, quint16(OpAnswer));
        QCOMPARE(second.seq, quint32(3));
    }

    // Stopping waits until the simulator's thread has ended, however long its current work
    // takes, and never leaves the thread running (destroying a running QThread aborts).
    void stopWaitsForABusyThread()
    {
        // Built from the state and the thread directly, without DevSim, because the test needs
        // post() to put work on the simulator's thread.
        DevSimConfig config;
        config.devices = { TestSupport::simulatedCamera("127.0.0.2") };
        DevSimState state(config);
        DevSimThread thread(state);
        thread.start();
        // Waits until the simulator is up, so that the job below meets a running thread and not
        // one still starting.
        QVERIFY(state.waitStarted(10000, nullptr));
        // Written on the simulator's thread and read on this one, hence atomic. The job holds a
        // reference to it, so it has to outlive the job, which the waiting in stop() ensures.
        std::atomic<bool> busyDone { false };
        // Longer than the ten seconds any bounded wait here ever gave the thread.
        state.post([&busyDone](DevSimServer &) {
            // Sleeps on the simulator's thread, which can do nothing else meanwhile, not even
            // notice that it is to stop.
            QThread::msleep(10500);
            busyDone = true;
        });
        thread.stop();
        // The flag is set at the very end of the job, so a stop() that came back early would find
        // it false.
        QVERIFY(busyDone);
        QVERIFY(thread.isFinished());
        QVERIFY(state.finished());
    }

    void probesAreAnsweredByProtocol_data()
    {
        // `vendor` is the protocol the probe asks for, with 0 for any, and `alsoVendor` is the
        // device's second protocol, with 0 for none. The device's first protocol is 13 in all
        // rows.
        QTest::addColumn<qint32>("vendor");
        QTest::addColumn<int>("alsoVendor");
        QTest::addColumn<QString>("claimedAddress");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<int>("replyVendor");
        QTest::addColumn<QByteArray>("replyAddress");
        const QByteArray own("127.0.0.2");
        QTest::newRow("own protocol") << qint32(13) << 0 << QString() << true << 13 << own;
        QTest::newRow("any") << qint32(0) << 0 << QString() << true << 13 << own;
        QTest::newRow("ONVIF") << qint32(14) << 0 << QString() << false << 0 << QByteArray();
        QTest::newRow("both, own") << qint32(13) << 14 << QString() << true << 13 << own;
        QTest::newRow("both, ONVIF") << qint32(14) << 14 << QString() << true << 14 << own;
        // A probe for any protocol matches both, and the reply names the device's first one.
        QTest::newRow("both, any") << qint32(0) << 14 << QString() << true << 13 << own;
        QTest::newRow("both, other") << qint32(3) << 14 << QString() << false << 0 << QByteArray();
        QTest::newRow("claims another address") << qint32(13) << 0 << QStringLiteral("239.255.0.10")
                                                << true << 13 << QByteArray("239.255.0.10");
    }

    void probesAreAnsweredByProtocol()
    {
        QFETCH(qint32, vendor);
        QFETCH(int, alsoVendor);
        QFETCH(QString, claimedAddress);
        QFETCH(bool, answered);
        QFETCH(int, replyVendor);
        QFETCH(QByteArray, replyAddress);
        DevSimDevice device = TestSupport::simulatedCamera("127.0.0.2");
        device.name = "Lobby";
        device.alsoVendor = alsoVendor;
        device.claimedAddress = claimedAddress;
        DevSim sim({ device });
        QVERIFY(sim.start());
        QUdpSocket probe;
        // Keeps a proxy set for the application from taking over traffic meant for the loopback
        // address.
        probe.setProxy(QNetworkProxy::NoProxy);
        // Port 0 lets the system pick a free one. The socket is bound before the probe leaves, so
        // the reply has somewhere to arrive.
        QVERIFY(probe.bind(QHostAddress::LocalHost, 0));
        probe.writeDatagram(
            encodeProbe(4711, vendor), QHostAddress(sim.address(0)), sim.searchPort());
        // An expected reply ends the wait as soon as it comes, so its limit can be generous.
        // Silence always costs the whole wait, so that one is short.
        const bool got = probe.waitForReadyRead(answered ? 3000 : 300);
        QCOMPARE(got, answered);
        if (!answered)
            return;
        const QNetworkDatagram reply = probe.receiveDatagram();
        QCOMPARE(reply.data().size(), ReplySize);
        QCOMPARE(reply.data().left(8), QByteArray(ReplyMagic, 8));
        // The reply comes from where the device listens, whatever address it names.
        QCOMPARE(reply.senderAddress(), QHostAddress(sim.address(0)));
        DT_DEVICE_NET_PARAM record;
        // The record begins at byte 12 of the reply, behind the 8 bytes of magic and 4 more. It is
        // copied out because the buffer need not be aligned for the struct. A reply of the wrong
        // size has already ended the test above.
        std::memcpy(&record, reply.data().constData() + 12, sizeof record);
        QCOMPARE(QByteArray(record.name), QByteArray("Lobby"));
        QCOMPARE(record.vendor, replyVendor);
        QCOMPARE(QByteArray(record.ip), replyAddress);
        // The reply's httpPort carries the port on which the device takes its links.
        QCOMPARE(record.httpPort, int(sim.port(0)));
        // One reply per probe, also from a device that speaks two protocols.
        QVERIFY(!probe.waitForReadyRead(200));
        // The claim is the reply's alone: the device's own network record keeps its address.
        QCOMPARE(QByteArray(sim.netParam(0).ip), QByteArray("127.0.0.2"));
    }

    void bothProtocolsLogIn_data()
    {
        QTest::addColumn<int>("vendor");
        QTest::newRow("own protocol") << 13;
        QTest::newRow("ONVIF") << 14;
    }

    // A device that speaks two protocols takes a log-in under either.
    void bothProtocolsLogIn()
    {
        QFETCH(int, vendor);
        DevSimDevice device = TestSupport::simulatedCamera("127.0.0.2");
        // Adds ONVIF as the second protocol; the first stays 13 from simulatedCamera().
        device.alsoVendor = 14;
        device.password = "pw";
        DevSim sim({ device });
        QVERIFY(sim.start());
        WireClient client;
        QVERIFY(client.connectTo(sim, 0));
        // The last argument names the protocol of the greeting. Calls that leave it out greet as
        // 13, which the relay test sees in the recorded greetings.
        QCOMPARE(client.answer(OpHello, 1, hello(201, 0, QByteArray(), QByteArray(), vendor)), 0);
        Writer login;
        login.text("admin", TextWidth).text("pw", TextWidth);
        QCOMPARE(client.answer(OpLogin, 2, login.data()), 0);
        QCOMPARE(sim.loginAttempts(0), 1);
    }

    void loginNeedsTheGreetedKind_data()
    {
        QTest::addColumn<int>("alsoVendor");
        QTest::addColumn<int>("vendor");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("result");
        QTest::newRow("own codes") << 0 << 13 << 201 << 0;
        // Each of the two codes is wrong on its own in one row, so a check that looked at only one
        // of them would fail.
        QTest::newRow("other type") << 0 << 13 << 101 << -2;
        QTest::newRow("other protocol") << 0 << 14 << 201 << -2;
        QTest::newRow("second protocol") << 14 << 14 << 201 << 0;
        // A second protocol widens the vendor that is accepted, not the type: the device is still
        // a 201.
        QTest::newRow("second protocol, other type") << 14 << 14 << 208 << -2;
    }

    // A log-in after a greeting that named another kind of device is refused at once, whatever
    // the credentials; the device keeps what each greeting named.
    void loginNeedsTheGreetedKind()
    {
        QFETCH(int, alsoVendor);
        QFETCH(int, vendor);
        QFETCH(int, type);
        QFETCH(int, result);
        DevSimDevice device = TestSupport::simulatedCamera("127.0.0.2");
        device.alsoVendor = alsoVendor;
        device.password = "pw";
        DevSim sim({ device });
        QVERIFY(sim.start());
        WireClient client;
        QVERIFY(client.connectTo(sim, 0));
        // The greeting is answered with 0 even when it names the wrong kind; the refusal comes
        // with the log-in.
        QCOMPARE(client.answer(OpHello, 1, hello(type, 0, QByteArray(), QByteArray(), vendor)), 0);
        Writer login;
        // The credentials are right in all rows, so a -2 can only come from the kind that was
        // greeted.
        login.text("admin", TextWidth).text("pw", TextWidth);
        QCOMPARE(client.answer(OpLogin, 2, login.data()), result);
        // Recorded as a pair of vendor and type, also when the log-in after it was refused.
        QCOMPARE(sim.greetings(0), (QList<QPair<int, int>> { { vendor, type } }));
    }

    void relayHandsLinksOnBySerial_data()
    {
        QTest::addColumn<QByteArray>("serial");
        // The index in the list passed to DevSim below: 0 is the camera with an address of its
        // own, 1 the P2P camera, 2 the P2P recorder.
        QTest::addColumn<int>("device"); // -1: none
        QTest::newRow("camera") << QByteArray("P2P-CAM") << 1;
        QTest::newRow("recorder") << QByteArray("P2P-NVR") << 2;
        QTest::newRow("unknown serial") << QByteArray("P2P-NONE") << -1;
        // The serial does exist, on device 0, but that device is not a P2P one, so the relay must
        // treat the serial as unknown.
        QTest::newRow("serial of an addressed device") << QByteArray("SN-127.0.0.2") << -1;
    }

    // The relay hands a link to the P2P device its greeting names by serial; an unknown serial
    // is refused and the link closed.
    void relayHandsLinksOnBySerial()
    {
        QFETCH(QByteArray, serial);
        QFETCH(int, device);
        DevSimDevice camera = TestSupport::simulatedCamera("127.0.0.3");
        // The types 108 and 110 are what makes the two devices P2P ones; with plain cameras alone
        // there would be no relay, as the last test shows.
        camera.type = 108;
        camera.serial = "P2P-CAM";
        DevSimDevice recorder = TestSupport::simulatedCamera("127.0.0.4");
        recorder.type = 110;
        recorder.serial = "P2P-NVR";
        DevSim sim({ TestSupport::simulatedCamera("127.0.0.2"), camera, recorder });
        QVERIFY(sim.start());
        QVERIFY(sim.relayPort() != 0);
        WireClient client;
        // Connects to the relay's port and not to a device, so the serial in the greeting is all
        // that can tell where the link should go.
        QVERIFY(client.connectTo(QStringLiteral("127.0.0.1"), sim.relayPort()));
        // The type has to fit the device, since a log-in after a greeting of another kind is
        // refused. Rows without a device use 108.
        const int type = device == 2 ? 110 : 108;
        Writer greeting;
        // A greeting for the relay is the usual one with the serial added behind it in a field of
        // SerialWidth.
        greeting.raw(hello(type, 0, QByteArray(), QByteArray())).text(serial, SerialWidth);
        QCOMPARE(client.answer(OpHello, 1, greeting.data()), device < 0 ? -2 : 0);
        if (device < 0) {
            QVERIFY(client.closedByPeer());
            // A refused greeting must not show up at a device either, so all three are asked.
            for (int i = 0; i < sim.deviceCount(); ++i)
                QVERIFY(sim.greetings(i).isEmpty());
            return;
        }
        // Goes over the same link as the greeting, but it is now the chosen device that answers,
        // so its own user and password are needed.
        Writer login;
        login.text("admin", TextWidth).text("s3cret", TextWidth);
        QCOMPARE(client.answer(OpLogin, 2, login.data()), 0);
        QCOMPARE(sim.greetings(device), (QList<QPair<int, int>> { { 13, type } }));
        // The link counts as the device's own, although the client connected to the relay.
        QCOMPARE(sim.openLinks(device), 1);
    }

    // Without a P2P device there is no relay.
    void noRelayWithoutP2PDevices()
    {
        DevSim sim({ TestSupport::simulatedCamera("127.0.0.2") });
        QVERIFY(sim.start());
        // Port 0 stands for having no relay; the simulator itself starts as usual.
        QCOMPARE(sim.relayPort(), quint16(0));
    }
};

// Runs on a QCoreApplication, as no window is opened here: sockets and timers need an event loop
// but no GUI platform.
QTEST_GUILESS_MAIN(TestDevSim)
#include "tst_devsim.moc"
