#include "restart.h"

#include "core/tarvexglobals.h"
#include "tarvexapplication.h"

#include <QDebug>
#include <QProcess>

bool launchDetached(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

int finishAfterEventLoop(int loopResult, TarvexApplication &app, const RestartLauncher &launch)
{
    if (loopResult != Tarvex::RestartExitCode)
        return loopResult;
    // The new process must find nobody listening, or it would take itself for a second start.
    app.closeLocalServer();
    const QString program = QCoreApplication::applicationFilePath();
    if (!launch(program, { QString::fromLatin1(RestartArgument) })) {
        qWarning() << "Restart failed: cannot start" << program;
        return -1;
    }
    return 0;
}
