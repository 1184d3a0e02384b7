// The database server's installer, run by the console as "Database/bin/dtmysqld.exe -install
// DTMYSQL" when the service "DTMYSQL" is not installed.
//
// It prepares a MariaDB data folder under "<data root>/Database" (created once; the database and
// the console's account and the import's load account, with the password of the console's
// settings and the rights of DatabaseAccount, made or brought up to date on every run) and adds the
// service to the supervisor: the MariaDB server on 127.0.0.1 at the console's /SQL/PORT. Exit code
// 0 on success. It starts nothing: the console starts the service afterwards. Run again on an
// installed service (which must be stopped), it keeps the data and rewrites the service's entry.

#include "cdatabasesettings.h"
#include "databaseaccount.h"
#include "servicesupervisor.h"

#include "orvanepaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>
#include <unistd.h>

namespace {

enum ExitCode {
    Installed = 0,
    BadArguments = 2,
    BadSettings = 3,
    NoServerProgram = 4,
    PrepareFailed = 5,
    RegisterFailed = 6,
};

constexpr int ToolTimeoutMs = 120000;

QString firstExisting(const QStringList &candidates)
{
    for (const QString &path : candidates) {
        if (QFileInfo(path).isExecutable())
            return path;
    }
    return QString();
}

QStringList runAsArguments()
{
    // The server refuses to run as root unless told to.
    return ::getuid() == 0 ? QStringList { QStringLiteral("--user=root") } : QStringList();
}

// Runs a server tool; its output goes to `logPath`.
bool runTool(const QString &program, const QStringList &arguments, const QByteArray &input,
    const QString &logPath)
{
    QProcess tool;
    tool.setStandardOutputFile(logPath, QIODevice::Append);
    tool.setStandardErrorFile(logPath, QIODevice::Append);
    tool.start(program, arguments);
    if (!tool.waitForStarted(ToolTimeoutMs))
        return false;
    tool.write(input);
    tool.closeWriteChannel();
    if (!tool.waitForFinished(ToolTimeoutMs)) {
        tool.kill();
        tool.waitForFinished(5000);
        return false;
    }
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// The socket path must fit a socket address (108 bytes); a deep data root takes the
// temporary folder instead.
QString socketPath(const QString &folder)
{
    const QString inFolder = folder + QStringLiteral("/mariadbd.sock");
    if (QFile::encodeName(inFolder).size() < 100)
        return inFolder;
    return QDir::tempPath() + QStringLiteral("/orvane-%1-mariadbd.sock").arg(::getuid());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() != 2 || arguments.at(0) != QLatin1String("-install")) {
        std::fprintf(stderr, "usage: dtmysqld.exe -install <service name>\n");
        return BadArguments;
    }
    const QByteArray service = arguments.at(1).toLatin1();

    // The program folder is two levels up (Database/bin); the configuration is in the working
    // directory, as for the console that runs this.
    const QString programFolder
        = QDir::cleanPath(app.applicationDirPath() + QStringLiteral("/../.."));
    CDatabaseSettings settings(CDatabaseSettings::configFileName(),
        CTarvexDefaults(programFolder + QLatin1Char('/') + CTarvexDefaults::fileName()));
    if (!DatabaseAccount::isPlainName(settings.user())
        || !DatabaseAccount::isPlainName(settings.name()) || settings.port() <= 0
        || settings.port() > 65535) {
        std::fprintf(stderr, "dtmysqld: the database user, name or port is not usable\n");
        return BadSettings;
    }

    const QString server = firstExisting(
        { QStringLiteral("/usr/sbin/mariadbd"), QStringLiteral("/usr/sbin/mysqld") });
    const QString installDb = firstExisting({ QStringLiteral("/usr/bin/mariadb-install-db"),
        QStringLiteral("/usr/bin/mysql_install_db") });
    if (server.isEmpty() || installDb.isEmpty()) {
        std::fprintf(stderr, "dtmysqld: no MariaDB server installed\n");
        return NoServerProgram;
    }

    const QString folder = Orvane::dataRoot() + QStringLiteral("/Database");
    const QString dataFolder = folder + QStringLiteral("/data");
    // The server's temporary tables go to a folder of its own: a starting MariaDB server deletes
    // every "#sql" file in its temporary folder, so a shared /tmp lets servers destroy each
    // other's tables (and nothing is written outside the data root).
    const QString tmpFolder = folder + QStringLiteral("/tmp");
    const QString tmpArgument = QStringLiteral("--tmpdir=") + tmpFolder;
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(tmpFolder);
    if (!QFileInfo::exists(dataFolder + QStringLiteral("/mysql"))) {
        if (!runTool(installDb,
                QStringList { QStringLiteral("--no-defaults"),
                    QStringLiteral("--datadir=") + dataFolder,
                    QStringLiteral("--auth-root-authentication-method=socket"),
                    QStringLiteral("--skip-test-db"), tmpArgument }
                    + runAsArguments(),
                QByteArray(), folder + QStringLiteral("/install.log"))) {
            std::fprintf(stderr, "dtmysqld: cannot prepare the data folder (see %s/install.log)\n",
                qPrintable(folder));
            return PrepareFailed;
        }
    }

    // Bootstrap mode runs the statements without a network or a socket, then ends.
    QByteArray statements = "FLUSH PRIVILEGES;\n";
    statements += "CREATE DATABASE IF NOT EXISTS `" + settings.name() + "`;\n";
    const QByteArray hash = DatabaseAccount::passwordHash(settings.password());
    const QByteArray loadHash
        = DatabaseAccount::loadPasswordHash(QString::fromUtf8(settings.password()));
    settings.clearPassword();
    for (const char *host : { "127.0.0.1", "localhost" }) {
        for (const QByteArray &statement :
            DatabaseAccount::statements(settings.user(), host, settings.name(), hash, loadHash))
            statements += statement + ";\n";
    }
    if (!runTool(server,
            QStringList { QStringLiteral("--no-defaults"),
                QStringLiteral("--datadir=") + dataFolder, tmpArgument,
                QStringLiteral("--bootstrap"),
                QStringLiteral("--log-error=") + folder + QStringLiteral("/bootstrap.log") }
                + runAsArguments(),
            statements, folder + QStringLiteral("/install.log"))) {
        std::fprintf(stderr,
            "dtmysqld: cannot create the database or its account (see %s/install.log)\n",
            qPrintable(folder));
        return PrepareFailed;
    }

    Obrill::ServiceEntry entry;
    entry.program = server;
    entry.arguments = QStringList { QStringLiteral("--no-defaults"),
        QStringLiteral("--datadir=") + dataFolder, tmpArgument,
        QStringLiteral("--bind-address=127.0.0.1"),
        QStringLiteral("--port=%1").arg(settings.port()), QStringLiteral("--skip-name-resolve"),
        QStringLiteral("--socket=") + socketPath(folder),
        QStringLiteral("--pid-file=") + folder + QStringLiteral("/mariadbd.pid"),
        QStringLiteral("--log-error=") + folder + QStringLiteral("/error.log") }
        + runAsArguments();
    entry.workingDirectory = folder;
    entry.readyPort = settings.port();
    entry.startTimeoutMs = 60000;
    entry.stopTimeoutMs = 30000;
    if (!Obrill::ServiceSupervisor().addService(service, entry)) {
        std::fprintf(stderr, "dtmysqld: cannot register the service\n");
        return RegisterFailed;
    }
    return Installed;
}
