#pragma once
// The video window: plays the live view of one camera channel through the client SDK and shows
// the decoded picture, or a text that says why there is none.
//
// startRealPlay copies the device and channel records it is given (the caller may release them
// when the call returns), makes a play window on a surface widget of its own and returns: a
// worker connects to the device, logs in and opens the channel's live view, so a camera that
// does not answer never holds up the GUI thread. Every wait of the worker is bounded by the SDK's
// own time-outs; meanwhile the window says it is connecting, then shows the picture, or the
// failure text when the camera cannot be reached or refuses the log-in. An SDK that is not
// started is told at once. No SDK call is made before the first startRealPlay, so a page holding
// the window can be built without a started SDK. autoStop destroys the play window, so nothing of
// the camera is drawn after it returns, and has a worker stop the live view and then disconnect:
// a camera gone silent makes that stop wait too. It may be called at any time and any number of
// times. A start that is still connecting is given up by autoStop, by a new start and by the
// window's destructor, none of which waits for it: its worker closes what it opened once its
// running SDK call returns.
//
// Neither records nor passwords are logged. GUI thread only.

#include "vintaroglobal.h"

#include "autohidesupportwidget.h"
#include "dtrecords.h"
#include "pvtypes.h"

#include <QString>

#include <memory>

class AutoHideToolBar;
class VideoWndPrivate;

class VINTARO_EXPORT VideoWnd : public AutoHideSupportWidget, public IChild
{
    Q_OBJECT

public:
    // What the window shows instead of a picture. The values are fixed: callers pass them on.
    enum InfoType : int {
        InfoNone = 0, // no text (a picture, or nothing started)
        InfoConnecting = 1, // started, no picture yet
        InfoUnreachable = 2, // the camera did not answer
        InfoLoginRefused = 3, // the camera refused the account
        InfoSdkNotStarted = 4, // the client SDK is not started
        InfoPlayFailed = 5, // connected, but the live view or the play window did not start
        InfoChannelDisabled = 19, // the channel is switched off in its settings
    };
    Q_ENUM(InfoType)

    // `toolBar`: carry an auto-hiding tool bar over the bottom edge of the picture.
    explicit VideoWnd(bool toolBar, QWidget *parent = nullptr);
    ~VideoWnd() override;

    void setTab(PV::TabType tab) override;
    PV::TabType tab() const;

    // Stops what runs, then starts playing `channel` of `device` (`count` device records at
    // `device`; the first is used). The result is 0 when the start is under way (its outcome
    // shows in the window), else, for what is known at once (no records, an SDK that is not
    // started, no play window), a negative SDK result or -1; the window's text says the same.
    int startRealPlay(DT_DEVICE_PARAM *device, int count, DT_CHANNEL_PARAM *channel);
    // Shows `type`'s text over the surface (InfoNone hides it). It does not stop what plays.
    void showInfoText(InfoType type);
    // Gives up a start under way, destroys the play window, and stops the live view and
    // disconnects on a worker. Returns at once; safe with nothing running.
    void autoStop();

    // ---- Read-only state ----
    // Whether a live view runs, and the key of the channel it plays (empty when none); a start
    // that is still connecting shows as infoType() InfoConnecting, not as playing.
    bool isPlaying() const;
    QString playingChannelKey() const;
    // The text shown and its type (InfoNone: no text).
    InfoType infoType() const;
    QString infoText() const;
    // Whether a decoded picture arrived since the last start.
    bool hasPicture() const;
    // The surface the picture is drawn on.
    QWidget *surface() const;
    AutoHideToolBar *toolBar() const;

    // The text of an InfoType, translated.
    static QString textFor(InfoType type);

    QSize sizeHint() const override;

signals:
    // The first decoded picture of a start arrived (queued onto the GUI thread).
    void firstPicture();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class VideoWndPrivate;
    std::unique_ptr<VideoWndPrivate> d;
};

// The windows' jobs on workers (starts, also given-up ones, and stops) not finished yet. Each
// ends within the SDK's time-outs; none may still run when the SDK is cleaned up, so a program
// waits for them first (`timeoutMs` negative: without a limit; false: it passed first).
VINTARO_EXPORT int Vintaro_RunningWorkers();
VINTARO_EXPORT bool Vintaro_WaitForWorkers(int timeoutMs);
