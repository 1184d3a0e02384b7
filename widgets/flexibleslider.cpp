#include "flexibleslider.h"

#include <QMouseEvent>

FlexibleSlider::FlexibleSlider(Qt::Orientation orientation, QWidget *parent)
    : QSlider(orientation, parent)
{
    setProperty("sliderType", QStringLiteral("typeFlexibleSlider"));
    setRange(0, 10);
    setValue(5);
    setSingleStep(1);
    connect(this, &QSlider::sliderReleased, this, &FlexibleSlider::onSliderReleased);
    connect(this, &QSlider::valueChanged, this, &FlexibleSlider::onValueChanged);
}

FlexibleSlider::~FlexibleSlider() = default;

void FlexibleSlider::autoCenter()
{
    setValue(maximum() / 2);
}

void FlexibleSlider::onSliderReleased()
{
    autoCenter();
}

void FlexibleSlider::onValueChanged(int value)
{
    if (!m_report)
        return;
    const int centre = maximum() / 2;
    const int d = value - centre;
    if (d == 0)
        emit handleDragging(2, 0);
    else if (d > 0)
        emit handleDragging(1, d);
    else
        emit handleDragging(0, -d);
}

void FlexibleSlider::mousePressEvent(QMouseEvent *event)
{
    const int before = value();
    m_report = false;
    QSlider::mousePressEvent(event);
    // A press on the groove also arms QSlider's page-step repeat, which would move the lever
    // half a second later and leave it there after the release (no handle was dragged, so
    // nothing springs back): the lever would report a move nobody makes and never its stop.
    setRepeatAction(QAbstractSlider::SliderNoAction);
    autoCenter();
    m_report = true;
    // Wheel or keys may have left the lever off the centre; taking it back there silently would
    // lose the stop its receiver is waiting for.
    if (before != value())
        emit handleDragging(2, 0);
}
