/*
 * Checks the play window, a view that the layer puts inside a caller's widget and draws decoded
 * pictures in. Each case creates the window through a window context, starts a decoder on it and
 * feeds clip frames, then compares grabbed pixels or return codes. Pictures arrive some time after
 * their input, so the cases wait on the log's count before they look. The fixture's start() and
 * finish() surround every case.
 */
#include "plevanefixture.h"
#include "screenshot.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

using namespace PlevaneFixture;

class TestPlevaneWindow : public QObject
{
    Q_OBJECT
private slots:
    void init() { start(); }
    void cleanup() { finish(); }

    void createIsRefused_data();
    void createIsRefused();
    void drawsKeepingTheAspectRatio();
    void destroyedWindowAndWidget();
};

namespace {

// The widget travels as an integer handle, so the context does not keep it alive; a null widget
// becomes handle 0.
WINDOW_CONTEXT *windowContext(QWidget *widget)
{
    WINDOW_CONTEXT *context = Alloc_WINDOW_CONTEXT(reinterpret_cast<uintptr_t>(widget));
    context->displayModuleId = kModule;
    return context;
}

// Plays the first frames of the H.264 clip on a new decoder drawing in the window context.
CODEC_CONTEXT *play(WINDOW_CONTEXT *window, DecoderLog &log, int frames = 5)
{
    const MediaClip media = clip(MediaClip::Codec::H264);
    CODEC_CONTEXT *codec = codecContext(2, media.codecCode());
    // QCOMPARE returns without a value on failure and cannot be used in a function that returns
    // one, hence qFatal.
    if (DtOpenCodecObject(codec) != 0)
        qFatal("open");
    // Followed before the start, so that the first picture is counted too.
    log.follow(codec);
    if (DtStartPlay(codec, window) != 0)
        qFatal("start");
    for (int i = 0; i < frames; ++i) {
        DT_FRAME_INFO frame = frameOf(media.frame(i).data, media.codecCode());
        DtInputData(codec, &frame);
    }
    return codec;
}

} // namespace

void TestPlevaneWindow::createIsRefused_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("off the GUI thread") << "thread" << -1;
    QTest::newRow("null widget") << "null" << -1;
    QTest::newRow("unregistered module") << "module" << -1;
    QTest::newRow("twice") << "twice" << -1;
    // The code handed to PlevaneTest_RefuseWindow comes back unchanged; -5 tells it apart from the
    // ordinary -1.
    QTest::newRow("test refusal") << "switch" << -5;
}

void TestPlevaneWindow::createIsRefused()
{
    QFETCH(QString, how);
    QFETCH(int, result);
    QWidget widget;
    WINDOW_CONTEXT *context = windowContext(how == QLatin1String("null") ? nullptr : &widget);
    if (how == QLatin1String("module"))
        context->displayModuleId = 0;
    if (how == QLatin1String("twice"))
        QCOMPARE(DtCreatePlayWindow(context), 0);
    if (how == QLatin1String("switch"))
        PlevaneTest_RefuseWindow(-5);
    // Starts at 0, which no row expects, so a call that never ran cannot pass.
    int created = 0;
    if (how == QLatin1String("thread")) {
        // The GUI thread blocks in wait() meanwhile, so the refusal must come back without its
        // event loop. The wait also ends before the result is read.
        QThread *thread = QThread::create([&] { created = DtCreatePlayWindow(context); });
        thread->start();
        QVERIFY(thread->wait(10000));
        delete thread;
    } else {
        created = DtCreatePlayWindow(context);
    }
    QCOMPARE(created, result);
    // Only this row has a window to destroy; after that, a further destroy is refused in every
    // row.
    if (how == QLatin1String("twice"))
        QCOMPARE(DtDestoryPlayWindow(context), 0);
    QCOMPARE(DtDestoryPlayWindow(context), -1);
    Free_WINDOW_CONTEXT(context);
}

void TestPlevaneWindow::drawsKeepingTheAspectRatio()
{
    QWidget widget;
    // The grey differs from the black bars, so it shows later that the view is gone.
    widget.setStyleSheet(QStringLiteral("background: #808080"));
    widget.resize(400, 400);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    WINDOW_CONTEXT *window = windowContext(&widget);
    QCOMPARE(DtCreatePlayWindow(window), 0);
    DecoderLog log;
    CODEC_CONTEXT *codec = play(window, log);
    QTRY_COMPARE(log.pictureCount(), 5);
    // 320x240 fills 400x300 in the middle; black bars of 50 pixels above and below.
    const QRect shown(0, 50, 400, 300);
    QTRY_VERIFY(showsQuadrants(widget.grab().toImage().copy(shown)));
    const QImage grabbed = widget.grab().toImage();
    QVERIFY(near(grabbed.pixel(200, 20), qRgb(0, 0, 0), 4));
    QVERIFY(near(grabbed.pixel(200, 380), qRgb(0, 0, 0), 4));
    TestSupport::screenshot(&widget, QStringLiteral("plevane-play-window.png"));

    QTemporaryDir dir;
    // The path is passed as an integer made from its character pointer, so this array has to
    // outlive both capture calls.
    const QByteArray capture = QFile::encodeName(dir.filePath(QStringLiteral("capture.png")));
    QCOMPARE(DtCaptureWindowScreen(window, reinterpret_cast<intptr_t>(capture.constData())), 0);
    const QImage captured(QString::fromLocal8Bit(capture));
    QCOMPARE(captured.size(), QSize(320, 240));
    QVERIFY(showsQuadrants(captured));
    // The path now holds the first capture, and the same call is refused.
    QCOMPARE(DtCaptureWindowScreen(window, reinterpret_cast<intptr_t>(capture.constData())), -1);

    // The top-left quadrant alone fills the view's picture area.
    const int quarter[4] = { 0, 0, 160, 120 };
    QCOMPARE(DtShowRect(codec, reinterpret_cast<intptr_t>(quarter)), 0);
    // The centre was where the four quadrants met. At (20, 340) the whole picture showed its
    // bottom-left quadrant; the 160x120 part is scaled by 2.5, so that point now comes from (8,
    // 116), inside the top-left one.
    QTRY_VERIFY(near(widget.grab().toImage().pixel(200, 200), ClipPicture::quadrantColour(0)));
    QTRY_VERIFY(near(widget.grab().toImage().pixel(20, 340), ClipPicture::quadrantColour(0)));
    // A rectangle of no width is refused, and the decoder can still refresh.
    const int empty[4] = { 0, 0, 0, 10 };
    QCOMPARE(DtShowRect(codec, reinterpret_cast<intptr_t>(empty)), -1);
    QCOMPARE(DtRefreshWindow(codec), 0);

    // Destroyed from another thread: the view goes, nothing is drawn any more.
    QThread *thread = QThread::create([&] { QCOMPARE(DtDestoryPlayWindow(window), 0); });
    thread->start();
    QVERIFY(thread->wait(10000));
    delete thread;
    // Polling runs the event loop, which the GUI thread could not do while it waited for the other
    // thread.
    QTRY_VERIFY(widget.findChildren<QWidget *>().isEmpty());
    QVERIFY(near(widget.grab().toImage().pixel(200, 200), qRgb(0x80, 0x80, 0x80), 4));
    QCOMPARE(DtRefreshWindow(codec), 0); // the decoder still plays, drawing nowhere
    QCOMPARE(DtCloseCodecObject(codec), 0);
    Free_CODEC_CONTEXT(codec);
    Free_WINDOW_CONTEXT(window);
}

void TestPlevaneWindow::destroyedWindowAndWidget()
{
    // A decoder started with a window destroyed before plays without one.
    auto widget = std::make_unique<QWidget>();
    WINDOW_CONTEXT *window = windowContext(widget.get());
    QCOMPARE(DtCreatePlayWindow(window), 0);
    QCOMPARE(DtDestoryPlayWindow(window), 0);
    DecoderLog log;
    CODEC_CONTEXT *codec = play(window, log);
    QTRY_COMPARE(log.pictureCount(), 5);
    // Refused because this decoder never had a live window; one whose window goes during play
    // still gets 0, as in the case above.
    QCOMPARE(DtRefreshWindow(codec), -1);
    QCOMPARE(DtCloseCodecObject(codec), 0);
    Free_CODEC_CONTEXT(codec);

    // The caller's widget deleted first: pictures keep coming and draw nothing.
    QCOMPARE(DtCreatePlayWindow(window), 0);
    DecoderLog second;
    codec = play(window, second, 3);
    widget.reset();
    const MediaClip media = clip(MediaClip::Codec::H264);
    // Frames 3 to 9 follow the three already fed, which makes the ten pictures expected below.
    for (int i = 3; i < 10; ++i) {
        DT_FRAME_INFO frame = frameOf(media.frame(i).data, media.codecCode());
        QCOMPARE(DtInputData(codec, &frame), 0);
    }
    QTRY_COMPARE(second.pictureCount(), 10);
    // Lets drawing that is still queued run now, with the widget already deleted.
    QCoreApplication::processEvents();
    // The context still counts as having a window after the widget's deletion, so this destroy
    // succeeds.
    QCOMPARE(DtDestoryPlayWindow(window), 0);
    QCOMPARE(DtCloseCodecObject(codec), 0);
    Free_CODEC_CONTEXT(codec);
    Free_WINDOW_CONTEXT(window);
}

ORVANE_TEST_MAIN(TestPlevaneWindow)
#include "tst_plevanewindow.moc"
