/*
 * Draws a ring of segments around a round centre and reports mouse presses and releases on it as a
 * code and an operation. createButtons turns the measurements into one path per segment with the
 * centre's path last, and that list drives hit testing, painting, the mask and the signal codes.
 * Mouse moves store the index of the path under the pointer, which clicks and painting then use.
 * Painting keeps one pixmap per hover state, so returning to a state only copies a finished
 * picture.
 */
#include "ringcontrolbutton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace {
// The corner maths runs on this five-decimal pi, so the segments' corners sit where the ring's
// users have always measured them.
constexpr double Pi = 3.14159;

double radians(double degrees)
{
    return degrees * Pi / 180;
}

QRadialGradient gradient(const QColor &centre, const QColor &middle, const QColor &edge)
{
    QRadialGradient g;
    g.setColorAt(0.0, centre);
    g.setColorAt(0.5, middle);
    g.setColorAt(1.0, edge);
    return g;
}
} // namespace

RingControlButton::RingControlButton(QWidget *parent)
    : QWidget(parent)
    , m_bkGradient(gradient(QColor(131, 131, 131), QColor(112, 112, 112), QColor(90, 90, 90)))
    , m_selectedBkGradient(
          gradient(QColor(243, 243, 243), QColor(199, 201, 203), QColor(177, 180, 183)))
{
    m_borderPen.setColor(QColor(141, 141, 141));
    // Without tracking, moves arrive only while a button is held, and the hovered index that a
    // press relies on would be out of date.
    setAttribute(Qt::WA_MouseTracking);
}

RingControlButton::~RingControlButton() = default;

void RingControlButton::createButtons(int buttonCount, double gapAngle, double centreSpacing,
    double margin, double outerRadius, double innerRadius)
{
    // One of the buttons is the centre, so 9 gives 8 segments. Counts below 2 are raised to 2,
    // which keeps the divisions by segments away from zero.
    const int segments = std::max(buttonCount, 2) - 1;
    m_gapAngle = gapAngle;
    m_centreSpacing = centreSpacing;
    m_margin = margin;
    m_outerRadius = outerRadius;
    m_innerRadius = innerRadius;
    m_sweep = calcSweep(buttonCount);

    const int side = static_cast<int>(2 * margin + 2 * outerRadius);
    setFixedSize(side, side);

    // The hovered index pointed into the old paths; a new layout may have fewer, and a press
    // before the next move would map an index the layout does not have.
    m_hoveredIndex = -1;
    m_buttonPaths.clear();

    const QRectF outer(margin, margin, 2 * outerRadius, 2 * outerRadius);
    const double inset = margin + (outerRadius - innerRadius);
    const QRectF inner(inset, inset, 2 * innerRadius, 2 * innerRadius);
    for (int i = 0; i < segments; ++i) {
        const double angle = m_startAngle + i * (360.0 / segments);
        const double start = angle - m_sweep / 2;
        QPointF outerPoint;
        QPointF innerPoint;
        calcMyArcInfo(angle, outerPoint, innerPoint);
        QPainterPath path;
        // The outline follows the outer arc counterclockwise, steps inwards at the end angle and
        // comes back along the inner arc with a negative sweep. Equal signs would make it cross
        // itself.
        path.moveTo(outerPoint);
        path.arcTo(outer, start, m_sweep);
        path.lineTo(innerPoint);
        path.arcTo(inner, start + m_sweep, -m_sweep);
        path.lineTo(outerPoint);
        m_buttonPaths.push_back(path);
    }

    QPainterPath centre;
    centre.addEllipse(inner.adjusted(centreSpacing, centreSpacing, -centreSpacing, -centreSpacing));
    m_buttonPaths.push_back(centre);
    dropDrawings();
    update();
}

void RingControlButton::createMask()
{
    if (m_buttonPaths.empty())
        return;
    QPainterPath all;
    for (const QPainterPath &path : m_buttonPaths)
        all.addPath(path);
    // toFillPolygon joins the separate paths into one polygon, rounded here to whole pixels. The
    // mask is a snapshot of the current layout: call this after createButtons, and again after
    // each new layout.
    setMask(QRegion(all.toFillPolygon(QTransform()).toPolygon(), Qt::OddEvenFill));
}

void RingControlButton::setBkColor(const QRadialGradient &gradient)
{
    m_bkGradient = gradient;
    dropDrawings();
}

void RingControlButton::setSelectedBkColor(const QRadialGradient &gradient)
{
    m_selectedBkGradient = gradient;
    dropDrawings();
}

void RingControlButton::setBorderPen(const QPen &pen)
{
    m_borderPen = pen;
    dropDrawings();
}

void RingControlButton::calcMyArcInfo(const double &angle, QPointF &outerPoint, QPointF &innerPoint)
{
    // The sine is subtracted because widget y grows downwards while arcTo counts angles
    // counterclockwise. For angle 90 and sweep 40 the outer point lies at 70 degrees and the inner
    // one at 110, where createButtons starts its two arcs.
    const double centre = m_margin + m_outerRadius;
    const double start = radians(angle - m_sweep * 0.5);
    const double end = radians(angle + m_sweep * 0.5);
    outerPoint = QPointF(
        centre + m_outerRadius * std::cos(start), centre - m_outerRadius * std::sin(start));
    innerPoint
        = QPointF(centre + m_innerRadius * std::cos(end), centre - m_innerRadius * std::sin(end));
}

double RingControlButton::calcSweep(int buttonCount) const
{
    const int segments = std::max(buttonCount, 2) - 1;
    if (segments == 1)
        return 360.0;
    // Eight segments with a gap angle of 2 get 45 - 4 = 41 degrees each, which leaves 4 degrees
    // between neighbours.
    return (360 / segments) - 2 * m_gapAngle;
}

int RingControlButton::indexAtPos(const QPointF &pos) const
{
    for (std::size_t i = 0; i < m_buttonPaths.size(); ++i) {
        if (m_buttonPaths[i].contains(pos))
            return static_cast<int>(i);
    }
    return -1;
}

void RingControlButton::sendSignal(int operation)
{
    switch (m_buttonPaths.size()) {
    case 5: {
        // Four segments stand 90 degrees apart, so the doubled codes 0, 2, 4 and 6 name the same
        // directions as in the eight-segment layout, and the centre is 8 in both.
        static const int codes[5] = { 0, 2, 4, 6, 8 };
        if (m_hoveredIndex >= 0)
            emit buttonClicked(codes[m_hoveredIndex], operation);
        break;
    }
    case 9:
        if (m_hoveredIndex >= 0)
            emit buttonClicked(m_hoveredIndex, operation);
        break;
    default:
        emit buttonClicked(0, operation);
        break;
    }
}

void RingControlButton::drawArrow(QPainter *painter)
{
    QPen normal(QBrush(QColor(141, 141, 141)), 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    QPen hovered(normal);
    hovered.setColor(QColor(250, 250, 250));

    painter->translate(width() / 2, height() / 2);
    const int segments = static_cast<int>(m_buttonPaths.size()) - 1;
    if (segments < 2)
        return;
    const int y1 = static_cast<int>(m_outerRadius - 12);
    const int y2 = static_cast<int>(m_outerRadius - 6);
    // The painter's +y axis then points to three o'clock, the centre of segment 0.
    painter->rotate(-90);
    for (int i = 0; i < segments; ++i) {
        painter->setPen(i == m_hoveredIndex ? hovered : normal);
        painter->drawLine(-6, y1, 0, y2);
        painter->drawLine(0, y2, 6, y1);
        // A negative turn is counterclockwise, the order in which createButtons lays out the
        // segments, so i stays equal to the path index.
        painter->rotate(-(360.0 / segments));
    }
}

void RingControlButton::mousePressEvent(QMouseEvent *event)
{
    sendSignal(0);
    event->accept();
}

void RingControlButton::mouseReleaseEvent(QMouseEvent *event)
{
    sendSignal(1);
    event->accept();
}

void RingControlButton::mouseMoveEvent(QMouseEvent *event)
{
    const int index = indexAtPos(event->position());
    if (index != m_hoveredIndex) {
        m_hoveredIndex = index;
        update();
    }
}

void RingControlButton::leaveEvent(QEvent *event)
{
    m_hoveredIndex = -1;
    update();
    QWidget::leaveEvent(event);
}

void RingControlButton::dropDrawings()
{
    // paintEvent compares only size and pixel ratio, so a change of gradient, pen or layout must
    // clear the pixmaps here or the old picture would stay.
    m_drawings.clear();
}

void RingControlButton::drawRing(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(m_borderPen);
    for (std::size_t i = 0; i < m_buttonPaths.size(); ++i) {
        painter->setBrush(
            static_cast<int>(i) == m_hoveredIndex ? m_selectedBkGradient : m_bkGradient);
        painter->drawPath(m_buttonPaths[i]);
    }
    drawArrow(painter);
}

void RingControlButton::paintEvent(QPaintEvent *)
{
    // Slot 0 is for no hover and slot i + 1 for path i, so nine paths need ten. After dropDrawings
    // the slots come back as null pixmaps, whose size fails the test below and forces a redraw.
    m_drawings.resize(m_buttonPaths.size() + 1);
    // The hovered index is -1 or a path's index, so its state is always in range.
    const std::size_t state = static_cast<std::size_t>(m_hoveredIndex + 1);
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    QPixmap &drawing = m_drawings[state];
    if (drawing.size() != pixels || drawing.devicePixelRatio() != ratio) {
        drawing = QPixmap(pixels);
        drawing.setDevicePixelRatio(ratio);
        drawing.fill(Qt::transparent);
        QPainter painter(&drawing);
        drawRing(&painter);
    }
    QPainter(this).drawPixmap(0, 0, drawing);
}
