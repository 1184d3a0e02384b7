// The monitor client's own start-up (pelvanoMain), watched from outside the product code: an
// application event filter, installed when the application object is made, writes what the
// program shows to the file $PROBE_LOG and answers the login dialog as a person would.
//
// $PROBE_USER is "name:password". A start with a user name (or none) types both and connects. A
// start with a restart marker ("user_restart", "crash_restart") types the name only and connects
// (a restarted client must not get in without the password), then cancels. Once the main window
// shows, the probe waits until the alarm table has a row (when $PROBE_ALARMS is set) and then
// logs out (exit code 773, so Pelvano starts again with "user_restart").

#include "pelvanomain.h"
#include "probelog.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <cstring>

namespace {

void log(const QString &line)
{
    TestSupport::appendProbeLine(line);
}

bool restartedStart()
{
    const QString argument = QCoreApplication::arguments().value(1);
    return argument == QLatin1String("user_restart") || argument == QLatin1String("crash_restart");
}

template<class T>
T *child(QWidget *parent, const char *name)
{
    return parent->findChild<T *>(QString::fromLatin1(name));
}

void answerLogin(QWidget *dialog)
{
    const QStringList user = qEnvironmentVariable("PROBE_USER").split(QLatin1Char(':'));
    auto *name = child<QLineEdit>(dialog, "loginUserName");
    auto *password = child<QLineEdit>(dialog, "loginPassword");
    name->setText(user.value(0));
    password->setText(restartedStart() ? QString() : user.value(1));
    child<QPushButton>(dialog, "loginConnectBtn")->click();
    if (!dialog->isVisible())
        return;
    log(QStringLiteral("login refused: ") + child<QLabel>(dialog, "loginMessage")->text());
    child<QPushButton>(dialog, "loginCancelBtn")->click();
}

// Logs out once the alarm table shows a row, or at once when no alarm is awaited.
void awaitAlarmsThenLogOut(QPointer<QWidget> window, int triesLeft)
{
    if (!window)
        return;
    QTableView *table = nullptr;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!table && std::strcmp(widget->metaObject()->className(), "Movrel") == 0)
            table = widget->findChild<QTableView *>();
    }
    const int rows = table && table->model() ? table->model()->rowCount() : 0;
    if (qEnvironmentVariableIsSet("PROBE_ALARMS") && rows == 0 && triesLeft > 0) {
        QTimer::singleShot(
            50, window, [window, triesLeft] { awaitAlarmsThenLogOut(window, triesLeft - 1); });
        return;
    }
    log(QStringLiteral("alarm rows %1").arg(rows));
    window->findChild<QAction *>(QStringLiteral("logoutAction"))->trigger();
}

int countOf(QWidget *window, const char *className)
{
    int count = 0;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (std::strcmp(widget->metaObject()->className(), className) == 0 && widget->isVisible())
            ++count;
    }
    return count;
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
        if (std::strcmp(name, "LoginDlg") == 0) {
            log(QStringLiteral("login shown name=[%1]")
                    .arg(child<QLineEdit>(widget, "loginUserName")->text()));
            QTimer::singleShot(0, widget, [widget] { answerLogin(widget); });
        } else if (std::strcmp(name, "MainWindow") == 0) {
            // The pages show with the window; look once the show has been handled.
            QTimer::singleShot(0, widget, [widget] {
                log(QStringLiteral("main window shown zentaro=%1 movrel=%2")
                        .arg(countOf(widget, "Zentaro"))
                        .arg(countOf(widget, "Movrel")));
                awaitAlarmsThenLogOut(widget, 400);
            });
        }
        return false;
    }
};

void watch()
{
    qApp->installEventFilter(new Watcher(qApp));
}

} // namespace

int main(int argc, char **argv)
{
    qAddPreRoutine(watch);
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    log(QStringLiteral("start [%1]").arg(arguments.join(QLatin1Char(' '))));
    const int result = pelvanoMain(argc, argv);
    log(QStringLiteral("exit %1").arg(result));
    return result;
}
