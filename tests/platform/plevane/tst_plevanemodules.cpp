#include "plevane.h"

#include "testmain.h"

#include <QObject>

class TestPlevaneModules : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void startIsHarmlessToRepeatAndReleaseToRepeat();
    void displayModuleTable();
    void decoderCallsAreSafeOnAnyContext();
};

void TestPlevaneModules::init()
{
    ReleasePlevane();
    PlevaneTest_Reset();
}

void TestPlevaneModules::startIsHarmlessToRepeatAndReleaseToRepeat()
{
    QCOMPARE(ReleasePlevane(), 0); // without a start
    QCOMPARE(InitializePlevane(), 0);
    QCOMPARE(RegisterPlevaneLibrary(5, "Jessamor.dll"), 0);
    QCOMPARE(InitializePlevane(), 0); // again, as after a refused network start
    QCOMPARE(PlevaneModuleFile(5), "Jessamor.dll"); // kept
    QCOMPARE(ReleasePlevane(), 0);
    QCOMPARE(PlevaneIsStarted(), 0);
    QCOMPARE(PlevaneModuleFile(5), nullptr);
    QCOMPARE(ReleasePlevane(), 0);
    PlevaneTest_FailInitialize(1);
    QCOMPARE(InitializePlevane(), -1);
    QCOMPARE(PlevaneIsStarted(), 0);
    QCOMPARE(PlevaneTest_CallCount("InitializePlevane"), 3);
}

void TestPlevaneModules::displayModuleTable()
{
    QCOMPARE(RegisterPlevaneLibrary(1, "Jessamor.dll"), -1); // not started
    InitializePlevane();
    QCOMPARE(RegisterPlevaneLibrary(1, "Tolvik.dll"), -1); // an access module
    QCOMPARE(RegisterPlevaneLibrary(1, "jessamor.dll"), -1);
    QCOMPARE(RegisterPlevaneLibrary(1, nullptr), -1);
    QCOMPARE(RegisterPlevaneLibrary(1, "Jessamor.dll"), 0);
    QCOMPARE(RegisterPlevaneLibrary(1, "Jessamor.dll"), -1); // id in use
    PlevaneTest_RefuseModule("Jessamor.dll");
    QCOMPARE(RegisterPlevaneLibrary(2, "Jessamor.dll"), -1);
}

void TestPlevaneModules::decoderCallsAreSafeOnAnyContext()
{
    CODEC_CONTEXT *never = Alloc_CODEC_CONTEXT();
    WINDOW_CONTEXT *window = Alloc_WINDOW_CONTEXT(1);
    for (bool started : { false, true }) {
        if (started)
            InitializePlevane();
        QCOMPARE(DtStopPlay(never, window), -1);
        QCOMPARE(DtStopPlay(never, nullptr), -1);
        QCOMPARE(DtStopPlay(nullptr, nullptr), -1);
        QCOMPARE(DtCloseCodecObject(never), -1);
        QCOMPARE(DtCloseCodecObject(nullptr), -1);
    }
    QCOMPARE(PlevaneTest_CallCount("DtStopPlay"), 6);
    Free_CODEC_CONTEXT(never);
    Free_WINDOW_CONTEXT(window);
    QCOMPARE(Torvane_LiveContexts(), 0);
}

ORVANE_TEST_MAIN(TestPlevaneModules)
#include "tst_plevanemodules.moc"
