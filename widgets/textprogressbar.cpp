/*
 * Stores a text and paints it on top of the finished progress bar.
 */
#include "textprogressbar.h"

#include <QPainter>

TextProgressBar::TextProgressBar(QWidget *parent)
    : QProgressBar(parent)
{
}

TextProgressBar::~TextProgressBar() = default;

void TextProgressBar::setMyText(const QString &text)
{
    m_text = text;
    update();
}

QString TextProgressBar::text()
{
    return m_text;
}

void TextProgressBar::paintEvent(QPaintEvent *event)
{
    QProgressBar::paintEvent(event);
    const QString overlay = text();
    if (overlay.isEmpty())
        return;
    // Opened only after the base has painted, since two painters must not be active on one widget
    // together.
    QPainter painter(this);
    painter.setPen(Qt::white);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, overlay);
}
