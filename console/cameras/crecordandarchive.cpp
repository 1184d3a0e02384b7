/*
 * Fills a table of storage records for editing in place and copies the values of a one-row
 * template table into the marked rows. The constructor builds the template row, loads the model
 * through appendRows, refreshes it once and then connects the buttons. The buttons lead to
 * setApplyFlags and applyTemplate, which write to the model's rows directly and then refresh it.
 * These helpers are static and take the model as an argument, so another page can run them on its
 * own model.
 */
#include "crecordandarchive.h"

#include "core/qeditbox.h"
#include "core/qpatheditbutton.h"
#include "dttextfield.h"
#include "orvanepaths.h"
#include "ramodel.h"
#include "service/cdatalist.h"
#include "storagebychannel.h"
#include "storagepageframe.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

namespace {

// One width per column, in the order of the six headers. Both tables use the list, so a new column
// needs an entry here and a header in both.
constexpr std::initializer_list<int> ColumnWidths { 60, 80, 160, 160, 160, 100 };

} // namespace

// The widget has no parent, so its owner must delete it. The table owns the editors behind the
// kept pointers, which therefore hold only as long as the table and this row do.
CRecordAndArchiveModel::CRecordAndArchiveModel(const QString &name, QTableWidget *table)
    : m_name(name)
    , m_editors(appendRow(table, name))
{
}

CRecordAndArchiveModel::Editors CRecordAndArchiveModel::appendRow(
    QTableWidget *table, const QString &name)
{
    const Editors editors { new QPathEditButton(QString()), new QPathEditButton(QString()),
        new QComboBox, new QEditBox };
    const int row = table->rowCount();
    table->setRowCount(row + 1);
    table->setRowHeight(row, 21);
    const QString captions[] = { QString(), name };
    for (int column = 0; column < 2; ++column) {
        auto *item = new QTableWidgetItem(captions[column]);
        item->setFlags(Qt::ItemIsEnabled);
        table->setItem(row, column, item);
    }
    // The order is part of the data: applyTemplate stores the index as the stream number, so "Sub
    // stream" is written as 1.
    editors.stream->addItems({ tr("Main stream"), tr("Sub stream"), tr("Third stream") });
    editors.stream->setStyleSheet(QStringLiteral("QComboBox{border-radius:0;}"));
    editors.stream->setCurrentIndex(0);
    table->setCellWidget(row, 2, editors.recordPath);
    table->setCellWidget(row, 3, editors.archivePath);
    table->setCellWidget(row, 4, editors.stream);
    table->setCellWidget(row, 5, editors.retention);

    // Setting a path tries it: the default folders are created below the data root.
    editors.recordPath->setText(Orvane::defaultRecordPath());
    editors.archivePath->setText(Orvane::defaultArchivePath());
    // 7200 minutes are 120 hours, or five days.
    editors.retention->setText(QStringLiteral("7200"));
    return editors;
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
    // The template row is built here and not in the initialiser list: m_template is declared
    // before m_templateTable, which would not be set yet.
    m_template = std::make_unique<CRecordAndArchiveModel>(tr("Template->"), m_templateTable);

    m_cameraTable->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_cameraTable->setModel(m_model);
    m_cameraTable->setItemDelegate(m_delegate);
    const StoragePageFrame::Buttons buttons
        = StoragePageFrame::layOut(this, tr("Recording"), m_templateTable, m_cameraTable);

    // The layer ignores the count of a "get all" read.
    const StorageByChannel storage(cameraName.isEmpty() ? StorageByChannel::Read::AllAtOnce
                                                        : StorageByChannel::Read::PerChannel);
    StoragePageFrame::forEachChannel(
        cameraName, 1, [this, &storage](const QString &key, const QString &name) {
            appendRows(m_model, storage, key, name);
        });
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

// Nothing here looks for rows already listed, so a second call for the same channel appends its
// records again.
void CRecordAndArchive::addCamera(const QString &key, const QString &name)
{
    appendRows(m_model, StorageByChannel(StorageByChannel::Read::PerChannel), key, name);
    m_model->refresh();
}

void CRecordAndArchive::appendRows(
    CRAModel *model, const StorageByChannel &storage, const QString &key, const QString &name)
{
    // Everything but the channel stays zero in the filter.
    DT_STORAGE_INFO filter {};
    DtText::set(filter.channelGuid, key);
    storage.forEachRecord(filter, [model, &name](const DT_STORAGE_INFO &record) {
        auto row = std::make_unique<RA_Camera_Info>();
        row->checked = false;
        row->name = name;
        row->recPath = DtText::get(record.recordPath);
        row->arcPath = DtText::get(record.archivePath);
        row->stream = record.recordStream;
        row->retention = record.retentionMinutes;
        // applyTemplate changes the fields above and leaves this copy as it was read, so the two
        // can be compared.
        row->info = record;
        model->insertItem(model->count(), std::move(row));
    });
}

void CRecordAndArchive::setApplyFlags(CRAModel *model, bool on)
{
    for (int row = 0; row < model->count(); ++row)
        model->item(row)->checked = on;
    model->refresh();
}

void CRecordAndArchive::SelectSAllItem()
{
    setApplyFlags(m_model, true);
}

void CRecordAndArchive::ClearSAllItem()
{
    setApplyFlags(m_model, false);
}

void CRecordAndArchive::ApplySItem()
{
    applyTemplate(this, m_model, m_template->editors());
}

void CRecordAndArchive::applyTemplate(
    QWidget *parent, CRAModel *model, const CRecordAndArchiveModel::Editors &source)
{
    // The search stops at the first marked row. With none marked the method returns before the
    // path checks, so no warning appears for a template that would not be used.
    bool anyChecked = false;
    for (int row = 0; row < model->count() && !anyChecked; ++row)
        anyChecked = model->item(row)->checked;
    if (!anyChecked)
        return;

    // An empty template path means its default folder could not be made: copying it would wipe
    // the rows' folders. Each refused path is reported once, not once per row.
    const QString recordPath = source.recordPath->text();
    const QString archivePath = source.archivePath->text();
    // An empty path stops at the first test and does not reach pathAccepted, so it raises no
    // warning.
    const bool recordPathFits = !recordPath.isEmpty() && CRAModel::pathAccepted(parent, recordPath);
    const bool archivePathFits
        = !archivePath.isEmpty() && CRAModel::pathAccepted(parent, archivePath);
    int retention = 0;
    const bool retentionFits = CRAModel::retentionAccepted(source.retention->text(), &retention);
    const int stream = source.stream->currentIndex();

    for (int row = 0; row < model->count(); ++row) {
        RA_Camera_Info *info = model->item(row);
        if (!info->checked)
            continue;
        // Each value is judged on its own. With a refused archiving path, stream 1 and retention
        // 1440, a marked row takes the recording path, stream 1 and 1440 and keeps its own
        // archiving path.
        if (recordPathFits)
            info->recPath = recordPath;
        if (archivePathFits)
            info->arcPath = archivePath;
        info->stream = stream;
        if (retentionFits)
            info->retention = retention;
    }
    model->refresh();
}

#include "moc_crecordandarchive.cpp"
