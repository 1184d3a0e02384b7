// Pelvano's crash handler in a child program (pelvanocrashchild): the dump, its name, and the one
// restart with "crash_restart", which a crash right after such a restart does not repeat.

#include "crashdump.h"

#include "testmain.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves this declaration to the program; runChild copies the test's own environment from
// it.
extern char **environ;

namespace {

// Both ends are anchored, so a name with anything before or after the pattern fails. The fourteen
// digits are checked only for their number, not for a plausible time.
const QRegularExpression DumpName(QStringLiteral(R"(^Orvane Client 6\.1\.29\.4_\d{14}\.dmp$)"));

// Gives bare names, so two listings of one folder can be subtracted from each other; a missing
// folder gives an empty list.
QStringList dumpsIn(const QString &folder)
{
    return QDir(folder).entryList({ QStringLiteral("*.dmp") }, QDir::Files);
}

struct ChildEnd
{
    // Stays false when the pipe, the spawn or the wait fails, so the caller checks it before the
    // other two.
    bool finished = false;
    int signalNumber = 0; // the signal that ended the first process, 0 for a normal exit
    // True only after end of file on the pipe; a timeout or a read error leaves it false.
    bool descendantsDone = false;
};

// Starts the child with `arguments` and the extra environment, waits for it to end and then for
// every process that inherited its standard output (a restart keeps it) to end too: the pipe's
// end of file comes when the last of them is gone.
ChildEnd runChild(const QStringList &arguments, const QList<QPair<QByteArray, QByteArray>> &extra)
{
    ChildEnd end;
    QList<QByteArray> environment;
    for (char **entry = environ; *entry; ++entry) {
        const QByteArray text(*entry);
        bool replaced = false;
        // The '=' belongs to the comparison, so a variable whose name merely begins with one of
        // these names is kept. Replaced entries are left out because with two entries of one name
        // a lookup could find the inherited one.
        for (const auto &pair : extra)
            replaced = replaced || text.startsWith(pair.first + '=');
        // Every chain starts at generation 1.
        if (!text.startsWith("ASAN_OPTIONS=") && !text.startsWith("CRASHCHILD_GENERATION=")
            && !replaced)
            environment << text;
    }
    // A sanitizer build would report the fault itself instead of letting the handler see it.
    environment << "ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:"
                   "handle_abort=0:detect_leaks=0";
    for (const auto &pair : extra)
        environment << pair.first + '=' + pair.second;
    QList<QByteArray> argumentTexts { QByteArray(CRASHCHILD_PATH) };
    for (const QString &argument : arguments)
        argumentTexts << argument.toLocal8Bit();
    // The pointers lead into argumentTexts and environment, so neither list may change between
    // here and the spawn.
    std::vector<char *> argv;
    for (QByteArray &text : argumentTexts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (QByteArray &text : environment)
        envp.push_back(text.data());
    envp.push_back(nullptr);

    int pipeEnds[2];
    // Close-on-exec keeps both original ends out of the child. The copy that dup2 makes on
    // standard output lacks that flag and is the one that passes on to a restart.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return end;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    pid_t pid = 0;
    const int spawned
        = posix_spawn(&pid, CRASHCHILD_PATH, &actions, nullptr, argv.data(), envp.data());
    // The parent's write end must go once the child has its copy; left open, it would hold off end
    // of file and the loop below would run to its deadline.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        return end;
    }
    int status = 0;
    // This reaps the first process only. A restart is not this process's own child, so its end has
    // to be read from the pipe.
    if (waitpid(pid, &status, 0) == pid) {
        end.finished = true;
        end.signalNumber = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    QDeadlineTimer deadline(20000);
    for (;;) {
        pollfd wait = { pipeEnds[0], POLLIN, 0 };
        // Passing the remaining time keeps the 20 seconds a total for all rounds: at 0 left, poll
        // returns at once and the loop ends.
        const int ready = poll(&wait, 1, static_cast<int>(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        char buffer[256];
        // The bytes are thrown away; reading them keeps a writer from blocking on a full pipe and
        // lets end of file come through as 0.
        const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (got == 0) {
            end.descendantsDone = true;
            break;
        }
        if (got < 0 && errno != EINTR)
            break;
    }
    ::close(pipeEnds[0]);
    return end;
}

QStringList markerLines(const QString &path)
{
    // A child that never wrote its marker gives an empty list, which then fails the comparison
    // with the expected starts.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class TestPelvanoCrash : public QObject
{
    Q_OBJECT
private slots:
    void dumpTimeStampRule_data();
    void dumpTimeStampRule();
    void crashRestartsOnce_data();
    void crashRestartsOnce();
};

void TestPelvanoCrash::dumpTimeStampRule_data()
{
    QTest::addColumn<qint64>("time");
    QTest::addColumn<QString>("stamp");
    // Time 0 is a case of its own: fourteen zeros, not the date of the epoch. The last row shows
    // that 1 already gets a real date, 19700101000001 where local time is UTC.
    QTest::newRow("clock never set") << qint64(0) << "00000000000000";
    const qint64 moment = 1457186829;
    QTest::newRow("some moment, local time")
        << moment
        << QDateTime::fromSecsSinceEpoch(moment).toString(QStringLiteral("yyyyMMddhhmmss"));
    QTest::newRow("one second after the epoch")
        << qint64(1) << QDateTime::fromSecsSinceEpoch(1).toString(QStringLiteral("yyyyMMddhhmmss"));
}

void TestPelvanoCrash::dumpTimeStampRule()
{
    QFETCH(qint64, time);
    QFETCH(QString, stamp);
    QCOMPARE(dumpTimeStamp(static_cast<time_t>(time)), stamp);
}

void TestPelvanoCrash::crashRestartsOnce_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("dumpFolder"); // "program", "folder" or "" for no dump at all
    QTest::addColumn<QStringList>("starts");
    // What the second generation records. It has crash_restart as its only argument, so the row
    // with "alice" expects the same line: the user name is not carried over.
    const QString restarted = QStringLiteral("2 crash_restart blocked=0 fds=0");
    QTest::newRow("crash: dump in the program folder, one restart")
        << QStringList() << "program" << QStringList { "1", restarted };
    QTest::newRow("crash with a user name")
        << QStringList { "alice" } << "folder" << QStringList { "1 alice", restarted };
    // A restart that crashes at once must not restart again, or the chain never ends.
    QTest::newRow("crash right after a crash restart: dump, no restart")
        << QStringList { "crash_restart" } << "folder" << QStringList { "1 crash_restart" };
    QTest::newRow("no folder writable: no dump, still one restart")
        << QStringList() << "" << QStringList { "1", restarted };
}

void TestPelvanoCrash::crashRestartsOnce()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, dumpFolder);
    QFETCH(QStringList, starts);
    QTemporaryDir scratch;
    QTemporaryDir dataRoot;
    const QString programFolder = QFileInfo(QStringLiteral(CRASHCHILD_PATH)).absolutePath();
    // Dumps from earlier runs may lie beside the program, so they are noted now and only new ones
    // are counted and removed.
    const QStringList earlier = dumpsIn(programFolder);
    const QString marker = scratch.filePath(QStringLiteral("starts"));
    QList<QPair<QByteArray, QByteArray>> environment {
        { "CRASHCHILD_MARKER", QFile::encodeName(marker) },
        { "ORVANE_DATA_ROOT", QFile::encodeName(dataRoot.path()) },
    };
    const QString folder = scratch.filePath(QStringLiteral("dumps"));
    QDir().mkpath(folder);
    if (dumpFolder == QLatin1String("folder")) {
        // The data root stands second in the list, and the check below that it holds no dump shows
        // that the first folder was the one used.
        environment << qMakePair(QByteArray("CRASHCHILD_FOLDERS"),
            QFile::encodeName(folder + QLatin1Char('|') + dataRoot.path()));
    } else if (dumpFolder.isEmpty()) {
        // Neither path is ever created, so there is no place for a dump.
        environment << qMakePair(QByteArray("CRASHCHILD_FOLDERS"),
            QFile::encodeName(scratch.filePath(QStringLiteral("gone")) + QLatin1Char('|')
                + scratch.filePath(QStringLiteral("gone too"))));
    }

    const ChildEnd end = runChild(arguments, environment);
    QVERIFY(end.finished);
    QCOMPARE(end.signalNumber, SIGSEGV); // the crashed process itself dies of the signal
    // Has to hold before the marker is read, since a restart that still runs could add a line.
    QVERIFY(end.descendantsDone);
    QCOMPARE(markerLines(marker), starts);

    QStringList made = dumpsIn(programFolder);
    for (const QString &name : earlier)
        made.removeAll(name);
    // Removed before the comparisons that follow, so a failure there leaves no dump behind. The
    // names stay in the list for the pattern check.
    for (const QString &name : made)
        QFile::remove(QDir(programFolder).filePath(name));
    const QStringList inFolder = dumpsIn(folder);
    QCOMPARE(dumpsIn(dataRoot.path()), QStringList());
    const QStringList dumps = dumpFolder == QLatin1String("program") ? made : inFolder;
    // Equal sums mean that the folder not expected got nothing: in a "folder" row, 0 beside the
    // program plus 1 in the folder must equal 1.
    QCOMPARE(made.size() + inFolder.size(), dumps.size());
    QCOMPARE(dumps.size(), dumpFolder.isEmpty() ? 0 : 1);
    for (const QString &name : dumps)
        QVERIFY2(DumpName.match(name).hasMatch(), qPrintable(name));
}

ORVANE_TEST_MAIN(TestPelvanoCrash)
#include "tst_pelvanocrash.moc"
