/*
 * Routes Qt's process-wide message handler, a plain function with no object, to the current
 * capture through a global pointer; a mutex guards the two lists it fills.
 */
#include "logcapture.h"

#include <QMutexLocker>

#include <atomic>

namespace {
std::atomic<LogCapture *> g_capture { nullptr };
}

LogCapture::LogCapture(const char *category)
    : m_category(category)
{
    // Set before the handler goes in, because the handler drops every message while this is null;
    // the destructor goes in reverse.
    g_capture.store(this);
    m_previous = qInstallMessageHandler(&LogCapture::handler);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
    g_capture.store(nullptr);
}

QStringList LogCapture::warnings() const
{
    QMutexLocker lock(&m_mutex);
    return m_warnings;
}

QStringList LogCapture::all() const
{
    QMutexLocker lock(&m_mutex);
    return m_all;
}

void LogCapture::handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    LogCapture *capture = g_capture.load();
    if (!capture)
        return;
    const bool captured = capture->m_category.isNull()
        || (context.category && capture->m_category == context.category);
    if (!captured) {
        if (capture->m_previous)
            capture->m_previous(type, context, message);
        return;
    }
    QMutexLocker lock(&capture->m_mutex);
    capture->m_all << message;
    // The enum is not in order of severity: QtInfoMsg is 4, above QtFatalMsg at 3, so a >= test
    // would count info as a warning.
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg)
        capture->m_warnings << message;
}
