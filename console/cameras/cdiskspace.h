#pragma once
// The machine's volumes with their size and free space, for the pages that help to choose
// recording and archiving paths.

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace DiskSpace {

// One mounted file system.
struct Volume
{
    QString mountPoint; // "/", "/data"
    QByteArray device; // "/dev/sda1"; one volume per device
    QByteArray fileSystemType; // "ext4", "tmpfs"
    quint64 totalBytes = 0;
    quint64 freeBytes = 0; // all free bytes, also those kept for the superuser
    bool valid = true;
    bool ready = true;
};

// Where the mounted file systems come from: a function giving them unfiltered, as the system
// lists them.
using Source = std::function<QList<Volume>()>;

// The volumes worth showing: valid and ready, not a pseudo file system (proc, sysfs, tmpfs, ...)
// and not of size 0; one per device, at its shortest mount point; in mount-point order.
QList<Volume> volumes();

// The mounted file systems as QStorageInfo lists them, unfiltered.
QList<Volume> systemVolumes();

// Makes `source` the origin of volumes() (an empty function: the system again) and returns the
// one it replaces. For tests; the product never sets it.
Source setSource(Source source);

// Whole gigabytes (2^30 bytes) in `bytes`, the remainder dropped.
quint64 gigabytes(quint64 bytes);

} // namespace DiskSpace
