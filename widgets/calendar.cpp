/*
 * Lets the user pick a date on three stacked pages of years, months and days. The current year,
 * month and day are the shared state: the arrows step whatever the visible page shows, the title
 * button climbs from days to months to years, and a click on a year or month leads back down.
 * Arrows and clicks change the year or month through setYearMonth, which keeps the day within the
 * month; the day page is refilled from that state when it is next needed. A day of -1 means that
 * no date is selected.
 */
#include "calendar.h"

#include "cslidingrange.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {
// The years offered, paged twelve at a time; the window of 2013 lines up with 1989 in steps of
// twelve, so paging from it reaches every year of the range.
constexpr int FirstYear = 1989;
// Sixty years from 1989 end with 2048 and make five whole windows of twelve, the last being 2037
// to 2048.
constexpr int YearCount = 60;
constexpr int WindowSize = 12;
constexpr int FirstWindow = 2013;

// Six weeks are needed: a month of 31 days that starts on a Saturday fills cells 6 to 36, more
// than the 35 cells of five rows.
constexpr int DayRows = 6;
constexpr int DayColumns = 7;
constexpr int GridRows = 3;
constexpr int GridColumns = 4;

QTableWidget *makeView(int rows, int columns, const QString &name, QWidget *parent)
{
    auto *view = new QTableWidget(rows, columns, parent);
    view->setObjectName(name);
    view->setShowGrid(false);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The style's minimum section width (26 at 9 pt) would push the day view's seven columns
    // past the calendar's width.
    view->horizontalHeader()->setMinimumSectionSize(0);
    view->horizontalHeader()->setStretchLastSection(true);
    // The rows share the height of the view equally, so no row heights are set elsewhere.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    return view;
}

// Puts text i into row i / columns and column i % columns, and stops at the end of the texts or of
// the grid, whichever comes first. In the four-column month view, index 6 (July) lands in row 1,
// column 2. The view takes ownership of the items.
void fillRowByRow(QTableWidget *view, const QStringList &texts)
{
    for (int i = 0; i < texts.size() && i < view->rowCount() * view->columnCount(); ++i) {
        auto *item = new QTableWidgetItem(texts.at(i));
        item->setTextAlignment(Qt::AlignCenter);
        view->setItem(i / view->columnCount(), i % view->columnCount(), item);
    }
}
} // namespace

Calendar::Calendar(bool showTime, QWidget *parent)
    : QWidget(parent)
    , m_leftArrowBtn(new QPushButton(this))
    , m_viewSwitchBtn(new QPushButton(this))
    , m_rightArrowBtn(new QPushButton(this))
    , m_views(new QStackedWidget(this))
    , m_showTime(showTime)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    const QDate today = QDate::currentDate();
    m_year = today.year();
    m_month = today.month();
    m_day = today.day();
    setFixedWidth(176);

    m_leftArrowBtn->setObjectName(QStringLiteral("leftArrowBtn"));
    m_leftArrowBtn->setFixedSize(35, 19);
    connect(m_leftArrowBtn, &QPushButton::clicked, this, &Calendar::btnLeftArrowClicked);
    m_rightArrowBtn->setObjectName(QStringLiteral("rightArrowBtn"));
    m_rightArrowBtn->setFixedSize(35, 19);
    connect(m_rightArrowBtn, &QPushButton::clicked, this, &Calendar::btnRightArrowClicked);
    m_viewSwitchBtn->setObjectName(QStringLiteral("viewSwitchBtn"));
    m_viewSwitchBtn->setFixedHeight(25);
    showDayViewTitle();
    connect(m_viewSwitchBtn, &QPushButton::clicked, this, &Calendar::btnViewSwitchClicked);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(0);
    buttonRow->addWidget(m_leftArrowBtn);
    buttonRow->addWidget(m_viewSwitchBtn);
    buttonRow->addWidget(m_rightArrowBtn);

    // The order matters: InitViews creates the year window and the cells, and updateDayView writes
    // into those cells without checking that they exist.
    InitViews();
    updateDayView();

    auto *viewBox = new QVBoxLayout;
    viewBox->setContentsMargins(5, 0, 5, 0);
    viewBox->addWidget(m_views);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(buttonRow);
    layout->addLayout(viewBox);

    // The time field is optional, so the methods that read or set the time test the pointer first.
    if (m_showTime) {
        m_timeEdit = new QTimeEdit(QTime::currentTime(), this);
        m_timeEdit->setObjectName(QStringLiteral("timeEdit"));
        m_timeEdit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        m_timeEdit->setFixedSize(126, 28);
        auto *timeRow = new QHBoxLayout;
        timeRow->addWidget(m_timeEdit);
        layout->addLayout(timeRow);
    }
}

Calendar::~Calendar() = default;

// Returns false and leaves dt untouched when no day is selected. Without a time field only the
// date is replaced, and a time that dt already holds stays.
bool Calendar::GetCurSelDateTime(QDateTime &dt) const
{
    if (m_day < 1)
        return false;
    dt.setDate(QDate(m_year, m_month, m_day));
    if (m_timeEdit)
        dt.setTime(m_timeEdit->time());
    return true;
}

// Refuses a date outside the range of years before changing any state. An invalid date is refused
// too, since QDate reports its year as 0.
bool Calendar::SetCurSelDateTime(const QDateTime &dt)
{
    const QDate date = dt.date();
    if (date.year() < m_yearWindow->rangeFirst() || date.year() > m_yearWindow->rangeLast())
        return false;
    m_year = date.year();
    m_month = date.month();
    m_day = date.day();
    showDayViewTitle();
    if (!m_yearWindow->contains(m_year)) {
        // The range check above is what lets this loop end, since paging never reaches a year
        // outside the range. For 2030, one page forward from 2013-2024 gives 2025-2036.
        while (!m_yearWindow->contains(m_year)) {
            if (m_year < m_yearWindow->window().first)
                m_yearWindow->pageBackward(false);
            else
                m_yearWindow->pageForward(false);
        }
        updateYearView();
    }
    if (m_timeEdit)
        m_timeEdit->setTime(dt.time());
    updateDayView();
    return true;
}

// Column widths come from the width of the whole calendar: at 176 pixels a day column gets 176 / 7
// - 1 = 24 and a month or year column 176 / 4 - 2 = 42. The last column is a stretch section, so
// it takes whatever the others leave instead of its own value.
void Calendar::adjustTableItem()
{
    const int w = width();
    for (int column = 0; column < DayColumns; ++column)
        m_dayView->setColumnWidth(column, w / DayColumns - 1);
    for (int column = 0; column < GridColumns; ++column) {
        m_monthView->setColumnWidth(column, w / GridColumns - 2);
        m_yearView->setColumnWidth(column, w / GridColumns - 2);
    }
}

void Calendar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    adjustTableItem();
}

void Calendar::btnLeftArrowClicked()
{
    switch (m_curView) {
    case DayView:
        if (m_month == 1) {
            if (m_year <= m_yearWindow->rangeFirst())
                return;
            setYearMonth(m_year - 1, 12);
            // A step of one year can leave the window by one page at most, so a single page turn
            // is enough here, unlike in SetCurSelDateTime.
            if (!m_yearWindow->contains(m_year)) {
                m_yearWindow->pageBackward(false);
                updateYearView();
            }
        } else {
            setYearMonth(m_year, m_month - 1);
        }
        updateDayView();
        showDayViewTitle();
        break;
    case MonthView:
        // The month view stops a year short of either end of the range.
        if (m_year - 1 <= m_yearWindow->rangeFirst())
            return;
        // The month stays, but the day may shrink: 29 February 2024 becomes 28 February 2023. The
        // day page is not refilled here; monthViewClicked does that on the way back.
        setYearMonth(m_year - 1, m_month);
        if (!m_yearWindow->contains(m_year)) {
            m_yearWindow->pageBackward(false);
            updateYearView();
        }
        showYearTitle();
        break;
    case YearView:
        // Paging leaves the selected year alone; it changes only when a year is clicked.
        m_yearWindow->pageBackward(false);
        updateYearView();
        showWindowTitle();
        break;
    }
}

void Calendar::btnRightArrowClicked()
{
    switch (m_curView) {
    case DayView:
        if (m_month == 12) {
            if (m_year >= m_yearWindow->rangeLast())
                return;
            setYearMonth(m_year + 1, 1);
            if (!m_yearWindow->contains(m_year)) {
                m_yearWindow->pageForward(false);
                updateYearView();
            }
        } else {
            setYearMonth(m_year, m_month + 1);
        }
        updateDayView();
        showDayViewTitle();
        break;
    case MonthView:
        // With 2048 as the last year, this stops at 2047. The day view can still go on from
        // December 2047 to January 2048.
        if (m_year + 1 >= m_yearWindow->rangeLast())
            return;
        setYearMonth(m_year + 1, m_month);
        if (!m_yearWindow->contains(m_year)) {
            m_yearWindow->pageForward(false);
            updateYearView();
        }
        showYearTitle();
        break;
    case YearView:
        m_yearWindow->pageForward(false);
        updateYearView();
        showWindowTitle();
        break;
    }
}

// Climbs one level per click. The year view is the top level, so there the button does nothing and
// a click on a year leads back down.
void Calendar::btnViewSwitchClicked()
{
    switch (m_curView) {
    case DayView:
        m_curView = MonthView;
        m_views->setCurrentIndex(MonthView);
        showYearTitle();
        break;
    case MonthView:
        m_curView = YearView;
        m_views->setCurrentIndex(YearView);
        showWindowTitle();
        break;
    default:
        break;
    }
}

void Calendar::monthViewClicked(int row, int column)
{
    // Cells count from 0 and months from 1: row 2, column 1 gives 2 * 4 + 1 + 1 = 10, October.
    setYearMonth(m_year, row * GridColumns + column + 1);
    m_curView = DayView;
    m_views->setCurrentIndex(DayView);
    updateDayView();
    showDayViewTitle();
}

void Calendar::yearViewClicked(int row, int column)
{
    // The cell is an offset from the first year of the window: with 2013 first, row 1, column 2
    // gives 2013 + 4 + 2 = 2019.
    setYearMonth(m_yearWindow->window().first + row * GridColumns + column, m_month);
    m_curView = MonthView;
    m_views->setCurrentIndex(MonthView);
    showYearTitle();
}

void Calendar::dayViewClicked(int row, int column)
{
    // Inverts the layout made by updateDayView. In May 2024 the 1st is in cell 3, so row 1, column
    // 0 gives 7 - 3 + 1 = 5, while row 0, column 1 gives -1. Blank cells before or after the month
    // clear the selection.
    const int day = row * DayColumns + column - m_firstCell + 1;
    m_day = (day >= 1 && day <= CountDaysOfMonth(m_year, m_month)) ? day : -1;
}

void Calendar::InitViews()
{
    m_yearWindow = std::make_unique<CSlidingRange>(YearCount, FirstYear, FirstWindow, WindowSize);

    m_yearView = makeView(GridRows, GridColumns, QStringLiteral("yearTableWidget"), m_views);
    connect(m_yearView, &QTableWidget::cellClicked, this, &Calendar::yearViewClicked);
    QStringList years;
    for (int i = 0; i < WindowSize; ++i)
        years.append(QString::number(m_yearWindow->window().first + i));
    fillRowByRow(m_yearView, years);

    m_monthView = makeView(GridRows, GridColumns, QStringLiteral("monthTableWidget"), m_views);
    connect(m_monthView, &QTableWidget::cellClicked, this, &Calendar::monthViewClicked);
    fillRowByRow(m_monthView, tr("Jan;Feb;Mar;Apr;May;Jun;Jul;Aug;Sep;Oct;Nov;Dec").split(u';'));

    m_dayView = makeView(DayRows, DayColumns, QStringLiteral("dayTableWidget"), m_views);
    connect(m_dayView, &QTableWidget::cellClicked, this, &Calendar::dayViewClicked);
    // The week starts on Sunday, as ReturnWeekDay counts.
    m_dayView->setHorizontalHeaderLabels(tr("Sun;Mon;Tue;Wed;Thu;Fri;Sat").split(u';'));
    m_dayView->horizontalHeader()->show();
    // Each of the 42 cells needs an item, even an empty one, because item() returns null for a
    // cell without one and updateDayView uses the result directly.
    fillRowByRow(m_dayView, QStringList(DayRows * DayColumns, QString()));

    // The view constants also serve as page indices in setCurrentIndex, so the pages must be added
    // in the order of those constants.
    m_views->addWidget(m_dayView);
    m_views->addWidget(m_monthView);
    m_views->addWidget(m_yearView);
    m_views->setFixedHeight(162);
    m_views->setCurrentIndex(DayView);
}

void Calendar::updateDayView()
{
    m_firstCell = ReturnWeekDay(m_year, m_month, 1);
    const int days = CountDaysOfMonth(m_year, m_month);
    // The end is exclusive: May 2024 has first cell 3 and 31 days, so the end is 34 and the days
    // fill cells 3 to 33.
    m_endCell = m_firstCell + days;
    for (int i = 0; i < DayRows * DayColumns; ++i) {
        QTableWidgetItem *cell = m_dayView->item(i / DayColumns, i % DayColumns);
        if (i >= m_firstCell && i < m_endCell) {
            cell->setText(QString::number(i - m_firstCell + 1));
            cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        } else {
            cell->setText(QString());
            cell->setFlags(Qt::NoItemFlags);
        }
    }
    if (m_day >= 1) {
        // Marks the selected day again after the refill, because the same day sits in another cell
        // each month: 5 May 2024 is in cell 5 + 3 - 1 = 7, which is row 1, column 0.
        const int current = m_day + m_firstCell - 1;
        m_dayView->setCurrentCell(current / DayColumns, current % DayColumns);
    } else {
        // No selected day means no current cell, so a mark from the month shown before does not
        // linger.
        m_dayView->setCurrentCell(-1, -1);
    }
}

void Calendar::updateYearView()
{
    const int first = m_yearWindow->window().first;
    for (int i = 0; i < WindowSize; ++i)
        m_yearView->item(i / GridColumns, i % GridColumns)->setText(QString::number(first + i));
}

int Calendar::ReturnWeekDay(unsigned int year, unsigned int month, unsigned int day)
{
    // Zeller's congruence with January and February counted as months 13 and 14 of the year
    // before. The sum goes negative for many years (-2c), so it is done in signed arithmetic:
    // wrapped to unsigned it would come out 4 days off modulo 7.
    int y = static_cast<int>(year);
    int m = static_cast<int>(month);
    if (m < 3) {
        m += 12;
        y -= 1;
    }
    const int c = y / 100;
    const int k = y % 100;
    // The final -1 shifts Zeller's numbering, where Saturday is 0, so that Sunday is 0 and the
    // result serves directly as a column. For 1 May 2024: 1 + 15 + 24 + 6 + 5 - 40 - 1 = 10, and
    // 10 % 7 = 3, Wednesday.
    const int w = static_cast<int>(day) + (26 * (m + 1)) / 10 + k + k / 4 + c / 4 - 2 * c - 1;
    // In C++ the remainder of a negative number is not positive, so 7 is added and the remainder
    // taken again. For 1 March 2000 the sum is -25, its remainder -4, and the result 3, Wednesday.
    return ((w % 7) + 7) % 7;
}

// Applies the Gregorian leap rule: 2000 has a February of 29 days, 1900 one of 28. A month outside
// 1 to 12 gives 0.
int Calendar::CountDaysOfMonth(unsigned int year, unsigned int month)
{
    switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        return ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0) ? 29 : 28;
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    default:
        return 0;
    }
}

void Calendar::setYearMonth(int year, int month)
{
    m_year = year;
    m_month = month;
    // A day marked in a longer month (31 January) would otherwise name no date in the new one.
    const int days = CountDaysOfMonth(m_year, m_month);
    // A cleared day (-1) passes unchanged. The shortened day is not restored later: 31 January
    // becomes 28 February in a common year and then 28 March.
    if (m_day > days)
        m_day = days;
}

void Calendar::showDayViewTitle()
{
    m_viewSwitchBtn->setText(tr("%1-%2").arg(m_year).arg(m_month));
}

void Calendar::showYearTitle()
{
    m_viewSwitchBtn->setText(QString::number(m_year));
}

void Calendar::showWindowTitle()
{
    const auto window = m_yearWindow->window();
    m_viewSwitchBtn->setText(QStringLiteral("%1-%2").arg(window.first).arg(window.second));
}
