#pragma once
// The log a probe program (a product's start-up run as a program of its own) writes and its test
// reads: one line per event, "<event> pid=<process id>", so that the test can tell the first
// process from the one a restart started.

#include <QFile>
#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <unistd.h>

namespace TestSupport {

// In the probe: appends one event to the file $PROBE_LOG.
inline void appendProbeLine(const QString &event)
{
    QFile file(qEnvironmentVariable("PROBE_LOG"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write((event + QStringLiteral(" pid=%1\n").arg(::getpid())).toUtf8());
}

// In the test: the probe's log as (pid, event) pairs, in order.
inline QList<QPair<QString, QString>> probeEvents(const QString &path)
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

} // namespace TestSupport
