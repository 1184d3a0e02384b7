#pragma once
// Shared by the tests that run the simulator as the recording server "Orvane_Server" under the
// service supervisor of a temporary data root.

#include "csysteminfo.h"
#include "freeport.h"
#include "orvanepaths.h"
#include "tempdataroot.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHostAddress>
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

} // namespace SupervisedServer
