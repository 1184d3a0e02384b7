/*
 * Reads channels, storage records and archiving times into two tables, collects the edits in
 * memory and writes them back on request. showInfo and initInfo lead to loadCameras, which ends in
 * loadArchives, so a reload replaces the contents of both tables. An edit passes through
 * markChanged, which raises m_changed and m_ask and shows the bar. A Yes from the bar (saveConfig)
 * and leaving the page both end in saveInfo, which runs saveStorage, then replaceArchives, then
 * reloads. The drive table and its chart stand apart: the constructor fills them once and saving
 * does not touch them.
 */
#include "ccamerastorageinfo.h"

#include "callstorageset.h"
#include "cameramodel.h"
#include "cdriveusage.h"
#include "cgaldris.h"
#include "core/cmessagebox.h"
#include "core/crecordingserver.h"
#include "core/csavetip.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "service/cdatalist.h"
#include "service/cdeviceoperation.h"
#include "storagebychannel.h"
#include "storagepageframe.h"
#include "storagerecordedit.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTime>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int RowHeight = 21;
// Serves both as the display format of the time editor and as the parse format in addArchive,
// which reads the editor's text back; the two uses have to agree.
const QString TimeFormat = QStringLiteral("hh:mm:ss");

// The page becomes the label's parent and so its owner. The text format is set explicitly, so the
// markup does not depend on Qt's detection of rich text.
QLabel *sectionTitle(const QString &markup, Qt::Alignment alignment, QWidget *page)
{
    auto *title = new QLabel(page);
    title->setTextFormat(Qt::RichText);
    title->setText(markup);
    title->setFixedHeight(60);
    title->setContentsMargins(30, 0, 30, 0);
    title->setWordWrap(true);
    title->setAlignment(alignment);
    return title;
}

// "7:5:0" as "07:05:00": every part between the colons at least two digits, empty parts kept.
QString paddedTime(const QString &text)
{
    QStringList parts = text.split(QLatin1Char(':'));
    // rightJustified pads but does not cut, so a part of two or more characters stays as it is. An
    // empty text splits into one empty part and comes out as "00".
    for (QString &part : parts)
        part = part.rightJustified(2, QLatin1Char('0'));
    return parts.join(QLatin1Char(':'));
}

void logArchives(const char *action, const DT_ARCHIVE_INFO *records, int count)
{
    for (int i = 0; i < count; ++i)
        qDebug().noquote() << action << DtText::get(records[i].key) << DtText::get(records[i].time);
}

} // namespace

// Builds the widgets, connects them, then loads the schedule choices and the drives. The camera
// and archive tables stay empty until showInfo or another load call, because the channel to show
// is not known yet.
CCameraStorageInfo::CCameraStorageInfo(QWidget *parent)
    : QWidget(parent)
    , m_saveTip(new CSaveTip)
    , m_cameraTable(new QTableView(this))
    , m_model(new CCameraModel({ tr("Camera Name"), tr("Record On"), tr("Schedule"),
          tr("Retention Time"), tr("Recording Path"), tr("Archiving Path") }))
    , m_delegate(new CCameraDelegate)
    , m_driveTable(new QTableWidget(this))
    , m_archiveTable(new QTableWidget(0, 1, this))
    , m_pie(new QLabel)
    , m_timeEdit(new QTimeEdit(QTime::currentTime(), this))
    , m_add(new QPushButton(tr("Add"), this))
    , m_delete(new QPushButton(tr("Delete"), this))
{
    setObjectName(QStringLiteral("CCameraStorageInfo"));
    // The model and the delegate live as long as the page; the view does not own them.
    m_model->setParent(this);
    m_delegate->setParent(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->setSpacing(0);
    layout->addWidget(m_saveTip);
    layout->addWidget(
        sectionTitle(tr("<p style=\"font-size: 18px;  font-weight:bold; color:black;\">"
                        "\t\t\t\t\t\t\t\t<br>Camera Summary:<br></p>"),
            Qt::AlignTop, this));

    m_cameraTable->setObjectName(QStringLiteral("cameraTable"));
    m_cameraTable->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_cameraTable->setModel(m_model);
    m_cameraTable->setItemDelegate(m_delegate);
    StoragePageFrame::setUpTable(m_cameraTable, { 100, 115, 115, 115, 145, 145 });
    layout->addWidget(m_cameraTable);

    layout->addWidget(
        sectionTitle(tr("<p style=\"font-size: 18px; font-weight:bold; color:black;\">"
                        "\t\t\t\t\t\t\t\t<br>Storage Usage Summary:<br></p>"),
            Qt::AlignBottom, this));

    auto *lower = new QHBoxLayout;
    lower->setContentsMargins(0, 0, 0, 0);
    lower->setSpacing(0);
    m_driveTable->setObjectName(QStringLiteral("driveTable"));
    CDriveUsage::setupTable(m_driveTable, CDriveUsage::SummaryColumnWidth);
    m_driveTable->setMaximumHeight(CDriveUsage::SummaryTableMaxHeight);
    lower->addWidget(m_driveTable);
    lower->addLayout(CDriveUsage::summaryLegend(this));
    m_pie->setObjectName(QStringLiteral("pieLabel"));
    m_pie->setPixmap(CDriveUsage::blankChart(CDriveUsage::SummaryChart));
    lower->addWidget(m_pie);

    auto *archives = new QVBoxLayout;
    archives->setContentsMargins(0, 0, 0, 0);
    m_archiveTable->setObjectName(QStringLiteral("archiveTable"));
    m_archiveTable->setHorizontalHeaderLabels({ tr("Archiving Times") });
    // 100 pixels cut the header "Archiving Times" in the console's font; the column fits it.
    m_archiveTable->setMaximumWidth(125);
    m_archiveTable->setMaximumHeight(80);
    m_archiveTable->verticalHeader()->hide();
    m_archiveTable->horizontalHeader()->setStretchLastSection(true);
    archives->addWidget(m_archiveTable);
    m_timeEdit->setDisplayFormat(TimeFormat);
    m_timeEdit->setMaximumWidth(125);
    archives->addWidget(m_timeEdit);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(10);
    // No width cap: the buttons take their text's width, "Hinzufügen" in German as well.
    buttons->addWidget(m_add);
    buttons->addWidget(m_delete);
    archives->addLayout(buttons);
    lower->addLayout(archives);
    layout->addLayout(lower);

    connect(m_saveTip, &CSaveTip::saveCfg, this, &CCameraStorageInfo::saveConfig);
    connect(
        m_cameraTable, &QTableView::doubleClicked, this, &CCameraStorageInfo::showPropertiesSet);
    connect(m_model, &CCameraModel::textChanged, this, &CCameraStorageInfo::dataIsChange);
    connect(m_model,
        qOverload<const QString &, const QString &, const QString &, int>(
            &CCameraModel::showSchedule),
        this, &CCameraStorageInfo::showSchedule);
    // A schedule request takes two hops: the delegate calls the model's one-argument overload, and
    // the page listens to the four-argument one, which also carries the camera, the channel key
    // and the record mode that the schedule editor needs.
    connect(m_delegate, &CCameraDelegate::showSchedule, m_model,
        qOverload<const QString &>(&CCameraModel::showSchedule));
    connect(m_driveTable, &QTableWidget::currentItemChanged, this, &CCameraStorageInfo::setPieview);
    connect(m_add, &QPushButton::clicked, this, &CCameraStorageInfo::addArchive);
    connect(m_delete, &QPushButton::clicked, this, &CCameraStorageInfo::delArchive);

    m_delegate->initInfo();
    loadDrives();
}

// The bar and the pie label are children of the page once the layout holds them.
CCameraStorageInfo::~CCameraStorageInfo() = default;

// The name is kept because initInfo takes no argument: it also runs as the slot of the schedule
// editor's isChange signal and must then reload the same selection.
void CCameraStorageInfo::showInfo(const QString &name)
{
    m_channelName = name;
    initInfo();
}

// Reloads from the database, so edits not yet saved are replaced by the stored values. The bar's
// No answer relies on this.
void CCameraStorageInfo::initInfo()
{
    // The schedule combo offers "Edit", then every stored schedule.
    m_delegate->initInfo();
    loadCameras(m_channelName);
}

void CCameraStorageInfo::loadCameras(const QString &channelName)
{
    // initInfo and saveInfo pass m_channelName itself, so this can be a self-assignment, which
    // QString handles; channelName stays valid below.
    m_channelName = channelName;
    // The view is told about the empty model first, so it holds no indexes to removed rows while
    // the new ones are collected.
    m_model->removeAllItems();
    m_model->refresh();

    const QString always = tr("ALWAYS");
    DT_CHANNEL_PARAM filter {};
    const auto channels = DataAccess::channels(DT_REQ_DEVICE_GET_ALL, &filter, 0);
    // With no name, the storage records of all channels are needed, so they are read in one go;
    // for a single camera a read for that channel is enough.
    const StorageByChannel storage(channelName.isEmpty() ? StorageByChannel::Read::AllAtOnce
                                                         : StorageByChannel::Read::PerChannel);
    for (const DT_CHANNEL_PARAM &channel : channels) {
        const QString name = DtText::get(channel.name);
        if (!channelName.isEmpty() && name != channelName)
            continue;
        m_allCameras = channelName.isEmpty();

        DT_STORAGE_INFO storageFilter {};
        // The size comes from the destination, so channel.key must be at least as large as
        // channelGuid.
        std::memcpy(storageFilter.channelGuid, channel.key, sizeof storageFilter.channelGuid);
        // One row is made per storage record, not per channel: a channel without a record gets no
        // row. The captured references are valid because the callback runs inside this loop pass.
        storage.forEachRecord(storageFilter, [this, &name, &always](const DT_STORAGE_INFO &record) {
            auto row = std::make_unique<CM_Camera_Info>();
            row->name = name;
            row->mode = record.recordMode;
            const QString schedule = DtText::get(record.schedule.name);
            // The stored schedule name is a fixed constant, while the row shows the translated
            // word. saveStorage hands the same translation to updateSchedule, so the two places
            // must use the same text.
            row->schedule = schedule == QLatin1String(DT_SCHEDULE_ALWAYS) ? always : schedule;
            row->retention = record.retentionMinutes;
            row->recPath = DtText::get(record.recordPath);
            row->arcPath = DtText::get(record.archivePath);
            row->info = record;
            m_model->insertItem(m_model->count(), std::move(row));
        });
        // Only the first channel with the wanted name is shown, even if another one shares it.
        if (!channelName.isEmpty())
            break;
    }
    // One reset after filling instead of one per row: the view reads the rows once.
    m_model->refresh();
    loadArchives();
}

void CCameraStorageInfo::loadArchives()
{
    m_archiveTable->setRowCount(0);
    DT_ARCHIVE_INFO filter {};
    const auto archives = DataAccess::archives(DT_REQ_ARCHIVE_GET_ALL, &filter, 0);
    for (const DT_ARCHIVE_INFO &archive : archives)
        appendArchiveRow(DtText::get(archive.time));
}

// The item lacks the editable flag, so a time changes only by deleting and adding, which keeps it
// under the checks in addArchive. This method itself checks neither count nor distance, and stored
// times are listed as they come.
void CCameraStorageInfo::appendArchiveRow(const QString &time)
{
    const int row = m_archiveTable->rowCount();
    m_archiveTable->insertRow(row);
    m_archiveTable->setRowHeight(row, RowHeight);
    auto *item = new QTableWidgetItem(time);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    m_archiveTable->setItem(row, 0, item);
}

// Draws the first drive's chart by a direct call instead of waiting for a selection. Without
// drives, the blank chart from the constructor stays.
void CCameraStorageInfo::loadDrives()
{
    if (CDriveUsage::fillTable(m_driveTable) > 0)
        setPieview(m_driveTable->item(0, 1), m_driveTable->item(0, 0));
}

// The current item is null when the table loses its selection; the last chart then remains.
void CCameraStorageInfo::setPieview(QTableWidgetItem *current, QTableWidgetItem *)
{
    if (current)
        m_pie->setPixmap(
            CDriveUsage::pieChart(CDriveUsage::figures(current), CDriveUsage::SummaryChart));
}

// When all cameras are listed, the dialog gets an empty name instead of the clicked camera's. The
// inner block destroys the dialog before the reload, and the reload happens however the dialog was
// closed.
void CCameraStorageInfo::showPropertiesSet(const QModelIndex &index)
{
    const QString camera
        = m_allCameras ? QString() : m_model->data(m_model->index(index.row(), 0)).toString();
    {
        CAllStorageSet dialog(camera, this);
        dialog.exec();
    }
    initInfo();
}

// show() returns at once, so the editor must outlive this call and is held in m_galdris. It also
// has the page as parent, which causes no double deletion: the member is destroyed before the
// QWidget base deletes its children, and a deleted child removes itself from its parent.
void CCameraStorageInfo::showSchedule(const QString &cameraName, const QString &scheduleName,
    const QString &channelKey, int recordMode)
{
    m_galdris = std::make_unique<CGaldris>(false, this);
    connect(m_galdris.get(), &CGaldris::isChange, this, &CCameraStorageInfo::initInfo);
    m_galdris->setModal(true);
    m_galdris->setInfo(cameraName, scheduleName, channelKey, recordMode);
    m_galdris->show();
}

// m_changed tells saveInfo that there is something to write, m_ask that the user has to confirm it
// first. They are separate because a Yes on the bar clears only the question.
void CCameraStorageInfo::markChanged()
{
    m_changed = true;
    m_ask = true;
    m_saveTip->showTip();
}

void CCameraStorageInfo::dataIsChange()
{
    markChanged();
}

void CCameraStorageInfo::addArchive()
{
    // The limit is checked before the question, so a full list of five is refused without asking
    // for confirmation.
    if (m_archiveTable->rowCount() >= MaxArchiveTimes) {
        CMessageBox::warning(this, tr("You can only set maximum 5!"));
        return;
    }
    if (!CMessageBox::warning(this,
            tr("This operation will consume a lot of computer resources, please exercise caution"),
            { QString(), tr("Yes"), tr("No") }))
        return;
    markChanged();

    const QTime wanted = QTime::fromString(m_timeEdit->text(), TimeFormat);
    for (int row = 0; row < m_archiveTable->rowCount(); ++row) {
        const QTableWidgetItem *item = m_archiveTable->item(row, 0);
        const QTime existing = QTime::fromString(item ? item->text() : QString(), TimeFormat);
        // The difference is signed and taken within one day, so both directions are tested. With
        // 08:00:00 in the list, 10:59:59 is 10,799,000 ms away and refused, while 11:00:00 is
        // exactly 10,800,000 ms away and accepted. A listed text that does not parse gives 0 and
        // therefore also refuses the new time.
        const int apart = existing.msecsTo(wanted);
        if (apart > -MinArchiveIntervalMs && apart < MinArchiveIntervalMs) {
            CMessageBox::information(
                this, tr("The minimum interval of 3 hours"), { QString(), tr("Ok"), QString() });
            return;
        }
    }
    appendArchiveRow(m_timeEdit->text());
}

// Removes the row from the table only; the stored time goes when replaceArchives runs. Without a
// current item no row is removed.
void CCameraStorageInfo::delArchive()
{
    markChanged();
    if (QTableWidgetItem *item = m_archiveTable->currentItem())
        m_archiveTable->removeRow(item->row());
}

// Yes saves without a further question; No throws the edits away by reloading.
void CCameraStorageInfo::saveConfig(bool yes)
{
    if (yes) {
        if (m_ask) {
            // An open cell editor loses the focus and hands its value to the row.
            m_cameraTable->setEnabled(false);
            m_cameraTable->setEnabled(true);
            // Cleared only after the table is enabled again, because a value handed over by the
            // closing editor can come back through dataIsChange and raise the flag. With it down,
            // saveInfo does not ask a second time.
            m_ask = false;
        }
        saveInfo(true);
    } else {
        initInfo();
    }
    m_changed = false;
}

void CCameraStorageInfo::saveInfo(bool)
{
    m_saveTip->hide();
    if (!m_changed)
        return;
    // Cleared before the question, so a No is final: the next call finds nothing to save and
    // returns without asking again.
    m_changed = false;
    if (m_ask
        && !CMessageBox::information(this,
            tr("You have made changes to the configuration. Save the changes to apply them to "
               "the system?"),
            { QString(), tr("Yes"), tr("No") }))
        return;

    CDeviceOperation operation;
    const int storageResult = saveStorage(operation);
    int addResult = DT_OP_OK;
    int deleteResult = DT_OP_OK;
    replaceArchives(operation, addResult, deleteResult);
    // Runs after failed writes as well, so the tables show what the database really holds.
    loadCameras(m_channelName);

    // The two failure kinds are checked independently, so one save can report both. If storage and
    // add fail in the database, the message reads "Database error, modify storage ,add Archive
    // failure!"; the delete is absent because it was not attempted.
    const int results[] = { storageResult, deleteResult, addResult };
    if (std::find(std::begin(results), std::end(results), DT_OP_DATABASE_FAILED)
        != std::end(results)) {
        QString text = tr("Database error, ");
        if (storageResult == DT_OP_DATABASE_FAILED)
            text += tr("modify storage ");
        if (deleteResult == DT_OP_DATABASE_FAILED)
            text += tr(",delete Archive ");
        if (addResult == DT_OP_DATABASE_FAILED)
            text += tr(",add Archive ");
        text += tr("failure!");
        CMessageBox::information(this, text);
    }
    if (std::find(std::begin(results), std::end(results), DT_OP_SERVER_FAILED)
        != std::end(results)) {
        CMessageBox::information(this, tr("Server error, restart the server!"));
        CRecordingServer::restart();
    }
}

// Compares the stored records with the rows and sends complete records, with only the differing
// fields replaced, in a single call.
int CCameraStorageInfo::saveStorage(CDeviceOperation &operation)
{
    using namespace StorageRecordEdit;
    DT_SCHEDULES_INFO scheduleFilter {};
    const auto schedules = DataAccess::schedules(DT_REQ_SCHEDULE_GET_ALL, &scheduleFilter, 0);
    DT_STORAGE_INFO storageFilter {};
    const auto stored = DataAccess::storage(DT_REQ_STORAGE_GET_ALL, &storageFilter, 0);
    if (!stored)
        return DT_OP_OK;

    const auto rows = rowsByKey<CCameraModel, const CM_Camera_Info>(m_model);
    const QString always = tr("ALWAYS");
    std::vector<DT_STORAGE_INFO> changed;
    for (const DT_STORAGE_INFO &record : stored) {
        // Rows are matched by channel key, not by name. When one camera is shown, the other
        // cameras' records find no row and stay untouched.
        const CM_Camera_Info *row = rows.value(DtText::bytes(record.channelGuid));
        if (!row)
            continue;
        DT_STORAGE_INFO copy = record;
        bool isChanged = updateText(copy.archivePath, row->arcPath);
        // The |= matters: unlike ||, it runs the remaining updates even after a difference has
        // been found, so no edited field is skipped.
        isChanged |= updateText(copy.recordPath, row->recPath);
        isChanged |= setIfChanged(copy.recordMode, row->mode);
        isChanged |= setIfChanged(copy.retentionMinutes, row->retention);
        isChanged |= updateSchedule(copy, row->mode, row->schedule, schedules, always);
        if (isChanged)
            changed.push_back(copy);
    }
    if (changed.empty())
        return DT_OP_OK;
    for (const DT_STORAGE_INFO &record : changed)
        qDebug().noquote() << "modifyStorage:" << DtText::get(record.channelGuid)
                           << DtText::get(record.recordPath) << record.recordMode
                           << DtText::get(record.schedule.name);
    return operation.modifyStorage(changed.data(), int(changed.size()));
}

// Runs on every save, even if only camera settings changed. With 02:00:00 stored and 02:00:00 and
// 08:00:00 listed, two records with new keys are added and the old one is deleted. The results are
// assigned only when a call is made, so the caller must preset them to DT_OP_OK.
void CCameraStorageInfo::replaceArchives(
    CDeviceOperation &operation, int &addResult, int &deleteResult)
{
    // The stored keys are read before the new times are added, so that only they are deleted.
    DT_ARCHIVE_INFO filter {};
    const auto old = DataAccess::archives(DT_REQ_ARCHIVE_GET_ALL, &filter, 0);
    std::vector<DT_ARCHIVE_INFO> oldRecords(old.begin(), old.end());

    std::vector<DT_ARCHIVE_INFO> added;
    for (int row = 0; row < m_archiveTable->rowCount(); ++row) {
        DT_ARCHIVE_INFO record {};
        CSystemInfo::GetGuid(record.key, int(sizeof record.key));
        const QTableWidgetItem *item = m_archiveTable->item(row, 0);
        DtText::set(record.time, paddedTime(item ? item->text() : QString()));
        added.push_back(record);
    }

    // New times first: the old ones go only once the new ones are stored, so a failed add loses
    // nothing, and a failed delete takes the new ones out again, so nothing is stored twice.
    if (!added.empty()) {
        logArchives("ADD Archive", added.data(), int(added.size()));
        addResult = operation.addArchive(added.data(), int(added.size()));
        // Only a database failure stops here. After a failed push the new times are stored, so the
        // old ones still have to go.
        if (addResult == DT_OP_DATABASE_FAILED)
            return;
    }
    if (!oldRecords.empty()) {
        logArchives("DELETE Archive", oldRecords.data(), int(oldRecords.size()));
        deleteResult = operation.deleteArchive(oldRecords.data(), int(oldRecords.size()));
        if (deleteResult == DT_OP_DATABASE_FAILED && !added.empty()) {
            logArchives("DELETE Archive", added.data(), int(added.size()));
            operation.deleteArchive(added.data(), int(added.size()));
        }
    }
}

#include "moc_ccamerastorageinfo.cpp"
