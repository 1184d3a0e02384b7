// The cached time lines, in an executable of their own: the repaint counter that paces their
// rebuilds while playing is shared by the whole process and never reset, so the cases below
// run in order on one count. A rebuild is seen as a lock() on the line's data source.

#include "fakerecordsource.h"
#include "membuffertimeline.h"
#include "screenshot.h"
#include "simpletimeline.h"
#include "testmain.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <limits>
#include <memory>

namespace {

const QColor Background(20, 30, 40);
const QColor Groove(90, 90, 90);
const QColor Recorded(255, 160, 152); // mode 1, type 1: the upper half of a groove

// Recorded all the time with mode 1, type 1, as the first answer.
std::unique_ptr<FakeRecordSource> alwaysRecorded()
{
    return std::make_unique<FakeRecordSource>(
        std::vector<FakeRecording> { { 0, std::numeric_limits<unsigned int>::max(), 1, 1 } });
}

void style(TimeLine &line, int width, int height)
{
    line.setBkColor(Background);
    line.setDataGrooveBkColor(Groove);
    line.setTickMaskColor(Qt::white);
    line.resize(width, height);
}

// A synchronous repaint, as the event loop's would be, without running the event loop (which
// would let the play timer tick and other repaints count).
QImage repaint(QWidget &line)
{
    QImage image(line.size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    line.render(&image);
    return image;
}

// While playing, one of any 25 repaints rebuilds: repaints until this line's does, and tells
// whether it did.
bool repaintUntilRebuilt(QWidget &line, const FakeRecordSource &source)
{
    const int before = source.locks;
    for (int i = 0; i < 25 && source.locks == before; ++i)
        repaint(line);
    return source.locks == before + 1;
}

// A styled 200 x 60 line over source (null: none), shown.
bool showStyled(TimeLine &line, TimeLineDataMgrBase *source)
{
    style(line, 200, 60);
    line.setTimeLineDataMgr(source);
    line.show();
    return QTest::qWaitForWindowExposed(&line);
}

} // namespace

class TestCachedTimeLines : public QObject
{
    Q_OBJECT

private slots:
    // These two must run first and in this order: they follow the process's repaint count.
    void playingRebuildsOnFirstAnd26thRepaint();
    void playingLinesShareTheCount();
    void stoppedRebuildsOnEveryRepaint();
    void playingPaintsTheCachedLayer();
    void simpleLineAsksTheChannel();
    void simpleLineWithoutSourceDrawsNothing();
    void noRecordAreaRepaintsWithoutWarning_data();
    void noRecordAreaRepaintsWithoutWarning();
    void screenshot();
};

void TestCachedTimeLines::playingRebuildsOnFirstAnd26thRepaint()
{
    auto recorded = alwaysRecorded();
    FakeRecordSource &source = *recorded;
    MemBufferTimeLine line;
    QVERIFY(showStyled(line, &source));
    line.setPlayControlType(TimeLine::PlayForward);

    QList<int> rebuilds;
    for (int i = 1; i <= 30; ++i) {
        const int before = source.locks;
        repaint(line);
        if (source.locks != before)
            rebuilds.append(i);
    }
    QCOMPARE(rebuilds, QList<int>({ 1, 26 }));
    QCOMPARE(source.unlocks, source.locks);
    line.setPlayControlType(TimeLine::StopType1);
}

void TestCachedTimeLines::playingLinesShareTheCount()
{
    auto firstSource = alwaysRecorded();
    auto secondSource = alwaysRecorded();
    FakeRecordSource &first = *firstSource;
    FakeRecordSource &second = *secondSource;
    MemBufferTimeLine a;
    MemBufferTimeLine b;
    QVERIFY(showStyled(a, &first));
    QVERIFY(showStyled(b, &second));
    a.setPlayControlType(TimeLine::PlayForward);
    b.setPlayControlType(TimeLine::PlayForward);

    // Wherever the count stands, some repaint within the next 25 rebuilds.
    QVERIFY(repaintUntilRebuilt(a, first));

    // From there on, b and a in turn: one rebuild in 25 repaints of the two together, so b's
    // first rebuild waits for its 13th repaint and a's next for its 25th.
    QList<QPair<char, int>> rebuilds;
    for (int i = 1; i <= 50; ++i) {
        MemBufferTimeLine &line = i % 2 ? b : a;
        FakeRecordSource &source = i % 2 ? second : first;
        const int locks = source.locks;
        repaint(line);
        if (source.locks != locks)
            rebuilds.append({ i % 2 ? 'b' : 'a', i });
    }
    QCOMPARE(rebuilds, (QList<QPair<char, int>> { { 'b', 25 }, { 'a', 50 } }));
    a.setPlayControlType(TimeLine::StopType1);
    b.setPlayControlType(TimeLine::StopType1);
}

void TestCachedTimeLines::stoppedRebuildsOnEveryRepaint()
{
    auto recorded = alwaysRecorded();
    FakeRecordSource &source = *recorded;
    MemBufferTimeLine line;
    QVERIFY(showStyled(line, &source));

    const int before = source.locks;
    for (int i = 0; i < 5; ++i)
        repaint(line);
    QCOMPARE(source.locks, before + 5);

    // A resize rebuilds at the new size: the far columns show records too. The upper groove is
    // 34 pixels from the top; mode 1, type 1 lies 2 pixels above its centre.
    line.resize(400, 60);
    const QImage wide = repaint(line);
    QCOMPARE(wide.pixelColor(390, 32), Recorded);
    QCOMPARE(wide.pixelColor(10, 32), Recorded);
    QCOMPARE(wide.pixelColor(390, 50 - 2), Recorded); // the lower groove repeats the answer
}

// While playing, the repaints between two rebuilds paint the old layer.
void TestCachedTimeLines::playingPaintsTheCachedLayer()
{
    auto recorded = alwaysRecorded();
    FakeRecordSource &source = *recorded;
    MemBufferTimeLine line;
    QVERIFY(showStyled(line, &source));
    line.setPlayControlType(TimeLine::PlayForward);

    QVERIFY(repaintUntilRebuilt(line, source));
    const int locks = source.locks;
    source.hasRecords = false;
    const QImage stale = repaint(line);
    QCOMPARE(source.locks, locks);
    QCOMPARE(stale.pixelColor(150, 32), Recorded);

    line.setPlayControlType(TimeLine::StopType1);
    const QImage fresh = repaint(line);
    QCOMPARE(fresh.pixelColor(150, 32), Groove);
}

void TestCachedTimeLines::simpleLineAsksTheChannel()
{
    auto recorded = alwaysRecorded();
    FakeRecordSource &source = *recorded;
    SimpleTimeLine line;
    QVERIFY(showStyled(line, &source));

    const QImage withoutChannel = repaint(line);
    QVERIFY(source.channelQueries > 0);
    QCOMPARE(source.firstQueries + source.secondQueries, 0);
    QVERIFY(source.lastChannelGuid == nullptr);
    // One groove, 34 pixels from the top; none at 50.
    QCOMPARE(withoutChannel.pixelColor(150, 32), Recorded);
    QCOMPARE(withoutChannel.pixelColor(150, 36), Groove);
    QCOMPARE(withoutChannel.pixelColor(150, 50), Background);

    // The line keeps the caller's pointer itself.
    const char guid[] = "{channel-7}";
    line.setChannelGUID(guid);
    repaint(line);
    QVERIFY(source.lastChannelGuid == guid);
    QCOMPARE(source.firstQueries + source.secondQueries, 0);
}

void TestCachedTimeLines::simpleLineWithoutSourceDrawsNothing()
{
    SimpleTimeLine line;
    QVERIFY(showStyled(line, nullptr));
    const QImage image = repaint(line);
    QCOMPARE(image.pixelColor(150, 34), Background);
    QCOMPARE(image.pixelColor(20, 36), Background);
}

void TestCachedTimeLines::noRecordAreaRepaintsWithoutWarning_data()
{
    QTest::addColumn<bool>("simple");
    QTest::addColumn<int>("height");

    QTest::newRow("simple line at its minimum height") << true << 25;
    QTest::newRow("simple line, 30 pixels") << true << 30;
    // The embedding code may make a line lower than the minimum the time line sets itself.
    QTest::newRow("cached line, 30 pixels") << false << 30;
}

namespace {
QStringList warnings;
void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        warnings.append(message);
}
} // namespace

void TestCachedTimeLines::noRecordAreaRepaintsWithoutWarning()
{
    QFETCH(bool, simple);
    QFETCH(int, height);

    auto recorded = alwaysRecorded();
    FakeRecordSource &source = *recorded;
    std::unique_ptr<MemBufferTimeLine> line;
    if (simple)
        line = std::make_unique<SimpleTimeLine>();
    else
        line = std::make_unique<MemBufferTimeLine>();
    QVERIFY(line->minimumHeight() >= 25);
    line->setMinimumHeight(25);
    style(*line, 200, height);
    line->setTimeLineDataMgr(&source);
    QCOMPARE(line->height(), height);

    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    repaint(*line);
    repaint(*line);
    qInstallMessageHandler(previous);
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    QCOMPARE(source.locks, 0);
}

// The simple line under the gallery's style sheet, for a person to look at.
void TestCachedTimeLines::screenshot()
{
    QFile sheet(QFINDTESTDATA("gallery.qss"));
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));

    // Each hour of the morning recorded for 40 minutes, the last 10 of them on an alarm (mode 2).
    std::vector<FakeRecording> hours;
    for (int hour = 6; hour < 13; ++hour) {
        const auto begin = static_cast<unsigned int>(
            QDateTime(QDate(2016, 2, 29), QTime(hour, 0)).toSecsSinceEpoch());
        hours.push_back({ begin, begin + 1800, 1, 1 });
        hours.push_back({ begin + 1800, begin + 2400, 1, 2 });
    }
    FakeRecordSource source(hours);
    const char guid[] = "{channel-1}";
    SimpleTimeLine line;
    QLinearGradient centre(0, 5, 0, 25);
    centre.setColorAt(0, QColor(255, 200, 80));
    centre.setColorAt(1, QColor(230, 90, 30));
    line.setMiddleLineGradient(centre);
    line.setTimeLineDataMgr(&source);
    line.setChannelGUID(guid);
    line.resize(600, 44);
    line.setMiddleDateTime(QDateTime(QDate(2016, 2, 29), QTime(9, 30)));
    line.show();
    QVERIFY(QTest::qWaitForWindowExposed(&line));
    line.updateTimeRange(4);
    QVERIFY(!QImage(TestSupport::screenshot(&line, QStringLiteral("simpletimeline.png"))).isNull());

    qApp->setStyleSheet(QString());
}

ORVANE_TEST_MAIN(TestCachedTimeLines)
#include "tst_cachedtimelines.moc"
