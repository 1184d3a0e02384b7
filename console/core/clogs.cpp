/*
 * Lays out the log page: a box with a time span, a log type and a subtype above a result table.
 * The subtype list depends on the type: each change of type runs setTypeSelect(), which swaps the
 * list. The constructor calls it once by hand so that the page opens with a matching pair.
 */
#include "clogs.h"

#include "pagetitle.h"

#include <QComboBox>
#include <QDate>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QLabel *filterLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // All filter labels share this object name, so one style sheet rule can address them together.
    label->setObjectName(QStringLiteral("logslb"));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QDateTimeEdit *timeEdit(const QTime &time, QWidget *parent)
{
    // The date is read once, when the field is created, so a page kept open past midnight still
    // shows the day it was built.
    auto *edit = new QDateTimeEdit(QDateTime(QDate::currentDate(), time), parent);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    edit->setCalendarPopup(true);
    return edit;
}

} // namespace

CLogs::CLogs(QWidget *parent)
    : QWidget(parent)
{
    QLabel *title = Tarvex::pageTitle(tr("Logs Control:"), this, false);

    auto *filters = new QGroupBox(this);
    // Together the two fields span the whole current day, from its first second to its last.
    m_start = timeEdit(QTime(0, 0, 0), filters);
    m_end = timeEdit(QTime(23, 59, 59), filters);
    m_type = new QComboBox(filters);
    // The order is fixed by the case numbers in setTypeSelect(): 0 is system, 1 is operation and 2
    // is alarm. Moving an entry here without moving its case would show the wrong subtypes.
    m_type->addItems({ tr("System log"), tr("Operation log"), tr("Alarm log") });
    m_subType = new QComboBox(filters);
    auto *search = new QPushButton(tr("Search"), filters);

    auto *timeRow = new QHBoxLayout;
    timeRow->addWidget(filterLabel(tr("Start Time"), filters));
    timeRow->addWidget(m_start);
    timeRow->addWidget(filterLabel(tr("End Time"), filters));
    timeRow->addWidget(m_end);
    auto *typeRow = new QHBoxLayout;
    typeRow->addWidget(filterLabel(tr("Log Type"), filters));
    typeRow->addWidget(m_type);
    typeRow->addWidget(m_subType);
    // The stretch takes up the spare width, which keeps the type boxes on the left and the button
    // at the right edge.
    typeRow->addStretch(10);
    typeRow->addWidget(search);
    auto *filterLayout = new QVBoxLayout(filters);
    filterLayout->addLayout(timeRow);
    filterLayout->addLayout(typeRow);

    auto *spacer = new QLabel(this);
    // The page layout has no spacing of its own, so this empty label makes the gap between filters
    // and table, at most 10 pixels high.
    spacer->setMaximumHeight(10);
    m_table = new QTableWidget(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 0, 10, 10);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addWidget(filters);
    layout->addWidget(spacer);
    layout->addWidget(m_table);

    connect(m_type, &QComboBox::currentIndexChanged, this, &CLogs::setTypeSelect);
    connect(search, &QPushButton::clicked, this, &CLogs::searchLog);
    // Adding the types above already made item 0 current, but that was before the signal was
    // connected. Without this call the subtype box would stay empty until the user picked another
    // type.
    setTypeSelect(0);
}

CLogs::~CLogs() = default;

void CLogs::setTypeSelect(int index)
{
    QStringList subTypes;
    switch (index) {
    case 0:
        subTypes = { tr("All"), tr("User Login"), tr("User LogOut") };
        break;
    case 1:
        subTypes = { tr("All"), tr("Start LiveView"), tr("Stop LiveView"), tr("Start Record"),
            tr("Stop Record"), tr("Start Playback"), tr("Stop Playback"), tr("Export Records"),
            tr("PTZ Control"), tr("Add Group"), tr("Delete Group"), tr("Add Device"),
            tr("Modify Device"), tr("Add Role"), tr("Delete Role"), tr("Add User"),
            tr("Delete User") };
        break;
    case 2:
        subTypes = { tr("All"), tr("Video Loss"), tr("External Alarm"), tr("Motion Detect"),
            tr("Camera Masking"), tr("Disk Full"), tr("Disk Error") };
        break;
    default:
        // Any other index, such as -1 from a box without a selection, leaves the present subtypes
        // in place, because the return comes before the clearing.
        return;
    }
    // Cleared first because addItems() appends. The first item added to an empty box becomes
    // current, so each change of type puts the subtype back to "All".
    m_subType->clear();
    m_subType->addItems(subTypes);
}

void CLogs::searchLog()
{
    // The chosen type is what a search would receive; there is no log source to query.
    const int type = m_type->currentIndex();
    Q_UNUSED(type);
}

#include "moc_clogs.cpp"
