#pragma once
// The machine's volumes as a table (size, used and free space in whole gigabytes) and the pie
// chart of one of them, shared by the storage dialog's drive usage page and the storage page's
// drive block. Each caller owns its table and chart label and gives its own sizes.
//
// The chart is drawn clockwise from three o'clock: the used share red, then the free share green.
// A volume under 1 GB has a size of 0 whole gigabytes, so no share of it can be drawn: its chart
// is blank, as is the chart of no volume at all.

#include <QCoreApplication>
#include <QPixmap>
#include <QRect>

class QTableWidget;
class QTableWidgetItem;
class QVBoxLayout;
class QWidget;

class CDriveUsage
{
    Q_DECLARE_TR_FUNCTIONS(CDriveUsage)
public:
    enum Column { DriveColumn, PathColumn, SizeColumn, UsedColumn, FreeColumn, ColumnCount };

    // A square picture of `side` pixels with the pie in `pie`.
    struct ChartGeometry
    {
        int side;
        QRect pie;
    };
    static constexpr ChartGeometry DialogChart { 185, QRect(10, 10, 165, 165) };
    static constexpr ChartGeometry SummaryChart { 148, QRect(10, 10, 128, 128) };

    static constexpr int DialogColumnWidth = 100;
    static constexpr int SummaryColumnWidth = 80;
    static constexpr int SummaryTableMaxHeight = 145;
    static constexpr int RowHeight = 21;

    // One volume's figures in whole gigabytes; used is size minus free.
    struct Figures
    {
        quint64 size = 0;
        quint64 used = 0;
        quint64 free = 0;
    };

    // Five columns with their headers ("Drive", "Path", "Drive\nSize", "Other\nData",
    // "Free\nSpace"), each `columnWidth` wide, the last stretched; rows 21 high, no vertical
    // header, nothing editable.
    static void setupTable(QTableWidget *table, int columnWidth);
    // Empties the table and appends one row per volume of DiskSpace::volumes(): the mount point
    // in columns 0 and 1, then "%1 GB" texts with the gigabytes as unsigned 64-bit user-role data.
    // Every item is enabled only. Returns the number of rows.
    static int fillTable(QTableWidget *table);
    // The figures of `item`'s row; all 0 for no item.
    static Figures figures(const QTableWidgetItem *item);

    // A transparent picture of the geometry's size.
    static QPixmap blankChart(const ChartGeometry &geometry);
    // The pie of `figures`; blank when the size is 0.
    static QPixmap pieChart(const Figures &figures, const ChartGeometry &geometry);
    // The sweep of `part` of `total` in sixteenths of a degree, negative (clockwise), the
    // fraction dropped. `total` must not be 0.
    static int sweep(quint64 part, quint64 total);

    // The storage page's legend: "Legend:", "Free space" with a lime bar and "Other space" with
    // a red one, labels of `parent`, in a layout with a left margin of 10.
    static QVBoxLayout *summaryLegend(QWidget *parent);
};
