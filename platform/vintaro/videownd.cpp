#include "videownd.h"

class VideoWndPrivate
{
public:
    PV::TabType tab = PV::TabNone;
    VideoWnd::InfoType info = VideoWnd::InfoNone;
};

VideoWnd::VideoWnd(bool toolBar, QWidget *parent)
    : AutoHideSupportWidget(parent)
    , d(std::make_unique<VideoWndPrivate>())
{
    static_cast<void>(toolBar);
}

VideoWnd::~VideoWnd() = default;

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
    static_cast<void>(device);
    static_cast<void>(count);
    static_cast<void>(channel);
    return -1;
}

void VideoWnd::showInfoText(InfoType type)
{
    d->info = type;
}
void VideoWnd::autoStop() { }
bool VideoWnd::isPlaying() const
{
    return false;
}
QString VideoWnd::playingChannelKey() const
{
    return QString();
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
    return false;
}
QWidget *VideoWnd::surface() const
{
    return nullptr;
}
AutoHideToolBar *VideoWnd::toolBar() const
{
    return nullptr;
}
QString VideoWnd::textFor(InfoType type)
{
    static_cast<void>(type);
    return QString();
}
void VideoWnd::resizeEvent(QResizeEvent *event)
{
    AutoHideSupportWidget::resizeEvent(event);
}

#include "moc_videownd.cpp"
