#pragma once
// The frame every build-time image painter shares: a table of images (file name, pixel size,
// drawing), each painted antialiased on a transparent ground and written as a file below the
// output folder. Painters called with the build's list of file names refuse a list that differs
// from their table, so a name added on one side only fails the build instead of leaving a hole.
//
// A painter's main starts a Run, checks the build's names against its table and writes the table.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QSize>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <initializer_list>
#include <iterator>

namespace ImagePainterTool {

// A whole image of the given size.
using Drawing = std::function<void(QPainter &, const QSizeF &)>;

struct Image
{
    const char *name; // below the output folder
    QSize size;
    Drawing draw;
};

// A path through `points`, closed back to the first one when `closed`.
inline QPainterPath polyline(std::initializer_list<QPointF> points, bool closed = false)
{
    QPainterPath path;
    for (const QPointF &point : points) {
        if (path.elementCount() == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    if (closed)
        path.closeSubpath();
    return path;
}

// A filled circle without an outline.
inline void disc(QPainter &p, const QPointF &centre, qreal radius, const QBrush &brush)
{
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawEllipse(centre, radius, radius);
}

// A transparent image to paint on.
inline QImage canvas(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// One antialiased painting of `draw` into an image of `size`, in the format the files keep.
inline QImage paint(const QSize &size, const Drawing &draw)
{
    QImage picture = canvas(size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, QSizeF(size));
    painter.end();
    return picture.convertToFormat(QImage::Format_ARGB32);
}

inline QImage paint(const Image &image)
{
    return paint(image.size, image.draw);
}

// The output folder, the first argument; false (after printing `usage`) when it is missing, or
// when the painter takes no file names (`takesNames` false) and more arguments follow.
inline bool outputFolder(
    const QStringList &arguments, bool takesNames, const char *usage, QTextStream &err, QDir &out)
{
    if (arguments.size() < 2 || (!takesNames && arguments.size() != 2)) {
        err << "usage: " << usage << "\n";
        return false;
    }
    out = QDir(arguments.at(1));
    return true;
}

// The names of a table's rows.
template<typename Rows>
void addNames(QSet<QString> &names, const Rows &rows)
{
    for (const auto &row : rows)
        names.insert(QString::fromLatin1(row.name));
}

// True when the build's list of names (the arguments after the output folder) is the table's,
// each name once; otherwise says what differs.
inline bool checkNames(const QStringList &arguments, const QSet<QString> &table, QTextStream &err)
{
    const QStringList asked = arguments.mid(2);
    const QSet<QString> listed(asked.cbegin(), asked.cend());
    if (listed == table && listed.size() == asked.size())
        return true;
    for (const QString &name : listed - table)
        err << "no drawing for " << name << "\n";
    for (const QString &name : table - listed)
        err << "not in the build's list: " << name << "\n";
    if (listed.size() != asked.size())
        err << "a name is listed twice\n";
    return false;
}

// Creates the folder `file` goes into.
inline bool prepareFolder(const QString &file, QTextStream &err)
{
    if (QDir().mkpath(QFileInfo(file).absolutePath()))
        return true;
    err << "cannot create the folder of " << file << "\n";
    return false;
}

// Paints every row and writes it below `out`, in the format its file name's suffix names.
template<typename Rows>
bool writeImages(const QDir &out, const Rows &rows, QTextStream &err)
{
    for (const Image &image : rows) {
        const QString file = out.filePath(QString::fromLatin1(image.name));
        if (!prepareFolder(file, err))
            return false;
        QImageWriter writer(file);
        if (!writer.write(paint(image))) {
            err << "cannot write " << file << ": " << writer.errorString() << "\n";
            return false;
        }
    }
    return true;
}

// One run of a painter: its application, command line and error stream.
class Run
{
public:
    // `takesNames`: the build passes its list of file names after the output folder.
    Run(int &argc, char **argv, bool takesNames, const char *usage)
        : m_app(argc, argv)
        , m_arguments(m_app.arguments())
        , m_err(stderr)
    {
        m_started = outputFolder(m_arguments, takesNames, usage, m_err, m_out);
    }

    // False when the command line was wrong (the usage is printed then).
    bool started() const { return m_started; }
    const QDir &out() const { return m_out; }
    QTextStream &err() { return m_err; }

    bool checkNames(const QSet<QString> &table)
    {
        return ImagePainterTool::checkNames(m_arguments, table, m_err);
    }

    template<typename Rows>
    bool write(const Rows &rows)
    {
        return writeImages(m_out, rows, m_err);
    }

private:
    QCoreApplication m_app;
    QStringList m_arguments;
    QTextStream m_err;
    QDir m_out;
    bool m_started = false;
};

} // namespace ImagePainterTool
