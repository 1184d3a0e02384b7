/*
 * Checks which mounted volumes are listed and how the drive page shows them in its table, pie
 * chart and size text. Apart from the test on the machine's own volumes, each test first creates a
 * VolumeTable, whose made-up mounts DiskSpace::volumes() then reports. The page is built after
 * that and filled on construction, so the table has to come first and stay in scope. The helpers
 * look up the page's widgets by object name, which ties the tests to those names.
 */
#include "cameras/chardinfo.h"
#include "core/tarvexglobals.h"
#include "testmain.h"
#include "volumetable.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

namespace {

using namespace VolumeTesting;

QTableWidget *tableOf(CHardInfo &page)
{
    return page.findChild<QTableWidget *>(QStringLiteral("driveTable"));
}

// A label without a pixmap gives a null image here, which the test without volumes relies on.
QImage chartOf(CHardInfo &page)
{
    return page.findChild<QLabel *>(QStringLiteral("pieChart"))->pixmap().toImage();
}

QString sizeTextOf(CHardInfo &page)
{
    return page.findChild<QLabel *>(QStringLiteral("driveSize"))->text();
}

} // namespace

class TestCHardInfo : public QObject
{
    Q_OBJECT

private slots:
    void volumesAreFiltered_data();
    void volumesAreFiltered();
    void systemVolumesAreReal();
    void rowsShowWholeGigabytes();
    void pieOfHalfFullVolume();
    void rowChangeRedraws();
    void noVolume();
    void volumeUnderOneGigabyte();
    void screenshot();
};

void TestCHardInfo::volumesAreFiltered_data()
{
    QTest::addColumn<QList<DiskSpace::Volume>>("mounted");
    QTest::addColumn<QStringList>("shown");

    // Given as /data, /, /backup and expected sorted, so the order of the system's mount list must
    // not show through.
    QTest::newRow("in mount-point order") << QList<DiskSpace::Volume> {
        volume("/data", "/dev/sdb1", 2 * GB, GB), volume("/", "/dev/sda1", 500 * GB, 120 * GB),
        volume("/backup", "/dev/sdc1", 9 * GB, GB)
    } << QStringList { "/", "/backup", "/data" };
    // Each volume after the root fails one condition: the first is not ready, the second not
    // valid, the third has a total of 0 bytes.
    QTest::newRow("not ready, invalid, empty")
        << QList<DiskSpace::Volume> { volume("/", "/dev/sda1", 500 * GB, 120 * GB),
               volume("/media/cdrom", "/dev/sr0", 700 * GB, 0, "iso9660", false),
               [] {
                   auto v = volume("/mnt/gone", "/dev/sdd1", GB, GB);
                   v.valid = false;
                   return v;
               }(),
               volume("/mnt/zero", "/dev/sde1", 0, 0) }
        << QStringList { "/" };
    // The device name does not decide: the overlay root is kept without a /dev path, while
    // /dev/loop0 is dropped as squashfs.
    QTest::newRow("pseudo file systems") << QList<DiskSpace::Volume> {
        volume("/proc", "proc", GB, GB, "proc"), volume("/sys", "sysfs", GB, GB, "sysfs"),
        volume("/run", "tmpfs", GB, GB, "tmpfs"), volume("/dev", "udev", GB, GB, "devtmpfs"),
        volume("/snap/core", "/dev/loop0", GB, 0, "squashfs"),
        volume("/sys/fs/cgroup", "cgroup2", GB, GB, "cgroup2"),
        volume("/", "overlay", 50 * GB, 20 * GB, "overlay")
    } << QStringList { "/" };
    // /dev/sdb1 is mounted three times and listed once, as /data. That entry is neither first nor
    // last in the input, so keeping the first or last one found would fail.
    QTest::newRow("one device, shortest mount point")
        << QList<DiskSpace::Volume> { volume("/srv/export/data", "/dev/sdb1", 2 * GB, GB),
               volume("/data", "/dev/sdb1", 2 * GB, GB), volume("/", "/dev/sda1", 9 * GB, GB),
               volume("/var/lib/data", "/dev/sdb1", 2 * GB, GB) }
        << QStringList { "/", "/data" };
}

void TestCHardInfo::volumesAreFiltered()
{
    QFETCH(QList<DiskSpace::Volume>, mounted);
    QFETCH(QStringList, shown);
    VolumeTable table(mounted);
    QStringList result;
    for (const DiskSpace::Volume &v : DiskSpace::volumes())
        result << v.mountPoint;
    // Comparing whole lists checks the order as well as the choice.
    QCOMPARE(result, shown);
}

void TestCHardInfo::systemVolumesAreReal()
{
    // This machine's own volumes: at least the one holding the working folder, none of them a
    // kernel view.
    const QList<DiskSpace::Volume> volumes = DiskSpace::volumes();
    QVERIFY(!volumes.isEmpty());
    for (const DiskSpace::Volume &v : volumes) {
        QVERIFY(v.totalBytes > 0);
        QVERIFY2(v.fileSystemType != "proc" && v.fileSystemType != "tmpfs", v.fileSystemType);
    }
}

void TestCHardInfo::rowsShowWholeGigabytes()
{
    // 1.9 GB in total with 0.5 GB free must read 1 GB and 0 GB: sizes are cut down to whole
    // gigabytes, not rounded. The disc that is not ready gets no row.
    VolumeTable table({ volume("/data", "/dev/sdb1", 19 * GB / 10, GB / 2),
        volume("/", "/dev/sda1", 500 * GB, 120 * GB),
        volume("/media/cdrom", "/dev/sr0", GB, 0, "iso9660", false) });
    CHardInfo page(nullptr);
    QTableWidget *drives = tableOf(page);
    QCOMPARE(drives->rowCount(), 2);
    QCOMPARE(drives->columnCount(), 5);
    // The columns hold the mount point twice, then total, used and free: 500 - 120 = 380 GB used.
    const QStringList expected[] = { { "/", "/", "500 GB", "380 GB", "120 GB" },
        { "/data", "/data", "1 GB", "1 GB", "0 GB" } };
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 5; ++column) {
            QTableWidgetItem *item = drives->item(row, column);
            QCOMPARE(item->text(), expected[row][column]);
            // Enabled alone means the cells can be neither selected nor edited.
            QCOMPARE(item->flags(), Qt::ItemIsEnabled);
        }
    }
    // The used column also carries its whole gigabytes as a number, so code can read 380 without
    // parsing "380 GB". The first column carries none.
    const QVariant used = drives->item(0, 3)->data(Qt::UserRole);
    QCOMPARE(used.typeId(), QMetaType::ULongLong);
    QCOMPARE(used.toULongLong(), 380u);
    QVERIFY(!drives->item(0, 0)->data(Qt::UserRole).isValid());
    // Nothing was selected, so the page starts on the first row by itself.
    QCOMPARE(sizeTextOf(page), QStringLiteral("Drive Size - 500 GB"));
}

void TestCHardInfo::pieOfHalfFullVolume()
{
    VolumeTable table({ volume("/", "/dev/sda1", 100 * GB, 50 * GB) });
    CHardInfo page(nullptr);
    const QImage chart = chartOf(page);
    QCOMPARE(chart.size(), QSize(185, 185));
    // The used share runs clockwise from three o'clock: the lower half is red, the upper green.
    QCOMPARE(chart.pixelColor(160, 97), QColor(Qt::red));
    QCOMPARE(chart.pixelColor(160, 88), QColor(Qt::green));
    QCOMPARE(chart.pixelColor(92, 160), QColor(Qt::red));
    QCOMPARE(chart.pixelColor(92, 25), QColor(Qt::green));
    // The corner lies outside the circle and must stay transparent, so that the page's background
    // shows through.
    QCOMPARE(chart.pixelColor(3, 3).alpha(), 0);
}

void TestCHardInfo::rowChangeRedraws()
{
    VolumeTable table({ volume("/", "/dev/sda1", 100 * GB, 50 * GB),
        volume("/data", "/dev/sdb1", 10 * GB, 10 * GB) });
    CHardInfo page(nullptr);
    QCOMPARE(sizeTextOf(page), QStringLiteral("Drive Size - 100 GB"));
    // Row 1 is /data, with 10 of 10 GB free. The chart and the text follow the current row,
    // whichever column is picked.
    tableOf(page)->setCurrentCell(1, 2);
    QCOMPARE(sizeTextOf(page), QStringLiteral("Drive Size - 10 GB"));
    // All free: the lower half is green now.
    QCOMPARE(chartOf(page).pixelColor(160, 97), QColor(Qt::green));
}

// With an empty list the page must still build, with no rows, no pixmap and no size text.
void TestCHardInfo::noVolume()
{
    VolumeTable table({});
    CHardInfo page(nullptr);
    QCOMPARE(tableOf(page)->rowCount(), 0);
    QVERIFY(chartOf(page).isNull());
    QVERIFY(sizeTextOf(page).isEmpty());
}

void TestCHardInfo::volumeUnderOneGigabyte()
{
    // Half a gigabyte is more than 0 bytes, so the volume is listed, yet its total counts as 0
    // whole gigabytes.
    VolumeTable table({ volume("/boot", "/dev/sda2", GB / 2, GB / 4) });
    CHardInfo page(nullptr);
    QCOMPARE(tableOf(page)->item(0, 2)->text(), QStringLiteral("0 GB"));
    QCOMPARE(sizeTextOf(page), QStringLiteral("Drive Size - 0 GB"));
    const QImage chart = chartOf(page);
    QCOMPARE(chart.size(), QSize(185, 185));
    // The chart keeps its full size but has no slices, unlike the page without volumes, whose
    // chart is null.
    QVERIFY(isBlank(chart));
}

void TestCHardInfo::screenshot()
{
    QFile css(Tarvex::programFile(QStringLiteral("/Skin/Management/Default.css")));
    QVERIFY(css.open(QIODevice::ReadOnly));
    // The style sheet applies to the whole application and not just this page, hence the reset at
    // the end of the test.
    qApp->setStyleSheet(QString::fromUtf8(css.readAll()));
    VolumeTable table({ volume("/", "/dev/sda1", 500 * GB, 120 * GB),
        volume("/data", "/dev/sdb1", 1800 * GB, 1500 * GB) });
    CHardInfo page(nullptr);
    page.resize(780, 420);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // The environment variable chooses the folder; without it the picture goes to
    // orvane-screenshots in the system's temporary folder.
    QString folder = qEnvironmentVariable("ORVANE_SCREENSHOT_DIR");
    if (folder.isEmpty())
        folder = QDir::temp().filePath(QStringLiteral("orvane-screenshots"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("drive-usage.png"));
    QVERIFY(page.grab().save(path));
    qInfo("screenshot: %s", qPrintable(path));

    // Each legend entry shows the colour of its slice.
    const struct
    {
        const char *label;
        QColor slice;
    } legend[] = { { "lbr2", QColor(Qt::green) }, { "lbr3", QColor(Qt::red) } };
    for (const auto &entry : legend) {
        auto *label = page.findChild<QLabel *>(QString::fromLatin1(entry.label));
        const QImage shown = label->grab().toImage();
        // Sampled 4 pixels from the left edge at half height. Green stands for free and red for
        // used, as in the chart, so changing the colours in one place only fails here.
        QCOMPARE(shown.pixelColor(4, shown.height() / 2), entry.slice);
    }
    qApp->setStyleSheet(QString());
}

ORVANE_TEST_MAIN(TestCHardInfo)
#include "tst_chardinfo.moc"
