#pragma once
// A frame that slides up from the bottom edge of its AutoHideSupportWidget parent while the mouse
// is active over the parent, and slides away when the mouse leaves the parent or stays idle for
// five ticks of one second. It owns no controls: the user lays out its own inside the frame.
//
// The slide takes 300 ms between the shown strip (0, H - M, W, M) and the hidden one (0, H, W, M)
// just below the parent's edge, with W x H the parent's last reported size (-1 x -1 until the
// first report) and M the maximum height. The hidden state changes when a slide starts, not when
// it ends; toolBarIsHided reports every slide. A resize of the parent collapses the bar until the
// next slide, and a resize during a slide slides it in again at the new size once that slide
// ends. stopAuto(true) freezes the bar where it is.

#include "quellonglobal.h"

#include <QFrame>

class AutoHideSupportWidget;
class QPropertyAnimation;
class QTimer;

class QUELLON_EXPORT AutoHideToolBar : public QFrame
{
    Q_OBJECT

public:
    // Neither shows the frame nor starts the idle timer.
    explicit AutoHideToolBar(AutoHideSupportWidget *parent);
    ~AutoHideToolBar() override;

    // Takes the new height and slides the bar in at it, also when it was hidden.
    void setToolBarMaxHeight(int height);
    // While stopped the bar never moves and reports nothing; the mouse still resets the idle count.
    void stopAuto(bool stop);

signals:
    void toolBarIsHided(bool hide);

protected slots:
    void onParentSizeChanged(const QSize &parentSize);
    void onParentMouseEntered();
    void onParentMouseLeaved();
    void onParentMouseMoved();
    void onNoActionTimer();
    void onAnimationFinished();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    // The one place that moves the bar. It does not compare with the current state: showing a
    // shown bar replays the slide from below.
    void setAutoHide(bool hide);

    int m_maxHeight = 30;
    int m_parentWidth = -1;
    int m_parentHeight = -1;
    QPropertyAnimation *m_animation;
    int m_idleTicks = 0;
    QTimer *m_idleTimer;
    bool m_hidden = true;
    bool m_mouseInside = false;
    bool m_autoStopped = false;
    bool m_showAfterSlide = false;
};
