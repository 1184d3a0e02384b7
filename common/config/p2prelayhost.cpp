/*
 * Takes the trimmed host from the config file and opens the defaults file only when that is empty.
 */
#include "p2prelayhost.h"

#include <QSettings>

QString p2pRelayHost(const QString &configPath, const QString &defaultsPath)
{
    const QSettings config(configPath, QSettings::IniFormat);
    const QString host = config.value(QStringLiteral("P2P/HOST")).toString().trimmed();
    return host.isEmpty() ? CTarvexDefaults(defaultsPath).p2pHost() : host;
}
