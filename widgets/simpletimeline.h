#pragma once
// A cached time line for one channel: a single groove showing what the data source reports for
// the channel GUID (asked with the channel variant only), a shorter centre line, minimum height
// 25 and play speed 3. The record area still begins 30 pixels below the top, so the groove shows
// only on lines at least 34 pixels high. Without a data source it draws no groove at all.

#include "membuffertimeline.h"

class QUELLON_EXPORT SimpleTimeLine : public MemBufferTimeLine
{
    Q_OBJECT

public:
    explicit SimpleTimeLine(QWidget *parent = nullptr);
    ~SimpleTimeLine() override;

    // Keeps the pointer, not a copy: the owner keeps the text alive while the line may repaint.
    // Null is passed on to the data source as null.
    void setChannelGUID(const char *channelGuid);

protected:
    void drawMiddleDateTime(QPainter &painter) override;
    void drawMemRecrodDataPixmap(const QRect &rect) override;

private:
    void myDrawRecordData(const QRect &rect, QPainter &painter);

    const char *m_channelGuid = nullptr;
};
