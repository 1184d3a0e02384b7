#pragma once
// A round direction pad for pan and tilt: a ring of equal segments around a centre disc, each
// segment with an outward chevron. The segment under the pointer is highlighted; a press and a
// release are reported as buttonClicked(code, 0) and buttonClicked(code, 1). The widget draws
// and hit-tests only; what a direction does is up to its user.
//
// Layouts: createButtons(5, ...) gives four directions and the centre, createButtons(9, ...)
// eight directions and the centre. Codes, for both: 0 right, 1 up-right, 2 up, 3 up-left, 4 left,
// 5 down-left, 6 down, 7 down-right, 8 centre. Nothing hovered: no signal. Any other layout, and
// the empty ring before createButtons, emits code 0 on every press and release.
//
// Releases: press and release both report the segment hovered at that moment, and the pointer's
// moves keep changing it while the button is held. A release after a drag therefore reports the
// segment under the pointer at release (another direction), or nothing when the pointer is off
// the segments. A user that starts a motion on a press must treat EVERY release as "stop",
// whatever code it carries, and must not wait for a release of the pressed code.
//
// Repaints happen only when the hovered segment changes, not on every mouse move. Each hover
// state is drawn once into a pixmap and shown from there, so a repaint costs a copy, not the
// gradients and antialiased paths again; layouts, fills, pen and the device pixel ratio start
// the drawings afresh. A subclass whose drawArrow depends on more than the hovered segment must
// call dropDrawings() when that changes.

#include "quellonglobal.h"

#include <QPainterPath>
#include <QPen>
#include <QPixmap>
#include <QRadialGradient>
#include <QWidget>

#include <vector>

class QPainter;

class QUELLON_EXPORT RingControlButton : public QWidget
{
    Q_OBJECT

public:
    explicit RingControlButton(QWidget *parent = nullptr);
    ~RingControlButton() override;

    // buttonCount counts the ring segments plus the centre (raised to 2); angles in degrees,
    // lengths in pixels. Fixes the widget to a square of side 2 * margin + 2 * outerRadius.
    // Nothing is hovered afterwards until the pointer moves.
    void createButtons(int buttonCount, double gapAngle, double centreSpacing, double margin,
        double outerRadius, double innerRadius);
    // Cuts the widget to its paths; call it after createButtons. Without it the whole square
    // takes the mouse, but only the paths highlight and report.
    void createMask();

    // None of these repaints.
    void setBkColor(const QRadialGradient &gradient);
    void setSelectedBkColor(const QRadialGradient &gradient);
    void setBorderPen(const QPen &pen);

signals:
    // operation: 0 press, 1 release. See the header comment for what a release means.
    void buttonClicked(int btn, int operation);

protected:
    // The corner points of the segment centred at angle: the outer one at the start edge, the
    // inner one at the end edge.
    void calcMyArcInfo(const double &angle, QPointF &outerPoint, QPointF &innerPoint);
    double calcSweep(int buttonCount) const;
    // Index of the first path containing pos, -1 for none.
    int indexAtPos(const QPointF &pos) const;
    void sendSignal(int operation);
    virtual void drawArrow(QPainter *painter);
    // Forgets the drawn hover states; the next paint draws afresh.
    void dropDrawings();

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Ring segments in angle order, then the centre disc.
    std::vector<QPainterPath> m_buttonPaths;
    double m_gapAngle = 3.0;
    double m_centreSpacing = 10.0;
    double m_margin = 0.0;
    double m_outerRadius = 50.0;
    double m_innerRadius = 25.0;
    int m_hoveredIndex = -1;
    double m_startAngle = 0.0;
    double m_sweep = 0.0;
    QRadialGradient m_bkGradient;
    QRadialGradient m_selectedBkGradient;
    QPen m_borderPen;
    // One drawing per hover state: [0] nothing hovered, [i + 1] path i hovered.
    std::vector<QPixmap> m_drawings;

    void drawRing(QPainter *painter);
};
