// The monitor client as a whole, run as its own program (the probe: pelvanoMain watched from an
// event filter) in a folder of its own, on the embedded database of a console user and two
// simulated cameras: the login, the window with its pages, an alarm raised by a camera shown as a
// row, the log-out that starts the program again at an empty login, and a restart marker that
// never gets in without the password.

#include "csysteminfo.h"
#include "devsim.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "probelog.h"
#include "service/cdeviceoperation.h"
#include "simdevices.h"

#include "tempdataroot.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <memory>

namespace {

const QString UserName = QStringLiteral("alice");
const QString UserPassword = QStringLiteral("Al1ce-pw");

// The events of the processes in the order they started, each joined with " | ".
QStringList processes(const QString &path)
{
    QStringList pids;
    QHash<QString, QStringList> byPid;
    for (const auto &event : TestSupport::probeEvents(path)) {
        if (!byPid.contains(event.first))
            pids << event.first;
        byPid[event.first] << event.second;
    }
    QStringList result;
    for (const QString &pid : pids)
        result << byPid.value(pid).join(QStringLiteral(" | "));
    return result;
}

} // namespace

class TestPelvanoProgram : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void loginAlarmLogOutAndEmptyLoginAfterRestart();
    void crashRestartNeverGetsInWithoutPassword();

private:
    // Starts the probe with `argument` (none when empty) and waits until the log holds
    // `processCount` ended processes; their events.
    QStringList run(const QString &argument, int processCount, bool awaitAlarm);

    std::unique_ptr<TestSupport::TempDataRoot> m_root;
    std::unique_ptr<DevSim> m_sim;
    QTemporaryDir m_working;
    QTemporaryDir m_runtime;
};

void TestPelvanoProgram::initTestCase()
{
    m_root = std::make_unique<TestSupport::TempDataRoot>();
    QVERIFY(m_working.isValid() && m_runtime.isValid());
    m_sim = std::make_unique<DevSim>(QList<DevSimDevice> {
        TestSupport::simulatedCamera("127.0.0.2"), TestSupport::simulatedCamera("127.0.0.3") });
    QString error;
    QVERIFY2(m_sim->start(&error), qPrintable(error));

    // The database the console leaves: two devices of two cameras each, then a basic user (with
    // rights on every camera and a private view group, as the console adds one).
    CSystemInfo *system = CSystemInfo::CreateInstence();
    system->SetEngine("");
    QCOMPARE(system->ConnectDatabase("", 0, "", "", "velmora"), 0);
    QVERIFY(system->LoadSystemInfo() >= 0);
    for (int device = 0; device < 2; ++device) {
        DT_DEVICE_PARAM record = m_sim->deviceRecord(device);
        const QByteArray key = "DEV-" + QByteArray::number(device);
        DtText::setBytes(record.guid, key);
        DtText::set(record.ownerGuid, QStringLiteral(DT_OWNER_SERVER_GUID));
        DtText::set(record.name, QStringLiteral("Gate %1").arg(device + 1));
        record.channelCount = 2;
        DT_CHANNEL_PARAM channels[2] {};
        for (int channel = 0; channel < 2; ++channel) {
            DtText::setBytes(channels[channel].key, key + "-CH" + QByteArray::number(channel));
            DtText::setBytes(channels[channel].deviceKey, key);
            DtText::set(channels[channel].name,
                QStringLiteral("Gate %1 camera %2").arg(device + 1).arg(channel + 1));
            channels[channel].index = channel;
            channels[channel].kind = DT_CHANNEL_KIND_CAMERA;
        }
        QVERIFY(system->SetDeviceParam(DT_REQ_DEVICE_ADD, &record, 1, channels, 2) >= 0);
    }
    DT_USER_INFO user;
    std::memset(&user, 0, sizeof user);
    DtText::set(user.name, UserName);
    DtText::set(user.password, UserPassword);
    user.userType = DT_USER_BASIC;
    QCOMPARE(CDeviceOperation().addUser(&user), 0);
    CSystemInfo::DestroyInstence();
}

void TestPelvanoProgram::cleanupTestCase()
{
    m_sim.reset();
    m_root.reset();
}

QStringList TestPelvanoProgram::run(const QString &argument, int processCount, bool awaitAlarm)
{
    const QString log = m_working.filePath(QStringLiteral("probe-%1.log").arg(argument));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    environment.insert(QStringLiteral("PROBE_LOG"), log);
    environment.insert(QStringLiteral("PROBE_USER"), UserName + QLatin1Char(':') + UserPassword);
    if (awaitAlarm)
        environment.insert(QStringLiteral("PROBE_ALARMS"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(m_working.path());
    // A restarted program inherits these; a pipe would break when the QProcess goes.
    program.setStandardOutputFile(QProcess::nullDevice());
    program.setStandardErrorFile(QProcess::nullDevice());
    program.start(QStringLiteral(MONITORPROBE_PATH),
        argument.isEmpty() ? QStringList() : QStringList { argument });
    if (!program.waitForStarted())
        return { QStringLiteral("<not started>") };

    // The simulated cameras answer on their own thread; this thread only watches the log.
    bool alarmRaised = false;
    const auto ended = [&] {
        const QStringList all = processes(log);
        if (awaitAlarm && !alarmRaised && !all.isEmpty()
            && all.first().contains(QLatin1String("main window shown"))) {
            // Every camera's alarm task runs once the window shows.
            if (m_sim->alarmLinks(0) > 0 && m_sim->alarmLinks(1) > 0) {
                m_sim->raiseAlarm(1, 3, 1, 0);
                alarmRaised = true;
            }
        }
        int count = 0;
        for (const QString &process : all)
            count += process.contains(QRegularExpression(QStringLiteral("\\| exit -?\\d+$")));
        return count >= processCount;
    };
    if (!QTest::qWaitFor(ended, 60000))
        return processes(log) << QStringLiteral("<still running>");
    if (program.state() != QProcess::NotRunning)
        program.waitForFinished(10000);
    return processes(log);
}

void TestPelvanoProgram::loginAlarmLogOutAndEmptyLoginAfterRestart()
{
    const QStringList all = run(UserName, 2, true);
    QCOMPARE(all.size(), 2);
    QCOMPARE(all.at(0),
        QStringLiteral("start [alice] | login shown name=[alice] | main window shown zentaro=1 "
                       "movrel=1 | alarm rows 1 | exit 0"));
    // The log-out started the program again; it asks for the password with an empty name.
    QCOMPARE(all.at(1),
        QStringLiteral("start [user_restart] | login shown name=[] | login refused: Please "
                       "enter the password. | exit 0"));
    QVERIFY(QFile::exists(QStringLiteral(MONITORPROBE_DIR "/Pelvano.log")));
}

void TestPelvanoProgram::crashRestartNeverGetsInWithoutPassword()
{
    const QStringList all = run(QStringLiteral("crash_restart"), 1, false);
    QCOMPARE(all,
        QStringList { QStringLiteral("start [crash_restart] | login shown name=[] | login refused: "
                                     "Please enter the password. | exit 0") });
}

ORVANE_TEST_MAIN(TestPelvanoProgram)
#include "tst_pelvanoprogram.moc"
