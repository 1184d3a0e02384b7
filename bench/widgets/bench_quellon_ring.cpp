// bench_quellon_ring [moves]: the same pointer moves sent to a shown 9-button RingControlButton
// (eight segments and the centre, 100 x 100) and to a QDial of the same size, dragged round. The
// moves run round a circle of radius 38 px about the centre, one per degree, so they cross every
// segment and every gap; after each move the pending paint events are processed. The widgets take
// turns, one circle each, and the order turns round with every circle, so that a change in the
// machine's load falls on all of them alike. moves (default 36000) is rounded up to whole circles.
//
// Both repaint the same number of times per circle. The ring repaints only when the hovered
// segment changes; an unmeasured circle counts those repaints (16: eight segments and the eight
// gaps between them), and the dial gets as many values round its circle, so that it turns, and
// repaints, as often. Both counts are paint events counted on the widget itself by the same event
// filter (neither has child widgets) and printed; a run where they differ says so.
//   us/move:  the median over the circles of one circle's time divided by its 360 moves
//             (min and max: the fastest and slowest circle);
//   repaints: paint events per circle;
//   us/paint: all the widget's time divided by all its paint events.
// Rows: the ring as createButtons leaves it (the goal's row); the dial; a second ring cut to its
// paths by createMask (its repaints are clipped to the mask: fewer pixels, and Qt's raster
// engine fills them on the GUI thread instead of handing the larger fills to its thread pool,
// which on a loaded machine costs more than the fill itself); and the first ring with an
// update() after every move, on a tenth of the circles: what a ring that repainted on every move
// would cost.
// Goal: ring/dial at most 1.0. The load averages before and after are printed.

#include "benchloadavg.h"
#include "benchmedian.h"
#include "ringcontrolbutton.h"

#include <QApplication>
#include <QDial>
#include <QElapsedTimer>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double Radius = 38.0;
constexpr int MovesPerCircle = 360;

class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

QPointF onCircle(const QWidget &widget, int degree)
{
    const double angle = degree * M_PI / 180;
    const QPointF centre(widget.width() / 2.0, widget.height() / 2.0);
    return centre + QPointF(Radius * std::cos(angle), -Radius * std::sin(angle));
}

void send(QWidget &widget, QEvent::Type type, const QPointF &pos, Qt::MouseButton button,
    Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, widget.mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// One circle of moves; buttons is what the pointer holds while it moves. Returns nanoseconds.
qint64 circle(QWidget &widget, Qt::MouseButtons buttons, bool forceUpdate)
{
    QElapsedTimer timer;
    timer.start();
    for (int degree = 1; degree <= MovesPerCircle; ++degree) {
        send(widget, QEvent::MouseMove, onCircle(widget, degree), Qt::NoButton, buttons);
        if (forceUpdate)
            widget.update();
        QApplication::processEvents();
    }
    return timer.nsecsElapsed();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int requested = argc > 1 ? std::atoi(argv[1]) : 36000;
    const int circles = std::max(1, (requested + MovesPerCircle - 1) / MovesPerCircle);

    RingControlButton ring;
    ring.createButtons(9, 3, 10, 0, 50, 25);
    RingControlButton maskedRing;
    maskedRing.createButtons(9, 3, 10, 0, 50, 25);
    maskedRing.createMask();
    QDial dial;
    dial.setFixedSize(ring.size());
    dial.setWrapping(true);
    ring.move(0, 0);
    dial.move(200, 0);
    maskedRing.move(400, 0);
    ring.show();
    dial.show();
    maskedRing.show();
    QApplication::processEvents();

    PaintCounter ringPaints;
    PaintCounter dialPaints;
    PaintCounter maskedPaints;
    ring.installEventFilter(&ringPaints);
    dial.installEventFilter(&dialPaints);
    maskedRing.installEventFilter(&maskedPaints);

    // The dial is grabbed at the circle's start and dragged round it for the whole run.
    send(dial, QEvent::MouseButtonPress, onCircle(dial, 0), Qt::LeftButton, Qt::LeftButton);
    send(ring, QEvent::MouseMove, onCircle(ring, 0), Qt::NoButton, Qt::NoButton);
    send(maskedRing, QEvent::MouseMove, onCircle(maskedRing, 0), Qt::NoButton, Qt::NoButton);
    QApplication::processEvents();

    // The ring's repaints on one circle, unmeasured; the dial gets as many values round its
    // circle, so that it repaints as often.
    ringPaints.paints = 0;
    circle(ring, Qt::NoButton, false);
    const int ringRepaints = std::max(1, ringPaints.paints);
    dial.setRange(0, ringRepaints - 1);
    circle(dial, Qt::LeftButton, false);
    QApplication::processEvents();
    ringPaints.paints = 0;
    dialPaints.paints = 0;
    maskedPaints.paints = 0;

    // The rings and the dial take turns, one circle each, the order reversed every other circle;
    // the ring updating on every move runs after them, on a tenth of the circles (each of its
    // moves costs a full repaint).
    struct Series
    {
        const char *name;
        QWidget *widget;
        PaintCounter *counter;
        Qt::MouseButtons buttons;
        bool forceUpdate;
        std::vector<double> usPerMove;
        qint64 totalNs;
        int paints;
    };
    Series series[4] = {
        { "ring", &ring, &ringPaints, Qt::NoButton, false, {}, 0, 0 },
        { "dial", &dial, &dialPaints, Qt::LeftButton, false, {}, 0, 0 },
        { "ring with mask", &maskedRing, &maskedPaints, Qt::NoButton, false, {}, 0, 0 },
        { "ring, update on every move", &ring, &ringPaints, Qt::NoButton, true, {}, 0, 0 },
    };
    auto run = [](Series &s) {
        s.counter->paints = 0;
        const qint64 ns = circle(*s.widget, s.buttons, s.forceUpdate);
        s.usPerMove.push_back(ns / 1000.0 / MovesPerCircle);
        s.totalNs += ns;
        s.paints += s.counter->paints;
    };
    const std::string loadBefore = loadAverages();
    for (int i = 0; i < circles; ++i) {
        for (int k = 0; k < 3; ++k)
            run(series[i % 2 ? 2 - k : k]);
    }
    for (int i = 0; i < std::max(1, circles / 10); ++i)
        run(series[3]);
    send(dial, QEvent::MouseButtonRelease, onCircle(dial, 0), Qt::LeftButton, Qt::NoButton);

    std::printf("bench_quellon_ring: %d circles of radius %.0f px, one move per degree (the last "
                "row: %d circles), %dx%d, %s, the dial with %d values\n",
        circles, Radius, std::max(1, circles / 10), ring.width(), ring.height(),
        qPrintable(QGuiApplication::platformName()), ringRepaints);
    std::printf("load average before: %s, after: %s\n", loadBefore.c_str(), loadAverages().c_str());
    std::printf("%-28s %9s %9s %9s %16s %9s\n", "widget", "us/move", "min", "max",
        "repaints/circle", "us/paint");
    for (const Series &s : series) {
        std::printf("%-28s %9.2f %9.2f %9.2f %16.1f %9.1f\n", s.name, median(s.usPerMove),
            *std::min_element(s.usPerMove.begin(), s.usPerMove.end()),
            *std::max_element(s.usPerMove.begin(), s.usPerMove.end()),
            double(s.paints) / s.usPerMove.size(),
            s.paints > 0 ? s.totalNs / 1000.0 / s.paints : 0.0);
    }
    if (series[0].paints != series[1].paints)
        std::printf("the ring repainted %d times and the dial %d: not a like-for-like run\n",
            series[0].paints, series[1].paints);
    const double dialUs = median(series[1].usPerMove);
    const double ratio = median(series[0].usPerMove) / dialUs;
    std::printf("ring/dial %.2f (goal at most 1.0: %s); with mask/dial %.2f\n", ratio,
        ratio <= 1.0 ? "met" : "missed", median(series[2].usPerMove) / dialUs);
    return 0;
}
