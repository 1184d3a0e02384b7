#pragma once
// Shared by the tests that run the simulator as the recording server "Orvane_Server" under the
// service supervisor of a temporary data root.

#include "csysteminfo.h"
#include "ctarvexdefaults.h"
#include "freeport.h"
#include "obrill.h"
#include "orvanepaths.h"
#include "tempdataroot.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>

namespace SupervisedServer {

inline quint16 freePort()
{
    return TestSupport::portForAServer();
}

// The supervisor's record of the running server process ("<pid> <start time>"); it changes with
// every restart.
inline QByteArray servicePid()
{
    QFile file(Orvane::dataRoot() + QStringLiteral("/run/Orvane_Server.pid"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

// Opens the SQLite database of the data root and sets the server record's local port, where the
// console and the watchdog look for the server. False when something failed.
inline bool openDatabaseWithServerPort(quint16 port)
{
    CSystemInfo *data = CSystemInfo::CreateInstence();
    data->SetEngine("");
    if (data->ConnectDatabase("", 0, "", "", "velmora") != 0 || data->LoadSystemInfo() < 0)
        return false;
    DT_SERVER_INFO_LIST *servers = data->GetServerParam(DT_REQ_SERVER_GET_ALL, nullptr, 0, false);
    if (!servers)
        return false;
    DT_SERVER_INFO server = servers->items[servers->count - 1];
    data->ReleaseServerParamList(servers);
    server.localPort = port;
    return data->SetServerParam(DT_REQ_SERVER_MODIFY, &server, 1) >= 0;
}

// A temporary data root and working directory (the console's TarvexConfig.ini lives there) with
// the database open and the server record on a free port; everything goes back on destruction.
class Fixture
{
public:
    Fixture()
        : m_previousDir(QDir::currentPath())
        , port(freePort())
    {
        QDir::setCurrent(work.path());
        databaseReady = openDatabaseWithServerPort(port);
    }
    ~Fixture()
    {
        CSystemInfo::DestroyInstence();
        QDir::setCurrent(m_previousDir);
    }
    Fixture(const Fixture &) = delete;
    Fixture &operator=(const Fixture &) = delete;

private:
    QString m_previousDir;

public:
    TestSupport::TempDataRoot root;
    QTemporaryDir work;
    quint16 port;
    bool databaseReady = false;
};

// Installs the simulator (devsim beside the test program) as "Orvane_Server" of the fixture's
// data root, with the console's server account and the fixture's port, each field of `overrides`
// replacing or adding one of its description ("password", a devsim switch set to true, ...),
// and starts it. False when the defaults file cannot be read or the service does not run.
inline bool startSimulatedServer(Fixture &fixture, const QJsonObject &overrides = {})
{
    const char name[] = "Orvane_Server";
    const CTarvexDefaults defaults;
    if (!defaults.isLoaded())
        return false;
    QJsonObject server { { "address", "127.0.0.1" }, { "port", fixture.port }, { "vendor", 13 },
        { "type", 902 }, { "name", name }, { "user", defaults.serverUser() },
        { "password", defaults.serverPassword() } };
    for (auto it = overrides.begin(); it != overrides.end(); ++it)
        server.insert(it.key(), it.value());
    const QString description = fixture.work.filePath(QStringLiteral("server.json"));
    QFile file(description);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(QJsonObject { { "devices", QJsonArray { server } } }).toJson());
    file.close();

    QSettings services(Orvane::dataRoot() + QStringLiteral("/services.ini"), QSettings::IniFormat);
    services.beginGroup(QString::fromLatin1(name));
    services.setValue(
        "Program", QCoreApplication::applicationDirPath() + QStringLiteral("/devsim"));
    services.setValue("Arguments", QStringList { description });
    services.setValue("WorkingDirectory", fixture.work.path());
    services.setValue("ReadyPort", fixture.port);
    services.endGroup();
    services.sync();
    return StartSevice(name) && CheckServiceStatus(name) == OBRILL_STATUS_RUNNING;
}

} // namespace SupervisedServer
