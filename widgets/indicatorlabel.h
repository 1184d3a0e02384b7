#pragma once
// A 15 x 13 chevron pointing up, down, left or right: white, and rgb(126,152,175) while the
// pointer is over it. Expander shows one at its header's right end (up while open, down while
// closed).

#include "quellonglobal.h"

#include <QColor>
#include <QLabel>

class QUELLON_EXPORT IndicatorLabel : public QLabel
{
    Q_OBJECT

public:
    enum IndicatorDirection { Up = 0, Down = 1, Left = 2, Right = 3 };
    Q_ENUM(IndicatorDirection)

    explicit IndicatorLabel(IndicatorDirection direction = Down, QWidget *parent = nullptr);
    ~IndicatorLabel() override;

    void updateDirection(IndicatorLabel::IndicatorDirection direction);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    IndicatorDirection m_direction;
    QColor m_color;
};
