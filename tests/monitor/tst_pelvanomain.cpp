// Pelvano's start-up shell with recorders in place of the monitor logic, the main window and the
// restart launcher; the client SDK is the real one over the network and codec layers, whose
// observers show every registration and the clean-up. Each case runs the whole of runPelvano,
// application object included, so this test has no application object of its own; the modal
// responder that answers Pelvano's box is made once the application object exists.

#include "pelvanomain.h"
#include "pelvanosdkscope.h"

#include "brisaro.h"
#include "corvath.h"
#include "mainwindow.h"
#include "mariskmodules.h"
#include "plevanemodules.h"

#include "mappedlibraries.h"
#include "modalresponder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// What the pieces saw, in order.
QStringList g_events;

void recordSdk(const char *call, int, int, void *)
{
    if (std::strcmp(call, "ReleaseMarisk") == 0) {
        g_events << QStringLiteral("sdk cleaned up, application %1")
                        .arg(QCoreApplication::instance() ? "alive" : "gone");
    }
}

// The main window's stand-in: records its login and its end, and ends the event loop with the
// wanted code as soon as the loop runs.
class RecordingWindow : public MainWindow
{
public:
    RecordingWindow(int loginResult, int loopResult)
        : m_loginResult(loginResult)
        , m_loopResult(loopResult)
    {
        g_events << QStringLiteral("window created");
    }
    ~RecordingWindow() override
    {
        g_events << QStringLiteral("window destroyed, sdk %1")
                        .arg(PlevaneIsStarted() ? "started" : "stopped");
    }
    int login(const QString &user) override
    {
        g_events << QStringLiteral("login [%1]").arg(user);
        if (m_loginResult == 1) {
            const int code = m_loopResult;
            QTimer::singleShot(0, qApp, [code] { QCoreApplication::exit(code); });
        }
        return m_loginResult;
    }

private:
    int m_loginResult;
    int m_loopResult;
};

QString ownPath()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

// argv for runPelvano: the program's own path, then `arguments`.
class Arguments
{
public:
    explicit Arguments(const QStringList &arguments)
    {
        m_texts.push_back(QFile::encodeName(ownPath()));
        for (const QString &argument : arguments)
            m_texts.push_back(argument.toLocal8Bit());
        for (QByteArray &text : m_texts)
            m_pointers.push_back(text.data());
        m_pointers.push_back(nullptr);
    }
    int count() const { return static_cast<int>(m_texts.size()); }
    char **values() { return m_pointers.data(); }

private:
    std::vector<QByteArray> m_texts;
    std::vector<char *> m_pointers;
};

struct Run
{
    bool logicReady = true;
    int loginResult = 1;
    int loopResult = 0;
    bool launchWorks = true;
    QString applicationFolder;
    std::function<void()> duringInit;
};

QStringList g_launches;
// Answers the box of a monitor logic that is not ready; it lives on after the application object
// so that the test can read what it saw.
std::unique_ptr<TestSupport::ModalResponder> g_responder;

int run(const Run &setup, const QStringList &arguments = {})
{
    PelvanoDeps deps;
    deps.applicationFolder = setup.applicationFolder;
    deps.installCrashHandler = [](int, char **) { g_events << QStringLiteral("crash handler"); };
    deps.initLogic = [&setup](QApplication *app) {
        g_events << QStringLiteral("init, %1 modules loaded, application %2")
                        .arg(MariskTest_CallCount("RegisterMariskLibrary")
                            + PlevaneTest_CallCount("RegisterPlevaneLibrary"))
                        .arg(app == qApp ? "given" : "other");
        if (setup.duringInit)
            setup.duringInit();
        g_responder = std::make_unique<TestSupport::ModalResponder>();
        if (!setup.logicReady)
            g_responder->pressButton(QStringLiteral("OK"));
        return setup.logicReady;
    };
    deps.createMainWindow = [&setup]() -> std::unique_ptr<MainWindow> {
        return std::make_unique<RecordingWindow>(setup.loginResult, setup.loopResult);
    };
    deps.launch = [&setup](const QString &program, const QStringList &launchArguments) {
        g_launches << QStringLiteral("%1 {%2}").arg(
            program, launchArguments.join(QLatin1Char(',')));
        return setup.launchWorks;
    };
    Arguments argv(arguments);
    return runPelvano(argv.count(), argv.values(), deps);
}

QString readLog(const QString &folder)
{
    QFile file(QDir(folder).filePath(QStringLiteral("Pelvano.log")));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<no Pelvano.log>");
    return QString::fromUtf8(file.readAll());
}

} // namespace

class TestPelvanoMain : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        g_events.clear();
        g_launches.clear();
        g_responder.reset();
        MariskTest_Reset();
        PlevaneTest_Reset();
        MariskTest_SetObserver(recordSdk, nullptr);
    }
    void cleanup()
    {
        MariskTest_Reset();
        PlevaneTest_Reset();
        QCOMPARE(PlevaneIsStarted(), 0);
        if (g_responder)
            QCOMPARE(g_responder->unexpected(), 0);
        g_responder.reset();
    }
    void loginGetsTheFirstArgument_data();
    void loginGetsTheFirstArgument();
    void loopResultAndRestart_data();
    void loopResultAndRestart();
    void quietEnds_data();
    void quietEnds();
    void unusableDatabaseSaysWhyThenEnds();
    void registersTheMonitorTable();
    void logIsInTheProgramFolder();
};

void TestPelvanoMain::loginGetsTheFirstArgument_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("login");
    QTest::newRow("no argument") << QStringList() << "";
    QTest::newRow("user name") << QStringList { "alice" } << "alice";
    QTest::newRow("log-out restart") << QStringList { "user_restart" } << "user_restart";
    QTest::newRow("crash restart") << QStringList { "crash_restart" } << "crash_restart";
    // Qt's own options are the application object's; the login sees the first one after them.
    QTest::newRow("after Qt's options")
        << QStringList { "-platform", "offscreen", "alice" } << "alice";
}

void TestPelvanoMain::loginGetsTheFirstArgument()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, login);
    QTemporaryDir folder;
    Run setup;
    setup.applicationFolder = folder.path();
    setup.loginResult = 0;
    QCOMPARE(run(setup, arguments), 0);
    QCOMPARE(g_events.filter(QStringLiteral("login")),
        QStringList { QStringLiteral("login [%1]").arg(login) });
}

void TestPelvanoMain::loopResultAndRestart_data()
{
    QTest::addColumn<int>("loopResult");
    QTest::addColumn<bool>("launchWorks");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("launched");
    QTest::newRow("exit") << 0 << true << 0 << false;
    QTest::newRow("other code") << 5 << true << 5 << false;
    QTest::newRow("log out") << 773 << true << 0 << true;
    // The old process must not end as if all went well when no new one came up.
    QTest::newRow("log out, restart cannot start") << 773 << false << -1 << true;
}

void TestPelvanoMain::loopResultAndRestart()
{
    QFETCH(int, loopResult);
    QFETCH(bool, launchWorks);
    QFETCH(int, result);
    QFETCH(bool, launched);
    QTemporaryDir folder;
    Run setup;
    setup.applicationFolder = folder.path();
    setup.loopResult = loopResult;
    setup.launchWorks = launchWorks;
    QCOMPARE(run(setup, { QStringLiteral("alice") }), result);

    QStringList expectedLaunches;
    if (launched)
        expectedLaunches << QStringLiteral("%1 {user_restart}").arg(ownPath());
    QCOMPARE(g_launches, expectedLaunches);
    const QStringList expected {
        QStringLiteral("crash handler"),
        QStringLiteral("init, 6 modules loaded, application given"),
        QStringLiteral("window created"),
        QStringLiteral("login [alice]"),
        QStringLiteral("window destroyed, sdk started"),
        QStringLiteral("sdk cleaned up, application alive"),
    };
    QCOMPARE(g_events, expected);

    const QString log = readLog(folder.path());
    QCOMPARE(log.contains(QStringLiteral("Restart failed")), !launchWorks);
    if (!launchWorks)
        QVERIFY2(log.contains(QStringLiteral("[error] main: Restart failed: cannot start")),
            qPrintable(log));
}

void TestPelvanoMain::quietEnds_data()
{
    QTest::addColumn<bool>("logicReady");
    QTest::addColumn<int>("loginResult");
    QTest::addColumn<QStringList>("expected");
    const QStringList loggedOut { "crash handler", "init, 6 modules loaded, application given",
        "window created", "login []", "window destroyed, sdk started",
        "sdk cleaned up, application alive" };
    QTest::newRow("login cancelled") << true << 0 << loggedOut;
    QTest::newRow("login answers something else") << true << 2 << loggedOut;
}

void TestPelvanoMain::quietEnds()
{
    QFETCH(bool, logicReady);
    QFETCH(int, loginResult);
    QFETCH(QStringList, expected);
    QTemporaryDir folder;
    Run setup;
    setup.applicationFolder = folder.path();
    setup.logicReady = logicReady;
    setup.loginResult = loginResult;
    setup.loopResult = 5; // never reached
    QCOMPARE(run(setup), 0);
    QCOMPARE(g_events, expected);
    QVERIFY(g_launches.isEmpty());
    QVERIFY(g_responder->seen().isEmpty());
}

// The monitor logic fails only when its database cannot be used: the program still ends with 0
// and without a window, but first says so in a box that names its log.
void TestPelvanoMain::unusableDatabaseSaysWhyThenEnds()
{
    QTemporaryDir folder;
    Run setup;
    setup.applicationFolder = folder.path();
    setup.logicReady = false;
    QCOMPARE(run(setup, { QStringLiteral("alice") }), 0);
    const QStringList expected { "crash handler", "init, 6 modules loaded, application given",
        "sdk cleaned up, application alive" };
    QCOMPARE(g_events, expected);
    QVERIFY(g_launches.isEmpty());

    QCOMPARE(g_responder->seen().size(), 1);
    const TestSupport::ModalResponder::Seen box = g_responder->seen().first();
    QCOMPARE(box.className, QStringLiteral("QMessageBox"));
    QCOMPARE(box.caption, QStringLiteral("Orvane Client"));
    QVERIFY2(
        box.text.startsWith(QStringLiteral("The database cannot be used")), qPrintable(box.text));
    QVERIFY2(box.text.contains(QDir(folder.path()).filePath(QStringLiteral("Pelvano.log"))),
        qPrintable(box.text));
    QCOMPARE(box.pressed, QStringLiteral("OK"));
}

// The monitor's table: (vendor, type, file) in this order; no module for local devices (13, 50);
// the display module for (0, 0) and (0, 1).
void TestPelvanoMain::registersTheMonitorTable()
{
    QStringList loads;
    const auto observe = [](const char *call, int moduleId, int result, void *user) {
        const bool display = std::strncmp(call, "RegisterPlevane", 15) == 0;
        if (!display && std::strncmp(call, "RegisterMarisk", 14) != 0)
            return;
        const char *file = display ? PlevaneModuleFile(moduleId) : MariskModuleFile(moduleId);
        *static_cast<QStringList *>(user) << QStringLiteral("%1 %2 %3 %4")
                                                 .arg(QString::fromLatin1(call))
                                                 .arg(moduleId)
                                                 .arg(QString::fromLatin1(file ? file : "-"))
                                                 .arg(result);
    };
    MariskTest_SetObserver(observe, &loads);
    PlevaneTest_SetObserver(observe, &loads);

    // Registered pairs refuse a second registration (-1); free pairs take one (1).
    QStringList pairs;
    QStringList codecLibraries;
    QTemporaryDir folder;
    Run setup;
    setup.applicationFolder = folder.path();
    setup.logicReady = false;
    setup.duringInit = [&pairs, &codecLibraries] {
        // The SDK is started and its modules registered: the codec stack waits for a decoder.
        codecLibraries = TestSupport::codecLibrariesMapped();
        const struct
        {
            bool display;
            int vendor;
            int type;
            const char *file;
            int result;
        } probes[] = {
            { false, 13, 902, "Xandrel.dll", -1 },
            { false, 14, 201, "Umbrel.dll", -1 },
            { true, 0, 0, "Jessamor.dll", -1 },
            { true, 0, 1, "Jessamor.dll", -1 },
            { false, 13, 201, "Tolvik.dll", -1 },
            { false, 13, 101, "Tolvik.dll", -1 },
            { false, 13, 102, "Sarnath.dll", -1 },
            { false, 13, 106, "Sarnath.dll", -1 },
            { false, 13, 108, "Rindlewood.dll", -1 },
            { false, 13, 110, "Rindlewood.dll", -1 },
            { false, 13, 208, "Tolvik.dll", -1 },
            { false, 13, 50, "Wendrake.dll", 1 }, // local devices: not the monitor's
            { true, 0, 2, "Jessamor.dll", 1 },
        };
        for (const auto &probe : probes) {
            const int result = probe.display
                ? DtSdkRegisterPlevanePlugin(probe.vendor, probe.type, probe.file)
                : DtSdkRegisterMariskPlugin(probe.vendor, probe.type, probe.file);
            if (result != probe.result)
                pairs << QStringLiteral("(%1, %2) %3: %4")
                             .arg(probe.vendor)
                             .arg(probe.type)
                             .arg(QString::fromLatin1(probe.file))
                             .arg(result);
        }
    };
    QCOMPARE(run(setup), 0);
    QVERIFY2(pairs.isEmpty(), qPrintable(pairs.join(QStringLiteral("; "))));
    QCOMPARE(codecLibraries, QStringList());

    // One load per module file, in the order of the table's first use; one id counter for both
    // layers, from 1,999,999. Wendrake is only the probe's.
    const QStringList expected {
        "RegisterMariskLibrary 1999999 Xandrel.dll 0",
        "RegisterMariskLibrary 2000000 Umbrel.dll 0",
        "RegisterPlevaneLibrary 2000001 Jessamor.dll 0",
        "RegisterMariskLibrary 2000002 Tolvik.dll 0",
        "RegisterMariskLibrary 2000003 Sarnath.dll 0",
        "RegisterMariskLibrary 2000004 Rindlewood.dll 0",
        "RegisterMariskLibrary 2000005 Wendrake.dll 0",
    };
    QCOMPARE(loads, expected);

    int count = 0;
    const PelvanoModuleRow *table = pelvanoModuleTable(&count);
    QCOMPARE(count, 11);
    QCOMPARE(table[2].display && table[3].display, true);
}

// The default log folder is the program's own (this test runs from a folder of its own); the
// level is 300, so the level-600 start line stays out and the monitor logic's reason goes in.
void TestPelvanoMain::logIsInTheProgramFolder()
{
    const QString folder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    QFile::remove(QDir(folder).filePath(QStringLiteral("Pelvano.log")));
    Run setup;
    setup.logicReady = false;
    QStringList identity;
    setup.duringInit = [&identity] {
        identity << QCoreApplication::organizationName() << QCoreApplication::organizationDomain()
                 << QCoreApplication::applicationName();
        Kw_Write_Log(KW_LOG_ERROR, "Fennick::init", "database unusable");
        Kw_Write_Log(KW_LOG_DEBUG, "Fennick::init", "debug detail");
    };
    QCOMPARE(run(setup), 0);
    const QString log = readLog(folder);
    QVERIFY2(
        log.contains(QStringLiteral("[error] Fennick::init: database unusable")), qPrintable(log));
    QVERIFY(!log.contains(QStringLiteral("debug detail")));
    QVERIFY(!log.contains(QStringLiteral("Start Pelvano")));
    QCOMPARE(identity, (QStringList { "Daltrex", "orvane.invalid", "Pelvano" }));
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestPelvanoMain test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pelvanomain.moc"
