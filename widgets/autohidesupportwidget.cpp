/*
 * Turns four QWidget events into signals. Directly connected receivers run inside the emit, so
 * they have finished before QWidget handles the event.
 */
#include "autohidesupportwidget.h"

#include <QResizeEvent>

AutoHideSupportWidget::AutoHideSupportWidget(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_MouseTracking, true);
}

AutoHideSupportWidget::~AutoHideSupportWidget() = default;

void AutoHideSupportWidget::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMoved();
    QWidget::mouseMoveEvent(event);
}

void AutoHideSupportWidget::enterEvent(QEnterEvent *event)
{
    emit mouseEntered();
    QWidget::enterEvent(event);
}

void AutoHideSupportWidget::leaveEvent(QEvent *event)
{
    emit mouseLeaved();
    QWidget::leaveEvent(event);
}

void AutoHideSupportWidget::resizeEvent(QResizeEvent *event)
{
    // Qt sends this event after the geometry has changed, so size() is already the new size.
    emit sizeChanged(size());
    QWidget::resizeEvent(event);
}

#include "moc_autohidesupportwidget.cpp"
