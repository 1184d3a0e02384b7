#pragma once
// Keeps a copy of every Qt message of the test, from any thread, and still passes each one on to
// the handler installed before, so that a test can show that no secret was ever written.

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtGlobal>

namespace TestSupport {

class KeptMessages
{
public:
    // Once, in initTestCase().
    static void install() { state().previous = qInstallMessageHandler(&keep); }

    static void clear()
    {
        QMutexLocker locker(&state().lock);
        state().messages.clear();
    }

    static QStringList all()
    {
        QMutexLocker locker(&state().lock);
        return state().messages;
    }

private:
    struct State
    {
        QMutex lock; // guards messages
        QStringList messages;
        QtMessageHandler previous = nullptr;
    };

    static State &state()
    {
        static State instance;
        return instance;
    }

    static void keep(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        {
            QMutexLocker locker(&state().lock);
            state().messages.append(text);
        }
        if (state().previous)
            state().previous(type, context, text);
    }
};

} // namespace TestSupport
