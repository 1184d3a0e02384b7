// Draws the console's skin images into <output folder> (the program folder's Skin/Management):
// plain flat glyphs on a transparent ground, painted at build time so that no image file is kept
// in the source tree. Usage: skinpainter <output folder>
//
// Every glyph is drawn in a 16 x 16 design grid and scaled to its image size, so the same drawing
// serves the 16-pixel tree and menu icons and the 24-pixel tool buttons.

#include "imagepaintertool.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>

namespace {

// The console's palette: the blue of its page titles and a few plain signal colours.
const QColor Blue(0x3E, 0x6C, 0x8C);
const QColor DarkBlue(0x2B, 0x4A, 0x60);
const QColor LightBlue(0x8F, 0xB8, 0xD6);
const QColor Green(0x3F, 0x9A, 0x4E);
const QColor Orange(0xD9, 0x82, 0x2B);
const QColor Red(0xC8, 0x41, 0x2F);
const QColor Grey(0x8A, 0x94, 0x9C);
const QColor Gold(0xE0, 0xA8, 0x20);
const QColor Teal(0x2A, 0x8C, 0x8C);
const QColor White(0xFF, 0xFF, 0xFF);

using Glyph = std::function<void(QPainter &)>;

// Widths are in grid units and scale with the image: the default 1.2 becomes 1.8 pixels in a
// 24-pixel image. Round caps run half the width past each end, so a line meant to stop at an edge
// must end short of it.
QPen outline(const QColor &color, qreal width = 1.2)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

using ImagePainterTool::disc;
using ImagePainterTool::polyline;

// Leaves the painter with no pen and this fill as its brush. A caller that draws lines next has to
// set a pen first, or nothing shows.
void fillRounded(QPainter &p, const QRectF &rect, qreal radius, const QColor &color)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(rect, radius, radius);
}

// A small round badge in the lower right corner with a white plus: "add". The plus lies on whole
// pixels so that it stays crisp at 16 pixels.
void plusBadge(QPainter &p)
{
    // The white disc is 0.6 larger in radius than the green one, which leaves a ring that parts
    // the badge from what lies below it. Callers therefore draw the badge last.
    disc(p, QPointF(11.5, 11.5), 4.9, White);
    disc(p, QPointF(11.5, 11.5), 4.3, Green);
    p.setPen(QPen(White, 1.0, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(11.5, 9), QPointF(11.5, 14));
    p.drawLine(QPointF(9, 11.5), QPointF(14, 11.5));
}

void server(QPainter &p)
{
    fillRounded(p, QRectF(3.5, 0.8, 9, 14.4), 1.5, DarkBlue);
    p.setPen(outline(LightBlue, 1.1));
    for (qreal y : { 4.0, 7.0, 10.0 })
        p.drawLine(QPointF(5.5, y), QPointF(10.5, y));
    disc(p, QPointF(8, 12.8), 0.9, QColor(0x6C, 0xD0, 0x7A));
}

void gettingStarted(QPainter &p)
{
    disc(p, QPointF(8, 8), 7, Green);
    const QPainterPath play = polyline({ { 6.2, 4.6 }, { 11.6, 8 }, { 6.2, 11.4 } }, true);
    p.setPen(Qt::NoPen);
    p.setBrush(White);
    p.drawPath(play);
}

// Three slider rails with knobs: detailed settings.
void advanced(QPainter &p)
{
    fillRounded(p, QRectF(0.8, 0.8, 14.4, 14.4), 2.5, Blue);
    p.setPen(outline(White, 1.1));
    const qreal knobs[] = { 5.5, 10.5, 7.5 };
    for (int i = 0; i < 3; ++i) {
        const qreal y = 4.2 + i * 3.8;
        p.drawLine(QPointF(3.4, y), QPointF(12.6, y));
        disc(p, QPointF(knobs[i], y), 1.5, White);
        // Set again after each knob, so that the next rail does not depend on the pen that disc
        // leaves behind.
        p.setPen(outline(White, 1.1));
    }
}

void deviceBox(QPainter &p, const QColor &body)
{
    fillRounded(p, QRectF(0.8, 4.2, 14.4, 7.6), 1.4, body);
    p.setPen(outline(LightBlue, 1.0));
    p.drawLine(QPointF(3, 7), QPointF(8.5, 7));
    p.drawLine(QPointF(3, 9.2), QPointF(7, 9.2));
    disc(p, QPointF(11.2, 8), 0.9, QColor(0x6C, 0xD0, 0x7A));
    disc(p, QPointF(13.2, 8), 0.9, Gold);
}

void device(QPainter &p)
{
    deviceBox(p, DarkBlue);
}

void camera(QPainter &p, const QColor &body)
{
    fillRounded(p, QRectF(0.8, 4.5, 10, 7.5), 1.6, body);
    // The lens starts at 10.4, inside the body's right edge at 10.8, so the two shapes join
    // without a gap.
    const QPainterPath lens
        = polyline({ { 10.4, 7.2 }, { 15.2, 4.8 }, { 15.2, 11.7 }, { 10.4, 9.3 } }, true);
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawPath(lens);
    disc(p, QPointF(5.8, 8.25), 2.2, White);
    disc(p, QPointF(5.8, 8.25), 1.2, body);
}

void channel(QPainter &p)
{
    camera(p, Blue);
}

void disabledChannel(QPainter &p)
{
    camera(p, Grey);
    // The same stroke twice: the 3.0 white one shows 0.7 on either side of the 1.6 red one and
    // keeps it apart from the grey body, so white must come first.
    p.setPen(outline(White, 3.0));
    p.drawLine(QPointF(2, 14), QPointF(14, 2));
    p.setPen(outline(Red, 1.6));
    p.drawLine(QPointF(2, 14), QPointF(14, 2));
}

// A globe of radius `r` around `c`: a meridian ellipse, the axis, the equator and two parallels.
void globeAt(QPainter &p, const QPointF &c, qreal r, const QColor &color, qreal lineWidth)
{
    disc(p, c, r, color);
    p.setPen(outline(White, lineWidth));
    p.setBrush(Qt::NoBrush);
    const qreal k = r / 7; // drawn at radius 7, as the tree's server node shows it
    p.drawEllipse(c, 3 * k, 6.2 * k);
    p.drawLine(c + QPointF(0, -6.2 * k), c + QPointF(0, 6.2 * k));
    p.drawLine(c + QPointF(-6.4 * k, 0), c + QPointF(6.4 * k, 0));
    // At 3.2 above or below its centre a disc of radius 7 is still about 6.2 wide to each side, so
    // 5.2 plus the round cap stays inside it.
    for (qreal y : { -3.2 * k, 3.2 * k })
        p.drawLine(c + QPointF(-5.2 * k, y), c + QPointF(5.2 * k, y));
}

void globe(QPainter &p)
{
    globeAt(p, QPointF(8, 8), 7, Teal, 1.0);
}

// A globe with an arrow out of its corner: the device's web page, opened in the browser.
void webPage(QPainter &p)
{
    globeAt(p, QPointF(7, 9), 6.4, Blue, 0.9);
    disc(p, QPointF(12.4, 3.6), 3.4, White);
    p.setPen(outline(Orange, 1.6));
    p.drawLine(QPointF(10.6, 5.4), QPointF(14.4, 1.6));
    p.drawPath(polyline({ { 11.6, 1.6 }, { 14.4, 1.6 }, { 14.4, 4.4 } }));
}

// Scaling is about (8, 16), the middle of the grid's lower edge, so a smaller figure keeps its
// footing; `dx` is applied after it, unscaled, because painter transforms act on a point in
// reverse order of the calls. With dx -1.5 and scale 0.92 the head's centre (8, 4.6) lands at x =
// 6.5 and y = 16 - 11.4 * 0.92, about 5.5.
void person(QPainter &p, const QColor &color, qreal dx = 0, qreal scale = 1)
{
    // The matching restore takes back the shift and scale, so a star or badge drawn afterwards is
    // again placed in plain grid coordinates.
    p.save();
    p.translate(dx, 0);
    p.translate(8, 16);
    p.scale(scale, scale);
    p.translate(-8, -16);
    disc(p, QPointF(8, 4.6), 3.4, color);
    QPainterPath body;
    body.moveTo(1.6, 15.4);
    body.cubicTo(1.6, 10.6, 4.4, 8.8, 8, 8.8);
    body.cubicTo(11.6, 8.8, 14.4, 10.6, 14.4, 15.4);
    body.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(body);
    p.restore();
}

void star(QPainter &p, const QPointF &centre, qreal radius, const QColor &color)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        // Even corners are the tips, odd ones the notches at 0.45 of the radius: 4 and 1.8 for the
        // super user's star.
        const qreal r = (i % 2 == 0) ? radius : radius * 0.45;
        // Starts straight up, since y grows downwards, and steps by 36 degrees: -90, -54, -18 and
        // so on through ten corners.
        const qreal a = -M_PI / 2 + i * M_PI / 5;
        const QPointF point(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    p.setPen(QPen(White, 0.8));
    p.setBrush(color);
    p.drawPath(path);
}

void basicUser(QPainter &p)
{
    person(p, Green);
}

void superUser(QPainter &p)
{
    person(p, Green, -1.5, 0.92);
    star(p, QPointF(12, 11.6), 4, Gold);
}

void administrator(QPainter &p)
{
    person(p, Blue, -1.5, 0.92);
    // Runs from the top middle over the right shoulder to the tip at (12, 15.6) and back up the
    // left side; closing the path draws the left shoulder. The curves mirror each other about x =
    // 12, so change their points in pairs.
    QPainterPath shield = polyline({ { 12, 7.6 }, { 15.4, 8.8 } });
    shield.cubicTo(15.4, 12.4, 14, 14.4, 12, 15.6);
    shield.cubicTo(10, 14.4, 8.6, 12.4, 8.6, 8.8);
    shield.closeSubpath();
    p.setPen(QPen(White, 0.8));
    p.setBrush(Gold);
    p.drawPath(shield);
}

void users(QPainter &p)
{
    // The light figure goes first so that the blue one overlaps it. Its right edge comes to 8 +
    // 6.4 * 0.78 + 3, just under 16; a larger shift or scale would be cut off by the image.
    person(p, LightBlue, 3, 0.78);
    person(p, Blue, -2.2, 0.88);
}

void gear(QPainter &p, const QColor &color)
{
    p.save();
    p.translate(8, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // Each tooth is drawn at the top and the painter then turned by 45 degrees, about (8, 8)
    // because of the translate. The teeth reach from radius 7.4 in to 3.4, under the hub of 5.2,
    // so no gap shows.
    for (int i = 0; i < 8; ++i) {
        p.drawRoundedRect(QRectF(-1.6, -7.4, 3.2, 4), 0.6, 0.6);
        p.rotate(45);
    }
    p.drawEllipse(QPointF(0, 0), 5.2, 5.2);
    disc(p, QPointF(0, 0), 2.1, White);
    p.restore();
}

void services(QPainter &p)
{
    gear(p, Orange);
}

// An open tray with an arrow into it (down) or out of it (up).
void trayArrow(QPainter &p, bool into, const QColor &arrow)
{
    p.setPen(outline(DarkBlue, 1.6));
    // An open path is still filled as if it were closed, so the brush is turned off for the tray
    // and for the arrow head below.
    p.setBrush(Qt::NoBrush);
    const QPainterPath tray
        = polyline({ { 1.6, 9.5 }, { 1.6, 14.4 }, { 14.4, 14.4 }, { 14.4, 9.5 } });
    p.drawPath(tray);
    p.setPen(outline(arrow, 2.0));
    p.drawLine(QPointF(8, 1.4), QPointF(8, 11));
    p.drawPath(into ? polyline({ { 4.4, 7.6 }, { 8, 11.2 }, { 11.6, 7.6 } })
                    : polyline({ { 4.4, 5 }, { 8, 1.4 }, { 11.6, 5 } }));
}

void importConfig(QPainter &p)
{
    trayArrow(p, true, Green);
}

void exportConfig(QPainter &p)
{
    trayArrow(p, false, Blue);
}

void logOut(QPainter &p)
{
    p.setPen(outline(DarkBlue, 1.5));
    p.setBrush(Qt::NoBrush);
    const QPainterPath door = polyline(
        { { 9, 4.5 }, { 9, 1.5 }, { 1.8, 1.5 }, { 1.8, 14.5 }, { 9, 14.5 }, { 9, 11.5 } });
    p.drawPath(door);
    p.setPen(outline(Red, 1.9));
    p.drawLine(QPointF(5.5, 8), QPointF(14.6, 8));
    const QPainterPath head = polyline({ { 11.6, 5 }, { 14.6, 8 }, { 11.6, 11 } });
    p.drawPath(head);
}

void restartService(QPainter &p)
{
    p.setPen(outline(Green, 2.0));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree, counter-clockwise from three o'clock. The arc starts
    // at 100 degrees and runs 290 to 390, that is 30, leaving a 70-degree gap at the upper right
    // that the head points into.
    p.drawArc(QRectF(2, 2, 12, 12), 100 * 16, 290 * 16);
    const QPainterPath head = polyline({ { 6.4, 0.2 }, { 9.4, 2.2 }, { 6.6, 4.8 } });
    p.setBrush(Green);
    p.setPen(outline(Green, 1.0));
    p.drawPath(head);
}

void addHardware(QPainter &p)
{
    p.save();
    // Lifts the box to 2.2 to 9.8 to make room for the badge. The restore comes before plusBadge,
    // so the badge keeps its usual corner.
    p.translate(0, -2);
    deviceBox(p, DarkBlue);
    p.restore();
    plusBadge(p);
}

void storage(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Blue);
    p.drawRect(QRectF(2, 3.5, 12, 9));
    // The two ellipses are centred on the rectangle's lower edge at 12.5 and its upper edge at
    // 3.5, which rounds both ends into a cylinder.
    p.drawEllipse(QRectF(2, 10.5, 12, 4));
    p.setBrush(LightBlue);
    p.drawEllipse(QRectF(2, 1.5, 12, 4));
    p.setPen(outline(LightBlue, 1.0));
    p.setBrush(Qt::NoBrush);
    // Goes from 180 degrees through 270 to 360, the lower half only, so that the seam bends like
    // the lid's front edge.
    p.drawArc(QRectF(2, 6, 12, 4), 180 * 16, 180 * 16);
}

void manageUsers(QPainter &p)
{
    person(p, Blue, -2, 0.9);
    plusBadge(p);
}

void resetLayout(QPainter &p)
{
    fillRounded(p, QRectF(1, 1.5, 14, 13), 1.5, DarkBlue);
    p.setPen(Qt::NoPen);
    p.setBrush(White);
    p.drawRect(QRectF(2.5, 4.5, 4, 8.5));
    p.drawRect(QRectF(7.8, 4.5, 5.7, 3.8));
    p.drawRect(QRectF(7.8, 9.2, 5.7, 3.8));
}

void help(QPainter &p)
{
    disc(p, QPointF(8, 8), 7, Blue);
    p.setPen(outline(White, 1.8));
    p.setBrush(Qt::NoBrush);
    QPainterPath mark;
    mark.moveTo(5.6, 6.2);
    // Two joined curves: up and over to the right, then back to the middle at 9.8. With its round
    // cap the stroke ends at 10.7, clear of the dot, which begins at 11.1.
    mark.cubicTo(5.6, 3.2, 10.6, 3.2, 10.6, 6.0);
    mark.cubicTo(10.6, 7.8, 8, 7.8, 8, 9.8);
    p.drawPath(mark);
    disc(p, QPointF(8, 12.2), 1.1, White);
}

// A tree whose top box shows a minus, with two child rows: expand and collapse the navigation pane.
void collapseNodes(QPainter &p)
{
    p.setPen(QPen(Grey, 1.0));
    p.drawLine(QPointF(4.5, 7.5), QPointF(4.5, 13.5));
    p.drawLine(QPointF(4.5, 10.5), QPointF(7.5, 10.5));
    p.drawLine(QPointF(4.5, 13.5), QPointF(7.5, 13.5));
    p.setPen(QPen(DarkBlue, 1.0));
    p.setBrush(White);
    p.drawRect(QRectF(1.5, 1.5, 6, 6));
    p.drawLine(QPointF(3, 4.5), QPointF(6, 4.5));
    p.setPen(QPen(Blue, 2.0, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(9, 4.5), QPointF(15, 4.5));
    p.drawLine(QPointF(9, 10.5), QPointF(14, 10.5));
    p.drawLine(QPointF(9, 13.5), QPointF(14, 13.5));
}

void disable(QPainter &p)
{
    disc(p, QPointF(8, 8), 7, Red);
    p.setPen(outline(White, 2.2));
    p.drawLine(QPointF(4.4, 8), QPointF(11.6, 8));
}

// A failed check: a red disc with a white cross.
void failure(QPainter &p)
{
    disc(p, QPointF(8, 8), 7, Red);
    p.setPen(outline(White, 2));
    p.drawLine(QPointF(5.2, 5.2), QPointF(10.8, 10.8));
    p.drawLine(QPointF(10.8, 5.2), QPointF(5.2, 10.8));
}

// A folder to pick: a gold folder with its tab, the open front a shade lighter.
void folder(QPainter &p)
{
    fillRounded(p, QRectF(1.5, 3, 6, 3), 1, Gold.darker(115));
    fillRounded(p, QRectF(1.5, 4.5, 13, 9.5), 1, Gold.darker(115));
    fillRounded(p, QRectF(1.5, 6.5, 13, 7.5), 1, Gold);
}

// The program's own mark: a camera lens.
void programMark(QPainter &p)
{
    disc(p, QPointF(8, 8), 7.6, DarkBlue);
    disc(p, QPointF(8, 8), 5.4, Blue);
    disc(p, QPointF(8, 8), 3.2, QColor(0x1B, 0x30, 0x40));
    disc(p, QPointF(6.7, 6.7), 1.1, QColor(0xFF, 0xFF, 0xFF, 0xD0));
}

// The glyph scaled from its design grid to the image's size.
ImagePainterTool::Drawing scaled(const Glyph &glyph)
{
    // The glyph is captured by value because the returned drawing outlives the parameter. A
    // 24-pixel image scales by 1.5 and the 32-pixel one by 2; the glyphs themselves are not told
    // the size.
    return [glyph](QPainter &p, const QSizeF &s) {
        p.scale(s.width() / 16.0, s.height() / 16.0);
        glyph(p);
    };
}

} // namespace

using namespace ImagePainterTool;

int main(int argc, char **argv)
{
    Run run(argc, argv, false, "skinpainter <output folder>");
    // Exit codes: 2 if the run did not start, 1 if the write reports failure, 0 otherwise.
    if (!run.started())
        return 2;

    // Each row is a path, a size in pixels and a drawing. The import, export, log-out and help
    // glyphs appear at both 16 and 24 pixels.
    const Image images[] = {
        { "tree/1.png", { 16, 16 }, scaled(server) },
        { "tree/2.png", { 16, 16 }, scaled(gettingStarted) },
        { "tree/3.png", { 16, 16 }, scaled(advanced) },
        { "tree/4.png", { 16, 16 }, scaled(device) },
        { "tree/5.png", { 16, 16 }, scaled(channel) },
        { "tree/7.png", { 16, 16 }, scaled(disabledChannel) },
        { "tree/24.png", { 16, 16 }, scaled(globe) },
        { "tree/25.png", { 16, 16 }, scaled(basicUser) },
        { "tree/25-1.png", { 16, 16 }, scaled(superUser) },
        { "tree/26.png", { 16, 16 }, scaled(users) },
        { "tree/27.png", { 16, 16 }, scaled(administrator) },
        { "tree/28.png", { 16, 16 }, scaled(services) },
        { "menubar/1.png", { 16, 16 }, scaled(help) },
        { "menubar/4.png", { 16, 16 }, scaled(resetLayout) },
        { "menubar/5.png", { 16, 16 }, scaled(addHardware) },
        { "menubar/6.png", { 16, 16 }, scaled(storage) },
        { "menubar/8.png", { 16, 16 }, scaled(manageUsers) },
        { "menubar/9.png", { 16, 16 }, scaled(restartService) },
        { "menubar/14.png", { 16, 16 }, scaled(importConfig) },
        { "menubar/15.png", { 16, 16 }, scaled(exportConfig) },
        { "menubar/16.png", { 16, 16 }, scaled(logOut) },
        { "toolbar/1.png", { 24, 24 }, scaled(collapseNodes) },
        { "toolbar/4.png", { 24, 24 }, scaled(importConfig) },
        { "toolbar/5.png", { 24, 24 }, scaled(exportConfig) },
        { "toolbar/6.png", { 24, 24 }, scaled(logOut) },
        { "toolbar/7.png", { 24, 24 }, scaled(help) },
        { "PopMenu/Device.png", { 16, 16 }, scaled(addHardware) },
        { "PopMenu/Disable.png", { 16, 16 }, scaled(disable) },
        { "Main/iexplore.png", { 16, 16 }, scaled(webPage) },
        { "Main/error.png", { 16, 16 }, scaled(failure) },
        { "Main/folder.png", { 16, 16 }, scaled(folder) },
        { "main.ico", { 32, 32 }, scaled(programMark) },
    };

    return run.write(images) ? 0 : 1;
}
