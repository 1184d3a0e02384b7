/*
 * Appends one row of record settings to the page's template table and keeps its editors consistent
 * with each other. The constructor builds the row, connects the editors to stateChange() and
 * textCheck(), and then runs initInfo(), whose changes pass through the same slots as a user's.
 * stateChange() branches on the sender: the mode decides which editors are enabled and which
 * schedule is shown, and each box enables its seconds field. The getters read the editors
 * directly, so they need the table to be alive.
 */
#include "cvideorecordmodel.h"

#include "cgaldris.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "service/cdatalist.h"
#include "vrmodel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QTableWidget>
#include <QTableWidgetItem>

#include <cstring>

namespace {

enum Column { Blank = 0, Caption, Mode, Schedule, PreRecord, PreSeconds, PostRecord, PostSeconds };

// The schedules read with request 385: every schedule record.
constexpr int AllSchedules = 385;

const QString ComboStyle = QStringLiteral("QComboBox{border-radius:0;}");

QTableWidgetItem *fixedItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

QLineEdit *secondsEditor(QWidget *parent, const QString &objectName)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    // The validator lets 0 to 2 through, so editingFinished still fires for them and textCheck()
    // can raise them to 3.
    edit->setValidator(new QIntValidator(0, CVRModel::MaxSeconds, edit));
    return edit;
}

// The schedule item whose text is `name`, or -1. Item 0 is "Edit", never a schedule.
int findSchedule(const QComboBox *combo, const QString &name)
{
    // The match is exact and case-sensitive. With the items "Edit", "ALWAYS", "Night", the name
    // "Night" gives 2; a name no longer in the list gives -1, which setCurrentIndex() takes as no
    // selection.
    for (int i = 1; i < combo->count(); ++i) {
        if (combo->itemText(i) == name)
            return i;
    }
    return -1;
}

} // namespace

CVideoRecordModel::CVideoRecordModel(const QString &name, QTableWidget *table)
    : CVideoRecordModel(name, table, EventSchedule::First)
{
}

CVideoRecordModel::CVideoRecordModel(const QString &name, QTableWidget *table, EventSchedule rule)
    : m_rule(rule)
    , m_name(name)
{
    hide();
    const int row = table->rowCount();
    table->setRowCount(row + 1);
    table->setItem(row, Blank, fixedItem(QString()));
    table->setItem(row, Caption, fixedItem(m_name));

    // Made on the viewport, where the table puts cell widgets: moved there later, the combos
    // would polish their own style sheets a second time.
    QWidget *cells = table->viewport();
    m_mode = new QComboBox(cells);
    m_mode->setObjectName(QStringLiteral("templateMode"));
    m_mode->setStyleSheet(ComboStyle);
    // The item index is the storage record's mode code.
    for (int mode = DT_RECORD_MODE_ALWAYS; mode <= DT_RECORD_MODE_SCHEDULE; ++mode)
        m_mode->addItem(CVRModel::modeText(mode));
    // The first addItem() made item 0 current. With no selection, the mode set in initInfo() is a
    // change whatever its code, so stateChange() runs for the initial states.
    m_mode->setCurrentIndex(-1);

    m_schedule = new QComboBox(cells);
    m_schedule->setObjectName(QStringLiteral("templateSchedule"));
    m_schedule->setStyleSheet(ComboStyle);

    m_preBox = new QCheckBox(cells);
    m_preBox->setObjectName(QStringLiteral("templatePreRecord"));
    m_preEdit = secondsEditor(cells, QStringLiteral("templatePreSeconds"));
    m_postBox = new QCheckBox(cells);
    m_postBox->setObjectName(QStringLiteral("templatePostRecord"));
    m_postEdit = secondsEditor(cells, QStringLiteral("templatePostSeconds"));

    table->setCellWidget(row, Mode, m_mode);
    table->setCellWidget(row, Schedule, m_schedule);
    table->setCellWidget(row, PreRecord, m_preBox);
    table->setCellWidget(row, PreSeconds, m_preEdit);
    table->setCellWidget(row, PostRecord, m_postBox);
    table->setCellWidget(row, PostSeconds, m_postEdit);

    // Connected before the load, so that the load's changes set the enabled states.
    connect(m_mode, &QComboBox::currentIndexChanged, this, &CVideoRecordModel::stateChange);
    connect(m_schedule, &QComboBox::currentIndexChanged, this, &CVideoRecordModel::stateChange);
    connect(m_preBox, &QCheckBox::stateChanged, this, &CVideoRecordModel::stateChange);
    connect(m_postBox, &QCheckBox::stateChanged, this, &CVideoRecordModel::stateChange);
    connect(m_preEdit, &QLineEdit::editingFinished, this, &CVideoRecordModel::textCheck);
    connect(m_postEdit, &QLineEdit::editingFinished, this, &CVideoRecordModel::textCheck);

    initInfo();
}

CVideoRecordModel::~CVideoRecordModel() = default;

int CVideoRecordModel::mode() const
{
    return m_mode->currentIndex();
}

// Empty while the mode is Always or Never, because stateChange() then clears the selection.
QString CVideoRecordModel::schedule() const
{
    return m_schedule->currentText();
}

bool CVideoRecordModel::preRecord() const
{
    return m_preBox->isChecked();
}

int CVideoRecordModel::preSeconds() const
{
    // A field left empty never finished editing under its validator, so it was never checked.
    return CVRModel::secondsFromText(m_preEdit->text());
}

bool CVideoRecordModel::postRecord() const
{
    return m_postBox->isChecked();
}

int CVideoRecordModel::postSeconds() const
{
    return CVRModel::secondsFromText(m_postEdit->text());
}

void CVideoRecordModel::initInfo()
{
    // On a reload, clearing empties m_scheduleName through stateChange(). Adding "Edit" then makes
    // it the current item while it is the only one; the count test in stateChange() keeps that
    // from opening the editor.
    m_schedule->clear();
    m_schedule->addItem(tr("Edit"));
    {
        DT_SCHEDULES_INFO filter;
        std::memset(&filter, 0, sizeof filter);
        const auto schedules = DataAccess::schedules(AllSchedules, &filter, 0);
        for (const DT_SCHEDULES_INFO &record : schedules) {
            const QString name = DtText::get(record.name);
            // The combo holds the translated text, so the search for the default below has to use
            // tr("ALWAYS") as well and not the stored name.
            m_schedule->addItem(name == QLatin1String(DT_SCHEDULE_ALWAYS) ? tr("ALWAYS") : name);
        }
    }

    // The mode goes first: its change lets stateChange() pick a schedule by the rule, which the
    // next line then replaces with "ALWAYS". In the other order the rule's choice could replace
    // the default.
    m_mode->setCurrentIndex(DT_RECORD_MODE_MOTION);
    m_schedule->setCurrentIndex(findSchedule(m_schedule, tr("ALWAYS")));
    m_preBox->setChecked(false);
    m_preEdit->setText(QStringLiteral("3"));
    m_postBox->setChecked(false);
    m_postEdit->setText(QStringLiteral("3"));
}

void CVideoRecordModel::stateChange(int index)
{
    // The combos send an item index and the boxes a check state to this slot, so `index` is used
    // only after the sender is known to be the mode combo.
    QObject *from = sender();
    if (from == m_schedule) {
        if (m_schedule->currentIndex() == 0 && m_schedule->count() >= 2) {
            CGaldris editor(false, this);
            connect(&editor, &CGaldris::isChange, this, &CVideoRecordModel::upSch);
            editor.setInfo(false);
            editor.exec();
            // Moves off "Edit" by name, since a refill may have shifted the positions. If the
            // schedule is gone the result is -1, and the nested stateChange() empties
            // m_scheduleName.
            m_schedule->setCurrentIndex(findSchedule(m_schedule, m_scheduleName));
        } else {
            m_scheduleName = m_schedule->currentText();
        }
    } else if (from == m_mode) {
        if (index == DT_RECORD_MODE_ALWAYS || index == DT_RECORD_MODE_NEVER) {
            m_schedule->setEnabled(false);
            // Runs stateChange() again for the schedule combo, which empties m_scheduleName. The
            // boxes below are only disabled: their checks survive and count again when the mode
            // returns to Motion or Schedule.
            m_schedule->setCurrentIndex(-1);
            m_preBox->setEnabled(false);
            m_postBox->setEnabled(false);
            m_preEdit->setEnabled(false);
            m_postEdit->setEnabled(false);
        } else if (index == DT_RECORD_MODE_MOTION || index == DT_RECORD_MODE_SCHEDULE) {
            m_schedule->setEnabled(true);
            // After Always or Never the remembered name is empty: both rules take the first.
            if (m_rule == EventSchedule::Remembered && !m_scheduleName.isEmpty())
                m_schedule->setCurrentIndex(findSchedule(m_schedule, m_scheduleName));
            else
                m_schedule->setCurrentIndex(m_schedule->count() > 1 ? 1 : -1);
            m_preBox->setEnabled(true);
            m_postBox->setEnabled(true);
            m_preEdit->setEnabled(m_preBox->isChecked());
            m_postEdit->setEnabled(m_postBox->isChecked());
        }
    } else if (from == m_preBox) {
        m_preEdit->setEnabled(m_preBox->isChecked());
    } else if (from == m_postBox) {
        m_postEdit->setEnabled(m_postBox->isChecked());
    }
}

void CVideoRecordModel::textCheck()
{
    auto *edit = qobject_cast<QLineEdit *>(sender());
    if (edit && edit->text().toInt() <= 2)
        edit->setText(QStringLiteral("3"));
}

#include "moc_cvideorecordmodel.cpp"
