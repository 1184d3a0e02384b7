// The recording server's watchdog, "Wexmoor.exe" in the program folder.
//
//   Wexmoor.exe <its own full path>   installs the service "Orvane_Server" with the supervisor and
//                                     starts it; exit code 0 when it runs, 1 when it could not be
//                                     installed, 2 when it could not be started.
//   Wexmoor.exe --serve               the service itself: becomes the recording server (devsim
//                                     from the program folder) on the local port of the last
//                                     server record of the database (8685 without one), with
//                                     the console's account on the server.
//
// The service runs in the working directory the console installed it from, where the console's
// TarvexConfig.ini is, so both read the same settings.

#include "cdatabasesettings.h"
#include "cpasswordsettings.h"
#include "csysteminfo.h"
#include "obrill.h"
#include "servicesupervisor.h"

#include "orvanepaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSettings>

#include <cstdio>
#include <unistd.h>

namespace {

constexpr const char *ServiceName = "Orvane_Server";
constexpr int DefaultServerPort = 8685;

enum ExitCode {
    Done = 0,
    InstallFailed = 1,
    StartFailed = 2,
    ServeFailed = 3,
    BadArguments = 4,
};

// The local port of the last server record, as the console's pushes expect it.
int serverPort(const QString &programFolder)
{
    CDatabaseSettings settings(CDatabaseSettings::configFileName(),
        CTarvexDefaults(programFolder + QLatin1Char('/') + CTarvexDefaults::fileName()));
    int port = DefaultServerPort;
    CSystemInfo *system = CSystemInfo::CreateInstence();
    system->SetEngine(settings.engine().constData());
    system->ConnectDatabase(settings.host().constData(), settings.port(),
        settings.user().constData(), settings.password(), settings.name().constData());
    settings.clearPassword();
    if (system->LoadSystemInfo() >= 0) {
        DT_SERVER_INFO_LIST *servers
            = system->GetServerParam(DT_REQ_SERVER_GET_ALL, nullptr, 0, false);
        for (int i = 0; servers && i < servers->count; ++i)
            port = servers->items[i].localPort;
        system->ReleaseServerParamList(servers);
    }
    CSystemInfo::DestroyInstence();
    return port;
}

// The simulator's description of the recording server. It holds the server's own account, so
// only its owner may read it.
QString writeServerDescription(const QString &programFolder, int port)
{
    const CTarvexDefaults defaults(programFolder + QLatin1Char('/') + CTarvexDefaults::fileName());
    const QSettings config(CDatabaseSettings::configFileName(), QSettings::IniFormat);
    QString user = config.value(QStringLiteral("/SERVER/USER")).toString();
    if (user.isEmpty())
        user = defaults.serverUser();
    QString password = CPasswordSettings::read(config, QStringLiteral("/SERVER/PASS"));
    if (password.isEmpty())
        password = defaults.serverPassword();

    QJsonObject server;
    server.insert(QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    server.insert(QStringLiteral("port"), port);
    server.insert(QStringLiteral("vendor"), 13);
    server.insert(QStringLiteral("type"), 902);
    server.insert(QStringLiteral("name"), QString::fromLatin1(ServiceName));
    server.insert(QStringLiteral("user"), user);
    server.insert(QStringLiteral("password"), password);
    QJsonObject root;
    root.insert(QStringLiteral("devices"), QJsonArray { server });

    const QString folder = Orvane::dataRoot() + QStringLiteral("/run");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/Orvane_Server.json");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    file.write(QJsonDocument(root).toJson());
    return file.commit() ? path : QString();
}

int serve(const QString &programFolder)
{
    const QString simulator = programFolder + QStringLiteral("/devsim");
    if (!QFileInfo(simulator).isExecutable()) {
        std::fprintf(stderr, "Wexmoor: no recording server at %s\n", qPrintable(simulator));
        return ServeFailed;
    }
    const QString description = writeServerDescription(programFolder, serverPort(programFolder));
    if (description.isEmpty()) {
        std::fprintf(stderr, "Wexmoor: cannot write the server's description\n");
        return ServeFailed;
    }
    // Replace this process, so the supervisor's pid is the server's.
    const QByteArray program = QFile::encodeName(simulator);
    const QByteArray argument = QFile::encodeName(description);
    char *const arguments[] = { const_cast<char *>(program.constData()),
        const_cast<char *>(argument.constData()), nullptr };
    ::execv(program.constData(), arguments);
    std::perror("Wexmoor: cannot start the recording server");
    return ServeFailed;
}

int install(const QString &self)
{
    Obrill::ServiceEntry entry;
    entry.program = self;
    entry.arguments = { QStringLiteral("--serve") };
    entry.workingDirectory = QDir::currentPath();
    if (!Obrill::ServiceSupervisor().addService(ServiceName, entry)) {
        std::fprintf(stderr, "Wexmoor: cannot install %s\n", ServiceName);
        return InstallFailed;
    }
    if (!StartSevice(ServiceName)) {
        std::fprintf(stderr, "Wexmoor: %s does not start\n", ServiceName);
        return StartFailed;
    }
    return Done;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments == QStringList { QStringLiteral("--serve") })
        return serve(app.applicationDirPath());
    if (arguments.size() == 1)
        return install(app.applicationFilePath());
    std::fprintf(stderr, "usage: Wexmoor.exe <own path> | Wexmoor.exe --serve\n");
    return BadArguments;
}
