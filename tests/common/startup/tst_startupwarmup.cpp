#include "startupwarmup.h"

#include "tempdataroot.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSettings>
#include <QSqlDatabase>
#include <QTest>

namespace {

// Whether a shared object whose file name starts with `prefix` is mapped into this process.
bool isLoaded(const QByteArray &prefix)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains("/" + prefix);
}

} // namespace

class TestStartupWarmUp : public QObject
{
    Q_OBJECT
private slots:
    void loadsTheConfiguredDriverAndPluginsAndOpensNothing_data();
    void loadsTheConfiguredDriverAndPluginsAndOpensNothing();
};

void TestStartupWarmUp::loadsTheConfiguredDriverAndPluginsAndOpensNothing_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QByteArray>("driverLibrary");
    QTest::addColumn<QByteArray>("otherLibrary");
    // The embedded database first: a plug-in, once loaded, stays for the process.
    QTest::newRow("embedded") << "" << QByteArray("libqsqlite") << QByteArray("libqsqlmysql");
    QTest::newRow("server") << "mysql" << QByteArray("libqsqlmysql") << QByteArray();
}

void TestStartupWarmUp::loadsTheConfiguredDriverAndPluginsAndOpensNothing()
{
    QFETCH(QString, engine);
    QFETCH(QByteArray, driverLibrary);
    QFETCH(QByteArray, otherLibrary);
    if (!QSqlDatabase::isDriverAvailable(
            engine.isEmpty() ? QStringLiteral("QSQLITE") : QStringLiteral("QMYSQL")))
        QSKIP("the driver's plug-in is not installed");
    QVERIFY(!isLoaded(driverLibrary));

    // The settings are read from the working folder, as the programs read them.
    const TestSupport::TempDataRoot root;
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(root.path()));
    {
        QSettings config(QStringLiteral("TarvexConfig.ini"), QSettings::IniFormat);
        config.setValue(QStringLiteral("/SQL/ENGINE"), engine);
        config.setValue(QStringLiteral("/SQL/HOST"), QStringLiteral("192.0.2.1"));
    }
    {
        StartupWarmUp warmUp;
        warmUp.wait();
    }
    QDir::setCurrent(previous);

    QVERIFY(isLoaded(driverLibrary));
    // The image plug-ins a format test by content would load are loaded.
    if (QImageReader::supportedImageFormats().contains("gif"))
        QVERIFY(isLoaded("libqgif"));
    if (!otherLibrary.isEmpty())
        QVERIFY2(!isLoaded(otherLibrary), "only the configured engine's driver is loaded");
    // No connection is left behind, and nothing was opened or made: no database file, no server.
    QVERIFY(QSqlDatabase::connectionNames().isEmpty());
    QCOMPARE(QDir(root.path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("TarvexConfig.ini") });
}

ORVANE_TEST_MAIN(TestStartupWarmUp)
#include "tst_startupwarmup.moc"
