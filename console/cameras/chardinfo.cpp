#include "chardinfo.h"

#include "cdiskspace.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

enum Column { DriveColumn, PathColumn, SizeColumn, UsedColumn, FreeColumn, ColumnCount };

constexpr int ChartSize = 185;

QTableWidgetItem *readOnlyItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

QTableWidgetItem *gigabyteItem(quint64 gigabytes)
{
    QTableWidgetItem *item = readOnlyItem(CHardInfo::tr("%1 GB").arg(gigabytes));
    item->setData(Qt::UserRole, QVariant::fromValue<quint64>(gigabytes));
    return item;
}

// Degrees x 16 of `part` of a whole of `total`, clockwise from three o'clock. `total` is not 0.
int sweep(quint64 part, quint64 total)
{
    const float factor = 360.0f / float(total);
    return -int(float(part) * factor * 16);
}

} // namespace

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

    m_table = new QTableWidget(0, ColumnCount, group);
    m_table->setObjectName(QStringLiteral("driveTable"));
    m_table->setHorizontalHeaderLabels(
        { tr("Drive"), tr("Path"), tr("Drive\nSize"), tr("Other\nData"), tr("Free\nSpace") });
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setDefaultSectionSize(100);
    m_table->verticalHeader()->setDefaultSectionSize(21);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    groupLayout->addWidget(m_table);

    auto *legend = new QVBoxLayout;
    legend->setContentsMargins(20, 0, 20, 0);
    legend->setSpacing(10);
    m_chart = new QLabel(group);
    m_chart->setObjectName(QStringLiteral("pieChart"));
    m_chart->setFixedSize(ChartSize, ChartSize);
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

    const QList<DiskSpace::Volume> volumes = DiskSpace::volumes();
    for (const DiskSpace::Volume &volume : volumes) {
        const quint64 size = DiskSpace::gigabytes(volume.totalBytes);
        const quint64 free = DiskSpace::gigabytes(qMin(volume.freeBytes, volume.totalBytes));
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        m_table->setItem(row, DriveColumn, readOnlyItem(volume.mountPoint));
        m_table->setItem(row, PathColumn, readOnlyItem(volume.mountPoint));
        m_table->setItem(row, SizeColumn, gigabyteItem(size));
        m_table->setItem(row, UsedColumn, gigabyteItem(size - free));
        m_table->setItem(row, FreeColumn, gigabyteItem(free));
    }

    connect(m_table, &QTableWidget::currentItemChanged, this, &CHardInfo::setPieview);
    // With no volume at all the chart and its label stay empty.
    if (m_table->rowCount() > 0)
        setPieview(m_table->item(0, DriveColumn), nullptr);
}

CHardInfo::~CHardInfo() = default;

void CHardInfo::setPieview(QTableWidgetItem *current, QTableWidgetItem *)
{
    if (!current) {
        m_chart->clear();
        m_size->clear();
        return;
    }
    const int row = current->row();
    const quint64 size = m_table->item(row, SizeColumn)->data(Qt::UserRole).toULongLong();
    const quint64 used = m_table->item(row, UsedColumn)->data(Qt::UserRole).toULongLong();
    const quint64 free = m_table->item(row, FreeColumn)->data(Qt::UserRole).toULongLong();

    QPixmap chart(ChartSize, ChartSize);
    chart.fill(Qt::transparent);
    // A volume under 1 GB has a size of 0 whole gigabytes: no share of it can be drawn.
    if (size > 0) {
        QPainter painter(&chart);
        painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        const QRect pie(10, 10, 165, 165);
        const int usedSweep = sweep(used, size);
        painter.setBrush(QBrush(Qt::red, Qt::SolidPattern));
        painter.drawPie(pie, 0, usedSweep);
        painter.setBrush(QBrush(Qt::green, Qt::SolidPattern));
        painter.drawPie(pie, usedSweep, sweep(free, size));
    }
    m_chart->setPixmap(chart);
    m_size->setText(tr("Drive Size - %1 GB").arg(size));
}

#include "moc_chardinfo.cpp"
