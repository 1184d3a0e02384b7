#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class QWidget;

namespace TestSupport {

// Answers modal dialogs and message boxes for a test, so that product code can call exec() as it
// does for a person and a GUI test never hangs on a box.
//
// Queue the answers before the code under test opens its boxes; each modal widget that becomes
// active takes the next answer. Every modal widget seen is recorded with its caption and text
// (a message box's text, else the dialog's window title). A modal widget for which no answer is
// queued is recorded as unexpected and rejected, so the test fails instead of hanging.
class ModalResponder : public QObject
{
    Q_OBJECT
public:
    struct Seen {
        QString className;
        QString caption;
        QString text;
        QString pressed; // the button pressed, or "" for a handler or a rejection
    };
    using Handler = std::function<void(QWidget *modal)>;

    explicit ModalResponder(QObject *parent = nullptr);
    ~ModalResponder() override;

    // Press the button whose text (mnemonic '&' ignored) is `button`; for a message box also the
    // standard button of that name ("Yes", "No", "OK", "Cancel", ...).
    void pressButton(const QString &button);
    // Let the test handle the next modal widget itself (fill a file dialog, step a wizard); the
    // handler must close the widget, or it is rejected after it returns.
    void handleWith(Handler handler);

    // Leave modal widgets of this class alone (a wait box that closes itself when its work ends):
    // they take no answer and are not rejected; the boxes they open are answered as usual.
    void leaveOpen(const QString &className);

    const QList<Seen> &seen() const { return m_seen; }
    int pending() const { return m_answers.size(); }
    int unexpected() const { return m_unexpected; }
    // Waits until every queued answer has been used, or the time runs out; true when all were.
    bool waitUntilAnswered(int timeoutMs = 5000);

private:
    struct Answer {
        QString button;
        Handler handler;
    };

    void poll();
    void answer(QWidget *modal, const Answer &reply);

    QTimer m_timer;
    QList<Answer> m_answers;
    QStringList m_leaveOpen;
    QList<Seen> m_seen;
    QPointer<QWidget> m_lastAnswered;
    int m_unexpected = 0;
};

} // namespace TestSupport
