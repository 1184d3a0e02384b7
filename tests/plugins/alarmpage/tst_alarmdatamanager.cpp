// The alarm store: the newest 200 alarms in order, whole copies, one signal per alarm, a null
// alarm ignored, and a debug line that never reads past the GUID field and that a flood of
// alarms cannot turn into a flood of lines.

#include "alarmdatamanager.h"
#include "alarmrecords.h"
#include "testmain.h"

#include <QSignalSpy>
#include <QTest>

#include <QElapsedTimer>
#include <QRegularExpression>

#include <cstring>
#include <thread>

namespace {

QStringList debugLines;

void collectDebugLines(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtDebugMsg)
        debugLines.append(message);
}

// Collects the debug lines written while it lives.
class DebugLineCapture
{
public:
    DebugLineCapture()
        : m_previous(qInstallMessageHandler(collectDebugLines))
    {
        debugLines.clear();
    }
    ~DebugLineCapture() { qInstallMessageHandler(m_previous); }
    DebugLineCapture(const DebugLineCapture &) = delete;
    DebugLineCapture &operator=(const DebugLineCapture &) = delete;

private:
    QtMessageHandler m_previous;
};

} // namespace

class TestAlarmDataManager : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void keepsTheNewest200InOrder();
    void nullAlarmIsIgnored();
    void debugLine_data();
    void debugLine();
    void floodWritesFewLinesAndCountsTheRest();
    void releaseInstance();
};

void TestAlarmDataManager::cleanup()
{
    AlarmDataManager::ReleaseInstance();
}

void TestAlarmDataManager::keepsTheNewest200InOrder()
{
    AlarmDataManager *store = AlarmDataManager::instance();
    QSignalSpy changed(store, &AlarmDataManager::alarmDataChanged);
    QVector<__tagDtAlarmData> *alarms = store->alarmDatas();
    QVERIFY(alarms->isEmpty());

    DT_ALARM_DATA last;
    for (int i = 1; i <= 201; ++i) {
        last = AlarmRecords::alarm(QStringLiteral("alarm-%1").arg(i), i);
        store->addAlarm(&last);
        QCOMPARE(changed.count(), i);
        QCOMPARE(alarms->size(), qMin(i, 200));
    }

    QCOMPARE(store->alarmDatas(), alarms);
    QCOMPARE(alarms->size(), 200);
    for (int i = 0; i < 200; ++i)
        QCOMPARE(AlarmRecords::guidOf(alarms->at(i)), QStringLiteral("alarm-%1").arg(i + 2));
    // The record is copied whole, also the bytes the store does not read.
    QVERIFY(std::memcmp(&alarms->last(), &last, sizeof last) == 0);
}

void TestAlarmDataManager::nullAlarmIsIgnored()
{
    AlarmDataManager *store = AlarmDataManager::instance();
    const DT_ALARM_DATA first = AlarmRecords::alarm(QStringLiteral("first"));
    store->addAlarm(&first);
    QSignalSpy changed(store, &AlarmDataManager::alarmDataChanged);

    const DebugLineCapture capture;
    store->addAlarm(nullptr);

    QCOMPARE(changed.count(), 0);
    QCOMPARE(store->alarmDatas()->size(), 1);
    QVERIFY2(debugLines.isEmpty(), qPrintable(debugLines.join(u'\n')));
}

void TestAlarmDataManager::debugLine_data()
{
    QTest::addColumn<int>("storedBefore");
    QTest::addColumn<QByteArray>("guidField");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("expected");

    QTest::newRow("terminated GUID")
        << 0 << QByteArray("guid-1") << 5 << QStringLiteral("addAlarm(),size:0,guid:guid-1,type:5");
    QTest::newRow("count before adding") << 3 << QByteArray("guid-4") << -2
                                         << QStringLiteral("addAlarm(),size:3,guid:guid-4,type:-2");
    QTest::newRow("empty GUID") << 0 << QByteArray() << 0
                                << QStringLiteral("addAlarm(),size:0,guid:,type:0");
    // All 104 bytes filled and no NUL: the line ends the GUID at the field's end, where the type
    // and the rest of the record (all nonzero here) begin.
    QTest::newRow("GUID up to byte 155 without NUL")
        << 0 << QByteArray(104, 'A') << 0x42424242
        << QStringLiteral("addAlarm(),size:0,guid:%1,type:%2")
               .arg(QString(104, u'A'))
               .arg(0x42424242);
}

void TestAlarmDataManager::debugLine()
{
    QFETCH(int, storedBefore);
    QFETCH(QByteArray, guidField);
    QFETCH(int, type);
    QFETCH(QString, expected);

    AlarmDataManager *store = AlarmDataManager::instance();
    for (int i = 0; i < storedBefore; ++i) {
        const DT_ALARM_DATA earlier = AlarmRecords::alarm(QStringLiteral("earlier-%1").arg(i));
        store->addAlarm(&earlier);
    }

    // Every byte nonzero, so an unbounded read of the GUID runs through the whole record.
    DT_ALARM_DATA record;
    std::memset(&record, 'B', sizeof record);
    std::memset(record.guid, 0, sizeof record.guid);
    std::memcpy(record.guid, guidField.constData(), size_t(guidField.size()));
    record.alarmType = type;

    const DebugLineCapture capture;
    store->addAlarm(&record);

    QCOMPARE(debugLines, QStringList { expected });
}

// 5,000 alarms as fast as the store takes them: at most a few lines a second, the store still
// keeps the newest 200, and the lines written account for every alarm (the first line after a
// pause carries the number left out).
void TestAlarmDataManager::floodWritesFewLinesAndCountsTheRest()
{
    AlarmDataManager *store = AlarmDataManager::instance();
    const int flood = 5000;
    const DebugLineCapture capture;
    QElapsedTimer clock;
    clock.start();
    for (int i = 1; i <= flood; ++i) {
        const DT_ALARM_DATA alarm = AlarmRecords::alarm(QStringLiteral("flood-%1").arg(i));
        store->addAlarm(&alarm);
    }
    const qint64 elapsedMs = clock.elapsed();
    // A burst of 5 lines, then 4 a second.
    QVERIFY2(debugLines.size() <= 5 + 1 + int(elapsedMs * 4 / 1000),
        qPrintable(QStringLiteral("%1 lines in %2 ms").arg(debugLines.size()).arg(elapsedMs)));
    QCOMPARE(store->alarmDatas()->size(), 200);
    QCOMPARE(
        AlarmRecords::guidOf(store->alarmDatas()->last()), QStringLiteral("flood-%1").arg(flood));

    // After a pause the next alarm is written with the count of those that were not.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const DT_ALARM_DATA after = AlarmRecords::alarm(QStringLiteral("after"));
    store->addAlarm(&after);
    QVERIFY(debugLines.last().startsWith(QStringLiteral("addAlarm(),size:200,guid:after,type:1")));
    const QRegularExpression leftOut(QStringLiteral(",not logged before:(\\d+)$"));
    qint64 accounted = 0;
    for (const QString &line : std::as_const(debugLines)) {
        QVERIFY2(line.startsWith(QStringLiteral("addAlarm(),size:")), qPrintable(line));
        const QRegularExpressionMatch match = leftOut.match(line);
        accounted += 1 + (match.hasMatch() ? match.captured(1).toLongLong() : 0);
    }
    QCOMPARE(accounted, qint64(flood + 1));
}

void TestAlarmDataManager::releaseInstance()
{
    AlarmDataManager *store = AlarmDataManager::instance();
    QCOMPARE(AlarmDataManager::instance(), store);
    const DT_ALARM_DATA record = AlarmRecords::alarm(QStringLiteral("before release"));
    store->addAlarm(&record);
    QSignalSpy gone(store, &QObject::destroyed);

    AlarmDataManager::ReleaseInstance();
    QCOMPARE(gone.count(), 1);
    AlarmDataManager::ReleaseInstance();

    // A later store starts empty.
    QVERIFY(AlarmDataManager::instance()->alarmDatas()->isEmpty());
}

ORVANE_TEST_MAIN(TestAlarmDataManager)
#include "tst_alarmdatamanager.moc"
