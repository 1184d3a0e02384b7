// clipmaker <folder>: writes the clips the tests, the device simulator and the benchmark play
// (see mediaclip.h), checks them and exits 1 when any check fails, which fails the build.

#include "clipencoder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>

#include <cstdio>

extern "C" {
#include <libavutil/log.h>
}

namespace {

// Returns the exit code, so main can print the reason and leave in one statement.
int failed(const QString &reason)
{
    std::fprintf(stderr, "clipmaker: %s\n", qPrintable(reason));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The encoders' statistics would fill every build log; their errors still show.
    av_log_set_level(AV_LOG_ERROR);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2)
        return failed(QStringLiteral("usage: clipmaker <output folder>"));
    const QDir folder(arguments.at(1));
    // mkpath also succeeds when the folder is already there, so a repeated build passes.
    if (!QDir().mkpath(folder.path()))
        return failed(QStringLiteral("cannot create %1").arg(folder.path()));

    for (const MediaClip::Codec codec : { MediaClip::Codec::H264, MediaClip::Codec::H265 }) {
        // Apart from the codec the defaults apply: 100 frames of 320 x 240 with key frames at 0,
        // 25, 50 and 75.
        ClipSpec spec;
        spec.codec = codec;
        MediaClip clip;
        QString error;
        // The check runs only after a successful encode, so error holds the reason of whichever
        // step failed.
        if (!encodeClip(spec, clip, &error) || !checkClip(spec, clip, &error))
            return failed(MediaClip::codecName(codec) + QStringLiteral(": ") + error);
        const QString name = MediaClip::codecName(codec);
        const QString clipFile = folder.filePath(name + QStringLiteral(".clip"));
        if (!clip.save(clipFile, &error))
            return failed(error);
        // The extension is the codec name without its first character; a name of h264 would give
        // h264.264.
        const QString annexBFile = folder.filePath(name + QLatin1Char('.') + name.mid(1));
        QFile annexB(annexBFile);
        // Writes are buffered, so a full disk may only show at the flush.
        if (!annexB.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || annexB.write(clip.annexB()) != clip.totalBytes() || !annexB.flush())
            return failed(QStringLiteral("cannot write %1").arg(annexBFile));
        annexB.close();
        // What was written reads back as it was made.
        MediaClip reread;
        if (!reread.load(clipFile, &error) || !checkClip(spec, reread, &error))
            return failed(error);
        // checkClip has covered the frame count and key flags; this compares the stream bytes
        // themselves.
        if (reread.annexB() != clip.annexB())
            return failed(QStringLiteral("%1 does not read back as written").arg(clipFile));
    }

    // Picture 0 with the default size is what the encoder was given as the first frame of both
    // clips.
    const ClipSpec spec;
    const QString pictureFile = folder.filePath(QStringLiteral("picture.png"));
    if (!ClipPicture::frame(0, spec.size).save(pictureFile, "PNG"))
        return failed(QStringLiteral("cannot write %1").arg(pictureFile));
    QImageReader reader(pictureFile);
    // Only the size is compared here, not the pixels.
    if (reader.size() != spec.size)
        return failed(QStringLiteral("%1 does not read back as a %2x%3 picture")
                          .arg(pictureFile)
                          .arg(spec.size.width())
                          .arg(spec.size.height()));
    return 0;
}
