/*
 * Opens the database from the stored settings and loads the system information through the shared
 * data-access object. The load result alone decides whether the user sees a warning, and it goes
 * back to the caller unchanged.
 */
#include "databaseconnection.h"

#include "cdatabasesettings.h"
#include "corvath.h"
#include "csysteminfo.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMessageBox>

int connectDatabase()
{
    CDatabaseSettings settings;
    qDebug().noquote() << " LINK SQL " << QString::fromUtf8(settings.host()) << settings.port()
                       << QString::fromUtf8(settings.user()) << QString::fromUtf8(settings.name());
    CSystemInfo *system = CSystemInfo::CreateInstence();
    system->SetEngine(settings.engine().constData());
    system->ConnectDatabase(settings.host().constData(), settings.port(),
        settings.user().constData(), settings.password(), settings.name().constData());
    // The password may be cleared only here, after ConnectDatabase has received it.
    settings.clearPassword();
    const int loaded = system->LoadSystemInfo();
    if (loaded < 0) {
        QMessageBox box(QMessageBox::Warning, QCoreApplication::translate("main", "Warning"),
            QCoreApplication::translate("main", "Connect to the database fails"), QMessageBox::Ok);
        // Blocks until the user closes the box, so the log entry follows afterwards.
        box.exec();
        Kw_Write_Log(KW_LOG_DEBUG, "main", "Connect to the database fails");
    }
    return loaded;
}
