#include "crecordandarchive.h"

#include "cdatalist.h"
#include "dttextfield.h"
#include "orvanepaths.h"
#include "qeditbox.h"
#include "qpatheditbutton.h"
#include "ramodel.h"
#include "storagepageframe.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

namespace {

constexpr std::initializer_list<int> ColumnWidths { 60, 80, 160, 160, 160, 100 };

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
    table->setRowHeight(row, 21);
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
    m_templateTable->setHorizontalHeaderLabels({ QString(), QString(), tr("Recording Path"),
        tr("Archiving Path"), tr("Recording stream"), tr("Retention Time") });
    m_templateTable->setMaximumHeight(75);
    StoragePageFrame::setUpTable(m_templateTable, ColumnWidths);
    m_template = std::make_unique<CRecordAndArchiveModel>(tr("Template->"), m_templateTable);

    m_cameraTable->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_cameraTable->setModel(m_model);
    m_cameraTable->setItemDelegate(m_delegate);
    const StoragePageFrame::Buttons buttons
        = StoragePageFrame::layOut(this, tr("Recording"), m_templateTable, m_cameraTable);

    // The layer ignores the count of a "get all" read.
    StoragePageFrame::forEachChannel(
        cameraName, 1, [this](const QString &key, const QString &name) { appendRows(key, name); });
    // One reset after filling instead of one per row: every view sees the same rows.
    m_model->refresh();
    // Every column gets its width here: sizing them to their contents first would only measure
    // every cell of every row for nothing.
    StoragePageFrame::setUpTable(m_cameraTable, ColumnWidths);

    connect(buttons.selectAll, &QPushButton::clicked, this, &CRecordAndArchive::SelectSAllItem);
    connect(buttons.clearAll, &QPushButton::clicked, this, &CRecordAndArchive::ClearSAllItem);
    connect(buttons.set, &QPushButton::clicked, this, &CRecordAndArchive::ApplySItem);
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
