#include "logline.h"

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
    ~WorkingFolder() { QDir::setCurrent(m_previous); }
    QString logPath() const { return m_dir.filePath(QString::fromLatin1(TarvexLogFile)); }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

QByteArray logText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QRegularExpression LineForm(
    QStringLiteral(R"(^<\d{4}-\d\d-\d\d \d\d:\d\d:\d\d \S+> <([A-Za-z]*:?)> (.*) \r$)"));

} // namespace

class TestLogLine : public QObject
{
    Q_OBJECT
private slots:
    void lineForEachKind_data();
    void lineForEachKind();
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
    writeLogLine(QtMsgType(type), QMessageLogContext(), QStringLiteral(" LINK SQL 100% %1"));
    const QByteArray text = logText(folder.logPath());
    QVERIFY(text.endsWith(" \r\n"));
    QCOMPARE(text.count('\n'), 1);
    const auto match = LineForm.match(QString::fromUtf8(text.chopped(1)));
    QVERIFY2(match.hasMatch(), text.constData());
    QCOMPARE(match.captured(1), kind);
    QCOMPARE(match.captured(2), QStringLiteral(" LINK SQL 100% %1"));

    const QDateTime fixed(QDate(2016, 3, 5), QTime(14, 7, 9));
    QCOMPARE(logLineText(QtDebugMsg, fixed, QStringLiteral("x")),
        QStringLiteral("<2016-03-05 14:07:09 Sat> <Debug:> x \r\n"));
}

void TestLogLine::eightThreadsWriteWholeLines()
{
    WorkingFolder folder;
    constexpr int Threads = 8;
    constexpr int PerThread = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < PerThread; ++i)
                writeLogLine(QtDebugMsg, QMessageLogContext(),
                    QStringLiteral("thread %1 line %2 payload-payload").arg(t).arg(i));
        });
    }
    for (auto &thread : threads)
        thread.join();

    const QList<QByteArray> lines = logText(folder.logPath()).split('\n');
    QCOMPARE(lines.size(), Threads * PerThread + 1); // the last split part is empty
    QVERIFY(lines.last().isEmpty());
    QSet<QString> seen;
    for (int i = 0; i < lines.size() - 1; ++i) {
        const auto match = LineForm.match(QString::fromUtf8(lines.at(i)));
        QVERIFY2(match.hasMatch(), lines.at(i).constData());
        QVERIFY(match.captured(2).endsWith(QStringLiteral(" payload-payload")));
        seen.insert(match.captured(2));
    }
    QCOMPARE(seen.size(), Threads * PerThread);
}

void TestLogLine::unopenableLogDropsTheLine()
{
    WorkingFolder folder;
    QVERIFY(QDir().mkdir(folder.logPath()));
    writeLogLine(QtWarningMsg, QMessageLogContext(), QStringLiteral("lost"));
    QVERIFY(QFileInfo(folder.logPath()).isDir());
}

ORVANE_TEST_MAIN(TestLogLine)
#include "tst_logline.moc"
