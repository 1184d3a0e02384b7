// The library's own images: every file of ":/Resources/" at its size, and the exported
// registration by hand (the same as unloading and loading the library).

#include "quellonresources.h"
#include "screenshot.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTest>

namespace {
// The tree as its users see it: name and pixel size of every file.
const struct
{
    // Name below ":/Resources/", without the prefix; pathOf adds it. It also serves as the test
    // row's name and as the entry expected in the directory listing.
    const char *name;
    int width;
    int height;
} Images[] = {
    { "RingControl-mask.png", 100, 100 },
    { "ZoomButton-mask.png", 50, 30 },
    { "calendar-close.png", 20, 20 },
    { "close-tab.png", 16, 16 },
    { "cover.png", 23, 22 },
    { "down-arrow.png", 24, 13 },
    { "down-arrow_hover.png", 24, 13 },
    { "drag-thumb.png", 65, 12 },
    { "expander-audio.png", 20, 22 },
    { "expander-event.png", 15, 18 },
    { "expander-find.png", 23, 20 },
    { "expander-intelligent.png", 21, 22 },
    { "expander-output.png", 15, 19 },
    { "expander-video-offline.png", 20, 14 },
    { "expander-video.png", 20, 14 },
    { "expander-view.png", 19, 15 },
    { "first-border.png", 165, 35 },
    { "flag-icon1.png", 19, 19 },
    { "flag-icon2.png", 19, 19 },
    { "flag-icon3.png", 19, 19 },
    { "independent-window.png", 16, 16 },
    { "last-border.png", 165, 35 },
    { "left_btn.png", 35, 19 },
    { "left_btn_hover.png", 35, 19 },
    { "number_bk.png", 24, 25 },
    { "preview-bitmap.png", 64, 34 },
    { "property.png", 22, 22 },
    { "quickbtn-left.png", 10, 13 },
    { "quickbtn-right.png", 10, 13 },
    { "right_btn.png", 35, 19 },
    { "right_btn_hover.png", 35, 19 },
    { "summary.png", 23, 23 },
    { "tab-selected-bk.png", 137, 29 },
    { "toolbox-add.png", 28, 28 },
    { "toolbox-search.png", 28, 28 },
    { "tree-folder-offline.png", 21, 18 },
    { "tree-folder.png", 21, 18 },
    { "tree-item.png", 21, 18 },
    { "tree-line.png", 20, 20 },
    { "up-arrow.png", 24, 13 },
    { "up-arrow_hover.png", 24, 13 },
    { "waiting-icon.png", 40, 40 },
    { "year_btn.png", 32, 19 },
};

QString pathOf(const char *name)
{
    return QStringLiteral(":/Resources/") + QLatin1String(name);
}

// The file must exist and also decode: an entry that is there but is no readable image gives a
// null pixmap and counts as not resolving.
bool resolves(const QString &path)
{
    return QFile::exists(path) && !QPixmap(path).isNull();
}
} // namespace

class TestQuellonImages : public QObject
{
    Q_OBJECT

private slots:
    void loadsAtItsSize_data();
    void loadsAtItsSize();
    void treeHoldsNothingElse();
    void cleanupAndInit();
    void screenshot();
};

void TestQuellonImages::loadsAtItsSize_data()
{
    // One row per image, named after the file, so a failure says which image it concerns and the
    // other rows still run.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    for (const auto &image : Images)
        QTest::newRow(image.name) << pathOf(image.name) << QSize(image.width, image.height);
}

// Every image is a real drawing: the right size, and not blank.
void TestQuellonImages::loadsAtItsSize()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    const QPixmap pixmap(path);
    QVERIFY2(!pixmap.isNull(), qPrintable(path));
    QCOMPARE(pixmap.size(), size);
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    // Counts the pixels that are more than half opaque; each comparison adds 0 or 1. An image
    // without transparency counts in full.
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            opaque += qAlpha(image.pixel(x, y)) > 128;
    }
    // Ten pixels is a low bar even for the smallest images: 10 x 13 makes 130 pixels.
    QVERIFY2(opaque >= 10, qPrintable(QStringLiteral("%1 is nearly blank").arg(path)));
}

// Compares in both directions: a file missing from the tree fails, and so does one added to it
// without an entry in Images.
void TestQuellonImages::treeHoldsNothingElse()
{
    const QStringList files = QDir(QStringLiteral(":/Resources")).entryList(QDir::Files);
    QStringList expected;
    for (const auto &image : Images)
        expected << QLatin1String(image.name);
    // Both lists go through the same case-sensitive sort, so neither the directory's order nor the
    // table's matters.
    QStringList sorted = files;
    sorted.sort();
    expected.sort();
    QCOMPARE(sorted, expected);
}

// Unloading libQuellon unregisters the tree; the exported clean-up does the same by hand, and the
// exported init brings the tree back.
void TestQuellonImages::cleanupAndInit()
{
    const QString thumb = QStringLiteral(":/Resources/drag-thumb.png");
    QVERIFY(resolves(thumb));

    QCOMPARE(quellonCleanupResources(), 1);
    QVERIFY(!QFile::exists(thumb));
    // QPixmap may cache files it has loaded, and resolves() loaded this one above; the cached copy
    // must not outlive the file.
    QVERIFY(QPixmap(thumb).isNull());

    // The tree has to come back here, since screenshot() runs after this slot and loads every
    // image from it.
    QCOMPARE(quellonInitResources(), 1);
    QVERIFY(resolves(thumb));
    QCOMPARE(QPixmap(thumb).size(), QSize(65, 12));
}

// All images three times their size, each on a dark and on a light ground, for a person to look
// at.
void TestQuellonImages::screenshot()
{
    const int scale = 3, sheetWidth = 1400, gap = 16, label = 16;
    QList<QRect> cells; // each: the pair of grounds, the name above it
    QPoint at(gap, gap);
    int rowHeight = 0;
    for (const auto &image : Images) {
        // Two scaled pictures with 8 pixels between them, but at least 190 wide to leave room for
        // the name. A 16 x 16 image needs 2 * 48 + 8 = 104, so it gets 190, and is 16 + 48 = 64
        // high.
        const QSize pair(qMax(2 * image.width * scale + 8, 190), label + image.height * scale);
        // The widest image, 165 pixels, gives a pair of 998, which fits a row of its own, so a
        // wrap never leaves an empty row behind.
        if (at.x() + pair.width() > sheetWidth) {
            at = QPoint(gap, at.y() + rowHeight + gap);
            rowHeight = 0;
        }
        cells << QRect(at, pair);
        at.rx() += pair.width() + gap;
        rowHeight = qMax(rowHeight, pair.height());
    }
    // The height is known only after the layout pass. The last row has not been closed by a wrap,
    // so its height is added here.
    QImage sheet(sheetWidth, at.y() + rowHeight + gap, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (int i = 0; i < cells.size(); ++i) {
        // cells was filled in the order of Images, so one index serves both.
        const auto &image = Images[i];
        // Fast transformation repeats pixels instead of blending them: each becomes a 3 x 3 block
        // with its edges kept sharp.
        const QPixmap pixmap = QPixmap(pathOf(image.name))
                                   .scaled(image.width * scale, image.height * scale,
                                       Qt::IgnoreAspectRatio, Qt::FastTransformation);
        painter.setPen(Qt::black);
        // The point is the text's baseline: 12 down in the 16-pixel strip leaves 4 for descenders.
        painter.drawText(cells.at(i).topLeft() + QPoint(0, 12), QLatin1String(image.name));
        const QRect dark(cells.at(i).topLeft() + QPoint(0, label), pixmap.size());
        // The 8 matches the one in the pair's width above; change both together.
        const QRect light = dark.translated(pixmap.width() + 8, 0);
        painter.fillRect(dark, QColor(34, 38, 42));
        painter.fillRect(light, QColor(232, 237, 244));
        painter.drawPixmap(dark.topLeft(), pixmap);
        painter.drawPixmap(light.topLeft(), pixmap);
    }
    painter.end();
    QLabel sheetLabel;
    sheetLabel.setPixmap(QPixmap::fromImage(sheet));
    sheetLabel.resize(sheet.size());
    QVERIFY(!QImage(TestSupport::screenshot(&sheetLabel, QStringLiteral("quellonimages.png")))
                 .isNull());
}

ORVANE_TEST_MAIN(TestQuellonImages)
#include "tst_quellonimages.moc"
