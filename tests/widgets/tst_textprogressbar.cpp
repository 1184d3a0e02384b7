// The progress bar with overlay text: it paints exactly like QProgressBar until a text is set,
// then draws the text in white over the bar, and leaves the bar's own percentage text alone.

#include "screenshot.h"
#include "testmain.h"
#include "textprogressbar.h"

#include <QTest>

namespace {
// Reaches the overlay's protected text() the way a derived class would.
class OverlayReader : public TextProgressBar
{
public:
    QString overlay() { return text(); }
};

QRect differingPixels(const QImage &a, const QImage &b)
{
    QRect bounds;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

int whitePixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == qRgb(255, 255, 255);
    }
    return count;
}

// A dark groove, so that the white overlay shows across the whole bar.
void setUp(QProgressBar *bar, bool percentageShown)
{
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Base, QColor(0x1f, 0x2a, 0x36));
    bar->setPalette(palette);
    bar->setRange(0, 100);
    bar->setValue(40);
    bar->setTextVisible(percentageShown);
    bar->resize(200, 24);
}
} // namespace

class TestTextProgressBar : public QObject
{
    Q_OBJECT

private slots:
    void textsKeptApart();
    void paintsLikeBaseWithoutText_data();
    void paintsLikeBaseWithoutText();
    void overlayDrawnCentredInWhite_data();
    void overlayDrawnCentredInWhite();
    void screenshot();
};

// The overlay's text() hides QProgressBar::text() const without overriding it: the bar's
// percentage, which its style paints, stays the base's.
void TestTextProgressBar::textsKeptApart()
{
    OverlayReader bar;
    setUp(&bar, true);
    QCOMPARE(bar.overlay(), QString());
    bar.setMyText(QStringLiteral("Exporting"));
    QCOMPARE(bar.overlay(), QStringLiteral("Exporting"));
    const QProgressBar &base = bar;
    QCOMPARE(base.text(), QStringLiteral("40%"));
    QCOMPARE(std::as_const(bar).text(), QStringLiteral("40%"));
}

void TestTextProgressBar::paintsLikeBaseWithoutText_data()
{
    QTest::addColumn<bool>("percentageShown");
    QTest::newRow("percentage") << true;
    QTest::newRow("no percentage") << false;
}

void TestTextProgressBar::paintsLikeBaseWithoutText()
{
    QFETCH(bool, percentageShown);

    QProgressBar plain;
    TextProgressBar bar;
    setUp(&plain, percentageShown);
    setUp(&bar, percentageShown);
    QCOMPARE(bar.grab().toImage(), plain.grab().toImage());
    bar.setMyText(QStringLiteral("Exporting"));
    bar.setMyText(QString());
    QCOMPARE(bar.grab().toImage(), plain.grab().toImage());
}

void TestTextProgressBar::overlayDrawnCentredInWhite_data()
{
    QTest::addColumn<bool>("percentageShown");
    QTest::newRow("percentage") << true;
    QTest::newRow("no percentage") << false;
}

void TestTextProgressBar::overlayDrawnCentredInWhite()
{
    QFETCH(bool, percentageShown);

    TextProgressBar bar;
    setUp(&bar, percentageShown);
    const QImage before = bar.grab().toImage();
    bar.setMyText(QStringLiteral("Exporting"));
    const QImage after = bar.grab().toImage();

    const QRect changed = differingPixels(before, after);
    QVERIFY(!changed.isEmpty());
    QVERIFY(whitePixels(after) > whitePixels(before));
    // Centred on the bar within a pixel or two of antialiasing.
    QVERIFY2(
        qAbs(changed.center().x() - 100) <= 2, qPrintable(QString::number(changed.center().x())));
    QVERIFY2(
        qAbs(changed.center().y() - 12) <= 2, qPrintable(QString::number(changed.center().y())));
    // The bar's own text is still drawn: what the overlay leaves alone is unchanged.
    if (percentageShown)
        QCOMPARE(after.copy(0, 0, changed.left(), 24), before.copy(0, 0, changed.left(), 24));
}

void TestTextProgressBar::screenshot()
{
    TextProgressBar bar;
    setUp(&bar, false);
    bar.setStyleSheet(
        QStringLiteral("QProgressBar { background: #1f2a36; border: 1px solid #8ea4bf; }"
                       "QProgressBar::chunk { background: #4a7ab0; }"));
    bar.setMyText(QStringLiteral("Exporting 40%"));
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    const QString path = TestSupport::screenshot(&bar, QStringLiteral("textprogressbar.png"));
    QVERIFY(!QImage(path).isNull());
}

ORVANE_TEST_MAIN(TestTextProgressBar)
#include "tst_textprogressbar.moc"
