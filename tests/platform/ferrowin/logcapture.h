#pragma once
// Collects the messages of one logging category (or, with a null category, of every category)
// while it lives (from any thread) and keeps them out of the test output; every other message
// goes on to the previous handler.

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class LogCapture
{
public:
    explicit LogCapture(const char *category = "orvane.ferrowin");
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    // Warnings (and worse) seen so far.
    QStringList warnings() const;
    // Every message seen so far, any level.
    QStringList all() const;

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message);

    QByteArray m_category;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_warnings;
    QStringList m_all;
};
