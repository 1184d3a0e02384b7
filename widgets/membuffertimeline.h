#pragma once
// A TimeLine that draws its record layer into an off-screen pixmap and paints the pixmap. While
// stopped it rebuilds the pixmap on every repaint, so it never lags. While the play timer runs it
// rebuilds, and so asks the data source, only on one repaint in 25, counted over all cached time
// lines of the process together: with several playing, one of them may show an old layer much
// longer. In between the old pixmap is painted again.
//
// A record area without height (a line of 30 pixels or less) has nothing to cache: no rebuild,
// no painting, and the repaint is not counted.

#include "timeline.h"

#include <QPixmap>

class QUELLON_EXPORT MemBufferTimeLine : public TimeLine
{
    Q_OBJECT

public:
    explicit MemBufferTimeLine(QWidget *parent = nullptr);
    ~MemBufferTimeLine() override;

protected:
    void drawRecordData(const QRect &rect, QPainter &painter) override;
    // Rebuilds the cache at rect's size (its position is not used).
    virtual void drawMemRecrodDataPixmap(const QRect &rect);

    // Replaces the cache by a pixmap of size filled with the background colour and opens painter
    // on it with the widget's pen, brush and font.
    void beginCache(const QSize &size, QPainter &painter);

    QPixmap m_cache;
};
