#pragma once
// The console's Qt message handler: every debug, warning, critical and fatal message becomes
// one line of "Tarvex.log" in the working directory:
//   "<yyyy-MM-dd hh:mm:ss ddd> <Kind:> text \r\n"
// with the text escaped as logMessageText says, so each entry is exactly one line.
// The file is opened, written and closed for every line under one process-wide lock, so each
// line is on disk at once and lines of different threads never interleave. This handler is the
// only writer of that file; the logging library writes its own file (see main).

#include <QDateTime>
#include <QString>
#include <QtGlobal>

inline constexpr const char *TarvexLogFile = "Tarvex.log";

// A message as it stands in its line: a backslash is written "\\", a line feed "\n", a carriage
// return "\r", other control characters "\xHH" and the Unicode line separators (U+0085,
// U+2028, U+2029) "\uHHHH" (lower-case hex digits); a tab and everything else stay as they are.
// So no message can end its line early or forge another entry, and every backslash in the log
// starts one of these escapes.
QString logMessageText(const QString &message);

// The line for one message, line end included.
QString logLineText(QtMsgType type, const QDateTime &time, const QString &message);

// The handler to install with qInstallMessageHandler.
void writeLogLine(QtMsgType type, const QMessageLogContext &context, const QString &message);
