/*
 * Checks the two Windows services the console depends on and tries to bring them up. MysqlStatus
 * handles the database service without asking, and reinstalls it when the configured port no
 * longer matches; checkServerService asks the user before it starts a stopped recording server.
 * Each acts on one status query and returns nothing: trouble is told only through message boxes,
 * and the caller carries on either way.
 */
#include "cmonitoringservice.h"

#include "cdatabasesettings.h"
#include "core/cmessagebox.h"
#include "core/crecordingserver.h"
#include "obrill.h"
#include "servicesupervisor.h"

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
        if (databasePortChanged())
            moveDatabaseService(false);
        else
            startDatabaseService();
        break;
    case OBRILL_STATUS_RUNNING:
        if (databasePortChanged())
            moveDatabaseService(true);
        break;
    case OBRILL_STATUS_ERROR:
        CMessageBox::information(nullptr, tr("Mysql service Error"));
        break;
    // A failed installation has already shown its own message, so the start is skipped without
    // another.
    case OBRILL_STATUS_NOT_INSTALLED:
        if (installDatabaseService())
            startDatabaseService();
        break;
    default:
        break;
    }
}

bool CMonitoringService::installDatabaseService()
{
    const QString installer
        = QStringLiteral("%1/Database/bin/%2").arg(m_programFolder, QStringLiteral("dtmysqld.exe"));
    if (!QFileInfo::exists(installer)) {
        CMessageBox::information(nullptr, tr("Mysql service does not exist!"));
        return false;
    }
    // Waits for the installer to end. A program that cannot be started or crashes gives a negative
    // result, so comparing with 0 covers those cases as well as a failing exit code.
    if (QProcess::execute(
            installer, { QStringLiteral("-install"), QString::fromLatin1(DatabaseService) })
        != 0) {
        CMessageBox::information(nullptr, tr("Registration Mysql Service Failed"));
        return false;
    }
    return true;
}

bool CMonitoringService::databasePortChanged() const
{
    // The installer writes the server's port as the entry's ready port.
    const auto entry = Obrill::ServiceSupervisor().entry(QByteArray(DatabaseService));
    // Without an entry there is nothing to compare, which counts as unchanged. A ready port of
    // 3306 against a configured 3307 gives true and leads to a reinstallation.
    return entry && entry->readyPort != CDatabaseSettings().port();
}

void CMonitoringService::moveDatabaseService(bool running)
{
    // The installer works on the data folder, which a running server holds.
    if (running && !StopSevice(DatabaseService)) {
        CMessageBox::information(nullptr, tr("Mysql service Error"));
        return;
    }
    if (installDatabaseService())
        startDatabaseService();
}

void CMonitoringService::startDatabaseService()
{
    if (!StartSevice(DatabaseService))
        CMessageBox::information(nullptr, tr("Mysql service is stopped,Start Service Failed"));
}

void CMonitoringService::checkServerService()
{
    switch (CRecordingServer::status()) {
    case OBRILL_STATUS_STOPPED:
        // The start is tried only after a yes, and the failure message needs both a yes and a
        // failed start; a no leaves the service stopped without further word.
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
