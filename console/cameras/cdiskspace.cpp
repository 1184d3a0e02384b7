/*
 * Turns the mounted file systems into the short, sorted list that the drive tables show. volumes()
 * takes its raw list from the function held by currentSource(), or from systemVolumes() while that
 * holder is empty, then drops unusable entries, merges repeated devices and sorts. The holder is
 * one process-wide object without a lock, so setSource() must not run while another thread is in
 * volumes().
 */
#include "cdiskspace.h"

#include <QHash>
#include <QStorageInfo>

#include <algorithm>

namespace DiskSpace {

namespace {

Source &currentSource()
{
    static Source source;
    return source;
}

// File systems that hold no files of their own (kernel views, memory, container images).
bool isPseudo(const QByteArray &type)
{
    static const QList<QByteArray> pseudo = { "autofs", "binfmt_misc", "bpf", "cgroup", "cgroup2",
        "configfs", "debugfs", "devpts", "devtmpfs", "efivarfs", "fusectl", "hugetlbfs", "mqueue",
        "nsfs", "proc", "pstore", "ramfs", "rpc_pipefs", "securityfs", "selinuxfs", "squashfs",
        "sysfs", "tmpfs", "tracefs" };
    return type.isEmpty() || pseudo.contains(type.toLower());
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
        // QStorageInfo reports an unknown size as -1, which would turn into a huge number as
        // unsigned. It becomes 0 here, and volumes() then drops the entry.
        volume.totalBytes = quint64(qMax<qint64>(info.bytesTotal(), 0));
        volume.freeBytes = quint64(qMax<qint64>(info.bytesFree(), 0));
        result.append(volume);
    }
    return result;
}

QList<Volume> volumes()
{
    const Source &source = currentSource();
    const QList<Volume> mounted = source ? source() : systemVolumes();

    // A device mounted more than once (bind mounts) is shown once, where its path is shortest.
    QList<Volume> shown;
    // Maps a device to its index in `shown`. The indexes hold because the loop only appends or
    // overwrites in place; sorting has to wait until after it.
    QHash<QByteArray, int> byDevice;
    for (const Volume &volume : mounted) {
        if (!volume.valid || !volume.ready || volume.totalBytes == 0
            || isPseudo(volume.fileSystemType) || volume.mountPoint.isEmpty())
            continue;
        const auto known = byDevice.constFind(volume.device);
        // An empty device name identifies nothing, so such volumes are listed separately instead
        // of being merged.
        if (known == byDevice.constEnd() || volume.device.isEmpty()) {
            byDevice.insert(volume.device, int(shown.size()));
            shown.append(volume);
            continue;
        }
        Volume &kept = shown[*known];
        if (volume.mountPoint.size() < kept.mountPoint.size()
            || (volume.mountPoint.size() == kept.mountPoint.size()
                && volume.mountPoint < kept.mountPoint))
            kept = volume;
    }
    std::sort(shown.begin(), shown.end(),
        [](const Volume &a, const Volume &b) { return a.mountPoint < b.mountPoint; });
    return shown;
}

Source setSource(Source source)
{
    // A moved-from std::function has an unspecified state, so the next line must give the holder a
    // definite value.
    Source previous = std::move(currentSource());
    currentSource() = std::move(source);
    return previous;
}

quint64 gigabytes(quint64 bytes)
{
    return bytes / (quint64(1) << 30);
}

} // namespace DiskSpace
