#include "timeline.h"

#include "timelinedatamgrbase.h"
#include "timeselecthandle.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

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

TimeLine::TimeLine(QWidget *parent)
    : QWidget(parent)
    , m_inertiaTimer(new QTimer(this))
    , m_touchBorderTimer(new QTimer(this))
    , m_playTimer(new QTimer(this))
    , m_dateLabel(new QLabel(this))
    , m_timeLabel(new QLabel(this))
    , m_calendar(nullptr)
    , m_leftHandle(new TimeSelectHandle(1, this))
    , m_rightHandle(new TimeSelectHandle(0, this))
    , m_leftQuickBtn(new QPushButton(this))
    , m_rightQuickBtn(new QPushButton(this))
{
    m_elapsed.start();
}

TimeLine::~TimeLine() = default;

int TimeLine::pixelPrecision() const
{
    return int(m_precision);
}
void TimeLine::setPixelPrecision(int) { }
QDateTime &TimeLine::middleDateTime()
{
    return m_middleDateTime;
}
bool TimeLine::isSelectMode() const
{
    return m_selectMode;
}
void TimeLine::setPlayControlType(TimeLineControlType) { }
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
    return m_middleDateTime;
}
QDateTime TimeLine::timeLineRightTime() const
{
    return m_middleDateTime;
}
QDateTime TimeLine::timeLineLeftHandleTime() const
{
    return {};
}
void TimeLine::setTimeLineLeftHandleTime(const QDateTime &) { }
QDateTime TimeLine::timeLineRightHandleTime() const
{
    return {};
}
void TimeLine::setTimeLineRightHandleTime(const QDateTime &) { }
void TimeLine::setMiddleDateTime(const QDateTime &) { }
void TimeLine::updateTimeRange(int) { }
void TimeLine::setSelectMode(bool) { }
void TimeLine::onTimerInertia() { }
void TimeLine::onTimerTouchBorder() { }
void TimeLine::onTimerPlay() { }
void TimeLine::onSelectHandleDragMoveStart() { }
void TimeLine::onSelectHandleDragMoveEnd() { }
void TimeLine::onLeftSelectHandleDragMoving(int, int) { }
void TimeLine::onRightSelectHandleDragMoving(int, int) { }
void TimeLine::onLeftQuickBtnClicked() { }
void TimeLine::onRightQuickBtnClicked() { }
void TimeLine::drawTickMarks(const QRect &, QPainter &) { }
void TimeLine::drawOneTickMark(const int &, const int &, const QDateTime &, QPainter &) { }
void TimeLine::drawMiddleDateTime(QPainter &) { }
void TimeLine::drawRecordData(const QRect &, QPainter &) { }
void TimeLine::drawRecordDataPoint(
    int, int, __enumDtRecordType, __enumDtRecordMode, QPen &, QPainter &)
{
}
void TimeLine::drawMask(const QRect &, QPainter &) { }
void TimeLine::drawDraggingTime(QPainter &) { }
bool TimeLine::eventFilter(QObject *watched, QEvent *event)
{
    return QWidget::eventFilter(watched, event);
}
void TimeLine::mousePressEvent(QMouseEvent *) { }
void TimeLine::mouseReleaseEvent(QMouseEvent *) { }
void TimeLine::mouseMoveEvent(QMouseEvent *) { }
void TimeLine::paintEvent(QPaintEvent *) { }
void TimeLine::resizeEvent(QResizeEvent *) { }
bool TimeLine::nextTickMarkPos(int &, qint64 &, const int &, const QDateTime &, const int &)
{
    return false;
}
void TimeLine::adjustXOffset() { }
void TimeLine::adjustMiddleDateTime() { }
void TimeLine::adjustSelectHandle() { }
void TimeLine::adjustQuickBtn() { }
void TimeLine::startInertia() { }
void TimeLine::stopInertia() { }
bool TimeLine::isDateTimeOutOfSelectedArea(const QDateTime &)
{
    return false;
}
void TimeLine::setXOffset(qint64) { }
void TimeLine::setMiddleDateTime_helper(const QDateTime &, bool) { }
void TimeLine::setPixelPrecision_helper() { }
void TimeLine::setClock(std::function<qint64()> clock)
{
    m_clock = std::move(clock);
}
QString TimeLine::handleTimeText(const QTime &)
{
    return {};
}
QString TimeLine::panelTimeText(const QTime &)
{
    return {};
}
QString TimeLine::spanText(qint64)
{
    return {};
}
qint64 TimeLine::clockMs() const
{
    return m_clock ? m_clock() : m_elapsed.elapsed();
}
