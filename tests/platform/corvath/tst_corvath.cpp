/*
 * Drives a rotating log writer through its C calls: a case points Kw_Set_Log_File at a path in a
 * temporary folder, writes lines, and judges the result from the files on disk. allLines joins the
 * live file and its numbered predecessors in writing order, and payload strips time, thread and
 * level so that lines can be compared. The log is state of the whole process, so cleanup closes it
 * after each case and a case sets file, limit and level before it writes lines it expects to find.
 * The program is also its own second writer: started with --write-log, main appends lines and
 * exits without running a test.
 */
#include "corvath.h"

#include "tempdataroot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// All lines of the log and its rotated files, oldest file first.
QStringList allLines(const QString &path, int fileCount)
{
    QStringList lines;
    // The live file has no suffix and higher numbers are older: a count of 3 reads ".2", ".1",
    // then the file itself. Files that do not exist yet are skipped.
    for (int i = fileCount - 1; i >= 0; --i) {
        QFile file(i == 0 ? path : path + QStringLiteral(".%1").arg(i));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> raw = file.readAll().split('\n');
        for (const QByteArray &line : raw) {
            if (!line.isEmpty())
                lines.append(QString::fromUtf8(line));
        }
    }
    return lines;
}

// The payload of one Corvath line: "[time] [thread] [level] function: text".
QString payload(const QString &line)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\] \[\d+\] \[\w+\] (\w*): (.*)$)"));
    // The result is "function|text", such as "main|value 42". A line of another form gives an
    // empty string, so a torn line cannot match an expected payload.
    const auto match = form.match(line);
    return match.hasMatch() ? match.captured(1) + QLatin1Char('|') + match.captured(2) : QString();
}

int openDescriptors()
{
    // Links to pipes and sockets have no file behind them, and QDir lists such links only with
    // System. The listing holds a descriptor too, so only differences between two counts mean
    // anything.
    return int(QDir(QStringLiteral("/proc/self/fd"))
                   .entryList(QDir::NoDotAndDotDot | QDir::System | QDir::Files | QDir::Dirs)
                   .size());
}

// Standard error of this process into a file for as long as it lives.
class StandardErrorCapture
{
public:
    explicit StandardErrorCapture(const QString &path)
        : m_path(path)
    {
        // Text still buffered belongs to the old target, so it is flushed before the descriptor
        // changes.
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        const int fd = ::open(path.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    ~StandardErrorCapture() { restore(); }
    QString text()
    {
        // Reading ends the capture; whatever is written to standard error afterwards goes to the
        // original target again.
        restore();
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    void restore()
    {
        // A negative value marks the work as done, so the destructor after text() does nothing.
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }
    QString m_path;
    int m_saved = -1;
};

// A folder with something in it: neither removed nor renamed onto, also by root.
void makeObstacle(const QString &path)
{
    // A failed QVERIFY in this helper returns from the helper only; the test is marked as failed,
    // but its caller goes on.
    QVERIFY(QDir().mkpath(path));
    QFile inside(path + QStringLiteral("/keep"));
    QVERIFY(inside.open(QIODevice::WriteOnly));
}

void writeFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

class TestCorvath : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { Kw_Close_Log(); }
    void levelRule_data();
    void levelRule();
    void rotatesAtSizeAndKeepsFileCount();
    void eightThreadsWriteWholeLines();
    void secondWriterLosesNoLineAcrossRotation();
    void anotherProcessSharesTheFile();
    void longLineAndNoFileAreSafe();
    void rotationStopsAtAnObstacle_data();
    void rotationStopsAtAnObstacle();
    void failedOpenKeepsNoDescriptor();
};

// The rows follow one rule: a line is written when its level is not above the set level, so 300
// passes at 600 and 700 does not.
void TestCorvath::levelRule_data()
{
    QTest::addColumn<int>("setLevel");
    QTest::addColumn<int>("lineLevel");
    QTest::addColumn<bool>("written");
    QTest::newRow("error at error") << 300 << 300 << true;
    QTest::newRow("debug at error") << 300 << 600 << false;
    QTest::newRow("info at error") << 300 << 700 << false;
    QTest::newRow("error at debug") << 600 << 300 << true;
    QTest::newRow("debug at debug") << 600 << 600 << true;
    QTest::newRow("info at debug") << 600 << 700 << false;
    QTest::newRow("info at info") << 700 << 700 << true;
    QTest::newRow("error at info") << 700 << 300 << true;
}

void TestCorvath::levelRule()
{
    QFETCH(int, setLevel);
    QFETCH(int, lineLevel);
    QFETCH(bool, written);
    TestSupport::TempDataRoot root;
    const QString path = root.filePath("level.log");
    // One mebibyte is far more than one line needs, so rotation plays no part here.
    QCOMPARE(Kw_Set_Log_File(path.toUtf8().constData(), 1 << 20, 2, ""), 0);
    Kw_Set_Log_Level(setLevel);
    // The text brings its own newline, yet one line is expected, with a payload that ends at 42.
    Kw_Write_Log(lineLevel, "main", "value %d\n", 42);
    const QStringList lines = allLines(path, 2);
    QCOMPARE(lines.size(), written ? 1 : 0);
    if (written)
        QCOMPARE(payload(lines.first()), QStringLiteral("main|value 42"));
}

void TestCorvath::rotatesAtSizeAndKeepsFileCount()
{
    TestSupport::TempDataRoot root;
    const QString path = root.filePath("rot.log");
    const int limit = 2000;
    QCOMPARE(Kw_Set_Log_File(path.toUtf8().constData(), limit, 3, ""), 0);
    Kw_Set_Log_Level(700);
    // The text alone is 50 characters, so 400 lines make at least 20,000 bytes. Three files of
    // 2,000 cannot hold them, and the oldest must be dropped.
    for (int i = 0; i < 400; ++i)
        Kw_Write_Log(700, "rot", "line %04d %s", i, "0123456789012345678901234567890123456789");

    QVERIFY(QFile::exists(path));
    QVERIFY(QFile::exists(path + ".1"));
    QVERIFY(QFile::exists(path + ".2"));
    QVERIFY(!QFile::exists(path + ".3")); // three files in all, the oldest dropped
    for (const QString &name : {path, path + ".1", path + ".2"})
        QVERIFY2(QFileInfo(name).size() <= limit, qPrintable(name));
    // A line here is shorter than 200 bytes, so a file rotated only because the next line did not
    // fit is larger than 1,800.
    QVERIFY(QFileInfo(path + ".1").size() > limit - 200); // rotated when full, not early

    // The kept lines are the newest ones, in order, with none missing between them.
    const QStringList lines = allLines(path, 3);
    QVERIFY(!lines.isEmpty());
    QVERIFY(payload(lines.last()).startsWith(QStringLiteral("rot|line 0399")));
    // "rot|line " is nine characters long, so the four digits start at index 9.
    const int first = payload(lines.first()).mid(9, 4).toInt();
    for (int i = 0; i < lines.size(); ++i)
        QCOMPARE(payload(lines.at(i)).mid(9, 4).toInt(), first + i);
}

void TestCorvath::eightThreadsWriteWholeLines()
{
    TestSupport::TempDataRoot root;
    const QString path = root.filePath("threads.log");
    // Fifty files of 64 KiB hold over three million bytes, far more than the 4,000 short lines
    // need, so a missing line cannot be put down to rotation.
    QCOMPARE(Kw_Set_Log_File(path.toUtf8().constData(), 64 * 1024, 50, ""), 0);
    Kw_Set_Log_Level(700);
    const int perThread = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < perThread; ++i)
                Kw_Write_Log(600, "worker", "t%d n%d %s", t, i, "payload-payload-payload");
        });
    }
    for (auto &thread : threads)
        thread.join();

    const QStringList lines = allLines(path, 50);
    QCOMPARE(lines.size(), 8 * perThread);
    QSet<QString> unique;
    for (const QString &line : lines) {
        const QString text = payload(line);
        // The fixed ending shows that a line was not cut or mixed with another; the set then shows
        // that none of the 4,000 came twice.
        QVERIFY2(text.endsWith(QStringLiteral(" payload-payload-payload")), qPrintable(line));
        unique.insert(text);
    }
    QCOMPARE(unique.size(), 8 * perThread);
}

void TestCorvath::secondWriterLosesNoLineAcrossRotation()
{
    // The console's own message handler opens, appends and closes the same file for each line.
    TestSupport::TempDataRoot root;
    const QString path = root.filePath("shared.log");
    QCOMPARE(Kw_Set_Log_File(path.toUtf8().constData(), 4096, 100, ""), 0);
    Kw_Set_Log_Level(700);

    // Holds the second writer back until this thread is about to write, so that the two loops
    // overlap.
    std::atomic<bool> go{false};
    std::thread handler([&] {
        while (!go.load()) { }
        for (int i = 0; i < 1000; ++i) {
            // Opening by name for each line means a rename may fall between open and write. The
            // line then lands in the renamed file, which allLines reads as well.
            QFile file(path);
            if (file.open(QIODevice::Append))
                file.write(QStringLiteral("handler %1\r\n").arg(i).toUtf8());
        }
    });
    go.store(true);
    for (int i = 0; i < 1000; ++i)
        Kw_Write_Log(700, "sdk", "corvath %d", i);
    handler.join();

    // The suffix .5 is reached only after five rotations, so the counts below do cover lines
    // written around a rename.
    QVERIFY(QFile::exists(path + ".5")); // it really rotated, several times
    const QStringList lines = allLines(path, 100);
    int handlerLines = 0;
    int corvathLines = 0;
    for (const QString &line : lines) {
        if (line.startsWith(QStringLiteral("handler ")))
            ++handlerLines;
        else if (payload(line).startsWith(QStringLiteral("sdk|corvath ")))
            ++corvathLines;
    }
    QCOMPARE(handlerLines, 1000);
    QCOMPARE(corvathLines, 1000);
}

void TestCorvath::anotherProcessSharesTheFile()
{
    // A restart runs a second process on the same file while the first still writes.
    TestSupport::TempDataRoot root;
    const QString path = root.filePath("restart.log");
    QCOMPARE(Kw_Set_Log_File(path.toUtf8().constData(), 4096, 200, ""), 0);
    Kw_Set_Log_Level(700);

    QProcess child;
    // Runs this same program, whose main takes the --write-log branch. It sets the same 4096 bytes
    // and 200 files as above, and the two places should change together.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--write-log"), path, QStringLiteral("1500")});
    QVERIFY(child.waitForStarted());
    for (int i = 0; i < 1500; ++i)
        Kw_Write_Log(700, "parent", "parent %d", i);
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitCode(), 0);

    // The order between two processes is not fixed, so only the presence of each line is checked.
    QSet<QString> seen;
    for (const QString &line : allLines(path, 200))
        seen.insert(payload(line));
    for (int i = 0; i < 1500; ++i) {
        QVERIFY2(seen.contains(QStringLiteral("parent|parent %1").arg(i)), qPrintable(QString::number(i)));
        QVERIFY2(seen.contains(QStringLiteral("child|child %1").arg(i)), qPrintable(QString::number(i)));
    }
}

void TestCorvath::longLineAndNoFileAreSafe()
{
    // No file is set at this point; the count of two lines at the end shows that this one was not
    // kept for later.
    Kw_Write_Log(300, "nobody", "dropped before a file is set");
    QCOMPARE(Kw_Set_Log_File(nullptr, 100, 2, ""), -1);

    TestSupport::TempDataRoot root;
    QFile plainFile(root.filePath("not-a-folder"));
    QVERIFY(plainFile.open(QIODevice::WriteOnly));
    plainFile.close();
    // A path below a plain file cannot be opened or created, whatever rights the user has.
    QCOMPARE(Kw_Set_Log_File(root.filePath("not-a-folder/x.log").toUtf8().constData(), 100, 2, ""), -1);
    const QString path = root.filePath("long.log");
    QCOMPARE(Kw_Set_Log_File(path.toUtf8().constData(), 100, 2, ""), 0);
    Kw_Set_Log_Level(700);
    const QByteArray big(10000, 'x');
    // This line is a hundred times the size limit and must still come back whole, not cut or
    // dropped.
    Kw_Write_Log(700, "big", "%s", big.constData());
    // A null function name is written as an empty one, hence the payload "|after".
    Kw_Write_Log(700, nullptr, "%s", "after");
    const QStringList lines = allLines(path, 2);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(payload(lines.at(0)), QStringLiteral("big|") + QString::fromLatin1(big));
    QCOMPARE(payload(lines.at(1)), QStringLiteral("|after"));
}

void TestCorvath::rotationStopsAtAnObstacle_data()
{
    // With 2 files the blocked place is ".1", where the live file itself would go. With 4 it is
    // ".3", so the kept ".2" is the first that cannot move.
    QTest::addColumn<int>("fileCount");
    QTest::newRow("live file cannot move") << 2;
    QTest::newRow("kept file cannot move") << 4;
}

// The oldest place holds a folder: the rotation can neither drop it nor rename onto it, so it
// stops there, keeps every kept file as it is, says so once, and tries again only after a while.
void TestCorvath::rotationStopsAtAnObstacle()
{
    QFETCH(int, fileCount);
    TestSupport::TempDataRoot root;
    const QString path = root.filePath("blocked.log");
    const QString oldest = path + QStringLiteral(".%1").arg(fileCount - 1);
    QStringList kept;
    // Filled from the oldest down, so that kept has the order in which allLines returns the lines:
    // for 4 files "kept 2", then "kept 1". For 2 files the loop does not run.
    for (int i = fileCount - 2; i >= 1; --i) {
        kept << QStringLiteral("kept %1").arg(i);
        writeFile(path + QStringLiteral(".%1").arg(i), kept.last().toUtf8() + '\n');
    }
    makeObstacle(oldest);
    const int limit = 1000;
    QCOMPARE(Kw_Set_Log_File(path.toUtf8().constData(), limit, fileCount, ""), 0);
    Kw_Set_Log_Level(700);

    int written = 0;
    // The counter runs on across calls, so each line has its own number and the last check can
    // cover them all.
    auto writeLines = [&written](int count) {
        for (int i = 0; i < count; ++i, ++written)
            Kw_Write_Log(700, "blocked", "line %04d 0123456789", written);
    };
    QString warnings;
    {
        StandardErrorCapture capture(root.filePath("stderr.txt"));
        writeLines(60); // about three times the limit
        warnings = capture.text();
    }
    // Many of the 60 lines find the file over its limit, yet the message comes once.
    QCOMPARE(warnings.count(QStringLiteral("corvath: cannot rotate")), 1);
    QVERIFY2(warnings.contains(oldest), qPrintable(warnings));
    // While rotation is blocked, lines go on into the live file beyond its limit instead of being
    // lost.
    QVERIFY(QFileInfo(path).size() > 2 * limit);
    QVERIFY(QFileInfo(oldest).isDir());

    // Without the obstacle the next line still does not retry; one within the bound of corvath.h
    // (100 lines) does.
    QVERIFY(QDir(oldest).removeRecursively());
    int linesToRotation = 0;
    // The live file drops to the limit or below only by rotating, which ends the loop. Otherwise
    // the counter ends it after 101 lines.
    while (QFileInfo(path).size() > limit && linesToRotation <= 100) {
        writeLines(1);
        ++linesToRotation;
    }
    // A value of 1 would mean that the very first line tried again, without the pause.
    QVERIFY2(linesToRotation > 1 && linesToRotation <= 101,
        qPrintable(QString::number(linesToRotation)));

    // Nothing was overwritten: the kept files' lines, then every line written, in order.
    QStringList lines = allLines(path, fileCount);
    // Taking the kept lines off the front leaves only the written ones, whose index then equals
    // their number.
    for (const QString &line : std::as_const(kept))
        QCOMPARE(lines.takeFirst(), line);
    QCOMPARE(lines.size(), written);
    for (int i = 0; i < written; ++i)
        QCOMPARE(payload(lines.at(i)),
            QStringLiteral("blocked|line %1 0123456789").arg(i, 4, 10, QLatin1Char('0')));
}

// A log file that cannot be opened leaves no descriptor behind, however often it is tried.
void TestCorvath::failedOpenKeepsNoDescriptor()
{
    TestSupport::TempDataRoot root;
    const QString path = root.filePath("folder.log");
    // A folder in the log's place makes opening it for writing fail, also for root.
    QVERIFY(QDir().mkpath(path));
    // One failure comes before the first count, so a descriptor opened once and then kept for good
    // is not taken for a leak. After that, one leaked per try would show as 20.
    QCOMPARE(Kw_Set_Log_File(path.toUtf8().constData(), 1000, 2, ""), -1);
    const int before = openDescriptors();
    for (int i = 0; i < 20; ++i)
        QCOMPARE(Kw_Set_Log_File(path.toUtf8().constData(), 1000, 2, ""), -1);
    QCOMPARE(openDescriptors(), before);
}

int main(int argc, char **argv)
{
    // Checked before any Qt object exists, so the child only writes. Its exit code, 2 if the log
    // cannot be set and 0 otherwise, is what anotherProcessSharesTheFile looks at.
    if (argc == 4 && qstrcmp(argv[1], "--write-log") == 0) {
        if (Kw_Set_Log_File(argv[2], 4096, 200, "") != 0)
            return 2;
        Kw_Set_Log_Level(700);
        const int count = atoi(argv[3]);
        for (int i = 0; i < count; ++i)
            Kw_Write_Log(700, "child", "child %d", i);
        return 0;
    }
    // anotherProcessSharesTheFile asks this object for the program's path, so it must exist before
    // the tests run.
    QCoreApplication app(argc, argv);
    TestCorvath test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_corvath.moc"
