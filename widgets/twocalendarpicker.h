#pragma once
// A frame that chooses a start and an end date-time with two Calendars side by side. "Go to"
// commits only when both calendars have a marked day: it hides the frame and emits both. The
// order of the two is not checked; the end may lie before the start.

#include "quellonglobal.h"

#include <QDateTime>
#include <QFrame>

class Calendar;
class QLabel;
class QPushButton;

class QUELLON_EXPORT TwoCalendarPicker : public QFrame
{
    Q_OBJECT

public:
    explicit TwoCalendarPicker(QWidget *parent = nullptr);
    ~TwoCalendarPicker() override;

    // Sets each calendar in turn; a year outside 1989-2048 leaves that calendar as it was.
    void setDateTime(const QDateTime &start, const QDateTime &end);

signals:
    void dateTimeCommited(const QDateTime &dtStart, const QDateTime &dtEnd);

protected slots:
    void onOkBtnClicked();

private:
    QLabel *m_startTitle;
    Calendar *m_startCalendar;
    QLabel *m_endTitle;
    QPushButton *m_closeBtn;
    Calendar *m_endCalendar;
    QPushButton *m_okBtn;
};
