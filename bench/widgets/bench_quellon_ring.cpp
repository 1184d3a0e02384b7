// bench_quellon_ring [moves]: the same pointer moves sent to a shown 9-button RingControlButton
// (eight segments and the centre, 100 x 100) and to a QDial of the same size, dragged so that it
// repaints on every move. The moves run round a circle of radius 38 px about the centre, one per
// degree, so they cross every segment and every gap; after each move the pending paint events
// are processed. The two widgets take turns, one circle each, so that a change in the machine's
// load falls on both alike.
//   per move: the median over the circles of one circle's time divided by its 360 moves;
//   repaints: paint events per circle, counted on the widget itself.
// Goal: ring/dial at most 1.0. The ring repaints only when the hovered segment changes; a ring
// that repainted on every move would cost several dials (its gradients make one repaint dearer).

#include "benchmedian.h"
#include "ringcontrolbutton.h"

#include <QApplication>
#include <QDial>
#include <QElapsedTimer>
#include <QMouseEvent>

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
qint64 circle(QWidget &widget, Qt::MouseButtons buttons)
{
    QElapsedTimer timer;
    timer.start();
    for (int degree = 1; degree <= MovesPerCircle; ++degree) {
        send(widget, QEvent::MouseMove, onCircle(widget, degree), Qt::NoButton, buttons);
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
    ring.createMask();
    QDial dial;
    dial.setFixedSize(ring.size());
    // One value per degree, so that every move turns the dial and repaints it.
    dial.setRange(0, MovesPerCircle - 1);
    dial.setWrapping(true);
    ring.move(0, 0);
    dial.move(200, 0);
    ring.show();
    dial.show();
    QApplication::processEvents();

    PaintCounter ringPaints;
    PaintCounter dialPaints;
    ring.installEventFilter(&ringPaints);
    dial.installEventFilter(&dialPaints);

    // The dial is grabbed at the circle's start and dragged round it for the whole run.
    send(dial, QEvent::MouseButtonPress, onCircle(dial, 0), Qt::LeftButton, Qt::LeftButton);
    send(ring, QEvent::MouseMove, onCircle(ring, 0), Qt::NoButton, Qt::NoButton);
    QApplication::processEvents();
    ringPaints.paints = 0;
    dialPaints.paints = 0;

    std::vector<double> ringUs;
    std::vector<double> dialUs;
    for (int i = 0; i < circles; ++i) {
        ringUs.push_back(circle(ring, Qt::NoButton) / 1000.0 / MovesPerCircle);
        dialUs.push_back(circle(dial, Qt::LeftButton) / 1000.0 / MovesPerCircle);
    }
    send(dial, QEvent::MouseButtonRelease, onCircle(dial, 0), Qt::LeftButton, Qt::NoButton);

    const double ringMedian = median(ringUs);
    const double dialMedian = median(dialUs);
    std::printf("bench_quellon_ring: %d moves per widget (%d circles of radius %.0f px, one move "
                "per degree), %dx%d, %s\n",
        circles * MovesPerCircle, circles, Radius, ring.width(), ring.height(),
        qPrintable(QGuiApplication::platformName()));
    std::printf("%-6s %12s %12s %12s %18s\n", "widget", "us/move", "min", "max", "repaints/circle");
    auto row = [&](const char *name, const std::vector<double> &us, int paints) {
        std::printf("%-6s %12.2f %12.2f %12.2f %18.1f\n", name, median(us),
            *std::min_element(us.begin(), us.end()), *std::max_element(us.begin(), us.end()),
            double(paints) / circles);
    };
    row("ring", ringUs, ringPaints.paints);
    row("dial", dialUs, dialPaints.paints);
    std::printf("ring/dial %.2f (goal at most 1.0: %s)\n", ringMedian / dialMedian,
        ringMedian <= dialMedian ? "met" : "missed");
    return 0;
}
