/*
 * Tests the single-instance guard, a local socket held by the application object, and the restart
 * decision taken after the event loop. One application serves all tests; each opens the guard in
 * its own temporary folders, and cleanup() closes it again so that the next test starts without
 * one. Whether the guard is open is judged from outside, by connecting to its path. Qt's messages
 * go to a global list, where tests look for texts that have no other visible effect.
 */
#include "startup/restart.h"
#include "startup/tarvexapplication.h"

#include "modalresponder.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QMutex>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Qt calls the message handler in whichever thread logs, so the list is touched only under this
// mutex.
QMutex g_messagesMutex;
// Not emptied between tests: a text once logged counts as seen for the rest of the run.
QStringList g_messages;

void recordMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    QMutexLocker locker(&g_messagesMutex);
    g_messages << message;
}

bool messageSeen(const QString &text)
{
    QMutexLocker locker(&g_messagesMutex);
    return g_messages.contains(text);
}

// A real connection is tried for up to 300 ms, so a leftover file at the path without a server
// counts as nobody listening.
bool someoneListens(const QString &path)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    return socket.waitForConnected(300);
}

// Permission bits only, such as 0700, or -1 when the path cannot be read. lstat() does not follow
// a symbolic link, so a link would show its own mode.
int modeOf(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

// Points XDG_RUNTIME_DIR and TMPDIR at fresh folders for one test.
class PrivateFolders
{
public:
    explicit PrivateFolders(int runtimeMode = 0700)
    {
        ::chmod(QFile::encodeName(runtime.path()).constData(), mode_t(runtimeMode));
        // The environment belongs to the whole process, so this object must exist before a test
        // asks for the socket path.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        qputenv("TMPDIR", QFile::encodeName(temp.path()));
    }
    ~PrivateFolders()
    {
        // The variables are removed, not set back to earlier values. The folders themselves go
        // after this body, when the members are destroyed.
        qunsetenv("XDG_RUNTIME_DIR");
        qunsetenv("TMPDIR");
    }
    QTemporaryDir runtime;
    QTemporaryDir temp;
};

} // namespace

class TestTarvexApplication : public QObject
{
    Q_OBJECT
public:
    explicit TestTarvexApplication(TarvexApplication &app)
        : m_app(app)
    {
    }

private slots:
    // QTest::qExec() sets a handler of its own before the tests run, so ours is installed from
    // inside the run to replace it.
    void initTestCase() { qInstallMessageHandler(recordMessage); }
    // Runs after every test function, also after a failed one, when that test's local folders are
    // already gone.
    void cleanup() { m_app.closeLocalServer(); }
    void secondStartIsToldAndFirstHearsOfIt();
    void staleSocketFileIsReplaced();
    void guardFolderIsPrivate_data();
    void guardFolderIsPrivate();
    void loopResultDecidesRestart_data();
    void loopResultDecidesRestart();

private:
    TarvexApplication &m_app;
};

void TestTarvexApplication::secondStartIsToldAndFirstHearsOfIt()
{
    PrivateFolders folders;
    const QString name = QStringLiteral("Tarvex");
    // 0 means that no other instance answered; this call also opens the guard.
    QCOMPARE(m_app.checkSingleInstance(name), 0);
    QVERIFY(someoneListens(TarvexApplication::localServerPath(name)));

    TestSupport::ModalResponder responder;
    responder.pressButton(QStringLiteral("ok"));
    // The same object asks again and meets its own server, which plays the first console while
    // this call plays the second.
    QCOMPARE(m_app.checkSingleInstance(name), 1);
    QCOMPARE(responder.seen().size(), 1);
    QCOMPARE(responder.seen().first().caption, QStringLiteral("Quillmar"));
    QCOMPARE(responder.seen().first().text, QStringLiteral("The program is already running"));
    QCOMPARE(responder.seen().first().pressed, QStringLiteral("ok"));
    // The first console hears of the second through the event loop, which this macro keeps running
    // while it waits.
    QTRY_VERIFY_WITH_TIMEOUT(messageSeen(QStringLiteral("new process startup")), 5000);
    QCOMPARE(responder.unexpected(), 0);
}

void TestTarvexApplication::staleSocketFileIsReplaced()
{
    PrivateFolders folders;
    const QString path = TarvexApplication::localServerPath(QStringLiteral("Tarvex"));
    QFile stale(path);
    QVERIFY(stale.open(QIODevice::WriteOnly)); // left behind by a console that crashed
    stale.close();
    TestSupport::ModalResponder responder;
    QCOMPARE(m_app.checkSingleInstance(QStringLiteral("Tarvex")), 0);
    QVERIFY(someoneListens(path));
    QCOMPARE(responder.unexpected(), 0);
}

void TestTarvexApplication::guardFolderIsPrivate_data()
{
    QTest::addColumn<int>("runtimeMode");
    QTest::addColumn<bool>("usesRuntimeFolder");
    QTest::newRow("private runtime folder") << 0700 << true;
    QTest::newRow("runtime folder others may write") << 0777 << false;
    // Read access for others is enough to reject the folder; the fallback is then a folder named
    // after the user id under TMPDIR.
    QTest::newRow("runtime folder others may read") << 0755 << false;
}

void TestTarvexApplication::guardFolderIsPrivate()
{
    QFETCH(int, runtimeMode);
    QFETCH(bool, usesRuntimeFolder);
    PrivateFolders folders(runtimeMode);
    const QString path = TarvexApplication::localServerPath(QStringLiteral("Tarvex"));
    const QString folder = QFileInfo(path).absolutePath();
    if (usesRuntimeFolder)
        QCOMPARE(folder, folders.runtime.path());
    else
        QCOMPARE(folder, folders.temp.path() + QStringLiteral("/orvane-%1").arg(::getuid()));
    // Checked before the guard opens: asking for the path must already have left a folder with
    // this mode.
    QCOMPARE(modeOf(folder), 0700);

    QCOMPARE(m_app.checkSingleInstance(QStringLiteral("Tarvex")), 0);
    QVERIFY(someoneListens(path));
    // No bits for group or others: 0700 & 077 is 0, while 0755 & 077 is 055. A missing file gives
    // -1 and fails as well.
    QCOMPARE(modeOf(path) & 077, 0);
}

void TestTarvexApplication::loopResultDecidesRestart_data()
{
    QTest::addColumn<int>("loopResult");
    QTest::addColumn<bool>("launchWorks");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("launched");
    QTest::newRow("restart") << 773 << true << 0 << true;
    // "launched" means that the launcher was called, not that it succeeded; its failure turns the
    // result into -1.
    QTest::newRow("restart cannot start") << 773 << false << -1 << true;
    QTest::newRow("normal end") << 0 << true << 0 << false;
    QTest::newRow("other code") << 1 << true << 1 << false;
    QTest::newRow("early end") << -1 << true << -1 << false;
}

void TestTarvexApplication::loopResultDecidesRestart()
{
    QFETCH(int, loopResult);
    QFETCH(bool, launchWorks);
    QFETCH(int, expected);
    QFETCH(bool, launched);
    PrivateFolders folders;
    const QString path = TarvexApplication::localServerPath(QStringLiteral("Tarvex"));
    QCOMPARE(m_app.checkSingleInstance(QStringLiteral("Tarvex")), 0);

    QStringList calls;
    // Starts as true, so the later check passes only if the launcher ran and found the guard
    // closed.
    bool guardOpenAtLaunch = true;
    const auto launcher = [&](const QString &program, const QStringList &arguments) {
        calls << program + QLatin1Char('|') + arguments.join(QLatin1Char('|'));
        // Probed during the launch itself, because a new console would otherwise find the old
        // one's guard and report a running program.
        guardOpenAtLaunch = someoneListens(path);
        return launchWorks;
    };
    QCOMPARE(finishAfterEventLoop(loopResult, m_app, launcher), expected);
    if (launched) {
        QCOMPARE(calls, QStringList { QCoreApplication::applicationFilePath() + "|Restart" });
        QVERIFY(!guardOpenAtLaunch);
    } else {
        QVERIFY(calls.isEmpty());
        // Without a restart the guard stays open; cleanup() closes it.
        QVERIFY(someoneListens(path));
    }
    if (launched && !launchWorks)
        QVERIFY(messageSeen(QStringLiteral("Restart failed: cannot start \"%1\"")
                                .arg(QCoreApplication::applicationFilePath())));
}

int main(int argc, char **argv)
{
    // Must precede the application object, whose constructor picks the platform plugin. A value
    // set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TarvexApplication app(argc, argv);
    TestTarvexApplication test(app);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tarvexapplication.moc"
