#pragma once
// The suite's process supervisor: each service is one process described in an INI file.
//
// File format ("<data root>/services.ini" unless another path is given), one group per service:
//   [Orvane_Server]
//   Program=/abs/path/to/program
//   Arguments=arg1, arg2            (a QSettings string list)
//   WorkingDirectory=/abs/path
//   PidFile=/abs/path/Orvane_Server.pid   (default: "run/<name>.pid" beside the INI file)
//   ReadyPort=34176                 (optional: start waits until 127.0.0.1:<port> accepts;
//                                    when another program answered there before the start,
//                                    until the service's own process listens on it)
//   StartTimeoutMs=15000            (optional)
//   StopTimeoutMs=10000             (optional)
// The pid file holds "<pid> <start time>" (the start time from /proc), so a pid that the system
// has handed to another process since is not taken for the service. The service's standard
// output and error are appended to "log/<name>.log" beside the INI file, and so is one line of
// the supervisor's own when a started process does not come up, saying why.
//
// Several processes may use one file at once (the console, the installers, a restarting
// console): starts, stops and changes of the file are serialised by a lock file beside it.

#include "servicecontrol.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace Obrill {

struct ServiceEntry
{
    QString program;
    QStringList arguments;
    QString workingDirectory;
    QString pidFile; // empty: the default place
    int readyPort = 0;
    int startTimeoutMs = 15000;
    int stopTimeoutMs = 10000;
};

class OBRILL_EXPORT ServiceSupervisor : public ServiceControl
{
public:
    // An empty path means the data root's "services.ini", looked up afresh on every call.
    explicit ServiceSupervisor(const QString &iniPath = QString());

    static QString defaultIniPath();
    QString iniPath() const;

    int status(const QByteArray &name) override;
    bool start(const QByteArray &name) override;
    bool stop(const QByteArray &name) override;

    // Adds or replaces the entry of `name`. False when the name is not a plain name (letters,
    // digits, '_', '-', '.') or the file cannot be written.
    bool addService(const QByteArray &name, const ServiceEntry &entry);
    // Stops the service and removes its entry.
    bool removeService(const QByteArray &name);
    // The entry of `name`, or nothing when there is none.
    std::optional<ServiceEntry> entry(const QByteArray &name) const;
    // The pid of the running service, or 0.
    qint64 runningPid(const QByteArray &name) const;

private:
    QString m_iniPath;
};

} // namespace Obrill
