// The images of libSkerrin's tree: every file at its size, the animated icons, the tree beside
// libQuellon's (both rooted at ":/Resources"), and the exported registration by hand.

#include "quellonresources.h"
#include "screenshot.h"
#include "skerrinresources.h"
#include "testmain.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QTest>

namespace {

// Checks a compiled-in image tree against tables of expected paths and sizes, in both directions:
// the listed images must decode as described, and the tree may hold no others. The tables feed
// stillImages(), whose list supplies the data rows for the PNG test, half of the inventory
// comparison and the cells of the contact sheet; the GIF names are kept apart because they are
// checked frame by frame. Paths stay relative to this prefix until a file is opened. Resource
// registration is state shared by the whole process, so the tests that unregister a tree must
// register it again before the tests after them run.
const QString Images = QStringLiteral(":/Resources/images/");

// Every file outside "ToolBar", as the client's code and style sheet lay them out.
const struct
{
    // Relative to Images, with forward slashes and exact case, since treeHoldsNothingElse()
    // compares these strings with the names found in the tree.
    const char *path;
    int width;
    int height;
} Files[] = {
    { "Common/tab-selected-bk.png", 137, 29 },
    { "Logic/expander-video-offline.png", 20, 14 },
    { "Logic/expander-video.png", 20, 14 },
    { "Logic/tree-folder.png", 21, 18 },
    { "Logic/tree-item.png", 19, 15 },
    { "MainFrame/close.png", 188, 22 },
    { "MainFrame/delete.png", 20, 20 },
    { "MainFrame/hidetoolbar-btn.png", 48, 48 },
    { "MainFrame/hidetoolbar-btn-hover.png", 48, 48 },
    { "MainFrame/loginDlg_close_nor.png", 30, 22 },
    { "MainFrame/loginDlg_close_hover.png", 30, 22 },
    { "MainFrame/loginDlg_close_pressed.png", 30, 22 },
    { "MainFrame/max.png", 132, 22 },
    { "MainFrame/min.png", 132, 22 },
    { "MainFrame/showtoolbar-btn.png", 48, 48 },
    { "MainFrame/showtoolbar-btn-hover.png", 48, 48 },
    { "MainFrame/title-logo.png", 21, 21 },
    { "PlayPage/next-image.png", 48, 24 },
    { "PlayPage/next-image-disable.png", 48, 24 },
    { "PlayPage/pre-image.png", 48, 24 },
    { "PlayPage/pre-image-disable.png", 48, 24 },
    { "PlayPage/play-left.png", 48, 24 },
    { "PlayPage/play-right.png", 48, 24 },
    { "PlayPage/range.png", 21, 19 },
    { "PlayPage/setting.png", 21, 19 },
    { "PlayPage/time.png", 21, 19 },
    { "PlayPage/slider-bk.png", 97, 19 },
    { "PlayPage/slider-btn-bk.png", 97, 19 },
    { "PlayPage/stop.png", 24, 24 },
    { "PlayView/microphone-close.png", 26, 26 },
    { "PlayView/microphone-open.png", 26, 26 },
    { "PlayView/speaker-close.png", 26, 26 },
    { "PlayView/speaker-high.png", 26, 26 },
    { "PlayView/speaker-low.png", 26, 26 },
    { "PlayView/LoopPlayToolBar.png", 104, 26 },
    { "PlayView/PlayWndToolBar.png", 104, 26 },
    { "PlayView/PlayWndToolBar2.png", 104, 26 },
    { "PlayView/layoutwidget-bk.png", 643, 353 },
    { "PlayView/play-right.png", 48, 24 },
    { "PlayView/stop.png", 24, 24 },
    { "PlayView/user-stop.png", 24, 24 },
    { "ViewSetup/btn_addView_nor.png", 48, 48 },
    { "ViewSetup/btn_addView_hover.png", 48, 48 },
    { "ViewSetup/btn_addView_pressed.png", 48, 48 },
};

// The play window's animated state icons.
const char *const Animations[] = {
    "PlayView/alarming.gif",
    "PlayView/alarming-blue.gif",
    "PlayView/localRecording.gif",
    "PlayView/microphone.gif",
    "PlayView/microphone-blue.gif",
    "PlayView/speaker.gif",
    "PlayView/speaker-blue.gif",
};

// "ToolBar": the tool bar's sets (nor, hover, pressed) and the tab sets (nor, pressed,
// selected).
const char *const ToolBarSets[] = { "camView_1", "camView_1and5", "camView_1and7", "camView_1and12",
    "camView_2and18", "camView_2x2", "camView_2x3", "camView_3x2", "camView_3x3", "camView_4x4",
    "camView_5x5", "camView_6x6", "gtt_Go", "imgSize_1X", "imgSize_2X", "imgSize_3X",
    "imgSize_Normal", "imgSize_Stretch", "playback_FB", "playback_FF", "playback_next",
    "playback_pause", "playback_play", "playback_prev", "ptz_addPreset", "ptz_down", "ptz_focusfar",
    "ptz_focusnear", "ptz_iris_close", "ptz_iris_open", "ptz_left", "ptz_leftdown", "ptz_leftup",
    "ptz_right", "ptz_rightdown", "ptz_rightup", "ptz_subPreset", "ptz_up", "ptz_zoomIn",
    "ptz_zoomOut", "search_Bookmarks", "search_CreateClip", "search_Motion", "setting_view",
    "snapshot_capture", "system_Options", "system_logout", "video_Disable", "video_Downloads",
    "video_Info", "video_Timeline" };
const char *const TabSets[] = { "tab_admin", "tab_help", "tab_live", "tab_map", "tab_record" };

// One still image in the common form that the three tables are expanded to. The path lacks the
// Images prefix, so it serves both as a readable row name and as an entry to compare with the
// directory listing.
struct Expected
{
    QString path;
    QSize size;
};

// Expands the tables into one list: 44 entries from Files, 51 tool bar sets times 3 states (153)
// and 5 tab sets times 3 states (15), 212 in all. The order is that of the tables, and the contact
// sheet is laid out in it.
QList<Expected> stillImages()
{
    QList<Expected> all;
    for (const auto &file : Files)
        all.append({ QLatin1String(file.path), QSize(file.width, file.height) });
    for (const char *set : ToolBarSets) {
        const QString name = QLatin1String(set);
        // The two names ending in "Preset", ptz_addPreset and ptz_subPreset, are 24 x 24; the
        // other sets are 48 x 48. A new set whose name ends the same way would be expected at 24
        // too.
        const int side = name.endsWith(QLatin1String("Preset")) ? 24 : 48;
        for (const char *state : { "_nor.png", "_hover.png", "_pressed.png" })
            all.append(
                { QStringLiteral("ToolBar/") + name + QLatin1String(state), QSize(side, side) });
    }
    for (const char *set : TabSets) {
        for (const char *state : { "_nor.png", "_pressed.png", "_selected.png" }) {
            all.append({ QStringLiteral("ToolBar/") + QLatin1String(set) + QLatin1String(state),
                QSize(16, 16) });
        }
    }
    return all;
}

// Counts the pixels with alpha above 128, so one at exactly 128 is left out. An image without an
// alpha channel counts in full, because the conversion gives its pixels alpha 255.
int opaquePixels(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int opaque = 0;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x)
            opaque += qAlpha(argb.pixel(x, y)) > 128;
    }
    return opaque;
}

// Asks for two things: that the path is registered, and that its data decodes to an image.
// Existence alone would also accept a damaged file.
bool resolves(const QString &path)
{
    return QFile::exists(path) && !QPixmap(path).isNull();
}

} // namespace

// Qt Test runs the private slots in the order declared here, and a slot ending in _data supplies
// the rows for the test it is named after. The screenshot comes after the two tests that
// unregister trees, so it depends on their having put them back.
class TestSkerrinImages : public QObject
{
    Q_OBJECT

private slots:
    void pngLoadsAtItsSize_data();
    void pngLoadsAtItsSize();
    void gifAnimates_data();
    void gifAnimates();
    void treeHoldsNothingElse();
    void beside();
    void cleanupAndInit();
    void screenshot();
};

void TestSkerrinImages::pngLoadsAtItsSize_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    for (const Expected &image : stillImages())
        QTest::newRow(qPrintable(image.path)) << Images + image.path << image.size;
}

// Every still image is a real PNG drawing: the right size, and not blank.
void TestSkerrinImages::pngLoadsAtItsSize()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QImageReader reader(path);
    // Checked before decoding: a missing or unrecognised file gives an empty format and fails
    // here.
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), size);
    QVERIFY2(opaquePixels(image) >= 10, qPrintable(path + QStringLiteral(" is nearly blank")));
}

void TestSkerrinImages::gifAnimates_data()
{
    QTest::addColumn<QString>("path");
    for (const char *path : Animations)
        QTest::newRow(path) << Images + QLatin1String(path);
}

// Each animated icon reads as a GIF with more than one 26 x 26 frame, and the frames differ.
void TestSkerrinImages::gifAnimates()
{
    QFETCH(QString, path);
    QImageReader reader(path);
    // The reader finds the format itself, as none is passed to it.
    QCOMPARE(reader.format(), QByteArray("gif"));
    QVERIFY(reader.supportsAnimation());
    QList<QImage> frames;
    // Each read() moves on to the next frame, and canRead() turns false after the last one, which
    // ends the loop.
    while (reader.canRead()) {
        const QImage frame = reader.read();
        QVERIFY2(!frame.isNull(), qPrintable(reader.errorString()));
        // One common pixel format lets the frames be compared byte by byte further down.
        frames << frame.convertToFormat(QImage::Format_ARGB32);
    }
    QVERIFY2(frames.size() > 1, qPrintable(QString::number(frames.size())));
    QSet<QByteArray> distinct;
    for (const QImage &frame : frames) {
        QCOMPARE(frame.size(), QSize(26, 26));
        QVERIFY(opaquePixels(frame) >= 10);
        QVERIFY(opaquePixels(frame) < 26 * 26); // the ground stays transparent
        // Copies the raw pixels as the key of the set, so identical frames collapse into one
        // entry. A 26 x 26 frame at 4 bytes a pixel has rows of 104 bytes with no padding, so
        // stray bytes cannot make equal frames look different.
        distinct.insert(QByteArray(
            reinterpret_cast<const char *>(frame.constBits()), int(frame.sizeInBytes())));
    }
    QVERIFY(distinct.size() > 1);
    // Played as a movie, it loops.
    QCOMPARE(QImageReader(path).loopCount(), -1);
}

void TestSkerrinImages::treeHoldsNothingElse()
{
    // The iterator walks whatever is registered below Images, from any library, so an image added
    // there by another tree would show up here as well. Both sides are lists, not sets, so a name
    // entered twice in the tables also makes the comparison fail.
    QStringList found;
    QDirIterator it(Images, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next().mid(Images.size());
    QStringList expected;
    for (const Expected &image : stillImages())
        expected << image.path;
    for (const char *path : Animations)
        expected << QLatin1String(path);
    // The iterator promises no order, so both lists are sorted before they are compared.
    found.sort();
    expected.sort();
    // 212 still images and 7 animations. Adding or removing an image means changing this number
    // along with the tables.
    QCOMPARE(found.size(), 219);
    QCOMPARE(found, expected);
}

// libQuellon's tree and this one share the root "Resources": loaded together, both resolve, and
// either goes without taking the other's files along.
void TestSkerrinImages::beside()
{
    const QString thumb = QStringLiteral(":/Resources/drag-thumb.png");
    const QString tab = QStringLiteral(":/Resources/images/Common/tab-selected-bk.png");
    QVERIFY(resolves(thumb));
    QVERIFY(resolves(tab));

    // Only the thumb's tree is taken out here; the tab image must still decode although its path
    // starts with the same root.
    QCOMPARE(quellonCleanupResources(), 1);
    QVERIFY(!QFile::exists(thumb));
    QVERIFY(resolves(tab));
    // Registers the tree again, which cleanupAndInit() needs because it looks for the same thumb.
    QCOMPARE(quellonInitResources(), 1);
    QVERIFY(resolves(thumb));
}

// The exported clean-up unregisters the tree (as unloading the library does) and leaves
// libQuellon's alone; the exported init brings it back.
void TestSkerrinImages::cleanupAndInit()
{
    const QString tab = QStringLiteral(":/Resources/images/Common/tab-selected-bk.png");
    const QString sheet = QStringLiteral(":/Resources/qss/stylesheet.css");
    QVERIFY(resolves(tab));

    // The image and the style sheet belong to one registration, so a single call must remove both.
    QCOMPARE(skerrinCleanupResources(), 1);
    QVERIFY(!QFile::exists(tab));
    QVERIFY(!QFile::exists(sheet));
    QVERIFY(QPixmap(tab).isNull());
    QVERIFY(resolves(QStringLiteral(":/Resources/drag-thumb.png")));

    QCOMPARE(skerrinInitResources(), 1);
    QVERIFY(resolves(tab));
    // The size is the one listed in Files, which shows that the restored path leads to the same
    // drawing.
    QCOMPARE(QPixmap(tab).size(), QSize(137, 29));
    QVERIFY(QFile::exists(sheet));
}

// Every image (animations: their frames side by side) on the window grey, for a person to look
// at.
void TestSkerrinImages::screenshot()
{
    const int sheetWidth = 1600, gap = 10, label = 14;
    // The large backgrounds at their own size, the rest twice theirs.
    const auto scaleOf = [](const QImage &image) { return image.width() > 200 ? 1 : 2; };
    // Layout and drawing are two passes, because the height of the sheet is known only once the
    // last cell is placed. The cells carry the decoded frames and their places from one pass to
    // the other.
    struct Cell
    {
        QString name;
        QList<QImage> frames;
        QRect rect;
    };
    QList<Cell> cells;
    QStringList paths;
    for (const Expected &image : stillImages())
        paths << image.path;
    for (const char *path : Animations)
        paths << QLatin1String(path);
    QPoint at(gap, gap);
    int rowHeight = 0;
    for (const QString &path : paths) {
        Cell cell;
        cell.name = path.section(u'/', -1);
        QImageReader reader(Images + path);
        // A PNG yields one frame and a GIF all of its frames, so both kinds go through the same
        // code.
        while (reader.canRead())
            cell.frames << reader.read();
        const QSize one = cell.frames.first().size() * scaleOf(cell.frames.first());
        // A cell is at least 150 wide to leave room for the name. A 48 x 48 image doubles to 96,
        // plus 4 is 100, so its cell becomes 150 x 110 with the 14 pixel label strip; three 26
        // pixel frames need 3 * (52 + 4) = 168 and go past the minimum.
        const QSize size(
            qMax(int(cell.frames.size()) * (one.width() + 4), 150), label + one.height());
        // Starts a new row below the tallest cell of the current one. Cells 150 wide advance by
        // 160 from x = 10, so the tenth starts at 1450, ends exactly at 1600 and still fits; the
        // eleventh wraps.
        if (at.x() + size.width() > sheetWidth) {
            at = QPoint(gap, at.y() + rowHeight + gap);
            rowHeight = 0;
        }
        cell.rect = QRect(at, size);
        at.rx() += size.width() + gap;
        rowHeight = qMax(rowHeight, size.height());
        cells << cell;
    }
    QImage sheet(sheetWidth, at.y() + rowHeight + gap, QImage::Format_ARGB32);
    sheet.fill(QColor(51, 51, 51));
    QPainter painter(&sheet);
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    for (const Cell &cell : cells) {
        painter.setPen(QColor(220, 220, 220));
        // drawText() takes the baseline, not the top of the text, so 10 pixels down keeps the name
        // inside the label strip.
        painter.drawText(cell.rect.topLeft() + QPoint(0, 10), cell.name);
        QPoint origin = cell.rect.topLeft() + QPoint(0, label);
        for (const QImage &frame : cell.frames) {
            // Fast transformation repeats pixels instead of blending them, so the doubled icons
            // keep their hard edges for inspection.
            const QImage big = frame.scaled(
                frame.size() * scaleOf(frame), Qt::IgnoreAspectRatio, Qt::FastTransformation);
            painter.drawImage(origin, big);
            origin.rx() += big.width() + 4;
        }
    }
    // Ends painting before the sheet is turned into a pixmap.
    painter.end();
    QLabel sheetLabel;
    sheetLabel.setPixmap(QPixmap::fromImage(sheet));
    sheetLabel.resize(sheet.size());
    // Only a non-null picture is asserted; how the images look is left to whoever opens it.
    QVERIFY(!QImage(TestSupport::screenshot(&sheetLabel, QStringLiteral("skerrinimages.png")))
                 .isNull());
}

ORVANE_TEST_MAIN(TestSkerrinImages)
#include "tst_skerrinimages.moc"
