#include "dragthumb.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

DragThumb::DragThumb(QWidget *parent)
    : QWidget(parent)
{
}

DragThumb::~DragThumb() = default;

void DragThumb::mousePressEvent(QMouseEvent *)
{
    // Swallowed: the press must not reach the expander below.
}

void DragThumb::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    setCursor(Qt::SizeVerCursor);
}

void DragThumb::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setCursor(Qt::ArrowCursor);
}

// The image is 64 pixels wide, centred on the widget.
void DragThumb::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(
        (width() - 1 - 64) / 2, 0, QPixmap(QStringLiteral(":/Resources/drag-thumb.png")));
}
