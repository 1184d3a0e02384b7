#pragma once
// The console's shipped defaults: "TarvexDefaults.ini" in the program folder.
//
// It holds what a deployment sets once and the console must not carry as constants: the account
// the console uses on the local recording server and the database connection used when
// TarvexConfig.ini leaves a value empty. Keys (INI groups and names as in TarvexConfig.ini):
//   SERVER/USER, SERVER/PASS                the recording-server account
//   SQL/HOST, SQL/PORT, SQL/USER, SQL/PASS,  the database connection
//   SQL/NAME, SQL/ENGINE                     (engine empty = embedded SQLite, "mysql" = server)
//   P2P/HOST                                 the P2P relay host (see p2prelayhost.h)
// Passwords go through CPasswordSettings, so the file may hold them plain or protected. A missing
// file gives empty values (and a port of 0): connections then fail instead of using a password
// compiled into the program.

#include <QString>

class CTarvexDefaults
{
public:
    // "TarvexDefaults.ini".
    static QString fileName();
    // The file in the program folder (QCoreApplication::applicationDirPath()).
    static QString programFolderPath();

    // Reads the file at `path` once; later changes of the file are not seen by this object.
    explicit CTarvexDefaults(const QString &path = programFolderPath());

    bool isLoaded() const { return m_loaded; }

    QString serverUser() const { return m_serverUser; }
    QString serverPassword() const { return m_serverPassword; }

    QString sqlHost() const { return m_sqlHost; }
    int sqlPort() const { return m_sqlPort; }
    QString sqlUser() const { return m_sqlUser; }
    QString sqlPassword() const { return m_sqlPassword; }
    QString sqlName() const { return m_sqlName; }
    QString sqlEngine() const { return m_sqlEngine; }

    QString p2pHost() const { return m_p2pHost; }

    // A port text as the console reads every port setting: base 10, anything else gives 0.
    static int portFromText(const QString &text);

private:
    bool m_loaded = false;
    QString m_serverUser;
    QString m_serverPassword;
    QString m_sqlHost;
    int m_sqlPort = 0;
    QString m_sqlUser;
    QString m_sqlPassword;
    QString m_sqlName;
    QString m_sqlEngine;
    QString m_p2pHost;
};
