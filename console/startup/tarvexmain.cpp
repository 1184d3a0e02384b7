// The console's start-up in a fixed order, the event loop, the restart protocol and the
// tear-down. Every object of start-up lives on this stack; their declaration order is the
// reverse of the tear-down order (main window first, the application last), and the SDK scope is
// left only after the main window, whose pages still use the SDK, is gone.

#include "tarvexmain.h"
#include "clientsdkscope.h"
#include "clogin.h"
#include "cmonitoringservice.h"
#include "core/cwait.h"
#include "core/tarvexglobals.h"
#include "corvath.h"
#include "crashdump.h"
#include "databaseconnection.h"
#include "logline.h"
#include "restart.h"
#include "startupsteps.h"
#include "startupwarmup.h"
#include "tarvexapplication.h"
#include "tarvextranslators.h"
#include "window/management.h"

#include <QFile>
#include <QSettings>

namespace {

// The logging library writes its own file: the message handler alone writes "Tarvex.log", so no
// file is ever written by two writers in two formats.
constexpr const char *LibraryLogFile = "TarvexCorvath.log";

} // namespace

int tarvexMain(int argc, char *argv[])
{
    installCrashDump("Tarvex", Tarvex::Version);
    TarvexApplication app(argc, argv);
    const StartupWarmUp warmUp;

    Kw_Set_Log_File(LibraryLogFile, 10485760, 20, "");
    Kw_Set_Log_Level(KW_LOG_DEBUG);
    qInstallMessageHandler(writeLogLine);

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const bool restart = hasRestartArgument(arguments);

    const QString programFolder = QCoreApplication::applicationDirPath();
    QFile styleFile;
    applySkin(app, programFolder, styleFile);

    QSettings settings(QStringLiteral("TarvexConfig.ini"), QSettings::IniFormat);
    const QString language = languageSetting(settings);
    TarvexTranslators translators(programFolder, language);

    if (app.checkSingleInstance(QStringLiteral("Tarvex")) != 0 && !restart)
        return -1;

    CWait wait;
    CMonitoringService monitor;
    detectServices(wait, monitor);

    ClientSdkScope sdk;

    connectDatabase();

    CLogin login;
    if (login.exec() != QDialog::Accepted)
        return -1;

    Management window;
    window.show();
    return finishAfterEventLoop(app.exec(), app);
}
