#include "servicesupervisor.h"

#include "orvanepaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QTcpSocket>
#include <QThread>

#include <csignal>
#include <functional>
#include <sys/types.h>

namespace Obrill {

namespace {

const QString ProgramKey = QStringLiteral("Program");
const QString ArgumentsKey = QStringLiteral("Arguments");
const QString WorkingDirectoryKey = QStringLiteral("WorkingDirectory");
const QString PidFileKey = QStringLiteral("PidFile");
const QString ReadyPortKey = QStringLiteral("ReadyPort");
const QString StartTimeoutKey = QStringLiteral("StartTimeoutMs");
const QString StopTimeoutKey = QStringLiteral("StopTimeoutMs");

// Longest a caller waits for another process's start or stop of a service.
constexpr int LockWaitMs = 60000;
// A service without a ready port counts as started once it has stayed up this long.
constexpr int SettleMs = 300;
constexpr int PollMs = 50;
// The service log is moved aside at start when it has grown past this size.
constexpr qint64 LogLimitBytes = 10 * 1024 * 1024;

// Serialises starts, stops and changes of one services file across processes. Not "<ini>.lock":
// QSettings takes that one itself while it writes the file. A lock is stale only when its owner
// has died, never by age: a start may rightly take long.
class SupervisorLock
{
public:
    explicit SupervisorLock(const QString &iniPath)
        : m_lock(iniPath + QStringLiteral(".supervisor-lock"))
    {
        m_lock.setStaleLockTime(0);
        m_locked = m_lock.tryLock(LockWaitMs);
    }
    bool isLocked() const { return m_locked; }

private:
    QLockFile m_lock;
    bool m_locked = false;
};

bool isPlainName(const QByteArray &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    return !name.isEmpty() && name != "." && name != ".."
        && plain.match(QString::fromLatin1(name)).hasMatch();
}

// A process as the pid file names it: the pid and its start time in clock ticks after boot.
struct ProcessStamp
{
    qint64 pid = 0;
    quint64 startTime = 0;
};

// Reads /proc/<pid>/stat: the start time, and whether the process still runs (a zombie has
// ended; it only waits for its parent).
std::optional<quint64> liveStartTime(qint64 pid)
{
    if (pid <= 0)
        return std::nullopt;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = stat.readAll();
    // The command name may hold blanks and parentheses; the fields after it do not.
    const int close = text.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    // fields[0] is the state (field 3 of the file), fields[19] the start time (field 22).
    if (fields.size() < 20)
        return std::nullopt;
    const QByteArray state = fields.at(0);
    if (state == "Z" || state == "X" || state == "x")
        return std::nullopt;
    bool ok = false;
    const quint64 start = fields.at(19).toULongLong(&ok);
    return ok ? std::optional<quint64>(start) : std::nullopt;
}

std::optional<ProcessStamp> readPidFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> parts = file.readAll().simplified().split(' ');
    if (parts.size() != 2)
        return std::nullopt;
    ProcessStamp stamp;
    bool pidOk = false;
    bool startOk = false;
    stamp.pid = parts.at(0).toLongLong(&pidOk);
    stamp.startTime = parts.at(1).toULongLong(&startOk);
    if (!pidOk || !startOk || stamp.pid <= 0)
        return std::nullopt;
    return stamp;
}

bool writePidFile(const QString &path, const ProcessStamp &stamp)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QByteArray::number(stamp.pid) + ' ' + QByteArray::number(stamp.startTime) + '\n');
    return file.commit();
}

bool isAlive(const ProcessStamp &stamp)
{
    const auto start = liveStartTime(stamp.pid);
    return start && *start == stamp.startTime;
}

bool portAnswers(int port)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(port));
    const bool connected = socket.waitForConnected(PollMs * 4);
    socket.abort();
    return connected;
}

void waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QThread::msleep(PollMs);
}

} // namespace

ServiceSupervisor::ServiceSupervisor(const QString &iniPath)
    : m_iniPath(iniPath)
{
}

QString ServiceSupervisor::defaultIniPath()
{
    return Orvane::dataRoot() + QStringLiteral("/services.ini");
}

QString ServiceSupervisor::iniPath() const
{
    return m_iniPath.isEmpty() ? defaultIniPath() : m_iniPath;
}

std::optional<ServiceEntry> ServiceSupervisor::entry(const QByteArray &name) const
{
    if (!isPlainName(name))
        return std::nullopt;
    QSettings settings(iniPath(), QSettings::IniFormat);
    const QString group = QString::fromLatin1(name);
    if (!settings.childGroups().contains(group))
        return std::nullopt;
    settings.beginGroup(group);
    ServiceEntry result;
    result.program = settings.value(ProgramKey).toString();
    result.arguments = settings.value(ArgumentsKey).toStringList();
    result.workingDirectory = settings.value(WorkingDirectoryKey).toString();
    result.pidFile = settings.value(PidFileKey).toString();
    if (result.pidFile.isEmpty())
        result.pidFile = QFileInfo(iniPath()).absolutePath() + QStringLiteral("/run/") + group
            + QStringLiteral(".pid");
    result.readyPort = settings.value(ReadyPortKey, 0).toInt();
    result.startTimeoutMs = settings.value(StartTimeoutKey, result.startTimeoutMs).toInt();
    result.stopTimeoutMs = settings.value(StopTimeoutKey, result.stopTimeoutMs).toInt();
    return result;
}

qint64 ServiceSupervisor::runningPid(const QByteArray &name) const
{
    const auto service = entry(name);
    if (!service)
        return 0;
    const auto stamp = readPidFile(service->pidFile);
    return stamp && isAlive(*stamp) ? stamp->pid : 0;
}

int ServiceSupervisor::status(const QByteArray &name)
{
    if (!isPlainName(name))
        return OBRILL_STATUS_ERROR;
    const QString path = iniPath();
    if (QFileInfo::exists(path)) {
        QSettings settings(path, QSettings::IniFormat);
        if (settings.status() != QSettings::NoError || !QFileInfo(path).isReadable())
            return OBRILL_STATUS_ERROR;
    }
    const auto service = entry(name);
    if (!service)
        return OBRILL_STATUS_NOT_INSTALLED;
    if (service->program.isEmpty())
        return OBRILL_STATUS_ERROR;
    const auto stamp = readPidFile(service->pidFile);
    return stamp && isAlive(*stamp) ? OBRILL_STATUS_RUNNING : OBRILL_STATUS_STOPPED;
}

bool ServiceSupervisor::start(const QByteArray &name)
{
    const auto service = entry(name);
    if (!service || !QFileInfo(service->program).isExecutable())
        return false;
    const SupervisorLock lock(iniPath());
    if (!lock.isLocked())
        return false;

    if (const auto stamp = readPidFile(service->pidFile); stamp && isAlive(*stamp))
        return true;

    const QString logFolder = QFileInfo(iniPath()).absolutePath() + QStringLiteral("/log");
    QDir().mkpath(logFolder);
    const QString logPath
        = logFolder + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".log");
    if (QFileInfo(logPath).size() > LogLimitBytes) {
        QFile::remove(logPath + QStringLiteral(".1"));
        QFile::rename(logPath, logPath + QStringLiteral(".1"));
    }

    QProcess process;
    process.setProgram(service->program);
    process.setArguments(service->arguments);
    if (!service->workingDirectory.isEmpty())
        process.setWorkingDirectory(service->workingDirectory);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(logPath, QIODevice::Append);
    process.setStandardErrorFile(logPath, QIODevice::Append);
    qint64 pid = 0;
    if (!process.startDetached(&pid) || pid <= 0)
        return false;

    const auto startTime = liveStartTime(pid);
    if (!startTime)
        return false; // ended at once
    const ProcessStamp stamp { pid, *startTime };
    if (!writePidFile(service->pidFile, stamp)) {
        ::kill(static_cast<pid_t>(pid), SIGTERM);
        return false;
    }

    bool up = false;
    QElapsedTimer timer;
    timer.start();
    while (isAlive(stamp)) {
        if (service->readyPort > 0 ? portAnswers(service->readyPort)
                                   : timer.elapsed() >= SettleMs) {
            up = true;
            break;
        }
        if (timer.elapsed() >= service->startTimeoutMs)
            break;
        QThread::msleep(PollMs);
    }
    if (!up) {
        // Never leave a half-started service behind: the caller reports a failed start.
        if (isAlive(stamp)) {
            ::kill(static_cast<pid_t>(pid), SIGKILL);
            waitFor([&] { return !isAlive(stamp); }, 2000);
        }
        QFile::remove(service->pidFile);
    }
    return up;
}

bool ServiceSupervisor::stop(const QByteArray &name)
{
    const auto service = entry(name);
    if (!service)
        return false;
    const SupervisorLock lock(iniPath());
    if (!lock.isLocked())
        return false;

    const auto stamp = readPidFile(service->pidFile);
    if (stamp && isAlive(*stamp)) {
        ::kill(static_cast<pid_t>(stamp->pid), SIGTERM);
        waitFor([&] { return !isAlive(*stamp); }, service->stopTimeoutMs);
        if (isAlive(*stamp)) {
            ::kill(static_cast<pid_t>(stamp->pid), SIGKILL);
            waitFor([&] { return !isAlive(*stamp); }, 2000);
        }
        if (isAlive(*stamp))
            return false;
    }
    QFile::remove(service->pidFile);
    return true;
}

bool ServiceSupervisor::addService(const QByteArray &name, const ServiceEntry &service)
{
    if (!isPlainName(name) || service.program.isEmpty())
        return false;
    const QString path = iniPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    const SupervisorLock lock(path);
    if (!lock.isLocked())
        return false;

    QSettings settings(path, QSettings::IniFormat);
    settings.remove(QString::fromLatin1(name));
    settings.beginGroup(QString::fromLatin1(name));
    settings.setValue(ProgramKey, service.program);
    settings.setValue(ArgumentsKey, service.arguments);
    settings.setValue(WorkingDirectoryKey, service.workingDirectory);
    if (!service.pidFile.isEmpty())
        settings.setValue(PidFileKey, service.pidFile);
    if (service.readyPort > 0)
        settings.setValue(ReadyPortKey, service.readyPort);
    settings.setValue(StartTimeoutKey, service.startTimeoutMs);
    settings.setValue(StopTimeoutKey, service.stopTimeoutMs);
    settings.endGroup();
    settings.sync();
    // The file says which programs run: only its owner may change or read it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return settings.status() == QSettings::NoError;
}

bool ServiceSupervisor::removeService(const QByteArray &name)
{
    if (!entry(name))
        return false;
    if (!stop(name))
        return false;
    const QString path = iniPath();
    const SupervisorLock lock(path);
    if (!lock.isLocked())
        return false;
    QSettings settings(path, QSettings::IniFormat);
    settings.remove(QString::fromLatin1(name));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace Obrill
