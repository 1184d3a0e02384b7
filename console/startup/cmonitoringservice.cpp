#include "cmonitoringservice.h"

#include "cdatabasesettings.h"
#include "cmessagebox.h"
#include "crecordingserver.h"
#include "obrill.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

namespace {

constexpr const char *DatabaseService = "DTMYSQL";

} // namespace

CMonitoringService::CMonitoringService(const QString &programFolder, QObject *parent)
    : QObject(parent)
    , m_programFolder(
          programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder)
{
}

void CMonitoringService::MysqlStatus()
{
    // The embedded database runs inside the console: no service to ask or install.
    if (!CDatabaseSettings().usesDatabaseServer())
        return;

    switch (CheckServiceStatus(DatabaseService)) {
    case OBRILL_STATUS_STOPPED:
        if (!StartSevice(DatabaseService))
            CMessageBox::information(nullptr, tr("Mysql service is stopped,Start Service Failed"));
        break;
    case OBRILL_STATUS_ERROR:
        CMessageBox::information(nullptr, tr("Mysql service Error"));
        break;
    case OBRILL_STATUS_NOT_INSTALLED: {
        const QString installer = QStringLiteral("%1/Database/bin/%2")
                                      .arg(m_programFolder, QStringLiteral("dtmysqld.exe"));
        if (!QFileInfo::exists(installer)) {
            CMessageBox::information(nullptr, tr("Mysql service does not exist!"));
            break;
        }
        if (QProcess::execute(
                installer, { QStringLiteral("-install"), QString::fromLatin1(DatabaseService) })
            != 0) {
            CMessageBox::information(nullptr, tr("Registration Mysql Service Failed"));
            break;
        }
        if (!StartSevice(DatabaseService))
            CMessageBox::information(nullptr, tr("Mysql service is stopped,Start Service Failed"));
        break;
    }
    default:
        break;
    }
}

void CMonitoringService::checkServerService()
{
    switch (CRecordingServer::status()) {
    case OBRILL_STATUS_STOPPED:
        if (CMessageBox::question(nullptr, tr("Orvane Service is stopped,whether to open service?"))
            && !CRecordingServer::start())
            CMessageBox::information(nullptr, tr("Start Orvane Service Failed"));
        break;
    case OBRILL_STATUS_ERROR:
        CMessageBox::information(nullptr, tr("Orvane Service Error"));
        break;
    case OBRILL_STATUS_NOT_INSTALLED: {
        const QString watchdog = m_programFolder + QStringLiteral("/Wexmoor.exe");
        if (!QFileInfo::exists(watchdog)) {
            CMessageBox::information(nullptr, tr("Orvane Service does not exist!"));
            break;
        }
        // The watchdog installs the service and starts it itself.
        if (QProcess::execute(watchdog, { watchdog }) != 0)
            CMessageBox::information(nullptr, tr("Registration Orvane Service Failed"));
        break;
    }
    default:
        break;
    }
}
