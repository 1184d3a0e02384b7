#pragma once
// Internal to the widget library: one of the two brackets that mark a time range on a TimeLine in
// select mode. It only reports drags (dx from the grab point, as the handle moves under the
// pointer); the time line moves it and keeps its time. The left handle's time lies at its left
// edge, the right handle's at its right edge.

#include <QDateTime>
#include <QWidget>

class TimeSelectHandle : public QWidget
{
    Q_OBJECT

public:
    // isLeft 1 draws an opening bracket (start), 0 a closing one (end).
    TimeSelectHandle(int isLeft, QWidget *parent);

    QDateTime &dateTime() { return m_dateTime; }
    void setDateTime(const QDateTime &dt) { m_dateTime = dt; }
    bool isPressed() const { return m_pressed; }

signals:
    void dragMoveStart();
    void dragMoving(int dx, int dy);
    void dragMoveEnd();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_isLeft;
    bool m_pressed = false;
    int m_pressX = 0;
    int m_pressY = 0;
    QDateTime m_dateTime;
};
