/*
 * Moves the bar by animating its geometry between two rectangles computed from the parent's last
 * reported size. The parent's signals and the idle timer only decide the direction; setAutoHide
 * computes the rectangles and starts the slide.
 */
#include "autohidetoolbar.h"

#include "autohidesupportwidget.h"

#include <QPropertyAnimation>
#include <QTimer>

namespace {
constexpr int SlideMilliseconds = 300;
constexpr int IdleTickMilliseconds = 1000;
constexpr int IdleTicksToHide = 5;
} // namespace

AutoHideToolBar::AutoHideToolBar(AutoHideSupportWidget *parent)
    : QFrame(parent)
    , m_animation(new QPropertyAnimation(this, QByteArrayLiteral("geometry"), this))
    , m_idleTimer(new QTimer(this))
{
    connect(
        m_animation, &QPropertyAnimation::finished, this, &AutoHideToolBar::onAnimationFinished);
    connect(m_idleTimer, &QTimer::timeout, this, &AutoHideToolBar::onNoActionTimer);
    if (parent) {
        connect(parent, &AutoHideSupportWidget::sizeChanged, this,
            &AutoHideToolBar::onParentSizeChanged);
        connect(parent, &AutoHideSupportWidget::mouseEntered, this,
            &AutoHideToolBar::onParentMouseEntered);
        connect(parent, &AutoHideSupportWidget::mouseLeaved, this,
            &AutoHideToolBar::onParentMouseLeaved);
        connect(
            parent, &AutoHideSupportWidget::mouseMoved, this, &AutoHideToolBar::onParentMouseMoved);
    }
}

AutoHideToolBar::~AutoHideToolBar() = default;

// While the bar is stopped this only stores the height, and the next slide uses it.
void AutoHideToolBar::setToolBarMaxHeight(int height)
{
    m_maxHeight = height;
    setAutoHide(false);
}

void AutoHideToolBar::stopAuto(bool stop)
{
    m_autoStopped = stop;
}

void AutoHideToolBar::setAutoHide(bool hide)
{
    if (m_autoStopped)
        return;
    m_animation->setDuration(SlideMilliseconds);
    // With a parent of 400 x 300 and a height of 30, the shown strip starts at y = 270 and the
    // hidden one at y = 300.
    const QRect shown(0, m_parentHeight - m_maxHeight, m_parentWidth, m_maxHeight);
    const QRect hidden(0, m_parentHeight, m_parentWidth, m_maxHeight);
    if (hide) {
        m_idleTimer->stop();
        m_animation->setStartValue(shown);
        m_animation->setEndValue(hidden);
    } else {
        m_idleTimer->start(IdleTickMilliseconds);
        m_animation->setStartValue(hidden);
        m_animation->setEndValue(shown);
    }
    // start() does nothing while a slide is running, so a reversal midway swaps the end points but
    // keeps the elapsed time. The animation object is reused, hence it must survive stopping.
    m_animation->start(QAbstractAnimation::KeepWhenStopped);
    m_hidden = hide;
    emit toolBarIsHided(hide);
}

void AutoHideToolBar::onParentSizeChanged(const QSize &parentSize)
{
    m_parentWidth = parentSize.width();
    m_parentHeight = parentSize.height();
    setGeometry(QRect());
    if (m_animation->state() == QAbstractAnimation::Running)
        m_showAfterSlide = true;
}

void AutoHideToolBar::onParentMouseEntered()
{
    m_idleTicks = 0;
    if (m_hidden)
        setAutoHide(false);
}

void AutoHideToolBar::onParentMouseLeaved()
{
    if (!m_hidden)
        setAutoHide(true);
}

void AutoHideToolBar::onParentMouseMoved()
{
    onParentMouseEntered();
}

void AutoHideToolBar::onNoActionTimer()
{
    // The count pauses while the mouse is over the bar and later resumes from where it stood.
    if (m_mouseInside)
        return;
    if (++m_idleTicks >= IdleTicksToHide)
        setAutoHide(true);
}

void AutoHideToolBar::onAnimationFinished()
{
    // Clearing the flag makes the extra slide happen once; left set, each finished slide would
    // start another.
    if (m_showAfterSlide) {
        setAutoHide(false);
        m_showAfterSlide = false;
    }
}

void AutoHideToolBar::enterEvent(QEnterEvent *event)
{
    m_mouseInside = true;
    QFrame::enterEvent(event);
}

void AutoHideToolBar::leaveEvent(QEvent *event)
{
    m_mouseInside = false;
    QFrame::leaveEvent(event);
}

#include "moc_autohidetoolbar.cpp"
