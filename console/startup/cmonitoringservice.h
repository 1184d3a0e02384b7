#pragma once
// Start-up supervision of the two services the console needs: the database ("DTMYSQL") and the
// recording server ("Orvane_Server"). A stopped service is started, a missing one installed with
// the installer shipped in the program folder; every failure is one message box and start-up
// goes on. With the embedded database (the default) there is no database service to check.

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
    QString m_programFolder;
};
