// Play windows through the SDK's exports, on offscreen widgets: handles, refusals, capture and
// destruction, and what a decoder draws into them.

#include "devsim.h"
#include "plevanefixture.h"
#include "screenshot.h"
#include "simdevices.h"
#include "stopduringcall.h"
#include "testmain.h"
#include "tracerecorder.h"

#include "brisaro.h"
#include "cclientsdk.h"
#include "ctaskobject.h"
#include "marisk.h"
#include "torvane.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <atomic>

using ClientSDK::CClientSdk;
using ClientSDK::TraceStream;

namespace {

CClientSdk &sdk()
{
    return CClientSdk::instance();
}

uintptr_t native(QWidget *widget)
{
    return reinterpret_cast<uintptr_t>(widget);
}

// Shows the widget at the size and makes a play window in it: its handle, or a negative result.
int shownWindow(QWidget &widget, const QSize &size)
{
    widget.resize(size);
    widget.show();
    if (!QTest::qWaitForWindowExposed(&widget))
        return -1;
    return DtSdkCreateWindow(native(&widget));
}

intptr_t pathArgument(const QByteArray &path)
{
    return reinterpret_cast<intptr_t>(path.constData());
}

// Feeds the first frames of the H.264 clip to a task of the SDK.
void feed(int task, int frames)
{
    const MediaClip media = PlevaneFixture::clip(MediaClip::Codec::H264);
    for (int i = 0; i < frames; ++i) {
        DT_FRAME_INFO frame = PlevaneFixture::frameOf(media.frame(i).data, media.codecCode());
        QCOMPARE(DtSdkInputStreamData(task, &frame), 1);
    }
}

// Counts the decoded pictures of a task.
struct PictureCount
{
    std::atomic<int> pictures { 0 };
    static void picture(int, intptr_t, void *user)
    {
        ++static_cast<PictureCount *>(user)->pictures;
    }
};

} // namespace

class TestSdkPlayWindows : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QCOMPARE(DtInitClientSDK(), 1);
        QVERIFY(DtSdkRegisterPlevanePlugin(0, 0, "Jessamor.dll") >= 0);
        PlevaneTest_Reset();
    }
    void cleanup()
    {
        QCOMPARE(BrisaroCleanup(), 1);
        QCOMPARE(Torvane_LiveContexts(), 0);
        QCOMPARE(Marisk_LiveThreads(), 0);
        QCOMPARE(Plevane_LiveThreads(), 0);
    }

    // Handles start at 1 and are never given out twice while in use; a refused window gives
    // the codec layer's result and its handle is not given out again.
    void handles()
    {
        QWidget widget;
        QCOMPARE(DtSdkCreateWindow(0), -1);
        QList<int> handles;
        for (int i = 0; i < 3; ++i)
            handles.append(DtSdkCreateWindow(native(&widget)));
        QCOMPARE(handles, QList<int>({ 1, 2, 3 }));
        QCOMPARE(Torvane_LiveContexts(), 3);
        QCOMPARE(DtSdkDestroyWindow(2), 1);
        QCOMPARE(DtSdkDestroyWindow(2), -1);
        QCOMPARE(Torvane_LiveContexts(), 2);
        QCOMPARE(DtSdkCreateWindow(native(&widget)), 4);

        TraceRecorder traces;
        PlevaneTest_RefuseWindow(-7);
        QCOMPARE(DtSdkCreateWindow(native(&widget)), -7);
        PlevaneTest_RefuseWindow(0);
        QCOMPARE(
            traces.texts(TraceStream::Error), QStringList({ "Cannot Create play m_window \n" }));
        QCOMPARE(Torvane_LiveContexts(), 3);
        QCOMPARE(DtSdkDestroyWindow(5), -1);
        QCOMPARE(DtSdkCreateWindow(native(&widget)), 6);
        for (int handle : { 1, 3, 4, 6 })
            QCOMPARE(DtSdkDestroyWindow(handle), 1);
        QCOMPARE(Torvane_LiveContexts(), 0);
        QCOMPARE(PlevaneTest_CallCount("DtDestoryPlayWindow"), 5);
    }

    // A window the caller never destroyed goes with the last clean-up, its play window too.
    void windowLeftToTheCleanup()
    {
        QWidget widget;
        QCOMPARE(DtSdkCreateWindow(native(&widget)), 1);
        QCOMPARE(BrisaroCleanup(), 1);
        QCOMPARE(Torvane_LiveContexts(), 0);
        QCOMPARE(PlevaneTest_CallCount("DtDestoryPlayWindow"), 1);
        QCOMPARE(DtInitClientSDK(), 1);
    }

    // Capture writes the picture the window shows; a stale handle or an existing file gives -1.
    void capture()
    {
        QWidget widget;
        const int window = shownWindow(widget, QSize(400, 300));
        QVERIFY(window > 0);
        QTemporaryDir dir;
        const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("capture.png")));
        QCOMPARE(DtSdkCaptureWindowScreen(window, pathArgument(path)), -1); // nothing shown yet
        const int task = DtSdkStartPlayStream(0, 0, window);
        QVERIFY(task >= 0);
        feed(task, 5);
        QTRY_VERIFY(PlevaneFixture::showsQuadrants(widget.grab().toImage()));
        TestSupport::screenshot(&widget, QStringLiteral("sdk-play-window-capture.png"));
        QCOMPARE(DtSdkCaptureWindowScreen(window, pathArgument(path)), 0);
        const QImage captured(QString::fromLocal8Bit(path));
        QCOMPARE(captured.size(), QSize(320, 240));
        QVERIFY(PlevaneFixture::showsQuadrants(captured));
        QCOMPARE(DtSdkCaptureWindowScreen(window, pathArgument(path)), -1); // never overwritten
        QCOMPARE(DtSdkStopPlayStream(task), 1);
        QCOMPARE(DtSdkDestroyWindow(window), 1);
        QCOMPARE(DtSdkCaptureWindowScreen(window, pathArgument(path)), -1);
    }

    // A task whose window was destroyed before its first frame decodes without a window.
    void decoderAfterItsWindowWasDestroyed()
    {
        QWidget widget;
        const int window = shownWindow(widget, QSize(320, 240));
        QVERIFY(window >= 0);
        ClientSDK::CReferenceHolder<ClientSDK::CTaskObject> task = sdk().CreateTask();
        const int handle = task->GetID();
        PictureCount count;
        QCOMPARE(DtSdkSetPlayWindow(handle, window), 1);
        QCOMPARE(DtSdkSetCodecCallback(handle, 0, 0, 0, &PictureCount::picture, &count), 1);
        QCOMPARE(DtSdkDestroyWindow(window), 1);
        QTRY_VERIFY(widget.findChildren<QWidget *>().isEmpty());
        feed(handle, 5);
        QTRY_COMPARE(count.pictures.load(), 5);
        QCOMPARE(PlevaneTest_CallCount("DtStartPlay"), 1);
        QCoreApplication::processEvents();
        QVERIFY(widget.findChildren<QWidget *>().isEmpty());
        task.reset();
        QCOMPARE(DtSdkStopPlayStream(handle), 1);
    }

    // Live views drawn into play windows: the picture fills the widget with its aspect kept
    // (black bars above and below) and shows the clip's quadrant colours.
    void liveViewDrawnIntoWindow_data()
    {
        QTest::addColumn<QString>("codec");
        QTest::newRow("H.264") << QStringLiteral("h264");
        QTest::newRow("H.265") << QStringLiteral("h265");
    }
    void liveViewDrawnIntoWindow()
    {
        QFETCH(QString, codec);
        DevSimDevice camera = TestSupport::simulatedCamera("127.0.0.2");
        camera.codec = codec;
        DevSim sim({ camera });
        QVERIFY(sim.start());
        QCOMPARE(DtSdkRegisterMariskPlugin(13, 201, "Tolvik.dll"), 1);
        const DT_DEVICE_PARAM record = sim.deviceRecord(0);
        const int connection = DtSdkConnectDevice(&record, 1);
        QVERIFY(connection >= 0);
        QCOMPARE(DtSdkLoginDevice(connection), 0);

        QWidget widget;
        const int window = shownWindow(widget, QSize(400, 400));
        QVERIFY(window >= 0);
        const int task = DtSdkRealplay(connection, 1);
        QVERIFY(task >= 0);
        QCOMPARE(DtSdkSetPlayWindow(task, window), 1);
        QVERIFY(DtSdkStartRealplay(task) >= 0);
        // 320x240 fills 400x300 in the middle; black bars of 50 pixels above and below.
        const QRect shown(0, 50, 400, 300);
        QTRY_VERIFY(PlevaneFixture::showsQuadrants(widget.grab().toImage().copy(shown)));
        const QImage grabbed = widget.grab().toImage();
        QVERIFY(PlevaneFixture::near(grabbed.pixel(200, 20), qRgb(0, 0, 0), 4));
        QVERIFY(PlevaneFixture::near(grabbed.pixel(200, 380), qRgb(0, 0, 0), 4));
        TestSupport::screenshot(&widget, QStringLiteral("sdk-live-view-%1.png").arg(codec));
        QCOMPARE(DtSdkStopRealplay(task), 1);
        QCOMPARE(DtSdkDestroyWindow(window), 1);
        QCOMPARE(DtSdkDisConnectDevice(connection), 1);
    }

    // A destruction racing a capture: capture holds the window's mutex, so the destruction
    // (which frees the context the capture uses) waits for it.
    void captureRacesDestroy()
    {
        QWidget widget;
        const int window = DtSdkCreateWindow(native(&widget));
        QVERIFY(window >= 0);
        QTemporaryDir dir;
        const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("c.png")));
        {
            StopDuringCall destroy(
                "DtCaptureWindowScreen", [window] { QCOMPARE(DtSdkDestroyWindow(window), 1); });
            QCOMPARE(DtSdkCaptureWindowScreen(window, pathArgument(path)), -1); // no picture
            QVERIFY(destroy.callSeen());
            QVERIFY(!destroy.stoppedDuringCall());
        }
        QCOMPARE(DtSdkCaptureWindowScreen(window, pathArgument(path)), -1);
        QCOMPARE(Torvane_LiveContexts(), 0);
    }
};

ORVANE_TEST_MAIN(TestSdkPlayWindows)
#include "tst_sdkplaywindows.moc"
