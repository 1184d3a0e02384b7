#pragma once
// A compact date (and optionally time) chooser for the calendar pickers: a row with a left arrow,
// a view-switch button and a right arrow over three views (the days of a month, the months of a
// year, twelve years), and an optional time edit below.
//
// The switch button walks up from days to months to years; clicking a year and then a month walks
// back down. The arrows move by a month, a year or twelve years; the years offered are 1989-2048.
// A click on a day marks it; a click on an empty cell clears the mark. When the month or year
// changes, a marked day past the new month's end moves to its last day, so the calendar always
// holds a valid date while a day is marked.

#include "quellonglobal.h"

#include <QDateTime>
#include <QWidget>

#include <memory>

class CSlidingRange;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTimeEdit;

class QUELLON_EXPORT Calendar : public QWidget
{
    Q_OBJECT

public:
    explicit Calendar(bool showTime = true, QWidget *parent = nullptr);
    ~Calendar() override;

    // False, leaving dt untouched, when no day is marked. Otherwise sets dt's date to the marked
    // day and, with a time edit, dt's time to the edit's time.
    bool GetCurSelDateTime(QDateTime &dt) const;
    // Marks dt's date, shows its month (the current view stays) and pages the year view until it
    // holds the year; with a time edit, sets it to dt's time. False, changing nothing, for a year
    // outside 1989-2048.
    bool SetCurSelDateTime(const QDateTime &dt);

protected:
    void adjustTableItem();
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void btnLeftArrowClicked();
    void btnRightArrowClicked();
    void btnViewSwitchClicked();
    void monthViewClicked(int row, int column);
    void yearViewClicked(int row, int column);
    void dayViewClicked(int row, int column);

private:
    enum View { DayView = 0, MonthView = 1, YearView = 2 };

    void InitViews();
    void updateDayView();
    void updateYearView();
    // 0 Sunday ... 6 Saturday.
    static int ReturnWeekDay(unsigned int year, unsigned int month, unsigned int day);
    static int CountDaysOfMonth(unsigned int year, unsigned int month);
    // Sets the shown year and month and keeps a marked day inside the month.
    void setYearMonth(int year, int month);
    void showDayViewTitle();
    void showYearTitle();
    void showWindowTitle();

    QPushButton *m_leftArrowBtn;
    QPushButton *m_viewSwitchBtn;
    QPushButton *m_rightArrowBtn;
    QStackedWidget *m_views;
    QTableWidget *m_monthView = nullptr;
    QTableWidget *m_yearView = nullptr;
    QTableWidget *m_dayView = nullptr;
    QTimeEdit *m_timeEdit = nullptr;
    bool m_showTime;
    std::unique_ptr<CSlidingRange> m_yearWindow;
    int m_curView = DayView;
    int m_year;
    int m_month;
    int m_day; // -1: no day marked
    int m_firstCell = 0;
    int m_endCell = 0;
};
