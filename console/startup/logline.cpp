#include "logline.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QTextStream>

namespace {

QString kindText(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return QStringLiteral("Debug:");
    case QtWarningMsg:
        return QStringLiteral("Warning:");
    case QtCriticalMsg:
        return QStringLiteral("Critical:");
    case QtFatalMsg:
        return QStringLiteral("Fatal:");
    default:
        return QString();
    }
}

} // namespace

QString logLineText(QtMsgType type, const QDateTime &time, const QString &message)
{
    return QStringLiteral("<%1> <%2> %3 ")
               .arg(time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss ddd")), kindText(type),
                   message)
        + QStringLiteral("\r\n");
}

void writeLogLine(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    static QMutex mutex;
    QMutexLocker locker(&mutex);
    QFile file(QString::fromLatin1(TarvexLogFile));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return; // the line is lost; nothing else may fail because of the log
    QTextStream stream(&file);
    stream << logLineText(type, QDateTime::currentDateTime(), message);
    stream.flush();
    file.close();
}
