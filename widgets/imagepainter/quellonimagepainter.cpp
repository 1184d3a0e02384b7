// Paints the widget library's own images (the tree ":/Resources/" of libQuellon) into
// <output folder>, at build time, so that no image file is kept in the source tree.
// Usage: quellonimagepainter <output folder> <file name>...
//
// The file names are the build's list of the tree; the painter refuses a list that differs from
// its table, so a name added on one side only fails the build instead of leaving a hole in the
// tree. Every drawing works in the image's own pixel grid: the sizes are fixed by the users of
// the images (style sheets and widgets lay them out pixel for pixel).
//
// The look follows the library's dark widgets: light grey glyphs, the steel blue of the
// indicator's hover colour, and the ring's chevron greys for the arrows (141 normal, 250 under
// the pointer). Icons meant for small buttons on any background sit on a filled badge of their own.

#include "imagepaintertool.h"

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSet>

#include <cmath>
#include <functional>

namespace {

const QColor Glyph(214, 220, 226); // light glyphs on the dark headers and trees
const QColor ArrowGrey(141, 141, 141);
const QColor ArrowHover(250, 250, 250);
const QColor Steel(126, 152, 175);
const QColor SteelDark(58, 98, 140);
const QColor SteelLight(96, 138, 182);
const QColor Line(84, 92, 95);
const QColor Dim(112, 120, 128);
const QColor Red(214, 64, 52);
const QColor Gold(226, 172, 52);
const QColor Green(70, 160, 96);
const QColor Orange(255, 174, 64);
const QColor Mask(0, 0, 0);

using ImagePainterTool::Drawing;

QPen stroke(const QColor &color, qreal width = 1.6)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

using ImagePainterTool::disc;
using ImagePainterTool::polyline;

void fillPath(QPainter &p, const QPainterPath &path, const QBrush &brush)
{
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawPath(path);
}

QLinearGradient vertical(qreal top, qreal bottom, const QColor &from, const QColor &to)
{
    QLinearGradient gradient(0, top, 0, bottom);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    return gradient;
}

// A rectangle with only some corners rounded.
QPainterPath roundedCorners(
    const QRectF &r, qreal radius, bool left, bool right, bool bottom = true)
{
    const qreal d = 2 * radius;
    QPainterPath path;
    path.moveTo(r.left() + (left ? radius : 0), r.top());
    if (right) {
        path.lineTo(r.right() - radius, r.top());
        path.arcTo(QRectF(r.right() - d, r.top(), d, d), 90, -90);
    } else {
        path.lineTo(r.right(), r.top());
    }
    if (right && bottom) {
        path.lineTo(r.right(), r.bottom() - radius);
        path.arcTo(QRectF(r.right() - d, r.bottom() - d, d, d), 0, -90);
    } else {
        path.lineTo(r.right(), r.bottom());
    }
    if (left && bottom) {
        path.lineTo(r.left() + radius, r.bottom());
        path.arcTo(QRectF(r.left(), r.bottom() - d, d, d), 270, -90);
    } else {
        path.lineTo(r.left(), r.bottom());
    }
    if (left) {
        path.lineTo(r.left(), r.top() + radius);
        path.arcTo(QRectF(r.left(), r.top(), d, d), 180, -90);
    }
    path.closeSubpath();
    return path;
}

// --- masks: the shapes the ring and the zoom button cut themselves to ---------------------------

// The five-button ring as the ring builds it by default: four 84-degree segments between radii
// 25 and 50 about the centre, and a centre disc of radius 15.
void ringMask(QPainter &p, const QSizeF &s)
{
    const QPointF c(s.width() / 2, s.height() / 2);
    const qreal outer = 50, inner = 25;
    const QRectF outerRect(c.x() - outer, c.y() - outer, 2 * outer, 2 * outer);
    const QRectF innerRect(c.x() - inner, c.y() - inner, 2 * inner, 2 * inner);
    QPainterPath ring;
    for (int i = 0; i < 4; ++i) {
        const qreal start = i * 90.0 - 42.0;
        QPainterPath segment;
        segment.arcMoveTo(outerRect, start);
        segment.arcTo(outerRect, start, 84);
        segment.arcTo(innerRect, start + 84, -84);
        segment.closeSubpath();
        ring.addPath(segment);
    }
    ring.addEllipse(c, 15, 15);
    fillPath(p, ring, Mask);
}

// The zoom button's two 18-pixel round buttons, two pixels in from either end.
void zoomMask(QPainter &p, const QSizeF &s)
{
    const qreal y = (s.height() - 18) / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(Mask);
    p.drawEllipse(QRectF(2, y, 18, 18));
    p.drawEllipse(QRectF(s.width() - 20, y, 18, 18));
}

// --- arrows and small buttons --------------------------------------------------------------------

void chevron(QPainter &p, const QSizeF &s, bool up, const QColor &color)
{
    const qreal cx = s.width() / 2, half = 5.5, rise = 4.5;
    const qreal tip = up ? s.height() / 2 - rise / 2 : s.height() / 2 + rise / 2;
    const qreal base = up ? tip + rise : tip - rise;
    p.setPen(stroke(color, 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(polyline({ { cx - half, base }, { cx, tip }, { cx + half, base } }));
}

void downArrow(QPainter &p, const QSizeF &s)
{
    chevron(p, s, false, ArrowGrey);
}

void downArrowHover(QPainter &p, const QSizeF &s)
{
    chevron(p, s, false, ArrowHover);
}

void upArrow(QPainter &p, const QSizeF &s)
{
    chevron(p, s, true, ArrowGrey);
}

void upArrowHover(QPainter &p, const QSizeF &s)
{
    chevron(p, s, true, ArrowHover);
}

// A solid triangle pointing left or right, centred in `box`.
void triangle(QPainter &p, const QRectF &box, bool right, const QColor &color)
{
    const qreal h = box.height();
    const QPointF a = right ? box.topLeft() : box.topRight();
    const QPointF b
        = right ? QPointF(box.right(), box.top() + h / 2) : QPointF(box.left(), box.top() + h / 2);
    const QPointF c = right ? box.bottomLeft() : box.bottomRight();
    p.setPen(stroke(color, 1.0));
    p.setBrush(color);
    p.drawPath(polyline({ a, b, c }, true));
}

void quickLeft(QPainter &p, const QSizeF &)
{
    triangle(p, QRectF(3, 2.5, 4.5, 8), false, Glyph);
}

void quickRight(QPainter &p, const QSizeF &)
{
    triangle(p, QRectF(2.5, 2.5, 4.5, 8), true, Glyph);
}

// A dark rounded button face with the header's top line colour as its border; `hover` lifts it
// and rims it in steel blue.
void buttonFace(QPainter &p, const QSizeF &s, bool hover)
{
    const QRectF r(0.5, 0.5, s.width() - 1, s.height() - 1);
    p.setPen(QPen(hover ? Steel : Line, 1));
    p.setBrush(hover ? vertical(0, s.height(), QColor(92, 98, 104), QColor(52, 56, 60))
                     : vertical(0, s.height(), QColor(66, 70, 74), QColor(30, 30, 31)));
    p.drawRoundedRect(r, 4, 4);
    // a one-pixel highlight under the top edge
    p.setPen(QPen(QColor(255, 255, 255, hover ? 60 : 30), 1));
    p.drawLine(QPointF(4, 1.5), QPointF(s.width() - 4, 1.5));
}

void sideButton(QPainter &p, const QSizeF &s, bool right, bool hover)
{
    buttonFace(p, s, hover);
    const qreal w = 5, h = 9;
    triangle(p, QRectF((s.width() - w) / 2, (s.height() - h) / 2, w, h), right,
        hover ? ArrowHover : QColor(190, 196, 202));
}

void leftButton(QPainter &p, const QSizeF &s)
{
    sideButton(p, s, false, false);
}

void leftButtonHover(QPainter &p, const QSizeF &s)
{
    sideButton(p, s, false, true);
}

void rightButton(QPainter &p, const QSizeF &s)
{
    sideButton(p, s, true, false);
}

void rightButtonHover(QPainter &p, const QSizeF &s)
{
    sideButton(p, s, true, true);
}

void yearButton(QPainter &p, const QSizeF &s)
{
    buttonFace(p, s, false);
}

// --- small tool buttons --------------------------------------------------------------------------

void cross(QPainter &p, const QPointF &c, qreal half, const QPen &pen)
{
    p.setPen(pen);
    p.drawLine(c + QPointF(-half, -half), c + QPointF(half, half));
    p.drawLine(c + QPointF(half, -half), c + QPointF(-half, half));
}

void calendarClose(QPainter &p, const QSizeF &s)
{
    const QPointF c(s.width() / 2, s.height() / 2);
    disc(p, c, 8, QColor(132, 146, 162));
    cross(p, c, 3.2, stroke(Qt::white, 1.8));
}

// Mid grey, so that it reads on a light tab and on a dark one.
void closeTab(QPainter &p, const QSizeF &s)
{
    cross(p, QPointF(s.width() / 2, s.height() / 2), 3.6, stroke(QColor(104, 114, 126), 1.8));
}

// A window with an arrow leaving it at the top right: "move into a window of its own".
void independentWindow(QPainter &p, const QSizeF &)
{
    const QColor color(104, 114, 126);
    p.setPen(stroke(color, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(1.5, 4.5, 10, 10), 1.2, 1.2);
    p.fillRect(QRectF(1.5, 4.5, 10, 2.5), color);
    // a gap in the frame where the arrow leaves
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillRect(QRectF(7.5, 2, 3.5, 6.5), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(stroke(color, 1.6));
    p.drawLine(QPointF(7.5, 8.5), QPointF(14, 2));
    p.drawPath(polyline({ { 9.5, 2 }, { 14, 2 }, { 14, 6.5 } }));
}

// A steel blue badge that reads on any background, for the tool box's 28-pixel buttons.
void badge(QPainter &p, const QSizeF &s)
{
    const QRectF r(2.5, 2.5, s.width() - 5, s.height() - 5);
    p.setPen(QPen(SteelDark.darker(120), 1));
    p.setBrush(vertical(r.top(), r.bottom(), SteelLight, SteelDark));
    p.drawRoundedRect(r, 5, 5);
}

void toolboxAdd(QPainter &p, const QSizeF &s)
{
    badge(p, s);
    const QPointF c(s.width() / 2, s.height() / 2);
    p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(0, -6), c + QPointF(0, 6));
    p.drawLine(c + QPointF(-6, 0), c + QPointF(6, 0));
}

void magnifier(
    QPainter &p, const QPointF &lens, qreal radius, qreal handle, const QColor &color, qreal width)
{
    p.setPen(stroke(color, width));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(lens, radius, radius);
    const qreal k = std::sqrt(0.5);
    const QPointF from = lens + QPointF(radius * k, radius * k);
    p.setPen(stroke(color, width + 1));
    p.drawLine(from + QPointF(0.8, 0.8), from + QPointF(handle, handle));
}

void toolboxSearch(QPainter &p, const QSizeF &s)
{
    badge(p, s);
    magnifier(p, QPointF(12.3, 12.3), 4.6, 5.5, Qt::white, 2.0);
}

// --- expander header icons (on the dark or orange header) ---------------------------------------

void audio(QPainter &p, const QSizeF &)
{
    fillPath(p,
        polyline(
            { { 2, 8.5 }, { 6, 8.5 }, { 10.5, 4 }, { 10.5, 18 }, { 6, 13.5 }, { 2, 13.5 } }, true),
        Glyph);
    p.setPen(stroke(Glyph, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(8.5, 7.5, 6, 7), -50 * 16, 100 * 16);
    p.drawArc(QRectF(8, 4.5, 10, 13), -50 * 16, 100 * 16);
}

void event(QPainter &p, const QSizeF &)
{
    fillPath(p,
        polyline(
            { { 9.5, 0.8 }, { 2, 10.2 }, { 6.8, 10.2 }, { 5, 17.2 }, { 13, 7.2 }, { 8.2, 7.2 } },
            true),
        Glyph);
}

void find(QPainter &p, const QSizeF &)
{
    magnifier(p, QPointF(9.5, 8.5), 5.5, 6.5, Glyph, 1.8);
}

// A chip with pins on every side: the analytics ("intelligent") section.
void intelligent(QPainter &p, const QSizeF &)
{
    p.setPen(stroke(Glyph, 1.2));
    for (qreal at : { 8.0, 10.5, 13.0 }) {
        p.drawLine(QPointF(at, 2), QPointF(at, 5));
        p.drawLine(QPointF(at, 17), QPointF(at, 20));
        p.drawLine(QPointF(2, at + 0.5), QPointF(5, at + 0.5));
        p.drawLine(QPointF(16, at + 0.5), QPointF(19, at + 0.5));
    }
    p.setPen(stroke(Glyph, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(5, 5.5, 11, 11), 1.5, 1.5);
    disc(p, QPointF(10.5, 11), 2.4, Steel);
}

// An arrow rising out of a tray: the alarm outputs.
void output(QPainter &p, const QSizeF &)
{
    p.setPen(stroke(Glyph, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(polyline({ { 2, 11 }, { 2, 17 }, { 13, 17 }, { 13, 11 } }));
    p.drawLine(QPointF(7.5, 13), QPointF(7.5, 2.5));
    p.drawPath(polyline({ { 4, 6 }, { 7.5, 2.5 }, { 11, 6 } }));
}

void camera(QPainter &p, const QColor &color)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(QRectF(1, 2.5, 12, 9), 1.8, 1.8);
    p.drawPath(polyline({ { 13.5, 5.5 }, { 19, 2.5 }, { 19, 11.5 }, { 13.5, 8.5 } }, true));
    disc(p, QPointF(5, 7), 1.6, QColor(40, 46, 52));
}

void video(QPainter &p, const QSizeF &)
{
    camera(p, Glyph);
}

void videoOffline(QPainter &p, const QSizeF &)
{
    camera(p, Dim);
    p.setPen(QPen(QColor(20, 20, 20, 160), 3.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 13), QPointF(16, 1));
    p.setPen(QPen(Red, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 13), QPointF(16, 1));
}

// A 2 x 2 screen layout.
void view(QPainter &p, const QSizeF &)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Glyph);
    for (int col = 0; col < 2; ++col) {
        for (int row = 0; row < 2; ++row)
            p.drawRoundedRect(QRectF(1 + col * 9, 1 + row * 7, 8, 6), 1, 1);
    }
}

// --- pictures and backgrounds --------------------------------------------------------------------

// The two ends of a segmented bar: the first rounded on the left, the last on the right.
void borderPiece(QPainter &p, const QSizeF &s, bool first)
{
    const QRectF r(0.5, 0.5, s.width() - 1, s.height() - 1);
    const QPainterPath path = roundedCorners(r, 6, first, !first);
    p.setPen(QPen(Line, 1));
    p.setBrush(vertical(0, s.height(), QColor(66, 70, 74), QColor(30, 30, 31)));
    p.drawPath(path);
}

void firstBorder(QPainter &p, const QSizeF &s)
{
    borderPiece(p, s, true);
}

void lastBorder(QPainter &p, const QSizeF &s)
{
    borderPiece(p, s, false);
}

void flag(QPainter &p, const QColor &color)
{
    p.setPen(stroke(QColor(180, 186, 192), 1.6));
    p.drawLine(QPointF(4, 2), QPointF(4, 17.5));
    QPainterPath cloth;
    cloth.moveTo(5, 2.5);
    cloth.cubicTo(8.5, 1, 11.5, 4.5, 16.5, 2.8);
    cloth.lineTo(16.5, 11);
    cloth.cubicTo(11.5, 12.7, 8.5, 9.2, 5, 10.7);
    cloth.closeSubpath();
    p.setPen(QPen(color.darker(130), 0.8));
    p.setBrush(vertical(2, 11, color.lighter(115), color));
    p.drawPath(cloth);
}

void flag1(QPainter &p, const QSizeF &)
{
    flag(p, Red);
}

void flag2(QPainter &p, const QSizeF &)
{
    flag(p, Orange);
}

void flag3(QPainter &p, const QSizeF &)
{
    flag(p, Green);
}

// The background of a window number: a steel blue rounded square with a soft top light.
void numberBackground(QPainter &p, const QSizeF &s)
{
    const QRectF r(1.5, 1.5, s.width() - 3, s.height() - 3);
    p.setPen(QPen(SteelDark.darker(130), 1));
    p.setBrush(vertical(r.top(), r.bottom(), SteelLight, SteelDark));
    p.drawRoundedRect(r, 5, 5);
    p.setPen(QPen(QColor(255, 255, 255, 70), 1));
    p.drawLine(QPointF(r.left() + 4, r.top() + 1.5), QPointF(r.right() - 4, r.top() + 1.5));
}

// The placeholder of a preview: a dark frame with hills and a sun.
void previewBitmap(QPainter &p, const QSizeF &s)
{
    const QRectF r(0.5, 0.5, s.width() - 1, s.height() - 1);
    p.setPen(QPen(Line, 1));
    p.setBrush(vertical(0, s.height(), QColor(34, 40, 46), QColor(18, 22, 25)));
    p.drawRect(r);
    disc(p, QPointF(46, 10.5), 4, Steel);
    fillPath(p, polyline({ { 2, 32 }, { 18, 14 }, { 27, 23 }, { 36, 16 }, { 62, 32 } }, true),
        QColor(84, 96, 108));
    fillPath(p, polyline({ { 20, 32 }, { 36, 19 }, { 52, 32 } }, true), QColor(104, 118, 132));
}

// A gear: the properties of an item.
void property(QPainter &p, const QSizeF &s)
{
    const QPointF c(s.width() / 2, s.height() / 2);
    QPainterPath gear;
    for (int i = 0; i < 8; ++i) {
        QPainterPath tooth;
        tooth.addRoundedRect(QRectF(-2, -10, 4, 5), 0.8, 0.8);
        gear.addPath(QTransform().translate(c.x(), c.y()).rotate(i * 45).map(tooth));
    }
    gear.addEllipse(c, 7, 7);
    gear = gear.simplified();
    QPainterPath hole;
    hole.addEllipse(c, 2.8, 2.8);
    fillPath(p, gear.subtracted(hole), Glyph);
}

// A clipboard with three lines.
void summary(QPainter &p, const QSizeF &)
{
    p.setPen(stroke(Glyph, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(3.5, 3.5, 16, 18), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Steel);
    p.drawRoundedRect(QRectF(8, 1.5, 7, 4), 1.2, 1.2);
    p.setPen(stroke(Glyph, 1.4));
    for (qreal y : { 10.0, 13.5, 17.0 })
        p.drawLine(QPointF(7.5, y), QPointF(y == 17.0 ? 12.5 : 15.5, y));
}

// A privacy cover: a screen whose upper half is shuttered.
void cover(QPainter &p, const QSizeF &)
{
    p.setPen(stroke(Glyph, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(1.5, 2.5, 20, 14), 1.5, 1.5);
    p.drawLine(QPointF(11.5, 16.5), QPointF(11.5, 19.5));
    p.drawLine(QPointF(7, 20), QPointF(16, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(Steel);
    p.drawRect(QRectF(3.5, 4.5, 16, 6));
    p.setPen(QPen(QColor(40, 52, 64), 1));
    for (qreal y : { 6.5, 8.5 })
        p.drawLine(QPointF(3.5, y), QPointF(19.5, y));
}

// The selected tab's face: rounded top corners and a steel blue line along the top.
void tabSelected(QPainter &p, const QSizeF &s)
{
    const QRectF r(0.5, 0.5, s.width() - 1, s.height() - 0.5);
    p.setPen(QPen(QColor(100, 108, 114), 1));
    p.setBrush(vertical(0, s.height(), QColor(78, 84, 90), QColor(44, 48, 52)));
    p.drawPath(roundedCorners(r, 5, true, true, false));
    p.setPen(QPen(Steel, 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(4, 1.5), QPointF(s.width() - 4, 1.5));
}

// The grip of a drag thumb: a dark pill with a row of dots.
void dragThumb(QPainter &p, const QSizeF &s)
{
    const QRectF r(0.5, 1.5, s.width() - 1, s.height() - 3);
    p.setPen(QPen(Line, 1));
    p.setBrush(vertical(r.top(), r.bottom(), QColor(66, 70, 74), QColor(36, 38, 40)));
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    for (int i = -3; i <= 3; ++i)
        disc(p, QPointF(s.width() / 2 + i * 5, s.height() / 2), 1.2, Glyph);
}

// --- tree ----------------------------------------------------------------------------------------

void folder(QPainter &p, const QColor &color)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color.darker(125));
    p.drawRoundedRect(QRectF(2, 2.5, 7.5, 4), 1, 1);
    p.drawRoundedRect(QRectF(2, 4, 17, 12), 1.2, 1.2);
    p.setBrush(vertical(6.5, 16, color.lighter(112), color));
    p.drawRoundedRect(QRectF(2, 6.5, 17, 9.5), 1.2, 1.2);
}

void treeFolder(QPainter &p, const QSizeF &)
{
    folder(p, Gold);
}

void treeFolderOffline(QPainter &p, const QSizeF &)
{
    folder(p, QColor(128, 132, 136));
}

// A screen on a stand: one item of the tree.
void treeItem(QPainter &p, const QSizeF &)
{
    p.setPen(QPen(Glyph, 1.2));
    p.setBrush(vertical(3, 13, SteelLight, SteelDark));
    p.drawRoundedRect(QRectF(3.5, 2.5, 14, 10), 1.2, 1.2);
    p.setPen(stroke(Glyph, 1.4));
    p.drawLine(QPointF(10.5, 13), QPointF(10.5, 15.2));
    p.drawLine(QPointF(7, 15.8), QPointF(14, 15.8));
}

// The branch of a tree: a dotted line down the middle with a branch to the right, on whole
// pixels so the dots stay crisp.
void treeLine(QPainter &p, const QSizeF &s)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    const int mid = int(s.width()) / 2 - 1;
    for (int y = 0; y < int(s.height()); y += 2)
        p.fillRect(QRect(mid, y, 1, 1), Dim);
    for (int x = mid + 2; x < int(s.width()); x += 2)
        p.fillRect(QRect(x, int(s.height()) / 2 - 1, 1, 1), Dim);
}

// A ring of twelve dots fading round: the frame of a busy indicator.
void waiting(QPainter &p, const QSizeF &s)
{
    const QPointF c(s.width() / 2, s.height() / 2);
    for (int i = 0; i < 12; ++i) {
        const qreal angle = i * 30 * M_PI / 180;
        QColor color = Steel.lighter(125);
        color.setAlpha(40 + i * 215 / 11);
        disc(p, c + QPointF(14 * std::sin(angle), -14 * std::cos(angle)), 2.8, color);
    }
}

// The drawing with a soft dark shadow one pixel below it, so that a light glyph also reads on
// the expander's orange header (setting mode).
Drawing shadowed(const Drawing &draw)
{
    return [draw](QPainter &p, const QSizeF &s) {
        QImage glyph(s.toSize(), QImage::Format_ARGB32_Premultiplied);
        glyph.fill(Qt::transparent);
        QPainter gp(&glyph);
        gp.setRenderHint(QPainter::Antialiasing);
        draw(gp, s);
        gp.end();
        QImage shadow = glyph;
        QPainter sp(&shadow);
        sp.setCompositionMode(QPainter::CompositionMode_SourceIn);
        sp.fillRect(shadow.rect(), QColor(0, 0, 0, 110));
        sp.end();
        p.drawImage(QPointF(0, 1), shadow);
        p.drawImage(QPointF(0, 0), glyph);
    };
}

} // namespace

using namespace ImagePainterTool;

int main(int argc, char **argv)
{
    Run run(argc, argv, true, "quellonimagepainter <output folder> <file name>...");
    if (!run.started())
        return 2;

    const Image images[] = {
        { "RingControl-mask.png", { 100, 100 }, ringMask },
        { "ZoomButton-mask.png", { 50, 30 }, zoomMask },
        { "calendar-close.png", { 20, 20 }, calendarClose },
        { "close-tab.png", { 16, 16 }, closeTab },
        { "cover.png", { 23, 22 }, cover },
        { "down-arrow.png", { 24, 13 }, downArrow },
        { "down-arrow_hover.png", { 24, 13 }, downArrowHover },
        { "drag-thumb.png", { 65, 12 }, dragThumb },
        { "expander-audio.png", { 20, 22 }, shadowed(audio) },
        { "expander-event.png", { 15, 18 }, shadowed(event) },
        { "expander-find.png", { 23, 20 }, shadowed(find) },
        { "expander-intelligent.png", { 21, 22 }, shadowed(intelligent) },
        { "expander-output.png", { 15, 19 }, shadowed(output) },
        { "expander-video-offline.png", { 20, 14 }, shadowed(videoOffline) },
        { "expander-video.png", { 20, 14 }, shadowed(video) },
        { "expander-view.png", { 19, 15 }, shadowed(view) },
        { "first-border.png", { 165, 35 }, firstBorder },
        { "flag-icon1.png", { 19, 19 }, flag1 },
        { "flag-icon2.png", { 19, 19 }, flag2 },
        { "flag-icon3.png", { 19, 19 }, flag3 },
        { "independent-window.png", { 16, 16 }, independentWindow },
        { "last-border.png", { 165, 35 }, lastBorder },
        { "left_btn.png", { 35, 19 }, leftButton },
        { "left_btn_hover.png", { 35, 19 }, leftButtonHover },
        { "number_bk.png", { 24, 25 }, numberBackground },
        { "preview-bitmap.png", { 64, 34 }, previewBitmap },
        { "property.png", { 22, 22 }, property },
        { "quickbtn-left.png", { 10, 13 }, quickLeft },
        { "quickbtn-right.png", { 10, 13 }, quickRight },
        { "right_btn.png", { 35, 19 }, rightButton },
        { "right_btn_hover.png", { 35, 19 }, rightButtonHover },
        { "summary.png", { 23, 23 }, summary },
        { "tab-selected-bk.png", { 137, 29 }, tabSelected },
        { "toolbox-add.png", { 28, 28 }, toolboxAdd },
        { "toolbox-search.png", { 28, 28 }, toolboxSearch },
        { "tree-folder-offline.png", { 21, 18 }, treeFolderOffline },
        { "tree-folder.png", { 21, 18 }, treeFolder },
        { "tree-item.png", { 21, 18 }, treeItem },
        { "tree-line.png", { 20, 20 }, treeLine },
        { "up-arrow.png", { 24, 13 }, upArrow },
        { "up-arrow_hover.png", { 24, 13 }, upArrowHover },
        { "waiting-icon.png", { 40, 40 }, waiting },
        { "year_btn.png", { 32, 19 }, yearButton },
    };

    QSet<QString> table;
    addNames(table, images);
    return run.checkNames(table) && run.write(images) ? 0 : 1;
}
