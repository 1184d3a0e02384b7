#pragma once
// Where the suite keeps its data on this platform.
//
// Every path that is a fixed drive or the file-system root elsewhere ("C:\...", "/Orvane/...")
// lives below one data root here: the environment variable ORVANE_DATA_ROOT when set, else
// "<user data folder>/orvane". Nothing of the suite writes outside the data root, the program
// folder or a test's temporary folder.

#include <QDir>
#include <QStandardPaths>
#include <QString>

namespace Orvane {

inline constexpr const char *DataRootVariable = "ORVANE_DATA_ROOT";

// The data root as an absolute, clean path without a trailing slash. Created when missing.
inline QString dataRoot()
{
    QString root = qEnvironmentVariable(DataRootVariable);
    if (root.isEmpty())
        root = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + QStringLiteral("/orvane");
    root = QDir::cleanPath(QDir(root).absolutePath());
    QDir().mkpath(root);
    return root;
}

// The data root with a trailing slash: the stand-in for the root folder in "%1Orvane/Record".
inline QString rootFolder()
{
    return dataRoot() + QLatin1Char('/');
}

inline QString defaultRecordPath()
{
    return rootFolder() + QStringLiteral("Orvane/Record");
}

inline QString defaultArchivePath()
{
    return rootFolder() + QStringLiteral("Orvane/Archives");
}

} // namespace Orvane
