#include "videownd.h"

#include "autohidetoolbar.h"
#include "brisaro.h"
#include "dttextfield.h"
#include "queuedcall.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QPalette>
#include <QResizeEvent>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>

namespace {

// Decoded pictures arrive on the codec layer's threads, and a stopped decoder may still be inside
// its callback when the stop returns. The callback's user word is therefore a token, never the
// window: a window is looked up under this lock, and it takes its token out before it stops or
// goes away, so a late picture finds nothing.
struct PictureSink
{
    VideoWnd *window;
    bool reported;
};

QMutex &sinkLock()
{
    static QMutex lock;
    return lock;
}

std::unordered_map<quintptr, PictureSink> &sinks()
{
    static std::unordered_map<quintptr, PictureSink> table;
    return table;
}

quintptr newToken()
{
    static quintptr last = 0;
    return ++last; // GUI thread only, like every call of the window
}

// A connection-status listener that does nothing: adding it tells a started SDK (1) from one
// that is not (0); it is removed at once.
void probeListener(int, int, void *) { }

bool sdkStarted()
{
    if (DtSdkAddConnectStatusInform(&probeListener, nullptr) != 1)
        return false;
    DtSdkRemoveConnectStatusInform(&probeListener);
    return true;
}

// The threads that wait on cameras for the windows: each start (connect, log-in, live view) and
// each stop of a live view with its disconnect runs on a thread of its own, which ends within the
// SDK's time-outs. Threads, not a pool: a pool of a few would queue a reachable camera's start
// behind silent ones. Their count is kept so that the SDK's clean-up can wait for them; when
// the program ends, this table's destructor waits for any left.
class Workers
{
public:
    ~Workers() { wait(-1); }

    template<typename Job>
    void run(Job job)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_running;
        }
        const auto body = std::make_shared<Job>(std::move(job));
        try {
            std::thread([this, body] {
                (*body)();
                finished();
            }).detach();
        } catch (const std::system_error &) {
            // No thread to be had: the job waits here rather than being lost.
            (*body)();
            finished();
        }
    }

    int running()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_running;
    }

    // True once none runs; false when `timeoutMs` (negative: no limit) passed first.
    bool wait(int timeoutMs)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const auto none = [this] { return m_running == 0; };
        if (timeoutMs < 0) {
            m_finished.wait(lock, none);
            return true;
        }
        return m_finished.wait_for(lock, std::chrono::milliseconds(timeoutMs), none);
    }

private:
    void finished()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        --m_running;
        m_finished.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_finished;
    int m_running = 0;
};

Workers &workers()
{
    static Workers table;
    return table;
}

// Stops a live view and closes its connection; either may be -1. A camera gone silent makes
// both wait for the SDK's answer time-out, so a window does this on a worker.
void stopAndDisconnect(int task, int connection)
{
    if (task >= 0)
        DtSdkStopRealplay(task);
    if (connection >= 0)
        DtSdkDisConnectDevice(connection);
}

} // namespace

// One start of a window: what the worker needs, and what it hands back. The window and the
// worker each hold it; `mutex` orders the two ends of a start (a standard mutex, which
// ThreadSanitizer sees, unlike Qt's futexes):
// - the window gives a start up (a new start, autoStop, its destructor) by setting `givenUp`;
// - the worker, once a blocking call returns, looks at `givenUp`: given up, it stops and
//   disconnects what it opened itself; else, at the end, it sets `finished`, leaves the live
//   view's handles here and posts the outcome to the window, all under the mutex. A window that
//   gives up a finished start takes those handles over and has them closed.
// So the worker never posts to a window that has given its start up (the destructor gives it up
// first), and every handle is closed by exactly one side.
struct VideoStart
{
    // Set before the worker runs, then the worker's.
    DT_DEVICE_PARAM device {};
    int channel = 0;
    int window = -1;
    quintptr token = 0;
    VideoWnd *receiver = nullptr;

    std::mutex mutex; // guards the members below
    bool givenUp = false;
    bool finished = false;
    int connection = -1;
    int task = -1;
    int result = -1; // 1, or the failure's result
    VideoWnd::InfoType failure = VideoWnd::InfoNone;
};

class VideoWndPrivate
{
public:
    explicit VideoWndPrivate(VideoWnd *q)
        : q(q)
    {
    }

    void showText(VideoWnd::InfoType type)
    {
        info = type;
        infoLabel->setText(VideoWnd::textFor(type));
        infoLabel->setVisible(type != VideoWnd::InfoNone);
        if (type != VideoWnd::InfoNone)
            infoLabel->raise();
    }

    // The result of a start that failed half-way: undoes what was made and shows the text.
    int fail(VideoWnd::InfoType type, int result)
    {
        q->autoStop();
        showText(type);
        return result < 0 ? result : -1;
    }

    static void pictureDecoded(int, intptr_t, void *user)
    {
        const quintptr token = reinterpret_cast<quintptr>(user);
        QMutexLocker locker(&sinkLock());
        const auto found = sinks().find(token);
        if (found == sinks().end() || found->second.reported)
            return;
        found->second.reported = true;
        VideoWnd *window = found->second.window;
        // Posted while the lock keeps the window alive; a window deleted before the event runs
        // takes the event with it.
        Orvane::postQueued(window, [window, token] { window->d->pictureArrived(token); });
    }

    void pictureArrived(quintptr forToken)
    {
        if (forToken != token)
            return; // a picture of an earlier start
        if (start) {
            // The decoder may report before the worker's outcome is here; the live view
            // counts as running only from that outcome on.
            pictureBeforeOutcome = true;
            return;
        }
        if (task < 0)
            return;
        picture = true;
        if (info == VideoWnd::InfoConnecting)
            showText(VideoWnd::InfoNone);
        emit q->firstPicture();
    }

    // The worker's part of a start: connect, log in, open the live view into the window made on
    // the GUI thread. Each call waits at most the SDK's time-outs.
    static void run(const std::shared_ptr<VideoStart> &start)
    {
        int connection = -1;
        int task = -1;
        int result = -1;
        VideoWnd::InfoType failure = VideoWnd::InfoNone;
        const auto givenUp = [&start] {
            std::lock_guard<std::mutex> lock(start->mutex);
            return start->givenUp;
        };
        const auto attempt = [&]() -> bool {
            if (givenUp())
                return false;
            connection = DtSdkConnectDevice(&start->device, 1);
            // The SDK keeps its own copy; this one holds the device password.
            std::memset(&start->device, 0, sizeof start->device);
            if (connection < 0) {
                connection = -1;
                failure = VideoWnd::InfoUnreachable;
                return false;
            }
            if (givenUp())
                return false;
            const int login = DtSdkLoginDevice(connection);
            if (login < 0) {
                failure = login == -2 ? VideoWnd::InfoLoginRefused : VideoWnd::InfoUnreachable;
                result = login;
                return false;
            }
            if (givenUp())
                return false;
            task = DtSdkRealplay(connection, start->channel);
            failure = VideoWnd::InfoPlayFailed;
            if (task < 0) {
                task = -1;
                return false;
            }
            // No pixels are asked for (s1 = 0): the callback only says that a picture was
            // decoded.
            if (DtSdkSetPlayWindow(task, start->window) != 1
                || DtSdkSetCodecCallback(task, 0, 0, 0, &VideoWndPrivate::pictureDecoded,
                       reinterpret_cast<void *>(start->token))
                    != 1)
                return false;
            if (givenUp())
                return false;
            const int started = DtSdkStartRealplay(task);
            if (started < 0) {
                result = started;
                return false;
            }
            failure = VideoWnd::InfoNone;
            result = 1;
            return true;
        };
        const bool playing = attempt();
        std::memset(&start->device, 0, sizeof start->device);
        if (!playing) {
            // A failed or given-up start closes what it opened before its outcome shows.
            stopAndDisconnect(task, connection);
            task = -1;
            connection = -1;
        }
        {
            std::lock_guard<std::mutex> lock(start->mutex);
            if (!start->givenUp) {
                start->finished = true;
                start->result = result;
                start->failure = failure;
                start->connection = connection;
                start->task = task;
                // Under the mutex: the window gives the start up before it goes, so it is alive
                // here; if it goes before the event runs, the event goes with it.
                VideoWnd *window = start->receiver;
                Orvane::postQueued(window, [window, start] { window->d->startFinished(start); });
                return;
            }
        }
        // Given up after the live view started. The play window is the GUI thread's, and a
        // window that gave the start up destroyed it already, so nothing of this camera is drawn
        // while the stop waits.
        stopAndDisconnect(task, connection);
    }

    // The worker's outcome, on the GUI thread.
    void startFinished(const std::shared_ptr<VideoStart> &finished)
    {
        if (finished != start)
            return; // given up meanwhile; the give-up closed its handles
        int result;
        VideoWnd::InfoType failure;
        {
            std::lock_guard<std::mutex> lock(finished->mutex);
            result = finished->result;
            failure = finished->failure;
            task = finished->task;
            connection = finished->connection;
            finished->task = -1;
            finished->connection = -1;
        }
        start.reset();
        if (result != 1) {
            fail(failure, result);
            return;
        }
        if (pictureBeforeOutcome)
            pictureArrived(token);
    }

    // Ends a start under way: its worker closes what it opened, or, when its outcome is on the
    // way, this side takes the handles over for autoStop to have closed.
    void giveUpStart()
    {
        if (!start)
            return;
        {
            std::lock_guard<std::mutex> lock(start->mutex);
            start->givenUp = true;
            if (start->finished) {
                task = start->task;
                connection = start->connection;
                start->task = -1;
                start->connection = -1;
            }
        }
        start.reset();
    }

    void dropSink()
    {
        if (token == 0)
            return;
        QMutexLocker locker(&sinkLock());
        sinks().erase(token);
        token = 0;
    }

    VideoWnd *const q;
    PV::TabType tab = PV::TabNone;
    VideoWnd::InfoType info = VideoWnd::InfoNone;
    QWidget *surfaceWidget = nullptr;
    QLabel *infoLabel = nullptr;
    AutoHideToolBar *bar = nullptr;
    QLabel *barName = nullptr;

    // A copy of the caller's channel record: the list it comes from is released after the call.
    // The device record's copy is the start's, and its worker's.
    DT_CHANNEL_PARAM channel {};
    int connection = -1;
    int window = -1;
    int task = -1;
    quintptr token = 0;
    bool picture = false;
    // The start under way (null when none), and whether its first picture came before its
    // outcome.
    std::shared_ptr<VideoStart> start;
    bool pictureBeforeOutcome = false;
};

VideoWnd::VideoWnd(bool toolBar, QWidget *parent)
    : AutoHideSupportWidget(parent)
    , d(std::make_unique<VideoWndPrivate>(this))
{
    setObjectName(QStringLiteral("VideoWnd"));
    setMinimumSize(160, 120);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::WindowText, Qt::white);
    setPalette(black);
    setAutoFillBackground(true);
    // An application style sheet (the console has one) replaces a widget's palette with the
    // application's, which would put the white texts below on a light page background. A style
    // sheet of the window's own wins over it and keeps the window, and its surface, black.
    setStyleSheet(QStringLiteral("VideoWnd { background-color: black; color: white; }"
                                 "QWidget#videoSurface { background-color: black; }"));

    // The play window draws into a child view of the surface; the mouse goes to this widget,
    // which reports it to the tool bar.
    d->surfaceWidget = new QWidget(this);
    d->surfaceWidget->setObjectName(QStringLiteral("videoSurface"));
    d->surfaceWidget->setAttribute(Qt::WA_TransparentForMouseEvents);
    d->surfaceWidget->setAutoFillBackground(true);

    d->infoLabel = new QLabel(this);
    d->infoLabel->setObjectName(QStringLiteral("videoInfoText"));
    d->infoLabel->setAlignment(Qt::AlignCenter);
    d->infoLabel->setWordWrap(true);
    d->infoLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    d->infoLabel->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    d->infoLabel->hide();

    if (toolBar) {
        d->bar = new AutoHideToolBar(this);
        d->bar->setObjectName(QStringLiteral("videoToolBar"));
        auto *row = new QHBoxLayout(d->bar);
        row->setContentsMargins(6, 0, 6, 0);
        d->barName = new QLabel(d->bar);
        d->barName->setObjectName(QStringLiteral("videoChannelName"));
        row->addWidget(d->barName);
        row->addStretch();
    }
}

VideoWnd::~VideoWnd()
{
    autoStop();
}

void VideoWnd::setTab(PV::TabType tab)
{
    d->tab = tab;
}

PV::TabType VideoWnd::tab() const
{
    return d->tab;
}

int VideoWnd::startRealPlay(DT_DEVICE_PARAM *device, int count, DT_CHANNEL_PARAM *channel)
{
    autoStop();
    if (!device || count < 1 || !channel) {
        d->showText(InfoPlayFailed);
        return -1;
    }
    std::memcpy(&d->channel, channel, sizeof d->channel);
    if (d->barName)
        d->barName->setText(DtText::get(d->channel.name));

    // The window first, here: it is made on the GUI thread, needs no network, and a refusal
    // here is the one place an SDK that is not started can be told from a failing one.
    d->window = DtSdkCreateWindow(reinterpret_cast<uintptr_t>(d->surfaceWidget));
    if (d->window < 0) {
        const int result = d->window;
        d->window = -1;
        return d->fail(sdkStarted() ? InfoPlayFailed : InfoSdkNotStarted, result);
    }
    d->showText(InfoConnecting);
    {
        QMutexLocker locker(&sinkLock());
        d->token = newToken();
        sinks()[d->token] = { this, false };
    }

    // Connect, log-in and the live view's start wait on the device (the SDK's time-outs bound
    // each), so they run on a worker; its outcome comes back as an event of this window.
    auto start = std::make_shared<VideoStart>();
    std::memcpy(&start->device, device, sizeof start->device);
    start->channel = d->channel.index;
    start->window = d->window;
    start->token = d->token;
    start->receiver = this;
    d->start = start;
    d->pictureBeforeOutcome = false;
    workers().run([start] { VideoWndPrivate::run(start); });
    return 0;
}

void VideoWnd::showInfoText(InfoType type)
{
    d->showText(type);
}

void VideoWnd::autoStop()
{
    // A start under way first: from here on its worker closes what it opened.
    d->giveUpStart();
    d->dropSink();
    // The window before the live view that draws in it, unlike a plain SDK caller: a decoder
    // finds no window from the destruction on (the SDK and the codec layer keep what it held),
    // so nothing of this camera is drawn after this call, whereas the stop waits on the camera.
    if (d->window >= 0)
        DtSdkDestroyWindow(d->window);
    d->window = -1;
    if (d->task >= 0 || d->connection >= 0) {
        const int task = d->task;
        const int connection = d->connection;
        workers().run([task, connection] { stopAndDisconnect(task, connection); });
    }
    d->task = -1;
    d->connection = -1;
    d->picture = false;
    d->pictureBeforeOutcome = false;
    d->showText(InfoNone);
    // Nothing of the records outlives the start (the device's copy, with its password, is
    // wiped by the worker once it connected).
    std::memset(&d->channel, 0, sizeof d->channel);
    if (d->barName)
        d->barName->clear();
}

bool VideoWnd::isPlaying() const
{
    return d->task >= 0;
}

QString VideoWnd::playingChannelKey() const
{
    return d->task >= 0 ? DtText::get(d->channel.key) : QString();
}

VideoWnd::InfoType VideoWnd::infoType() const
{
    return d->info;
}

QString VideoWnd::infoText() const
{
    return textFor(d->info);
}

bool VideoWnd::hasPicture() const
{
    return d->picture;
}

QWidget *VideoWnd::surface() const
{
    return d->surfaceWidget;
}

AutoHideToolBar *VideoWnd::toolBar() const
{
    return d->bar;
}

QString VideoWnd::textFor(InfoType type)
{
    switch (type) {
    case InfoNone:
        return QString();
    case InfoConnecting:
        return tr("Connecting to the camera...");
    case InfoUnreachable:
        return tr("The camera cannot be reached.");
    case InfoLoginRefused:
        return tr("The camera refused the log-in.");
    case InfoSdkNotStarted:
        return tr("No live picture: the client SDK is not started.");
    case InfoPlayFailed:
        return tr("The live picture of the camera could not be started.");
    case InfoChannelDisabled:
        return tr("This camera is disabled.");
    }
    return QString();
}

int Vintaro_RunningWorkers()
{
    return workers().running();
}

bool Vintaro_WaitForWorkers(int timeoutMs)
{
    return workers().wait(timeoutMs);
}

QSize VideoWnd::sizeHint() const
{
    return QSize(320, 240);
}

void VideoWnd::resizeEvent(QResizeEvent *event)
{
    d->surfaceWidget->setGeometry(rect());
    d->infoLabel->setGeometry(rect().adjusted(8, 8, -8, -8));
    AutoHideSupportWidget::resizeEvent(event);
}

#include "moc_videownd.cpp"
