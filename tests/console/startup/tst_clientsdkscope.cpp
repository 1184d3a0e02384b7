/*
 * Checks that a ClientSdkScope registers the modules and starts both SDK layers when it is
 * constructed, and undoes all of it when it is destroyed. Observers on both layers append to one
 * shared list, so the order of calls can be compared across the layers. Each case starts with a
 * reset of both layers and freshly installed observers. The scope lives in an inner block, so that
 * its clean-up has already happened when the checks after the block run.
 */
#include "startup/clientsdkscope.h"

#include "mariskmodules.h"
#include "plevanemodules.h"

#include "mappedlibraries.h"
#include "testmain.h"

#include <QRegularExpression>
#include <QTest>

#include <stdexcept>

namespace {

// Every call of the two layers, as "<call> <module id> <file> <result>".
QStringList g_calls;

void recordMarisk(const char *call, int moduleId, int result, void *)
{
    // The observer gets only an id, so the file name is looked up. A module that was refused has
    // no name and shows as "-".
    const char *file = MariskModuleFile(moduleId);
    g_calls << QStringLiteral("%1 %2 %3 %4")
                   .arg(QString::fromLatin1(call))
                   .arg(moduleId)
                   .arg(QString::fromLatin1(file ? file : "-"))
                   .arg(result);
}

void recordPlevane(const char *call, int moduleId, int result, void *)
{
    const char *file = PlevaneModuleFile(moduleId);
    g_calls << QStringLiteral("%1 %2 %3 %4")
                   .arg(QString::fromLatin1(call))
                   .arg(moduleId)
                   .arg(QString::fromLatin1(file ? file : "-"))
                   .arg(result);
}

// Matching from the start of the text keeps "UnRegisterMariskLibrary" out of a search for
// "RegisterMariskLibrary".
QStringList callsNamed(const QString &prefix)
{
    QStringList matching;
    for (const QString &call : g_calls) {
        if (call.startsWith(prefix))
            matching << call;
    }
    return matching;
}

} // namespace

class TestClientSdkScope : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        g_calls.clear();
        MariskTest_Reset();
        PlevaneTest_Reset();
        MariskTest_SetObserver(recordMarisk, nullptr);
        PlevaneTest_SetObserver(recordPlevane, nullptr);
    }
    void cleanup()
    {
        MariskTest_Reset();
        PlevaneTest_Reset();
    }
    void registersTheConsoleTable_data();
    void registersTheConsoleTable();
    void scopeCleansUpOnEveryWayOut();
};

void TestClientSdkScope::registersTheConsoleTable_data()
{
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QStringList>("registrations");
    // One load per module file, in table order, ids from 1,999,999: a file serving several
    // pairs is loaded once.
    const QStringList all {
        "RegisterMariskLibrary 1999999 Xandrel.dll 0",
        "RegisterMariskLibrary 2000000 Wendrake.dll 0",
        "RegisterMariskLibrary 2000001 Umbrel.dll 0",
        "RegisterMariskLibrary 2000002 Tolvik.dll 0",
        "RegisterMariskLibrary 2000003 Sarnath.dll 0",
        "RegisterMariskLibrary 2000004 Rindlewood.dll 0",
    };
    QTest::newRow("every module there") << "" << all;
    QStringList withoutUmbrel = all;
    // A refused module still uses up its id: the next file keeps 2000002 instead of moving up to
    // 2000001.
    withoutUmbrel[2] = "RegisterMariskLibrary 2000001 - -1";
    QTest::newRow("one module refused") << "Umbrel.dll" << withoutUmbrel;
}

void TestClientSdkScope::registersTheConsoleTable()
{
    QFETCH(QString, refused);
    QFETCH(QStringList, registrations);
    // Has to come before the scope is made, since the constructor does the registering.
    if (!refused.isEmpty())
        MariskTest_RefuseModule(refused.toLatin1().constData());
    {
        ClientSdkScope sdk;
        QCOMPARE(callsNamed("RegisterMariskLibrary"), registrations);
        const QStringList display = callsNamed("RegisterPlevaneLibrary");
        QCOMPARE(display.size(), 1);
        QVERIFY2(display.first().endsWith(" Jessamor.dll 0"), qPrintable(display.first()));
        QCOMPARE(MariskTest_CallCount("InitializeMarisk"), 1);
        QCOMPARE(PlevaneTest_CallCount("InitializePlevane"), 1);
        // The console's libraries and the SDK's start leave the codec stack out: it is loaded
        // by the first decoder.
        QCOMPARE(TestSupport::codecLibrariesMapped(), QStringList());
        // Emptied while the scope is still alive, so after the closing brace the list holds
        // clean-up calls only.
        g_calls.clear();
    }
    // The clean-up unloads every loaded module once, then releases both layers.
    const QStringList unloads = callsNamed("UnRegisterMariskLibrary");
    // Six files were loaded, or five when one was refused. A module that never loaded must not be
    // unloaded.
    QCOMPARE(unloads.size(), refused.isEmpty() ? 6 : 5);
    // This search matches the pattern against a whole entry, hence the trailing ".*" for id, file
    // and result. It gives -1 when nothing matches.
    const int releaseMarisk = g_calls.indexOf(QRegularExpression("ReleaseMarisk.*"));
    const int releasePlevane = g_calls.indexOf(QRegularExpression("ReleasePlevane.*"));
    QVERIFY(releaseMarisk >= 0);
    QVERIFY(releasePlevane > releaseMarisk);
    QVERIFY(g_calls.indexOf(unloads.last()) < releaseMarisk);
}

void TestClientSdkScope::scopeCleansUpOnEveryWayOut()
{
    try {
        // Unwinding destroys the scope before the handler is entered, so the counts below already
        // include its clean-up.
        ClientSdkScope sdk;
        throw std::runtime_error("start-up failed");
    } catch (const std::runtime_error &) {
    }
    QCOMPARE(MariskTest_CallCount("ReleaseMarisk"), 1);
    QCOMPARE(PlevaneTest_CallCount("ReleasePlevane"), 1);
    QCOMPARE(PlevaneIsStarted(), 0);

    // And the SDK starts again afterwards, as after a restart in the same process.
    g_calls.clear();
    {
        ClientSdkScope again;
        QCOMPARE(callsNamed("RegisterMariskLibrary").size(), 6);
        QCOMPARE(PlevaneIsStarted(), 1);
    }
    QCOMPARE(PlevaneIsStarted(), 0);
}

ORVANE_TEST_MAIN(TestClientSdkScope)
#include "tst_clientsdkscope.moc"
