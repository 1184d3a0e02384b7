#pragma once
// A value slider whose 20-pixel ends (along x, whatever the orientation) are step buttons: a
// press there steps by one within the range. A press on the groove does not jump; a press on the
// handle still starts a drag. myValueChanged reports every change except the ones a press on the
// groove would have made, also a programmatic setValue.

#include "quellonglobal.h"

#include <QSlider>

class QUELLON_EXPORT MySlider : public QSlider
{
    Q_OBJECT

public:
    explicit MySlider(Qt::Orientation orientation, QWidget *parent = nullptr);
    ~MySlider() override;

signals:
    void myValueChanged(int value);

protected slots:
    void onValueChanged(int value);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool m_report = true;
};
