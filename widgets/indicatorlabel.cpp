/*
 * Paints a two-stroke arrow whose direction and colour are its only own state; pointer entry,
 * pointer exit and updateDirection each change one of them and schedule a repaint. paintEvent does
 * not call QLabel's, so a text or pixmap set on the label is not drawn.
 */
#include "indicatorlabel.h"

#include <QPainter>

namespace {
const QColor kNormal(255, 255, 255);
const QColor kHovered(126, 152, 175);
} // namespace

IndicatorLabel::IndicatorLabel(IndicatorDirection direction, QWidget *parent)
    : QLabel(parent)
    , m_direction(direction)
    , m_color(kNormal)
{
    setFixedSize(15, 13);
}

IndicatorLabel::~IndicatorLabel() = default;

void IndicatorLabel::updateDirection(IndicatorLabel::IndicatorDirection direction)
{
    m_direction = direction;
    update();
}

void IndicatorLabel::enterEvent(QEnterEvent *event)
{
    QLabel::enterEvent(event);
    m_color = kHovered;
    update();
}

void IndicatorLabel::leaveEvent(QEvent *event)
{
    QLabel::leaveEvent(event);
    m_color = kNormal;
    update();
}

// A chevron with its tip at (0, 4) from the centre, pointing down, turned clockwise for the other
// directions.
void IndicatorLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_color, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));

    const int w = width() / 2;
    const int h = height() / 2;
    painter.translate(w, h);
    switch (m_direction) {
    case Up:
        painter.rotate(180);
        break;
    case Left:
        painter.rotate(90);
        break;
    case Right:
        painter.rotate(270);
        break;
    case Down:
        break;
    }
    // At the fixed 15 x 13 size w is 7 and h is 6, so the strokes join (-5, -2) and (5, -2) to the
    // tip at (0, 4).
    painter.drawLine(QPoint(2 - w, 4 - h), QPoint(0, 4));
    painter.drawLine(QPoint(0, 4), QPoint(w - 2, 4 - h));
}
