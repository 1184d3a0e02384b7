/*
 * Blinks a dot by toggling a lit flag from a repeating timer and repainting after each toggle.
 * startFlash sets the durations and runs the timer, onTimer decides when to toggle, and paintEvent
 * draws only while the flag is set.
 */
#include "alarmflashwidget.h"

#include <QPainter>
#include <QTimer>

namespace {
constexpr int TickMilliseconds = 100;
// Milliseconds since the last toggle of any dot: one counter for the whole process (see header).
unsigned int s_elapsed = 0;
} // namespace

AlarmFlashWidget::AlarmFlashWidget(QWidget *parent)
    : QWidget(parent)
    , m_brush(QColor(255, 0, 0), Qt::SolidPattern)
    , m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &AlarmFlashWidget::onTimer);
}

AlarmFlashWidget::~AlarmFlashWidget() = default;

void AlarmFlashWidget::startFlash(unsigned int onTime, unsigned int offTime)
{
    if (onTime != 0 && offTime != 0) {
        m_onTime = onTime;
        m_offTime = offTime;
    }
    if (!m_timer->isActive())
        m_timer->start(TickMilliseconds);
}

void AlarmFlashWidget::stopFlash()
{
    m_timer->stop();
    m_lit = false;
    update();
}

void AlarmFlashWidget::onTimer()
{
    s_elapsed += TickMilliseconds;
    // The limit is that of the current phase and is tested once per tick, so times round up to
    // whole ticks: for a single dot with 250 ms, the counter reads 100, 200, 300 and the third
    // tick toggles.
    if (s_elapsed < (m_lit ? m_onTime : m_offTime))
        return;
    s_elapsed = 0;
    m_lit = !m_lit;
    update();
}

void AlarmFlashWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (!m_lit)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_brush);
    painter.drawEllipse(QRect(0, 0, width(), height()));
}
