#pragma once
// The recording ruler of playback: a horizontal strip whose centre line marks the middle
// date-time. A tick scale with labels runs along the top; below it, 30 pixels down, two grooves
// show per pixel column what the data source (TimeLineDataMgrBase, supplied and owned by the
// embedding code) reports for the second that column stands for. Column W / 2 + k stands for the
// middle time plus k x precision milliseconds.
//
// The owner picks one of 16 zoom levels (updateTimeRange), plays forward or backward at one of
// eight speeds, and may switch on a select mode with two handles that mark a range. The user
// drags the strip (it coasts on after release) and picks a date-time in a popup calendar by
// clicking the date or time label. GUI thread only; the data source is asked on every repaint.
//
// Sub-classes (the cached lines) override the protected draw operations; a test can replace the
// drag's millisecond clock through setClock.

#include "quellonglobal.h"

#include <dtshared.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QLinearGradient>
#include <QWidget>

#include <functional>

class CalendarPicker;
class QEnterEvent;
class QLabel;
class QPushButton;
class QTimer;
class TimeLineDataMgrBase;
class TimeSelectHandle;

class QUELLON_EXPORT TimeLine : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int pixelPrecision READ pixelPrecision WRITE setPixelPrecision)
    Q_PROPERTY(QColor bkColor READ bkColor WRITE setBkColor)
    Q_PROPERTY(QColor tickMaskColor READ tickMaskColor WRITE setTickMaskColor)
    Q_PROPERTY(
        QLinearGradient middleLineGradient READ middleLineGradient WRITE setMiddleLineGradient)
    Q_PROPERTY(QColor dataGrooveBkColor READ dataGrooveBkColor WRITE setDataGrooveBkColor)
    Q_PROPERTY(QColor semitransparentLayerColor READ semitransparentLayerColor WRITE
            setSemitransparentLayerColor)
    Q_PROPERTY(
        QColor handleTimePanelBkColor READ handleTimePanelBkColor WRITE setHandleTimePanelBkColor)
    Q_PROPERTY(QColor handleTimePanelForegroundColor READ handleTimePanelForegroundColor WRITE
            setHandleTimePanelForegroundColor)

public:
    // 1 and 2 stop playing, 3 plays backward, 4 forward. Both enums are passed as ints, so any
    // int must be a valid value (the fixed underlying type) for the setters to ignore it.
    enum TimeLineControlType : int {
        StopType1 = 1,
        StopType2 = 2,
        PlayBackward = 3,
        PlayForward = 4,
    };
    // Milliseconds the middle time moves per 40-ms play tick: 0 -> 5, 1 -> 10, ... 7 -> 640
    // (3 is real time); any other value moves 40; -1 also keeps playing from starting.
    enum TimeLineSpeed : int {
        SpeedBlocked = -1,
        Speed1_8 = 0,
        Speed1_4 = 1,
        Speed1_2 = 2,
        Speed1 = 3,
        Speed2 = 4,
        Speed4 = 5,
        Speed8 = 6,
        Speed16 = 7,
    };

    // The span the width shows and the step between ticks, in milliseconds, per range index.
    static const qint64 TimeRangeMiliseconds[16];
    static const qint64 TimePrecision[16];

    explicit TimeLine(QWidget *parent = nullptr);
    ~TimeLine() override;

    // Milliseconds per pixel. Values of 0 or below are ignored. The shown span is width x
    // precision until the next resize or updateTimeRange, which compute it again from the range.
    int pixelPrecision() const;
    void setPixelPrecision(int precision);

    QColor bkColor() const { return m_bkColor; }
    void setBkColor(QColor color) { m_bkColor = color; }
    QColor tickMaskColor() const { return m_tickMaskColor; }
    void setTickMaskColor(QColor color) { m_tickMaskColor = color; }
    QLinearGradient middleLineGradient() const { return m_middleLineGradient; }
    void setMiddleLineGradient(QLinearGradient gradient) { m_middleLineGradient = gradient; }
    QColor semitransparentLayerColor() const { return m_semitransparentLayerColor; }
    void setSemitransparentLayerColor(QColor color) { m_semitransparentLayerColor = color; }
    QColor dataGrooveBkColor() const { return m_dataGrooveBkColor; }
    void setDataGrooveBkColor(QColor color) { m_dataGrooveBkColor = color; }
    QColor handleTimePanelBkColor() const { return m_handleTimePanelBkColor; }
    void setHandleTimePanelBkColor(QColor color) { m_handleTimePanelBkColor = color; }
    QColor handleTimePanelForegroundColor() const { return m_handleTimePanelForegroundColor; }
    void setHandleTimePanelForegroundColor(QColor color)
    {
        m_handleTimePanelForegroundColor = color;
    }

    QDateTime &middleDateTime();

    bool isSelectMode() const;
    void setPlayControlType(TimeLineControlType type);
    TimeLineControlType playControlType() const;
    // Takes effect on the next play tick.
    void setPlaySpeed(TimeLineSpeed speed);
    // Null allowed; not owned; no repaint.
    void setTimeLineDataMgr(TimeLineDataMgrBase *dataMgr);

    // The edges of the nominal span of the range index around the middle time.
    QDateTime timeLineLeftTime() const;
    QDateTime timeLineRightTime() const;

    QDateTime timeLineLeftHandleTime() const;
    void setTimeLineLeftHandleTime(const QDateTime &dt);
    QDateTime timeLineRightHandleTime() const;
    void setTimeLineRightHandleTime(const QDateTime &dt);

public slots:
    // An invalid dt is rejected with a debug message; the middle time stays.
    void setMiddleDateTime(const QDateTime &dt);
    // 0..15; other values are ignored.
    void updateTimeRange(int range);
    void setSelectMode(bool bSelectMode);

signals:
    // bReset: set from outside or by a jump (true) rather than moved continuously (false).
    void dateTimeChanged(QDateTime dt, bool bReset);
    void dragMoved();
    void dragMovingStop();
    void calendarAboutToShow();
    void calendarHaveBeenHidden();

protected slots:
    void onTimerInertia();
    void onTimerTouchBorder();
    void onTimerPlay();
    void onSelectHandleDragMoveStart();
    void onSelectHandleDragMoveEnd();
    void onLeftSelectHandleDragMoving(int dx, int dy);
    void onRightSelectHandleDragMoving(int dx, int dy);
    void onLeftQuickBtnClicked();
    void onRightQuickBtnClicked();

protected:
    virtual void drawTickMarks(const QRect &rect, QPainter &painter);
    virtual void drawOneTickMark(
        const int &x, const int &y, const QDateTime &dt, QPainter &painter);
    virtual void drawMiddleDateTime(QPainter &painter);
    virtual void drawRecordData(const QRect &rect, QPainter &painter);
    virtual void drawRecordDataPoint(int x, int y, __enumDtRecordType type, __enumDtRecordMode mode,
        QPen &pen, QPainter &painter);
    virtual void drawMask(const QRect &rect, QPainter &painter);
    virtual void drawDraggingTime(QPainter &painter);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    // The next tick from column x at time dt in the given direction (0 forward, else backward):
    // the milliseconds and pixels to it, and whether it still lies within 10 pixels of the edge.
    bool nextTickMarkPos(
        int &pixelStep, qint64 &msStep, const int &x, const QDateTime &dt, const int &direction);
    void adjustXOffset();
    void adjustMiddleDateTime();
    void adjustSelectHandle();
    void adjustQuickBtn();
    void startInertia();
    void stopInertia();
    bool isDateTimeOutOfSelectedArea(const QDateTime &dt);
    void setXOffset(qint64 offset);
    void setMiddleDateTime_helper(const QDateTime &dt, bool bReset);
    void setPixelPrecision_helper();

    // The drag's monotonic millisecond clock; a test replaces it to time a release exactly.
    void setClock(std::function<qint64()> clock);

    // The handles' time texts: "%1:%2:%3.%4" and "%1:%2:%3" without zero padding, and a span of
    // seconds as hours, minutes and seconds without padding (3725 -> "1:2:5").
    static QString handleTimeText(const QTime &time);
    static QString panelTimeText(const QTime &time);
    static QString spanText(qint64 seconds);

    qint64 m_precision = 300;
    int m_range = 0;
    qint64 m_xOffset = 0;
    int m_step = 0;
    int m_lastX = 0;
    int m_lastY = 0;
    qint64 m_pressClock = 0;
    int m_totalDrag = 0;
    bool m_dragging = false;
    bool m_dragReported = false;
    QDateTime m_originDateTime;
    QDateTime m_middleDateTime;
    int m_inertiaSpeed = 0;
    int m_inertiaDecay = 1;
    QTimer *m_inertiaTimer;
    QTimer *m_touchBorderTimer;
    QTimer *m_playTimer;
    TimeLineSpeed m_playSpeed = Speed1;
    TimeLineControlType m_playControlType = StopType1;
    QLabel *m_dateLabel;
    QLabel *m_timeLabel;
    CalendarPicker *m_calendar;
    TimeSelectHandle *m_leftHandle;
    TimeSelectHandle *m_rightHandle;
    QPushButton *m_leftQuickBtn;
    QPushButton *m_rightQuickBtn;
    bool m_selectMode = false;
    QColor m_bkColor;
    QColor m_tickMaskColor;
    QLinearGradient m_middleLineGradient;
    QColor m_semitransparentLayerColor;
    QColor m_dataGrooveBkColor;
    QColor m_handleTimePanelBkColor;
    QColor m_handleTimePanelForegroundColor;
    TimeLineDataMgrBase *m_dataMgr = nullptr;

private:
    qint64 clockMs() const;
    // Opens the popup calendar at the pointer, above it when it would run off the screen.
    void showCalendar(QPoint globalPos);

    QElapsedTimer m_elapsed;
    std::function<qint64()> m_clock;
};
