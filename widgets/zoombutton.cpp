/*
 * Turns presses and releases of two buttons into one signal carrying two numbers. Each button has
 * a press slot and a release slot that emit a fixed pair, so a full click on "+" gives (0, 0) and
 * then (0, 1). The mask is computed from the buttons' laid-out geometries and goes stale when
 * these change; resizeEvent rebuilds it if the flag was set at construction.
 */
#include "zoombutton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainterPath>
#include <QPolygon>
#include <QPushButton>
#include <QRegion>

namespace {
QPushButton *zoomButton(const QString &text, const QString &toolTip, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setToolTip(toolTip);
    button->setFixedSize(18, 18);
    return button;
}
} // namespace

// Both buttons are built whatever reservedIn and reservedOut hold. A button built only for an
// empty string would leave a null pointer for the layout, the connections, setBtnSize and
// createMask to use.
ZoomButton::ZoomButton(const QString &text, bool mask, const QString &reservedIn,
    const QString &reservedOut, QWidget *parent)
    : QWidget(parent)
    , m_caption(new QLabel(text, this))
    , m_zoomInBtn(zoomButton(QStringLiteral("+"), tr("Zoom in"), this))
    , m_zoomOutBtn(zoomButton(QStringLiteral("-"), tr("Zoom out"), this))
    , m_mask(mask)
{
    Q_UNUSED(reservedIn)
    Q_UNUSED(reservedOut)

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    layout->addWidget(m_zoomInBtn);
    layout->addStretch();
    layout->addWidget(m_caption);
    layout->addStretch();
    layout->addWidget(m_zoomOutBtn);

    connect(m_zoomInBtn, &QPushButton::pressed, this, &ZoomButton::onZoomInBtnPressed);
    connect(m_zoomInBtn, &QPushButton::released, this, &ZoomButton::onZoomInBtnReleased);
    connect(m_zoomOutBtn, &QPushButton::pressed, this, &ZoomButton::onZoomOutBtnPressed);
    connect(m_zoomOutBtn, &QPushButton::released, this, &ZoomButton::onZoomOutBtnReleased);

    // The 9px radius is half of the 18 px side set in zoomButton, which makes the buttons circles;
    // setBtnSize does not change it.
    setStyleSheet(QStringLiteral(
        "QPushButton { border-radius: 9px; background: rgb(90, 90, 90); color: rgb(141, 141, 141);"
        " font-size: 18px; font-weight: bold; }"
        "QPushButton:hover { background: rgb(177, 180, 193); color: rgb(240, 240, 240); }"
        "QLabel { color: white; font-size: 18px; font-weight: bold; }"));
}

ZoomButton::~ZoomButton() = default;

void ZoomButton::setBtnSize(const QSize &size)
{
    m_zoomInBtn->setFixedSize(size);
    m_zoomOutBtn->setFixedSize(size);
}

// The geometries are in this widget's coordinates, as setMask expects. Both ellipses go into one
// polygon; lying apart, they are both filled by the odd-even rule, while an overlap would be cut
// out.
void ZoomButton::createMask()
{
    QPainterPath path;
    path.addEllipse(QRectF(m_zoomInBtn->geometry()));
    path.addEllipse(QRectF(m_zoomOutBtn->geometry()));
    setMask(QRegion(path.toFillPolygon(QTransform()).toPolygon(), Qt::OddEvenFill));
}

void ZoomButton::onZoomInBtnPressed()
{
    emit zoomButtonClicked(0, 0);
}

void ZoomButton::onZoomInBtnReleased()
{
    emit zoomButtonClicked(0, 1);
}

void ZoomButton::onZoomOutBtnPressed()
{
    emit zoomButtonClicked(1, 0);
}

void ZoomButton::onZoomOutBtnReleased()
{
    emit zoomButtonClicked(1, 1);
}

void ZoomButton::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Qt passes a resize to the layout before this handler, so the buttons already have their new
    // places here.
    if (m_mask)
        createMask();
}
