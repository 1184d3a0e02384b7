#include "videostart.h"

#include "benchmedian.h"
#include "brisaro.h"
#include "devsim.h"
#include "simdevices.h"
#include "videownd.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

constexpr int kPictureWaitMs = 10000;

// Runs the event loop until `done` or the wait ends; true when done.
template<typename Done>
bool waitFor(Done done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > kPictureWaitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

// The bare path's first picture, handed to the GUI thread as the window hands its own.
struct BareView
{
    QWidget *receiver;
    std::atomic<bool> reported { false };
    bool arrived = false; // GUI thread

    static void picture(int, intptr_t, void *user)
    {
        auto *view = static_cast<BareView *>(user);
        if (view->reported.exchange(true))
            return;
        QMetaObject::invokeMethod(
            view->receiver, [view] { view->arrived = true; }, Qt::QueuedConnection);
    }
};

// One bare start into `widget`: milliseconds to the first picture, or -1.
double bareStart(QWidget &widget, const DT_DEVICE_PARAM &device)
{
    BareView view { &widget };
    QElapsedTimer clock;
    clock.start();
    const int connection = DtSdkConnectDevice(&device, 1);
    int window = -1;
    int task = -1;
    bool started = connection >= 0 && DtSdkLoginDevice(connection) >= 0;
    if (started) {
        window = DtSdkCreateWindow(reinterpret_cast<uintptr_t>(&widget));
        task = window >= 0 ? DtSdkRealplay(connection, 0) : -1;
        started = task >= 0 && DtSdkSetPlayWindow(task, window) == 1
            && DtSdkSetCodecCallback(task, 0, 0, 0, &BareView::picture, &view) == 1
            && DtSdkStartRealplay(task) >= 0;
    }
    const bool shown = started && waitFor([&view] { return view.arrived; });
    const double elapsed = double(clock.nsecsElapsed()) / 1e6;
    if (task >= 0)
        DtSdkStopRealplay(task);
    if (window >= 0)
        DtSdkDestroyWindow(window);
    if (connection >= 0)
        DtSdkDisConnectDevice(connection);
    // A picture posted after the stop must not reach a view that is gone.
    QCoreApplication::processEvents();
    return shown ? elapsed : -1;
}

double windowStart(VideoWnd &window, DT_DEVICE_PARAM device, DT_CHANNEL_PARAM channel)
{
    QElapsedTimer clock;
    clock.start();
    // 0: the window connects on a worker; the picture tells that it got there.
    const bool started = window.startRealPlay(&device, 1, &channel) == 0;
    const bool shown = started && waitFor([&window] { return window.hasPicture(); });
    const double elapsed = double(clock.nsecsElapsed()) / 1e6;
    window.autoStop();
    // The stop runs on a worker too; like the bare view's, it is not part of the figure, and it
    // ends before the next start so that the two sides find the machine alike.
    Vintaro_WaitForWorkers(-1);
    QCoreApplication::processEvents();
    return shown ? elapsed : -1;
}

} // namespace

double benchVideoStartRatio(int starts, VideoStartFigures *figures, const char **error)
{
    const char *ignored = nullptr;
    const char *&why = error ? *error : ignored;
    DevSim sim({ TestSupport::simulatedMediaCamera(QStringLiteral("h264"), 25) });
    if (!sim.start()) {
        why = "the simulated camera did not start";
        return -1;
    }
    if (DtInitClientSDK() != 1) {
        why = "the SDK did not start";
        return -1;
    }
    // Registered already when the caller started the SDK with the console's table (-1 then).
    DtSdkRegisterMariskPlugin(13, 201, "Tolvik.dll");
    DtSdkRegisterPlevanePlugin(0, 0, "Jessamor.dll");

    const DT_DEVICE_PARAM device = sim.deviceRecord(0);
    DT_CHANNEL_PARAM channel {};
    channel.index = 0;
    QWidget plain;
    plain.resize(352, 288);
    plain.show();
    VideoWnd window(false);
    window.resize(352, 288);
    window.show();
    QCoreApplication::processEvents();

    std::vector<double> bare;
    std::vector<double> wnd;
    double result = -1;
    for (int i = 0; i < starts; ++i) {
        // Who goes first alternates too: the device paces its frames, and a fixed order would
        // give one of them the same phase of that clock every time.
        double b = -1;
        double w = -1;
        if (i % 2 == 0) {
            b = bareStart(plain, device);
            w = windowStart(window, device, channel);
        } else {
            w = windowStart(window, device, channel);
            b = bareStart(plain, device);
        }
        if (b < 0 || w < 0) {
            why = b < 0 ? "a bare live view showed no picture" : "the window showed no picture";
            break;
        }
        bare.push_back(b);
        wnd.push_back(w);
    }
    if (int(bare.size()) == starts && starts > 0) {
        result = median(wnd) / median(bare);
        if (figures) {
            figures->windowMs = median(wnd);
            figures->bareMs = median(bare);
            figures->worstWindowMs = *std::max_element(wnd.begin(), wnd.end());
            figures->worstBareMs = *std::max_element(bare.begin(), bare.end());
        }
    }
    window.autoStop();
    BrisaroCleanup();
    return result;
}
