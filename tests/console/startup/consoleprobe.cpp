// The console's own start-up (tarvexMain), watched from outside the product code: an application
// event filter, installed when the application object is made, writes what the console shows to
// the file $PROBE_LOG, answers message boxes with their first button, and answers the login
// dialog once the file $PROBE_HOLD (if given) is gone:
//   $PROBE_LOGIN "cancel": cancels; otherwise first run adds the account $PROBE_USER
//   ("name:password") and login mode cancels.
// The main window, once shown, asks for a restart (exit code 773). The SDK's last clean-up and the
// main window's destruction are logged too, so a test can check their order.

#include "startup/tarvexmain.h"

#include "mariskmodules.h"
#include "probelog.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstring>

namespace {

void log(const QString &line)
{
    TestSupport::appendProbeLine(line);
}

QPushButton *buttonOf(QWidget *dialog, const QString &text)
{
    const auto buttons = dialog->findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

void answerLogin(QWidget *dialog)
{
    const QString hold = qEnvironmentVariable("PROBE_HOLD");
    if (!hold.isEmpty() && QFile::exists(hold)) {
        QTimer::singleShot(50, dialog, [dialog] { answerLogin(dialog); });
        return;
    }
    QPushButton *add = buttonOf(dialog, QStringLiteral("Add"));
    if (!add || qEnvironmentVariable("PROBE_LOGIN") == QLatin1String("cancel")) {
        log(add ? QStringLiteral("login first run, cancelled") : QStringLiteral("login mode"));
        buttonOf(dialog, QStringLiteral("Cancel"))->click();
        return;
    }
    log(QStringLiteral("login first run"));
    const QStringList user = qEnvironmentVariable("PROBE_USER").split(QLatin1Char(':'));
    dialog->findChild<QLineEdit *>(QStringLiteral("firstRunName"))->setText(user.value(0));
    dialog->findChild<QLineEdit *>(QStringLiteral("password"))->setText(user.value(1));
    dialog->findChild<QLineEdit *>(QStringLiteral("confirmPassword"))->setText(user.value(1));
    add->click();
}

class Watcher : public QObject
{
public:
    explicit Watcher(QObject *parent)
        : QObject(parent)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        const char *name = watched->metaObject()->className();
        auto *widget = static_cast<QWidget *>(watched);
        if (std::strcmp(name, "CLogin") == 0) {
            log(QStringLiteral("login shown"));
            QTimer::singleShot(0, widget, [widget] { answerLogin(widget); });
        } else if (std::strcmp(name, "Management") == 0) {
            log(QStringLiteral("main window shown"));
            connect(
                widget, &QObject::destroyed, [] { log(QStringLiteral("main window destroyed")); });
            QTimer::singleShot(0, [] { QCoreApplication::exit(773); });
        } else if (auto *box = qobject_cast<QMessageBox *>(widget)) {
            log(QStringLiteral("box ") + box->text());
            QTimer::singleShot(0, box, [box] { box->buttons().first()->click(); });
        }
        return false;
    }
};

void sdkCall(const char *call, int, int, void *)
{
    if (std::strcmp(call, "ReleaseMarisk") == 0)
        log(QStringLiteral("sdk cleaned up"));
}

void watch()
{
    qApp->installEventFilter(new Watcher(qApp));
    MariskTest_SetObserver(sdkCall, nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    qAddPreRoutine(watch);
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    log(QStringLiteral("start [%1]").arg(arguments.join(QLatin1Char(' '))));
    const int result = tarvexMain(argc, argv);
    log(QStringLiteral("exit %1").arg(result));
    return result;
}
