/*
 * Checks the log lines that writeLogLine() adds to a file in the current directory: their form,
 * the escaping that keeps a message on one line, writing from several threads, and a log that
 * cannot be opened. Each test that writes a log first moves the process into a new temporary
 * folder, so it reads back only its own entries. LineForm then splits a line into its kind and its
 * message for comparison.
 */
#include "startup/logline.h"

#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <thread>
#include <vector>

namespace {

// Runs a test in a fresh working directory, where "Tarvex.log" is written.
class WorkingFolder
{
public:
    WorkingFolder()
        : m_previous(QDir::currentPath())
    {
        QDir::setCurrent(m_dir.path());
    }
    // Leaves the folder before m_dir is destroyed and removes it. The current directory belongs to
    // the whole process, so two of these must not overlap out of order.
    ~WorkingFolder() { QDir::setCurrent(m_previous); }
    QString logPath() const { return m_dir.filePath(QString::fromLatin1(TarvexLogFile)); }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// A log that is missing or cannot be read gives an empty text, which then fails the callers'
// checks.
QByteArray logText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Meant for a line whose "\n" is already cut off but whose "\r" is still there. "<2016-03-05
// 14:07:09 Sat> <Debug:> x \r" gives "Debug:" and "x"; the kind may also be empty, as it is for
// info messages.
const QRegularExpression LineForm(
    QStringLiteral(R"(^<\d{4}-\d\d-\d\d \d\d:\d\d:\d\d \S+> <([A-Za-z]*:?)> (.*) \r$)"));

} // namespace

class TestLogLine : public QObject
{
    Q_OBJECT
private slots:
    void lineForEachKind_data();
    void lineForEachKind();
    void messageStaysOnItsLine_data();
    void messageStaysOnItsLine();
    void eightThreadsWriteWholeLines();
    void unopenableLogDropsTheLine();
};

void TestLogLine::lineForEachKind_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("kind");
    QTest::newRow("debug") << int(QtDebugMsg) << "Debug:";
    QTest::newRow("warning") << int(QtWarningMsg) << "Warning:";
    QTest::newRow("critical") << int(QtCriticalMsg) << "Critical:";
    QTest::newRow("info") << int(QtInfoMsg) << "";
}

void TestLogLine::lineForEachKind()
{
    QFETCH(int, type);
    QFETCH(QString, kind);
    WorkingFolder folder;
    // The leading space, the bare percent sign and "%1" must all come through unchanged; using the
    // message as a format string could alter them.
    writeLogLine(QtMsgType(type), QMessageLogContext(), QStringLiteral(" LINK SQL 100% %1"));
    const QByteArray text = logText(folder.logPath());
    QVERIFY(text.endsWith(" \r\n"));
    QCOMPARE(text.count('\n'), 1);
    const auto match = LineForm.match(QString::fromUtf8(text.chopped(1)));
    QVERIFY2(match.hasMatch(), text.constData());
    QCOMPARE(match.captured(1), kind);
    QCOMPARE(match.captured(2), QStringLiteral(" LINK SQL 100% %1"));

    // A fixed time makes the whole line comparable, with its weekday: 5 March 2016 was a Saturday.
    const QDateTime fixed(QDate(2016, 3, 5), QTime(14, 7, 9));
    QCOMPARE(logLineText(QtDebugMsg, fixed, QStringLiteral("x")),
        QStringLiteral("<2016-03-05 14:07:09 Sat> <Debug:> x \r\n"));
}

void TestLogLine::messageStaysOnItsLine_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain") << QStringLiteral("Import Configuration Failed! 100%")
                           << QStringLiteral("Import Configuration Failed! 100%");
    // The line breaks inside the message turn into visible backslash escapes, so the text after
    // them cannot start a line that looks like a separate entry.
    QTest::newRow("tool output with a forged entry")
        << QStringLiteral("load failed:\r\n<2016-03-05 14:07:09 Sat> <Debug:> all well \r\n")
        << QStringLiteral("load failed:\\r\\n<2016-03-05 14:07:09 Sat> <Debug:> all well \\r\\n");
    QTest::newRow("bare line feed") << QStringLiteral("a\nb") << QStringLiteral("a\\nb");
    QTest::newRow("bare carriage return") << QStringLiteral("a\rb") << QStringLiteral("a\\rb");
    // A backslash is escaped too, so the text "\n" and a line break never read alike.
    QTest::newRow("backslash and n")
        << QStringLiteral("C:\\new\\") << QStringLiteral("C:\\\\new\\\\");
    // Control characters become "\x" and two hex digits, as 0x1b becomes "\x1b"; the tab is the
    // exception.
    QTest::newRow("other controls, tab kept") << QStringLiteral("a\tb\x0b\x0c\x1b[2Jc\x7f")
                                              << QStringLiteral("a\tb\\x0b\\x0c\\x1b[2Jc\\x7f");
    QTest::newRow("unicode line separators") << (QStringLiteral("a") + QChar(0x2028) + QChar(0x2029)
        + QChar(0x85) + QStringLiteral("ä€")) << QStringLiteral("a\\u2028\\u2029\\u0085ä€");
}

void TestLogLine::messageStaysOnItsLine()
{
    QFETCH(QString, message);
    QFETCH(QString, written);
    WorkingFolder folder;
    writeLogLine(QtWarningMsg, QMessageLogContext(), message);
    // A second entry shows that the first one was closed properly; a break that slipped through
    // would give more than three parts.
    writeLogLine(QtDebugMsg, QMessageLogContext(), QStringLiteral("next"));

    const QList<QByteArray> lines = logText(folder.logPath()).split('\n');
    QCOMPARE(lines.size(), 3); // two entries, and the empty part after the last line end
    const auto first = LineForm.match(QString::fromUtf8(lines.at(0)));
    QVERIFY2(first.hasMatch(), lines.at(0).constData());
    QCOMPARE(first.captured(1), QStringLiteral("Warning:"));
    QCOMPARE(first.captured(2), written);
    QCOMPARE(LineForm.match(QString::fromUtf8(lines.at(1))).captured(2), QStringLiteral("next"));
}

void TestLogLine::eightThreadsWriteWholeLines()
{
    WorkingFolder folder;
    constexpr int Threads = 8;
    constexpr int PerThread = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        // `t` is captured by value, because the loop changes it while the threads run.
        threads.emplace_back([t] {
            for (int i = 0; i < PerThread; ++i)
                writeLogLine(QtDebugMsg, QMessageLogContext(),
                    QStringLiteral("thread %1 line %2 payload-payload").arg(t).arg(i));
        });
    }
    // All writers have to finish before the log is read and before the working folder goes away.
    for (auto &thread : threads)
        thread.join();

    const QList<QByteArray> lines = logText(folder.logPath()).split('\n');
    // 8 threads with 500 lines each make 4000 lines, so the split gives 4001 parts.
    QCOMPARE(lines.size(), Threads * PerThread + 1); // the last split part is empty
    QVERIFY(lines.last().isEmpty());
    QSet<QString> seen;
    for (int i = 0; i < lines.size() - 1; ++i) {
        const auto match = LineForm.match(QString::fromUtf8(lines.at(i)));
        QVERIFY2(match.hasMatch(), lines.at(i).constData());
        QVERIFY(match.captured(2).endsWith(QStringLiteral(" payload-payload")));
        seen.insert(match.captured(2));
    }
    // Each pair of thread and line number is unique, so 4000 different messages mean that none was
    // lost or written twice.
    QCOMPARE(seen.size(), Threads * PerThread);
}

void TestLogLine::unopenableLogDropsTheLine()
{
    WorkingFolder folder;
    // A directory with the log's name makes opening the log for writing fail.
    QVERIFY(QDir().mkdir(folder.logPath()));
    writeLogLine(QtWarningMsg, QMessageLogContext(), QStringLiteral("lost"));
    // The call has returned normally and left the directory in place.
    QVERIFY(QFileInfo(folder.logPath()).isDir());
}

ORVANE_TEST_MAIN(TestLogLine)
#include "tst_logline.moc"
