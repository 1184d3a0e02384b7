#include "tarvexapplication.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QPushButton>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int ConnectWaitMs = 500;

// A folder that belongs to this user alone: not a link, owned by us, no access for others.
bool isPrivateFolder(const QString &path)
{
    struct stat info;
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

QString privateSocketFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (isPrivateFolder(runtime))
        return runtime;
    const QString own = QDir::tempPath() + QStringLiteral("/orvane-%1").arg(::getuid());
    if (!QFileInfo::exists(own))
        ::mkdir(QFile::encodeName(own).constData(), 0700);
    if (isPrivateFolder(own))
        return own;
    // Someone else holds that name: fall back to the user's home, which is theirs alone.
    return QDir::homePath();
}

} // namespace

TarvexApplication::TarvexApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

TarvexApplication::~TarvexApplication()
{
    closeLocalServer();
}

QString TarvexApplication::localServerPath(const QString &name)
{
    return privateSocketFolder() + QLatin1Char('/') + name;
}

int TarvexApplication::checkSingleInstance(const QString &name)
{
    const QString path = localServerPath(name);
    QLocalSocket socket;
    socket.connectToServer(path, QIODevice::ReadWrite);
    if (socket.waitForConnected(ConnectWaitMs)) {
        QMessageBox box(
            QMessageBox::Information, tr("Quillmar"), tr("The program is already running"));
        box.addButton(tr("ok"), QMessageBox::AcceptRole);
        box.exec();
        return 1;
    }

    QLocalServer::removeServer(path);
    closeLocalServer();
    m_localServer = new QLocalServer(this);
    m_localServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_localServer, &QLocalServer::newConnection, this,
        &TarvexApplication::newLocalSocketConnection);
    if (!m_localServer->listen(path)
        && m_localServer->serverError() == QAbstractSocket::AddressInUseError
        && QFile::exists(path)) {
        QFile::remove(path);
        m_localServer->listen(path);
    }
    return 0;
}

void TarvexApplication::closeLocalServer()
{
    if (!m_localServer)
        return;
    m_localServer->close();
    // Closing already freed the name; the object goes with the next event loop turn or with
    // the application.
    m_localServer->deleteLater();
    m_localServer = nullptr;
}

void TarvexApplication::newLocalSocketConnection()
{
    qDebug("new process startup");
}
