// Play windows through the SDK's exports, on offscreen widgets: handles, refusals, capture and
// destruction, and what a decoder draws into them.

#include "plevanefixture.h"
#include "stopduringcall.h"
#include "testmain.h"
#include "tracerecorder.h"

#include "brisaro.h"
#include "cclientsdk.h"
#include "marisk.h"
#include "torvane.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

using ClientSDK::CClientSdk;
using ClientSDK::TraceStream;
using PlevaneFixture::DecoderLog;

namespace {

CClientSdk &sdk()
{
    return CClientSdk::instance();
}

uintptr_t native(QWidget *widget)
{
    return reinterpret_cast<uintptr_t>(widget);
}

intptr_t pathArgument(const QByteArray &path)
{
    return reinterpret_cast<intptr_t>(path.constData());
}

QString screenshot(QWidget *widget, const QString &file)
{
    QString folder = qEnvironmentVariable("ORVANE_SCREENSHOT_DIR");
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(file);
    widget->grab().toImage().save(path);
    qInfo("screenshot: %s", qPrintable(path));
    return path;
}

// A decoder fed by the test with the first frames of the H.264 clip, drawing into the play
// window's context.
class DirectDecoder
{
public:
    DirectDecoder(int window, int frames)
    {
        const MediaClip media = PlevaneFixture::clip(MediaClip::Codec::H264);
        m_codec = Alloc_CODEC_CONTEXT();
        m_codec->displayModuleId = sdk().FindPlevanePlugin(0, 0);
        m_codec->mode = 2;
        m_codec->media[9] = char(media.codecCode());
        if (DtOpenCodecObject(m_codec) != 0)
            qFatal("open");
        m_log.follow(m_codec);
        WINDOW_CONTEXT *context = nullptr;
        if (const auto found = sdk().FindWindow(window))
            context = found->m_context;
        if (DtStartPlay(m_codec, context) != 0)
            qFatal("start");
        for (int i = 0; i < frames; ++i) {
            DT_FRAME_INFO frame = PlevaneFixture::frameOf(media.frame(i).data, media.codecCode());
            DtInputData(m_codec, &frame);
        }
    }
    ~DirectDecoder()
    {
        DtStopPlay(m_codec, nullptr);
        DtCloseCodecObject(m_codec);
        Free_CODEC_CONTEXT(m_codec);
    }
    DirectDecoder(const DirectDecoder &) = delete;
    DirectDecoder &operator=(const DirectDecoder &) = delete;

    DecoderLog &log() { return m_log; }

private:
    CODEC_CONTEXT *m_codec = nullptr;
    DecoderLog m_log;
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
        widget.resize(400, 300);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        const int window = DtSdkCreateWindow(native(&widget));
        QVERIFY(window > 0);
        QTemporaryDir dir;
        const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("capture.png")));
        QCOMPARE(DtSdkCaptureWindowScreen(window, pathArgument(path)), -1); // nothing shown yet
        {
            DirectDecoder decoder(window, 5);
            QTRY_COMPARE(decoder.log().pictureCount(), 5);
            QTRY_VERIFY(PlevaneFixture::showsQuadrants(widget.grab().toImage()));
            screenshot(&widget, QStringLiteral("sdk-play-window-capture.png"));
            QCOMPARE(DtSdkCaptureWindowScreen(window, pathArgument(path)), 0);
            const QImage captured(QString::fromLocal8Bit(path));
            QCOMPARE(captured.size(), QSize(320, 240));
            QVERIFY(PlevaneFixture::showsQuadrants(captured));
            QCOMPARE(DtSdkCaptureWindowScreen(window, pathArgument(path)), -1);
        }
        QCOMPARE(DtSdkDestroyWindow(window), 1);
        QCOMPARE(DtSdkCaptureWindowScreen(window, pathArgument(path)), -1);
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
