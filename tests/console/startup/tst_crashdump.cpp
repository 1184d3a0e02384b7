/*
 * Checks the dump file that a crashing program leaves behind. A test cannot crash and then go on,
 * so a helper program is started with a dump folder, a fallback folder and the kind of crash to
 * cause. The parent then reads the signal that ended it, finds the dump and compares its name,
 * time stamp and text with what it expects.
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

namespace {

// The whole name has to match, and group 1 captures the fourteen digits of the time stamp.
const QRegularExpression DumpName(QStringLiteral(R"(^Tarvex 6\.1\.29\.4_(\d{14})\.dmp$)"));

// A folder that does not exist lists no files and so counts as holding no dumps.
QStringList dumpsIn(const QString &folder)
{
    QStringList found;
    const QStringList names = QDir(folder).entryList(QDir::Files);
    for (const QString &name : names) {
        if (name.endsWith(QStringLiteral(".dmp")))
            found << name;
    }
    return found;
}

} // namespace

class TestCrashDump : public QObject
{
    Q_OBJECT
private slots:
    void timeStampIsLocalTimeInFourteenDigits();
    void crashLeavesOneNamedDump_data();
    void crashLeavesOneNamedDump();
    void defaultFolderIsTheProgramFolder();
};

void TestCrashDump::timeStampIsLocalTimeInFourteenDigits()
{
    const time_t moment = 1457186829; // some moment; the expected text is its local time
    // Qt converts the same moment in the same local time zone, so the comparison holds wherever
    // the test runs.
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
    // Ends in SIGSEGV like the null pointer, but with the normal stack used up, so a signal
    // handler needs a stack of its own to run.
    QTest::newRow("stack overflow") << "overflow" << SIGSEGV << true;
    QTest::newRow("program folder gone: data root") << "segv" << SIGSEGV << false;
}

void TestCrashDump::crashLeavesOneNamedDump()
{
    QFETCH(QString, how);
    QFETCH(int, signalNumber);
    QFETCH(bool, programFolderWritable);
    QTemporaryDir programFolder;
    QTemporaryDir fallback;
    // "gone" is never created, so the dump cannot be written there and has to go to the fallback
    // folder.
    const QString folder = programFolderWritable ? programFolder.path()
                                                 : programFolder.filePath(QStringLiteral("gone"));

    const QString before = timeStampText(time(nullptr));
    QProcess child;
    child.start(QStringLiteral(CRASHCHILD_PATH), { folder, fallback.path(), how });
    QVERIFY(child.waitForFinished(20000));
    const QString after = timeStampText(time(nullptr));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit); // died of the signal, no restart
    // After a crash on Unix, QProcess gives the signal number as the exit code.
    QCOMPARE(child.exitCode(), signalNumber);

    const QString dumpFolder = programFolderWritable ? programFolder.path() : fallback.path();
    const QStringList dumps = dumpsIn(dumpFolder);
    QCOMPARE(dumps.size(), 1);
    QCOMPARE(dumpsIn(programFolderWritable ? fallback.path() : programFolder.path()).size(), 0);
    const auto match = DumpName.match(dumps.first());
    QVERIFY2(match.hasMatch(), qPrintable(dumps.first()));
    // Stamps of fixed width with the year first sort as text in the order of time, so the dump's
    // stamp must lie between those taken before and after the child ran.
    QVERIFY(match.captured(1) >= before && match.captured(1) <= after);

    QFile dump(QDir(dumpFolder).filePath(dumps.first()));
    QVERIFY(dump.open(QIODevice::ReadOnly));
    const QByteArray text = dump.readAll();
    QVERIFY(text.startsWith("Tarvex 6.1.29.4\nsignal " + QByteArray::number(signalNumber) + " ("));
    QVERIFY(text.contains("\nbacktrace:\n"));
    QVERIFY(text.count('\n') > 5); // frames follow
}

void TestCrashDump::defaultFolderIsTheProgramFolder()
{
    QTemporaryDir dataRoot;
    const QString programFolder = QFileInfo(QStringLiteral(CRASHCHILD_PATH)).absolutePath();
    // The program folder outlives the test and may hold older dumps; they are noted now and taken
    // out of the later list by name.
    const QStringList earlier = dumpsIn(programFolder);
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Points the child to an empty data root, so a dump put there by mistake would be found by the
    // last check.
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
    // No temporary folder cleans this one up, so the dump is removed by hand.
    QFile::remove(QDir(programFolder).filePath(made.first()));
    QCOMPARE(dumpsIn(dataRoot.path()).size(), 0);
}

ORVANE_TEST_MAIN(TestCrashDump)
#include "tst_crashdump.moc"
