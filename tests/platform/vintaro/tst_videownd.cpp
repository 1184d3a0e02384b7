// The video window over the real SDK: a devsim camera's live picture in the window, the
// window's own texts when there is none, and what autoStop leaves behind at the device.

#include "devsim.h"
#include "freeport.h"
#include "keptmessages.h"
#include "plevanefixture.h"
#include "screenshot.h"
#include "simdevices.h"
#include "testmain.h"

#include "autohidetoolbar.h"
#include "brisaro.h"
#include "dttextfield.h"
#include "marisk.h"
#include "torvane.h"
#include "videownd.h"

#include <QLabel>
#include <QSignalSpy>

#include <memory>

static_assert(VideoWnd::InfoChannelDisabled == 19, "pages pass the disabled text as 19");
static_assert(PV::TabLive == 1, "pages open their preview on tab 1");

namespace {

const QByteArray kPassword = "s3cret"; // the camera's, as simulatedCamera sets it

bool startSdk()
{
    if (DtInitClientSDK() != 1)
        return false;
    DT_DEVICE_PARAM camera {};
    camera.vendor = 13;
    camera.deviceType = 201;
    return DtSdkRegisterMariskPlugin(13, 201, "Tolvik.dll") == 1
        && DtSdkRegisterPlevanePlugin(0, 0, "Jessamor.dll") >= 0
        && DtSdkSetWaitTime(&camera, 1000, 1500, 400) == 0;
}

// A devsim camera streaming a clip of `codec`, with the SDK started for it.
struct MediaCamera
{
    explicit MediaCamera(const QString &codec = QStringLiteral("h264"))
        : sim({ TestSupport::simulatedMediaCamera(codec, 25) })
    {
    }
    bool start()
    {
        if (!sim.start() || !startSdk())
            return false;
        device = sim.deviceRecord(0);
        return true;
    }
    DevSim sim;
    DT_DEVICE_PARAM device {};
};

// A channel record of the simulated camera (heap-held, so the test can release it at once).
std::unique_ptr<DT_CHANNEL_PARAM> channelRecord(const QString &key, int index)
{
    auto channel = std::make_unique<DT_CHANNEL_PARAM>();
    *channel = {};
    DtText::set(channel->key, key);
    DtText::set(channel->name, QStringLiteral("Camera %1").arg(index + 1));
    channel->index = index;
    return channel;
}

// The window shown at a size whose aspect is the clip's, so the picture fills it.
void showAt(VideoWnd &window)
{
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

bool showsClip(VideoWnd &window)
{
    return PlevaneFixture::showsQuadrants(window.grab().toImage());
}

} // namespace

class TestVideoWnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::KeptMessages::install(); }
    void init()
    {
        PlevaneTest_Reset();
        TestSupport::KeptMessages::clear();
    }
    void cleanup()
    {
        // Ends whatever a failed case left; a clean-up without a start is answered alike.
        BrisaroCleanup();
        QCOMPARE(Torvane_LiveContexts(), 0);
        QCOMPARE(Marisk_LiveThreads(), 0);
        QCOMPARE(Plevane_LiveThreads(), 0);
        for (const QString &line : TestSupport::KeptMessages::all())
            QVERIFY2(!line.contains(QString::fromLatin1(kPassword)), qPrintable(line));
    }

    void livePictureShownAndEndedByAutoStop_data();
    void livePictureShownAndEndedByAutoStop();
    void failureTexts_data();
    void failureTexts();
    void disabledChannelText();
    void autoStopBeforeStartAndTwice();
    void twoWindowsPlayOneCamera();
    void secondStartReplacesTheFirst();
};

// The decoded picture of the channel the record's index names fills the window; the records
// may go the moment the call returns. autoStop closes the stream and the link at the device.
void TestVideoWnd::livePictureShownAndEndedByAutoStop_data()
{
    QTest::addColumn<QString>("codec");
    QTest::newRow("H.264") << QStringLiteral("h264");
    QTest::newRow("H.265") << QStringLiteral("h265");
}

void TestVideoWnd::livePictureShownAndEndedByAutoStop()
{
    QFETCH(QString, codec);
    MediaCamera camera(codec);
    QVERIFY(camera.start());
    DevSim &sim = camera.sim;

    VideoWnd window(true);
    window.setTab(PV::TabLive);
    showAt(window);
    QSignalSpy first(&window, &VideoWnd::firstPicture);
    {
        auto device = std::make_unique<DT_DEVICE_PARAM>(camera.device);
        auto channel = channelRecord(QStringLiteral("CH-KEY-2"), 1);
        QCOMPARE(window.startRealPlay(device.get(), 1, channel.get()), 1);
        // The caller's lists are released right after the call.
        std::memset(device.get(), 0x5a, sizeof *device);
        std::memset(channel.get(), 0x5a, sizeof *channel);
    }
    QVERIFY(window.isPlaying());
    QCOMPARE(window.playingChannelKey(), QStringLiteral("CH-KEY-2"));
    QTRY_VERIFY(window.hasPicture());
    QCOMPARE(first.count(), 1);
    QTRY_VERIFY(showsClip(window));
    QCOMPARE(window.infoType(), VideoWnd::InfoNone);
    QVERIFY(!window.findChild<QLabel *>(QStringLiteral("videoInfoText"))->isVisible());
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("videoChannelName"))->text(),
        QStringLiteral("Camera 2"));
    QCOMPARE(sim.streams(0).size(), 1);
    QCOMPARE(sim.streams(0).first().channel, 1);
    QCOMPARE(sim.openLinks(0), 1);
    TestSupport::screenshot(&window, QStringLiteral("vintaro-live-%1.png").arg(codec));

    window.autoStop();
    QVERIFY(!window.isPlaying());
    QVERIFY(!window.hasPicture());
    QCOMPARE(window.playingChannelKey(), QString());
    QTRY_COMPARE(sim.openStreams(0), 0);
    QTRY_COMPARE(sim.openLinks(0), 0);
    QCOMPARE(Torvane_LiveContexts(), 0);
    QCOMPARE(first.count(), 1);
}

// Without a picture the window says why, stays usable and keeps nothing open.
void TestVideoWnd::failureTexts_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("expected");
    QTest::newRow("unreachable camera")
        << QStringLiteral("unreachable") << int(VideoWnd::InfoUnreachable);
    QTest::newRow("refused log-in") << QStringLiteral("login") << int(VideoWnd::InfoLoginRefused);
    QTest::newRow("SDK not started") << QStringLiteral("nosdk") << int(VideoWnd::InfoSdkNotStarted);
}

void TestVideoWnd::failureTexts()
{
    QFETCH(QString, failure);
    QFETCH(int, expected);
    DevSim sim({ TestSupport::simulatedCamera("127.0.0.2") });
    QVERIFY(sim.start());
    DT_DEVICE_PARAM device = sim.deviceRecord(0);
    if (failure == QLatin1String("unreachable"))
        device.port = TestSupport::portForAServer();
    if (failure == QLatin1String("login"))
        sim.setRefuseLogin(0, true);
    if (failure != QLatin1String("nosdk"))
        QVERIFY(startSdk());

    VideoWnd window(false);
    showAt(window);
    auto channel = channelRecord(QStringLiteral("CH-KEY-1"), 0);
    QVERIFY(window.startRealPlay(&device, 1, channel.get()) < 0);
    QCOMPARE(int(window.infoType()), expected);
    const QString text = VideoWnd::textFor(VideoWnd::InfoType(expected));
    QVERIFY(!text.isEmpty());
    QCOMPARE(window.infoText(), text);
    auto *label = window.findChild<QLabel *>(QStringLiteral("videoInfoText"));
    QVERIFY(label->isVisible());
    QCOMPARE(label->text(), text);
    QVERIFY(!window.isPlaying());
    QCOMPARE(window.playingChannelKey(), QString());
    QCOMPARE(Torvane_LiveContexts(), 0);
    QTRY_COMPARE(sim.openLinks(0), 0);
    QCOMPARE(sim.openStreams(0), 0);
    TestSupport::screenshot(&window, QStringLiteral("vintaro-text-%1.png").arg(failure));

    // The window stays usable: a later start with the right record plays.
    if (failure == QLatin1String("nosdk"))
        return;
    sim.setRefuseLogin(0, false);
    device = sim.deviceRecord(0);
    QCOMPARE(window.startRealPlay(&device, 1, channel.get()), 1);
    QVERIFY(window.isPlaying());
    window.autoStop();
    QTRY_COMPARE(sim.openLinks(0), 0);
}

// Text 19 is the window's own text for a disabled channel; it needs no SDK.
void TestVideoWnd::disabledChannelText()
{
    VideoWnd window(false);
    window.setTab(PV::TabType(1));
    showAt(window);
    window.showInfoText(VideoWnd::InfoType(19));
    QCOMPARE(window.infoType(), VideoWnd::InfoChannelDisabled);
    auto *label = window.findChild<QLabel *>(QStringLiteral("videoInfoText"));
    QVERIFY(label->isVisible());
    QCOMPARE(label->text(), QStringLiteral("This camera is disabled."));
    QVERIFY(!window.isPlaying());
    TestSupport::screenshot(&window, QStringLiteral("vintaro-text-disabled.png"));
    window.autoStop();
    QCOMPARE(window.infoType(), VideoWnd::InfoNone);
    QVERIFY(!label->isVisible());
}

// autoStop with nothing running, also repeated, makes no SDK call (pages build the window
// without a started SDK) and leaves nothing; after a start, twice is as good as once.
void TestVideoWnd::autoStopBeforeStartAndTwice()
{
    {
        VideoWnd idle(true);
        idle.autoStop();
        idle.autoStop();
    }
    MediaCamera camera;
    QVERIFY(camera.start());
    DevSim &sim = camera.sim;
    DT_DEVICE_PARAM &device = camera.device;
    VideoWnd window(false);
    showAt(window);
    window.autoStop();
    QCOMPARE(Torvane_LiveContexts(), 0);
    QCOMPARE(PlevaneTest_CallCount("DtCreatePlayWindow"), 0);

    auto channel = channelRecord(QStringLiteral("CH-KEY-1"), 0);
    QCOMPARE(window.startRealPlay(&device, 1, channel.get()), 1);
    QTRY_VERIFY(window.hasPicture());
    window.autoStop();
    window.autoStop();
    QTRY_COMPARE(sim.openStreams(0), 0);
    QTRY_COMPARE(sim.openLinks(0), 0);
    QCOMPARE(Torvane_LiveContexts(), 0);
}

// Two windows play the same channel, each on its own link; one that goes away (its page closed)
// ends only its own stream and link.
void TestVideoWnd::twoWindowsPlayOneCamera()
{
    MediaCamera camera;
    QVERIFY(camera.start());
    DevSim &sim = camera.sim;
    DT_DEVICE_PARAM &device = camera.device;
    auto channel = channelRecord(QStringLiteral("CH-KEY-1"), 0);
    auto first = std::make_unique<VideoWnd>(false);
    VideoWnd second(false);
    showAt(*first);
    showAt(second);
    QCOMPARE(first->startRealPlay(&device, 1, channel.get()), 1);
    QCOMPARE(second.startRealPlay(&device, 1, channel.get()), 1);
    QTRY_VERIFY(showsClip(*first));
    QTRY_VERIFY(showsClip(second));
    QCOMPARE(sim.openStreams(0), 2);
    QCOMPARE(sim.openLinks(0), 2);

    first.reset();
    QTRY_COMPARE(sim.openStreams(0), 1);
    QTRY_COMPARE(sim.openLinks(0), 1);
    QVERIFY(second.isPlaying());
    const qint64 sent = sim.streams(0).last().framesSent;
    QTRY_VERIFY(sim.streams(0).last().framesSent > sent + 5);
    QVERIFY(sim.streams(0).last().open);
    second.autoStop();
    QTRY_COMPARE(sim.openStreams(0), 0);
    QTRY_COMPARE(sim.openLinks(0), 0);
}

// A start on a playing window stops the running view first: one stream, one link, the new key.
void TestVideoWnd::secondStartReplacesTheFirst()
{
    MediaCamera camera;
    QVERIFY(camera.start());
    DevSim &sim = camera.sim;
    DT_DEVICE_PARAM &device = camera.device;
    auto one = channelRecord(QStringLiteral("CH-KEY-1"), 0);
    auto two = channelRecord(QStringLiteral("CH-KEY-2"), 1);
    VideoWnd window(false);
    showAt(window);
    QCOMPARE(window.startRealPlay(&device, 1, one.get()), 1);
    QTRY_VERIFY(window.hasPicture());
    QCOMPARE(window.startRealPlay(&device, 1, two.get()), 1);
    QCOMPARE(window.playingChannelKey(), QStringLiteral("CH-KEY-2"));
    QTRY_VERIFY(window.hasPicture());
    QTRY_COMPARE(sim.openStreams(0), 1);
    QTRY_COMPARE(sim.openLinks(0), 1);
    QCOMPARE(sim.streams(0).size(), 2);
    QVERIFY(!sim.streams(0).first().open);
    QCOMPARE(sim.streams(0).last().channel, 1);
    window.autoStop();
    QTRY_COMPARE(sim.openLinks(0), 0);
}

ORVANE_TEST_MAIN(TestVideoWnd)
#include "tst_videownd.moc"
