/*
 * Lists the volumes in a table and shows the current row's pie chart and size beside it. The
 * constructor builds the widgets, fills the table once and draws the first row; after that
 * setPieview() follows the table's current item. The numbers come from the table's cells, not from
 * the disk, so the page shows the state at the time it was opened.
 */
#include "chardinfo.h"

#include "cdriveusage.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

CHardInfo::CHardInfo(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CHardInfo"));
    setWindowTitle(tr("Storage Information"));

    auto *page = new QHBoxLayout(this);
    page->setSpacing(10);
    page->setContentsMargins(0, 10, 10, 10);
    auto *group = new QGroupBox(tr("Storage information"), this);
    page->addWidget(group);
    auto *groupLayout = new QHBoxLayout(group);

    m_table = new QTableWidget(group);
    m_table->setObjectName(QStringLiteral("driveTable"));
    CDriveUsage::setupTable(m_table, CDriveUsage::DialogColumnWidth);
    groupLayout->addWidget(m_table);

    auto *legend = new QVBoxLayout;
    legend->setContentsMargins(20, 0, 20, 0);
    legend->setSpacing(10);
    m_chart = new QLabel(group);
    m_chart->setObjectName(QStringLiteral("pieChart"));
    // The fixed size keeps the layout still when the chart is cleared.
    m_chart->setFixedSize(CDriveUsage::DialogChart.side, CDriveUsage::DialogChart.side);
    m_size = new QLabel(group);
    m_size->setObjectName(QStringLiteral("driveSize"));
    m_size->setAlignment(Qt::AlignCenter);
    auto *legendTitle = new QLabel(tr("Legend"), group);
    auto *freeLegend = new QLabel(tr("Free space"), group);
    freeLegend->setObjectName(QStringLiteral("lbr2"));
    auto *otherLegend = new QLabel(tr("Other space"), group);
    otherLegend->setObjectName(QStringLiteral("lbr3"));
    legend->addWidget(m_chart);
    legend->addWidget(m_size);
    legend->addWidget(legendTitle);
    legend->addWidget(freeLegend);
    legend->addWidget(otherLegend);
    legend->addStretch(5);
    groupLayout->addLayout(legend);

    // Filled before the signal is connected, so adding rows cannot trigger a drawing.
    CDriveUsage::fillTable(m_table);

    // Before any cell is current there is no signal to wait for, so the first row's chart is drawn
    // by a direct call below.
    connect(m_table, &QTableWidget::currentItemChanged, this, &CHardInfo::setPieview);
    // With no volume at all the chart and its label stay empty.
    if (m_table->rowCount() > 0)
        setPieview(m_table->item(0, CDriveUsage::DriveColumn), nullptr);
}

CHardInfo::~CHardInfo() = default;

void CHardInfo::setPieview(QTableWidgetItem *current, QTableWidgetItem *)
{
    // The table reports a null item when it no longer has a current one, for example after its
    // rows are removed.
    if (!current) {
        m_chart->clear();
        m_size->clear();
        return;
    }
    // The figures go by row, so any cell of a row gives the same chart.
    const CDriveUsage::Figures figures = CDriveUsage::figures(current);
    m_chart->setPixmap(CDriveUsage::pieChart(figures, CDriveUsage::DialogChart));
    // For a volume under 1 GB this reads 0 GB, beside a blank picture.
    m_size->setText(tr("Drive Size - %1 GB").arg(figures.size));
}

#include "moc_chardinfo.cpp"
