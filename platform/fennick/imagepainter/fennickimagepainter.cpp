// Paints the monitor logic's own images into <output folder> at build time, so that no image
// file is kept in the source tree. Usage: fennickimagepainter <output folder> <file name>...
//
// The names are the build's list; the painter refuses a list that differs from its table. The
// sizes are fixed by their users: the alarm page lays the two status badges out at 58 x 23, and
// the left bar's tree delegate draws a branch arrow into a 14 x 15 cell of a 25-pixel row.
// Dark scheme: light glyphs, a red badge for an open alarm and a green one for a settled alarm.

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QTextStream>

#include <functional>

namespace {

const QColor Glyph(214, 220, 226);
const QColor Red(196, 58, 48);
const QColor Green(62, 150, 88);

using Drawing = std::function<void(QPainter &, const QSizeF &)>;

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

struct Image
{
    const char *name;
    QSize size;
    Drawing draw;
};

QImage paint(const Image &image)
{
    QImage canvas(image.size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    image.draw(painter, QSizeF(image.size));
    painter.end();
    return canvas.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() < 2) {
        err << "usage: fennickimagepainter <output folder> <file name>...\n";
        return 2;
    }
    const QDir out(args.at(1));

    const Image images[] = {
        { "Settled.png", { 58, 23 }, settled },
        { "Unsettled.png", { 58, 23 }, unsettled },
        { "tree-arrow-close.png", { 14, 15 }, arrowClose },
        { "tree-arrow-open.png", { 14, 15 }, arrowOpen },
    };

    QSet<QString> table;
    for (const Image &image : images)
        table.insert(QString::fromLatin1(image.name));
    const QStringList asked = args.mid(2);
    const QSet<QString> listed(asked.cbegin(), asked.cend());
    if (listed != table || listed.size() != asked.size()) {
        for (const QString &name : listed - table)
            err << "no drawing for " << name << "\n";
        for (const QString &name : table - listed)
            err << "not in the build's list: " << name << "\n";
        if (listed.size() != asked.size())
            err << "a name is listed twice\n";
        return 1;
    }

    if (!QDir().mkpath(out.absolutePath())) {
        err << "cannot create " << out.absolutePath() << "\n";
        return 1;
    }
    for (const Image &image : images) {
        const QString file = out.filePath(QString::fromLatin1(image.name));
        QImageWriter writer(file, "png");
        if (!writer.write(paint(image))) {
            err << "cannot write " << file << ": " << writer.errorString() << "\n";
            return 1;
        }
    }
    return 0;
}
