#include "cmonitoringservice.h"

#include "cdatabasesettings.h"
#include "obrill.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>

namespace {

constexpr const char *DatabaseService = "DTMYSQL";
constexpr const char *ServerService = "Orvane_Server";

} // namespace

CMonitoringService::CMonitoringService(const QString &programFolder, QObject *parent)
    : QObject(parent)
    , m_programFolder(
          programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder)
{
}

void CMonitoringService::inform(const QString &text)
{
    QMessageBox box(QMessageBox::Information, tr("Quillmar"), text, QMessageBox::Ok);
    box.exec();
}

void CMonitoringService::MysqlStatus()
{
    // The embedded database runs inside the console: no service to ask or install.
    if (!CDatabaseSettings().usesDatabaseServer())
        return;

    switch (CheckServiceStatus(DatabaseService)) {
    case OBRILL_STATUS_STOPPED:
        if (!StartSevice(DatabaseService))
            inform(tr("Mysql service is stopped,Start Service Failed"));
        break;
    case OBRILL_STATUS_ERROR:
        inform(tr("Mysql service Error"));
        break;
    case OBRILL_STATUS_NOT_INSTALLED: {
        const QString installer = QStringLiteral("%1/Database/bin/%2")
                                      .arg(m_programFolder, QStringLiteral("dtmysqld.exe"));
        if (!QFileInfo::exists(installer)) {
            inform(tr("Mysql service does not exist!"));
            break;
        }
        if (QProcess::execute(
                installer, { QStringLiteral("-install"), QString::fromLatin1(DatabaseService) })
            != 0) {
            inform(tr("Registration Mysql Service Failed"));
            break;
        }
        if (!StartSevice(DatabaseService))
            inform(tr("Mysql service is stopped,Start Service Failed"));
        break;
    }
    default:
        break;
    }
}

void CMonitoringService::checkServerService()
{
    switch (CheckServiceStatus(ServerService)) {
    case OBRILL_STATUS_STOPPED: {
        QMessageBox question(QMessageBox::Question, tr("Quillmar"),
            tr("Orvane Service is stopped,whether to open service?"),
            QMessageBox::Yes | QMessageBox::No);
        question.setDefaultButton(QMessageBox::Yes);
        if (question.exec() == QMessageBox::Yes && !StartSevice(ServerService))
            inform(tr("Start Orvane Service Failed"));
        break;
    }
    case OBRILL_STATUS_ERROR:
        inform(tr("Orvane Service Error"));
        break;
    case OBRILL_STATUS_NOT_INSTALLED: {
        const QString watchdog = m_programFolder + QStringLiteral("/Wexmoor.exe");
        if (!QFileInfo::exists(watchdog)) {
            inform(tr("Orvane Service does not exist!"));
            break;
        }
        // The watchdog installs the service and starts it itself.
        if (QProcess::execute(watchdog, { watchdog }) != 0)
            inform(tr("Registration Orvane Service Failed"));
        break;
    }
    default:
        break;
    }
}
