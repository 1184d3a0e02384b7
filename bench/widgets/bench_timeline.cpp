// bench_timeline [repaints]: a 1000 x 60 time line over a source of 10,000 recordings spread over
// the 28 days around the middle time, rendered into a QImage at each of the 16 zoom levels.
//   plain:   TimeLine's own paint (children not drawn), median over the repaints;
//   bare:    the record layer's work done directly (the same per-column questions to the same
//            source and the same points in the same pens into an image of the record area's
//            size), median;
//   playing: MemBufferTimeLine with its play timer running, mean over the repaints so that its
//            rebuilds (one in 25) are counted;
//   stopped: MemBufferTimeLine with the timer stopped, median.
// The four take turns repaint by repaint, and the order turns round with every repaint (plain,
// bare, playing, stopped, then stopped, playing, bare, plain, ...), so that a change in the
// machine's load falls on all of them alike. The load averages before and after are printed.
// Goals: plain within 2x of bare; playing at most 0.5x of plain.

#include "benchloadavg.h"
#include "benchmedian.h"
#include "fakerecordsource.h"
#include "membuffertimeline.h"
#include "timeline.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <functional>
#include <numeric>

namespace {

constexpr int Width = 1000;
constexpr int Height = 60;
const QDateTime Middle(QDate(2024, 3, 10), QTime(12, 0));

std::vector<FakeRecording> recordings()
{
    // 10,000 recordings of 2 minutes, one every 241.92 s over 28 days centred on the middle.
    std::vector<FakeRecording> list;
    const qint64 first = Middle.toSecsSinceEpoch() - 14 * 86400;
    const int types[] = { 1, 2, 5, 9 };
    for (int i = 0; i < 10000; ++i) {
        const auto begin = static_cast<unsigned int>(first + qint64(i) * 2419200 / 10000);
        list.push_back({ begin, begin + 120, types[i % 4], i % 7 == 0 ? 2 : 1, i % 3 != 0 });
    }
    return list;
}

// Times `repaints` turns of every paint in `paints`, in turn, the order reversed every other
// turn; one list of microseconds per paint.
std::vector<std::vector<double>> timeRepaints(
    int repaints, const std::vector<std::function<void()>> &paints)
{
    std::vector<std::vector<double>> samples(paints.size());
    QElapsedTimer timer;
    for (int i = 0; i < repaints; ++i) {
        for (size_t k = 0; k < paints.size(); ++k) {
            const size_t which = i % 2 ? paints.size() - 1 - k : k;
            timer.start();
            paints[which]();
            samples[which].push_back(timer.nsecsElapsed() / 1000.0);
        }
    }
    return samples;
}

double mean(const std::vector<double> &values)
{
    return values.empty() ? 0 : std::accumulate(values.begin(), values.end(), 0.0) / values.size();
}

// The record layer without the widget: grooves, the range question, then per column the
// question with true and, after nothing, with false; one point per groove in the table's colour.
void bareRecordLayer(FakeRecordSource &source, QImage &image, int range)
{
    const qint64 p = TimeLine::TimeRangeMiliseconds[range] / Width;
    QPainter painter(&image);
    painter.fillRect(image.rect(), Qt::black);
    QPen groove(QBrush(Qt::darkGray), 8, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    QPen point(QBrush(Qt::red), 4, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    const int g = 4;
    painter.setPen(groove);
    painter.drawLine(0, g, Width, g);
    painter.drawLine(0, g + 16, Width, g + 16);
    source.lock();
    const QDateTime left = Middle.addMSecs(TimeLine::TimeRangeMiliseconds[range] / -2);
    const QDateTime right = Middle.addMSecs(TimeLine::TimeRangeMiliseconds[range] / 2);
    if (source.hasRecordInTimeRange(left, right)) {
        const auto t0 = static_cast<unsigned int>(Middle.toSecsSinceEpoch());
        const int h = Width / 2;
        auto draw = [&](int x, int y, int type, int mode) {
            QColor colour;
            int dy = 2;
            if (mode == 1 && type == 1) {
                colour = QColor(255, 160, 152);
                dy = -2;
            } else if (mode == 1 && type == 2) {
                colour = QColor(0, 240, 0);
            } else if (mode == 1 && type == 5) {
                colour = QColor(0, 128, 0);
            } else if (mode == 2) {
                colour = Qt::red;
                dy = -2;
            } else {
                return;
            }
            point.setColor(colour);
            painter.setPen(point);
            painter.drawPoint(x, y + dy);
        };
        for (int i = 0; i < h + 2; ++i) {
            const int columns[2] = { h + i + 1, h - i };
            const unsigned int times[2] = { static_cast<unsigned int>(t0 + ((i + 1) * p) / 1000),
                static_cast<unsigned int>(t0 - (i * p) / 1000) };
            for (int k = 0; k < 2; ++k) {
                __enumDtRecordType type = DT_REC_TYPE_NONE;
                __enumDtRecordMode mode = DT_REC_MODE_NONE;
                source.recordTypeAtThisTime(type, mode, times[k], true);
                draw(columns[k], g, type, mode);
                if (type == DT_REC_TYPE_NONE && mode == DT_REC_MODE_NONE)
                    source.recordTypeAtThisTime(type, mode, times[k], false);
                draw(columns[k], g + 16, type, mode);
            }
        }
    }
    source.unlock();
}

template<typename Line>
void prepare(Line &line, FakeRecordSource &source, int range)
{
    line.setBkColor(Qt::black);
    line.setTickMaskColor(Qt::white);
    line.setDataGrooveBkColor(Qt::darkGray);
    line.setTimeLineDataMgr(&source);
    line.resize(Width, Height);
    line.show();
    line.updateTimeRange(range);
    line.setMiddleDateTime(Middle);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Without TZ, glibc checks /etc/localtime on every local-time conversion, and the time line
    // converts on every tick of every repaint: the figures would measure the file system (about
    // 1.5 to 2 times the plain line's time on the reference machine).
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
    QApplication app(argc, argv);
    const int repaints = argc > 1 ? std::max(25, atoi(argv[1])) : 250;

    FakeRecordSource source(recordings());
    source.keepAskedTimes = false;
    QImage image(Width, Height, QImage::Format_RGB32);
    QImage recordArea(Width, Height - 30, QImage::Format_RGB32);

    const std::string loadBefore = loadAverages();
    std::printf("bench_timeline: %d repaints per figure, taking turns, %dx%d, microseconds per "
                "repaint, TZ=%s\n",
        repaints, Width, Height, qgetenv("TZ").constData());
    std::printf("%5s %10s %10s %7s %10s %7s %10s %7s\n", "range", "plain", "bare", "x bare",
        "playing", "x plain", "stopped", "x plain");
    for (int range = 0; range < 16; ++range) {
        TimeLine plain;
        prepare(plain, source, range);
        MemBufferTimeLine playing;
        prepare(playing, source, range);
        // Started but never served by an event loop here: the line only sees that it plays.
        playing.setPlayControlType(TimeLine::PlayForward);
        MemBufferTimeLine stopped;
        prepare(stopped, source, range);
        auto render = [&image](QWidget &line) {
            line.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        };
        const std::vector<std::vector<double>> samples = timeRepaints(repaints,
            { [&] { render(plain); }, [&] { bareRecordLayer(source, recordArea, range); },
                [&] { render(playing); }, [&] { render(stopped); } });
        const double plainUs = median(samples[0]);
        const double bareUs = median(samples[1]);
        // The mean, so that the rebuilds (one repaint in 25) count.
        const double playingUs = mean(samples[2]);
        const double stoppedUs = median(samples[3]);
        playing.setPlayControlType(TimeLine::StopType1);
        std::printf("%5d %10.1f %10.1f %7.2f %10.1f %7.2f %10.1f %7.2f\n", range, plainUs, bareUs,
            plainUs / bareUs, playingUs, playingUs / plainUs, stoppedUs, stoppedUs / plainUs);
        std::fflush(stdout);
    }
    std::printf("load average before: %s, after: %s\n", loadBefore.c_str(), loadAverages().c_str());
    return 0;
}
