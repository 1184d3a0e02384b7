#pragma once
// A round red dot that blinks while an alarm is pending: lit for the on time, dark for the off
// time (500 ms each at first), starting dark, on a 100 ms timer.
//
// The time since the last toggle is one counter for the whole process, shared by every instance:
// each running dot adds 100 ms to it per tick and sets it back to 0 when it toggles. So one dot
// alone keeps its times, while several blinking at once run faster and disturb each other.

#include "quellonglobal.h"

#include <QBrush>
#include <QWidget>

class QTimer;

class QUELLON_EXPORT AlarmFlashWidget : public QWidget
{
    Q_OBJECT

public:
    explicit AlarmFlashWidget(QWidget *parent = nullptr);
    ~AlarmFlashWidget() override;

    // Takes the times (ms) only when both are non-zero, then starts blinking if it is not. Neither
    // the lit state nor the shared counter is reset.
    void startFlash(unsigned int onTime, unsigned int offTime);
    // Stops at once and leaves the widget blank; the shared counter stays where it stood.
    void stopFlash();

protected slots:
    void onTimer();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    unsigned int m_onTime = 500;
    unsigned int m_offTime = 500;
    QBrush m_brush;
    bool m_lit = false;
    QTimer *m_timer;
};
