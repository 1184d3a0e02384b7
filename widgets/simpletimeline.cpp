/*
 * Draws one channel's groove into the cache that beginCache prepares, and the centre line and both
 * labels separately through the painter handed in. Both take the middle time as their fixed point.
 * Columns are looked up outwards from the centre while the data source is locked.
 */
#include "simpletimeline.h"

#include "timelinedatamgrbase.h"

#include <QLabel>
#include <QPainter>

SimpleTimeLine::SimpleTimeLine(QWidget *parent)
    : MemBufferTimeLine(parent)
{
    setPlaySpeed(Speed1);
    setMinimumHeight(25);
}

SimpleTimeLine::~SimpleTimeLine() = default;

void SimpleTimeLine::setChannelGUID(const char *channelGuid)
{
    m_channelGuid = channelGuid;
    update();
}

void SimpleTimeLine::drawMiddleDateTime(QPainter &painter)
{
    const int middle = width() / 2;
    painter.save();
    painter.setPen(
        QPen(QBrush(m_middleLineGradient), 4, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawLine(middle, 5, middle, 25);
    painter.restore();
    m_dateLabel->setText(m_middleDateTime.toString(QStringLiteral("yyyy-MM-dd")));
    m_timeLabel->setText(m_middleDateTime.toString(QStringLiteral("HH:mm:ss.zzz")));
}

void SimpleTimeLine::drawMemRecrodDataPixmap(const QRect &rect)
{
    QPainter painter;
    beginCache(rect.size(), painter);
    myDrawRecordData(QRect(QPoint(0, 0), m_cache.size()), painter);
}

void SimpleTimeLine::myDrawRecordData(const QRect &rect, QPainter &painter)
{
    if (!m_dataMgr)
        return;
    // The lock spans the range test and all the column queries. A return added between here and
    // the unlock would leave the source locked.
    m_dataMgr->lock();
    painter.save();
    const QPen groovePen(
        QBrush(m_dataGrooveBkColor), 8, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    QPen pointPen(QBrush(Qt::red), 4, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    const int groove = rect.top() + 4;
    painter.setPen(groovePen);
    painter.drawLine(0, groove, rect.width(), groove);

    if (m_dataMgr->hasRecordInTimeRange(timeLineLeftTime(), timeLineRightTime())) {
        // Cut to 32 bits first and then widened, so that the column offsets are added and
        // subtracted in signed 64-bit arithmetic.
        const qint64 t0
            = static_cast<qint64>(static_cast<quint32>(m_middleDateTime.toSecsSinceEpoch()));
        const int half = rect.width() / 2;
        for (int i = 0; i < half + 2; ++i) {
            const struct
            {
                int x;
                qint64 t;
            } columns[] = { { half + i + 1, t0 + ((i + 1) * m_precision) / 1000 },
                { half - i, t0 - (i * m_precision) / 1000 } };
            for (const auto &column : columns) {
                __enumDtRecordType type = DT_REC_TYPE_NONE;
                __enumDtRecordMode mode = DT_REC_MODE_NONE;
                m_dataMgr->recordTypeAtThisTime(
                    type, mode, static_cast<unsigned int>(column.t), m_channelGuid);
                drawRecordDataPoint(column.x, groove, type, mode, pointPen, painter);
            }
        }
    }
    painter.restore();
    m_dataMgr->unlock();
}
