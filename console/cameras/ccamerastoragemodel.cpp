/*
 * Builds one table row of editors for a camera and fills it from the database, with the record
 * mode deciding whether a schedule can be chosen. Both combos report to stateChange, during
 * loading as well as after a user's choice, and it passes the edit on as textChanged.
 * m_lastSchedule links the steps: it follows the schedule combo's text, so the row can return to
 * it after the schedule editor closes or the mode changes.
 */
#include "ccamerastoragemodel.h"

#include "cgaldris.h"
#include "core/qeditbox.h"
#include "core/qpatheditbutton.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "service/cdatalist.h"
#include "vrmodel.h"

#include <QComboBox>
#include <QTableWidget>
#include <QTableWidgetItem>

#include <cstring>

namespace {

const QString ComboStyle = QStringLiteral("QComboBox{border-radius:0;}");

} // namespace

CCameraStorageModel::CCameraStorageModel(
    const QString &channelKey, const QString &cameraName, QTableWidget *table)
    : m_channelKey(channelKey)
    , m_cameraName(cameraName)
{
    // The object itself stays hidden; being a widget lets it act as parent of the schedule editor.
    hide();
    const int row = table->rowCount();
    table->setRowCount(row + 1);
    table->setRowHeight(row, 21);

    auto *name = new QTableWidgetItem(m_cameraName);
    // The cell carries the channel key along with the visible name, so the row can be tied to its
    // camera even if names repeat.
    name->setData(Qt::UserRole, m_channelKey);
    name->setFlags(Qt::ItemIsEnabled);
    table->setItem(row, NameColumn, name);

    m_mode = new QComboBox(table);
    m_mode->setObjectName(QStringLiteral("cameraMode"));
    m_mode->setStyleSheet(ComboStyle);
    // The item index is the storage record's mode code.
    for (int mode = DT_RECORD_MODE_ALWAYS; mode <= DT_RECORD_MODE_SCHEDULE; ++mode)
        m_mode->addItem(CVRModel::modeText(mode));
    // Adding the first item selected it. Without this reset, loading the mode at index 0 would be
    // no change, no signal would come and stateChange would not disable the schedule combo.
    m_mode->setCurrentIndex(-1);

    m_schedule = new QComboBox(table);
    m_schedule->setObjectName(QStringLiteral("cameraSchedule"));
    m_schedule->setStyleSheet(ComboStyle);

    m_retention = new QEditBox(table);
    m_retention->setObjectName(QStringLiteral("cameraRetention"));
    m_retention->setContentsMargins(0, 0, 0, 0);
    m_recordPath = new QPathEditButton(QString(), table);
    m_recordPath->setObjectName(QStringLiteral("cameraRecordPath"));
    m_recordPath->setContentsMargins(0, 0, 0, 0);
    m_archivePath = new QPathEditButton(QString(), table);
    m_archivePath->setObjectName(QStringLiteral("cameraArchivePath"));
    m_archivePath->setContentsMargins(0, 0, 0, 0);

    table->setCellWidget(row, ModeColumn, m_mode);
    table->setCellWidget(row, ScheduleColumn, m_schedule);
    table->setCellWidget(row, RetentionColumn, m_retention);
    table->setCellWidget(row, RecordPathColumn, m_recordPath);
    table->setCellWidget(row, ArchivePathColumn, m_archivePath);

    // The combos are connected before initInfo because loading needs stateChange to enable or
    // disable the schedule.
    connect(m_mode, &QComboBox::currentIndexChanged, this, &CCameraStorageModel::stateChange);
    connect(m_schedule, &QComboBox::currentIndexChanged, this, &CCameraStorageModel::stateChange);
    initInfo();
    // Relayed only after the load, so that loading the stored values reports no edit.
    connect(m_retention, &QEditBox::textChanged, this, &CCameraStorageModel::textChanged);
    connect(m_recordPath, &QPathEditButton::textChanged, this, &CCameraStorageModel::textChanged);
    connect(m_archivePath, &QPathEditButton::textChanged, this, &CCameraStorageModel::textChanged);
}

CCameraStorageModel::~CCameraStorageModel() = default;

// Gives -1 for an unknown name, which clears the selection when passed to setCurrentIndex. Names
// that differ only in case count as different schedules.
int CCameraStorageModel::findSchedule(const QString &name) const
{
    return m_schedule->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

void CCameraStorageModel::initInfo()
{
    // Clearing and refilling already trigger stateChange: the first item added becomes current
    // while the count is still 1, which is why stateChange demands more than one item before it
    // opens the editor.
    m_schedule->clear();
    m_schedule->addItem(tr("Edit"));
    {
        DT_SCHEDULES_INFO filter;
        std::memset(&filter, 0, sizeof filter);
        const auto schedules = DataAccess::schedules(DT_REQ_SCHEDULE_GET_ALL, &filter, 0);
        for (const DT_SCHEDULES_INFO &record : schedules) {
            const QString name = DtText::get(record.name);
            m_schedule->addItem(name == QLatin1String(DT_SCHEDULE_ALWAYS) ? tr("ALWAYS") : name);
        }
    }

    DT_STORAGE_INFO filter;
    std::memset(&filter, 0, sizeof filter);
    DtText::set(filter.channelGuid, m_channelKey);
    const auto records = DataAccess::storage(DT_REQ_STORAGE_GET, &filter, 1);
    for (const DT_STORAGE_INFO &record : records) {
        // The mode goes first, because its handler changes the schedule selection; the stored
        // schedule is set afterwards and so prevails. A mode code outside the known range leaves
        // the combo without a selection.
        m_mode->setCurrentIndex(record.recordMode >= DT_RECORD_MODE_ALWAYS
                    && record.recordMode <= DT_RECORD_MODE_SCHEDULE
                ? record.recordMode
                : -1);
        const QString stored = DtText::get(record.schedule.name);
        m_schedule->setCurrentIndex(
            findSchedule(stored == QLatin1String(DT_SCHEDULE_ALWAYS) ? tr("ALWAYS") : stored));
        // Set explicitly, since setCurrentIndex emits nothing when the index stays the same.
        m_lastSchedule = m_schedule->currentText();
        m_recordPath->setText(DtText::get(record.recordPath));
        m_archivePath->setText(DtText::get(record.archivePath));
        m_retention->setText(QString::number(record.retentionMinutes));
    }
}

// The combos share this slot and are told apart by sender(), so it works only when called through
// a signal.
void CCameraStorageModel::stateChange(int index)
{
    QObject *from = sender();
    if (from == m_schedule) {
        // Index 0 is the "Edit" entry, a command rather than a schedule.
        if (m_schedule->currentIndex() == 0 && m_schedule->count() > 1) {
            CGaldris editor(false, this);
            // If the editor reports a change, the row reloads while the dialog is still open, so
            // m_lastSchedule may differ once exec returns.
            connect(&editor, &CGaldris::isChange, this, &CCameraStorageModel::initInfo);
            if (m_cameraName == tr("Template->"))
                editor.setInfo(false);
            else
                editor.setInfo(m_cameraName, m_lastSchedule, m_channelKey, m_mode->currentIndex());
            editor.exec();
            // Selecting the earlier schedule again comes back here through the other branch,
            // which reports the change.
            m_schedule->setCurrentIndex(findSchedule(m_lastSchedule));
        } else {
            emit textChanged(QString());
            m_lastSchedule = m_schedule->currentText();
        }
    } else if (from == m_mode) {
        emit textChanged(QString());
        if (index == DT_RECORD_MODE_MOTION || index == DT_RECORD_MODE_SCHEDULE) {
            m_schedule->setEnabled(true);
            // An empty m_lastSchedule selects index 1, the first real schedule after "Edit". This
            // happens after a switch to a mode without a schedule: clearing the combo there runs
            // the other branch, which stores an empty text.
            m_schedule->setCurrentIndex(
                m_lastSchedule.isEmpty() ? 1 : findSchedule(m_lastSchedule));
        } else {
            m_schedule->setEnabled(false);
            m_schedule->setCurrentIndex(-1);
        }
    }
}

#include "moc_ccamerastoragemodel.cpp"
