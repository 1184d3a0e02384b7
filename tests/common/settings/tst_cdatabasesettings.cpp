/*
 * Writes a defaults file and a TarvexConfig.ini into a temporary folder and checks what the
 * database settings read from the two. Each row stores a single key and expects the other values
 * to come from the defaults. The engine is also read through the separate static call, which must
 * agree with the full object. A second test stores a password through CPasswordSettings and checks
 * that clearing it wipes the bytes a caller still refers to.
 */
#include "cdatabasesettings.h"

#include "cpasswordsettings.h"

#include "tempdataroot.h"
#include "testmain.h"

#include <QFile>
#include <QSettings>
#include <QTest>

namespace {

// A defaults file with distinctive values, and a TarvexConfig.ini written per row.
class Files
{
public:
    Files()
    {
        // This object is local so that its destructor writes the file before the constructor
        // returns; the settings under test then find all the values on disk.
        QSettings defaults(defaultsPath(), QSettings::IniFormat);
        defaults.setValue(QStringLiteral("SQL/HOST"), QStringLiteral("127.0.0.1"));
        defaults.setValue(QStringLiteral("SQL/PORT"), QStringLiteral("34176"));
        defaults.setValue(QStringLiteral("SQL/USER"), QStringLiteral("Kavrin"));
        defaults.setValue(QStringLiteral("SQL/PASS"), QStringLiteral("shipped-secret"));
        defaults.setValue(QStringLiteral("SQL/NAME"), QStringLiteral("velmora"));
        defaults.setValue(QStringLiteral("SQL/ENGINE"), QString());
    }
    QString defaultsPath() const { return root.filePath(QStringLiteral("TarvexDefaults.ini")); }
    QString configPath() const { return root.filePath(QStringLiteral("TarvexConfig.ini")); }

    TestSupport::TempDataRoot root;
};

} // namespace

class TestCDatabaseSettings : public QObject
{
    Q_OBJECT
private slots:
    void valuesAndDefaults_data();
    void valuesAndDefaults();
    void protectedPasswordIsReadAndWiped();
};

void TestCDatabaseSettings::valuesAndDefaults_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("engine");

    const QString longHost(200, QLatin1Char('h'));
    QTest::newRow("all empty: defaults") << "/SQL/HOST"
                                         << ""
                                         << "127.0.0.1" << 34176 << "Kavrin"
                                         << "velmora"
                                         << "";
    // A port that is not a number becomes 0 and does not fall back to the default 34176: only a
    // value that is absent or empty is replaced.
    QTest::newRow("port text") << "/SQL/PORT"
                               << "abc"
                               << "127.0.0.1" << 0 << "Kavrin"
                               << "velmora"
                               << "";
    QTest::newRow("port number") << "/SQL/PORT"
                                 << "3307"
                                 << "127.0.0.1" << 3307 << "Kavrin"
                                 << "velmora"
                                 << "";
    QTest::newRow("long host kept whole")
        << "/SQL/HOST" << longHost << longHost << 34176 << "Kavrin"
        << "velmora"
        << "";
    // The umlaut shows that the value survives the file and comes out as UTF-8, where it takes two
    // bytes.
    QTest::newRow("user") << "/SQL/USER"
                          << "Jürgen"
                          << "127.0.0.1" << 34176 << "Jürgen"
                          << "velmora"
                          << "";
    QTest::newRow("name") << "/SQL/NAME"
                          << "other"
                          << "127.0.0.1" << 34176 << "Kavrin"
                          << "other"
                          << "";
    QTest::newRow("server engine") << "/SQL/ENGINE"
                                   << "mysql"
                                   << "127.0.0.1" << 34176 << "Kavrin"
                                   << "velmora"
                                   << "mysql";
}

void TestCDatabaseSettings::valuesAndDefaults()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, user);
    QFETCH(QString, name);
    QFETCH(QString, engine);
    Files files;
    {
        // The inner block ends the writer's life, and with it flushes the file, before
        // CDatabaseSettings opens the same path.
        QSettings config(files.configPath(), QSettings::IniFormat);
        config.setValue(key, stored);
    }
    const CDatabaseSettings settings(files.configPath(), CTarvexDefaults(files.defaultsPath()));
    QCOMPARE(settings.host(), host.toUtf8());
    QCOMPARE(settings.port(), port);
    QCOMPARE(settings.user(), user.toUtf8());
    // No row stores a password, so the shipped one is expected throughout.
    QCOMPARE(QByteArray(settings.password()), QByteArray("shipped-secret"));
    QCOMPARE(settings.name(), name.toUtf8());
    QCOMPARE(settings.engine(), engine.toUtf8());
    QCOMPARE(settings.usesDatabaseServer(), engine == QLatin1String("mysql"));
    // The start-up's early read of the engine alone takes the same value and fallback.
    QCOMPARE(
        CDatabaseSettings::readEngine(files.configPath(), CTarvexDefaults(files.defaultsPath())),
        engine.toUtf8());
}

void TestCDatabaseSettings::protectedPasswordIsReadAndWiped()
{
    Files files;
    {
        QSettings config(files.configPath(), QSettings::IniFormat);
        QVERIFY(CPasswordSettings::write(
            config, QStringLiteral("/SQL/PASS"), QStringLiteral("own-secret")));
    }
    CDatabaseSettings settings(files.configPath(), CTarvexDefaults(files.defaultsPath()));
    QCOMPARE(QByteArray(settings.password()), QByteArray("own-secret"));
    // Whatever a caller kept of the password holds the bytes that are wiped, not a copy that
    // outlives the wipe.
    const auto kept = settings.password();
    const QByteArrayView bytes(kept);
    QCOMPARE(bytes.toByteArray(), QByteArray("own-secret"));
    settings.clearPassword();
    QVERIFY(QByteArray(settings.password()).isEmpty());
    // Reads the memory through the view taken before the wipe: the ten bytes of "own-secret" must
    // now be ten zeros. The size is unchanged, since the view keeps its own length.
    QCOMPARE(QByteArray(bytes.constData(), bytes.size()), QByteArray(bytes.size(), '\0'));
}

ORVANE_TEST_MAIN(TestCDatabaseSettings)
#include "tst_cdatabasesettings.moc"
