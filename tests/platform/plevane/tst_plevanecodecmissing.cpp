// The codec layer without its codec module: ORVANE_PLEVANE_CODEC (set by the test's CTest entry)
// names a file that is not there. The layer starts and serves everything that needs no picture;
// starting a decoder and taking a picture from a file answer -1, the reason is logged once, and
// nothing crashes.

#include "corvath.h"
#include "mediaclip.h"
#include "plevane.h"

#include "mappedlibraries.h"
#include "testmain.h"

#include <QFile>
#include <QObject>
#include <QTemporaryDir>

class TestPlevaneCodecMissing : public QObject
{
    Q_OBJECT
private slots:
    void decodingFailsWithOneLogLine();
};

void TestPlevaneCodecMissing::decodingFailsWithOneLogLine()
{
    const QByteArray setting = qgetenv("ORVANE_PLEVANE_CODEC");
    QVERIFY2(setting.endsWith("/no-such-folder/libPlevaneCodec.so"), setting.constData());
    QTemporaryDir folder;
    const QString logPath = folder.filePath(QStringLiteral("codec.log"));
    QCOMPARE(Kw_Set_Log_File(QFile::encodeName(logPath).constData(), 1 << 20, 2, ""), 0);

    QCOMPARE(InitializePlevane(), 0);
    QCOMPARE(RegisterPlevaneLibrary(4, "Jessamor.dll"), 0);
    CODEC_CONTEXT *codec = Alloc_CODEC_CONTEXT();
    codec->displayModuleId = 4;
    codec->mode = 2;
    codec->media[9] = char(0x60);
    QCOMPARE(DtOpenCodecObject(codec), 0);
    QCOMPARE(DtStartPlay(codec, nullptr), -1);
    QCOMPARE(DtStartPlay(codec, nullptr), -1); // asked again: the same answer, no second line

    const QString clip = folder.filePath(QStringLiteral("first.264"));
    QVERIFY(QFile::copy(MediaClip::annexBPath(MediaClip::Codec::H264), clip));
    QCOMPARE(DtSnapshotFromFile(codec, QFile::encodeName(clip).constData()), -1);
    QVERIFY(!QFile::exists(clip + QStringLiteral(".png")));

    // What needs no picture goes on as before.
    int width = -1;
    int height = -1;
    QCOMPARE(DtGetVideoSize(codec, &width, &height), 0);
    QCOMPARE(width, 0);
    QCOMPARE(DtOpenSound(codec), -2);
    QCOMPARE(DtCloseCodecObject(codec), 0);
    Free_CODEC_CONTEXT(codec);
    QCOMPARE(ReleasePlevane(), 0);
    QCOMPARE(Plevane_LiveThreads(), 0);
    QCOMPARE(TestSupport::codecLibrariesMapped(), QStringList());

    Kw_Close_Log();
    QFile log(logPath);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QList<QByteArray> lines;
    for (const QByteArray &line : log.readAll().split('\n')) {
        if (line.contains("codec module"))
            lines << line;
    }
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains(setting), lines.first().constData());
    QVERIFY2(lines.first().contains("decoding and pictures are not available"),
        lines.first().constData());
}

ORVANE_TEST_MAIN(TestPlevaneCodecMissing)
#include "tst_plevanecodecmissing.moc"
