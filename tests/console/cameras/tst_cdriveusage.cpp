// The drive table and pie chart shared by the storage dialog's drive page and the storage page,
// here in the storage page's sizes (148 pixel picture, pie at 10, 10, 128 x 128): the figures of
// each volume, the slices at angles on both sides of their border, a volume under 1 GB, no volume
// at all, and the legend's colour bars.

#include "cameras/cdriveusage.h"
#include "testmain.h"
#include "volumetable.h"

#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QtMath>

namespace {

using namespace VolumeTesting;

// The colour of the summary pie `radius` pixels from its centre, `degrees` clockwise from three
// o'clock.
QColor colourAt(const QImage &chart, double degrees, int radius)
{
    const QRect pie = CDriveUsage::SummaryChart.pie;
    const QPointF centre = QRectF(pie).center();
    const double angle = qDegreesToRadians(degrees);
    return chart.pixelColor(
        qRound(centre.x() + radius * qCos(angle)), qRound(centre.y() + radius * qSin(angle)));
}

QStringList rowTexts(const QTableWidget &table, int row)
{
    QStringList texts;
    for (int column = 0; column < table.columnCount(); ++column)
        texts << table.item(row, column)->text();
    return texts;
}

} // namespace

class TestDriveUsage : public QObject
{
    Q_OBJECT
private slots:
    void tableOfVolumes()
    {
        VolumeTable volumes({ volume("/data", "/dev/sdb1", 19 * GB / 10, GB / 2),
            volume("/", "/dev/sda1", 500 * GB, 120 * GB),
            volume("/boot", "/dev/sda2", GB - 1, GB / 2) });
        QTableWidget table;
        CDriveUsage::setupTable(&table, CDriveUsage::SummaryColumnWidth);
        table.setRowCount(4); // whatever was there goes
        QCOMPARE(CDriveUsage::fillTable(&table), 3);
        QCOMPARE(table.rowCount(), 3);
        QCOMPARE(table.columnCount(), 5);
        QCOMPARE(table.horizontalHeaderItem(2)->text(), QString("Drive\nSize"));
        QCOMPARE(table.columnWidth(0), 80);
        QCOMPARE(rowTexts(table, 0), QStringList({ "/", "/", "500 GB", "380 GB", "120 GB" }));
        QCOMPARE(rowTexts(table, 1), QStringList({ "/boot", "/boot", "0 GB", "0 GB", "0 GB" }));
        QCOMPARE(rowTexts(table, 2), QStringList({ "/data", "/data", "1 GB", "1 GB", "0 GB" }));
        for (int column = 0; column < 5; ++column)
            QCOMPARE(table.item(0, column)->flags(), Qt::ItemIsEnabled);
        QCOMPARE(table.item(0, 3)->data(Qt::UserRole).typeId(), QMetaType::ULongLong);

        const CDriveUsage::Figures root = CDriveUsage::figures(table.item(0, 1));
        QCOMPARE(root.size, 500u);
        QCOMPARE(root.used, 380u);
        QCOMPARE(root.free, 120u);
        const CDriveUsage::Figures none = CDriveUsage::figures(nullptr);
        QCOMPARE(none.size + none.used + none.free, 0u);
    }

    // 500 GB with 120 GB free: the used slice spans 273.6 degrees from three o'clock clockwise,
    // the free one the remaining 86.4 degrees; pixels 20 degrees either side of their border.
    void pieOfAVolume()
    {
        QCOMPARE(CDriveUsage::sweep(380, 500), -4377);
        QCOMPARE(CDriveUsage::sweep(120, 500), -1382);

        const QImage chart
            = CDriveUsage::pieChart({ 500, 380, 120 }, CDriveUsage::SummaryChart).toImage();
        QCOMPARE(chart.size(), QSize(148, 148));
        QCOMPARE(colourAt(chart, 90, 40), QColor(Qt::red));
        QCOMPARE(colourAt(chart, 253.6, 40), QColor(Qt::red));
        QCOMPARE(colourAt(chart, 293.6, 40), QColor(Qt::green));
        QCOMPARE(colourAt(chart, 350, 40), QColor(Qt::green));
        // Outside the pie's rectangle the picture stays clear.
        QCOMPARE(chart.pixelColor(5, 5).alpha(), 0);
        QCOMPARE(chart.pixelColor(143, 74).alpha(), 0);

        // Another volume, another chart: all free is all green.
        const QImage empty
            = CDriveUsage::pieChart({ 10, 0, 10 }, CDriveUsage::SummaryChart).toImage();
        QCOMPARE(colourAt(empty, 90, 40), QColor(Qt::green));
        QCOMPARE(colourAt(empty, 253.6, 40), QColor(Qt::green));
    }

    // Under 1 GB the size is 0 whole gigabytes: no slice, no division by zero. No volume at all
    // gives no figures and the same blank picture.
    void blankCharts_data()
    {
        QTest::addColumn<QList<DiskSpace::Volume>>("volumes");
        QTest::newRow("just under 1 GB")
            << QList<DiskSpace::Volume> { volume("/boot", "/dev/sda2", GB - 1, GB / 2) };
        QTest::newRow("no volume") << QList<DiskSpace::Volume> {};
    }
    void blankCharts()
    {
        QFETCH(QList<DiskSpace::Volume>, volumes);
        VolumeTable table(volumes);
        QTableWidget drives;
        CDriveUsage::setupTable(&drives, CDriveUsage::SummaryColumnWidth);
        QCOMPARE(CDriveUsage::fillTable(&drives), volumes.size());
        const QImage chart = CDriveUsage::pieChart(
            CDriveUsage::figures(drives.item(0, 1)), CDriveUsage::SummaryChart)
                                 .toImage();
        QCOMPARE(chart.size(), QSize(148, 148));
        QVERIFY(isBlank(chart));
        QVERIFY(isBlank(CDriveUsage::blankChart(CDriveUsage::SummaryChart).toImage()));
    }

    // The storage page's legend: each entry carries a 20 pixel bar of its slice's colour.
    void legend()
    {
        QWidget page;
        QVBoxLayout *legend = CDriveUsage::summaryLegend(&page);
        page.setLayout(legend);
        QCOMPARE(legend->contentsMargins(), QMargins(10, 0, 0, 0));
        QCOMPARE(legend->count(), 3);
        const struct
        {
            QString text;
            QColor bar;
        } expected[] = {
            { "Legend:", QColor() },
            { "Free space", QColor(Qt::green) },
            { "Other space", QColor(Qt::red) },
        };
        page.resize(200, 100);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        for (int i = 0; i < 3; ++i) {
            auto *label = qobject_cast<QLabel *>(legend->itemAt(i)->widget());
            QVERIFY(label);
            QCOMPARE(label->text(), expected[i].text);
            QVERIFY(label->styleSheet().startsWith("max-height:20;min-height:20;"));
            QCOMPARE(label->height(), 20);
            const QImage shown = label->grab().toImage();
            if (expected[i].bar.isValid()) {
                QCOMPARE(shown.pixelColor(4, 10), expected[i].bar);
                QCOMPARE(shown.pixelColor(19, 10), expected[i].bar);
            }
        }
    }
};

ORVANE_TEST_MAIN(TestDriveUsage)
#include "tst_cdriveusage.moc"
