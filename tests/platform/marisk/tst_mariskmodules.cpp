/*
 * Checks how the library starts and is released, and how it keeps its table of module ids and file
 * names. A pair of hooks joins the library's life during static initialisation; they count their
 * calls in globals that the tests read, and g_startResult lets a test make the start fail. Since
 * init releases the library and clears the counters before each test function and data row, a test
 * starts the library itself and may leave it running.
 */
#include "mariskmodules.h"

#include "testmain.h"

#include <QObject>

namespace {

// A part of the layer with a thread of its own, as the connection part joins the life.
int g_starts = 0;
int g_stops = 0;
int g_startResult = 0;
// Begins as true, so the check on it can pass only after stopPart has run and found the layer no
// longer started.
bool g_startedWhenStopped = true;

int startPart()
{
    ++g_starts;
    return g_startResult;
}

void stopPart()
{
    ++g_stops;
    g_startedWhenStopped = Marisk::isStarted();
}

const bool g_joined = Marisk::joinLife({ &startPart, &stopPart });

} // namespace

class TestMariskModules : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void releaseIsSafeWithoutAStartAndRepeated();
    void lifeHooksFollowTheLibrary();
    void moduleTable_data();
    void moduleTable();
    void unregisterAndParameters();
};

void TestMariskModules::init()
{
    // The release has to come before the resets: it is itself a counted call and may run stopPart,
    // and either would upset the exact counts the tests compare.
    ReleaseMarisk();
    MariskTest_Reset();
    g_starts = g_stops = g_startResult = 0;
}

void TestMariskModules::releaseIsSafeWithoutAStartAndRepeated()
{
    QCOMPARE(ReleaseMarisk(), 0);
    QCOMPARE(ReleaseMarisk(), 0);
    // A release without a start does not reach the hooks.
    QCOMPARE(g_stops, 0);
    QCOMPARE(InitializeMarisk(), 0);
    QCOMPARE(InitializeMarisk(), 0); // already started: nothing more
    QCOMPARE(g_starts, 1);
    QCOMPARE(ReleaseMarisk(), 0);
    QCOMPARE(ReleaseMarisk(), 0);
    QCOMPARE(g_stops, 1);
    QCOMPARE(MariskTest_CallCount("ReleaseMarisk"), 4);
    QCOMPARE(RegisterMariskLibrary(7, "Tolvik.dll"), -1); // released: refused
}

void TestMariskModules::lifeHooksFollowTheLibrary()
{
    QVERIFY(g_joined);
    g_startResult = -1;
    QCOMPARE(InitializeMarisk(), -1);
    QVERIFY(!Marisk::isStarted());
    g_startResult = 0;
    MariskTest_FailInitialize(1);
    QCOMPARE(InitializeMarisk(), -1);
    QCOMPARE(g_starts, 1); // the test switch fails the start before any part runs
    MariskTest_FailInitialize(0);
    QCOMPARE(InitializeMarisk(), 0);
    QVERIFY(Marisk::isStarted());
    QCOMPARE(ReleaseMarisk(), 0);
    // startPart has run twice by now, but the start it failed is not followed by a stopPart.
    QCOMPARE(g_stops, 1);
    QVERIFY2(!g_startedWhenStopped, "parts stopped while the layer still took new calls");
}

void TestMariskModules::moduleTable_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("result");
    for (const char *known : { "Xandrel.dll", "Wendrake.dll", "Umbrel.dll", "Tolvik.dll",
             "Sarnath.dll", "Rindlewood.dll" })
        QTest::newRow(known) << QByteArray(known) << 0;
    // A name has to match exactly: another case or a folder in front is refused.
    QTest::newRow("display module") << QByteArray("Jessamor.dll") << -1;
    QTest::newRow("other case") << QByteArray("TOLVIK.DLL") << -1;
    QTest::newRow("with a folder") << QByteArray("./Tolvik.dll") << -1;
    QTest::newRow("absolute path") << QByteArray("/usr/lib/Tolvik.dll") << -1;
    QTest::newRow("empty") << QByteArray("") << -1;
}

void TestMariskModules::moduleTable()
{
    QFETCH(QByteArray, file);
    QFETCH(int, result);
    QCOMPARE(InitializeMarisk(), 0);
    QCOMPARE(RegisterMariskLibrary(1999999, file.constData()), result);
    QCOMPARE(MariskModuleFile(1999999) != nullptr, result == 0);
    if (result == 0) {
        QCOMPARE(QByteArray(MariskModuleFile(1999999)), file);
        QCOMPARE(RegisterMariskLibrary(1999999, file.constData()), -1); // id in use
    }
    // A null name is refused even under a free id.
    QCOMPARE(RegisterMariskLibrary(2000000, nullptr), -1);
    ReleaseMarisk();
    QCOMPARE(MariskModuleFile(1999999), nullptr);
}

void TestMariskModules::unregisterAndParameters()
{
    QCOMPARE(InitializeMarisk(), 0);
    MariskTest_RefuseModule("Umbrel.dll");
    QCOMPARE(RegisterMariskLibrary(1, "Umbrel.dll"), -1);
    QCOMPARE(UnRegisterMariskLibrary(1), -1); // a refused id: harmless
    QCOMPARE(RegisterMariskLibrary(2, "Tolvik.dll"), 0);
    QCOMPARE(DtSetMariskParam(2, 3, 4), 0);
    QCOMPARE(DtSetMariskParam(1, 3, 4), -1);
    int p1 = 0;
    int p2 = 0;
    QCOMPARE(MariskTest_ModuleParam(2, &p1, &p2), 0);
    // Both values in one comparison: 3 * 10 + 4 is 34, while swapped ones would give 43.
    QCOMPARE(p1 * 10 + p2, 34);
    QCOMPARE(UnRegisterMariskLibrary(2), 0);
    QCOMPARE(UnRegisterMariskLibrary(2), -1);
    // Refused calls count as well: two for id 2, and three in all with the one for id 1.
    QCOMPARE(MariskTest_UnRegisterCount(2), 2);
    QCOMPARE(MariskTest_CallCount("UnRegisterMariskLibrary"), 3);
    QCOMPARE(MariskTest_CallCount("NoSuchCall"), -1);
}

ORVANE_TEST_MAIN(TestMariskModules)
#include "tst_mariskmodules.moc"
