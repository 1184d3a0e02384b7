/*
 * Loads the account, database and relay settings from an INI file in the constructor, sending both
 * passwords through CPasswordSettings and the port through portFromText.
 */
#include "ctarvexdefaults.h"

#include "cpasswordsettings.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QSettings>

QString CTarvexDefaults::fileName()
{
    return QStringLiteral("TarvexDefaults.ini");
}

QString CTarvexDefaults::programFolderPath()
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + fileName();
}

int CTarvexDefaults::portFromText(const QString &text)
{
    bool ok = false;
    // Empty text, "3306x" and a number too large for int all clear ok and so give 0, the same as a
    // missing key.
    const int port = text.toInt(&ok, 10);
    return ok ? port : 0;
}

CTarvexDefaults::CTarvexDefaults(const QString &path)
{
    // QSettings reports NoError for a file that does not exist, so without this check m_loaded
    // would become true.
    if (!QFileInfo(path).isFile()) {
        qWarning() << "defaults file" << path << "is missing; no built-in account or database";
        return;
    }
    const QSettings file(path, QSettings::IniFormat);
    m_loaded = file.status() == QSettings::NoError;
    m_serverUser = file.value(QStringLiteral("SERVER/USER")).toString();
    // A protected password that cannot be opened comes back empty, while m_loaded stays as set
    // above.
    m_serverPassword = CPasswordSettings::read(file, QStringLiteral("SERVER/PASS"));
    m_sqlHost = file.value(QStringLiteral("SQL/HOST")).toString();
    m_sqlPort = portFromText(file.value(QStringLiteral("SQL/PORT")).toString());
    m_sqlUser = file.value(QStringLiteral("SQL/USER")).toString();
    m_sqlPassword = CPasswordSettings::read(file, QStringLiteral("SQL/PASS"));
    m_sqlName = file.value(QStringLiteral("SQL/NAME")).toString();
    m_sqlEngine = file.value(QStringLiteral("SQL/ENGINE")).toString();
    m_p2pHost = file.value(QStringLiteral("P2P/HOST")).toString().trimmed();
}
