/*
 * Shows the recording settings of one camera and returns them as an edited storage record.
 * showInfo fills the schedule list, loads the record into m_storage and sets the widgets from it;
 * it must run before getInfo, which starts from m_storage and lays the widgets' state over it. In
 * between, clicks reach changeEnabled, which enables the widgets that the checked buttons make
 * usable, and both seconds fields pass through boundSeconds. Index 0 of the schedule list is a
 * command, not a schedule: editSchedules opens a dialog for it, whose change signal leads back to
 * showInfo.
 */
#include "crecordproperties.h"

#include "cgaldris.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "service/cdatalist.h"
#include "vrmodel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstring>

namespace {

QLineEdit *secondsField(QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QStringLiteral("btnOpenRAP"));
    // Starting at 0 makes a low value such as 1 acceptable to the validator, so editingFinished
    // still arrives and boundSeconds can correct it.
    field->setValidator(new QIntValidator(0, CVRModel::MaxSeconds, field));
    return field;
}

} // namespace

CRecordProperties::CRecordProperties(QWidget *parent)
    : QWidget(parent)
{
    auto *group = new QGroupBox(tr("Recording"), this);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(new QLabel(tr("Recording settings"), group));
    m_always = new QRadioButton(tr("Always"), group);
    m_never = new QRadioButton(tr("Never"), group);
    m_conditional = new QRadioButton(tr("Conditionally"), group);
    groupLayout->addWidget(m_always);
    groupLayout->addWidget(m_never);
    groupLayout->addWidget(m_conditional);
    auto *modeSet = new QButtonGroup(this);
    modeSet->addButton(m_always);
    modeSet->addButton(m_never);
    modeSet->addButton(m_conditional);

    m_conditionalGroup = new QWidget(group);
    m_conditionalGroup->setEnabled(false);
    auto *conditionalLayout = new QVBoxLayout(m_conditionalGroup);
    auto *choices = new QGridLayout;
    choices->setContentsMargins(30, 0, 200, 0);
    m_motion = new QRadioButton(tr("Motion detection"), m_conditionalGroup);
    m_timer = new QRadioButton(tr("Timer recording"), m_conditionalGroup);
    m_schedule = new QComboBox(m_conditionalGroup);
    m_schedule->setEnabled(false);
    choices->addWidget(m_motion, 0, 0);
    choices->addWidget(m_timer, 1, 0);
    choices->addWidget(m_schedule, 1, 1);
    // A second group keeps the conditions apart from the modes, so one of each can be checked at
    // once, as Always with Motion detection in showInfo.
    auto *conditionSet = new QButtonGroup(this);
    conditionSet->addButton(m_motion);
    conditionSet->addButton(m_timer);

    auto *prePost = new QGridLayout;
    m_preBox = new QCheckBox(tr("Enable pre-recording"), m_conditionalGroup);
    m_preBox->setObjectName(QStringLiteral("cbTimeRP"));
    m_preSeconds = secondsField(m_conditionalGroup);
    m_postBox = new QCheckBox(tr("enable post-recording"), m_conditionalGroup);
    m_postBox->setObjectName(QStringLiteral("cbTimeRP"));
    m_postSeconds = secondsField(m_conditionalGroup);
    prePost->addWidget(m_preBox, 0, 0);
    prePost->addWidget(m_preSeconds, 0, 1);
    prePost->addWidget(new QLabel(tr("second(s)"), m_conditionalGroup), 0, 2);
    prePost->addWidget(m_postBox, 1, 0);
    prePost->addWidget(m_postSeconds, 1, 1);
    prePost->addWidget(new QLabel(tr("second(s)"), m_conditionalGroup), 1, 2);
    conditionalLayout->addLayout(choices);
    conditionalLayout->addLayout(prePost);
    groupLayout->addWidget(m_conditionalGroup);
    groupLayout->addStretch(10);

    auto *pageLayout = new QHBoxLayout(this);
    pageLayout->addWidget(group);

    // clicked comes from the user and not from setChecked, so showInfo can set the buttons without
    // running changeEnabled and sets the enabled states itself.
    for (QRadioButton *button : { m_always, m_never, m_conditional, m_motion, m_timer })
        connect(button, &QRadioButton::clicked, this, &CRecordProperties::changeEnabled);
    connect(m_preBox, &QCheckBox::clicked, this, &CRecordProperties::changeEnabled);
    connect(m_postBox, &QCheckBox::clicked, this, &CRecordProperties::changeEnabled);
    // This signal also follows changes made in code, so editSchedules has to sort out the ones
    // that showInfo causes.
    connect(m_schedule, &QComboBox::currentIndexChanged, this, &CRecordProperties::editSchedules);
    for (QLineEdit *field : { m_preSeconds, m_postSeconds }) {
        connect(field, &QLineEdit::editingFinished, this, &CRecordProperties::changeEnabled);
        // The validator keeps back an empty text or one above the range: no editingFinished
        // arrives for it, so the focus leaving the field bounds it as well.
        field->installEventFilter(this);
    }
}

CRecordProperties::~CRecordProperties() = default;

bool CRecordProperties::eventFilter(QObject *watched, QEvent *event)
{
    // The filter runs before the field handles the event, so the field finds a bounded text. The
    // base class result lets the event go on to it.
    if (event->type() == QEvent::FocusOut && (watched == m_preSeconds || watched == m_postSeconds))
        boundSeconds(static_cast<QLineEdit *>(watched));
    return QWidget::eventFilter(watched, event);
}

void CRecordProperties::boundSeconds(QLineEdit *field)
{
    const QString bounded = QString::number(CVRModel::secondsFromText(field->text()));
    if (field->text() != bounded)
        field->setText(bounded);
}

// Takes the first exact match. With "Edit", "ALWAYS" and "Night" listed, "Night" selects 2, and a
// name not in the list selects -1, which shows no schedule.
void CRecordProperties::selectSchedule(const QString &name)
{
    int found = -1;
    for (int i = 0; i < m_schedule->count() && found < 0; ++i) {
        if (m_schedule->itemText(i) == name)
            found = i;
    }
    m_schedule->setCurrentIndex(found);
}

void CRecordProperties::showInfo(const QString &cameraName)
{
    m_cameraName = cameraName;
    // Filling the list must not open the editor: "Edit" alone never does.
    m_schedule->clear();
    // The first item added to the empty box becomes current and signals index 0; the count is
    // still 1, so editSchedules returns.
    m_schedule->addItem(tr("Edit"));
    {
        DT_SCHEDULES_INFO filter {};
        const auto schedules = DataAccess::schedules(DT_REQ_SCHEDULE_GET_ALL, &filter, 0);
        for (const DT_SCHEDULES_INFO &schedule : schedules) {
            const QString name = DtText::get(schedule.name);
            // The display text is translated here, and getInfo must turn it back into the stored
            // name.
            m_schedule->addItem(name == QLatin1String(DT_SCHEDULE_ALWAYS) ? tr("ALWAYS") : name);
        }
    }

    DT_CHANNEL_PARAM channelFilter {};
    const auto channels = DataAccess::channels(DT_REQ_DEVICE_GET_ALL, &channelFilter, 0);
    for (const DT_CHANNEL_PARAM &channel : channels) {
        if (DtText::get(channel.name) != cameraName)
            continue;
        DT_STORAGE_INFO filter {};
        // Copies the raw key bytes, so channel.key must hold at least as many bytes as
        // channelGuid.
        std::memcpy(filter.channelGuid, channel.key, sizeof filter.channelGuid);
        const auto records = DataAccess::storage(DT_REQ_STORAGE_GET, &filter, 1);
        for (const DT_STORAGE_INFO &record : records) {
            m_storage = record;
            const QString schedule = DtText::get(m_storage.schedule.name);
            selectSchedule(schedule == QLatin1String(DT_SCHEDULE_ALWAYS) ? tr("ALWAYS") : schedule);
            switch (m_storage.recordMode) {
            case DT_RECORD_MODE_ALWAYS:
                m_always->setChecked(true);
                // Checking a condition as well gives the user a choice ready on switching to
                // Conditionally. checkedMode asks for Always and Never first, so it does not
                // change the result.
                m_motion->setChecked(true);
                break;
            case DT_RECORD_MODE_NEVER:
                m_never->setChecked(true);
                m_motion->setChecked(true);
                break;
            // A mode outside the four named codes checks Conditionally alone. If neither condition
            // is checked then, checkedMode gives -1 and getInfo keeps the stored code.
            default:
                m_conditional->setChecked(true);
                m_conditionalGroup->setEnabled(true);
                if (m_storage.recordMode == DT_RECORD_MODE_MOTION) {
                    m_motion->setChecked(true);
                    m_schedule->setEnabled(true);
                } else if (m_storage.recordMode == DT_RECORD_MODE_SCHEDULE) {
                    m_timer->setChecked(true);
                    m_schedule->setEnabled(true);
                }
                break;
            }
            m_preBox->setChecked(m_storage.preRecord != 0);
            m_preSeconds->setEnabled(m_storage.preRecord != 0);
            m_postBox->setChecked(m_storage.postRecord != 0);
            m_postSeconds->setEnabled(m_storage.postRecord != 0);
            m_preSeconds->setText(QString::number(m_storage.preRecordSeconds));
            m_postSeconds->setText(QString::number(m_storage.postRecordSeconds));
        }
    }
}

int CRecordProperties::checkedMode() const
{
    if (m_always->isChecked())
        return DT_RECORD_MODE_ALWAYS;
    if (m_never->isChecked())
        return DT_RECORD_MODE_NEVER;
    if (m_motion->isChecked())
        return DT_RECORD_MODE_MOTION;
    if (m_timer->isChecked())
        return DT_RECORD_MODE_SCHEDULE;
    return -1;
}

// sender() tells which widget caused the call, so a direct call outside a signal changes nothing.
void CRecordProperties::changeEnabled()
{
    QObject *from = sender();
    if (from == m_always || from == m_never || from == m_conditional || from == m_motion
        || from == m_timer) {
        m_conditionalGroup->setEnabled(m_conditional->isChecked());
        if (m_timer->isChecked() || m_motion->isChecked()) {
            // Under Always or Never this box still cannot be used, since its disabled parent
            // overrides it; it opens once the parent is enabled.
            m_schedule->setEnabled(true);
            const QString schedule = DtText::get(m_storage.schedule.name);
            // With no stored schedule and nothing selected, entry 1 is taken, the first real
            // schedule; entry 0 would open the editor.
            if (!schedule.isEmpty())
                selectSchedule(
                    schedule == QLatin1String(DT_SCHEDULE_ALWAYS) ? tr("ALWAYS") : schedule);
            else if (m_schedule->currentIndex() < 0 && m_schedule->count() > 1)
                m_schedule->setCurrentIndex(1);
        } else {
            m_schedule->setEnabled(false);
        }
    } else if (from == m_preBox) {
        m_preSeconds->setEnabled(m_preBox->isChecked());
    } else if (from == m_postBox) {
        m_postSeconds->setEnabled(m_postBox->isChecked());
    } else if (from == m_preSeconds || from == m_postSeconds) {
        boundSeconds(static_cast<QLineEdit *>(from));
    }
}

void CRecordProperties::editSchedules(int index)
{
    if (index != 0 || m_schedule->count() < 2)
        return;
    CGaldris editor(false, this);
    connect(&editor, &CGaldris::isChange, this, &CRecordProperties::initInfo);
    int mode = DT_RECORD_MODE_SCHEDULE;
    if (m_always->isChecked())
        mode = DT_RECORD_MODE_ALWAYS;
    else if (m_never->isChecked())
        mode = DT_RECORD_MODE_NEVER;
    else if (m_motion->isChecked())
        mode = DT_RECORD_MODE_MOTION;
    // The box stands on "Edit" by now, so the schedule's name comes from the loaded record.
    editor.setInfo(m_cameraName, DtText::get(m_storage.schedule.name),
        DtText::get(m_storage.channelGuid), mode);
    // initInfo may reload the page while this call runs, so m_storage can differ afterwards.
    editor.exec();
}

void CRecordProperties::initInfo()
{
    showInfo(m_cameraName);
}

void CRecordProperties::getInfo(DT_STORAGE_INFO *out)
{
    // Starting from a copy carries over the fields that have no widget and leaves m_storage as
    // loaded.
    DT_STORAGE_INFO record = m_storage;
    const int mode = checkedMode();
    if (mode >= 0)
        record.recordMode = mode;
    // An unchecked box stores 0 here, but its seconds are still written below.
    record.preRecord = m_preBox->isChecked() ? 1 : 0;
    record.postRecord = m_postBox->isChecked() ? 1 : 0;
    // A field still holding a text its validator kept back is read within the range too.
    record.preRecordSeconds = CVRModel::secondsFromText(m_preSeconds->text());
    record.postRecordSeconds = CVRModel::secondsFromText(m_postSeconds->text());
    // Index 0 is "Edit" and -1 means nothing selected; either way the loaded schedule stays.
    if (m_schedule->currentIndex() > 0) {
        const QString chosen = m_schedule->currentText() == tr("ALWAYS")
            ? QStringLiteral(DT_SCHEDULE_ALWAYS)
            : m_schedule->currentText();
        DT_SCHEDULES_INFO filter {};
        const auto schedules = DataAccess::schedules(DT_REQ_SCHEDULE_GET_ALL, &filter, 0);
        for (const DT_SCHEDULES_INFO &schedule : schedules) {
            if (record.recordMode == DT_RECORD_MODE_ALWAYS
                || record.recordMode == DT_RECORD_MODE_NEVER) {
                // For Always and Never the first pass clears the schedule and ends the loop,
                // whatever is selected.
                std::memset(&record.schedule, 0, sizeof record.schedule);
                break;
            }
            if (DtText::get(schedule.name) == chosen) {
                // The whole entry is copied from this fresh read. If the chosen name is gone, no
                // pass matches and the loaded schedule stays.
                record.schedule = schedule;
                break;
            }
        }
    }
    *out = record;
}

#include "moc_crecordproperties.cpp"
