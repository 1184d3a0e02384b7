/*
 * Checks the start and release of the Plevane layer, its table of display modules, the loading of
 * the codec libraries on demand and the results of decoder calls on contexts that were not opened.
 * The cases share the layer's state within one process, so init() takes it back to not started
 * before each of them. Mapped libraries are process state that this does not cover, which makes
 * the order of the cases matter.
 */
#include "mediaclip.h"
#include "plevane.h"

#include "mappedlibraries.h"
#include "testmain.h"

#include <QFile>
#include <QObject>
#include <QTemporaryDir>

// Qt Test runs the slots in the order they are declared here, so codecStackLoadsOnFirstPicture()
// has to stay the first case.
class TestPlevaneModules : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void codecStackLoadsOnFirstPicture();
    void startIsHarmlessToRepeatAndReleaseToRepeat();
    void displayModuleTable();
    void decoderCallsAreSafeOnAnyContext();
};

void TestPlevaneModules::init()
{
    ReleasePlevane();
    PlevaneTest_Reset();
}

// This test links no codec library: the layer's start, its module table and an opened decoder
// leave the codec stack out; the first call that needs a picture loads the codec module, and
// the picture comes through it. First case, so that nothing has decoded in this process yet.
void TestPlevaneModules::codecStackLoadsOnFirstPicture()
{
    QCOMPARE(TestSupport::codecLibrariesMapped(), QStringList());
    QCOMPARE(InitializePlevane(), 0);
    QCOMPARE(RegisterPlevaneLibrary(3, "Jessamor.dll"), 0);
    CODEC_CONTEXT *codec = Alloc_CODEC_CONTEXT();
    codec->displayModuleId = 3;
    codec->mode = 2;
    codec->media[9] = char(0x60);
    QCOMPARE(DtOpenCodecObject(codec), 0);
    QCOMPARE(TestSupport::codecLibrariesMapped(), QStringList());

    QTemporaryDir folder;
    const QString clip = folder.filePath(QStringLiteral("first.264"));
    // The snapshot is written beside its input as first.264.png, so a copy in the temporary folder
    // keeps the output away from the test media.
    QVERIFY(QFile::copy(MediaClip::annexBPath(MediaClip::Codec::H264), clip));
    QCOMPARE(DtSnapshotFromFile(codec, QFile::encodeName(clip).constData()), 0);
    QVERIFY(QFile::exists(clip + QStringLiteral(".png")));
    const QStringList loaded = TestSupport::codecLibrariesMapped();
    QVERIFY2(loaded.contains(QStringLiteral("libPlevaneCodec.so")), qPrintable(loaded.join(' ')));
    // Exactly one match is wanted: a second libavcodec in the process would fail here too.
    QVERIFY2(loaded.filter(QStringLiteral("libavcodec")).size() == 1, qPrintable(loaded.join(' ')));

    QCOMPARE(DtCloseCodecObject(codec), 0);
    Free_CODEC_CONTEXT(codec);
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
    // Lines with a result of 0 and the refused start all count: two successful calls and one that
    // returned -1.
    QCOMPARE(PlevaneTest_CallCount("InitializePlevane"), 3);
}

void TestPlevaneModules::displayModuleTable()
{
    QCOMPARE(RegisterPlevaneLibrary(1, "Jessamor.dll"), -1); // not started
    InitializePlevane();
    QCOMPARE(RegisterPlevaneLibrary(1, "Tolvik.dll"), -1); // an access module
    QCOMPARE(RegisterPlevaneLibrary(1, "jessamor.dll"), -1);
    QCOMPARE(RegisterPlevaneLibrary(1, nullptr), -1);
    // The refusals above left id 1 free, so it can still be taken.
    QCOMPARE(RegisterPlevaneLibrary(1, "Jessamor.dll"), 0);
    QCOMPARE(RegisterPlevaneLibrary(1, "Jessamor.dll"), -1); // id in use
    // Name and free id would be accepted otherwise, so only the refusal can give -1.
    PlevaneTest_RefuseModule("Jessamor.dll");
    QCOMPARE(RegisterPlevaneLibrary(2, "Jessamor.dll"), -1);
}

void TestPlevaneModules::decoderCallsAreSafeOnAnyContext()
{
    CODEC_CONTEXT *never = Alloc_CODEC_CONTEXT();
    WINDOW_CONTEXT *window = Alloc_WINDOW_CONTEXT(1);
    // The same results are expected before and after the start; three DtStopPlay calls in two
    // passes give the count of 6.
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
