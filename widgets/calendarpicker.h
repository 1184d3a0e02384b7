#pragma once
// A small frame that chooses one date-time with a Calendar and its time edit: a title, a close
// button, the calendar between two lines and a "Go to" button. "Go to" commits only while a day is
// marked: it hides the frame and emits dateTimeCommited with the marked date and the edit's time
// (local time); otherwise the frame stays open and nothing is emitted. The embedding widget
// chooses the window flags and the position; nothing deletes the frame when it hides.

#include "quellonglobal.h"

#include <QDateTime>
#include <QFrame>

class Calendar;
class QLabel;
class QPushButton;

class QUELLON_EXPORT CalendarPicker : public QFrame
{
    Q_OBJECT

public:
    explicit CalendarPicker(QWidget *parent = nullptr);
    ~CalendarPicker() override;

    // A year outside 1989-2048 leaves the calendar as it was.
    void setDateTime(const QDateTime &dt);

signals:
    // On a show by the program; a show the window system causes emits nothing.
    void aboutToShow();
    // On every hide, also the one a commit causes.
    void haveBeenHidden();
    void dateTimeCommited(const QDateTime &dt);

protected slots:
    void onOkBtnClicked();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QLabel *m_title;
    QPushButton *m_closeBtn;
    Calendar *m_calendar;
    QPushButton *m_okBtn;
};
