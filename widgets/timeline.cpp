/*
 * Shows a strip of time around m_middleDateTime that can be scrolled, played and marked with two
 * handles. The position is held twice: as the middle time, and as m_xOffset, its distance in
 * pixels from an origin fixed at construction. Dragging, gliding and border scrolling change the
 * offset and derive the time; playing, the calendar, the quick buttons and callers set the time
 * and derive the offset. Both ways place the handles again from their own times and emit
 * dateTimeChanged. Painting works outwards from the middle time and queries the data source under
 * its lock.
 */
#include "timeline.h"

#include "calendarpicker.h"
#include "timelinedatamgrbase.h"
#include "timeselecthandle.h"

#include <QDebug>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <climits>
#include <cstdlib>

// Time across the whole widget for each range index, from 5 minutes at 0 to 28 days at 15.
// TimePrecision is read with the same index, so a change of order or length here must be matched
// there, in updateTimeRange's limit and in drawOneTickMark's cases.
const qint64 TimeLine::TimeRangeMiliseconds[16] = {
    300000,
    600000,
    1200000,
    3600000,
    7200000,
    14400000,
    28800000,
    43200000,
    57600000,
    72000000,
    86400000,
    172800000,
    345600000,
    604800000,
    1209600000,
    2419200000,
};

// Distance between ticks for each range. nextTickMarkPos counts from the start of the minute for
// ranges 0 to 2, of the hour for 3 to 10 and of the day from 11 on, so a step must divide that
// unit evenly; 7 minutes in an hourly range would shift the ticks at each full hour.
const qint64 TimeLine::TimePrecision[16] = {
    10000,
    15000,
    30000,
    120000,
    300000,
    300000,
    600000,
    900000,
    1800000,
    1800000,
    1800000,
    3600000,
    7200000,
    14400000,
    43200000,
    43200000,
};

namespace {

// A pen for the grooves and record points: flat ends so neighbouring columns join cleanly.
QPen layerPen(const QBrush &brush, int width)
{
    return QPen(brush, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// Time moved per tick of the play timer, which fires every 40 ms: entry 3 is therefore real time,
// entry 0 an eighth of it and entry 7 sixteen times as fast. A speed outside the table moves 40
// ms.
qint64 playStepMs(TimeLine::TimeLineSpeed speed)
{
    static const qint64 steps[] = { 5, 10, 20, 40, 80, 160, 320, 640 };
    const int index = int(speed);
    return index >= 0 && index < 8 ? steps[index] : 40;
}

// The time a data source is asked about: seconds since 1970 cut to 32 bits.
unsigned int toTimeT(const QDateTime &dt)
{
    return static_cast<unsigned int>(dt.toSecsSinceEpoch());
}

} // namespace

TimeLine::TimeLine(QWidget *parent)
    : QWidget(parent)
    , m_originDateTime(QDateTime::currentDateTime())
    , m_middleDateTime(m_originDateTime)
    , m_inertiaTimer(new QTimer(this))
    , m_touchBorderTimer(new QTimer(this))
    , m_playTimer(new QTimer(this))
    , m_dateLabel(new QLabel(this))
    , m_timeLabel(new QLabel(this))
    , m_calendar(new CalendarPicker(this))
    , m_leftHandle(new TimeSelectHandle(1, this))
    , m_rightHandle(new TimeSelectHandle(0, this))
    , m_leftQuickBtn(new QPushButton(this))
    , m_rightQuickBtn(new QPushButton(this))
{
    m_elapsed.start();
    connect(m_inertiaTimer, &QTimer::timeout, this, &TimeLine::onTimerInertia);
    connect(m_touchBorderTimer, &QTimer::timeout, this, &TimeLine::onTimerTouchBorder);
    connect(m_playTimer, &QTimer::timeout, this, &TimeLine::onTimerPlay);

    setMinimumHeight(60);

    m_dateLabel->setFixedWidth(80);
    m_dateLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_dateLabel->setMargin(5);
    m_dateLabel->setObjectName(QStringLiteral("dateLabel"));
    m_dateLabel->installEventFilter(this);
    m_timeLabel->setFixedWidth(110);
    m_timeLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_timeLabel->setMargin(5);
    m_timeLabel->setObjectName(QStringLiteral("timeLabel"));
    m_timeLabel->installEventFilter(this);

    // The popup flag makes the calendar a window of its own, although this widget stays its parent
    // and deletes it. That is why showCalendar places it in screen coordinates.
    m_calendar->setWindowFlags(Qt::Popup);
    m_calendar->hide();
    connect(m_calendar, &CalendarPicker::dateTimeCommited, this, &TimeLine::setMiddleDateTime);
    connect(m_calendar, &CalendarPicker::aboutToShow, this, &TimeLine::calendarAboutToShow);
    connect(m_calendar, &CalendarPicker::haveBeenHidden, this, &TimeLine::calendarHaveBeenHidden);

    for (TimeSelectHandle *handle : { m_leftHandle, m_rightHandle }) {
        connect(
            handle, &TimeSelectHandle::dragMoveStart, this, &TimeLine::onSelectHandleDragMoveStart);
        connect(handle, &TimeSelectHandle::dragMoveEnd, this, &TimeLine::onSelectHandleDragMoveEnd);
        handle->hide();
    }
    connect(
        m_leftHandle, &TimeSelectHandle::dragMoving, this, &TimeLine::onLeftSelectHandleDragMoving);
    connect(m_rightHandle, &TimeSelectHandle::dragMoving, this,
        &TimeLine::onRightSelectHandleDragMoving);

    m_leftQuickBtn->setToolTip(tr("Left to Middle"));
    m_leftQuickBtn->setObjectName(QStringLiteral("leftQuickBtn"));
    m_rightQuickBtn->setToolTip(tr("Right to Middle"));
    m_rightQuickBtn->setObjectName(QStringLiteral("rightQuickBtn"));
    for (QPushButton *button : { m_leftQuickBtn, m_rightQuickBtn }) {
        button->setFixedSize(16, 16);
        button->setProperty("buttonType", QStringLiteral("typeIconBtn"));
        button->hide();
    }
    connect(m_leftQuickBtn, &QPushButton::clicked, this, &TimeLine::onLeftQuickBtnClicked);
    connect(m_rightQuickBtn, &QPushButton::clicked, this, &TimeLine::onRightQuickBtnClicked);

    adjustSelectHandle();
    adjustQuickBtn();
    update();
}

TimeLine::~TimeLine()
{
    if (m_playTimer->isActive())
        m_playTimer->stop();
}

int TimeLine::pixelPrecision() const
{
    return int(m_precision);
}

void TimeLine::setPixelPrecision(int precision)
{
    // Every position is divided by the precision, and a style sheet can set it too.
    if (precision <= 0)
        return;
    m_precision = precision;
    // The middle time stays and its pixel offset is derived again; an offset counted in the old
    // precision would make the next drag jump to another time. A resize or a new range replaces
    // the precision set here.
    adjustXOffset();
    adjustSelectHandle();
    adjustQuickBtn();
    repaint();
}

QDateTime &TimeLine::middleDateTime()
{
    return m_middleDateTime;
}

bool TimeLine::isSelectMode() const
{
    return m_selectMode;
}

void TimeLine::setPlayControlType(TimeLineControlType type)
{
    // The test relies on the order of the enumerators, with StopType1 lowest and PlayForward
    // highest.
    if (type < StopType1 || type > PlayForward)
        return;
    m_playControlType = type;
    if (type == StopType1 || type == StopType2)
        m_playTimer->stop();
    else if (!m_playTimer->isActive() && m_playSpeed != SpeedBlocked)
        m_playTimer->start(40);
}

TimeLine::TimeLineControlType TimeLine::playControlType() const
{
    return m_playControlType;
}

void TimeLine::setPlaySpeed(TimeLineSpeed speed)
{
    m_playSpeed = speed;
}

void TimeLine::setTimeLineDataMgr(TimeLineDataMgrBase *dataMgr)
{
    m_dataMgr = dataMgr;
}

QDateTime TimeLine::timeLineLeftTime() const
{
    return m_middleDateTime.addMSecs(TimeRangeMiliseconds[m_range] / -2);
}

QDateTime TimeLine::timeLineRightTime() const
{
    return m_middleDateTime.addMSecs(TimeRangeMiliseconds[m_range] / 2);
}

QDateTime TimeLine::timeLineLeftHandleTime() const
{
    return m_leftHandle->dateTime();
}

void TimeLine::setTimeLineLeftHandleTime(const QDateTime &dt)
{
    m_leftHandle->setDateTime(dt);
    adjustSelectHandle();
    update();
}

QDateTime TimeLine::timeLineRightHandleTime() const
{
    return m_rightHandle->dateTime();
}

void TimeLine::setTimeLineRightHandleTime(const QDateTime &dt)
{
    m_rightHandle->setDateTime(dt);
    adjustSelectHandle();
    update();
}

void TimeLine::setMiddleDateTime(const QDateTime &dt)
{
    if (!dt.isValid()) {
        qDebug(
            "setMiddleDateTime() dt:%s invalid.", dt.toString(Qt::TextDate).toLatin1().constData());
        return;
    }
    setMiddleDateTime_helper(dt, true);
}

void TimeLine::updateTimeRange(int range)
{
    if (range < 0 || range > 15)
        return;
    m_range = range;
    setPixelPrecision_helper();
}

void TimeLine::setSelectMode(bool bSelectMode)
{
    m_selectMode = bSelectMode;
    if (bSelectMode) {
        const int c = width() / 2;
        const int h = height();
        // This fixes the size and the vertical place of the handles; adjustSelectHandle below sets
        // their horizontal place again from the times given here. The right handle starts 120
        // pixels' worth of time after the middle: two minutes at 1000 ms a pixel.
        m_leftHandle->setGeometry(QRect(QPoint(c + 2, h - 33), QPoint(c + 6, h - 1)));
        m_leftHandle->setDateTime(m_middleDateTime);
        m_leftHandle->show();
        m_rightHandle->setGeometry(QRect(QPoint(c + 122, h - 33), QPoint(c + 126, h - 1)));
        m_rightHandle->setDateTime(m_middleDateTime.addMSecs(120 * m_precision));
        m_rightHandle->show();
    } else {
        m_leftHandle->hide();
        m_rightHandle->hide();
        m_leftQuickBtn->hide();
        m_rightQuickBtn->hide();
    }
    adjustSelectHandle();
    adjustQuickBtn();
    update();
}

void TimeLine::onTimerInertia()
{
    // The speed is brought towards zero by the decay before each move, so the glide slows down.
    // Only when it reaches zero is the drag reported as finished, not when the mouse button is
    // released.
    if (m_inertiaSpeed > 0)
        m_inertiaSpeed -= m_inertiaDecay;
    else if (m_inertiaSpeed < 0)
        m_inertiaSpeed += m_inertiaDecay;
    if (m_inertiaSpeed != 0) {
        m_step = m_inertiaSpeed;
        setXOffset(m_xOffset + m_inertiaSpeed);
    } else {
        m_inertiaTimer->stop();
        emit dragMovingStop();
        m_dragReported = false;
    }
}

void TimeLine::onTimerTouchBorder()
{
    // Repeats the step that a handle at the border has set: 20 pixels every 25 ms, back in time at
    // the left border and forward at the right one.
    setXOffset(m_xOffset + m_step);
}

void TimeLine::onTimerPlay()
{
    const qint64 step = playStepMs(m_playSpeed);
    QDateTime t;
    if (m_playControlType == PlayBackward) {
        t = m_middleDateTime.addMSecs(-step);
        // Playing backward past either end of the range starts again at its end.
        if (m_selectMode && (t > m_rightHandle->dateTime() || t < m_leftHandle->dateTime())) {
            setMiddleDateTime_helper(m_rightHandle->dateTime(), true);
            return;
        }
    } else if (m_playControlType == PlayForward) {
        t = m_middleDateTime.addMSecs(step);
        // Playing forward wraps the other way round, to the start of the range. Outside select
        // mode the test is false and play runs on without a limit.
        if (isDateTimeOutOfSelectedArea(t)) {
            setMiddleDateTime_helper(m_leftHandle->dateTime(), true);
            return;
        }
    } else {
        return;
    }
    // The time is set directly and not through setXOffset, which knows whole pixels only: at 90000
    // ms a pixel, a step of 40 ms would be rounded away on each tick and play would stand still.
    m_middleDateTime = t;
    adjustXOffset();
    adjustSelectHandle();
    adjustQuickBtn();
    update();
    emit dateTimeChanged(m_middleDateTime, false);
}

void TimeLine::onSelectHandleDragMoveStart()
{
    m_dateLabel->hide();
    m_timeLabel->hide();
    update();
}

void TimeLine::onSelectHandleDragMoveEnd()
{
    m_dateLabel->show();
    m_timeLabel->show();
    // Without this, a drag that ends at a border would leave the strip scrolling.
    m_touchBorderTimer->stop();
    update();
}

void TimeLine::onLeftSelectHandleDragMoving(int dx, int dy)
{
    const int n = m_leftHandle->x() + dx;
    if (n <= 2) {
        // Against the border the strip scrolls under the resting handle instead.
        m_step = -20;
        m_touchBorderTimer->start(25);
        return;
    }
    // A move that would carry the left handle past the right one's end is dropped whole. Otherwise
    // place and time shift by the same dx, 5 pixels at 1000 ms a pixel being 5 seconds, so the
    // handle need not be placed again from its time.
    if (n > m_rightHandle->geometry().right() + 1)
        return;
    m_touchBorderTimer->stop();
    m_leftHandle->move(n, m_leftHandle->y() + dy);
    m_leftHandle->setDateTime(m_leftHandle->dateTime().addMSecs(dx * m_precision));
    update();
}

void TimeLine::onRightSelectHandleDragMoving(int dx, int dy)
{
    // The edge just past the handle's last column is what counts here, since that edge marks the
    // end of the selection; for the left handle it is x().
    const int n = m_rightHandle->geometry().right() + dx + 1;
    if (n >= width() - 2) {
        m_step = 20;
        m_touchBorderTimer->start(25);
        return;
    }
    if (n < m_leftHandle->x())
        return;
    m_touchBorderTimer->stop();
    m_rightHandle->move(m_rightHandle->x() + dx, m_rightHandle->y() + dy);
    m_rightHandle->setDateTime(m_rightHandle->dateTime().addMSecs(dx * m_precision));
    update();
}

void TimeLine::onLeftQuickBtnClicked()
{
    setMiddleDateTime_helper(m_leftHandle->dateTime(), true);
}

void TimeLine::onRightQuickBtnClicked()
{
    setMiddleDateTime_helper(m_rightHandle->dateTime(), true);
}

void TimeLine::drawTickMarks(const QRect &rect, QPainter &painter)
{
    painter.setPen(m_tickMaskColor);
    const int top = rect.top();
    painter.drawLine(0, top, rect.width(), top);

    // When a whole tick step is under one pixel no tick can be placed apart from the next.
    if (TimePrecision[m_range] / m_precision == 0)
        return;
    // Every whole step then moves at least one pixel; only a pass's first step, the partial one
    // up to the next boundary, may move none (the centre tick of a middle time on a boundary).
    // A later step of 0 pixels (a local-time jump) ends the pass rather than spinning on it.
    for (const int direction : { 0, 1 }) {
        int x = rect.width() / 2;
        // A middle time exactly on a boundary gets its tick from the leftward pass: starting 1 ms
        // later, the first step goes back 1 ms and 0 pixels to the boundary itself. The rightward
        // pass begins with the next boundary, so the centre tick is drawn once.
        QDateTime dt = direction == 0 ? m_middleDateTime : m_middleDateTime.addMSecs(1);
        int pixelStep = 0;
        qint64 msStep = 0;
        bool first = true;
        while (nextTickMarkPos(pixelStep, msStep, x, dt, direction)) {
            if (pixelStep == 0 && !first)
                break;
            first = false;
            x += pixelStep;
            dt = dt.addMSecs(msStep);
            drawOneTickMark(x, top, dt, painter);
        }
    }
}

void TimeLine::drawOneTickMark(const int &x, const int &y, const QDateTime &dt, QPainter &painter)
{
    const QTime time = dt.time();
    const int hour = time.hour();
    const int minute = time.minute();
    const int second = time.second();
    bool labelled = false;
    bool medium = false;
    // Ticks arrive on multiples of the range's step, so a case can leave out the fields which that
    // step does not change: range 6 advances by 10 minutes and needs no look at the seconds. A new
    // step in TimePrecision may need other tests here.
    switch (m_range) {
    case 0:
    case 1:
        labelled = second == 0;
        medium = second == 30;
        break;
    case 2:
        labelled = second == 0 && minute % 2 == 0;
        medium = second == 0 && minute % 2 != 0;
        break;
    case 3:
        labelled = minute % 10 == 0;
        break;
    case 4:
    case 5:
        labelled = minute == 0 || minute == 30;
        medium = minute == 15 || minute == 45;
        break;
    case 6:
    case 7:
        labelled = minute == 0;
        medium = minute == 30;
        break;
    case 8:
    case 9:
    case 10:
        labelled = minute == 0 && hour % 2 == 0;
        medium = minute == 0 && hour % 2 != 0;
        break;
    case 11:
        labelled = hour % 4 == 0;
        medium = !labelled && hour % 2 == 0;
        break;
    case 12:
        labelled = hour % 8 == 0;
        medium = !labelled && hour % 4 == 0;
        break;
    case 13:
        labelled = hour == 0 || hour == 12;
        break;
    default: {
        // Every other midnight is labelled, chosen so that the last day of each month is.
        const QDate date = dt.date();
        // In a month of 31 days the odd days are labelled, in one of 30 days the even ones.
        labelled = hour == 0 && date.day() % 2 == date.daysInMonth() % 2;
        medium = hour == 0 && !labelled;
        break;
    }
    }

    // A labelled tick ends after 10 pixels to keep clear of the text below it; a medium one has no
    // text and reaches 20.
    int length = 5;
    if (labelled) {
        length = 10;
        if (m_range >= 14)
            painter.drawText(x - 25, y + 23, dt.toString(tr("MM-dd")));
        else
            painter.drawText(x - 15, y + 21, dt.toString(QStringLiteral("HH:mm")));
    } else if (medium) {
        length = 20;
    }
    painter.drawLine(x, y, x, y + length);
}

void TimeLine::drawMiddleDateTime(QPainter &painter)
{
    painter.save();
    painter.setPen(layerPen(QBrush(m_middleLineGradient), 4));
    painter.drawLine(width() / 2, 5, width() / 2, 60);
    painter.restore();
    m_dateLabel->setText(m_middleDateTime.toString(QStringLiteral("yyyy-MM-dd")));
    m_timeLabel->setText(m_middleDateTime.toString(QStringLiteral("HH:mm:ss.zzz")));
}

void TimeLine::drawRecordData(const QRect &rect, QPainter &painter)
{
    painter.save();
    const QPen groovePen = layerPen(QBrush(m_dataGrooveBkColor), 8);
    QPen pointPen = layerPen(QBrush(Qt::red), 4);
    const int g = rect.top() + 4;
    painter.setPen(groovePen);
    painter.drawLine(0, g, rect.width(), g);
    painter.drawLine(0, g + 16, rect.width(), g + 16);
    if (!m_dataMgr) {
        painter.restore();
        return;
    }

    // Held over the range test and the column queries, so that they are answered from the same
    // records. The return for a missing source has to stay above this line, as it does not unlock.
    m_dataMgr->lock();
    if (m_dataMgr->hasRecordInTimeRange(timeLineLeftTime(), timeLineRightTime())) {
        const unsigned int t0 = toTimeT(m_middleDateTime);
        const int h = rect.width() / 2;
        for (int i = 0; i < h + 2; ++i) {
            const int columns[2] = { h + i + 1, h - i };
            const unsigned int times[2] = {
                static_cast<unsigned int>(t0 + ((i + 1) * m_precision) / 1000),
                static_cast<unsigned int>(t0 - (i * m_precision) / 1000),
            };
            for (int k = 0; k < 2; ++k) {
                __enumDtRecordType type = DT_REC_TYPE_NONE;
                __enumDtRecordMode mode = DT_REC_MODE_NONE;
                m_dataMgr->recordTypeAtThisTime(type, mode, times[k], true);
                drawRecordDataPoint(columns[k], g, type, mode, pointPen, painter);
                // The second query only fills gaps: whatever the first one found is drawn in the
                // lower groove too, and the upper groove never shows an answer to the second.
                if (type == DT_REC_TYPE_NONE && mode == DT_REC_MODE_NONE)
                    m_dataMgr->recordTypeAtThisTime(type, mode, times[k], false);
                drawRecordDataPoint(columns[k], g + 16, type, mode, pointPen, painter);
            }
        }
    }
    painter.restore();
    m_dataMgr->unlock();
}

void TimeLine::drawRecordDataPoint(
    int x, int y, __enumDtRecordType type, __enumDtRecordMode mode, QPen &pen, QPainter &painter)
{
    QColor color;
    int dy = 0;
    // The groove is 8 pixels thick and a point 4, so an offset of -2 puts the point in the upper
    // half and 2 in the lower half. Combinations not listed draw nothing and leave the groove's
    // own colour.
    if (mode == 1 && type == 1) {
        color = QColor(255, 160, 152);
        dy = -2;
    } else if (mode == 1 && type == 2) {
        color = QColor(0, 240, 0);
        dy = 2;
    } else if (mode == 1 && type == 5) {
        color = QColor(0, 128, 0);
        dy = 2;
    } else if (mode == 2) {
        color = QColor(255, 0, 0);
        dy = -2;
    } else {
        return;
    }
    pen.setColor(color);
    painter.setPen(pen);
    painter.drawPoint(x, y + dy);
}

void TimeLine::drawMask(const QRect &rect, QPainter &painter)
{
    if (!m_selectMode)
        return;
    painter.save();
    const int l = m_leftHandle->x();
    const int e = m_rightHandle->geometry().right() + 1;
    // Minimum and absolute difference keep the rectangle valid wherever the handle is. With the
    // left handle at 200 it covers columns 0 to 199; with the handle scrolled out to -50 it covers
    // -50 to -1, which lies outside the widget, so nothing is dimmed. The right side works alike,
    // measured from the width.
    painter.fillRect(
        QRect(qMin(rect.left(), l), rect.top(), std::abs(rect.left() - l), rect.height()),
        m_semitransparentLayerColor);
    painter.fillRect(
        QRect(qMin(rect.width(), e), rect.top(), std::abs(rect.width() - e), rect.height()),
        m_semitransparentLayerColor);
    painter.restore();
}

void TimeLine::drawDraggingTime(QPainter &painter)
{
    for (TimeSelectHandle *handle : { m_leftHandle, m_rightHandle }) {
        if (!handle->isVisible() || !handle->isPressed())
            continue;
        painter.save();
        painter.setPen(m_handleTimePanelForegroundColor);
        QFont font(QStringLiteral("Arial"), 10, QFont::Light, false);
        painter.setFont(font);
        const int x1 = handle->x();
        const int y1 = handle->y();
        const int x2 = handle->geometry().right();

        const QRect timeBox(QPoint(x1 - 45, y1 - 17), QPoint(x1 + 44, y1 - 4));
        painter.fillRect(timeBox, m_bkColor);
        painter.drawText(timeBox, Qt::AlignLeft, handleTimeText(handle->dateTime().time()));

        // The panel stands on the side of the handle away from the selection, 150 pixels wide. Its
        // three lines share the rectangle, whose top moves down 12 pixels for each further line.
        QRect panel = handle == m_leftHandle
            ? QRect(QPoint(x1 - 165, y1 - 5), QPoint(x1 - 16, y1 + 36))
            : QRect(QPoint(x2 + 16, y1 - 5), QPoint(x2 + 165, y1 + 36));
        painter.fillRect(panel, m_handleTimePanelBkColor);
        panel.setLeft(panel.left() + 3);
        const QDateTime &start = m_leftHandle->dateTime();
        const QDateTime &end = m_rightHandle->dateTime();
        const QString lines[3][2] = {
            { tr("Start"), panelTimeText(start.time()) },
            { tr("End"), panelTimeText(end.time()) },
            { tr("Span"), spanText(start.secsTo(end)) },
        };
        for (int i = 0; i < 3; ++i) {
            if (i > 0)
                panel.setTop(panel.top() + 12);
            painter.drawText(panel, Qt::AlignLeft, lines[i][0]);
            painter.drawText(panel, Qt::AlignRight, lines[i][1]);
        }
        painter.restore();
    }
}

bool TimeLine::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_dateLabel || watched == m_timeLabel) {
        switch (event->type()) {
        case QEvent::Enter:
            setCursor(Qt::PointingHandCursor);
            break;
        case QEvent::Leave:
            setCursor(Qt::ArrowCursor);
            break;
        // The calendar opens on the release, and the event is then passed on as usual: the filter
        // watches the labels but consumes nothing.
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                showCalendar(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TimeLine::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A press catches a strip that is still gliding and closes that drag first. m_dragReported is
    // then cleared, so that the new drag can emit dragMoved once of its own.
    if (m_inertiaTimer->isActive()) {
        m_inertiaTimer->stop();
        emit dragMovingStop();
    }
    m_dragging = true;
    m_dragReported = false;
    const QPoint pos = event->position().toPoint();
    m_lastX = pos.x();
    m_lastY = pos.y();
    m_pressClock = clockMs();
    event->accept();
}

void TimeLine::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // This has to come before the resets, because the speed of the glide is worked out from
    // m_totalDrag.
    startInertia();
    m_dragging = false;
    m_step = 0;
    m_totalDrag = 0;
    event->accept();
}

void TimeLine::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    const QPoint pos = event->position().toPoint();
    // Moving the mouse left moves time forward.
    const int dx = m_lastX - pos.x();
    m_totalDrag += dx;
    m_step = dx;
    setXOffset(m_xOffset + dx);
    // A few pixels back are a click's jitter; any move forward counts.
    if (!m_dragReported && (m_totalDrag < -3 || m_totalDrag > 0)) {
        emit dragMoved();
        m_dragReported = true;
    }
    m_lastX = pos.x();
    m_lastY = pos.y();
    event->accept();
}

void TimeLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QRect area = rect();
    painter.fillRect(area, m_bkColor);
    drawTickMarks(area, painter);
    // Records and mask begin 30 pixels down, below the tick labels. The order matters: the mask
    // must lie over the records it dims, and the centre line and the panel of a dragged handle
    // over both.
    area.setTop(area.top() + 30);
    drawRecordData(area, painter);
    drawMask(area, painter);
    drawMiddleDateTime(painter);
    drawDraggingTime(painter);
}

void TimeLine::resizeEvent(QResizeEvent *)
{
    const int c = width() / 2;
    m_dateLabel->setGeometry(QRect(QPoint(c - 82, 4), QPoint(c - 3, 28)));
    m_timeLabel->setGeometry(QRect(QPoint(c + 2, 4), QPoint(c + 111, 28)));
    setPixelPrecision_helper();
}

bool TimeLine::nextTickMarkPos(
    int &pixelStep, qint64 &msStep, const int &x, const QDateTime &dt, const int &direction)
{
    const QTime time = dt.time();
    // Time since the last full minute, hour or day, depending on the range. In range 4, with ticks
    // every 300000 ms, 10:07:30 gives 450000 and a remainder of 150000: the step is 150000 ms
    // forward to 10:10 or back to 10:05. At 10000 ms a pixel that is 15 pixels, and 30 for each
    // whole step after it.
    qint64 m = qint64(time.second()) * 1000 + time.msec();
    if (m_range >= 3)
        m += qint64(time.minute()) * 60000;
    if (m_range >= 11)
        m += qint64(time.hour()) * 3600000;
    const qint64 s = TimePrecision[m_range];
    if (direction == 0) {
        msStep = s - (m % s);
        pixelStep = int(msStep / m_precision);
        // Ticks up to 10 pixels outside still count, because a label begins well to the left of
        // its tick and can reach into view.
        return x + pixelStep < width() + 10;
    }
    msStep = -(m % s);
    if (msStep == 0)
        msStep = -s;
    pixelStep = int(msStep / m_precision);
    return x + pixelStep > -10;
}

void TimeLine::adjustXOffset()
{
    // Parts of a pixel are dropped here, while m_middleDateTime keeps the exact time. The rounding
    // reaches the time only when the strip is next scrolled through setXOffset.
    m_xOffset = m_originDateTime.msecsTo(m_middleDateTime) / m_precision;
}

void TimeLine::adjustMiddleDateTime()
{
    m_middleDateTime = m_originDateTime.addMSecs(m_xOffset * m_precision);
    emit dateTimeChanged(m_middleDateTime, false);
    update();
}

void TimeLine::adjustSelectHandle()
{
    if (!m_selectMode)
        return;
    // The left handle's first column stands at its time, and the right handle's last column just
    // before its own, so both lie inside the selection. With a width of 800 and 1000 ms a pixel, a
    // start 100 seconds before the middle puts the left handle at 300, and an end 50 seconds after
    // it puts the right edge at 449.
    const int c = width() / 2;
    m_leftHandle->move(int(c - m_leftHandle->dateTime().msecsTo(m_middleDateTime) / m_precision),
        m_leftHandle->y());
    const int rightEdge
        = int(c + m_middleDateTime.msecsTo(m_rightHandle->dateTime()) / m_precision - 1);
    m_rightHandle->move(rightEdge - m_rightHandle->width() + 1, m_rightHandle->y());
}

void TimeLine::adjustQuickBtn()
{
    if (!m_selectMode)
        return;
    const int w = width();
    const int l = m_leftHandle->x();
    const int r = m_rightHandle->x();
    // A quick button shows only while its handle is outside the widget, and on the side where the
    // handle went. The two have separate places on each side, 5 and 26 or w - 42 and w - 21, so
    // they do not overlap when both handles are off the same way.
    if (l < 0) {
        m_leftQuickBtn->move(5, 5);
        m_leftQuickBtn->show();
    } else if (l > w) {
        m_leftQuickBtn->move(w - 42, 5);
        m_leftQuickBtn->show();
    } else {
        m_leftQuickBtn->hide();
    }
    if (r < 0) {
        m_rightQuickBtn->move(26, 5);
        m_rightQuickBtn->show();
    } else if (r > w) {
        m_rightQuickBtn->move(w - 21, 5);
        m_rightQuickBtn->show();
    } else {
        m_rightQuickBtn->hide();
    }
}

void TimeLine::startInertia()
{
    // The drag's average speed in pixels per 25 ms since the press: 200 pixels in 500 ms make e =
    // 20 and a speed of 10. A release within the first 25 ms gives e = 0 and must not be divided
    // by; it starts no glide, nor does a drag too slow for one pixel per slice. A press without
    // movement ends silently.
    const qint64 e = (clockMs() - m_pressClock) / 25;
    if (e > 0 && m_totalDrag / e != 0) {
        m_inertiaSpeed = int(m_totalDrag / e);
        m_inertiaTimer->start(40);
    } else if (m_totalDrag != 0) {
        emit dragMovingStop();
    }
}

void TimeLine::stopInertia()
{
    if (m_inertiaTimer->isActive()) {
        m_inertiaTimer->stop();
        emit dragMovingStop();
    }
    m_dragReported = false;
}

bool TimeLine::isDateTimeOutOfSelectedArea(const QDateTime &dt)
{
    return m_selectMode && (dt > m_rightHandle->dateTime() || dt < m_leftHandle->dateTime());
}

void TimeLine::setXOffset(qint64 offset)
{
    // Here the offset leads and the time follows. adjustMiddleDateTime emits dateTimeChanged
    // before the handles are moved, so a receiver that reads their positions still sees the old
    // ones.
    m_xOffset = offset;
    adjustMiddleDateTime();
    adjustSelectHandle();
    adjustQuickBtn();
}

void TimeLine::setMiddleDateTime_helper(const QDateTime &dt, bool bReset)
{
    // Here the time leads and the offset follows, and the signal comes last, when handles and
    // buttons are in place. The flag passed on tells receivers a jump (true) from the small steps
    // of scrolling and playing (false).
    m_middleDateTime = dt;
    adjustXOffset();
    adjustSelectHandle();
    adjustQuickBtn();
    update();
    emit dateTimeChanged(m_middleDateTime, bReset);
}

void TimeLine::setPixelPrecision_helper()
{
    // A width of 0 would divide by zero, so the old precision stays until the widget has a size.
    // As an example, 24 hours on 960 pixels give 90000 ms a pixel.
    const int w = width();
    if (w <= 0)
        return;
    // A 28-day span on a line a pixel wide needs more than 32 bits; clamp rather than wrap.
    m_precision = qBound(qint64(1), TimeRangeMiliseconds[m_range] / w, qint64(INT_MAX));
    adjustXOffset();
    adjustSelectHandle();
    adjustQuickBtn();
    repaint();
}

void TimeLine::showCalendar(QPoint globalPos)
{
    const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    // Near the bottom of the screen the calendar opens above the pointer instead of below it.
    if (globalPos.y() + m_calendar->height() > screenHeight)
        globalPos.ry() -= m_calendar->height();
    m_calendar->setDateTime(m_middleDateTime);
    m_calendar->move(globalPos);
    m_calendar->show();
}

void TimeLine::setClock(std::function<qint64()> clock)
{
    // The clock must count in milliseconds, but may start anywhere, since only the difference
    // between press and release is used. An empty function brings back the built-in timer.
    m_clock = std::move(clock);
}

QString TimeLine::handleTimeText(const QTime &time)
{
    return QStringLiteral("%1:%2:%3.%4")
        .arg(time.hour())
        .arg(time.minute())
        .arg(time.second())
        .arg(time.msec());
}

QString TimeLine::panelTimeText(const QTime &time)
{
    return QStringLiteral("%1:%2:%3").arg(time.hour()).arg(time.minute()).arg(time.second());
}

QString TimeLine::spanText(qint64 seconds)
{
    // Hours are not wrapped into days: 90061 seconds give 25:1:1.
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg((seconds - 3600 * (seconds / 3600)) / 60)
        .arg(seconds % 60);
}

qint64 TimeLine::clockMs() const
{
    return m_clock ? m_clock() : m_elapsed.elapsed();
}
