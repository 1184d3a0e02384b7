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

#include <cstring>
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

} // namespace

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
        if (forToken != token || task < 0)
            return; // a picture of an earlier start
        picture = true;
        if (info == VideoWnd::InfoConnecting)
            showText(VideoWnd::InfoNone);
        emit q->firstPicture();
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

    // Copies of the caller's records: the lists they come from are released after the call.
    DT_DEVICE_PARAM device {};
    DT_CHANNEL_PARAM channel {};
    int connection = -1;
    int window = -1;
    int task = -1;
    quintptr token = 0;
    bool picture = false;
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
    std::memcpy(&d->device, device, sizeof d->device);
    std::memcpy(&d->channel, channel, sizeof d->channel);
    if (d->barName)
        d->barName->setText(DtText::get(d->channel.name));

    // The window first: it needs no network, and a refusal here is the one place an SDK that is
    // not started can be told from a failing one.
    d->window = DtSdkCreateWindow(reinterpret_cast<uintptr_t>(d->surfaceWidget));
    if (d->window < 0) {
        const int result = d->window;
        d->window = -1;
        return d->fail(sdkStarted() ? InfoPlayFailed : InfoSdkNotStarted, result);
    }
    d->showText(InfoConnecting);

    // Connect and log-in wait at most the SDK's connect time-out each.
    d->connection = DtSdkConnectDevice(&d->device, 1);
    if (d->connection < 0) {
        d->connection = -1;
        return d->fail(InfoUnreachable, -1);
    }
    const int login = DtSdkLoginDevice(d->connection);
    if (login < 0)
        return d->fail(login == -2 ? InfoLoginRefused : InfoUnreachable, login);

    d->task = DtSdkRealplay(d->connection, d->channel.index);
    if (d->task < 0) {
        d->task = -1;
        return d->fail(InfoPlayFailed, -1);
    }
    {
        QMutexLocker locker(&sinkLock());
        d->token = newToken();
        sinks()[d->token] = { this, false };
    }
    // No pixels are asked for (s1 = 0): the callback only says that a picture was decoded.
    if (DtSdkSetPlayWindow(d->task, d->window) != 1
        || DtSdkSetCodecCallback(d->task, 0, 0, 0, &VideoWndPrivate::pictureDecoded,
               reinterpret_cast<void *>(d->token))
            != 1)
        return d->fail(InfoPlayFailed, -1);
    const int started = DtSdkStartRealplay(d->task);
    if (started < 0)
        return d->fail(InfoPlayFailed, started);
    return 1;
}

void VideoWnd::showInfoText(InfoType type)
{
    d->showText(type);
}

void VideoWnd::autoStop()
{
    // Tasks before the window they draw in and the connection they run on.
    if (d->task >= 0)
        DtSdkStopRealplay(d->task);
    d->task = -1;
    d->dropSink();
    if (d->window >= 0)
        DtSdkDestroyWindow(d->window);
    d->window = -1;
    if (d->connection >= 0)
        DtSdkDisConnectDevice(d->connection);
    d->connection = -1;
    d->picture = false;
    d->showText(InfoNone);
    // The copies hold the device password: nothing of them outlives the start.
    std::memset(&d->device, 0, sizeof d->device);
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
