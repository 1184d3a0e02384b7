#include "servicesupervisor.h"

#include "orvanepaths.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QSettings>
#include <QTcpSocket>
#include <QThread>

#include <csignal>
#include <dirent.h>
#include <functional>
#include <sys/types.h>
#include <unistd.h>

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

// The inodes of the sockets listening on `port` at any local address, from the kernel's tables.
QSet<QByteArray> listeningSockets(int port)
{
    QSet<QByteArray> inodes;
    const QByteArray portHex = QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    for (const char *table : { "/proc/net/tcp", "/proc/net/tcp6" }) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> lines = file.readAll().split('\n');
        // Fields: slot, local address:port (hex), remote address, state (0A listen), queues,
        // timer, retransmits, uid, time-out, inode.
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QList<QByteArray> fields = lines.at(i).simplified().split(' ');
            if (fields.size() < 10 || fields.at(3) != "0A")
                continue;
            const QByteArray &local = fields.at(1);
            if (local.mid(local.lastIndexOf(':') + 1) == portHex)
                inodes.insert(fields.at(9));
        }
    }
    return inodes;
}

// Whether the process `pid` itself holds a socket listening on `port`.
bool servesPort(qint64 pid, int port)
{
    const QSet<QByteArray> sockets = listeningSockets(port);
    if (sockets.isEmpty())
        return false;
    const QByteArray folder = "/proc/" + QByteArray::number(pid) + "/fd";
    DIR *descriptors = ::opendir(folder.constData());
    if (!descriptors)
        return false;
    bool serves = false;
    while (const dirent *entry = ::readdir(descriptors)) {
        char target[64];
        const QByteArray link = folder + '/' + entry->d_name;
        const ssize_t length = ::readlink(link.constData(), target, sizeof target);
        if (length <= 0 || length >= static_cast<ssize_t>(sizeof target))
            continue;
        const QByteArray text(target, length);
        if (text.startsWith("socket:[") && text.endsWith(']')
            && sockets.contains(text.mid(8, text.size() - 9))) {
            serves = true;
            break;
        }
    }
    ::closedir(descriptors);
    return serves;
}

// One line of the supervisor's own in the service's log, so that a failed start says why.
void noteInLog(const QString &logPath, const QByteArray &name, const QString &why)
{
    QFile log(logPath);
    if (log.open(QIODevice::WriteOnly | QIODevice::Append))
        log.write(QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8()
            + " supervisor: " + name + " did not start: " + why.toUtf8() + '\n');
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

    // Another program may already answer on the ready port; its answer is then no sign that the
    // service is up, only a socket of the service's own process is.
    const bool portTaken = service->readyPort > 0 && portAnswers(service->readyPort);

    QProcess process;
    process.setProgram(service->program);
    process.setArguments(service->arguments);
    if (!service->workingDirectory.isEmpty())
        process.setWorkingDirectory(service->workingDirectory);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(logPath, QIODevice::Append);
    process.setStandardErrorFile(logPath, QIODevice::Append);
    const auto failed = [&](QString why) {
        if (portTaken)
            why += QStringLiteral("; port %1 is served by another program").arg(service->readyPort);
        noteInLog(logPath, name, why);
        return false;
    };
    qint64 pid = 0;
    if (!process.startDetached(&pid) || pid <= 0)
        return failed(QStringLiteral("it cannot be run"));

    const auto startTime = liveStartTime(pid);
    if (!startTime)
        return failed(QStringLiteral("it ended"));
    const ProcessStamp stamp { pid, *startTime };
    if (!writePidFile(service->pidFile, stamp)) {
        ::kill(static_cast<pid_t>(pid), SIGTERM);
        return failed(QStringLiteral("its pid file cannot be written"));
    }

    QElapsedTimer timer;
    timer.start();
    const auto ready = [&] {
        if (service->readyPort <= 0)
            return timer.elapsed() >= SettleMs;
        return portTaken ? servesPort(pid, service->readyPort) : portAnswers(service->readyPort);
    };
    bool up = false;
    while (isAlive(stamp)) {
        if (ready()) {
            up = true;
            break;
        }
        if (timer.elapsed() >= service->startTimeoutMs)
            break;
        QThread::msleep(PollMs);
    }
    if (up)
        return true;
    // Never leave a half-started service behind: the caller reports a failed start.
    const QString why = isAlive(stamp)
        ? QStringLiteral("not ready within %1 ms").arg(service->startTimeoutMs)
        : QStringLiteral("it ended");
    if (isAlive(stamp)) {
        ::kill(static_cast<pid_t>(pid), SIGKILL);
        waitFor([&] { return !isAlive(stamp); }, 2000);
    }
    QFile::remove(service->pidFile);
    return failed(why);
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
