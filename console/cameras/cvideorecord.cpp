#include "cvideorecord.h"

#include "cdatalist.h"
#include "cgaldris.h"
#include "cvideorecordmodel.h"
#include "dtshared.h"
#include "dttextfield.h"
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
    m_template = std::make_unique<CVideoRecordModel>(tr("Template->"), m_templateTable);
    connect(m_template.get(), &CVideoRecordModel::upSch, this, &CVideoRecord::initInfo);

    m_cameraTable->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_cameraTable->setModel(m_model);
    m_delegate->setScheduleList(scheduleList());
    connect(m_delegate, &CVRDelegate::showSchedule, this, &CVideoRecord::showSchedule);
    m_cameraTable->setItemDelegate(m_delegate);
    const StoragePageFrame::Buttons buttons
        = StoragePageFrame::layOut(this, tr("Video recording"), m_templateTable, m_cameraTable);

    fillRows();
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
    QStringList list { tr("Edit") };
    DT_SCHEDULES_INFO filter {};
    const auto schedules = DataAccess::schedules(DT_REQ_SCHEDULE_GET_ALL, &filter, 0);
    for (const DT_SCHEDULES_INFO &schedule : schedules) {
        const QString name = DtText::get(schedule.name);
        list << (name == QLatin1String(DT_SCHEDULE_ALWAYS) ? tr("ALWAYS") : name);
    }
    return list;
}

void CVideoRecord::fillRows()
{
    StoragePageFrame::forEachChannel(m_cameraName, 0,
        [this](const QString &key, const QString &name) { appendRows(key, name); });
    // One reset after filling instead of one per row: every view sees the same rows.
    m_model->refresh();
}

void CVideoRecord::addCamera(const QString &key, const QString &name)
{
    appendRows(key, name);
    m_model->refresh();
}

void CVideoRecord::appendRows(const QString &key, const QString &name)
{
    DT_STORAGE_INFO filter {};
    DtText::set(filter.channelGuid, key);
    const auto records = DataAccess::storage(DT_REQ_STORAGE_GET, &filter, 1);
    for (const DT_STORAGE_INFO &record : records) {
        auto row = std::make_unique<VR_Camera_Info>();
        row->apply = false;
        row->name = name;
        row->mode = record.recordMode;
        const QString schedule = DtText::get(record.schedule.name);
        row->schedule = schedule == QLatin1String(DT_SCHEDULE_ALWAYS) ? tr("ALWAYS") : schedule;
        row->preRecord = record.preRecord != 0;
        row->preSeconds = record.preRecordSeconds;
        row->postRecord = record.postRecord != 0;
        row->postSeconds = record.postRecordSeconds;
        row->info = record;
        m_model->insertItem(m_model->count(), std::move(row));
    }
}

void CVideoRecord::setApplyFlags(bool on)
{
    for (int row = 0; row < m_model->count(); ++row)
        m_model->item(row)->apply = on;
    m_model->refresh();
}

void CVideoRecord::SelectSAllItem()
{
    setApplyFlags(true);
}

void CVideoRecord::ClearSAllItem()
{
    setApplyFlags(false);
}

void CVideoRecord::ApplySItem()
{
    const int mode = m_template->mode();
    const QString schedule = m_template->schedule();
    const bool pre = m_template->preRecord();
    const int preSeconds = m_template->preSeconds();
    const bool post = m_template->postRecord();
    const int postSeconds = m_template->postSeconds();
    for (int row = 0; row < m_model->count(); ++row) {
        VR_Camera_Info *info = m_model->item(row);
        if (!info->apply)
            continue;
        info->mode = mode;
        info->schedule = schedule;
        info->preRecord = pre;
        info->preSeconds = preSeconds;
        info->postRecord = post;
        info->postSeconds = postSeconds;
    }
    m_model->refresh();
}

void CVideoRecord::showSchedule(const QString &camera)
{
    const VR_Camera_Info *row = nullptr;
    for (int index = 0; index < m_model->count() && !row; ++index) {
        if (m_model->item(index)->name == camera)
            row = m_model->item(index);
    }
    if (!row)
        return;
    // The editor stays open beside the page, a child of it, until the user closes it.
    auto *editor = new CGaldris(false, this);
    m_lastEditor = editor;
    connect(editor, &CGaldris::isChange, this, &CVideoRecord::initInfo);
    editor->setModal(true);
    editor->setInfo(row->name, row->schedule, DtText::get(row->info.channelGuid), row->mode);
    editor->show();
}

void CVideoRecord::initInfo()
{
    m_delegate->setScheduleList(scheduleList());
    m_template->initInfo();
    m_model->removeAllItems();
    fillRows();
}

#include "moc_cvideorecord.cpp"
