#include "cdiskspace.h"

#include <QStorageInfo>

namespace DiskSpace {

namespace {

Source &currentSource()
{
    static Source source;
    return source;
}

} // namespace

QList<Volume> systemVolumes()
{
    QList<Volume> result;
    const QList<QStorageInfo> mounted = QStorageInfo::mountedVolumes();
    for (const QStorageInfo &info : mounted) {
        Volume volume;
        volume.mountPoint = info.rootPath();
        volume.device = info.device();
        volume.fileSystemType = info.fileSystemType();
        volume.valid = info.isValid();
        volume.ready = info.isReady();
        volume.totalBytes = quint64(qMax<qint64>(info.bytesTotal(), 0));
        volume.freeBytes = quint64(qMax<qint64>(info.bytesFree(), 0));
        result.append(volume);
    }
    return result;
}

QList<Volume> volumes()
{
    const Source &source = currentSource();
    return source ? source() : systemVolumes();
}

Source setSource(Source source)
{
    Source previous = std::move(currentSource());
    currentSource() = std::move(source);
    return previous;
}

quint64 gigabytes(quint64 bytes)
{
    return bytes / (quint64(1) << 30);
}

} // namespace DiskSpace
