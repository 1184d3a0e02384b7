// Paints the images of libSkerrin's resource tree (":/Resources/images/...") into <output folder>
// at build time, so that no image file is kept in the source tree.
// Usage: skerrinimagepainter <output folder> <path>...
//
// The paths are the build's list of the tree, relative to the output folder (for example
// "ToolBar/camView_1_nor.png"); the painter refuses a list that differs from its tables, so a name
// added on one side only fails the build instead of leaving a hole in the tree. One table row per
// image; the animated icons of the play window are GIFs written by Gif89aWriter.
//
// The look is the monitor client's dark scheme: light grey glyphs on the rgb(51,51,51) window,
// the tab grey rgb(88,89,91) under the pointer and the orange accent rgb(255,98,0) for pressed,
// checked and selected states. The sizes are fixed by the style sheet and the client's code,
// which lay the images out pixel for pixel. Glyphs are drawn in a 24 x 24 design square and
// scaled into the image, so one drawing serves the 48-, 24- and 16-pixel button sets.

#include "gif89awriter.h"
#include "imagepaintertool.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSet>

#include <cmath>
#include <functional>

namespace {

const QColor Window(51, 51, 51);
// Also the matte main() gives the GIF encoder, so a change here shifts the edge colours of the
// animations as well.
const QColor Table(30, 30, 30);
const QColor Edit(87, 87, 87);
const QColor Tab(88, 89, 91);
const QColor TabHover(104, 104, 104);
const QColor Accent(255, 98, 0);
const QColor AccentDark(204, 78, 0);
const QColor Glyph(206, 206, 206);
const QColor White(255, 255, 255);
const QColor Dim(120, 120, 120);
const QColor Red(222, 56, 44);
const QColor RedDark(170, 36, 28);
const QColor Blue(64, 150, 232);
const QColor Green(76, 176, 96);

// A glyph in the 24 x 24 design square, in one colour.
using GlyphDrawing = std::function<void(QPainter &, const QColor &)>;
using ImagePainterTool::Drawing;
// One frame of an animation.
using FrameDrawing = std::function<void(QPainter &, const QSizeF &, int frame)>;

// Round caps reach half the width past both end points: a 2.0 stroke from (12, 3) to (12, 12)
// covers y = 2 to 13. In the 16-pixel sets, where the design square fills the image, a stroke near
// the border needs that margin to stay uncut.
QPen stroke(const QColor &color, qreal width = 2.0)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

using ImagePainterTool::disc;
using ImagePainterTool::polyline;

void fill(QPainter &p, const QPainterPath &path, const QBrush &brush)
{
    // NoPen keeps the shape to its outline; a pen left by an earlier stroke would widen it by half
    // its width. Pen and brush stay changed afterwards, so a caller that draws directly sets its
    // own again.
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawPath(path);
}

void line(QPainter &p, const QPainterPath &path, const QColor &color, qreal width = 2.0)
{
    p.setPen(stroke(color, width));
    // drawPath() fills open paths too, as if they were closed, so a brush left by fill() would
    // turn a chevron into a triangle.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// The stroke lies half inside and half outside the radius: radius 9 with width 2 covers 8 to 10
// units from the centre.
void ring(QPainter &p, const QPointF &centre, qreal radius, const QColor &color, qreal width = 2.0)
{
    p.setPen(stroke(color, width));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, radius, radius);
}

// Gradient positions are painter coordinates, not fractions of the shape, so callers pass the top
// and bottom y of what they fill. Beyond those two the end colours continue.
QLinearGradient vertical(qreal top, qreal bottom, const QColor &from, const QColor &to)
{
    QLinearGradient gradient(0, top, 0, bottom);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    return gradient;
}

// Draws `glyph` scaled from the design square into `box`. Some glyphs cut gaps into themselves
// (CompositionMode_Clear), so each is drawn on a layer of its own and the gaps never reach the
// button ground below it.
void place(QPainter &p, const GlyphDrawing &glyph, const QRectF &box, const QColor &color)
{
    // As large as the whole device, not the box: the painter's transform can then be copied as it
    // is and the finished layer drawn back at (0, 0).
    QImage layer(p.device()->width(), p.device()->height(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter lp(&layer);
    lp.setRenderHints(p.renderHints());
    lp.setTransform(p.worldTransform());
    // Move first, then scale: a design point x lands at box left + x * box width / 24. In a
    // 48-pixel button the box starts at 9.12 and is 29.76 wide, so x = 12 lands at 9.12 + 14.88 =
    // 24, the middle.
    lp.translate(box.topLeft());
    lp.scale(box.width() / 24.0, box.height() / 24.0);
    glyph(lp, color);
    lp.end();
    p.save();
    // The layer already contains the transform, so drawing it with the transform still set would
    // apply it twice, visibly so for the swinging bell.
    p.resetTransform();
    p.drawImage(0, 0, layer);
    p.restore();
}

// --- glyphs --------------------------------------------------------------------------------------

// A screen divided into `cols` x `rows` cells; each of `big` (in cell units) is one merged cell.
GlyphDrawing layout(int cols, int rows, QVector<QRect> big = {})
{
    // The returned lambda outlives this call, so it holds copies of the arguments.
    return [cols, rows, big](QPainter &p, const QColor &c) {
        const QRectF area(3, 4, 18, 16);
        const qreal gap = cols > 4 ? 0.8 : 1.2;
        // One gap is added before dividing because a cell and the gap after it share a step, and
        // the last gap falls outside the area. With 2 columns the step is (18 + 1.2) / 2 = 9.6 and
        // a cell is 8.4 wide: 3 to 11.4 and 12.6 to 21, exactly the area.
        const qreal w = (area.width() + gap) / cols, h = (area.height() + gap) / rows;
        const auto cellRect = [&](const QRect &cells) {
            // A merged cell swallows the gaps inside it: 2 columns of a 3-column screen give 2 *
            // 6.4 - 1.2 = 11.6 units.
            return QRectF(area.left() + cells.left() * w, area.top() + cells.top() * h,
                cells.width() * w - gap, cells.height() * h - gap);
        };
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        for (const QRect &merged : big)
            p.drawRect(cellRect(merged));
        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < cols; ++col) {
                bool covered = false;
                // QRect::contains counts whole cells, so QRect(0, 0, 2, 2) covers columns and rows
                // 0 and 1. On a 3 x 3 screen that leaves 9 - 4 = 5 small cells beside the big one.
                for (const QRect &merged : big)
                    covered = covered || merged.contains(col, row);
                if (!covered)
                    p.drawRect(cellRect(QRect(col, row, 1, 1)));
            }
        }
    };
}

// Digits 1 to 3 and the multiplication sign as strokes in `box`.
QPainterPath digit(int value, const QRectF &b)
{
    // Maps 0 to 1 in both directions onto the box, so the points below are fractions of the
    // digit's width and height, with y growing downwards.
    const auto at = [&b](qreal x, qreal y) {
        return QPointF(b.left() + x * b.width(), b.top() + y * b.height());
    };
    switch (value) {
    case 1:
        return polyline({ at(0.15, 0.25), at(0.6, 0), at(0.6, 1) });
    case 2:
        return polyline(
            { at(0, 0.2), at(0.25, 0), at(0.75, 0), at(1, 0.22), at(1, 0.42), at(0, 1), at(1, 1) });
    // Draws a 3 for whatever value is not 1 or 2.
    default:
        return polyline({ at(0, 0), at(1, 0), at(0.45, 0.42), at(0.75, 0.42), at(1, 0.62),
            at(1, 0.82), at(0.75, 1), at(0, 1) });
    }
}

GlyphDrawing imageScale(int factor)
{
    return [factor](QPainter &p, const QColor &c) {
        line(p, digit(factor, QRectF(5, 6, 6, 12)), c, 2.0);
        line(p, polyline({ { 14, 11 }, { 19, 18 } }), c, 2.0);
        line(p, polyline({ { 19, 11 }, { 14, 18 } }), c, 2.0);
    };
}

void imageNormal(QPainter &p, const QColor &c)
{
    p.setPen(stroke(c, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(3, 5, 18, 14));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRect(QRectF(8, 8.5, 8, 7));
}

void imageStretch(QPainter &p, const QColor &c)
{
    p.setPen(stroke(c, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(3, 5, 18, 14));
    line(p, polyline({ { 7, 9 }, { 17, 15 } }), c, 1.6);
    line(p, polyline({ { 17, 9 }, { 7, 15 } }), c, 1.6);
    for (const QPointF &corner : { QPointF(6, 8), QPointF(18, 8), QPointF(6, 16), QPointF(18, 16) })
        disc(p, corner, 1.6, c);
}

// The four numbers are the triangle's bounding box, with the tip at half height on the right: (8,
// 5, 11, 14) gives (8, 5), (19, 12) and (8, 19).
QPainterPath triangleRight(qreal left, qreal top, qreal width, qreal height)
{
    return polyline(
        { { left, top }, { left + width, top + height / 2 }, { left, top + height } }, true);
}

// Takes the same bounding box as triangleRight(), so `left` is the x of the tip here, not of the
// upright side.
QPainterPath triangleLeft(qreal left, qreal top, qreal width, qreal height)
{
    return polyline(
        { { left + width, top }, { left, top + height / 2 }, { left + width, top + height } },
        true);
}

void play(QPainter &p, const QColor &c)
{
    // The box lies right of the middle, 8 to 19, but a triangle's weight is a third of the way in:
    // 8 + 11 / 3 is about 11.7, so it looks centred.
    fill(p, triangleRight(8, 5, 11, 14), c);
}

void pause(QPainter &p, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRect(QRectF(7, 5, 3.5, 14));
    p.drawRect(QRectF(13.5, 5, 3.5, 14));
}

void fastForward(QPainter &p, const QColor &c)
{
    fill(p, triangleRight(3, 6, 9, 12), c);
    fill(p, triangleRight(12, 6, 9, 12), c);
}

void fastBackward(QPainter &p, const QColor &c)
{
    fill(p, triangleLeft(3, 6, 9, 12), c);
    fill(p, triangleLeft(12, 6, 9, 12), c);
}

// Triangle 5 to 15, one unit of gap, bar 16 to 19. stepPrevious() is its mirror image about x =
// 12, so a change of widths belongs in both.
void stepNext(QPainter &p, const QColor &c)
{
    fill(p, triangleRight(5, 6, 10, 12), c);
    p.fillRect(QRectF(16, 6, 3, 12), c);
}

void stepPrevious(QPainter &p, const QColor &c)
{
    fill(p, triangleLeft(9, 6, 10, 12), c);
    p.fillRect(QRectF(5, 6, 3, 12), c);
}

void stopSquare(QPainter &p, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(6, 6, 12, 12), 1.5, 1.5);
}

// An arrow pointing up, turned by `degrees` clockwise about the centre.
GlyphDrawing arrow(qreal degrees)
{
    return [degrees](QPainter &p, const QColor &c) {
        p.save();
        // The last transform set acts first on a point: centre to origin, turn, and back. With y
        // pointing down a positive angle turns clockwise, so 90 degrees carry the tip from (12, 3)
        // to (21, 12), an arrow to the right.
        p.translate(12, 12);
        p.rotate(degrees);
        p.translate(-12, -12);
        fill(p,
            polyline({ { 12, 3 }, { 19, 11 }, { 14.5, 11 }, { 14.5, 20 }, { 9.5, 20 }, { 9.5, 11 },
                         { 5, 11 } },
                true),
            c);
        p.restore();
    };
}

GlyphDrawing magnifier(bool plus)
{
    // The handle starts where the ring's edge is at 45 degrees, 10 + 6.5 * 0.71, about 14.6. The
    // horizontal bar belongs to both variants; `plus` adds the upright one.
    return [plus](QPainter &p, const QColor &c) {
        ring(p, QPointF(10, 10), 6.5, c, 2.0);
        line(p, polyline({ { 15, 15 }, { 21, 21 } }), c, 3.0);
        line(p, polyline({ { 7, 10 }, { 13, 10 } }), c, 1.8);
        if (plus)
            line(p, polyline({ { 10, 7 }, { 10, 13 } }), c, 1.8);
    };
}

void focusFar(QPainter &p, const QColor &c)
{
    fill(p, polyline({ { 2, 19 }, { 9, 8 }, { 13, 14 }, { 16, 10 }, { 22, 19 } }, true), c);
    disc(p, QPointF(17, 5), 2.2, c);
}

void focusNear(QPainter &p, const QColor &c)
{
    for (int i = 0; i < 5; ++i) {
        const qreal angle = i * 72 * M_PI / 180;
        // Petals start at the top, as sin and -cos of 0 give (12, 5), and go round clockwise in
        // steps of 72 degrees. With radius 3 at distance 4 neighbours overlap, while a hole about
        // one unit in radius stays open in the middle.
        disc(p, QPointF(12 + 4 * std::sin(angle), 9 - 4 * std::cos(angle)), 3, c);
    }
    line(p, polyline({ { 12, 13 }, { 12, 21 } }), c, 1.8);
    line(p, polyline({ { 12, 18 }, { 16, 15 } }), c, 1.6);
}

GlyphDrawing iris(bool open)
{
    return [open](QPainter &p, const QColor &c) {
        ring(p, QPointF(12, 12), 8.5, c, 2.0);
        // The blades end this far from the centre, which sets the size of the opening: 5.0 when
        // open, 2.2 when closed.
        const qreal inner = open ? 5.0 : 2.2;
        for (int i = 0; i < 6; ++i) {
            const qreal a = i * 60 * M_PI / 180;
            const QPointF from(12 + inner * std::cos(a), 12 + inner * std::sin(a));
            // The outer end is 0.9 radians, about 52 degrees, further round than the inner one,
            // which gives the blades their slant; 8.5 is the ring's radius, so they end on it.
            const QPointF to(12 + 8.5 * std::cos(a + 0.9), 12 + 8.5 * std::sin(a + 0.9));
            line(p, polyline({ from, to }), c, 1.3);
        }
        if (!open)
            disc(p, QPointF(12, 12), 2.2, c);
    };
}

GlyphDrawing preset(bool add)
{
    return [add](QPainter &p, const QColor &c) {
        ring(p, QPointF(12, 12), 8.5, c, 2.2);
        line(p, polyline({ { 7.5, 12 }, { 16.5, 12 } }), c, 2.4);
        if (add)
            line(p, polyline({ { 12, 7.5 }, { 12, 16.5 } }), c, 2.4);
    };
}

void goTo(QPainter &p, const QColor &c)
{
    ring(p, QPointF(12, 12), 9, c, 2.0);
    line(p, polyline({ { 7, 12 }, { 16, 12 } }), c, 2.2);
    line(p, polyline({ { 12.5, 8 }, { 16.5, 12 }, { 12.5, 16 } }), c, 2.2);
}

void bookmark(QPainter &p, const QColor &c)
{
    fill(p, polyline({ { 7, 3 }, { 17, 3 }, { 17, 21 }, { 12, 16.5 }, { 7, 21 } }, true), c);
}

void createClip(QPainter &p, const QColor &c)
{
    p.setPen(stroke(c, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(4, 10, 16, 10));
    fill(p, polyline({ { 4, 5.5 }, { 19, 3 }, { 19.8, 7 }, { 4.8, 9.5 } }, true), c);
    line(p, polyline({ { 12, 12.5 }, { 12, 17.5 } }), c, 1.8);
    line(p, polyline({ { 9.5, 15 }, { 14.5, 15 } }), c, 1.8);
}

void motion(QPainter &p, const QColor &c)
{
    disc(p, QPointF(15, 12), 4.5, c);
    // The lines lie at y = 7.5, 12 and 16.5, level with the disc's top, middle and bottom, and
    // start at x = 3, 4 and 5.
    for (int i = 0; i < 3; ++i)
        line(p, polyline({ { 3.0 + i, 7.5 + 4.5 * i }, { 8.5, 7.5 + 4.5 * i } }), c, 1.8);
}

void gear(QPainter &p, const QColor &c, const QPointF &centre, qreal radius)
{
    p.save();
    p.translate(centre);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    for (int i = 0; i < 8; ++i) {
        // Teeth run from 0.6 to 1.2 radii and the ring below covers about 0.5 to 0.95, so they
        // overlap and no seam shows. The rotation after each tooth adds up, 8 * 45 = 360.
        p.drawRect(QRectF(-radius * 0.22, -radius * 1.2, radius * 0.44, radius * 0.6));
        p.rotate(45);
    }
    // Takes back the moved origin, since the ring is placed by `centre` again.
    p.restore();
    p.setPen(stroke(c, radius * 0.45));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, radius * 0.72, radius * 0.72);
}

void options(QPainter &p, const QColor &c)
{
    gear(p, c, QPointF(12, 12), 8.5);
}

void viewSettings(QPainter &p, const QColor &c)
{
    layout(2, 2)(p, c);
    p.save();
    // Clear erases what the shape covers, whatever colour it is given, so the black has no effect.
    // This depends on place() and its own layer; drawn straight onto a button it would cut through
    // the ground.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    // The hole has radius 7 and the gear reaches 4.6 * 1.2 = 5.5, which leaves about 1.5 units of
    // clear space round the teeth.
    disc(p, QPointF(17, 17), 7, Qt::black);
    // Also brings back the normal composition mode; without it the gear would erase instead of
    // being drawn.
    p.restore();
    gear(p, c, QPointF(17, 17), 4.6);
}

void logout(QPainter &p, const QColor &c)
{
    p.setPen(stroke(c, 2.2));
    p.setBrush(Qt::NoBrush);
    // Angles are sixteenths of a degree, 0 at three o'clock and positive counter-clockwise. From
    // 60 degrees the arc runs 300 clockwise to 120, leaving the 60 degrees round the top free for
    // the upright stroke.
    p.drawArc(QRectF(4, 5, 16, 16), 60 * 16, -300 * 16); // open at the top
    line(p, polyline({ { 12, 3 }, { 12, 12 } }), c, 2.2);
}

void camera(QPainter &p, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(2, 7, 14, 10), 2, 2);
    fill(p, polyline({ { 16, 12 }, { 22, 7.5 }, { 22, 16.5 } }, true), c);
}

void videoDisable(QPainter &p, const QColor &c)
{
    camera(p, c);
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    // Erases a band 4.5 wide before the 2.0 stroke goes into it, so (4.5 - 2.0) / 2 = 1.25 units
    // stay clear on both sides and the line stands out from the camera in the same colour.
    line(p, polyline({ { 3, 3 }, { 21, 21 } }), Qt::black, 4.5);
    p.restore();
    line(p, polyline({ { 3, 3 }, { 21, 21 } }), c, 2.0);
}

void downloads(QPainter &p, const QColor &c)
{
    line(p, polyline({ { 12, 3 }, { 12, 14 } }), c, 2.4);
    line(p, polyline({ { 7, 10 }, { 12, 15 }, { 17, 10 } }), c, 2.4);
    line(p, polyline({ { 4, 15 }, { 4, 20 }, { 20, 20 }, { 20, 15 } }), c, 2.0);
}

void info(QPainter &p, const QColor &c)
{
    ring(p, QPointF(12, 12), 9, c, 2.0);
    disc(p, QPointF(12, 7.5), 1.5, c);
    line(p, polyline({ { 12, 11 }, { 12, 17 } }), c, 2.4);
}

void timeline(QPainter &p, const QColor &c)
{
    line(p, polyline({ { 2, 16 }, { 22, 16 } }), c, 1.8);
    // Ticks stand at 4, 8, 12, 16 and 20; the multiples of 8 are 4 units high, the others 2.
    // qreal(x) is needed because braces refuse to narrow an int variable.
    for (int x = 4; x <= 20; x += 4)
        line(p, polyline({ { qreal(x), 16 }, { qreal(x), x % 8 == 0 ? 12.0 : 14.0 } }), c, 1.2);
    fill(p, polyline({ { 10, 4 }, { 16, 4 }, { 13, 9 } }, true), c);
    line(p, polyline({ { 13, 8 }, { 13, 20 } }), c, 1.4);
}

void snapshot(QPainter &p, const QColor &c)
{
    QPainterPath body;
    body.addRoundedRect(QRectF(2, 7, 20, 13), 2.5, 2.5);
    body.addRect(QRectF(8, 4, 8, 4));
    QPainterPath lens;
    lens.addEllipse(QPointF(12, 13.5), 4.2, 4.2);
    // The lens is cut out of the path itself, so the ground shows through without Clear. The disc
    // of 2.2 in the hole of 4.2 leaves a ring 2 units wide.
    fill(p, body.united(body).subtracted(lens), c);
    disc(p, QPointF(12, 13.5), 2.2, c);
}

void person(QPainter &p, const QColor &c)
{
    disc(p, QPointF(12, 8), 4.5, c);
    QPainterPath shoulders;
    shoulders.moveTo(3, 22);
    // A cubic stays short of its control points: the middle of this one is at y = (22 + 3 * 14 + 3
    // * 14 + 22) / 8 = 16, which leaves 3.5 units below the head's edge at 12.5.
    shoulders.cubicTo(3, 14, 21, 14, 21, 22);
    shoulders.closeSubpath();
    fill(p, shoulders, c);
}

void help(QPainter &p, const QColor &c)
{
    ring(p, QPointF(12, 12), 10, c, 2.0);
    QPainterPath hook;
    hook.moveTo(8.5, 9.5);
    hook.cubicTo(8.5, 5, 15.5, 5, 15.5, 9.5);
    hook.cubicTo(15.5, 12, 12, 12, 12, 14.5);
    line(p, hook, c, 2.2);
    disc(p, QPointF(12, 18), 1.5, c);
}

void map(QPainter &p, const QColor &c)
{
    fill(p,
        polyline({ { 2, 5 }, { 8, 3 }, { 16, 5 }, { 22, 3 }, { 22, 19 }, { 16, 21 }, { 8, 19 },
                     { 2, 21 } },
            true),
        c);
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    // The folds stop one unit short of the sheet's edges, which lie at 3 and 19 here; the round
    // caps take half of that, so the outline stays unbroken.
    line(p, polyline({ { 8, 4 }, { 8, 18 } }), Qt::black, 1.0);
    line(p, polyline({ { 16, 6 }, { 16, 20 } }), Qt::black, 1.0);
    p.restore();
}

void clockFace(QPainter &p, const QColor &c)
{
    ring(p, QPointF(12, 12), 9, c, 2.0);
    line(p, polyline({ { 12, 6.5 }, { 12, 12 }, { 16, 14 } }), c, 2.0);
}

void range(QPainter &p, const QColor &c)
{
    line(p, polyline({ { 7, 5 }, { 4, 5 }, { 4, 19 }, { 7, 19 } }), c, 2.0);
    line(p, polyline({ { 17, 5 }, { 20, 5 }, { 20, 19 }, { 17, 19 } }), c, 2.0);
    line(p, polyline({ { 8, 12 }, { 16, 12 } }), c, 2.0);
}

// The device of the camera tree: a recorder box with its lights.
void recorder(QPainter &p, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(1, 6, 22, 12), 2, 2);
    // Lights and slots have fixed colours whatever `c` is; the slots take the window grey, so on
    // that ground they look cut through.
    disc(p, QPointF(5, 12), 1.6, Green);
    disc(p, QPointF(9, 12), 1.6, Accent);
    p.fillRect(QRectF(13, 10.5, 7, 1.2), Window);
    p.fillRect(QRectF(13, 13, 7, 1.2), Window);
}

void microphone(QPainter &p, const QColor &c)
{
    QPainterPath capsule;
    capsule.addRoundedRect(QRectF(8.5, 2, 7, 12), 3.5, 3.5);
    fill(p, capsule, c);
    p.setPen(stroke(c, 1.8));
    p.setBrush(Qt::NoBrush);
    // Half a turn counter-clockwise from nine o'clock, that is the lower half. Its lowest point is
    // y = 6 + 12 = 18, where the stem starts.
    p.drawArc(QRectF(5, 6, 14, 12), 180 * 16, 180 * 16);
    line(p, polyline({ { 12, 18 }, { 12, 21 } }), c, 1.8);
    line(p, polyline({ { 8, 21.5 }, { 16, 21.5 } }), c, 1.8);
}

void speaker(QPainter &p, const QColor &c)
{
    fill(p, polyline({ { 3, 9 }, { 7, 9 }, { 12, 4 }, { 12, 20 }, { 7, 15 }, { 3, 15 } }, true), c);
}

// Sound waves right of the speaker, `count` of three.
void waves(QPainter &p, const QColor &c, int count)
{
    p.setPen(stroke(c, 1.8));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < count; ++i) {
        // Radii 3.5, 7 and 10.5 about (12, 12). The largest with half its stroke reaches x = 12 +
        // 10.5 + 0.9 = 23.4, so a fourth wave would leave the design square.
        const qreal r = 3.5 + 3.5 * i;
        // 100 degrees centred on three o'clock: from -50 to +50.
        p.drawArc(QRectF(12 - r, 12 - r, 2 * r, 2 * r), -50 * 16, 100 * 16);
    }
}

// The colour argument is ignored: the stroke is red in whatever colour the glyph below is drawn.
// Must come after that glyph, since it erases a band from what is already on the layer.
void slash(QPainter &p, const QColor &)
{
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    line(p, polyline({ { 4, 3 }, { 20, 21 } }), Qt::black, 4.5);
    p.restore();
    line(p, polyline({ { 4, 3 }, { 20, 21 } }), Red, 2.0);
}

void bell(QPainter &p, const QColor &c)
{
    QPainterPath body;
    body.moveTo(5, 18);
    body.cubicTo(7, 15, 6, 5, 12, 4.5);
    body.cubicTo(18, 5, 17, 15, 19, 18);
    body.closeSubpath();
    fill(p, body, c);
    disc(p, QPointF(12, 20), 2.2, c);
    disc(p, QPointF(12, 3.5), 1.3, c);
}

// --- buttons -------------------------------------------------------------------------------------

enum class State { Normal, Hover, Pressed, Selected, Disabled };

// A tool-bar button: the glyph alone when idle, on the tab grey under the pointer, on the accent
// when pressed or checked. The 16-pixel tab sets are glyphs only: grey, white when pressed and
// orange when selected.
Drawing button(const GlyphDrawing &glyph, State state)
{
    return [glyph, state](QPainter &p, const QSizeF &s) {
        // 16-pixel images are glyph only; the size decides this, not a parameter, so a tool button
        // drawn this small would lose its hover and pressed grounds.
        const bool tiny = s.width() <= 16;
        const QRectF frame = QRectF(QPointF(0, 0), s).adjusted(1, 1, -1, -1);
        const qreal radius = s.width() / 8;
        QColor color = Glyph;
        if (!tiny && state == State::Hover) {
            p.setPen(QPen(TabHover.lighter(120), 1));
            p.setBrush(vertical(0, s.height(), TabHover, Tab));
            // One pixel of margin plus half a pixel: the 1-pixel pen then runs through pixel
            // centres and stays sharp.
            p.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
            color = White;
        } else if (!tiny && state == State::Pressed) {
            p.setPen(QPen(AccentDark, 1));
            p.setBrush(vertical(0, s.height(), Accent, AccentDark));
            p.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
            color = White;
        } else if (tiny) {
            // Selected counts only here; a larger button given Selected keeps the normal look.
            color = state == State::Selected ? Accent : state == State::Pressed ? White : Glyph;
        }
        // At 48 pixels 0.19 gives 9.12 on each side and a glyph of 29.76; at 16 there is none to
        // spare, so the glyph uses the whole image.
        const qreal inset = tiny ? 0 : s.width() * 0.19;
        place(p, glyph, QRectF(QPointF(0, 0), s).adjusted(inset, inset, -inset, -inset), color);
    };
}

Drawing icon(const GlyphDrawing &glyph, const QColor &color)
{
    return [glyph, color](QPainter &p, const QSizeF &s) {
        // Glyphs must stay square, so the shorter side counts and the rest is split: 20 x 14 gives
        // a square of 14 starting at x = 3.
        const qreal side = qMin(s.width(), s.height());
        place(p, glyph, QRectF((s.width() - side) / 2, (s.height() - side) / 2, side, side), color);
    };
}

// A window button strip: four states side by side (normal, hover, pressed, disabled).
Drawing windowStrip(const GlyphDrawing &glyph, const QColor &hover)
{
    return [glyph, hover](QPainter &p, const QSizeF &s) {
        // The strip is divided evenly, so its width should be a multiple of 4: 188 gives cells of
        // 47, 132 gives 33. Otherwise the cell borders fall between pixels and blur.
        const qreal w = s.width() / 4;
        // Both arrays are indexed by the cell, in the order normal, hover, pressed, disabled; a
        // transparent ground draws nothing.
        const QColor grounds[] = { Qt::transparent, hover, hover.darker(130), Qt::transparent };
        const QColor glyphs[] = { Glyph, White, White, Dim };
        for (int i = 0; i < 4; ++i) {
            const QRectF cell(i * w, 0, w, s.height());
            p.fillRect(cell, grounds[i]);
            const qreal side = s.height() * 0.6;
            place(p, glyph,
                QRectF(cell.center().x() - side / 2, (s.height() - side) / 2, side, side),
                glyphs[i]);
        }
    };
}

// Shared by the window strip, the login button and the delete badge, so a change shows in all
// three.
void cross(QPainter &p, const QColor &c)
{
    line(p, polyline({ { 6, 6 }, { 18, 18 } }), c, 2.4);
    line(p, polyline({ { 18, 6 }, { 6, 18 } }), c, 2.4);
}

void maximise(QPainter &p, const QColor &c)
{
    p.setPen(stroke(c, 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(5, 5, 14, 14));
    p.fillRect(QRectF(5, 5, 14, 3), c);
}

void minimise(QPainter &p, const QColor &c)
{
    p.fillRect(QRectF(5, 16, 14, 2.5), c);
}

// The login dialog's close button: a cross, on red under the pointer and darker when pressed.
Drawing loginClose(State state)
{
    // Hover is red and whatever else is not Normal gets the dark red, so Selected or Disabled
    // would look pressed.
    return [state](QPainter &p, const QSizeF &s) {
        if (state != State::Normal)
            p.fillRect(QRectF(QPointF(0, 0), s), state == State::Hover ? Red : RedDark);
        place(p, cross, QRectF((s.width() - 16) / 2, (s.height() - 16) / 2, 16, 16),
            state == State::Normal ? Glyph : White);
    };
}

void deleteBadge(QPainter &p, const QSizeF &s)
{
    disc(p, QPointF(s.width() / 2, s.height() / 2), s.width() / 2 - 1, Red);
    place(p, cross, QRectF(QPointF(3, 3), s - QSizeF(6, 6)), White);
}

// The program mark: an orange disc with a lens.
void titleLogo(QPainter &p, const QSizeF &s)
{
    const QPointF c(s.width() / 2, s.height() / 2);
    // The centre lies 3 pixels up and to the left, so the light seems to come from there. At 21
    // pixels the gradient ends at 14.7, just beyond the disc's farthest point, 10 + 4.2 = 14.2.
    QRadialGradient gradient(c - QPointF(3, 3), s.width() * 0.7);
    gradient.setColorAt(0, Accent.lighter(130));
    gradient.setColorAt(1, AccentDark);
    disc(p, c, s.width() / 2 - 0.5, gradient);
    ring(p, c, s.width() * 0.24, White, 2.0);
    disc(p, c, s.width() * 0.09, White);
}

// Show or hide the tool bar: a tab with a double chevron pointing down (show) or up (hide).
Drawing toolBarToggle(bool show, bool hover)
{
    return [show, hover](QPainter &p, const QSizeF &s) {
        p.setPen(QPen(hover ? TabHover.lighter(130) : Edit, 1));
        p.setBrush(vertical(0, s.height(), hover ? TabHover : Tab, hover ? Tab : Window));
        p.drawRoundedRect(QRectF(4.5, 12.5, s.width() - 9, s.height() - 25), 4, 4);
        const QColor c = hover ? White : Glyph;
        // Mirrors the chevrons about the middle by flipping the sign of the y offsets.
        const qreal dir = show ? 1 : -1;
        for (int i = 0; i < 2; ++i) {
            // At 48 pixels show gives y = 19 and 25 with tips 3 lower, at 22 and 28; hide gives 29
            // and 23 with tips 3 higher, at 26 and 20.
            const qreal y = s.height() / 2 + dir * (i * 6 - 5);
            // The x values are fixed, which ties the drawing to a width of 48.
            line(p, polyline({ { 16, y - dir * 3 }, { 24, y + dir * 3 }, { 32, y - dir * 3 } }), c,
                2.4);
        }
    };
}

Drawing addView(State state)
{
    return [state](QPainter &p, const QSizeF &s) {
        const QColor ground = state == State::Pressed ? Accent
            : state == State::Hover                   ? TabHover
                                                      : Tab;
        p.setPen(QPen(ground.lighter(125), 1));
        p.setBrush(vertical(0, s.height(), ground, ground.darker(125)));
        p.drawRoundedRect(QRectF(QPointF(0, 0), s).adjusted(2.5, 2.5, -2.5, -2.5), 6, 6);
        const QColor c = state == State::Normal ? Glyph : White;
        // The plus is in plain pixels centred on (24, 24), so this drawing fits 48 x 48 and does
        // not scale.
        line(p, polyline({ { 15, 24 }, { 33, 24 } }), c, 4);
        line(p, polyline({ { 24, 15 }, { 24, 33 } }), c, 4);
    };
}

// The selected tab: the window grey with the accent along its top edge.
void tabSelected(QPainter &p, const QSizeF &s)
{
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(0, s.height(), TabHover, Window));
    // Reaches 4 pixels below the image, more than the corner radius of 3, so the lower corners
    // fall outside and the tab ends in straight sides.
    p.drawRoundedRect(QRectF(QPointF(0, 0), s).adjusted(0, 0, 0, 4), 3, 3);
    p.fillRect(QRectF(0, 0, s.width(), 2), Accent);
}

// Play-page buttons (48 x 24): a glyph on a flat pill; the disabled ones are dimmed.
Drawing pill(const GlyphDrawing &glyph, bool enabled)
{
    return [glyph, enabled](QPainter &p, const QSizeF &s) {
        p.setPen(QPen(enabled ? Edit : Tab, 1));
        p.setBrush(vertical(0, s.height(), enabled ? Tab : Window, enabled ? Window : Window));
        p.drawRoundedRect(QRectF(QPointF(0, 0), s).adjusted(0.5, 0.5, -0.5, -0.5), s.height() / 2,
            s.height() / 2);
        place(p, glyph, QRectF((s.width() - 18) / 2, 3, 18, 18), enabled ? Glyph : Dim);
    };
}

void sliderGroove(QPainter &p, const QSizeF &s)
{
    // sliderFilledGroove() uses the same rectangle, so the two images match when one lies over the
    // other; change both together. At 97 x 19 it spans 1 to 96 and 6.5 to 12.5.
    const QRectF groove(1, s.height() / 2 - 3, s.width() - 2, 6);
    p.setPen(QPen(Edit, 1));
    p.setBrush(Table);
    p.drawRoundedRect(groove.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
}

void sliderFilledGroove(QPainter &p, const QSizeF &s)
{
    const QRectF groove(1, s.height() / 2 - 3, s.width() - 2, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(groove.top(), groove.bottom(), Accent.lighter(115), AccentDark));
    p.drawRoundedRect(groove, 3, 3);
    // Tick marks 8 pixels apart above the groove: at a width of 97 the last x below 93 is 88, so
    // there are 11. They end at y = 4, clear of the groove at 6.5.
    for (qreal x = 8; x < s.width() - 4; x += 8)
        p.fillRect(QRectF(x, 1, 1, 3), Dim);
}

// Background strips of the play window's tool bars: dark glass with a light top edge.
Drawing toolBarStrip(const QColor &top, const QColor &bottom, const QColor &edge)
{
    return [top, bottom, edge](QPainter &p, const QSizeF &s) {
        p.setPen(Qt::NoPen);
        p.setBrush(vertical(0, s.height(), top, bottom));
        p.drawRoundedRect(QRectF(QPointF(0, 0), s), 4, 4);
        p.fillRect(QRectF(3, 0, s.width() - 6, 1), edge);
    };
}

// The empty layout area: the table black with a faint grid and the camera mark.
void layoutBackground(QPainter &p, const QSizeF &s)
{
    p.fillRect(QRectF(QPointF(0, 0), s), Table);
    // Off, so that the grid is made of hard single pixels; on again before place(), which copies
    // the painter's hints for the camera.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor grid(40, 40, 40);
    // Starts at 0 and steps by 32: 643 x 353 gets 21 upright and 12 level lines.
    for (int x = 0; x < int(s.width()); x += 32)
        p.fillRect(QRect(x, 0, 1, int(s.height())), grid);
    for (int y = 0; y < int(s.height()); y += 32)
        p.fillRect(QRect(0, y, int(s.width()), 1), grid);
    p.setRenderHint(QPainter::Antialiasing, true);
    place(p, camera, QRectF(s.width() / 2 - 48, s.height() / 2 - 48, 96, 96), QColor(56, 56, 56));
}

Drawing speakerIcon(int waveCount, bool muted)
{
    return [waveCount, muted](QPainter &p, const QSizeF &s) {
        // The box is one pixel in on every side, so a 26-pixel image draws the design square at
        // exactly 1:1.
        place(
            p,
            [waveCount, muted](QPainter &q, const QColor &c) {
                speaker(q, c);
                // A muted speaker shows the cross instead of waves, and `waveCount` is then not
                // read.
                if (muted) {
                    line(q, polyline({ { 15, 9 }, { 21, 15 } }), Red, 2.0);
                    line(q, polyline({ { 21, 9 }, { 15, 15 } }), Red, 2.0);
                } else {
                    waves(q, c, waveCount);
                }
            },
            QRectF(QPointF(1, 1), s - QSizeF(2, 2)), Glyph);
    };
}

Drawing microphoneIcon(bool open)
{
    return [open](QPainter &p, const QSizeF &s) {
        place(
            p,
            [open](QPainter &q, const QColor &c) {
                // Both parts are in one lambda because they need the same layer: slash() erases
                // its band from the microphone, which must already be there.
                microphone(q, c);
                if (!open)
                    slash(q, c);
            },
            QRectF(QPointF(1, 1), s - QSizeF(2, 2)), open ? Green : Glyph);
    };
}

// --- animations (26 x 26 GIFs) -------------------------------------------------------------------

// The alarm bell, swinging and flashing between its colour and a dark version of it.
FrameDrawing alarming(const QColor &color)
{
    return [color](QPainter &p, const QSizeF &s, int frame) {
        static const qreal swing[] = { -14, 0, 14, 0 };
        // Even frames are bright and odd ones dark. As the swing is 0 in odd frames, the bell
        // flashes bright at its two turning points and dark when it hangs straight.
        const QColor c = frame % 2 == 0 ? color : color.darker(170);
        p.save();
        // Turns the bell about (13, 2), a point near its knob, so it swings like something hung
        // up. place() copies this transform onto its layer.
        p.translate(s.width() / 2, 2);
        p.rotate(swing[frame % 4]);
        p.translate(-s.width() / 2, -2);
        place(p, bell, QRectF(QPointF(1, 1), s - QSizeF(2, 2)), c);
        p.restore();
    };
}

// A pulsing red recording dot with a white ring.
void localRecording(QPainter &p, const QSizeF &s, int frame)
{
    // The sizes go up and back down, so frame 3 leads into frame 0 without a jump; the lighter red
    // falls on the largest dot. Its 7 pixels stay inside the ring, whose inner edge is at 11 - 0.8
    // = 10.2.
    static const qreal radius[] = { 4.0, 5.5, 7.0, 5.5 };
    const QPointF c(s.width() / 2, s.height() / 2);
    ring(p, c, 11, Glyph, 1.6);
    disc(p, c, radius[frame % 4], frame % 4 == 2 ? Red.lighter(120) : Red);
}

// Talking into the microphone: the level bars beside it rise and fall.
FrameDrawing microphoneTalking(const QColor &color)
{
    return [color](QPainter &p, const QSizeF &s, int frame) {
        // Shifted 3 pixels to the left to make room: the microphone then ends at about x = 17 and
        // the bars start at 19.
        place(p, microphone, QRectF(QPointF(-3, 1), s - QSizeF(2, 2)), color);
        static const int level[] = { 1, 2, 3, 2 };
        // Bars are stacked from the bottom, at y = 16, 11 and 6.
        for (int i = 0; i < level[frame % 4]; ++i)
            p.fillRect(QRectF(19, 16 - i * 5, 5, 3), color);
    };
}

// Sound coming out of the speaker: one, two, then three waves.
FrameDrawing speakerPlaying(const QColor &color)
{
    return [color](QPainter &p, const QSizeF &s, int frame) {
        place(
            p,
            [frame](QPainter &q, const QColor &c) {
                speaker(q, c);
                // Frames 0 to 3 show 1, 2, 3 and 2 waves, so the loop goes down again instead of
                // dropping from 3 to 1.
                waves(q, c, frame % 4 == 3 ? 2 : frame % 4 + 1);
            },
            QRectF(QPointF(1, 1), s - QSizeF(2, 2)), color);
    };
}

using ImagePainterTool::Image;

// One GIF. The drawings take the frame number modulo 4, so a frame count that is not a multiple of
// 4 would make the loop jump.
struct Animation
{
    const char *name;
    QSize size;
    int frames;
    int delayCs;
    FrameDrawing draw;
};

// Each frame is painted into an image of its own and nothing carries over from the one before. All
// get the same size, which Gif89aWriter needs, since it returns nothing for mixed sizes.
QList<QImage> paint(const Animation &animation)
{
    QList<QImage> frames;
    for (int i = 0; i < animation.frames; ++i) {
        // The qualified name picks the tool's one-image painter rather than this function.
        frames << ImagePainterTool::paint(
            animation.size, [&](QPainter &p, const QSizeF &s) { animation.draw(p, s, i); });
    }
    return frames;
}

} // namespace

using namespace ImagePainterTool;

int main(int argc, char **argv)
{
    Run run(argc, argv, true, "skerrinimagepainter <output folder> <path>...");
    // The exit codes tell the cases apart: 2 when the run could not start, 1 when names do not
    // match or a file could not be written.
    if (!run.started())
        return 2;

    // button() looks at the width, so Tiny also chooses the look without a ground.
    const QSize Big(48, 48), Small(24, 24), Tiny(16, 16);
    const State N = State::Normal, H = State::Hover, P = State::Pressed, S = State::Selected;

    // Functions that take the size, such as tabSelected, stand here as they are; those that take a
    // colour are glyphs and need a wrapper such as button(), icon() or pill() to place and colour
    // them.
    const Image images[] = {
        { "Common/tab-selected-bk.png", { 137, 29 }, tabSelected },

        { "Logic/expander-video-offline.png", { 20, 14 },
            icon(
                [](QPainter &p, const QColor &c) {
                    camera(p, c);
                    line(p, polyline({ { 15, 15 }, { 22, 22 } }), Red, 2.6);
                    line(p, polyline({ { 22, 15 }, { 15, 22 } }), Red, 2.6);
                },
                Dim) },
        { "Logic/expander-video.png", { 20, 14 }, icon(camera, Glyph) },
        { "Logic/tree-folder.png", { 21, 18 }, icon(recorder, Glyph) },
        { "Logic/tree-item.png", { 19, 15 }, icon(layout(2, 2), Glyph) },

        { "MainFrame/close.png", { 188, 22 }, windowStrip(cross, Red) },
        { "MainFrame/delete.png", { 20, 20 }, deleteBadge },
        { "MainFrame/hidetoolbar-btn-hover.png", Big, toolBarToggle(false, true) },
        { "MainFrame/hidetoolbar-btn.png", Big, toolBarToggle(false, false) },
        { "MainFrame/loginDlg_close_hover.png", { 30, 22 }, loginClose(H) },
        { "MainFrame/loginDlg_close_nor.png", { 30, 22 }, loginClose(N) },
        { "MainFrame/loginDlg_close_pressed.png", { 30, 22 }, loginClose(P) },
        { "MainFrame/max.png", { 132, 22 }, windowStrip(maximise, Tab) },
        { "MainFrame/min.png", { 132, 22 }, windowStrip(minimise, Tab) },
        { "MainFrame/showtoolbar-btn-hover.png", Big, toolBarToggle(true, true) },
        { "MainFrame/showtoolbar-btn.png", Big, toolBarToggle(true, false) },
        { "MainFrame/title-logo.png", { 21, 21 }, titleLogo },

        { "PlayPage/next-image-disable.png", { 48, 24 }, pill(stepNext, false) },
        { "PlayPage/next-image.png", { 48, 24 }, pill(stepNext, true) },
        { "PlayPage/play-left.png", { 48, 24 },
            pill([](QPainter &p, const QColor &c) { fill(p, triangleLeft(6, 5, 11, 14), c); },
                true) },
        { "PlayPage/play-right.png", { 48, 24 }, pill(play, true) },
        { "PlayPage/pre-image-disable.png", { 48, 24 }, pill(stepPrevious, false) },
        { "PlayPage/pre-image.png", { 48, 24 }, pill(stepPrevious, true) },
        { "PlayPage/range.png", { 21, 19 }, icon(range, Glyph) },
        { "PlayPage/setting.png", { 21, 19 }, icon(options, Glyph) },
        { "PlayPage/slider-bk.png", { 97, 19 }, sliderGroove },
        { "PlayPage/slider-btn-bk.png", { 97, 19 }, sliderFilledGroove },
        { "PlayPage/stop.png", Small, icon(stopSquare, Glyph) },
        { "PlayPage/time.png", { 21, 19 }, icon(clockFace, Glyph) },

        { "PlayView/LoopPlayToolBar.png", { 104, 26 },
            toolBarStrip(QColor(60, 60, 60, 230), QColor(30, 30, 30, 230), Accent) },
        { "PlayView/PlayWndToolBar.png", { 104, 26 },
            toolBarStrip(QColor(70, 70, 72, 220), QColor(36, 36, 36, 220), QColor(120, 120, 120)) },
        { "PlayView/PlayWndToolBar2.png", { 104, 26 },
            toolBarStrip(QColor(88, 89, 91, 230), QColor(51, 51, 51, 230), QColor(140, 140, 140)) },
        { "PlayView/layoutwidget-bk.png", { 643, 353 }, layoutBackground },
        { "PlayView/microphone-close.png", { 26, 26 }, microphoneIcon(false) },
        { "PlayView/microphone-open.png", { 26, 26 }, microphoneIcon(true) },
        { "PlayView/play-right.png", { 48, 24 }, pill(play, true) },
        { "PlayView/speaker-close.png", { 26, 26 }, speakerIcon(0, true) },
        { "PlayView/speaker-high.png", { 26, 26 }, speakerIcon(3, false) },
        { "PlayView/speaker-low.png", { 26, 26 }, speakerIcon(1, false) },
        { "PlayView/stop.png", Small, icon(stopSquare, Glyph) },
        { "PlayView/user-stop.png", Small,
            icon(
                [](QPainter &p, const QColor &c) {
                    ring(p, QPointF(12, 12), 10, c, 2.0);
                    p.fillRect(QRectF(8, 8, 8, 8), Red);
                },
                Glyph) },

        { "ViewSetup/btn_addView_hover.png", Big, addView(H) },
        { "ViewSetup/btn_addView_nor.png", Big, addView(N) },
        { "ViewSetup/btn_addView_pressed.png", Big, addView(P) },

        // Tool-bar sets: B_nor, B_hover, B_pressed.
        { "ToolBar/camView_1_hover.png", Big, button(layout(1, 1), H) },
        { "ToolBar/camView_1_nor.png", Big, button(layout(1, 1), N) },
        { "ToolBar/camView_1_pressed.png", Big, button(layout(1, 1), P) },
        { "ToolBar/camView_1and12_hover.png", Big, button(layout(4, 4, { QRect(1, 1, 2, 2) }), H) },
        { "ToolBar/camView_1and12_nor.png", Big, button(layout(4, 4, { QRect(1, 1, 2, 2) }), N) },
        { "ToolBar/camView_1and12_pressed.png", Big,
            button(layout(4, 4, { QRect(1, 1, 2, 2) }), P) },
        { "ToolBar/camView_1and5_hover.png", Big, button(layout(3, 3, { QRect(0, 0, 2, 2) }), H) },
        { "ToolBar/camView_1and5_nor.png", Big, button(layout(3, 3, { QRect(0, 0, 2, 2) }), N) },
        { "ToolBar/camView_1and5_pressed.png", Big,
            button(layout(3, 3, { QRect(0, 0, 2, 2) }), P) },
        { "ToolBar/camView_1and7_hover.png", Big, button(layout(4, 4, { QRect(0, 0, 3, 3) }), H) },
        { "ToolBar/camView_1and7_nor.png", Big, button(layout(4, 4, { QRect(0, 0, 3, 3) }), N) },
        { "ToolBar/camView_1and7_pressed.png", Big,
            button(layout(4, 4, { QRect(0, 0, 3, 3) }), P) },
        { "ToolBar/camView_2and18_hover.png", Big,
            button(layout(6, 6, { QRect(0, 0, 3, 3), QRect(3, 0, 3, 3) }), H) },
        { "ToolBar/camView_2and18_nor.png", Big,
            button(layout(6, 6, { QRect(0, 0, 3, 3), QRect(3, 0, 3, 3) }), N) },
        { "ToolBar/camView_2and18_pressed.png", Big,
            button(layout(6, 6, { QRect(0, 0, 3, 3), QRect(3, 0, 3, 3) }), P) },
        { "ToolBar/camView_2x2_hover.png", Big, button(layout(2, 2), H) },
        { "ToolBar/camView_2x2_nor.png", Big, button(layout(2, 2), N) },
        { "ToolBar/camView_2x2_pressed.png", Big, button(layout(2, 2), P) },
        { "ToolBar/camView_2x3_hover.png", Big, button(layout(2, 3), H) },
        { "ToolBar/camView_2x3_nor.png", Big, button(layout(2, 3), N) },
        { "ToolBar/camView_2x3_pressed.png", Big, button(layout(2, 3), P) },
        { "ToolBar/camView_3x2_hover.png", Big, button(layout(3, 2), H) },
        { "ToolBar/camView_3x2_nor.png", Big, button(layout(3, 2), N) },
        { "ToolBar/camView_3x2_pressed.png", Big, button(layout(3, 2), P) },
        { "ToolBar/camView_3x3_hover.png", Big, button(layout(3, 3), H) },
        { "ToolBar/camView_3x3_nor.png", Big, button(layout(3, 3), N) },
        { "ToolBar/camView_3x3_pressed.png", Big, button(layout(3, 3), P) },
        { "ToolBar/camView_4x4_hover.png", Big, button(layout(4, 4), H) },
        { "ToolBar/camView_4x4_nor.png", Big, button(layout(4, 4), N) },
        { "ToolBar/camView_4x4_pressed.png", Big, button(layout(4, 4), P) },
        { "ToolBar/camView_5x5_hover.png", Big, button(layout(5, 5), H) },
        { "ToolBar/camView_5x5_nor.png", Big, button(layout(5, 5), N) },
        { "ToolBar/camView_5x5_pressed.png", Big, button(layout(5, 5), P) },
        { "ToolBar/camView_6x6_hover.png", Big, button(layout(6, 6), H) },
        { "ToolBar/camView_6x6_nor.png", Big, button(layout(6, 6), N) },
        { "ToolBar/camView_6x6_pressed.png", Big, button(layout(6, 6), P) },
        { "ToolBar/gtt_Go_hover.png", Big, button(goTo, H) },
        { "ToolBar/gtt_Go_nor.png", Big, button(goTo, N) },
        { "ToolBar/gtt_Go_pressed.png", Big, button(goTo, P) },
        { "ToolBar/imgSize_1X_hover.png", Big, button(imageScale(1), H) },
        { "ToolBar/imgSize_1X_nor.png", Big, button(imageScale(1), N) },
        { "ToolBar/imgSize_1X_pressed.png", Big, button(imageScale(1), P) },
        { "ToolBar/imgSize_2X_hover.png", Big, button(imageScale(2), H) },
        { "ToolBar/imgSize_2X_nor.png", Big, button(imageScale(2), N) },
        { "ToolBar/imgSize_2X_pressed.png", Big, button(imageScale(2), P) },
        { "ToolBar/imgSize_3X_hover.png", Big, button(imageScale(3), H) },
        { "ToolBar/imgSize_3X_nor.png", Big, button(imageScale(3), N) },
        { "ToolBar/imgSize_3X_pressed.png", Big, button(imageScale(3), P) },
        { "ToolBar/imgSize_Normal_hover.png", Big, button(imageNormal, H) },
        { "ToolBar/imgSize_Normal_nor.png", Big, button(imageNormal, N) },
        { "ToolBar/imgSize_Normal_pressed.png", Big, button(imageNormal, P) },
        { "ToolBar/imgSize_Stretch_hover.png", Big, button(imageStretch, H) },
        { "ToolBar/imgSize_Stretch_nor.png", Big, button(imageStretch, N) },
        { "ToolBar/imgSize_Stretch_pressed.png", Big, button(imageStretch, P) },
        { "ToolBar/playback_FB_hover.png", Big, button(fastBackward, H) },
        { "ToolBar/playback_FB_nor.png", Big, button(fastBackward, N) },
        { "ToolBar/playback_FB_pressed.png", Big, button(fastBackward, P) },
        { "ToolBar/playback_FF_hover.png", Big, button(fastForward, H) },
        { "ToolBar/playback_FF_nor.png", Big, button(fastForward, N) },
        { "ToolBar/playback_FF_pressed.png", Big, button(fastForward, P) },
        { "ToolBar/playback_next_hover.png", Big, button(stepNext, H) },
        { "ToolBar/playback_next_nor.png", Big, button(stepNext, N) },
        { "ToolBar/playback_next_pressed.png", Big, button(stepNext, P) },
        { "ToolBar/playback_pause_hover.png", Big, button(pause, H) },
        { "ToolBar/playback_pause_nor.png", Big, button(pause, N) },
        { "ToolBar/playback_pause_pressed.png", Big, button(pause, P) },
        { "ToolBar/playback_play_hover.png", Big, button(play, H) },
        { "ToolBar/playback_play_nor.png", Big, button(play, N) },
        { "ToolBar/playback_play_pressed.png", Big, button(play, P) },
        { "ToolBar/playback_prev_hover.png", Big, button(stepPrevious, H) },
        { "ToolBar/playback_prev_nor.png", Big, button(stepPrevious, N) },
        { "ToolBar/playback_prev_pressed.png", Big, button(stepPrevious, P) },
        { "ToolBar/ptz_addPreset_hover.png", Small, button(preset(true), H) },
        { "ToolBar/ptz_addPreset_nor.png", Small, button(preset(true), N) },
        { "ToolBar/ptz_addPreset_pressed.png", Small, button(preset(true), P) },
        { "ToolBar/ptz_down_hover.png", Big, button(arrow(180), H) },
        { "ToolBar/ptz_down_nor.png", Big, button(arrow(180), N) },
        { "ToolBar/ptz_down_pressed.png", Big, button(arrow(180), P) },
        { "ToolBar/ptz_focusfar_hover.png", Big, button(focusFar, H) },
        { "ToolBar/ptz_focusfar_nor.png", Big, button(focusFar, N) },
        { "ToolBar/ptz_focusfar_pressed.png", Big, button(focusFar, P) },
        { "ToolBar/ptz_focusnear_hover.png", Big, button(focusNear, H) },
        { "ToolBar/ptz_focusnear_nor.png", Big, button(focusNear, N) },
        { "ToolBar/ptz_focusnear_pressed.png", Big, button(focusNear, P) },
        { "ToolBar/ptz_iris_close_hover.png", Big, button(iris(false), H) },
        { "ToolBar/ptz_iris_close_nor.png", Big, button(iris(false), N) },
        { "ToolBar/ptz_iris_close_pressed.png", Big, button(iris(false), P) },
        { "ToolBar/ptz_iris_open_hover.png", Big, button(iris(true), H) },
        { "ToolBar/ptz_iris_open_nor.png", Big, button(iris(true), N) },
        { "ToolBar/ptz_iris_open_pressed.png", Big, button(iris(true), P) },
        { "ToolBar/ptz_left_hover.png", Big, button(arrow(270), H) },
        { "ToolBar/ptz_left_nor.png", Big, button(arrow(270), N) },
        { "ToolBar/ptz_left_pressed.png", Big, button(arrow(270), P) },
        { "ToolBar/ptz_leftdown_hover.png", Big, button(arrow(225), H) },
        { "ToolBar/ptz_leftdown_nor.png", Big, button(arrow(225), N) },
        { "ToolBar/ptz_leftdown_pressed.png", Big, button(arrow(225), P) },
        { "ToolBar/ptz_leftup_hover.png", Big, button(arrow(315), H) },
        { "ToolBar/ptz_leftup_nor.png", Big, button(arrow(315), N) },
        { "ToolBar/ptz_leftup_pressed.png", Big, button(arrow(315), P) },
        { "ToolBar/ptz_right_hover.png", Big, button(arrow(90), H) },
        { "ToolBar/ptz_right_nor.png", Big, button(arrow(90), N) },
        { "ToolBar/ptz_right_pressed.png", Big, button(arrow(90), P) },
        { "ToolBar/ptz_rightdown_hover.png", Big, button(arrow(135), H) },
        { "ToolBar/ptz_rightdown_nor.png", Big, button(arrow(135), N) },
        { "ToolBar/ptz_rightdown_pressed.png", Big, button(arrow(135), P) },
        { "ToolBar/ptz_rightup_hover.png", Big, button(arrow(45), H) },
        { "ToolBar/ptz_rightup_nor.png", Big, button(arrow(45), N) },
        { "ToolBar/ptz_rightup_pressed.png", Big, button(arrow(45), P) },
        { "ToolBar/ptz_subPreset_hover.png", Small, button(preset(false), H) },
        { "ToolBar/ptz_subPreset_nor.png", Small, button(preset(false), N) },
        { "ToolBar/ptz_subPreset_pressed.png", Small, button(preset(false), P) },
        { "ToolBar/ptz_up_hover.png", Big, button(arrow(0), H) },
        { "ToolBar/ptz_up_nor.png", Big, button(arrow(0), N) },
        { "ToolBar/ptz_up_pressed.png", Big, button(arrow(0), P) },
        { "ToolBar/ptz_zoomIn_hover.png", Big, button(magnifier(true), H) },
        { "ToolBar/ptz_zoomIn_nor.png", Big, button(magnifier(true), N) },
        { "ToolBar/ptz_zoomIn_pressed.png", Big, button(magnifier(true), P) },
        { "ToolBar/ptz_zoomOut_hover.png", Big, button(magnifier(false), H) },
        { "ToolBar/ptz_zoomOut_nor.png", Big, button(magnifier(false), N) },
        { "ToolBar/ptz_zoomOut_pressed.png", Big, button(magnifier(false), P) },
        { "ToolBar/search_Bookmarks_hover.png", Big, button(bookmark, H) },
        { "ToolBar/search_Bookmarks_nor.png", Big, button(bookmark, N) },
        { "ToolBar/search_Bookmarks_pressed.png", Big, button(bookmark, P) },
        { "ToolBar/search_CreateClip_hover.png", Big, button(createClip, H) },
        { "ToolBar/search_CreateClip_nor.png", Big, button(createClip, N) },
        { "ToolBar/search_CreateClip_pressed.png", Big, button(createClip, P) },
        { "ToolBar/search_Motion_hover.png", Big, button(motion, H) },
        { "ToolBar/search_Motion_nor.png", Big, button(motion, N) },
        { "ToolBar/search_Motion_pressed.png", Big, button(motion, P) },
        { "ToolBar/setting_view_hover.png", Big, button(viewSettings, H) },
        { "ToolBar/setting_view_nor.png", Big, button(viewSettings, N) },
        { "ToolBar/setting_view_pressed.png", Big, button(viewSettings, P) },
        { "ToolBar/snapshot_capture_hover.png", Big, button(snapshot, H) },
        { "ToolBar/snapshot_capture_nor.png", Big, button(snapshot, N) },
        { "ToolBar/snapshot_capture_pressed.png", Big, button(snapshot, P) },
        { "ToolBar/system_Options_hover.png", Big, button(options, H) },
        { "ToolBar/system_Options_nor.png", Big, button(options, N) },
        { "ToolBar/system_Options_pressed.png", Big, button(options, P) },
        { "ToolBar/system_logout_hover.png", Big, button(logout, H) },
        { "ToolBar/system_logout_nor.png", Big, button(logout, N) },
        { "ToolBar/system_logout_pressed.png", Big, button(logout, P) },
        { "ToolBar/video_Disable_hover.png", Big, button(videoDisable, H) },
        { "ToolBar/video_Disable_nor.png", Big, button(videoDisable, N) },
        { "ToolBar/video_Disable_pressed.png", Big, button(videoDisable, P) },
        { "ToolBar/video_Downloads_hover.png", Big, button(downloads, H) },
        { "ToolBar/video_Downloads_nor.png", Big, button(downloads, N) },
        { "ToolBar/video_Downloads_pressed.png", Big, button(downloads, P) },
        { "ToolBar/video_Info_hover.png", Big, button(info, H) },
        { "ToolBar/video_Info_nor.png", Big, button(info, N) },
        { "ToolBar/video_Info_pressed.png", Big, button(info, P) },
        { "ToolBar/video_Timeline_hover.png", Big, button(timeline, H) },
        { "ToolBar/video_Timeline_nor.png", Big, button(timeline, N) },
        { "ToolBar/video_Timeline_pressed.png", Big, button(timeline, P) },
        // Tab sets: B_nor, B_pressed, B_selected.
        { "ToolBar/tab_admin_nor.png", Tiny, button(person, N) },
        { "ToolBar/tab_admin_pressed.png", Tiny, button(person, P) },
        { "ToolBar/tab_admin_selected.png", Tiny, button(person, S) },
        { "ToolBar/tab_help_nor.png", Tiny, button(help, N) },
        { "ToolBar/tab_help_pressed.png", Tiny, button(help, P) },
        { "ToolBar/tab_help_selected.png", Tiny, button(help, S) },
        { "ToolBar/tab_live_nor.png", Tiny, button(camera, N) },
        { "ToolBar/tab_live_pressed.png", Tiny, button(camera, P) },
        { "ToolBar/tab_live_selected.png", Tiny, button(camera, S) },
        { "ToolBar/tab_map_nor.png", Tiny, button(map, N) },
        { "ToolBar/tab_map_pressed.png", Tiny, button(map, P) },
        { "ToolBar/tab_map_selected.png", Tiny, button(map, S) },
        { "ToolBar/tab_record_nor.png", Tiny, button(clockFace, N) },
        { "ToolBar/tab_record_pressed.png", Tiny, button(clockFace, P) },
        { "ToolBar/tab_record_selected.png", Tiny, button(clockFace, S) },
    };

    // The loop time is frames times delay: 4 * 15 is 0.6 s for the bells, 4 * 25 is 1 s for the
    // recording dot and 4 * 20 is 0.8 s for the rest.
    const Animation animations[] = {
        { "PlayView/alarming-blue.gif", { 26, 26 }, 4, 15, alarming(Blue) },
        { "PlayView/alarming.gif", { 26, 26 }, 4, 15, alarming(Red) },
        { "PlayView/localRecording.gif", { 26, 26 }, 4, 25, localRecording },
        { "PlayView/microphone-blue.gif", { 26, 26 }, 4, 20, microphoneTalking(Blue) },
        { "PlayView/microphone.gif", { 26, 26 }, 4, 20, microphoneTalking(Glyph) },
        { "PlayView/speaker-blue.gif", { 26, 26 }, 4, 20, speakerPlaying(Blue) },
        { "PlayView/speaker.gif", { 26, 26 }, 4, 20, speakerPlaying(Glyph) },
    };

    // Both tables go into one set, because the build's list names the PNGs and GIFs together.
    QSet<QString> table;
    addNames(table, images);
    addNames(table, animations);
    // The names are checked before the images are written, so a mismatch stops the run before it
    // paints.
    if (!run.checkNames(table) || !run.write(images))
        return 1;
    // The play window's icons sit on its dark tool bars.
    for (const Animation &animation : animations) {
        const QString file = run.out().filePath(QString::fromLatin1(animation.name));
        // QFile::open() does not create missing folders.
        if (!prepareFolder(file, run.err()))
            return 1;
        // The encoder has no partial transparency: pixels below alpha 128 vanish and the rest are
        // mixed with this matte. White at alpha 128 over 30 becomes (255 * 128 + 30 * 127 + 127) /
        // 255 = 143.
        const QByteArray gif = Gif89aWriter::encode(paint(animation), animation.delayCs, Table);
        QFile target(file);
        // The empty result is tested first, because opening for writing would already have cut an
        // existing file to nothing. A short write counts as a failure too.
        if (gif.isEmpty() || !target.open(QIODevice::WriteOnly)
            || target.write(gif) != gif.size()) {
            run.err() << "cannot write " << file << "\n";
            return 1;
        }
    }
    return 0;
}
