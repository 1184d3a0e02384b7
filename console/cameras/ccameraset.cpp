/*
 * Shows one camera as a single editable table row above a live preview and writes the row back to
 * its storage record. showInfo() finds the camera and calls buildRow(); an edit then passes
 * through dataIsChange(), which raises the save bar, and the bar's answer arrives in saveConfig().
 * Two flags steer saving: m_changed says there are edits to write, m_ask that the user has not yet
 * confirmed them. Calling saveInfo() directly with both set brings up a question first.
 */
#include "ccameraset.h"

#include "ccameraproperties.h"
#include "ccamerastoragemodel.h"
#include "core/cmessagebox.h"
#include "core/crecordingserver.h"
#include "core/csavetip.h"
#include "core/qeditbox.h"
#include "core/qpatheditbutton.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "service/cdatalist.h"
#include "service/cdeviceoperation.h"
#include "videownd.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstring>

CCameraSet::CCameraSet(QWidget *parent)
    : QWidget(parent)
{
    m_saveTip = new CSaveTip(this);
    connect(m_saveTip, &CSaveTip::saveCfg, this, &CCameraSet::saveConfig);

    auto *title = new QLabel(
        tr("<p style=\"font-size: 18px; font-weight:bold; color:black;\">\t\t\t\t\t\t\t\t<br>"
           "Camera Settings Summary:<br></p>"),
        this);
    title->setTextFormat(Qt::RichText);
    title->setFixedHeight(60);
    title->setContentsMargins(30, 0, 30, 0);
    title->setWordWrap(true);
    title->setAlignment(Qt::AlignTop);

    m_table = new QTableWidget(0, CCameraStorageModel::ColumnCount, this);
    m_table->setObjectName(QStringLiteral("CameraTable"));
    m_table->setHorizontalHeaderLabels({ tr("Camera Name"), tr("Record On"), tr("Schedule"),
        tr("Retention Time"), tr("Recording Path"), tr("Archiving Path") });
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    // Five widths for six columns: the last one stretches over the space that remains.
    const int widths[] = { 100, 125, 125, 145, 145 };
    for (int column = 0; column < 5; ++column)
        m_table->setColumnWidth(column, widths[column]);
    m_table->setMaximumHeight(60);
    connect(m_table, &QTableWidget::itemDoubleClicked, this, &CCameraSet::showPropertiesSet);

    m_preview = new VideoWnd(false, this);
    m_preview->setTab(PV::TabLive);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 0, 10, 10);
    layout->setSpacing(0);
    layout->addWidget(m_saveTip);
    layout->addWidget(title);
    layout->addWidget(m_table);
    layout->addWidget(m_preview);
}

CCameraSet::~CCameraSet()
{
    // The preview's SDK tasks end before the window that draws them goes.
    m_preview->autoStop();
}

void CCameraSet::stopPreview()
{
    m_preview->autoStop();
}

// Throws the current row away with its edits and makes a new one for the stored key. It therefore
// serves to load a camera, to discard changes and to refresh after a save. Without a channel key
// the table stays empty and m_row null, which saveInfo() checks for.
void CCameraSet::buildRow()
{
    m_table->setRowCount(0);
    m_row.reset();
    if (m_channelKey.isEmpty())
        return;
    m_row = std::make_unique<CCameraStorageModel>(m_channelKey, m_cameraName, m_table);
    // Connected after the row has loaded, so that loading marks nothing.
    connect(m_row.get(), &CCameraStorageModel::textChanged, this, &CCameraSet::dataIsChange);
}

// Everything is reset before the lookup, so an unknown name leaves an empty page with a stopped
// preview and no key that a later buildRow() could use.
void CCameraSet::showInfo(const QString &channelName)
{
    m_preview->autoStop();
    m_table->setRowCount(0);
    m_row.reset();
    m_channelKey.clear();
    m_cameraName.clear();
    // Nothing of the camera shown before stays: its unsaved changes were answered when it was
    // left, so the bar would only offer to save, and push, a camera nobody changed.
    m_changed = false;
    m_ask = false;
    m_saveTip->hide();

    DT_CHANNEL_PARAM channelFilter;
    std::memset(&channelFilter, 0, sizeof channelFilter);
    const auto channels = DataAccess::channels(DT_REQ_DEVICE_GET_ALL, &channelFilter, 0);
    const DT_CHANNEL_PARAM *channel = nullptr;
    for (const DT_CHANNEL_PARAM &candidate : channels) {
        if (DtText::get(candidate.name) == channelName) {
            channel = &candidate;
            break;
        }
    }
    if (!channel)
        return;

    // Both must be set before buildRow(), which takes the camera from these members and not from a
    // parameter.
    m_cameraName = channelName;
    m_channelKey = DtText::get(channel->key);
    buildRow();

    DT_DEVICE_PARAM deviceFilter;
    std::memset(&deviceFilter, 0, sizeof deviceFilter);
    // The channel names its device by key; as many bytes as the guid field holds are copied, so
    // deviceKey must be no smaller. If no device matches, the row is still shown but nothing
    // plays.
    std::memcpy(deviceFilter.guid, channel->deviceKey, sizeof deviceFilter.guid);
    DtText::set(deviceFilter.ownerGuid, QStringLiteral(DT_OWNER_SERVER_GUID));
    const auto devices = DataAccess::devices(DT_REQ_DEVICE_GET, &deviceFilter, 1);
    for (const DT_DEVICE_PARAM &device : devices) {
        if (channel->state.disabled) {
            m_preview->showInfoText(VideoWnd::InfoChannelDisabled);
        } else {
            // The window keeps copies: both lists go back when this function returns.
            DT_DEVICE_PARAM deviceCopy = device;
            DT_CHANNEL_PARAM channelCopy = *channel;
            m_preview->startRealPlay(&deviceCopy, 1, &channelCopy);
        }
    }
}

// Takes the text of the double-clicked item as the camera's name. A save in the dialog is only
// passed on as dataChange(); this method does not rebuild the row itself.
void CCameraSet::showPropertiesSet(QTableWidgetItem *item)
{
    if (!item)
        return;
    CCameraProperties properties(item->text(), this);
    connect(&properties, &CCameraProperties::dataChange, this, &CCameraSet::dataChange);
    properties.exec();
}

// Any edit counts as a change, even one that puts the earlier value back, since nothing is
// compared with the stored record.
void CCameraSet::dataIsChange(const QString &text)
{
    Q_UNUSED(text);
    m_changed = true;
    m_ask = true;
    m_saveTip->showTip();
}

void CCameraSet::saveConfig(bool yes)
{
    // The bar's answer is the confirmation, so this is cleared before saveInfo() to keep it from
    // asking a second time. m_changed has to stay set until after that call, because saveInfo()
    // returns at once without it.
    m_ask = false;
    if (yes)
        saveInfo();
    else
        buildRow();
    m_changed = false;
}

// Starts from the stored record so that fields the row does not show survive the save. Reads the
// row's editors without a null test, so it may be called only while m_row exists.
DT_STORAGE_INFO CCameraSet::recordFromRow(const DT_STORAGE_INFO &stored) const
{
    DT_STORAGE_INFO record = stored;
    // The combo's entries must stand in the order of the mode values, as the index is stored as
    // the mode. With nothing selected the index is -1, which is below the first mode and is saved
    // as never recording.
    int mode = m_row->modeEditor()->currentIndex();
    if (mode < DT_RECORD_MODE_ALWAYS)
        mode = DT_RECORD_MODE_NEVER;
    record.recordMode = mode;

    // An empty or non-positive retention is never stored: the record keeps its earlier value.
    bool ok = false;
    // "90" is stored as 90, while an empty text, "0", "-5" or a number too large for an int leaves
    // the earlier minutes in place.
    const int minutes = m_row->retentionEditor()->text().toInt(&ok);
    if (ok && minutes >= 1)
        record.retentionMinutes = minutes;

    DtText::set(record.recordPath, m_row->recordPathEditor()->text());
    DtText::set(record.archivePath, m_row->archivePathEditor()->text());

    DT_SCHEDULES_INFO filter;
    std::memset(&filter, 0, sizeof filter);
    const auto schedules = DataAccess::schedules(DT_REQ_SCHEDULE_GET_ALL, &filter, 0);
    // These modes use no schedule, so the embedded one is zeroed. When the schedule list comes
    // back empty, the stored schedule stays untouched in both branches.
    if (mode == DT_RECORD_MODE_ALWAYS || mode == DT_RECORD_MODE_NEVER) {
        if (!schedules.isEmpty())
            std::memset(&record.schedule, 0, sizeof record.schedule);
    } else {
        // The combo shows the translated word, but records hold the fixed name, so it is turned
        // back before comparing. The whole schedule record is embedded, not just its name; a name
        // that matches none keeps the schedule stored before.
        QString wanted = m_row->scheduleEditor()->currentText();
        if (wanted == tr("ALWAYS"))
            wanted = QStringLiteral(DT_SCHEDULE_ALWAYS);
        for (const DT_SCHEDULES_INFO &schedule : schedules) {
            if (DtText::get(schedule.name) == wanted) {
                record.schedule = schedule;
                break;
            }
        }
    }
    return record;
}

void CCameraSet::saveInfo()
{
    // Whatever the answer below, the changes the bar offered are dealt with.
    m_saveTip->hide();
    if (!m_changed)
        return;
    // Cleared before the question, so that a refusal also settles the matter and the next call
    // returns without asking again.
    m_changed = false;
    if (m_ask) {
        if (!CMessageBox::question(this,
                tr("You have made changes to the configuration. Save the changes "
                   "to apply them to the system?")))
            return;
    }

    if (m_row) {
        DT_STORAGE_INFO filter;
        std::memset(&filter, 0, sizeof filter);
        // Reads the records again at save time, so values stored since the row was built, for
        // example by the properties dialog, are kept in the fields the row does not edit. Records
        // of other channels are skipped.
        const auto records = DataAccess::storage(DT_REQ_STORAGE_GET_ALL, &filter, 1);
        for (const DT_STORAGE_INFO &stored : records) {
            if (DtText::get(stored.channelGuid) != m_row->channelKey())
                continue;
            DT_STORAGE_INFO record = recordFromRow(stored);
            CDeviceOperation operation;
            const int result = operation.modifyStorage(&record, 1);
            // Only a failed push to the server leads to a restart; after a database failure there
            // is nothing new for the server to load.
            if (result == DT_OP_DATABASE_FAILED) {
                CMessageBox::information(this, tr("Database error modify storage failure!"));
            } else if (result == DT_OP_SERVER_FAILED) {
                CMessageBox::information(this, tr("Server error, restart the server!"));
                CRecordingServer::restart();
            }
        }
    }
    // Shows what is stored now: after a failed database write the row returns to the earlier
    // values. The new row is connected only once loaded, so this does not raise the bar again.
    buildRow();
}

#include "moc_ccameraset.cpp"
