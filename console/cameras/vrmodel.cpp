/*
 * Holds the camera table's rows and supplies the editors that change them. The view asks the
 * delegate for an editor, setEditorData() fills it from the model's display texts, and
 * setModelData() writes the result back through setData(), where a new mode also settles the row's
 * schedule. Check boxes have no editor: editorEvent() toggles them on a mouse release. Whether the
 * schedule and the extra seconds can be edited depends on the row's mode, which the delegate reads
 * back as text from the mode column. The static editor helpers keep no state, so they work without
 * a delegate object.
 */
#include "vrmodel.h"

#include "dtshared.h"
#include "dttextfield.h"

#include <QComboBox>
#include <QEvent>
#include <QIntValidator>
#include <QLineEdit>
#include <QSignalBlocker>

#include <cstring>

namespace {

// The values are the model's column numbers, counted from 0, so PreSeconds is 5 and PostSeconds is
// 7. The header list given to the constructor must keep this order, or the titles stand over the
// wrong values.
enum Column { Apply = 0, Camera, Mode, Schedule, PreRecord, PreSeconds, PostRecord, PostSeconds };

// Pre- and post-recording, and the schedule, count only while the row records on motion or on a
// timer.
bool recordsOnEvents(const QModelIndex &index)
{
    // Goes through the display role of the row's mode cell, so the delegate needs only an index
    // and not the model's row type.
    return CVRModel::recordsOnEvents(
        index.sibling(index.row(), Mode).data(Qt::DisplayRole).toString());
}

} // namespace

VR_Camera_Info::VR_Camera_Info()
{
    // The record has no initialiser of its own, so without this its bytes would be indeterminate.
    // Zeroed, its schedule name is empty, and scheduleForMode() then falls back to the translated
    // "ALWAYS". This holds only while the record stays plain data.
    std::memset(&info, 0, sizeof info);
}

CVRModel::CVRModel(const QStringList &headers, QObject *parent)
    : RowTableModel(headers, parent)
{
}

CVRModel::~CVRModel() = default;

QVariant CVRModel::data(const QModelIndex &index, int role) const
{
    const VR_Camera_Info *row = index.isValid() ? item(index.row()) : nullptr;
    if (!row)
        return {};
    // The check columns are settled first and answer nothing but the check state; the later switch
    // then deals with display texts only. The edit role gives an empty value in every column,
    // which is why the delegate reads the display role.
    switch (index.column()) {
    case Apply:
        return role == Qt::CheckStateRole ? checkState(row->apply) : QVariant();
    case PreRecord:
        return role == Qt::CheckStateRole ? checkState(row->preRecord) : QVariant();
    case PostRecord:
        return role == Qt::CheckStateRole ? checkState(row->postRecord) : QVariant();
    default:
        break;
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Camera:
        return row->name;
    case Mode:
        return modeText(row->mode);
    case Schedule:
        return row->schedule;
    case PreSeconds:
        return row->preSeconds;
    case PostSeconds:
        return row->postSeconds;
    default:
        return {};
    }
}

bool CVRModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // An invalid index or a row without an item is refused before anything is written. The
    // declared default role, Qt::EditRole, is refused for every column, so callers must name the
    // check or display role themselves.
    VR_Camera_Info *row = index.isValid() ? item(index.row()) : nullptr;
    if (!row)
        return false;
    bool *flag = nullptr;
    switch (index.column()) {
    case Apply:
        flag = &row->apply;
        break;
    case PreRecord:
        flag = &row->preRecord;
        break;
    case PostRecord:
        flag = &row->postRecord;
        break;
    default:
        break;
    }
    // Only Qt::Checked sets the flag; a partly checked value counts as off. A display-role write
    // to one of these columns fails instead of falling through to the text columns below.
    if (flag) {
        if (role != Qt::CheckStateRole)
            return false;
        *flag = value.toInt() == Qt::Checked;
        return true;
    }
    if (role != Qt::DisplayRole)
        return false;
    switch (index.column()) {
    case Camera:
        row->name = value.toString();
        return true;
    case Mode:
        row->mode = value.toInt();
        // Runs after the mode is stored, because the result depends on the new mode. Example: a
        // row on motion with "Day", whose record embeds "Night", loses its schedule when set to
        // never; set to motion again it gets "Night", not "Day".
        row->schedule = scheduleForMode(row->mode, row->schedule, row->info);
        return true;
    case Schedule:
        row->schedule = value.toString();
        return true;
    case PreSeconds:
        // Stored as given, without a range check: the delegate limits the number through
        // secondsFromText() before it gets here, and other callers have to do the same.
        row->preSeconds = value.toInt();
        return true;
    case PostSeconds:
        row->postSeconds = value.toInt();
        return true;
    default:
        return false;
    }
}

Qt::ItemFlags CVRModel::flags(const QModelIndex &index) const
{
    // The flags depend on the column alone. A schedule or seconds cell therefore stays editable in
    // every mode, and it is setEditorData() that disables the editor when the row's mode gives it
    // no meaning.
    switch (index.column()) {
    case Apply:
    case PreRecord:
    case PostRecord:
        return Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
    case Camera:
        return Qt::ItemIsEnabled;
    case Mode:
    case Schedule:
    case PreSeconds:
    case PostSeconds:
        return Qt::ItemIsEnabled | Qt::ItemIsEditable;
    default:
        return Qt::NoItemFlags;
    }
}

QString CVRModel::modeText(int mode)
{
    // These texts also serve as keys: recordsOnEvents() and showMode() look a mode up by its text,
    // so a translation must keep the four distinct. An unknown mode gives an empty text.
    switch (mode) {
    case DT_RECORD_MODE_ALWAYS:
        return tr("Always");
    case DT_RECORD_MODE_NEVER:
        return tr("Never");
    case DT_RECORD_MODE_MOTION:
        return tr("Motion detection");
    case DT_RECORD_MODE_SCHEDULE:
        return tr("Timer recording");
    default:
        return {};
    }
}

QString CVRModel::scheduleForMode(int mode, const QString &schedule, const DT_STORAGE_INFO &info)
{
    if (mode == DT_RECORD_MODE_ALWAYS || mode == DT_RECORD_MODE_NEVER)
        return {};
    if ((mode == DT_RECORD_MODE_MOTION || mode == DT_RECORD_MODE_SCHEDULE) && schedule.isEmpty()) {
        // The record holds the built-in schedule's name untranslated, so the comparison uses the
        // constant and only the returned text is translated.
        const QString stored = DtText::get(info.schedule.name);
        return stored.isEmpty() || stored == QLatin1String(DT_SCHEDULE_ALWAYS) ? tr("ALWAYS")
                                                                               : stored;
    }
    return schedule;
}

bool CVRModel::recordsOnEvents(const QString &modeText)
{
    // Both sides come from the same translation, so comparing texts works in every interface
    // language.
    return modeText == CVRModel::modeText(DT_RECORD_MODE_MOTION)
        || modeText == CVRModel::modeText(DT_RECORD_MODE_SCHEDULE);
}

int CVRModel::secondsFromText(const QString &text)
{
    // Text that is no number converts to 0 and so ends at the minimum: "" and "1" give 3, " 12 "
    // gives 12 and "300" gives 255.
    return qBound(MinSeconds, text.trimmed().toInt(), MaxSeconds);
}

CVRDelegate::CVRDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

CVRDelegate::~CVRDelegate() = default;

void CVRDelegate::setScheduleList(const QStringList &list)
{
    m_schedules = list;
}

QStringList CVRDelegate::scheduleList() const
{
    return m_schedules;
}

QComboBox *CVRDelegate::modeEditor(QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    // Items are added in the order of the mode codes, starting with the code 0, because
    // commitMode() stores the item index as the mode. A new code must follow the last one without
    // a gap, and the loop's end must move with it.
    for (int mode = DT_RECORD_MODE_ALWAYS; mode <= DT_RECORD_MODE_SCHEDULE; ++mode)
        combo->addItem(CVRModel::modeText(mode));
    return combo;
}

QComboBox *CVRDelegate::scheduleEditor(QWidget *parent, const QStringList &schedules)
{
    auto *combo = new QComboBox(parent);
    combo->addItems(schedules);
    return combo;
}

int CVRDelegate::scheduleItem(const QComboBox *combo, const QString &schedule)
{
    for (int i = 1; i < combo->count(); ++i) {
        if (combo->itemText(i) == schedule)
            return i;
    }
    return -1;
}

void CVRDelegate::showMode(QWidget *editor, const QString &text)
{
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void CVRDelegate::commitMode(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index)
{
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        model->setData(index, combo->currentIndex(), Qt::DisplayRole);
}

void CVRDelegate::commitSchedule(
    QWidget *editor, QAbstractItemModel *model, const QModelIndex &index)
{
    if (auto *combo = qobject_cast<QComboBox *>(editor); combo && combo->currentIndex() != 0)
        model->setData(index, combo->currentText(), Qt::DisplayRole);
}

QWidget *CVRDelegate::createEditor(
    QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    switch (index.column()) {
    case Mode:
        return modeEditor(parent);
    case Schedule: {
        // The names are copied into the combo here, so a later setScheduleList() reaches only
        // editors created after it.
        QComboBox *combo = scheduleEditor(parent, m_schedules);
        connect(combo, &QComboBox::currentIndexChanged, this, &CVRDelegate::stateChange);
        return combo;
    }
    case PreSeconds:
    case PostSeconds: {
        auto *edit = new QLineEdit(parent);
        // The validator belongs to the field and is deleted with it. It still lets unfinished
        // input such as "1" stand while typing, so setModelData() brings the number into range
        // again.
        edit->setValidator(new QIntValidator(CVRModel::MinSeconds, CVRModel::MaxSeconds, edit));
        return edit;
    }
    default:
        return nullptr;
    }
}

void CVRDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // Remembered before the editor is filled, because stateChange() receives only an item index
    // and could not tell which row its combo belongs to.
    m_camera = index.sibling(index.row(), Camera).data(Qt::DisplayRole).toString();
    const QString text = index.data(Qt::DisplayRole).toString();
    switch (index.column()) {
    case Mode:
        showMode(editor, text);
        break;
    case Schedule:
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            // Showing the row's schedule asks for nothing.
            const QSignalBlocker blocker(combo);
            combo->setCurrentIndex(scheduleItem(combo, text));
            // With any other mode the combo is shown but cannot be opened, so "Edit" cannot be
            // chosen there either.
            combo->setEnabled(recordsOnEvents(index));
        }
        break;
    case PreSeconds:
    case PostSeconds:
        if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
            edit->setText(text);
            // Each seconds field follows the check box directly to its left: column 5 follows
            // column 4, and column 7 follows column 6. The number stays visible while the field is
            // disabled.
            const int box = index.column() == PreSeconds ? PreRecord : PostRecord;
            const bool on
                = index.sibling(index.row(), box).data(Qt::CheckStateRole).toInt() == Qt::Checked;
            edit->setEnabled(on && recordsOnEvents(index));
        }
        break;
    default:
        break;
    }
}

void CVRDelegate::setModelData(
    QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    switch (index.column()) {
    case Mode:
        commitMode(editor, model, index);
        break;
    case Schedule:
        commitSchedule(editor, model, index);
        break;
    case PreSeconds:
    case PostSeconds:
        if (auto *edit = qobject_cast<QLineEdit *>(editor))
            model->setData(index, CVRModel::secondsFromText(edit->text()), Qt::DisplayRole);
        break;
    default:
        break;
    }
}

void CVRDelegate::updateEditorGeometry(
    QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

bool CVRDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
    const QStyleOptionViewItem &, const QModelIndex &index)
{
    // The base class is not called, so its own check box handling, including toggling by key, does
    // not apply. Neither the mouse button nor the position inside the cell is tested here: a
    // release anywhere in the cell counts.
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const int column = index.column();
    if (column != Apply && column != PreRecord && column != PostRecord)
        return false;
    // Matches the disabled seconds editors: outside motion and timer recording these two boxes
    // keep their state.
    if (column != Apply && !recordsOnEvents(index))
        return false;
    return toggleCheckState(model, index);
}

void CVRDelegate::stateChange(int index)
{
    // sender() is null when the slot is called directly, and then nothing is emitted. The combo's
    // current item is checked as well as the argument, so the request goes out only while "Edit"
    // is still selected.
    auto *combo = qobject_cast<QComboBox *>(sender());
    if (combo && index == 0 && combo->currentIndex() == 0)
        emit showSchedule(m_camera);
}

#include "moc_vrmodel.cpp"
