#pragma once
// A table of volumes in place of the system's for the drive tests, and what they check of a
// chart picture.

#include "cameras/cdiskspace.h"

#include <QImage>

namespace VolumeTesting {

constexpr quint64 GB = quint64(1) << 30;

inline DiskSpace::Volume volume(const QString &mountPoint, const QByteArray &device, quint64 total,
    quint64 free, const QByteArray &type = "ext4", bool ready = true)
{
    DiskSpace::Volume v;
    v.mountPoint = mountPoint;
    v.device = device;
    v.fileSystemType = type;
    v.totalBytes = total;
    v.freeBytes = free;
    v.ready = ready;
    return v;
}

// Puts `table` in place of the system's volumes while it lives.
class VolumeTable
{
public:
    explicit VolumeTable(const QList<DiskSpace::Volume> &table)
        : m_previous(DiskSpace::setSource([table] { return table; }))
    {
    }
    ~VolumeTable() { DiskSpace::setSource(m_previous); }
    VolumeTable(const VolumeTable &) = delete;
    VolumeTable &operator=(const VolumeTable &) = delete;

private:
    DiskSpace::Source m_previous;
};

// No pixel of the picture shows anything.
inline bool isBlank(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() != 0)
                return false;
    return true;
}

} // namespace VolumeTesting
