#include "crecordandarchive.h"

#include "cdatalist.h"
#include "dttextfield.h"
#include "orvanepaths.h"
#include "qeditbox.h"
#include "qpatheditbutton.h"
#include "ramodel.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int RowHeight = 21;
constexpr int ColumnWidths[] = { 60, 80, 160, 160, 160, 100 };

void setColumnWidths(QHeaderView *header)
{
    for (int column = 0; column < int(std::size(ColumnWidths)); ++column)
        header->resizeSection(column, ColumnWidths[column]);
}

} // namespace

CRecordAndArchiveModel::CRecordAndArchiveModel(const QString &name, QTableWidget *table)
    : m_name(name)
    , m_recordPath(new QPathEditButton(QString()))
    , m_archivePath(new QPathEditButton(QString()))
    , m_stream(new QComboBox)
    , m_retention(new QEditBox)
{
    const int row = table->rowCount();
    table->setRowCount(row + 1);
    table->setRowHeight(row, RowHeight);
    const QString captions[] = { QString(), m_name };
    for (int column = 0; column < 2; ++column) {
        auto *item = new QTableWidgetItem(captions[column]);
        item->setFlags(Qt::ItemIsEnabled);
        table->setItem(row, column, item);
    }
    m_stream->addItems({ tr("Main stream"), tr("Sub stream"), tr("Third stream") });
    m_stream->setStyleSheet(QStringLiteral("QComboBox{border-radius:0;}"));
    m_stream->setCurrentIndex(0);
    table->setCellWidget(row, 2, m_recordPath);
    table->setCellWidget(row, 3, m_archivePath);
    table->setCellWidget(row, 4, m_stream);
    table->setCellWidget(row, 5, m_retention);

    // Setting a path tries it: the default folders are created below the data root.
    m_recordPath->setText(Orvane::defaultRecordPath());
    m_archivePath->setText(Orvane::defaultArchivePath());
    m_retention->setText(QStringLiteral("7200"));
}

CRecordAndArchiveModel::~CRecordAndArchiveModel() = default;

CRecordAndArchive::CRecordAndArchive(const QString &cameraName, QWidget *parent)
    : QWidget(parent)
    , m_model(new CRAModel({ tr("Apply\nTemplate"), tr("Camera"), tr("Recording Path"),
                               tr("Archiving Path"), tr("Recording stream"), tr("Retention Time") },
          this))
    , m_cameraTable(new QTableView)
    , m_templateTable(new QTableWidget(0, 6, this))
    , m_delegate(new CRADelegate(this))
{
    auto *group = new QGroupBox(tr("Recording"));
    auto *pageLayout = new QHBoxLayout(this);
    pageLayout->setContentsMargins(0, 10, 10, 10);
    pageLayout->addWidget(group);

    m_templateTable->setHorizontalHeaderLabels({ QString(), QString(), tr("Recording Path"),
        tr("Archiving Path"), tr("Recording stream"), tr("Retention Time") });
    m_templateTable->setMaximumHeight(75);
    m_templateTable->verticalHeader()->hide();
    m_templateTable->horizontalHeader()->setStretchLastSection(true);
    m_templateTable->verticalHeader()->setDefaultSectionSize(RowHeight);
    setColumnWidths(m_templateTable->horizontalHeader());
    m_template = std::make_unique<CRecordAndArchiveModel>(tr("Template->"), m_templateTable);

    m_cameraTable->verticalHeader()->hide();
    m_cameraTable->horizontalHeader()->setStretchLastSection(true);
    m_cameraTable->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_cameraTable->verticalHeader()->setDefaultSectionSize(RowHeight);
    m_cameraTable->setModel(m_model);
    m_cameraTable->setItemDelegate(m_delegate);

    auto *selectAll = new QPushButton(tr("Select All"));
    auto *clearAll = new QPushButton(tr("Clear All"));
    auto *set = new QPushButton(tr("Set"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(selectAll);
    buttons->addWidget(clearAll);
    buttons->addStretch(10);
    buttons->addWidget(new QLabel(tr("Set all template values on selected cameras:")));
    buttons->addWidget(set);

    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(new QLabel(tr("Template")));
    groupLayout->addWidget(m_templateTable);
    groupLayout->addWidget(m_cameraTable);
    groupLayout->addLayout(buttons);

    // The layer ignores the count of a "get all" read.
    DT_CHANNEL_PARAM filter {};
    {
        const auto channels = DataAccess::channels(DT_REQ_DEVICE_GET_ALL, &filter, 1);
        for (const DT_CHANNEL_PARAM &channel : channels) {
            const QString name = DtText::get(channel.name);
            if (!cameraName.isEmpty() && name != cameraName)
                continue;
            appendRows(DtText::get(channel.key), name);
            if (!cameraName.isEmpty())
                break;
        }
    }
    // One reset after filling instead of one per row: every view sees the same rows.
    m_model->refresh();
    // Every column gets its width here: sizing them to their contents first would only measure
    // every cell of every row for nothing.
    setColumnWidths(m_cameraTable->horizontalHeader());

    connect(selectAll, &QPushButton::clicked, this, &CRecordAndArchive::SelectSAllItem);
    connect(clearAll, &QPushButton::clicked, this, &CRecordAndArchive::ClearSAllItem);
    connect(set, &QPushButton::clicked, this, &CRecordAndArchive::ApplySItem);
}

CRecordAndArchive::~CRecordAndArchive() = default;

void CRecordAndArchive::addCamera(const QString &key, const QString &name)
{
    appendRows(key, name);
    m_model->refresh();
}

void CRecordAndArchive::appendRows(const QString &key, const QString &name)
{
    DT_STORAGE_INFO filter {};
    DtText::set(filter.channelGuid, key);
    const auto records = DataAccess::storage(DT_REQ_STORAGE_GET, &filter, 1);
    for (const DT_STORAGE_INFO &record : records) {
        auto row = std::make_unique<RA_Camera_Info>();
        row->checked = false;
        row->name = name;
        row->recPath = DtText::get(record.recordPath);
        row->arcPath = DtText::get(record.archivePath);
        row->stream = record.recordStream;
        row->retention = record.retentionMinutes;
        row->info = record;
        m_model->insertItem(m_model->count(), std::move(row));
    }
}

void CRecordAndArchive::setApplyFlags(bool on)
{
    for (int row = 0; row < m_model->count(); ++row)
        m_model->item(row)->checked = on;
    m_model->refresh();
}

void CRecordAndArchive::SelectSAllItem()
{
    setApplyFlags(true);
}

void CRecordAndArchive::ClearSAllItem()
{
    setApplyFlags(false);
}

void CRecordAndArchive::ApplySItem()
{
    bool anyChecked = false;
    for (int row = 0; row < m_model->count() && !anyChecked; ++row)
        anyChecked = m_model->item(row)->checked;
    if (!anyChecked)
        return;

    // Each refused path is reported once, not once per row.
    const QString recordPath = m_template->recordPathEditor()->text();
    const QString archivePath = m_template->archivePathEditor()->text();
    const bool recordPathFits = CRAModel::pathAccepted(this, recordPath);
    const bool archivePathFits = CRAModel::pathAccepted(this, archivePath);
    int retention = 0;
    const bool retentionFits
        = CRAModel::retentionAccepted(m_template->retentionEditor()->text(), &retention);
    const int stream = m_template->streamEditor()->currentIndex();

    for (int row = 0; row < m_model->count(); ++row) {
        RA_Camera_Info *info = m_model->item(row);
        if (!info->checked)
            continue;
        if (recordPathFits)
            info->recPath = recordPath;
        if (archivePathFits)
            info->arcPath = archivePath;
        info->stream = stream;
        if (retentionFits)
            info->retention = retention;
    }
    m_model->refresh();
}

#include "moc_crecordandarchive.cpp"
