#include "startupwarmup.h"

#include "cdatabasesettings.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QImageReader>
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

// Qt tells an image's format by asking every image plug-in when the name does not tell it (the
// style's own icons, which a menu bar loads, are such images), and each plug-in is loaded for
// that. Asking them about a few bytes that no format starts with loads them all here instead.
void loadImagePlugins()
{
    QByteArray unknown(16, '\0');
    QBuffer buffer(&unknown);
    buffer.open(QIODevice::ReadOnly);
    const QImageReader reader(&buffer);
    reader.format();
}

} // namespace

StartupWarmUp::StartupWarmUp()
    : m_thread([] {
        // First the fonts: the GUI thread needs them within a few milliseconds.
        QFontDatabase::families();
        loadDatabaseDriver();
        loadImagePlugins();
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
