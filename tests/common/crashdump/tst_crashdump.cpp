/*
 * Starts the crashing helper program as a child process, lets it die of a signal and then inspects
 * the dump it left: the folder, the time in the file name and the text inside. Rows name the way
 * to crash, and the test functions pass that on the command line together with temporary folders.
 * Times are bracketed between a moment read before the start and one read after the end, written
 * in the same fourteen digits the dump's name carries. Zone and sanitizer settings reach the child
 * through its environment.
 */
#include "crashdump.h"

#include "testmain.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <unistd.h>

namespace {

// The group catches the time stamp for comparison as text. The anchors and the escaped dots keep
// names with extra characters, or with another character in place of a dot, from matching.
const QRegularExpression DumpName(QStringLiteral(R"(^Tarvex 6\.1\.29\.4_(\d{14})\.dmp$)"));

QStringList dumpsIn(const QString &folder)
{
    // A folder that does not exist gives an empty list, just like a folder without dumps, so
    // callers check the count.
    QStringList found;
    const QStringList names = QDir(folder).entryList(QDir::Files);
    for (const QString &name : names) {
        if (name.endsWith(QStringLiteral(".dmp")))
            found << name;
    }
    return found;
}

// A sanitizer build would report the fault itself instead of letting the handler see it.
QProcessEnvironment childEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // insert() replaces an ASAN_OPTIONS value inherited from the test's own environment, so the
    // options below are the whole set the child sees.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
        QStringLiteral("handle_segv=0:handle_sigbus=0:handle_sigfpe=0:"
                       "handle_sigill=0:handle_abort=0:detect_leaks=0"));
    return environment;
}

} // namespace

class TestCrashDump : public QObject
{
    Q_OBJECT
private slots:
    void timeStampIsLocalTimeInFourteenDigits();
    void crashLeavesOneNamedDump_data();
    void crashLeavesOneNamedDump();
    void dumpTellsWhereTheSignalCameFrom_data();
    void dumpTellsWhereTheSignalCameFrom();
    void defaultFolderIsTheProgramFolder();
    void stampIsLocalTimeOfTheZone_data();
    void stampIsLocalTimeOfTheZone();
};

void TestCrashDump::timeStampIsLocalTimeInFourteenDigits()
{
    const time_t moment = 1457186829; // some moment; the expected text is its local time
    // Both sides use the zone of the test process. In UTC, for example, the text is
    // 20160305140709.
    QCOMPARE(timeStampText(moment),
        QDateTime::fromSecsSinceEpoch(moment).toString(QStringLiteral("yyyyMMddhhmmss")));
}

void TestCrashDump::crashLeavesOneNamedDump_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<bool>("programFolderWritable");
    QTest::newRow("null pointer") << "segv" << SIGSEGV << true;
    QTest::newRow("abort") << "abort" << SIGABRT << true;
    QTest::newRow("arithmetic") << "fpe" << SIGFPE << true;
    QTest::newRow("stack overflow") << "overflow" << SIGSEGV << true;
    QTest::newRow("program folder gone: data root") << "segv" << SIGSEGV << false;
    // The handler must not need the C library's time-zone lock, which the crashing thread holds.
    QTest::newRow("fault inside the time-zone code") << "zone-fault" << SIGSEGV << true;
    QTest::newRow("thread busy reading time zones") << "zone-signal" << SIGSEGV << true;
}

void TestCrashDump::crashLeavesOneNamedDump()
{
    QFETCH(QString, how);
    QFETCH(int, signalNumber);
    QFETCH(bool, programFolderWritable);
    QTemporaryDir programFolder;
    QTemporaryDir fallback;
    // The folder "gone" is not created, so the handler cannot write there and has to turn to the
    // second folder.
    const QString folder = programFolderWritable ? programFolder.path()
                                                 : programFolder.filePath(QStringLiteral("gone"));

    const QString before = timeStampText(time(nullptr));
    QProcess child;
    child.start(QStringLiteral(CRASHCHILD_PATH), { folder, fallback.path(), how });
    QVERIFY(child.waitForFinished(20000));
    const QString after = timeStampText(time(nullptr));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit); // died of the signal, no restart
    QCOMPARE(child.exitCode(), signalNumber);

    const QString dumpFolder = programFolderWritable ? programFolder.path() : fallback.path();
    const QStringList dumps = dumpsIn(dumpFolder);
    QCOMPARE(dumps.size(), 1);
    // The other folder must stay empty, or a second dump in the wrong place would go unnoticed. In
    // the row with the missing folder this looks at its parent.
    QCOMPARE(dumpsIn(programFolderWritable ? fallback.path() : programFolder.path()).size(), 0);
    const auto match = DumpName.match(dumps.first());
    QVERIFY2(match.hasMatch(), qPrintable(dumps.first()));
    // Digits ordered from year down to second sort as text in the order of time, so string
    // comparison is enough. Equal values are allowed because start and crash can fall in the same
    // second.
    QVERIFY(match.captured(1) >= before && match.captured(1) <= after);

    QFile dump(QDir(dumpFolder).filePath(dumps.first()));
    QVERIFY(dump.open(QIODevice::ReadOnly));
    const QByteArray text = dump.readAll();
    QVERIFY(text.startsWith("Tarvex 6.1.29.4\nsignal " + QByteArray::number(signalNumber) + " ("));
    QVERIFY(text.contains("\nbacktrace:\n"));
    QVERIFY(text.count('\n') > 5); // frames follow
}

void TestCrashDump::dumpTellsWhereTheSignalCameFrom_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("sentSignal"); // sent by this test once the child is ready; 0: none
    QTest::addColumn<QString>("sender"); // "test", "child" or empty for a fault of the kernel
    QTest::newRow("fault on an unmapped address") << "segv" << 0 << "";
    QTest::newRow("SIGSEGV sent by another process") << "wait" << SIGSEGV << "test";
    QTest::newRow("SIGBUS sent by another process") << "wait" << SIGBUS << "test";
    QTest::newRow("SIGFPE sent by another process") << "wait" << SIGFPE << "test";
    QTest::newRow("abort") << "abort" << 0 << "child";
}

// si_addr is a fault address only for a fault the kernel raised; for a signal sent by a process
// the same bytes hold the sender's pid and uid, and the dump names the sender instead.
void TestCrashDump::dumpTellsWhereTheSignalCameFrom()
{
    QFETCH(QString, how);
    QFETCH(int, sentSignal);
    QFETCH(QString, sender);
    QTemporaryDir programFolder;
    QTemporaryDir fallback;
    QProcess child;
    child.setProcessEnvironment(childEnvironment());
    child.start(QStringLiteral(CRASHCHILD_PATH), { programFolder.path(), fallback.path(), how });
    QVERIFY(child.waitForStarted(20000));
    // Read while the child runs: after its end processId() gives 0, and the sender could not be
    // compared.
    const qint64 childPid = child.processId();
    if (sentSignal != 0) {
        // The child prints "ready" only after its handler is installed; a signal sent earlier
        // would kill it without a dump.
        QVERIFY(child.waitForReadyRead(20000));
        QCOMPARE(child.readAllStandardOutput(), QByteArray("ready\n"));
        QCOMPARE(::kill(pid_t(childPid), sentSignal), 0);
    }
    QVERIFY(child.waitForFinished(20000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QCOMPARE(child.exitCode(), sentSignal != 0 ? sentSignal : (how == "abort" ? SIGABRT : SIGSEGV));

    const QStringList dumps = dumpsIn(programFolder.path());
    QCOMPARE(dumps.size(), 1);
    QFile dump(QDir(programFolder.path()).filePath(dumps.first()));
    QVERIFY(dump.open(QIODevice::ReadOnly));
    const QByteArray text = dump.readAll();
    // The third line, after the program's name and the signal line. value() gives an empty array
    // when the dump is shorter, so the comparison fails instead of the index.
    const QByteArray origin = text.split('\n').value(2);
    if (sender.isEmpty()) {
        // The child writes through address 16, which is 0x10.
        QCOMPARE(origin, QByteArray("fault address 0x10"));
        return;
    }
    // abort() raises its signal inside the child, so the dump must name the child itself as
    // sender; in the wait rows the sender is this test, which called kill().
    const qint64 senderPid
        = sender == QLatin1String("test") ? QCoreApplication::applicationPid() : childPid;
    QCOMPARE(origin,
        "sent by process " + QByteArray::number(senderPid) + " (user "
            + QByteArray::number(uint(getuid())) + ")");
    QVERIFY(!text.contains("fault address"));
}

void TestCrashDump::defaultFolderIsTheProgramFolder()
{
    QTemporaryDir dataRoot;
    const QString programFolder = QFileInfo(QStringLiteral(CRASHCHILD_PATH)).absolutePath();
    // The real program folder may already hold dumps. They are noted first and taken out of the
    // later list, which leaves the dump of this run.
    const QStringList earlier = dumpsIn(programFolder);
    QProcess child;
    QProcessEnvironment environment = childEnvironment();
    // Points the data root at an empty temporary folder, so the last check can see that the
    // handler did not use it while the program folder was writable.
    environment.insert(QStringLiteral("ORVANE_DATA_ROOT"), dataRoot.path());
    child.setProcessEnvironment(environment);
    child.start(QStringLiteral(CRASHCHILD_PATH),
        { QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("segv") });
    QVERIFY(child.waitForFinished(20000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QStringList made = dumpsIn(programFolder);
    for (const QString &name : earlier)
        made.removeAll(name);
    QCOMPARE(made.size(), 1);
    QVERIFY(DumpName.match(made.first()).hasMatch());
    QFile::remove(QDir(programFolder).filePath(made.first()));
    QCOMPARE(dumpsIn(dataRoot.path()).size(), 0);
}

void TestCrashDump::stampIsLocalTimeOfTheZone_data()
{
    QTest::addColumn<QString>("zone"); // POSIX TZ: the offset is given west of UTC
    QTest::addColumn<int>("offsetMinutes"); // east of UTC when the crash comes
    QTest::addColumn<bool>("summerTimeAfterStart");
    QTest::newRow("fourteen hours east") << "XST-14" << 14 * 60 << false;
    QTest::newRow("eleven hours west") << "YST11" << -11 * 60 << false;
    QTest::newRow("quarter past five east") << "NPT-5:45" << 5 * 60 + 45 << false;
    QTest::newRow("summer time starts after install") << "AAA-3BBB-4" << 4 * 60 << true;
}

// The dump's name carries the local time of the crash, also far from UTC and after the zone
// changed its offset while the program ran.
void TestCrashDump::stampIsLocalTimeOfTheZone()
{
    QFETCH(QString, zone);
    QFETCH(int, offsetMinutes);
    QFETCH(bool, summerTimeAfterStart);
    QStringList arguments;
    if (summerTimeAfterStart) {
        // Summer time (one hour more) from two seconds after now until half a year later; the
        // rule's days count from 0 on 1 January and its times are standard time.
        const QDateTime standard = QDateTime::currentDateTimeUtc().addSecs(3 * 3600).addSecs(2);
        // On the last day of the year the start of summer time, or the crash after it, could fall
        // into the next year, where the day number below no longer fits.
        if (standard.date().dayOfYear() >= standard.date().daysInYear())
            QSKIP("the rule would cross the end of the year");
        const int day = standard.date().dayOfYear() - 1;
        // On 10 March of a common year at 12:00:00 UTC, standard is 15:00:02 on day 68, and the
        // zone becomes AAA-3BBB-4,68/15:00:02,248/00:00:00. Late in the year the end wraps round:
        // day 300 gives 480 % 365 = 115.
        zone += QStringLiteral(",%1/%2,%3/00:00:00")
                    .arg(day)
                    .arg(standard.time().toString(QStringLiteral("hh:mm:ss")))
                    .arg((day + 180) % 365);
        arguments << QStringLiteral("3000"); // crash after the change
    }
    const auto localText = [offsetMinutes](qint64 seconds) {
        // Shifting the moment and formatting it as UTC keeps the test's own zone out of the
        // expected text. For 1457186829 and 840 minutes it is 20160306040709.
        return QDateTime::fromSecsSinceEpoch(seconds + offsetMinutes * 60, Qt::UTC)
            .toString(QStringLiteral("yyyyMMddhhmmss"));
    };
    // The summer time row is left out because its offset holds only after the change, not at this
    // fixed moment.
    if (!summerTimeAfterStart) {
        const QByteArray ownZone = qgetenv("TZ");
        const bool hadZone = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", zone.toLatin1());
        tzset();
        const time_t moment = 1457186829;
        const QString text = timeStampText(moment);
        // The zone is put back before the comparison, because a failing QCOMPARE leaves the
        // function at once and later tests would run in the wrong zone.
        if (hadZone)
            qputenv("TZ", ownZone);
        else
            qunsetenv("TZ");
        tzset();
        QCOMPARE(text, localText(moment));
    }

    QTemporaryDir programFolder;
    QTemporaryDir fallback;
    QProcessEnvironment environment = childEnvironment();
    environment.insert(QStringLiteral("TZ"), zone);
    QProcess child;
    child.setProcessEnvironment(environment);
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    child.start(QStringLiteral(CRASHCHILD_PATH),
        QStringList { programFolder.path(), fallback.path(), QStringLiteral("segv") } + arguments);
    QVERIFY(child.waitForFinished(20000));
    const qint64 after = QDateTime::currentSecsSinceEpoch();
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    const QStringList dumps = dumpsIn(programFolder.path());
    QCOMPARE(dumps.size(), 1);
    const QString stamp = DumpName.match(dumps.first()).captured(1);
    QVERIFY2(stamp >= localText(before) && stamp <= localText(after),
        qPrintable(stamp + QLatin1Char(' ') + localText(before)));
}

ORVANE_TEST_MAIN(TestCrashDump)
#include "tst_crashdump.moc"
