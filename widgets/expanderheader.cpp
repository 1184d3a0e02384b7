/*
 * Paints the header bar and turns left presses into clicked(). It holds no expanded state: the
 * owner reacts to the signal and sets the chevron through setIndicatorDirection. The setting state
 * and the hover flag together pick the gradient, and a change to either schedules a repaint.
 */
#include "expanderheader.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace {
// Picks one of four gradients. State 0 is the grey pair; any other value gets the orange pair.
QLinearGradient headerGradient(int state, bool hovered)
{
    // Runs from y 0 to 30, the fixed header height, so a stop at 0.35 lies 10.5 pixels down.
    // Changing the height means changing this too.
    QLinearGradient gradient(0, 0, 0, 30);
    if (state == 0 && !hovered) {
        gradient.setColorAt(0.0, QColor(28, 34, 39));
        gradient.setColorAt(0.35, QColor(21, 26, 29));
        gradient.setColorAt(0.75, QColor(11, 14, 16));
        gradient.setColorAt(1.0, QColor(1, 2, 2));
    } else if (state == 0) {
        gradient.setColorAt(0.0, QColor(66, 70, 74));
        gradient.setColorAt(0.5, QColor(49, 51, 54));
        gradient.setColorAt(1.0, QColor(30, 30, 31));
    } else if (!hovered) {
        gradient.setColorAt(0.0, QColor(255, 198, 86));
        gradient.setColorAt(0.5, QColor(255, 184, 72));
        gradient.setColorAt(1.0, QColor(255, 174, 64));
    } else {
        gradient.setColorAt(0.0, QColor(255, 212, 81));
        gradient.setColorAt(0.35, QColor(255, 205, 76));
        gradient.setColorAt(0.75, QColor(255, 200, 72));
        gradient.setColorAt(1.0, QColor(255, 190, 64));
    }
    return gradient;
}
} // namespace

ExpanderHeader::ExpanderHeader(const QString &iconName, const QString &title, QWidget *parent)
    : QFrame(parent)
    , m_icon(new QLabel(this))
    , m_title(new QLabel(title, this))
    , m_indicator(new IndicatorLabel(IndicatorLabel::Down, this))
{
    m_icon->setObjectName(QStringLiteral("expanderHeaderIcon"));
    m_icon->setFixedSize(30, 24);
    // A name that does not resolve gives a null pixmap, which leaves the label empty.
    m_icon->setPixmap(QPixmap(QStringLiteral(":/Resources/") + iconName));
    m_indicator->setObjectName(QStringLiteral("expanderHeaderIndicator"));

    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(10);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(m_icon);
    layout->addWidget(m_title);
    // Takes up the spare width, which keeps the icon and title at the left and the chevron at the
    // right edge.
    layout->addStretch(1);
    layout->addWidget(m_indicator);

    setFixedHeight(30);
}

ExpanderHeader::~ExpanderHeader() = default;

void ExpanderHeader::setState(int state)
{
    // Skips the repaint when nothing changes.
    if (m_state == state)
        return;
    m_state = state;
    update();
}

void ExpanderHeader::setIndicatorDirection(IndicatorLabel::IndicatorDirection direction)
{
    m_indicator->updateDirection(direction);
}

void ExpanderHeader::mousePressEvent(QMouseEvent *event)
{
    // Emits on the press, not on the release. QFrame's handler is not called, so the event stays
    // accepted and does not travel on to the parent widget.
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

void ExpanderHeader::enterEvent(QEnterEvent *event)
{
    QFrame::enterEvent(event);
    if (m_hovered)
        return;
    // Only the flag is stored here; paintEvent reads it when the scheduled update runs.
    m_hovered = true;
    update();
}

void ExpanderHeader::leaveEvent(QEvent *event)
{
    QFrame::leaveEvent(event);
    if (!m_hovered)
        return;
    m_hovered = false;
    update();
}

// Replaces QFrame's painting altogether, so a frame style set on the header would not show. The
// icon, title and chevron are child widgets and paint themselves on top.
void ExpanderHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.save();
    painter.setBrush(headerGradient(m_state, m_hovered));
    painter.drawRect(rect());
    painter.restore();

    // Drawn after the rectangle so that the line covers its top outline.
    painter.save();
    painter.setPen(QColor(84, 92, 95));
    painter.drawLine(0, 0, width(), 0);
    painter.restore();
}
