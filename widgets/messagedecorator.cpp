/*
 * Keeps a badge over a wrapped widget in step with two independent flags, one for a valid message
 * and one for permission to show. The setters store their flag and then go through
 * updateIconVisibility, so showMessage may come before or after a message. Positions are worked
 * out only in resizeEvent.
 */
#include "messagedecorator.h"

#include "messageiconwidget.h"

namespace {
constexpr int BadgeSide = 16;
} // namespace

MessageDecorator::MessageDecorator(QWidget *decorated, QWidget *parent)
    : QWidget(parent)
    , m_icon(new MessageIconWidget(this))
    , m_decorated(decorated)
{
    // A null widget would be dereferenced here and on every resize: the decorator then shows
    // the badge alone, and the caller learns of its mistake from the warning.
    if (m_decorated)
        m_decorated->setParent(this);
    else
        qWarning("MessageDecorator: null decorated widget; only the badge is shown");
    m_icon->setFixedSize(BadgeSide, BadgeSide);
    m_icon->hide();
}

MessageDecorator::~MessageDecorator() = default;

QWidget *MessageDecorator::decoratedObject() const
{
    return m_decorated;
}

void MessageDecorator::setMessage(const QString &message)
{
    m_icon->setMessage(message);
    m_messageValid = !message.isEmpty();
    updateIconVisibility();
}

void MessageDecorator::setMessage(int count)
{
    m_icon->setMessage(QString::number(count));
    m_messageValid = count > 0;
    updateIconVisibility();
}

void MessageDecorator::showMessage(bool show)
{
    m_showMessage = show;
    updateIconVisibility();
}

void MessageDecorator::setMessageValid(bool valid)
{
    m_messageValid = valid;
    updateIconVisibility();
}

void MessageDecorator::updateIconVisibility()
{
    m_icon->setVisible(m_messageValid && m_showMessage);
}

void MessageDecorator::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_decorated) {
        // A widget 60 wide in a wrapper 100 wide lands at x = 20; one larger than the wrapper gets
        // a negative offset.
        m_decorated->move(
            (width() - m_decorated->width()) / 2, (height() - m_decorated->height()) / 2);
    }
    m_icon->setGeometry(width() - BadgeSide, 0, BadgeSide, BadgeSide);
    // The constructor reparents the decorated widget after creating the icon, which stacks it on
    // top; without raise() it could cover the badge.
    m_icon->raise();
}
