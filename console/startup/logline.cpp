/*
 * Turns a Qt message into one escaped line and appends it to the log file. The handler takes its
 * lock first, then opens the file, has the line formatted and closes the file again, so no file
 * handle is kept between messages.
 */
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
    // Info messages end up here and get an empty kind, shown as "<>".
    default:
        return QString();
    }
}

} // namespace

QString logMessageText(const QString &message)
{
    QString text;
    text.reserve(message.size());
    // Works on single UTF-16 units: a line feed between "a" and "b" becomes the four characters
    // "a\nb", and unit 0x1b becomes "\x1b".
    for (const QChar c : message) {
        const char16_t u = c.unicode();
        if (u == u'\\')
            text += QStringLiteral("\\\\");
        else if (u == u'\n')
            text += QStringLiteral("\\n");
        else if (u == u'\r')
            text += QStringLiteral("\\r");
        else if (u == u'\t')
            text += c;
        else if (u < 0x20 || u == 0x7f)
            text += QStringLiteral("\\x%1").arg(uint(u), 2, 16, QLatin1Char('0'));
        else if (u == 0x85 || u == 0x2028 || u == 0x2029)
            text += QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0'));
        else
            text += c;
    }
    return text;
}

QString logLineText(QtMsgType type, const QDateTime &time, const QString &message)
{
    // All three values go into one arg call, which replaces in a single pass; with chained calls a
    // "%1" inside the message could be taken for a placeholder.
    return QStringLiteral("<%1> <%2> %3 ")
               .arg(time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss ddd")), kindText(type),
                   logMessageText(message))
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
