#pragma once
// A spring-loaded slider, a joystick in one axis (a PTZ speed or zoom lever): range 0-10, resting
// at the centre 5. Every value change reports handleDragging(direction, force): direction 0 below
// the centre, 1 above it, 2 at the centre (force 0); force is the distance from the centre.
// Releasing a dragged handle springs back to the centre and so reports (2, 0).
//
// A press never reports a move: it puts the handle at the centre, where a drag can start. Wheel
// and keys work as in QSlider and are reported, but do not spring back: the lever stays where
// they put it until the next press or release.

#include "quellonglobal.h"

#include <QSlider>

class QUELLON_EXPORT FlexibleSlider : public QSlider
{
    Q_OBJECT

public:
    explicit FlexibleSlider(Qt::Orientation orientation, QWidget *parent = nullptr);
    ~FlexibleSlider() override;

signals:
    void handleDragging(int direction, int force);

protected slots:
    void onSliderReleased();
    void onValueChanged(int value);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void autoCenter();

    bool m_report = true;
};
