// Paints the monitor logic's own images into <output folder> at build time, so that no image
// file is kept in the source tree. Usage: fennickimagepainter <output folder> <file name>...
//
// The names are the build's list; the painter refuses a list that differs from its table. The
// sizes are fixed by their users: the alarm page lays the two status badges out at 58 x 23, and
// the left bar's tree delegate draws a branch arrow into a 14 x 15 cell of a 25-pixel row.
// Dark scheme: light glyphs, a red badge for an open alarm and a green one for a settled alarm.

#include "imagepaintertool.h"

#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSet>

#include <functional>

namespace {

const QColor Glyph(214, 220, 226);
const QColor Red(196, 58, 48);
const QColor Green(62, 150, 88);

using ImagePainterTool::Drawing;

void badge(QPainter &p, const QSizeF &s, const QColor &colour)
{
    QLinearGradient fill(0, 0, 0, s.height());
    fill.setColorAt(0, colour.lighter(125));
    fill.setColorAt(1, colour.darker(115));
    p.setPen(QPen(colour.darker(150), 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(0.5, 0.5, s.width() - 1, s.height() - 1), 5, 5);
}

// An open alarm: a red badge with an exclamation mark.
void unsettled(QPainter &p, const QSizeF &s)
{
    badge(p, s, Red);
    const qreal cx = s.width() / 2;
    p.setPen(QPen(Glyph, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(cx, 5), QPointF(cx, 13.5));
    p.setPen(Qt::NoPen);
    p.setBrush(Glyph);
    p.drawEllipse(QPointF(cx, 17.5), 1.5, 1.5);
}

// A settled alarm: a green badge with a tick.
void settled(QPainter &p, const QSizeF &s)
{
    badge(p, s, Green);
    const qreal cx = s.width() / 2;
    QPainterPath tick;
    tick.moveTo(cx - 6, 11.5);
    tick.lineTo(cx - 1.5, 16);
    tick.lineTo(cx + 6.5, 6.5);
    p.setPen(QPen(Glyph, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
}

void triangle(QPainter &p, std::initializer_list<QPointF> corners)
{
    QPainterPath path;
    for (const QPointF &corner : corners) {
        if (path.elementCount() == 0)
            path.moveTo(corner);
        else
            path.lineTo(corner);
    }
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Glyph);
    p.drawPath(path);
}

// A branch that is open: the arrow points down.
void arrowOpen(QPainter &p, const QSizeF &s)
{
    const qreal cx = s.width() / 2, cy = s.height() / 2;
    triangle(p, { QPointF(cx - 4.5, cy - 2.5), QPointF(cx + 4.5, cy - 2.5), QPointF(cx, cy + 3) });
}

// A closed branch: the arrow points right.
void arrowClose(QPainter &p, const QSizeF &s)
{
    const qreal cx = s.width() / 2, cy = s.height() / 2;
    triangle(p, { QPointF(cx - 2.5, cy - 4.5), QPointF(cx + 3, cy), QPointF(cx - 2.5, cy + 4.5) });
}

} // namespace

using namespace ImagePainterTool;

int main(int argc, char **argv)
{
    Run run(argc, argv, true, "fennickimagepainter <output folder> <file name>...");
    if (!run.started())
        return 2;

    const Image images[] = {
        { "Settled.png", { 58, 23 }, settled },
        { "Unsettled.png", { 58, 23 }, unsettled },
        { "tree-arrow-close.png", { 14, 15 }, arrowClose },
        { "tree-arrow-open.png", { 14, 15 }, arrowOpen },
    };

    QSet<QString> table;
    addNames(table, images);
    return run.checkNames(table) && run.write(images) ? 0 : 1;
}
