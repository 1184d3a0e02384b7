#include "csysteminfo.h"
#include "obrill.h"

#include "tempdataroot.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

namespace {

// The probe's log as (pid, event) pairs, in order.
QList<QPair<QString, QString>> events(const QString &path)
{
    QFile file(path);
    QList<QPair<QString, QString>> result;
    if (!file.open(QIODevice::ReadOnly))
        return result;
    static const QRegularExpression line(QStringLiteral("^(.*) pid=(\\d+)$"));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    for (const QString &text : lines) {
        const auto match = line.match(text);
        if (match.hasMatch())
            result.append({ match.captured(2), match.captured(1) });
    }
    return result;
}

QStringList eventsOf(const QList<QPair<QString, QString>> &all, const QString &pid)
{
    QStringList list;
    for (const auto &event : all) {
        if (event.first == pid)
            list << event.second;
    }
    return list;
}

QByteArray fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestTarvexMain : public QObject
{
    Q_OBJECT
private slots:
    void firstRunLoginRestartAndCancel();
};

void TestTarvexMain::firstRunLoginRestartAndCancel()
{
    TestSupport::TempDataRoot root;
    QTemporaryDir working;
    QTemporaryDir runtime; // made private (0700) by QTemporaryDir
    const QString probeLog = working.filePath(QStringLiteral("probe.log"));
    const QByteArray password = "s3cret-Pw!";

    QProcess console;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ORVANE_DATA_ROOT"), root.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("PROBE_LOG"), probeLog);
    environment.insert(QStringLiteral("PROBE_USER"), QStringLiteral("admin:") + password);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    console.setProcessEnvironment(environment);
    console.setWorkingDirectory(working.path());
    // The restarted console inherits these; a pipe would break when this object goes.
    console.setStandardOutputFile(QProcess::nullDevice());
    console.setStandardErrorFile(QProcess::nullDevice());
    console.start(QStringLiteral(CONSOLEPROBE_PATH), {});
    QVERIFY(console.waitForFinished(90000));
    QCOMPARE(console.exitStatus(), QProcess::NormalExit);
    QCOMPARE(console.exitCode(), 0); // a restart ends the old console with 0

    // The new console, started detached with "Restart", ends by itself after the cancelled login.
    QTRY_VERIFY_WITH_TIMEOUT(fileText(probeLog).contains("exit -1"), 60000);
    const auto all = events(probeLog);
    QVERIFY(!all.isEmpty());
    const QString firstPid = all.first().first;
    QString secondPid;
    for (const auto &event : all) {
        if (event.first != firstPid)
            secondPid = event.first;
    }
    QVERIFY(!secondPid.isEmpty());

    // The first start: first-run login, main window, restart; the SDK cleaned up only after the
    // main window is gone.
    QCOMPARE(eventsOf(all, firstPid),
        (QStringList { "start []", "login first run", "main window shown", "main window destroyed",
            "sdk cleaned up", "exit 0" }));
    // The restarted console: login mode (the account exists now), cancelled: -1.
    QCOMPARE(eventsOf(all, secondPid),
        (QStringList { "start [Restart]", "login mode", "sdk cleaned up", "exit -1" }));

    // The account was created by the first-run dialog.
    CSystemInfo *system = CSystemInfo::CreateInstence();
    system->SetEngine("");
    system->ConnectDatabase("", 0, "", "", "velmora");
    QVERIFY(system->LoadSystemInfo() >= 0);
    DT_USER_INFO user;
    std::memset(&user, 0, sizeof user);
    QCOMPARE(system->VerifyUser("admin", password.constData(), &user), 1);
    CSystemInfo::DestroyInstence();

    // The log names the database but holds no password; the logging library has its own file.
    const QByteArray log = fileText(working.filePath(QStringLiteral("Tarvex.log")));
    QVERIFY(log.contains(" LINK SQL  127.0.0.1 34176 Kavrin velmora "));
    QVERIFY(!log.contains(password));
    QVERIFY(!log.contains("1kX6aTbLEQTpYS6o")); // the shipped database password
    QVERIFY(QFile::exists(working.filePath(QStringLiteral("TarvexCorvath.log"))));

    // The recording server was installed by the watchdog at the first start and still runs.
    QCOMPARE(CheckServiceStatus("Orvane_Server"), OBRILL_STATUS_RUNNING);
    QVERIFY(StopSevice("Orvane_Server"));
}

ORVANE_TEST_MAIN(TestTarvexMain)
#include "tst_tarvexmain.moc"
