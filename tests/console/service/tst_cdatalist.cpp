// Reads through DataAccess on a fresh SQLite database: what a page sees with no data layer, with
// nothing stored, with stored rows and with a table that cannot be read, and that every list read
// goes back to the data layer.

#include "dttextfield.h"
#include "logcapture.h"
#include "service/cdatalist.h"
#include "testdatabase.h"
#include "testmain.h"

#include <QSqlQuery>
#include <QTest>

// The data function names four states of the archives table, and archives() builds the state,
// reads it back through DataAccess and then destroys the data layer, so that the log can be
// searched for lists that were not handed back.
class TestCDataList : public QObject
{
    Q_OBJECT

private slots:
    void archives_data();
    void archives();
};

void TestCDataList::archives_data()
{
    QTest::addColumn<bool>("openDatabase");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<bool>("unreadable");
    QTest::addColumn<bool>("failed");

    // Without a data layer and with an empty table the list has no rows either way; what tells the
    // two apart is failed().
    QTest::newRow("no data layer") << false << QStringList() << false << true;
    QTest::newRow("nothing stored") << true << QStringList() << false << false;
    QTest::newRow("two times") << true << QStringList { "01:00:00", "04:30:00" } << false << false;
    // One row is stored before the table goes, so the empty list expected here comes from the
    // failed read and not from an empty table.
    QTest::newRow("table unreadable") << true << QStringList { "01:00:00" } << true << true;
}

void TestCDataList::archives()
{
    QFETCH(bool, openDatabase);
    QFETCH(QStringList, stored);
    QFETCH(bool, unreadable);
    QFETCH(bool, failed);

    LogCapture log;
    TestDatabase database(TestDatabase::Engine::Sqlite);
    if (openDatabase) {
        QString error;
        QVERIFY2(database.open(&error), qPrintable(error));
        QList<DT_ARCHIVE_INFO> rows;
        for (const QString &time : stored) {
            DT_ARCHIVE_INFO row {};
            DtText::set(row.key, QStringLiteral("archive-%1").arg(rows.size() + 1));
            DtText::set(row.time, time);
            rows.append(row);
        }
        if (!rows.isEmpty())
            QCOMPARE(database.info()->SetArchiveParam(
                         DT_REQ_ARCHIVE_ADD, rows.constData(), int(rows.size())),
                0);
        if (unreadable) {
            QSqlQuery rename(database.sql());
            QVERIFY(rename.exec(QStringLiteral("ALTER TABLE archives RENAME TO archives_gone")));
        }
    }

    {
        // The inner block ends the list's life before DestroyInstence below; a list still alive
        // there would not have gone back yet.
        const CDataList<DT_ARCHIVE_INFO_LIST> list
            = DataAccess::archives(DT_REQ_ARCHIVE_GET_ALL, nullptr, 0);
        QCOMPARE(list.failed(), failed);
        QStringList times;
        for (const DT_ARCHIVE_INFO &row : list) {
            // The row is checked before its time is appended, so times.size() + 1 is its number:
            // the second row meets size 1 and must carry archive-2.
            QCOMPARE(DtText::get(row.key), QStringLiteral("archive-%1").arg(times.size() + 1));
            times.append(DtText::get(row.time));
        }
        QCOMPARE(times, failed ? QStringList() : stored);
    }

    CSystemInfo::DestroyInstence();
    for (const QString &line : log.all())
        QVERIFY2(!line.contains(QLatin1String("never handed back")), qPrintable(line));
}

ORVANE_TEST_MAIN(TestCDataList)
#include "tst_cdatalist.moc"
