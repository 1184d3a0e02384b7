/*
 * Paints one bracket and turns left-button drags into signals, leaving the actual move to the
 * receiver.
 */
#include "timeselecthandle.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

TimeSelectHandle::TimeSelectHandle(int isLeft, QWidget *parent)
    : QWidget(parent)
    , m_isLeft(isLeft)
{
}

void TimeSelectHandle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(QColor(156, 197, 227), 1));
    const int w = width();
    const int h = height();
    painter.drawLine(0, 0, w, 0);
    // The far edges sit at w - 1 and h - 1, as column w and row h fall outside the widget.
    if (m_isLeft)
        painter.drawLine(0, 0, 0, h);
    else
        painter.drawLine(w - 1, 0, w - 1, h);
    painter.drawLine(0, h - 1, w, h - 1);
}

void TimeSelectHandle::enterEvent(QEnterEvent *event)
{
    setCursor(Qt::SizeHorCursor);
    event->accept();
}

void TimeSelectHandle::leaveEvent(QEvent *event)
{
    setCursor(Qt::ArrowCursor);
    event->accept();
}

void TimeSelectHandle::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_pressX = event->position().toPoint().x();
    m_pressY = event->position().toPoint().y();
    emit dragMoveStart();
    event->accept();
}

void TimeSelectHandle::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    // The grab point stays fixed in handle coordinates: grabbed at 4 with the pointer now at 9, dx
    // is 5, and once the handle has moved by 5 it is 0 again.
    emit dragMoving(event->position().toPoint().x() - m_pressX, 0);
    event->accept();
}

void TimeSelectHandle::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Cleared before the signal, so slots already see isPressed() false.
    m_pressed = false;
    emit dragMoveEnd();
    event->accept();
}
