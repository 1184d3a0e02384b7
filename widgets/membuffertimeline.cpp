#include "membuffertimeline.h"

#include <QPainter>
#include <QTimer>

namespace {
// Shared by every cached time line of the process and touched only from the GUI thread.
int repaintCounter = 0;
constexpr int RepaintsPerRebuild = 25;
} // namespace

MemBufferTimeLine::MemBufferTimeLine(QWidget *parent)
    : TimeLine(parent)
{
}

MemBufferTimeLine::~MemBufferTimeLine() = default;

void MemBufferTimeLine::drawRecordData(const QRect &rect, QPainter &painter)
{
    if (rect.height() <= 0 || rect.width() <= 0)
        return;
    if (!m_playTimer->isActive()) {
        drawMemRecrodDataPixmap(rect);
    } else {
        if (repaintCounter % RepaintsPerRebuild == 0) {
            drawMemRecrodDataPixmap(rect);
            repaintCounter = 0;
        }
        ++repaintCounter;
    }
    painter.drawPixmap(0, rect.top(), m_cache);
}

void MemBufferTimeLine::drawMemRecrodDataPixmap(const QRect &rect)
{
    QPainter painter;
    beginCache(rect.size(), painter);
    // The grooves lie 4 and 20 pixels below the pixmap's top.
    TimeLine::drawRecordData(QRect(QPoint(0, 0), m_cache.size()), painter);
}

void MemBufferTimeLine::beginCache(const QSize &size, QPainter &painter)
{
    m_cache = QPixmap(size);
    m_cache.fill(m_bkColor);
    painter.begin(&m_cache);
    painter.setPen(palette().color(foregroundRole()));
    painter.setBrush(palette().brush(backgroundRole()));
    painter.setFont(font());
}
