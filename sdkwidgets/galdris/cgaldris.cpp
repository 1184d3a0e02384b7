/*
 * Shows the stored recording schedules in a list and lets one at a time be edited as a grid of
 * half-hour cells. The edited schedule is a working copy, `current`: a list selection or "New"
 * fills it, the grid buttons change its body, and the name stays in the line edit until a save.
 * Saving and deleting both end in write(), which sends the record to CSystemInfo and then reads
 * the list again, so the editor shows what is stored. The flags `currentIsNew`, `dirty` and
 * `filling` decide whether a write is an insert, whether OK must save, and whether a list signal
 * counts.
 */
#include "cgaldris.h"

#include "csysteminfo.h"
#include "dtshared.h"
#include "dttextfield.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstring>
#include <memory>

namespace {

constexpr int Days = 7;
constexpr int SlotsPerDay = 48;
constexpr int CellWidth = 16;

// The week lives in the record's body: this marker, then one byte per half-hour cell (day by day,
// from Monday 00:00), 1 for "record". A body without the marker has never been edited here and
// means "always".
constexpr char WeekMarker[] = "GLDWEEK1";
// Without the terminating null, which is not part of the stored marker.
constexpr std::size_t WeekMarkerSize = sizeof(WeekMarker) - 1;
// The marker takes 8 bytes and the week 7 * 48 = 336, so the body needs at least 344; weekOf() and
// storeWeek() index it without a further check.
static_assert(WeekMarkerSize + Days * SlotsPerDay <= sizeof(DT_SCHEDULES_INFO::body),
    "the week must fit the schedule body");

// List items carry the record's key under this role.
constexpr int KeyRole = Qt::UserRole;

// Cells are stored day * 48 + slot, so byte 48 after the marker is Tuesday 00:00. A non-zero byte
// reads as on.
QVector<bool> weekOf(const DT_SCHEDULES_INFO &record)
{
    QVector<bool> week(Days * SlotsPerDay, true);
    if (std::memcmp(record.body, WeekMarker, WeekMarkerSize) != 0)
        return week;
    for (int cell = 0; cell < week.size(); ++cell)
        week[cell] = record.body[WeekMarkerSize + static_cast<std::size_t>(cell)] != 0;
    return week;
}

// Replaces the whole body. The clearing comes first, so a week with too few cells leaves the rest
// off; cells past the seventh day are ignored.
void storeWeek(DT_SCHEDULES_INFO &record, const QVector<bool> &week)
{
    std::memset(record.body, 0, sizeof(record.body));
    std::memcpy(record.body, WeekMarker, WeekMarkerSize);
    for (int cell = 0; cell < week.size() && cell < Days * SlotsPerDay; ++cell)
        record.body[WeekMarkerSize + static_cast<std::size_t>(cell)] = week[cell] ? 1 : 0;
}

// Tests the stored name, not the translated one, so the answer does not depend on the interface
// language.
bool isAlways(const DT_SCHEDULES_INFO &record)
{
    return DtText::bytes(record.name) == QByteArrayLiteral(DT_SCHEDULE_ALWAYS);
}

} // namespace

class CGaldrisPrivate
{
public:
    QLabel *camera = nullptr;
    QListWidget *list = nullptr;
    QLineEdit *name = nullptr;
    QTableWidget *grid = nullptr;
    QLabel *message = nullptr;
    QPushButton *newButton = nullptr;
    QPushButton *deleteButton = nullptr;
    QPushButton *saveButton = nullptr;
    QPushButton *recordButton = nullptr;
    QPushButton *pauseButton = nullptr;

    // The stored schedules as last read, in list order.
    QVector<DT_SCHEDULES_INFO> records;
    // The record being edited: a copy of a stored one, or a new one (not yet in `records`).
    DT_SCHEDULES_INFO current {};
    // Chooses between insert and update in save(), and makes OK save even when nothing was typed.
    bool currentIsNew = false;
    // Set by typing in the name or marking cells; showCurrent() clears it whenever a record is put
    // into the controls.
    bool dirty = false;
    // Set while the editor fills its controls, so that filling is not taken for an edit.
    bool filling = false;
};

// Builds the controls first, then connects them, then loads: the first reload() relies on the
// list's signal to fill the editor.
CGaldris::CGaldris(bool, QWidget *parent)
    : QDialog(parent)
    , d(new CGaldrisPrivate)
{
    setObjectName(QStringLiteral("CGaldris"));
    setWindowTitle(tr("Recording Schedules"));

    d->camera = new QLabel(this);
    d->camera->setObjectName(QStringLiteral("cameraLabel"));
    d->camera->setTextFormat(Qt::PlainText);
    d->camera->hide();

    d->list = new QListWidget(this);
    d->list->setObjectName(QStringLiteral("scheduleList"));
    d->list->setFixedWidth(160);

    d->newButton = new QPushButton(tr("New"), this);
    d->newButton->setObjectName(QStringLiteral("newButton"));
    d->deleteButton = new QPushButton(tr("Delete"), this);
    d->deleteButton->setObjectName(QStringLiteral("deleteButton"));
    d->saveButton = new QPushButton(tr("Save"), this);
    d->saveButton->setObjectName(QStringLiteral("saveButton"));

    d->name = new QLineEdit(this);
    d->name->setObjectName(QStringLiteral("nameEdit"));

    d->grid = new QTableWidget(Days, SlotsPerDay, this);
    d->grid->setObjectName(QStringLiteral("weekGrid"));
    d->grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    d->grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    d->grid->setVerticalHeaderLabels({ tr("Monday"), tr("Tuesday"), tr("Wednesday"), tr("Thursday"),
        tr("Friday"), tr("Saturday"), tr("Sunday") });
    // A label at every fourth slot gives the even hours: slot 0 is "0", slot 4 is "2", slot 44 is
    // "22". The slots between get empty labels, which keeps the table from numbering them itself.
    QStringList hours;
    for (int slot = 0; slot < SlotsPerDay; ++slot)
        hours << (slot % 4 == 0 ? QString::number(slot / 2) : QString());
    d->grid->setHorizontalHeaderLabels(hours);
    // The minimum bounds the default, so it goes first.
    d->grid->horizontalHeader()->setMinimumSectionSize(CellWidth);
    d->grid->horizontalHeader()->setDefaultSectionSize(CellWidth);
    d->grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    d->grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Two-digit hours need the whole of their narrow section.
    d->grid->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { padding: 0px 0px 0px 1px; }"));
    d->grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    d->grid->verticalHeader()->setDefaultSectionSize(21);
    d->grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The table creates no items of its own. paintCell() uses item() without a null check, and
    // selectedItems() returns only cells that have an item.
    for (int day = 0; day < Days; ++day)
        for (int slot = 0; slot < SlotsPerDay; ++slot)
            d->grid->setItem(day, slot, new QTableWidgetItem);

    d->recordButton = new QPushButton(tr("Record"), this);
    d->recordButton->setObjectName(QStringLiteral("recordButton"));
    d->recordButton->setToolTip(tr("Record in the selected half hours"));
    d->pauseButton = new QPushButton(tr("No recording"), this);
    d->pauseButton->setObjectName(QStringLiteral("pauseButton"));
    d->pauseButton->setToolTip(tr("Do not record in the selected half hours"));

    d->message = new QLabel(this);
    d->message->setObjectName(QStringLiteral("messageLabel"));
    d->message->setTextFormat(Qt::PlainText);
    d->message->setStyleSheet(QStringLiteral("color: #c00000;"));
    d->message->setWordWrap(true);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("OK"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));

    auto *listButtons = new QHBoxLayout;
    listButtons->addWidget(d->newButton);
    listButtons->addWidget(d->deleteButton);
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(tr("Schedules"), this));
    left->addWidget(d->list);
    left->addLayout(listButtons);

    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(tr("Name"), this));
    nameRow->addWidget(d->name, 1);
    nameRow->addWidget(d->saveButton);
    auto *gridButtons = new QHBoxLayout;
    gridButtons->addWidget(d->recordButton);
    gridButtons->addWidget(d->pauseButton);
    gridButtons->addStretch(1);
    auto *right = new QVBoxLayout;
    right->addWidget(d->camera);
    right->addLayout(nameRow);
    right->addWidget(d->grid);
    right->addLayout(gridButtons);

    auto *body = new QHBoxLayout;
    body->addLayout(left);
    body->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(d->message);
    layout->addWidget(buttons);

    // The scroll bars are off, so the fixed size must hold the full week: 48 * 16 = 768 pixels of
    // cells across and 7 * 21 = 147 down, plus headers and frame.
    const int gridWidth = d->grid->verticalHeader()->sizeHint().width() + SlotsPerDay * CellWidth
        + 2 * d->grid->frameWidth();
    const int gridHeight
        = d->grid->horizontalHeader()->sizeHint().height() + Days * 21 + 2 * d->grid->frameWidth();
    d->grid->setFixedSize(gridWidth, gridHeight);

    connect(d->list, &QListWidget::currentRowChanged, this, [this](int row) { showRecord(row); });
    // textEdited, unlike textChanged, is not emitted for setText(), so showing a record does not
    // mark it as edited.
    connect(d->name, &QLineEdit::textEdited, this, [this] { d->dirty = true; });
    connect(d->newButton, &QPushButton::clicked, this, &CGaldris::startNew);
    connect(d->deleteButton, &QPushButton::clicked, this, &CGaldris::deleteCurrent);
    connect(d->saveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(d->recordButton, &QPushButton::clicked, this, [this] { markSelection(true); });
    connect(d->pauseButton, &QPushButton::clicked, this, [this] { markSelection(false); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // A schedule started with "New" is saved (or refused) like any edit.
        if ((!d->dirty && !d->currentIsNew) || save())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Must follow the connections: selecting a row here reaches showRecord() through
    // currentRowChanged.
    reload(QByteArray());
}

// Defined here because the unique_ptr can delete CGaldrisPrivate only where that class is
// complete.
CGaldris::~CGaldris() = default;

void CGaldris::setInfo(bool)
{
    d->camera->hide();
}

void CGaldris::setInfo(
    const QString &camera, const QString &schedule, const QString &channelKey, int mode)
{
    Q_UNUSED(channelKey)
    QString modeText;
    // An unknown mode leaves the text empty, and the label then shows the camera name alone.
    switch (mode) {
    case DT_RECORD_MODE_ALWAYS:
        modeText = tr("Always");
        break;
    case DT_RECORD_MODE_NEVER:
        modeText = tr("Never");
        break;
    case DT_RECORD_MODE_MOTION:
        modeText = tr("Motion detection");
        break;
    case DT_RECORD_MODE_SCHEDULE:
        modeText = tr("Timer recording");
        break;
    default:
        break;
    }
    d->camera->setText(modeText.isEmpty() ? tr("Camera: %1").arg(camera)
                                          : tr("Camera: %1 (%2)").arg(camera, modeText));
    d->camera->show();

    // A caller may pass the translated name; the records hold the stored one, so it is mapped back
    // before the search. With no match the present selection stays.
    const QString stored = schedule == tr("ALWAYS") ? QStringLiteral(DT_SCHEDULE_ALWAYS) : schedule;
    for (int row = 0; row < d->records.size(); ++row) {
        if (DtText::get(d->records[row].name) == stored) {
            d->list->setCurrentRow(row);
            return;
        }
    }
}

QString CGaldris::shownName(const QString &stored) const
{
    return stored == QLatin1String(DT_SCHEDULE_ALWAYS) ? tr("ALWAYS") : stored;
}

// Rebuilds both the records and the list from storage; row numbers in the list are indexes into
// `records`, so the two must change together.
void CGaldris::reload(const QByteArray &selectKey)
{
    d->records.clear();
    // Starts as true so that a missing CSystemInfo counts as a failure. A null list without a
    // reported read error just means no schedules.
    bool failed = true;
    if (CSystemInfo *db = CSystemInfo::GetInstence()) {
        DT_SCHEDULES_INFO filter {};
        DT_SCHEDULES_INFO_LIST *list = db->GetSchedulesInfo(385, &filter, 0, false);
        failed = !list && db->LastReadFailed();
        if (list) {
            for (int i = 0; i < list->count; ++i)
                d->records.append(list->items[i]);
            // The items were copied above, so nothing refers to the list after its release.
            db->ReleaseSchedulesInfoList(list);
        }
    }

    // Clearing the list can move its current row, and showRecord() must not react while the rows
    // are half built.
    d->filling = true;
    d->list->clear();
    // The first row is the fallback when `selectKey` is empty or no longer found; with no records
    // the editor opens a new schedule instead.
    int selectRow = d->records.isEmpty() ? -1 : 0;
    for (int row = 0; row < d->records.size(); ++row) {
        const DT_SCHEDULES_INFO &record = d->records[row];
        auto *item = new QListWidgetItem(shownName(DtText::get(record.name)), d->list);
        item->setData(KeyRole, DtText::bytes(record.key));
        if (!selectKey.isEmpty() && DtText::bytes(record.key) == selectKey)
            selectRow = row;
    }
    d->filling = false;
    if (selectRow >= 0)
        d->list->setCurrentRow(selectRow);
    else
        startNew();
    // Set last, because showing a record or starting a new one clears the message.
    if (failed)
        d->message->setText(tr("The schedules could not be read."));
}

void CGaldris::showRecord(int row)
{
    if (d->filling || row < 0 || row >= d->records.size())
        return;
    // A copy, so edits leave `records` as read; picking another row replaces the copy, unsaved
    // changes included.
    d->current = d->records[row];
    d->currentIsNew = false;
    showCurrent();
}

// The key is made at once, so refusal() can compare keys and reload() can find the schedule after
// its first save.
void CGaldris::startNew()
{
    d->current = DT_SCHEDULES_INFO {};
    CSystemInfo::GetGuid(d->current.key, sizeof(d->current.key));
    // An explicit empty week is needed: a zeroed body has no marker and would read as always on.
    storeWeek(d->current, QVector<bool>(Days * SlotsPerDay, false));
    d->currentIsNew = true;
    // With no current row, a later click on the row shown before still counts as a change and
    // loads it.
    d->filling = true;
    d->list->clearSelection();
    d->list->setCurrentRow(-1);
    d->filling = false;
    showCurrent();
    d->name->setFocus();
}

void CGaldris::showCurrent()
{
    const bool readOnly = !d->currentIsNew && isAlways(d->current);
    d->name->setText(shownName(DtText::get(d->current.name)));
    d->name->setReadOnly(readOnly);
    d->deleteButton->setEnabled(!d->currentIsNew && !readOnly);
    d->saveButton->setEnabled(!readOnly);
    d->recordButton->setEnabled(!readOnly);
    d->pauseButton->setEnabled(!readOnly);
    d->grid->setEnabled(!readOnly);
    // Otherwise cells selected for the previous schedule could be marked in this one.
    d->grid->clearSelection();
    // The cell number splits back into day and slot: cell 100 is day 2, slot 4, which is Wednesday
    // 02:00.
    const QVector<bool> week = weekOf(d->current);
    for (int cell = 0; cell < week.size(); ++cell)
        paintCell(cell / SlotsPerDay, cell % SlotsPerDay, week[cell]);
    d->message->clear();
    d->dirty = false;
}

// Changes the display only; the week itself lives in the body of `current`.
void CGaldris::paintCell(int day, int slot, bool on)
{
    QTableWidgetItem *item = d->grid->item(day, slot);
    item->setData(Qt::UserRole, on);
    item->setBackground(on ? QColor(0x3c, 0xb3, 0x71) : QColor(0xf0, 0xf0, 0xf0));
}

// Changes the working copy, not storage. An empty selection writes the same week back and leaves
// `dirty` as it was.
void CGaldris::markSelection(bool on)
{
    QVector<bool> week = weekOf(d->current);
    const QList<QTableWidgetItem *> selected = d->grid->selectedItems();
    for (QTableWidgetItem *item : selected) {
        // Tuesday 08:30 is row 1, column 17, so cell 1 * 48 + 17 = 65.
        week[item->row() * SlotsPerDay + item->column()] = on;
        paintCell(item->row(), item->column(), on);
    }
    storeWeek(d->current, week);
    if (!selected.isEmpty())
        d->dirty = true;
}

QString CGaldris::refusal(const QString &name) const
{
    // The limit and the duplicate test work on UTF-8 bytes, so an accented letter can count as
    // two.
    const QByteArray utf8 = name.toUtf8();
    if (utf8.isEmpty())
        return tr("Enter a name for the schedule.");
    // A name as long as the field is refused too, which leaves one byte for the terminating null.
    if (utf8.size() >= int(sizeof(DT_SCHEDULES_INFO::name)))
        return tr("The name is too long: at most %1 bytes.")
            .arg(int(sizeof(DT_SCHEDULES_INFO::name)) - 1);
    // Both forms are reserved, since the translated one would look like the built-in schedule in
    // the list.
    if (utf8 == QByteArrayLiteral(DT_SCHEDULE_ALWAYS) || name == tr("ALWAYS"))
        return tr("The name of the built-in schedule cannot be used.");
    for (const DT_SCHEDULES_INFO &record : std::as_const(d->records)) {
        // The record being edited is skipped by key, so it can be saved under its own name.
        if (std::memcmp(record.key, d->current.key, sizeof(record.key)) == 0)
            continue;
        if (DtText::bytes(record.name) == utf8)
            return tr("A schedule with this name exists already.");
    }
    return QString();
}

bool CGaldris::save()
{
    if (!d->currentIsNew && isAlways(d->current))
        return true; // read-only: nothing to save
    const QString name = d->name->text();
    const QString refused = refusal(name);
    if (!refused.isEmpty()) {
        d->message->setText(refused);
        return false;
    }
    // The name goes into a copy, so a failed write leaves `current` with its old name.
    DT_SCHEDULES_INFO record = d->current;
    DtText::set(record.name, name);
    // 301 stores a new schedule and 302 changes an existing one.
    return write(d->currentIsNew ? 301 : 302, record, tr("The schedule could not be saved."));
}

void CGaldris::deleteCurrent()
{
    if (d->currentIsNew || isAlways(d->current))
        return;
    const QString name = DtText::get(d->current.name);
    // A stored name is shown as typed, never read as markup.
    QMessageBox ask(QMessageBox::Question, windowTitle(),
        tr("Delete the schedule \"%1\"?").arg(name), QMessageBox::Yes | QMessageBox::No, this);
    ask.setTextFormat(Qt::PlainText);
    // Closing the question without an answer does not give Yes, so it deletes nothing.
    if (ask.exec() != QMessageBox::Yes)
        return;
    write(303, d->current, tr("The schedule could not be deleted."));
}

// The one way to storage for saves and deletes. On failure nothing is reloaded, so the edits stay
// in the controls for another try.
bool CGaldris::write(int request, const DT_SCHEDULES_INFO &record, const QString &failure)
{
    CSystemInfo *db = CSystemInfo::GetInstence();
    if (!db || db->SetSchedulesInfo(request, &record, 1) < 0) {
        d->message->setText(failure);
        return false;
    }
    // Selects the saved schedule again by key, as its row may have moved; after a delete (303) the
    // first row is taken. This also resets `dirty` and `currentIsNew` when a stored row is shown.
    reload(request == 303 ? QByteArray() : DtText::bytes(record.key));
    // Emitted after the reload, so directly connected slots find the editor already up to date.
    emit isChange();
    return true;
}

#include "moc_cgaldris.cpp"
