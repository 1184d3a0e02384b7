#pragma once
// Reads and drives a Calendar the way a user does: through its buttons, its three views and its
// time edit, found by their object names.

#include "calendar.h"

#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>

struct CalendarProbe
{
    explicit CalendarProbe(Calendar *calendar)
        : calendar(calendar)
    {
    }

    QPushButton *button(const char *name) const
    {
        return calendar->findChild<QPushButton *>(QLatin1String(name));
    }
    QPushButton *left() const { return button("leftArrowBtn"); }
    QPushButton *right() const { return button("rightArrowBtn"); }
    QPushButton *viewSwitch() const { return button("viewSwitchBtn"); }
    QTableWidget *view(const char *name) const
    {
        return calendar->findChild<QTableWidget *>(QLatin1String(name));
    }
    QTableWidget *days() const { return view("dayTableWidget"); }
    QTableWidget *months() const { return view("monthTableWidget"); }
    QTableWidget *years() const { return view("yearTableWidget"); }
    QTimeEdit *timeEdit() const { return calendar->findChild<QTimeEdit *>("timeEdit"); }
    // 0 day view, 1 month view, 2 year view.
    int shownView() const { return calendar->findChild<QStackedWidget *>()->currentIndex(); }
    int windowFirst() const { return years()->item(0, 0)->text().toInt(); }
    QString title() const { return viewSwitch()->text(); }

    // The cell index (row * 7 + column) of the day view showing text, or -1.
    int dayCell(const QString &text) const
    {
        for (int i = 0; i < 42; ++i) {
            if (days()->item(i / 7, i % 7)->text() == text)
                return i;
        }
        return -1;
    }

    // A real click on a cell; the calendar must be shown.
    static void clickCell(QTableWidget *view, int row, int column)
    {
        const QRect cell = view->visualRect(view->model()->index(row, column));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // The marked date, or a null date when no day is marked.
    QDate marked() const
    {
        QDateTime dt;
        return calendar->GetCurSelDateTime(dt) ? dt.date() : QDate();
    }

    Calendar *calendar;
};
