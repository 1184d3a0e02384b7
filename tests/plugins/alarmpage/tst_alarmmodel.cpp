// The alarm table's model: its headers, cells that answer nothing, a null vector ignored, and
// no rows once the store it reads from has been released.

#include "alarmdatamanager.h"
#include "alarmmodel.h"
#include "alarmrecords.h"
#include "testmain.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QSignalSpy>
#include <QSize>
#include <QTableView>
#include <QTest>

#include <cstring>

namespace {

// Each call builds fresh records from a zeroed base with fixed contents, so two calls give the
// same bytes. cellsAnswerNothing relies on this when it compares its vector with a second call.
QVector<__tagDtAlarmData> threeAlarms()
{
    return { AlarmRecords::alarm(QStringLiteral("a")), AlarmRecords::alarm(QStringLiteral("b")),
        AlarmRecords::alarm(QStringLiteral("c")) };
}

} // namespace

// Qt Test calls a _data function first and then runs the test of the same name once per row,
// fetching the columns by name.
class TestAlarmModel : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void headerData_data();
    void headerData();
    void cellsAnswerNothing();
    void nullVectorIsIgnored();
    void releasedStore_data();
    void releasedStore();
};

void TestAlarmModel::cleanup()
{
    // Runs after every test and every data row. The store is shared by the whole process, so
    // alarms left in it would otherwise show up in the next case.
    AlarmDataManager::ReleaseInstance();
}

void TestAlarmModel::headerData_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("expected");

    const int horizontal = Qt::Horizontal;
    const int vertical = Qt::Vertical;
    const char *const texts[]
        = { "ID", "Processing Status", "Alarm Type", "Alarm Time", "Device", "Channel" };
    for (int section = 0; section < 6; ++section) {
        QTest::addRow("text %d", section) << section << horizontal << int(Qt::DisplayRole)
                                          << QVariant(QString::fromLatin1(texts[section]));
        QTest::addRow("alignment %d", section)
            << section << horizontal << int(Qt::TextAlignmentRole) << QVariant(132);
        QTest::addRow("size hint %d", section)
            << section << horizontal << int(Qt::SizeHintRole) << QVariant(QSize(150, 30));
    }
    // An invalid QVariant is the expected answer from here on: for a role without a value, for the
    // vertical header, and for sections 6 and -1, which lie just outside the valid range 0 to 5.
    QTest::newRow("tool tip") << 0 << horizontal << int(Qt::ToolTipRole) << QVariant();
    QTest::newRow("vertical text") << 0 << vertical << int(Qt::DisplayRole) << QVariant();
    QTest::newRow("vertical size hint") << 0 << vertical << int(Qt::SizeHintRole) << QVariant();
    QTest::newRow("past the last column") << 6 << horizontal << int(Qt::DisplayRole) << QVariant();
    QTest::newRow("before the first column")
        << -1 << horizontal << int(Qt::DisplayRole) << QVariant();
}

void TestAlarmModel::headerData()
{
    QFETCH(int, section);
    QFETCH(int, orientation);
    QFETCH(int, role);
    QFETCH(QVariant, expected);

    const AlarmModel model;
    QCOMPARE(model.columnCount(), 6);
    QCOMPARE(model.headerData(section, Qt::Orientation(orientation), role), expected);
}

void TestAlarmModel::cellsAnswerNothing()
{
    QVector<__tagDtAlarmData> alarms = threeAlarms();
    AlarmModel model;
    QCOMPARE(model.rowCount(), 0);
    // Attached before the vector is set, so the tester also watches the reset that setAlarmData
    // makes and checks that the model stays consistent. What it finds is reported as a failure of
    // this test.
    const QAbstractItemModelTester tester(
        &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setAlarmData(&alarms);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 6);

    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 6; ++column) {
            const QModelIndex index = model.index(row, column);
            QCOMPARE(model.flags(index), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            QVERIFY(!model.setData(index, QStringLiteral("edited"), Qt::EditRole));
            for (int role : { int(Qt::DisplayRole), int(Qt::EditRole), int(Qt::DecorationRole),
                     int(Qt::ToolTipRole), int(Qt::TextAlignmentRole), int(Qt::UserRole) })
                QVERIFY2(!model.data(index, role).isValid(),
                    qPrintable(QStringLiteral("%1,%2 role %3").arg(row).arg(column).arg(role)));
        }
    }
    // The refused setData calls and the reads above must leave the caller's vector as it was, byte
    // for byte.
    QVERIFY(
        std::memcmp(alarms.constData(), threeAlarms().constData(), 3 * sizeof(DT_ALARM_DATA)) == 0);
}

void TestAlarmModel::nullVectorIsIgnored()
{
    QVector<__tagDtAlarmData> alarms = threeAlarms();
    AlarmModel model;
    model.setAlarmData(&alarms);
    // Watches the start of a reset, so that one which began without finishing would be noticed
    // too. The three rows set before must stay.
    QSignalSpy aboutToReset(&model, &QAbstractItemModel::modelAboutToBeReset);

    model.setAlarmData(nullptr);

    QCOMPARE(aboutToReset.count(), 0);
    QCOMPARE(model.rowCount(), 3);
}

void TestAlarmModel::releasedStore_data()
{
    QTest::addColumn<bool>("readsStore");
    QTest::addColumn<int>("rowsAfterRelease");

    // The two rows differ in whose vector the model reads. Releasing the store ends the life of
    // its own vector, while the caller's vector lives on in the test.
    QTest::newRow("the store's alarms are forgotten") << true << 0;
    QTest::newRow("a vector of the caller's stays") << false << 3;
}

void TestAlarmModel::releasedStore()
{
    QFETCH(bool, readsStore);
    QFETCH(int, rowsAfterRelease);

    QVector<__tagDtAlarmData> ownAlarms = threeAlarms();
    AlarmDataManager *store = AlarmDataManager::instance();
    // The store gets copies of the same three alarms, so the model starts with three rows
    // whichever vector it reads.
    for (const DT_ALARM_DATA &alarm : std::as_const(ownAlarms))
        store->addAlarm(&alarm);

    AlarmModel model;
    model.setAlarmData(readsStore ? store->alarmDatas() : &ownAlarms);
    // A shown view keeps its own row count in the vertical header and learns of a change through
    // the model's signals. Comparing that count as well shows that the release reached the view,
    // not just the model.
    QTableView view;
    view.setModel(&model);
    view.resize(500, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(model.rowCount(), 3);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    AlarmDataManager::ReleaseInstance();
    // Makes the view paint right after the release, when a model still pointing at the store's
    // vector would read memory that is gone.
    view.repaint();

    QCOMPARE(model.rowCount(), rowsAfterRelease);
    QCOMPARE(view.verticalHeader()->count(), rowsAfterRelease);
    // Forgetting the store's alarms takes exactly one reset; a model on the caller's vector must
    // not reset at all.
    QCOMPARE(reset.count(), readsStore ? 1 : 0);

    // A later store is not followed.
    const DT_ALARM_DATA later = AlarmRecords::alarm(QStringLiteral("later"));
    AlarmDataManager::instance()->addAlarm(&later);
    QCOMPARE(model.rowCount(), rowsAfterRelease);
}

ORVANE_TEST_MAIN(TestAlarmModel)
#include "tst_alarmmodel.moc"
