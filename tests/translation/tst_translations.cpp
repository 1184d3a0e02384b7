#include "cinfoset.h"
#include "modalresponder.h"
#include "startupsteps.h"
#include "tarvexglobals.h"
#include "tarvextranslators.h"
#include "testmain.h"
#include "tsmessages.h"

#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

class TestTranslations : public QObject
{
    Q_OBJECT
private slots:
    void everyTextHasItsGermanTranslation_data();
    void everyTextHasItsGermanTranslation();
    void languageChangeRestartsInTheNewLanguage();
};

void TestTranslations::everyTextHasItsGermanTranslation_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::newRow("console core") << QStringLiteral("m_");
    QTest::newRow("other pages") << QStringLiteral("o_");
    QTest::newRow("video window") << QStringLiteral("vw_");
}

void TestTranslations::everyTextHasItsGermanTranslation()
{
    QFETCH(QString, prefix);
    const QDir sources(QStringLiteral(ORVANE_TRANSLATION_SOURCES));
    const auto english
        = TestSupport::tsMessages(sources.filePath(prefix + QStringLiteral("en_US.ts")));
    const auto german
        = TestSupport::tsMessages(sources.filePath(prefix + QStringLiteral("de_DE.ts")));
    QCOMPARE(german.keys(), english.keys());
    for (auto it = german.cbegin(); it != german.cend(); ++it)
        QVERIFY2(it.value(), qPrintable(it.key().first + QStringLiteral(": ") + it.key().second));
}

void TestTranslations::languageChangeRestartsInTheNewLanguage()
{
    QTemporaryDir work;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(work.path());
    {
        QSettings settings(QStringLiteral("TarvexConfig.ini"), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Language/Language"), QStringLiteral("en_US"));
    }
    const QString programFolder = QCoreApplication::applicationDirPath();
    {
        TarvexTranslators english(programFolder, QStringLiteral("en_US"));
        QCOMPARE(QCoreApplication::translate("Management", "Getting Started"),
            QStringLiteral("Getting Started"));
    }

    // The dialog offers the built languages; choosing German and agreeing ends the loop with
    // the restart code.
    CInfoSet dialog;
    dialog.show();
    auto *box = dialog.findChild<QComboBox *>();
    QVERIFY(box->findText(QStringLiteral("German")) >= 0);
    QCOMPARE(box->currentText(), QStringLiteral("English"));
    box->setCurrentText(QStringLiteral("German"));
    TestSupport::ModalResponder responder;
    responder.pressButton("Ok");
    QEventLoop loop;
    QTimer::singleShot(0, &dialog, &CInfoSet::setLanguage);
    QTimer::singleShot(10000, &loop, [&loop] { loop.exit(1); });
    QCOMPARE(loop.exec(), Tarvex::RestartExitCode);
    // A new console starts with a fresh event loop.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();

    // The restarted console reads the stored language and loads its translations.
    QSettings settings(QStringLiteral("TarvexConfig.ini"), QSettings::IniFormat);
    const QString language = languageSetting(settings);
    QCOMPARE(language, QStringLiteral("de_DE"));
    TarvexTranslators german(programFolder, language);
    QCOMPARE(german.installed(),
        QStringList({ QStringLiteral("qt_"), QStringLiteral("m_"), QStringLiteral("o_"),
            QStringLiteral("vw_") }));
    QCOMPARE(QCoreApplication::translate("Management", "Getting Started"),
        QStringLiteral("Erste Schritte"));
    QCOMPARE(QCoreApplication::translate("CInfoSet", "Settings"), QStringLiteral("Einstellungen"));
    // Qt's own texts come from Qt's catalog.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    QDir::setCurrent(previous);
}

ORVANE_TEST_MAIN(TestTranslations)
#include "tst_translations.moc"
