/*
 * Turns storage records into editable rows and offers the steps for this as static functions, so
 * that another page can use them on its own model. fillRows visits the channels, readRows makes
 * one row per record, and the model takes the finished batch in one step. The edited values sit
 * beside an untouched copy of the record in each row, and nothing here writes to the database.
 * When the template or a row's schedule editor reports a change, initInfo reads the lists and rows
 * afresh.
 */
#include "cvideorecord.h"

#include "cgaldris.h"
#include "cvideorecordmodel.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "service/cdatalist.h"
#include "storagebychannel.h"
#include "storagepageframe.h"
#include "vrmodel.h"

#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

namespace {

constexpr std::initializer_list<int> ColumnWidths { 60, 120, 120, 120, 80, 67, 80, 67 };

} // namespace

CVideoRecord::CVideoRecord(const QString &cameraName, QWidget *parent)
    : QWidget(parent)
    , m_model(new CVRModel(
          { tr("Apply\nTemplate"), tr("Camera Name"), tr("Record on"), tr("Schedule"),
              tr("Pre-\nrecording"), tr("Second(s)"), tr("Post-\nrecording"), tr("Second(s)") },
          this))
    , m_cameraTable(new QTableView)
    , m_cameraName(cameraName)
    , m_delegate(new CVRDelegate(this))
    , m_templateTable(new QTableWidget(0, 8, this))
{
    m_templateTable->setHorizontalHeaderLabels(
        { QString(), QString(), tr("Record on"), tr("Schedule"), tr("Pre-\nrecording"),
            tr("Second(s)"), tr("Post-\nrecording"), tr("Second(s)") });
    m_templateTable->resizeColumnsToContents();
    StoragePageFrame::setUpTable(m_templateTable, ColumnWidths);
    m_templateTable->setFixedHeight(75);
    // Made here and not in the initialiser list: m_template is declared before m_templateTable, so
    // the table pointer would not be set yet when the row is appended to it.
    m_template = std::make_unique<CVideoRecordModel>(tr("Template->"), m_templateTable);
    connect(m_template.get(), &CVideoRecordModel::upSch, this, &CVideoRecord::initInfo);

    m_cameraTable->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_cameraTable->setModel(m_model);
    m_delegate->setScheduleList(scheduleList());
    connect(m_delegate, &CVRDelegate::showSchedule, this, &CVideoRecord::showSchedule);
    m_cameraTable->setItemDelegate(m_delegate);
    const StoragePageFrame::Buttons buttons
        = StoragePageFrame::layOut(this, tr("Video recording"), m_templateTable, m_cameraTable);

    fillRows(m_model, m_cameraName);
    // Every column gets its width here: sizing them to their contents first would only measure
    // every cell of every row for nothing.
    StoragePageFrame::setUpTable(m_cameraTable, ColumnWidths);

    connect(buttons.selectAll, &QPushButton::clicked, this, &CVideoRecord::SelectSAllItem);
    connect(buttons.clearAll, &QPushButton::clicked, this, &CVideoRecord::ClearSAllItem);
    connect(buttons.set, &QPushButton::clicked, this, &CVideoRecord::ApplySItem);
}

CVideoRecord::~CVideoRecord() = default;

CGaldris *CVideoRecord::lastScheduleEditor() const
{
    return m_lastEditor;
}

QStringList CVideoRecord::scheduleList()
{
    // "Edit" comes first whatever the database returns, so the list is never empty and a schedule
    // can be created even when none is stored.
    QStringList list { tr("Edit") };
    DT_SCHEDULES_INFO filter {};
    const auto schedules = DataAccess::schedules(DT_REQ_SCHEDULE_GET_ALL, &filter, 0);
    for (const DT_SCHEDULES_INFO &schedule : schedules) {
        const QString name = DtText::get(schedule.name);
        // Only the built-in name is translated, for display; code that looks the schedule up by
        // name must turn it back into DT_SCHEDULE_ALWAYS first.
        list << (name == QLatin1String(DT_SCHEDULE_ALWAYS) ? tr("ALWAYS") : name);
    }
    return list;
}

void CVideoRecord::fillRows(CVRModel *model, const QString &cameraName)
{
    Rows rows;
    // Without a name every channel is visited, so the storage is read in one go; a single camera
    // needs only its own channel's records.
    const StorageByChannel storage(cameraName.isEmpty() ? StorageByChannel::Read::AllAtOnce
                                                        : StorageByChannel::Read::PerChannel);
    // The lambda holds references to the locals rows and storage, so it must not be kept beyond
    // this call.
    StoragePageFrame::forEachChannel(
        cameraName, 0, [&rows, &storage](const QString &key, const QString &name) {
            readRows(rows, storage, key, name);
        });
    model->setItems(std::move(rows));
}

void CVideoRecord::addCamera(const QString &key, const QString &name)
{
    // The rows are collected first and then moved one by one to the end, which keeps the record
    // order: with 4 rows present, two records land at 4 and 5.
    Rows rows;
    readRows(rows, StorageByChannel(StorageByChannel::Read::PerChannel), key, name);
    for (auto &row : rows)
        m_model->insertItem(m_model->count(), std::move(row));
    m_model->refresh();
}

void CVideoRecord::readRows(
    Rows &rows, const StorageByChannel &storage, const QString &key, const QString &name)
{
    DT_STORAGE_INFO filter {};
    DtText::set(filter.channelGuid, key);
    // A channel with several records gives several rows of the same name, so a camera name does
    // not identify a row.
    storage.forEachRecord(filter, [&rows, &name](const DT_STORAGE_INFO &record) {
        auto row = std::make_unique<VR_Camera_Info>();
        row->apply = false;
        row->name = name;
        row->mode = record.recordMode;
        const QString schedule = DtText::get(record.schedule.name);
        row->schedule = schedule == QLatin1String(DT_SCHEDULE_ALWAYS) ? tr("ALWAYS") : schedule;
        // Any nonzero flag counts as on: a stored 2 becomes true here, while info below keeps the
        // 2.
        row->preRecord = record.preRecord != 0;
        row->preSeconds = record.preRecordSeconds;
        row->postRecord = record.postRecord != 0;
        row->postSeconds = record.postRecordSeconds;
        // The whole record is copied, so values this page does not show stay available, such as
        // the channelGuid that newScheduleEditor needs.
        row->info = record;
        rows.push_back(std::move(row));
    });
}

void CVideoRecord::setApplyFlags(CVRModel *model, bool on)
{
    // Writing through item() changes the row behind the model's back; without the refresh below
    // the view would go on showing the old boxes.
    for (int row = 0; row < model->count(); ++row)
        model->item(row)->apply = on;
    model->refresh();
}

void CVideoRecord::SelectSAllItem()
{
    setApplyFlags(m_model, true);
}

void CVideoRecord::ClearSAllItem()
{
    setApplyFlags(m_model, false);
}

void CVideoRecord::ApplySItem()
{
    applyTemplate(m_model, *m_template);
}

void CVideoRecord::applyTemplate(CVRModel *model, const CVideoRecordModel &row)
{
    // The template is read once before the loop, so all chosen rows get the same values. The
    // seconds arrive already limited: a field holding 300 gives 255.
    const int mode = row.mode();
    const QString schedule = row.schedule();
    const bool pre = row.preRecord();
    const int preSeconds = row.preSeconds();
    const bool post = row.postRecord();
    const int postSeconds = row.postSeconds();
    for (int index = 0; index < model->count(); ++index) {
        VR_Camera_Info *info = model->item(index);
        if (!info->apply)
            continue;
        // Only the edited fields change; info keeps the record as read, so the two can still be
        // compared.
        info->mode = mode;
        info->schedule = schedule;
        info->preRecord = pre;
        info->preSeconds = preSeconds;
        info->postRecord = post;
        info->postSeconds = postSeconds;
    }
    model->refresh();
}

CGaldris *CVideoRecord::newScheduleEditor(
    const CVRModel *model, const QString &camera, QWidget *page)
{
    const VR_Camera_Info *row = nullptr;
    // The search stops at the first match, so with repeated names the later rows are not
    // considered.
    for (int index = 0; index < model->count() && !row; ++index) {
        if (model->item(index)->name == camera)
            row = model->item(index);
    }
    if (!row)
        return nullptr;
    // The editor stays open beside the page, a child of it, until the user closes it.
    auto *editor = new CGaldris(false, page);
    // Modal but not run with exec(): the caller shows it and carries on, while the user cannot
    // edit the page behind it.
    editor->setModal(true);
    // Name, schedule and mode come from the row and include unsaved edits; the channel comes from
    // the record as read.
    editor->setInfo(row->name, row->schedule, DtText::get(row->info.channelGuid), row->mode);
    return editor;
}

void CVideoRecord::showSchedule(const QString &camera)
{
    CGaldris *editor = newScheduleEditor(m_model, camera, this);
    if (!editor)
        return;
    m_lastEditor = editor;
    connect(editor, &CGaldris::isChange, this, &CVideoRecord::initInfo);
    editor->show();
}

void CVideoRecord::initInfo()
{
    m_delegate->setScheduleList(scheduleList());
    m_template->initInfo();
    // The stored name is passed again, so a page opened for one camera still lists only that
    // camera after the reload.
    fillRows(m_model, m_cameraName);
}

#include "moc_cvideorecord.cpp"
