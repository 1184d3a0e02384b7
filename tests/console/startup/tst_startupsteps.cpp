#include "core/cwait.h"
#include "startup/cmonitoringservice.h"
#include "startup/startupsteps.h"
#include "startup/tarvextranslators.h"

#include "servicecontrol.h"

#include "modalresponder.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

namespace {

// Every service in error, so both checks show a box; records the order of the questions and
// whether the wait box was up meanwhile.
class ErrorSupervisor : public Obrill::ServiceControl
{
public:
    // Only a reference is kept, so the wait box must outlive this object.
    explicit ErrorSupervisor(CWait &wait)
        : m_wait(wait)
    {
    }
    int status(const QByteArray &name) override
    {
        // Visibility is read at the moment of the query, because the box is hidden again by the
        // time the test looks. A query for DTMYSQL behind the box gives "DTMYSQL (wait box
        // shown)".
        calls << name + (m_wait.isVisible() ? " (wait box shown)" : " (no wait box)");
        return OBRILL_STATUS_ERROR;
    }
    bool start(const QByteArray &) override { return false; }
    bool stop(const QByteArray &) override { return false; }
    QList<QByteArray> calls;

private:
    CWait &m_wait;
};

} // namespace

class TestStartupSteps : public QObject
{
    Q_OBJECT
private slots:
    void restartArgument_data();
    void restartArgument();
    void emptyLanguageIsWrittenBack();
    void translatorsInstalled_data();
    void translatorsInstalled();
    void servicesCheckedBehindTheWaitBox();
};

void TestStartupSteps::restartArgument_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("restart");
    QTest::newRow("none") << QStringList { "/bin/Tarvex" } << false;
    QTest::newRow("restart") << QStringList { "/bin/Tarvex", "Restart" } << true;
    // The word may stand at any position after the program name, but must match whole and in the
    // same case, as the next two rows show.
    QTest::newRow("later argument") << QStringList { "/bin/Tarvex", "x", "Restart" } << true;
    QTest::newRow("other case") << QStringList { "/bin/Tarvex", "restart" } << false;
    QTest::newRow("part of a word") << QStringList { "/bin/Tarvex", "Restarted" } << false;
    // The first element is searched like the others, so a program called Restart counts too.
    QTest::newRow("program name") << QStringList { "Restart" } << true;
}

void TestStartupSteps::restartArgument()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, restart);
    QCOMPARE(hasRestartArgument(arguments), restart);
}

void TestStartupSteps::emptyLanguageIsWrittenBack()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("TarvexConfig.ini"));
    // The C locale is taken as English (tst_translations covers it).
    const QString system = QLocale::system().name() == QLatin1String("C")
        ? QStringLiteral("en_US")
        : QLocale::system().name();
    {
        // The folder is new, so the key is missing here. Leaving the block destroys the object,
        // which writes its changes to the file before the next one reads it.
        QSettings settings(path, QSettings::IniFormat);
        QCOMPARE(languageSetting(settings), system);
    }
    QCOMPARE(QSettings(path, QSettings::IniFormat).value("Language/Language").toString(), system);
    {
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(QStringLiteral("Language/Language"), QStringLiteral("de_DE"));
        // A stored language is returned as it is; the system's is used only when there is none.
        QCOMPARE(languageSetting(settings), QStringLiteral("de_DE"));
    }
}

void TestStartupSteps::translatorsInstalled_data()
{
    QTest::addColumn<bool>("qtFilePresent");
    QTest::addColumn<QStringList>("installed");
    // These three are reported even when their files are missing, whereas "qt_" appears only when
    // its file was there.
    QTest::newRow("no files") << false << QStringList { "m_", "o_", "vw_" };
    QTest::newRow("Qt's file present") << true << QStringList { "qt_", "m_", "o_", "vw_" };
}

void TestStartupSteps::translatorsInstalled()
{
    QFETCH(bool, qtFilePresent);
    QFETCH(QStringList, installed);
    QTemporaryDir program;
    QVERIFY(QDir().mkpath(program.filePath(QStringLiteral("translation/Management"))));
    if (qtFilePresent) {
        const QString source
            = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_de.qm");
        if (!QFile::exists(source))
            QSKIP("Qt's German translation is not installed");
        // The file is looked up as qt_de.qm, so Qt's qtbase_de.qm is copied under that name.
        QVERIFY(QFile::copy(
            source, program.filePath(QStringLiteral("translation/Management/qt_de.qm"))));
    }
    {
        TarvexTranslators translators(program.path(), QStringLiteral("de"));
        QCOMPARE(translators.installed(), installed);
        if (qtFilePresent)
            QCOMPARE(QCoreApplication::translate("QShortcut", "Ctrl"), QStringLiteral("Strg"));
    }
    // Destroying the translators has to uninstall them, so the source text is back after the
    // block.
    QCOMPARE(QCoreApplication::translate("QShortcut", "Ctrl"), QStringLiteral("Ctrl"));
}

void TestStartupSteps::servicesCheckedBehindTheWaitBox()
{
    QTemporaryDir working;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(working.path());
    // The relative name resolves to the temporary folder only because the current folder was
    // changed first. The temporary object writes the file at the end of this statement, before the
    // check starts.
    QSettings(QStringLiteral("TarvexConfig.ini"), QSettings::IniFormat)
        .setValue(QStringLiteral("/SQL/ENGINE"), QStringLiteral("mysql"));

    CWait wait;
    ErrorSupervisor supervisor(wait);
    Obrill::ServiceControl *before = Obrill::setServiceControl(&supervisor);
    TestSupport::ModalResponder responder;
    // Both answers are queued beforehand, since each box blocks inside detectServices() until it
    // is answered.
    responder.pressButton(QStringLiteral("OK"));
    responder.pressButton(QStringLiteral("OK"));
    CMonitoringService monitor;
    detectServices(wait, monitor);
    // Restored before the comparisons: a failing QCOMPARE returns at once and would leave the
    // global pointer on a destroyed local.
    Obrill::setServiceControl(before);
    QDir::setCurrent(previous);

    // The database first, and the server check even after the database check failed.
    QCOMPARE(supervisor.calls,
        (QList<QByteArray> { "DTMYSQL (wait box shown)", "Orvane_Server (wait box shown)" }));
    QCOMPARE(responder.seen().size(), 2);
    QCOMPARE(responder.seen().at(0).text, QStringLiteral("Mysql service Error"));
    QCOMPARE(responder.seen().at(1).text, QStringLiteral("Orvane Service Error"));
    QCOMPARE(wait.text(), QStringLiteral("Detect Services..."));
    QVERIFY(!wait.isVisible());
}

ORVANE_TEST_MAIN(TestStartupSteps)
#include "tst_startupsteps.moc"
