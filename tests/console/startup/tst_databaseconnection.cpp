/*
 * Runs connectDatabase() with different settings and checks how a failure is reported: one box,
 * one line in the library's log, and in the Qt messages a link line that never shows the password.
 * Settings come from an ini file in a temporary working folder, and a message handler collects the
 * Qt messages. Directory, handler and logs are put back before the first comparison, because a
 * failed comparison leaves the test at once.
 */
#include "startup/databaseconnection.h"

#include "corvath.h"
#include "csysteminfo.h"

#include "modalresponder.h"
#include "tempdataroot.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Qt may call a message handler from any thread, so the list is changed only under this lock.
QMutex g_mutex;
QStringList g_messages;

void record(QtMsgType, const QMessageLogContext &, const QString &message)
{
    QMutexLocker locker(&g_mutex);
    g_messages << message;
}

} // namespace

class TestDatabaseConnection : public QObject
{
    Q_OBJECT
private slots:
    void loadFailureIsShownAndLogged_data();
    void loadFailureIsShownAndLogged();
};

void TestDatabaseConnection::loadFailureIsShownAndLogged_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QString>("linkLine");
    QTest::newRow("embedded database")
        << ""
        << "" << false << " LINK SQL  127.0.0.1 34176 Kavrin velmora";
    QTest::newRow("unknown engine") << "bogus"
                                    << "" << true << " LINK SQL  127.0.0.1 34176 Kavrin velmora";
    // A port that is not a number appears as 0 in the link line, while the rows that give no port
    // show 34176.
    QTest::newRow("server, port text") << "mysql"
                                       << "abc" << true << " LINK SQL  127.0.0.1 0 Kavrin velmora";
}

void TestDatabaseConnection::loadFailureIsShownAndLogged()
{
    QFETCH(QString, engine);
    QFETCH(QString, port);
    QFETCH(bool, fails);
    QFETCH(QString, linkLine);
    TestSupport::TempDataRoot root;
    QTemporaryDir working;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(working.path());
    {
        // The block ends the life of `config`, which writes the file out before connectDatabase()
        // needs it.
        QSettings config(QStringLiteral("TarvexConfig.ini"), QSettings::IniFormat);
        config.setValue(QStringLiteral("/SQL/ENGINE"), engine);
        config.setValue(QStringLiteral("/SQL/PORT"), port);
        // A password this unusual cannot turn up in a message by chance, so finding it means it
        // was logged.
        config.setValue(QStringLiteral("/SQL/PASS"), QStringLiteral("distinct-pass-4711"));
    }
    const QString libraryLog = working.filePath(QStringLiteral("library.log"));
    Kw_Set_Log_File(libraryLog.toUtf8().constData(), 1 << 20, 2, "");
    Kw_Set_Log_Level(KW_LOG_DEBUG);
    g_messages.clear();
    qInstallMessageHandler(record);

    TestSupport::ModalResponder responder;
    // A press is queued only where a box is expected.
    if (fails)
        responder.pressButton(QStringLiteral("OK"));
    const int loaded = connectDatabase();

    qInstallMessageHandler(nullptr);
    Kw_Close_Log();
    // Drops the shared instance, so that nothing it holds carries over into the next row.
    CSystemInfo::DestroyInstence();
    QDir::setCurrent(previous);

    // A negative result means failure; zero and above count as loaded.
    QCOMPARE(loaded < 0, fails);
    QCOMPARE(responder.unexpected(), 0);
    QCOMPARE(responder.seen().size(), fails ? 1 : 0);
    if (fails) {
        QCOMPARE(responder.seen().first().caption, QStringLiteral("Warning"));
        QCOMPARE(responder.seen().first().text, QStringLiteral("Connect to the database fails"));
    }
    QFile file(libraryLog);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Checked both ways: the line must be there after a failure and absent after a success.
    QCOMPARE(file.readAll().contains("main: Connect to the database fails"), fails);

    QVERIFY2(g_messages.contains(linkLine), qPrintable(g_messages.join('\n')));
    for (const QString &message : std::as_const(g_messages))
        QVERIFY(!message.contains(QStringLiteral("distinct-pass-4711")));
}

ORVANE_TEST_MAIN(TestDatabaseConnection)
#include "tst_databaseconnection.moc"
