#pragma once
// Which shared libraries the test process has mapped, for tests that check what a start loads.

#include <QFile>
#include <QStringList>

namespace TestSupport {

// The mapped files of /proc/self/maps whose file name starts with one of the prefixes (such as
// "libavcodec"), each once, in the order of the map.
inline QStringList mappedLibraries(const QStringList &prefixes)
{
    QStringList found;
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text))
        return { QStringLiteral("<no /proc/self/maps>") };
    for (QByteArray line = maps.readLine(); !line.isEmpty(); line = maps.readLine()) {
        const int slash = line.lastIndexOf('/');
        if (slash < 0)
            continue;
        const QString name = QString::fromLocal8Bit(line.mid(slash + 1)).trimmed();
        for (const QString &prefix : prefixes) {
            if (name.startsWith(prefix) && !found.contains(name))
                found << name;
        }
    }
    return found;
}

// The codec stack: the codec module of the codec layer and the libraries behind it.
inline QStringList codecLibrariesMapped()
{
    return mappedLibraries({ QStringLiteral("libPlevaneCodec"), QStringLiteral("libavcodec"),
        QStringLiteral("libavutil"), QStringLiteral("libswscale") });
}

} // namespace TestSupport
