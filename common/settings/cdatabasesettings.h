#pragma once
// The console's database connection settings: /SQL/HOST, /SQL/PORT, /SQL/USER, /SQL/PASS,
// /SQL/NAME and /SQL/ENGINE of TarvexConfig.ini (working directory), each empty value taking the
// value of the shipped defaults file. The port text is read in base 10 (other text gives 0); the
// password goes through the password-settings routine. Texts are UTF-8, of any length.
//
// The password is wiped from memory by clearPassword() and at the latest by the destructor. It is
// handed out only as a pointer into the settings' own buffer, never as a QByteArray: a copy would
// share that buffer, and the wipe could then reach only one of the two.

#include "ctarvexdefaults.h"

#include <QByteArray>
#include <QString>

class CDatabaseSettings
{
public:
    static QString configFileName() { return QStringLiteral("TarvexConfig.ini"); }

    explicit CDatabaseSettings(const QString &configPath = configFileName(),
        const CTarvexDefaults &defaults = CTarvexDefaults());
    ~CDatabaseSettings();

    // /SQL/ENGINE alone (as engine() gives it), read without touching the password.
    static QByteArray readEngine(const QString &configPath = configFileName(),
        const CTarvexDefaults &defaults = CTarvexDefaults());
    CDatabaseSettings(const CDatabaseSettings &) = delete;
    CDatabaseSettings &operator=(const CDatabaseSettings &) = delete;

    const QByteArray &host() const { return m_host; }
    int port() const { return m_port; }
    const QByteArray &user() const { return m_user; }
    // NUL-terminated UTF-8; the bytes clearPassword() overwrites.
    const char *password() const { return m_password.constData(); }
    const QByteArray &name() const { return m_name; }
    // "" for the embedded SQLite database, "mysql" for a database server.
    const QByteArray &engine() const { return m_engine; }
    bool usesDatabaseServer() const { return m_engine == "mysql"; }

    // Overwrites the password's bytes where they are and empties it (the buffer stays allocated
    // until destruction, so whoever kept password() reads zeros).
    void clearPassword();

private:
    QByteArray m_host;
    int m_port = 0;
    QByteArray m_user;
    QByteArray m_password;
    QByteArray m_name;
    QByteArray m_engine;
};
