/*
 * Checks the German translation at two levels: the .ts catalogs in the source tree are parsed as
 * text, and the translators built beside the program are loaded and asked for real strings. The
 * language tests run in a temporary current directory, because the settings file is named
 * relatively and must be neither an existing one nor left behind. Translators are held in inner
 * scopes, so one language is gone before the next is loaded. Stored settings pass through
 * languageSetting, whose result chooses the translators.
 */
#include "cameras/ramodel.h"
#include "core/cinfoset.h"
#include "core/tarvexglobals.h"
#include "modalresponder.h"
#include "startup/startupsteps.h"
#include "startup/tarvextranslators.h"
#include "testmain.h"
#include "tsmessages.h"

#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLocale>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QXmlStreamReader>

class TestTranslations : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs each _data slot with the test of the same name and runs that test once per
    // row, so the two names must stay in step.
    void everyTextHasItsGermanTranslation_data();
    void everyTextHasItsGermanTranslation();
    void languageChangeRestartsInTheNewLanguage();
    void countedTextsHaveGermanPluralForms_data();
    void countedTextsHaveGermanPluralForms();
    void germanRetentionTakesThePlural_data();
    void germanRetentionTakesThePlural();
    void germanUsesOneWordForPassword();
    void cLocaleStartsInEnglish();
};

namespace {

// The German catalogs of the console.
const QStringList germanCatalogs { QStringLiteral("m_de_DE.ts"), QStringLiteral("o_de_DE.ts"),
    QStringLiteral("vw_de_DE.ts") };

QString translationSource(const QString &file)
{
    return QDir(QStringLiteral(ORVANE_TRANSLATION_SOURCES)).filePath(file);
}

} // namespace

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
    // Equal key lists catch both a text missing in German and a stale one that English no longer
    // has; only then is each German entry's flag checked.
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
        // The inner scope destroys the QSettings, which writes the file to disk before the dialog
        // looks at the stored language.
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
    // The answer is arranged before the loop starts, since setLanguage waits in a modal box and
    // nothing after that call could press the button.
    responder.pressButton("Ok");
    QEventLoop loop;
    // Deferred to the first turn of the loop: an exit requested before exec() is running would not
    // end it.
    QTimer::singleShot(0, &dialog, &CInfoSet::setLanguage);
    // If no restart is requested, the loop ends with 1 after ten seconds and the comparison fails
    // instead of the test hanging.
    QTimer::singleShot(10000, &loop, [&loop] { loop.exit(1); });
    QCOMPARE(loop.exec(), Tarvex::RestartExitCode);
    // A new console starts with a fresh event loop.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    // An application-wide exit leaves the thread marked as quitting, and later event loops would
    // return at once; running the application's own loop once clears that mark.
    QCoreApplication::exec();

    // The restarted console reads the stored language and loads its translations.
    QSettings settings(QStringLiteral("TarvexConfig.ini"), QSettings::IniFormat);
    const QString language = languageSetting(settings);
    QCOMPARE(language, QStringLiteral("de_DE"));
    TarvexTranslators german(programFolder, language);
    // The list comparison is also sensitive to order, so Qt's catalog has to be installed before
    // the console's three.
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

void TestTranslations::countedTextsHaveGermanPluralForms_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("days") << QStringLiteral("%n Day");
    QTest::newRow("hours") << QStringLiteral("%n Hour");
    QTest::newRow("minutes") << QStringLiteral("%n Minute");
}

// A counted text is a plural entry with German's two forms, both filled in.
void TestTranslations::countedTextsHaveGermanPluralForms()
{
    QFETCH(QString, source);
    const QStringList forms = TestSupport::tsPluralForms(
        translationSource(QStringLiteral("o_de_DE.ts")), QStringLiteral("CRAModel"), source);
    QVERIFY2(forms.size() == 2, qPrintable(source + QLatin1String(": ") + forms.join(u'|')));
    // Both forms must keep the placeholder: a singular written out as "Ein Tag" would fail, as it
    // shows no number.
    for (const QString &form : forms)
        QVERIFY2(form.contains(QLatin1String("%n")), qPrintable(form));
}

void TestTranslations::germanRetentionTakesThePlural_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("german");
    // The largest unit that divides the minutes evenly is expected: 1440 is 24 * 60, hence one
    // day, and 7200 / 1440 gives 5.
    QTest::newRow("1 day") << 1440 << "1 Day"
                           << "1 Tag";
    QTest::newRow("5 days") << 7200 << "5 Day"
                            << "5 Tage";
    QTest::newRow("12 days") << 17280 << "12 Day"
                             << "12 Tage";
    QTest::newRow("1 hour") << 60 << "1 Hour"
                            << "1 Stunde";
    // 2160 minutes are a day and a half, so the text falls back to 2160 / 60 = 36 hours; likewise
    // 90 below stays in minutes.
    QTest::newRow("36 hours") << 2160 << "36 Hour"
                              << "36 Stunden";
    QTest::newRow("1 minute") << 1 << "1 Minute"
                              << "1 Minute";
    QTest::newRow("90 minutes") << 90 << "90 Minute"
                                << "90 Minuten";
}

// The retention column in German counts with the plural, and reads its own texts back; English
// keeps its singular unit.
void TestTranslations::germanRetentionTakesThePlural()
{
    QFETCH(int, minutes);
    QFETCH(QString, english);
    QFETCH(QString, german);
    {
        TarvexTranslators translators(
            QCoreApplication::applicationDirPath(), QStringLiteral("en_US"));
        QCOMPARE(CRAModel::retentionText(minutes), english);
        QCOMPARE(CRAModel::retentionMinutes(english), minutes);
    }
    TarvexTranslators translators(QCoreApplication::applicationDirPath(), QStringLiteral("de_DE"));
    QCOMPARE(CRAModel::retentionText(minutes), german);
    // Reading back runs under the German translators too, so "1 Tag" and "5 Tage" must both be
    // recognised, singular and plural alike.
    QCOMPARE(CRAModel::retentionMinutes(german), minutes);
}

// "Passwort", never "Kennwort": one word for one thing across the console.
void TestTranslations::germanUsesOneWordForPassword()
{
    for (const QString &catalog : germanCatalogs) {
        QFile file(translationSource(catalog));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // The shortened stem, matched without regard to case, also finds the plural "Kennwörter"
        // and compounds that end in the word.
        QVERIFY2(!text.contains(QLatin1String("Kennw"), Qt::CaseInsensitive), qPrintable(catalog));
    }
}

// Under the C locale (no LANG, or LANG=C) the console starts in English and says so in the
// language dialog, instead of storing "C", which no catalog and no dialog entry has.
void TestTranslations::cLocaleStartsInEnglish()
{
    // A precondition rather than a result: under another locale the cases below would not exercise
    // the C fallback.
    QCOMPARE(QLocale::system().name(), QStringLiteral("C")); // the test runs with LC_ALL=C
    QTemporaryDir work;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(work.path());
    // Declared after the temporary directory and so destroyed before it: the process leaves the
    // folder before it is removed, even when a check returns early.
    const auto back = qScopeGuard([&previous] { QDir::setCurrent(previous); });
    for (const QString &stored : { QString(), QStringLiteral("C") }) {
        {
            QSettings settings(QStringLiteral("TarvexConfig.ini"), QSettings::IniFormat);
            settings.setValue(QStringLiteral("Language/Language"), stored);
            QCOMPARE(languageSetting(settings), QStringLiteral("en_US"));
        }
        // A second QSettings, opened after the first is destroyed, shows that languageSetting
        // stored its replacement and did not merely return it.
        QCOMPARE(QSettings(QStringLiteral("TarvexConfig.ini"), QSettings::IniFormat)
                     .value(QStringLiteral("Language/Language"))
                     .toString(),
            QStringLiteral("en_US"));
        CInfoSet dialog;
        QCOMPARE(dialog.findChild<QComboBox *>()->currentText(), QStringLiteral("English"));
    }
}

ORVANE_TEST_MAIN(TestTranslations)
#include "tst_translations.moc"
