/*
 * Looks for the active modal widget on a 15 ms timer, which keeps firing inside the event loop of
 * a blocking exec(), and answers what it finds from a first-in, first-out queue. A tick takes at
 * most one queued answer, and either presses the matching button or hands the widget to the test's
 * handler. A modal with no answer queued, or without the wanted button, is rejected and counted,
 * so a test checks unexpected() as well as the queue. Nothing is locked: create and use it on the
 * GUI thread.
 */
#include "modalresponder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <QWidget>

namespace TestSupport {

namespace {

QString plain(QString text)
{
    return text.remove(QLatin1Char('&')).trimmed();
}

QAbstractButton *findButton(QWidget *modal, const QString &name)
{
    // Both names go through plain(), so "&Yes" on the button matches "Yes" from the test; upper
    // and lower case still count.
    const QString wanted = plain(name);
    const auto buttons = modal->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        if (button->isVisible() && button->isEnabled() && plain(button->text()) == wanted)
            return button;
    }
    return nullptr;
}

} // namespace

ModalResponder::ModalResponder(QObject *parent)
    : QObject(parent)
{
    m_timer.setInterval(15);
    connect(&m_timer, &QTimer::timeout, this, &ModalResponder::poll);
    m_timer.start();
}

ModalResponder::~ModalResponder() = default;

void ModalResponder::pressButton(const QString &button)
{
    m_answers.append({button, {}});
}

void ModalResponder::handleWith(Handler handler)
{
    m_answers.append({QString(), std::move(handler)});
}

void ModalResponder::leaveOpen(const QString &className)
{
    m_leaveOpen.append(className);
}

bool ModalResponder::waitUntilAnswered(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // qWait() runs the event loop, without which the poll timer could not fire and the queue would
    // never shrink.
    while (!m_answers.isEmpty() && !deadline.hasExpired())
        QTest::qWait(10);
    return m_answers.isEmpty();
}

void ModalResponder::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    // Compares the whole class name, so a subclass with its own Q_OBJECT is not covered. Returning
    // here leaves the queue untouched for a box opened on top.
    if (m_leaveOpen.contains(QString::fromLatin1(modal->metaObject()->className())))
        return;
    if (m_answers.isEmpty()) {
        ++m_unexpected;
        m_seen.append({QString::fromLatin1(modal->metaObject()->className()), modal->windowTitle(),
                       qobject_cast<QMessageBox *>(modal)
                           ? qobject_cast<QMessageBox *>(modal)->text()
                           : modal->windowTitle(),
                       QString()});
        qWarning("ModalResponder: unexpected modal %s \"%s\" rejected",
                 modal->metaObject()->className(), qPrintable(modal->windowTitle()));
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
        return;
    }
    // Taken off the queue before it is acted on, so waitUntilAnswered() counts an answer as used
    // even when no button matches it.
    answer(modal, m_answers.takeFirst());
}

void ModalResponder::answer(QWidget *modal, const Answer &reply)
{
    Seen seen;
    seen.className = QString::fromLatin1(modal->metaObject()->className());
    seen.caption = modal->windowTitle();
    auto *box = qobject_cast<QMessageBox *>(modal);
    seen.text = box ? box->text() : modal->windowTitle();

    // The handler may delete the widget; the guard then turns null, and modal must not be used
    // after the call.
    QPointer<QWidget> guard(modal);
    if (reply.handler) {
        m_seen.append(seen);
        reply.handler(modal);
        if (guard && guard->isVisible() && QApplication::activeModalWidget() == guard) {
            if (auto *dialog = qobject_cast<QDialog *>(guard.data()))
                dialog->reject();
        }
        return;
    }

    QAbstractButton *button = findButton(modal, reply.button);
    if (!button) {
        ++m_unexpected;
        seen.pressed = QString();
        m_seen.append(seen);
        qWarning("ModalResponder: no button \"%s\" on %s \"%s\"; rejected",
                 qPrintable(reply.button), modal->metaObject()->className(),
                 qPrintable(seen.text));
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
        return;
    }
    // The text and the record are taken before the click, which may close the box and destroy its
    // buttons.
    seen.pressed = plain(button->text());
    m_seen.append(seen);
    button->click();
}

} // namespace TestSupport
