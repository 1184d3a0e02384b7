/*
 * Turns presses at the two ends into single steps and passes the others to QSlider, with a flag
 * that silences myValueChanged meanwhile.
 */
#include "myslider.h"

#include <QMouseEvent>

MySlider::MySlider(Qt::Orientation orientation, QWidget *parent)
    : QSlider(orientation, parent)
{
    setProperty("sliderType", QStringLiteral("typeMySlider"));
    connect(this, &QSlider::valueChanged, this, &MySlider::onValueChanged);
}

MySlider::~MySlider() = default;

void MySlider::onValueChanged(int value)
{
    if (m_report)
        emit myValueChanged(value);
}

// The ends are 20 pixels along x, whatever the orientation.
void MySlider::mousePressEvent(QMouseEvent *event)
{
    const int x = event->position().toPoint().x();
    if (x < 20) {
        if (value() > minimum())
            setValue(value() - 1);
    } else if (x > width() - 20) {
        if (value() < maximum())
            setValue(value() + 1);
    } else {
        // The base press may page the value. Putting the old value back undoes that, and both
        // changes reach valueChanged but not myValueChanged.
        const int before = value();
        m_report = false;
        QSlider::mousePressEvent(event);
        setValue(before);
        m_report = true;
    }
}
