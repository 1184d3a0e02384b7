#include "startupwarmup.h"

#include "cdatabasesettings.h"

#include <QFontDatabase>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace {

// The driver the program's database settings name: loading it loads its client library too.
void loadDatabaseDriver()
{
    const QString driver = CDatabaseSettings::readEngine() == "mysql" ? QStringLiteral("QMYSQL")
                                                                      : QStringLiteral("QSQLITE");
    const QString connection = QStringLiteral("orvane-start-up-warm-up");
    {
        // Made and dropped on this thread; no file or server is opened. The plug-in stays loaded
        // for the connections the program makes.
        const QSqlDatabase database = QSqlDatabase::addDatabase(driver, connection);
    }
    QSqlDatabase::removeDatabase(connection);
}

} // namespace

StartupWarmUp::StartupWarmUp()
    : m_thread([] {
        // First the fonts: the GUI thread needs them within a few milliseconds.
        QFontDatabase::families();
        loadDatabaseDriver();
    })
{
}

StartupWarmUp::~StartupWarmUp()
{
    wait();
}

void StartupWarmUp::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}
