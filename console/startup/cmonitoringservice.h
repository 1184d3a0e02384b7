#pragma once
// Start-up supervision of the two services the console needs: the database ("DTMYSQL") and the
// recording server ("Orvane_Server"). A stopped service is started, a missing one installed with
// the installer shipped in the program folder; every failure is one message box and start-up
// goes on. With the embedded database (the default) there is no database service to check.
//
// The database service is the console's own: when its entry serves another port than /SQL/PORT
// (the setting was changed after the install), the console stops it if it runs, has the installer
// rewrite the entry (the data stays) and starts it on the port of the setting.

#include <QObject>
#include <QString>

class CMonitoringService : public QObject
{
    Q_OBJECT
public:
    // `programFolder` is where the installers are; empty means the application's folder.
    explicit CMonitoringService(
        const QString &programFolder = QString(), QObject *parent = nullptr);

    void checkServerService();

public slots:
    void MysqlStatus();

private:
    // Runs the database installer; false (after its box) when it is missing or fails.
    bool installDatabaseService();
    // Whether the service's entry names a port other than the console's setting.
    bool databasePortChanged() const;
    // Brings the entry to the setting's port and starts the service, each failure with its box.
    void moveDatabaseService(bool running);
    // Starts the service; a failure is its box.
    void startDatabaseService();

    QString m_programFolder;
};
