/*
 * Fills a table with the volumes from DiskSpace and draws one row's figures as a pie. The table
 * itself carries the data: fillTable() stores the numbers in the cells, figures() reads them back
 * from the row of a given cell, and pieChart() draws them. The class holds no state of its own, so
 * several pages can use it with their own tables. setupTable() has to come before fillTable(),
 * since it creates the columns.
 */
#include "cdriveusage.h"

#include "cdiskspace.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QTableWidgetItem *readOnlyItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    // Neither selectable nor editable, but an enabled cell can still become the current one, which
    // is what a page needs to follow the user's choice of row.
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

QTableWidgetItem *gigabyteItem(quint64 gigabytes)
{
    QTableWidgetItem *item = readOnlyItem(CDriveUsage::tr("%1 GB").arg(gigabytes));
    // The number is kept beside the text so that figures() need not parse a translated string.
    item->setData(Qt::UserRole, QVariant::fromValue<quint64>(gigabytes));
    return item;
}

quint64 gigabytesOf(const QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    // A cell without an item counts as 0.
    return item ? item->data(Qt::UserRole).toULongLong() : 0;
}

} // namespace

void CDriveUsage::setupTable(QTableWidget *table, int columnWidth)
{
    table->setColumnCount(ColumnCount);
    table->setHorizontalHeaderLabels(
        { tr("Drive"), tr("Path"), tr("Drive\nSize"), tr("Other\nData"), tr("Free\nSpace") });
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setDefaultSectionSize(columnWidth);
    table->verticalHeader()->setDefaultSectionSize(RowHeight);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

int CDriveUsage::fillTable(QTableWidget *table)
{
    // Removing the rows deletes their items, so a refill leaves no old volumes, and item pointers
    // taken earlier are no longer valid.
    table->setRowCount(0);
    const QList<DiskSpace::Volume> volumes = DiskSpace::volumes();
    for (const DiskSpace::Volume &volume : volumes) {
        const quint64 size = DiskSpace::gigabytes(volume.totalBytes);
        // A file system never has more free bytes than bytes; a broken answer must not wrap.
        const quint64 free = DiskSpace::gigabytes(qMin(volume.freeBytes, volume.totalBytes));
        const int row = table->rowCount();
        table->insertRow(row);
        table->setRowHeight(row, RowHeight);
        table->setItem(row, DriveColumn, readOnlyItem(volume.mountPoint));
        table->setItem(row, PathColumn, readOnlyItem(volume.mountPoint));
        table->setItem(row, SizeColumn, gigabyteItem(size));
        // Used space comes from the two rounded figures, so the columns add up: 10.5 GB with 3.9
        // GB free shows 10, 7 and 3.
        table->setItem(row, UsedColumn, gigabyteItem(size - free));
        table->setItem(row, FreeColumn, gigabyteItem(free));
    }
    return table->rowCount();
}

CDriveUsage::Figures CDriveUsage::figures(const QTableWidgetItem *item)
{
    Figures result;
    // An item that is not in a table has no table widget and gives zeros as well.
    const QTableWidget *table = item ? item->tableWidget() : nullptr;
    if (!table)
        return result;
    const int row = item->row();
    result.size = gigabytesOf(table, row, SizeColumn);
    result.used = gigabytesOf(table, row, UsedColumn);
    result.free = gigabytesOf(table, row, FreeColumn);
    return result;
}

QPixmap CDriveUsage::blankChart(const ChartGeometry &geometry)
{
    QPixmap chart(geometry.side, geometry.side);
    // A new QPixmap has undefined content until it is filled.
    chart.fill(Qt::transparent);
    return chart;
}

QPixmap CDriveUsage::pieChart(const Figures &figures, const ChartGeometry &geometry)
{
    QPixmap chart = blankChart(geometry);
    // This also keeps a total of 0 away from the division in sweep().
    if (figures.size == 0)
        return chart;
    QPainter painter(&chart);
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // The red slice's sweep is also the green slice's start. With size 8 and used 2 it is -1440, a
    // quarter turn; green then starts at -1440 and sweeps -4320, which closes the circle at -5760.
    const int usedSweep = sweep(figures.used, figures.size);
    painter.setBrush(QBrush(Qt::red, Qt::SolidPattern));
    painter.drawPie(geometry.pie, 0, usedSweep);
    painter.setBrush(QBrush(Qt::green, Qt::SolidPattern));
    painter.drawPie(geometry.pie, usedSweep, sweep(figures.free, figures.size));
    return chart;
}

int CDriveUsage::sweep(quint64 part, quint64 total)
{
    // Degrees per gigabyte in single precision, as the chart has always been drawn.
    const float factor = 360.0f / float(total);
    // Qt counts angles in sixteenths of a degree, counter-clockwise when positive. Dropping the
    // fraction can leave a hairline gap: 3 and 4 of 7 give -2468 and -3291, together one sixteenth
    // short of the full circle.
    return -int(float(part) * factor * 16);
}

QVBoxLayout *CDriveUsage::summaryLegend(QWidget *parent)
{
    auto *legend = new QVBoxLayout;
    legend->setContentsMargins(10, 0, 0, 0);
    // The colour bars are the labels' left borders. Lime in a style sheet is the same colour as
    // Qt::green in the pie, so a change to one needs the other changed too.
    const struct
    {
        QString text;
        const char *objectName;
        QString styleSheet;
    } labels[] = {
        { tr("Legend:"), "legendTitle", QStringLiteral("max-height:20;min-height:20;") },
        { tr("Free space"), "legendFree",
            QStringLiteral("max-height:20;min-height:20;border-width:0 0 0 20;border-style:solid;"
                           "border-left-color:Lime;") },
        { tr("Other space"), "legendOther",
            QStringLiteral("max-height:20;min-height:20;border-width:0 0 0 20;border-style:solid;"
                           "border-left-color:red;") },
    };
    for (const auto &entry : labels) {
        auto *label = new QLabel(entry.text, parent);
        label->setObjectName(QLatin1String(entry.objectName));
        label->setStyleSheet(entry.styleSheet);
        legend->addWidget(label);
    }
    // The labels belong to `parent`, but the layout has no owner until the caller adds it to
    // another layout or widget.
    return legend;
}
