/*
 * One table row joins a camera's recording mode, schedule, retention and paths, with the stored
 * record kept beside them. The model turns values into text through CVRModel and CRAModel, and the
 * delegate borrows the editors and commit helpers of CVRDelegate and CRADelegate, so the same
 * conversions serve both tables. Values travel under Qt::DisplayRole in both directions. The
 * delegate remembers the camera being edited, and choosing the first schedule item emits its name;
 * the model's showSchedule slot turns such a name into a signal with the row's details.
 */
#include "cameramodel.h"

#include "core/qeditbox.h"
#include "core/qpatheditbutton.h"
#include "cvideorecord.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "ramodel.h"
#include "vrmodel.h"

#include <QComboBox>

#include <cstring>

namespace {

// The values are the table's column numbers, shared by model and delegate, so the headers given to
// the constructor must come in this order.
enum Column { Camera = 0, Mode, Schedule, Retention, RecordPath, ArchivePath };

} // namespace

CM_Camera_Info::CM_Camera_Info()
{
    // Clears the plain record in one go, so its text fields start as empty strings. This works
    // only while the struct holds no class members such as QString; those belong beside it in the
    // row.
    std::memset(&info, 0, sizeof info);
}

CCameraModel::CCameraModel(const QStringList &headers, QObject *parent)
    : RowTableModel(headers, parent)
{
}

CCameraModel::~CCameraModel() = default;

QVariant CCameraModel::data(const QModelIndex &index, int role) const
{
    const CM_Camera_Info *row = index.isValid() ? item(index.row()) : nullptr;
    if (!row || role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Camera:
        return row->name;
    case Mode:
        return CVRModel::modeText(row->mode);
    case Schedule:
        return row->schedule;
    case Retention:
        return CRAModel::retentionText(row->retention);
    case RecordPath:
        return row->recPath;
    case ArchivePath:
        return row->arcPath;
    default:
        return {};
    }
}

// Accepts Qt::DisplayRole only; a call with Qt::EditRole, Qt's usual default, returns false and
// changes nothing.
bool CCameraModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    CM_Camera_Info *row = index.isValid() ? item(index.row()) : nullptr;
    if (!row || role != Qt::DisplayRole)
        return false;
    switch (index.column()) {
    case Camera:
        row->name = value.toString();
        break;
    case Mode:
        row->mode = value.toInt();
        // The new mode is stored first because the schedule is worked out from it, the old
        // schedule and the stored record. One edit of the mode can thus change two cells.
        row->schedule = CVRModel::scheduleForMode(row->mode, row->schedule, row->info);
        break;
    case Schedule:
        row->schedule = value.toString();
        break;
    case Retention:
        row->retention = value.toInt();
        break;
    case RecordPath:
        row->recPath = value.toString();
        break;
    case ArchivePath:
        row->arcPath = value.toString();
        break;
    default:
        return false;
    }
    // Reached for every accepted value, even one equal to the old, so it reports an edit and not a
    // difference.
    emit textChanged();
    return true;
}

Qt::ItemFlags CCameraModel::flags(const QModelIndex &index) const
{
    switch (index.column()) {
    case Camera:
        // The name is read-only in the view, though setData takes it from code.
        return Qt::ItemIsEnabled;
    case Mode:
    case Schedule:
    case Retention:
    case RecordPath:
    case ArchivePath:
        return Qt::ItemIsEnabled | Qt::ItemIsEditable;
    default:
        return Qt::NoItemFlags;
    }
}

void CCameraModel::showSchedule(const QString &camera)
{
    // Looks the camera up by name and stops at the first match; an unknown name emits nothing.
    for (int i = 0; i < count(); ++i) {
        const CM_Camera_Info *row = item(i);
        if (row->name == camera) {
            emit showSchedule(
                row->name, row->schedule, DtText::get(row->info.channelGuid), row->mode);
            return;
        }
    }
}

CCameraDelegate::CCameraDelegate(QObject *parent)
    : QItemDelegate(parent)
{
}

CCameraDelegate::~CCameraDelegate() = default;

void CCameraDelegate::setScheduleList(const QStringList &list)
{
    m_schedules = list;
}

QStringList CCameraDelegate::scheduleList() const
{
    return m_schedules;
}

QString CCameraDelegate::cameraName() const
{
    return m_camera;
}

QString CCameraDelegate::lastSchedule() const
{
    return m_lastSchedule;
}

QWidget *CCameraDelegate::createEditor(
    QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    switch (index.column()) {
    case Mode:
        return CVRDelegate::modeEditor(parent);
    case Schedule: {
        QComboBox *combo = CVRDelegate::scheduleEditor(parent, m_schedules);
        // Connected before setEditorData runs, so preselecting the row's schedule reaches
        // stateChange as a user's choice does.
        connect(combo, &QComboBox::currentIndexChanged, this, &CCameraDelegate::stateChange);
        return combo;
    }
    case Retention:
        return new QEditBox(parent);
    case RecordPath:
    case ArchivePath:
        return new QPathEditButton(QString(), parent);
    default:
        return nullptr;
    }
}

void CCameraDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // Must be set before the combo's index below: that change can call stateChange at once, which
    // would otherwise emit the name of the camera edited before.
    m_camera = index.sibling(index.row(), Camera).data(Qt::DisplayRole).toString();
    const QString text = index.data(Qt::DisplayRole).toString();
    switch (index.column()) {
    case Mode:
        CVRDelegate::showMode(editor, text);
        break;
    case Schedule:
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            // Not blocked: the selection becomes the last schedule text.
            combo->setCurrentIndex(CVRDelegate::scheduleItem(combo, text));
            // The schedule can be picked only when the row's mode, judged by its shown text,
            // records on events.
            combo->setEnabled(CVRModel::recordsOnEvents(
                index.sibling(index.row(), Mode).data(Qt::DisplayRole).toString()));
        }
        break;
    case Retention:
        if (auto *box = qobject_cast<QEditBox *>(editor))
            box->setText(QString::number(CRAModel::retentionMinutes(text)));
        break;
    case RecordPath:
    case ArchivePath:
        // Tries the path: creates the folder when missing, warns when it cannot be used.
        if (auto *path = qobject_cast<QPathEditButton *>(editor))
            path->setText(text);
        break;
    default:
        break;
    }
}

// The commit helpers get the model itself, and with CCameraModel a value is taken only if they
// write it under Qt::DisplayRole.
void CCameraDelegate::setModelData(
    QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    switch (index.column()) {
    case Mode:
        CVRDelegate::commitMode(editor, model, index);
        break;
    case Schedule:
        CVRDelegate::commitSchedule(editor, model, index);
        break;
    case Retention:
        CRADelegate::commitRetention(editor, model, index);
        break;
    case RecordPath:
    case ArchivePath:
        CRADelegate::commitPath(editor, model, index);
        break;
    default:
        break;
    }
}

void CCameraDelegate::updateEditorGeometry(
    QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

void CCameraDelegate::stateChange(int index)
{
    // sender() is null when the slot is called directly and not by a signal; nothing happens then.
    auto *combo = qobject_cast<QComboBox *>(sender());
    if (!combo)
        return;
    // Stored before the signal, so a receiver that asks lastSchedule() gets the new text.
    m_lastSchedule = combo->currentText();
    if (index == 0)
        emit showSchedule(m_camera);
}

// Call this or setScheduleList before editing starts, as the list is handed over when a schedule
// editor is created.
void CCameraDelegate::initInfo()
{
    // The same list as the storage dialog's recording page offers.
    m_schedules = CVideoRecord::scheduleList();
}

// Holds only until the next editor is filled, when setEditorData takes the name from the row.
void CCameraDelegate::setchnName(const QString &name)
{
    m_camera = name;
}

#include "moc_cameramodel.cpp"
