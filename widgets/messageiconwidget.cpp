#include "messageiconwidget.h"

#include <QPainter>
#include <QTextOption>

MessageIconWidget::MessageIconWidget(QWidget *parent)
    : QWidget(parent)
{
}

MessageIconWidget::~MessageIconWidget() = default;

void MessageIconWidget::setMessage(const QString &message)
{
    m_message = message;
    update();
}

void MessageIconWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor red(255, 0, 0);
    painter.setPen(red);
    painter.setBrush(red);
    painter.drawEllipse(QRect(0, 0, 16, 16));
    if (m_message.isEmpty())
        return;
    painter.setPen(QPen(Qt::white, 4));
    // Top-left aligned from (6, 1) and not wrapped: a second character runs past the badge's
    // edge and is clipped there.
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    painter.drawText(QRectF(6, 1, width() + 100, height()), m_message, option);
}
