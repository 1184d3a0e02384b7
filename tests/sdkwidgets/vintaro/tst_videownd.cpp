// The video window over the real SDK: a devsim camera's live picture in the window, the
// window's own texts when there is none, what autoStop leaves behind at the device, and a start
// that waits on a silent or slow camera without holding up the GUI thread.

#include "devsim.h"
#include "freeport.h"
#include "guistallmeter.h"
#include "keptmessages.h"
#include "plevanefixture.h"
#include "screenshot.h"
#include "silentpeer.h"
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

using TestSupport::GuiStallMeter;
using TestSupport::SilentPeer;

namespace {

// The longest the GUI thread may go without turning its event loop while a start waits.
constexpr qint64 MaxStallMs = TestSupport::MaxGuiStallMs;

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
        // A window's jobs end within the SDK's time-outs; none may outlive the SDK.
        QTRY_COMPARE_WITH_TIMEOUT(Vintaro_RunningWorkers(), 0, 10000);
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
    void silentCameraNeverStallsTheWindow();
    void startGivenUpWhileWaiting_data();
    void startGivenUpWhileWaiting();
    void stopOfACameraGoneQuiet_data();
    void stopOfACameraGoneQuiet();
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
        QCOMPARE(window.startRealPlay(device.get(), 1, channel.get()), 0);
        QCOMPARE(window.infoType(), VideoWnd::InfoConnecting);
        // The caller's lists are released right after the call.
        std::memset(device.get(), 0x5a, sizeof *device);
        std::memset(channel.get(), 0x5a, sizeof *channel);
    }
    QTRY_VERIFY(window.isPlaying());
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
    QTRY_COMPARE(Vintaro_RunningWorkers(), 0);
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
    // An SDK that is not started is told at once; the camera's answers come later.
    const int result = window.startRealPlay(&device, 1, channel.get());
    if (failure == QLatin1String("nosdk")) {
        QVERIFY(result < 0);
    } else {
        QCOMPARE(result, 0);
        QCOMPARE(window.infoType(), VideoWnd::InfoConnecting);
    }
    QTRY_COMPARE(int(window.infoType()), expected);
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
    QCOMPARE(window.startRealPlay(&device, 1, channel.get()), 0);
    QTRY_VERIFY(window.isPlaying());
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
    QCOMPARE(window.startRealPlay(&device, 1, channel.get()), 0);
    QTRY_VERIFY(window.hasPicture());
    window.autoStop();
    window.autoStop();
    QTRY_COMPARE(sim.openStreams(0), 0);
    QTRY_COMPARE(sim.openLinks(0), 0);
    QTRY_COMPARE(Vintaro_RunningWorkers(), 0);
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
    QCOMPARE(first->startRealPlay(&device, 1, channel.get()), 0);
    QCOMPARE(second.startRealPlay(&device, 1, channel.get()), 0);
    QTRY_VERIFY(showsClip(*first));
    QTRY_VERIFY(showsClip(second));
    QCOMPARE(sim.openStreams(0), 2);
    QCOMPARE(sim.openLinks(0), 2);

    first.reset();
    QTRY_COMPARE(sim.openStreams(0), 1);
    QTRY_COMPARE(sim.openLinks(0), 1);
    QVERIFY(second.isPlaying());
    // The two starts run side by side, so either may have reached the camera first.
    const auto openOne = [&sim] {
        const QList<DevSimStream> streams = sim.streams(0);
        return streams.first().open ? streams.first() : streams.last();
    };
    QCOMPARE(sim.streams(0).size(), 2);
    QVERIFY(openOne().open);
    const qint64 sent = openOne().framesSent;
    QTRY_VERIFY(openOne().framesSent > sent + 5);
    QVERIFY(openOne().open);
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
    QCOMPARE(window.startRealPlay(&device, 1, one.get()), 0);
    QTRY_VERIFY(window.hasPicture());
    QCOMPARE(window.startRealPlay(&device, 1, two.get()), 0);
    QTRY_COMPARE(window.playingChannelKey(), QStringLiteral("CH-KEY-2"));
    QTRY_VERIFY(window.hasPicture());
    QTRY_COMPARE(sim.openStreams(0), 1);
    QTRY_COMPARE(sim.openLinks(0), 1);
    QCOMPARE(sim.streams(0).size(), 2);
    QVERIFY(!sim.streams(0).first().open);
    QCOMPARE(sim.streams(0).last().channel, 1);
    window.autoStop();
    QTRY_COMPARE(sim.openLinks(0), 0);
}

// A camera that accepts the connection and then says nothing: the window says it is connecting
// while the GUI thread goes on turning, and ends in its text for an unreachable camera once the
// connect time-out (1 s here) has passed; the link the attempt opened is closed.
void TestVideoWnd::silentCameraNeverStallsTheWindow()
{
    SilentPeer silent("127.0.0.3");
    QVERIFY(silent.isListening());
    QVERIFY(startSdk());
    DT_DEVICE_PARAM device = silent.record();
    auto channel = channelRecord(QStringLiteral("CH-KEY-1"), 0);
    VideoWnd window(false);
    showAt(window);
    auto *label = window.findChild<QLabel *>(QStringLiteral("videoInfoText"));

    GuiStallMeter meter;
    meter.start();
    const int result = window.startRealPlay(&device, 1, channel.get());
    QVERIFY(silent.waitForAccepted(1, 2000));
    QTRY_COMPARE_WITH_TIMEOUT(window.infoType(), VideoWnd::InfoUnreachable, 5000);
    meter.stop();
    QVERIFY2(meter.longestGapMs() < MaxStallMs,
        qPrintable(
            QStringLiteral("the GUI thread stood still for %1 ms").arg(meter.longestGapMs())));
    QCOMPARE(result, 0);
    QVERIFY(label->isVisible());
    QCOMPARE(label->text(), VideoWnd::textFor(VideoWnd::InfoUnreachable));
    QVERIFY(!window.isPlaying());
    QTRY_COMPARE(silent.openCount(), 0);
    QTRY_COMPARE(Vintaro_RunningWorkers(), 0);
    QCOMPARE(Torvane_LiveContexts(), 0);
}

// A start still waiting on its camera, given up by a new start, by autoStop or by the window's
// destructor: none of them waits for the camera, no picture of it ever shows, and the worker
// closes the link and live view it opened once its call returns. The camera is either silent
// (the connect waits) or a slow devsim camera whose live view was asked for and not yet
// answered (the worker then holds a live view to stop). A new start plays the new camera alone.
void TestVideoWnd::startGivenUpWhileWaiting_data()
{
    QTest::addColumn<bool>("slowCamera");
    QTest::addColumn<QString>("how");
    for (const bool slow : { false, true }) {
        const char *camera = slow ? "slow camera" : "silent camera";
        for (const char *how : { "new start", "autoStop", "destroyed" })
            QTest::addRow("%s, %s", camera, how) << slow << QString::fromLatin1(how);
    }
}

void TestVideoWnd::startGivenUpWhileWaiting()
{
    QFETCH(bool, slowCamera);
    QFETCH(QString, how);
    constexpr int Fast = 0;
    constexpr int Slow = 1;
    DevSimDevice slowDevice = TestSupport::simulatedMediaCamera(QStringLiteral("h264"), 25);
    slowDevice.address = QStringLiteral("127.0.0.4");
    slowDevice.serial = "SN-127.0.0.4";
    DevSim sim({ TestSupport::simulatedMediaCamera(QStringLiteral("h264"), 25), slowDevice });
    QVERIFY(sim.start());
    // Each answer within the answer time-out (1.5 s), so the slow camera would play.
    sim.setAnswerDelay(Slow, 600);
    SilentPeer silent("127.0.0.3");
    QVERIFY(silent.isListening());
    QVERIFY(startSdk());

    auto window = std::make_unique<VideoWnd>(false);
    showAt(*window);
    QSignalSpy pictures(window.get(), &VideoWnd::firstPicture);
    GuiStallMeter meter;
    meter.start();
    {
        DT_DEVICE_PARAM waiting = slowCamera ? sim.deviceRecord(Slow) : silent.record();
        auto channel = channelRecord(QStringLiteral("CH-WAITING"), 0);
        QCOMPARE(window->startRealPlay(&waiting, 1, channel.get()), 0);
    }
    if (slowCamera)
        QTRY_COMPARE_WITH_TIMEOUT(sim.streams(Slow).size(), 1, 5000); // asked, not answered
    else
        QVERIFY(silent.waitForAccepted(1, 2000));
    QCOMPARE(window->infoType(), VideoWnd::InfoConnecting);

    if (how == QLatin1String("new start")) {
        DT_DEVICE_PARAM next = sim.deviceRecord(Fast);
        auto channel = channelRecord(QStringLiteral("CH-NEXT"), 1);
        QCOMPARE(window->startRealPlay(&next, 1, channel.get()), 0);
    } else if (how == QLatin1String("autoStop")) {
        window->autoStop();
        QCOMPARE(window->infoType(), VideoWnd::InfoNone);
    } else {
        window.reset();
    }

    // The given-up start ends and closes what it opened; the GUI thread turned all along.
    QTRY_COMPARE_WITH_TIMEOUT(Vintaro_RunningWorkers(), 0, 5000);
    meter.stop();
    QVERIFY2(meter.longestGapMs() < MaxStallMs,
        qPrintable(
            QStringLiteral("the GUI thread stood still for %1 ms").arg(meter.longestGapMs())));
    QTRY_COMPARE(silent.openCount(), 0);
    QTRY_COMPARE(sim.openStreams(Slow), 0);
    QTRY_COMPARE(sim.openLinks(Slow), 0);
    if (slowCamera)
        QCOMPARE(sim.streams(Slow).size(), 1);

    if (how == QLatin1String("new start")) {
        QTRY_VERIFY(window->hasPicture());
        QVERIFY(window->isPlaying());
        QCOMPARE(window->playingChannelKey(), QStringLiteral("CH-NEXT"));
        QTRY_VERIFY(showsClip(*window));
        QCOMPARE(window->infoType(), VideoWnd::InfoNone);
        QCOMPARE(sim.openStreams(Fast), 1);
        QCOMPARE(sim.streams(Fast).first().channel, 1);
        QCOMPARE(sim.openLinks(Fast), 1);
        window->autoStop();
        QTRY_COMPARE(sim.openLinks(Fast), 0);
    } else if (window) {
        // Whatever the given-up start got before it closed, the window shows nothing of it.
        QTest::qWait(200);
        QVERIFY(!window->isPlaying());
        QVERIFY(!window->hasPicture());
        QCOMPARE(window->playingChannelKey(), QString());
        QCOMPARE(window->infoType(), VideoWnd::InfoNone);
        QVERIFY(!showsClip(*window));
    }
    QCOMPARE(sim.linksOpened(Fast), how == QLatin1String("new start") ? 1 : 0);
    QCOMPARE(pictures.count(), how == QLatin1String("new start") ? 1 : 0);
    QTRY_COMPARE(Vintaro_RunningWorkers(), 0);
    QCOMPARE(Torvane_LiveContexts(), 0);
}

// A camera that stops answering while it plays: the live view's stop waits for its answer (the
// answer time-out, 1.5 s here), but neither autoStop nor the window's destructor waits for it.
// The picture is gone at once; the link closes once the stop's wait is over.
void TestVideoWnd::stopOfACameraGoneQuiet_data()
{
    QTest::addColumn<bool>("destroyed");
    QTest::newRow("autoStop") << false;
    QTest::newRow("destroyed") << true;
}

void TestVideoWnd::stopOfACameraGoneQuiet()
{
    QFETCH(bool, destroyed);
    MediaCamera camera;
    QVERIFY(camera.start());
    DevSim &sim = camera.sim;
    auto window = std::make_unique<VideoWnd>(false);
    showAt(*window);
    auto channel = channelRecord(QStringLiteral("CH-KEY-1"), 0);
    QCOMPARE(window->startRealPlay(&camera.device, 1, channel.get()), 0);
    QTRY_VERIFY(showsClip(*window));
    sim.setAnswerDelay(0, 5000); // past the answer time-out

    GuiStallMeter meter;
    meter.start();
    if (destroyed) {
        window.reset();
    } else {
        window->autoStop();
        QVERIFY(!window->isPlaying());
        QVERIFY(!showsClip(*window));
    }
    QTRY_COMPARE_WITH_TIMEOUT(Vintaro_RunningWorkers(), 0, 10000);
    meter.stop();
    QVERIFY2(meter.longestGapMs() < MaxStallMs,
        qPrintable(
            QStringLiteral("the GUI thread stood still for %1 ms").arg(meter.longestGapMs())));
    QTRY_COMPARE(sim.openStreams(0), 0);
    QTRY_COMPARE(sim.openLinks(0), 0);
    QCOMPARE(Torvane_LiveContexts(), 0);
    if (window)
        QVERIFY(!showsClip(*window));
}

ORVANE_TEST_MAIN(TestVideoWnd)
#include "tst_videownd.moc"
