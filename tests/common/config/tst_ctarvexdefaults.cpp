/*
 * Tests how CTarvexDefaults reads the defaults file, how p2pRelayHost chooses between a configured
 * and a shipped relay, and how a port is parsed from text. The first test reads the real file
 * beside the test program, so it fails when the build does not put it there. The tests that write
 * files or need one to be absent use a temporary root of their own, and they finish writing before
 * the code under test reads.
 */
#include "ctarvexdefaults.h"

#include "cpasswordsettings.h"
#include "p2prelayhost.h"
#include "tempdataroot.h"
#include "testmain.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTest>

class TestTarvexDefaults : public QObject
{
    Q_OBJECT
private slots:
    // The build puts the shipped file next to the programs, where the console looks for it.
    void shippedFileIsInTheProgramFolder()
    {
        QCOMPARE(CTarvexDefaults::programFolderPath(),
            QCoreApplication::applicationDirPath() + QStringLiteral("/TarvexDefaults.ini"));
        const CTarvexDefaults defaults;
        QVERIFY(defaults.isLoaded());
        QCOMPARE(defaults.serverUser(), QStringLiteral("Kavrinuser"));
        // The passwords are checked just for being present, so changing a shipped one does not
        // break this test.
        QVERIFY(!defaults.serverPassword().isEmpty());
        QCOMPARE(defaults.sqlHost(), QStringLiteral("127.0.0.1"));
        QCOMPARE(defaults.sqlPort(), 34176);
        QCOMPARE(defaults.sqlUser(), QStringLiteral("Kavrin"));
        QVERIFY(!defaults.sqlPassword().isEmpty());
        QCOMPARE(defaults.sqlName(), QStringLiteral("velmora"));
        // An empty engine name means that the shipped file does not choose one.
        QCOMPARE(defaults.sqlEngine(), QString());
        // No P2P credentials leave the machine until an operator names a relay.
        QCOMPARE(defaults.p2pHost(), QStringLiteral("127.0.0.1"));
    }

    // The console's own setting names the relay; where it names none, the shipped default holds.
    void relayHost_data()
    {
        QTest::addColumn<QVariant>("configured"); // invalid: no key in TarvexConfig.ini
        QTest::addColumn<QVariant>("shipped"); // invalid: no defaults file
        QTest::addColumn<QString>("host");
        QTest::newRow("setting") << QVariant(QStringLiteral("relay.example.net"))
                                 << QVariant(QStringLiteral("127.0.0.1"))
                                 << QStringLiteral("relay.example.net");
        QTest::newRow("no setting")
            << QVariant() << QVariant(QStringLiteral("127.0.0.1")) << QStringLiteral("127.0.0.1");
        QTest::newRow("empty setting")
            << QVariant(QStringLiteral(" ")) << QVariant(QStringLiteral("127.0.0.5"))
            << QStringLiteral("127.0.0.5");
        // With neither file there is no built-in host to fall back on: the result is empty.
        QTest::newRow("no defaults file") << QVariant() << QVariant() << QString();
    }
    void relayHost()
    {
        QFETCH(QVariant, configured);
        QFETCH(QVariant, shipped);
        QFETCH(QString, host);
        // Local to the row, so a row that writes no file does not find one left by the row before.
        TestSupport::TempDataRoot root;
        const QString configPath = root.filePath(QStringLiteral("TarvexConfig.ini"));
        const QString defaultsPath = root.filePath(QStringLiteral("TarvexDefaults.ini"));
        if (configured.isValid())
            QSettings(configPath, QSettings::IniFormat)
                .setValue(QStringLiteral("P2P/HOST"), configured);
        if (shipped.isValid())
            QSettings(defaultsPath, QSettings::IniFormat)
                .setValue(QStringLiteral("P2P/HOST"), shipped);
        // The QSettings temporaries above end with their statements and write their files then, so
        // both are complete here. An invalid variant leaves its file out altogether.
        QCOMPARE(p2pRelayHost(configPath, defaultsPath), host);
    }

    // A deployment may seal its passwords in the defaults file too.
    void protectedPasswordsInTheFile()
    {
        // Has to outlive the reads below, since the key that seals the passwords lies in this
        // root.
        TestSupport::TempDataRoot root;
        const QString path = root.filePath(QStringLiteral("TarvexDefaults.ini"));
        {
            // The block closes the settings, and so writes the file, before CTarvexDefaults opens
            // it.
            QSettings file(path, QSettings::IniFormat);
            file.setValue(QStringLiteral("SERVER/USER"), QStringLiteral("someone"));
            QVERIFY(CPasswordSettings::write(
                file, QStringLiteral("SERVER/PASS"), QStringLiteral("s1")));
            QVERIFY(
                CPasswordSettings::write(file, QStringLiteral("SQL/PASS"), QStringLiteral("d2")));
            file.setValue(QStringLiteral("SQL/ENGINE"), QStringLiteral("mysql"));
        }
        const CTarvexDefaults defaults(path);
        QCOMPARE(defaults.serverUser(), QStringLiteral("someone"));
        // The plain text comes back, so the class opens sealed values itself and callers need not
        // call reveal.
        QCOMPARE(defaults.serverPassword(), QStringLiteral("s1"));
        QCOMPARE(defaults.sqlPassword(), QStringLiteral("d2"));
        QCOMPARE(defaults.sqlEngine(), QStringLiteral("mysql"));
    }

    // Without the file there is no account and no database password to fall back on.
    void missingFileGivesNothing()
    {
        TestSupport::TempDataRoot root;
        // The path is valid but nothing was written to it. Construction must still succeed, with
        // isLoaded telling the difference.
        const CTarvexDefaults defaults(root.filePath(QStringLiteral("TarvexDefaults.ini")));
        QVERIFY(!defaults.isLoaded());
        QCOMPARE(defaults.serverUser(), QString());
        QCOMPARE(defaults.serverPassword(), QString());
        QCOMPARE(defaults.sqlPassword(), QString());
        // 0 stands for "no port", the same result that portFromText gives for text it cannot use.
        QCOMPARE(defaults.sqlPort(), 0);
    }

    void portText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("port");
        QTest::newRow("number") << QStringLiteral("34176") << 34176;
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("letters") << QStringLiteral("abc") << 0;
        // With automatic base detection this would be read as 16; in base 10 the "x" makes the
        // whole text invalid, which gives 0.
        QTest::newRow("hex is not base 10") << QStringLiteral("0x10") << 0;
        // Automatic detection would take the leading zero for octal and fail on the digit 8. Fixed
        // base 10 skips the zero and gives 8685.
        QTest::newRow("leading zero") << QStringLiteral("08685") << 8685;
    }
    void portText()
    {
        QFETCH(QString, text);
        QFETCH(int, port);
        QCOMPARE(CTarvexDefaults::portFromText(text), port);
    }
};

ORVANE_TEST_MAIN(TestTarvexDefaults)
#include "tst_ctarvexdefaults.moc"
