#include "cameramodel.h"

#include "cvideorecord.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "qeditbox.h"
#include "qpatheditbutton.h"
#include "ramodel.h"
#include "vrmodel.h"

#include <QComboBox>

#include <cstring>

namespace {

enum Column { Camera = 0, Mode, Schedule, Retention, RecordPath, ArchivePath };

bool recordsOnEvents(const QModelIndex &index)
{
    const QString mode = index.sibling(index.row(), Mode).data(Qt::DisplayRole).toString();
    return mode == CVRModel::modeText(DT_RECORD_MODE_MOTION)
        || mode == CVRModel::modeText(DT_RECORD_MODE_SCHEDULE);
}

} // namespace

CM_Camera_Info::CM_Camera_Info()
{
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
    emit textChanged();
    return true;
}

Qt::ItemFlags CCameraModel::flags(const QModelIndex &index) const
{
    switch (index.column()) {
    case Camera:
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
    case Mode: {
        auto *combo = new QComboBox(parent);
        // The item index is the mode code.
        for (int mode = DT_RECORD_MODE_ALWAYS; mode <= DT_RECORD_MODE_SCHEDULE; ++mode)
            combo->addItem(CVRModel::modeText(mode));
        return combo;
    }
    case Schedule: {
        auto *combo = new QComboBox(parent);
        // Filled before the connection: adding "Edit" to the empty combo makes it current, which
        // must not ask for the schedule editor.
        combo->addItems(m_schedules);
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
    m_camera = index.sibling(index.row(), Camera).data(Qt::DisplayRole).toString();
    const QString text = index.data(Qt::DisplayRole).toString();
    switch (index.column()) {
    case Mode:
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            combo->setCurrentIndex(
                combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
        break;
    case Schedule:
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            // "Edit" (item 0) is never the row's schedule, even when a schedule has that name.
            int found = -1;
            for (int i = 1; i < combo->count() && found < 0; ++i) {
                if (combo->itemText(i) == text)
                    found = i;
            }
            combo->setCurrentIndex(found);
            combo->setEnabled(recordsOnEvents(index));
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

void CCameraDelegate::setModelData(
    QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    switch (index.column()) {
    case Mode:
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            model->setData(index, combo->currentIndex(), Qt::DisplayRole);
        break;
    case Schedule:
        // "Edit" opens the schedule editor; it is not a schedule.
        if (auto *combo = qobject_cast<QComboBox *>(editor); combo && combo->currentIndex() != 0)
            model->setData(index, combo->currentText(), Qt::DisplayRole);
        break;
    case Retention:
        // An empty field or 0 minutes would make recordings deletable at once: the cell keeps
        // its value.
        if (auto *box = qobject_cast<QEditBox *>(editor)) {
            int minutes = 0;
            if (CRAModel::retentionAccepted(box->text(), &minutes))
                model->setData(index, minutes, Qt::DisplayRole);
        }
        break;
    case RecordPath:
    case ArchivePath:
        // A cut path would name another folder: an overlong one keeps the earlier path.
        if (auto *path = qobject_cast<QPathEditButton *>(editor)) {
            if (CRAModel::pathAccepted(editor, path->text()))
                model->setData(index, path->text(), Qt::DisplayRole);
        }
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
    auto *combo = qobject_cast<QComboBox *>(sender());
    if (!combo)
        return;
    m_lastSchedule = combo->currentText();
    if (index == 0)
        emit showSchedule(m_camera);
}

void CCameraDelegate::initInfo()
{
    // The same list as the storage dialog's recording page offers.
    m_schedules = CVideoRecord::scheduleList();
}

void CCameraDelegate::setchnName(const QString &name)
{
    m_camera = name;
}

#include "moc_cameramodel.cpp"
