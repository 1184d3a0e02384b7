/*
 * Reads the connection settings from an INI file once, at construction, filling gaps from the
 * defaults object and keeping texts as UTF-8 bytes. The password takes its own path, so that its
 * UTF-16 working text can be overwritten once the member holds the UTF-8 form.
 */
#include "cdatabasesettings.h"

#include "cpasswordsettings.h"

#include <QSettings>

#include <string.h>

namespace {

QByteArray textOrDefault(const QSettings &settings, const char *key, const QString &fallback)
{
    const QString value = settings.value(QLatin1String(key)).toString();
    // A missing key and an empty value both read as an empty string, so an empty entry cannot
    // override a non-empty default.
    return (value.isEmpty() ? fallback : value).toUtf8();
}

void wipe(QString &text)
{
    // size() counts UTF-16 units: 8 units are 16 bytes. Unlike memset, explicit_bzero is not
    // optimised away before the clear.
    if (!text.isEmpty())
        explicit_bzero(text.data(), static_cast<std::size_t>(text.size()) * sizeof(QChar));
    text.clear();
}

} // namespace

CDatabaseSettings::CDatabaseSettings(const QString &configPath, const CTarvexDefaults &defaults)
{
    const QSettings settings(configPath, QSettings::IniFormat);
    const auto text = [&](const char *key, const QString &fallback) {
        return textOrDefault(settings, key, fallback);
    };
    m_host = text("/SQL/HOST", defaults.sqlHost());
    const QString port = settings.value(QStringLiteral("/SQL/PORT")).toString();
    // Only empty text takes the default; "abc" gives 0.
    m_port = port.isEmpty() ? defaults.sqlPort() : CTarvexDefaults::portFromText(port);
    m_user = text("/SQL/USER", defaults.sqlUser());
    QString password = CPasswordSettings::read(settings, QStringLiteral("/SQL/PASS"));
    if (password.isEmpty())
        password = defaults.sqlPassword();
    m_password = password.toUtf8();
    wipe(password);
    m_name = text("/SQL/NAME", defaults.sqlName());
    m_engine = text("/SQL/ENGINE", defaults.sqlEngine());
}

QByteArray CDatabaseSettings::readEngine(const QString &configPath, const CTarvexDefaults &defaults)
{
    const QSettings settings(configPath, QSettings::IniFormat);
    return textOrDefault(settings, "/SQL/ENGINE", defaults.sqlEngine());
}

CDatabaseSettings::~CDatabaseSettings()
{
    clearPassword();
}

void CDatabaseSettings::clearPassword()
{
    // Through constData(): data() would first copy a shared buffer and wipe only the copy. The
    // buffer is this object's own (made by toUtf8(), never handed out as a QByteArray), so the
    // write changes no one else's value.
    if (!m_password.isEmpty())
        explicit_bzero(const_cast<char *>(m_password.constData()),
            static_cast<std::size_t>(m_password.size()));
    // With the size now 0, the destructor's repeat call skips the overwrite.
    m_password.truncate(0);
}
