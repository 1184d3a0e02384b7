/*
 * Takes the client from start-up to its exit code in runPelvano(). The small functions before it
 * are the default pieces of PelvanoDeps, and pelvanoMain() runs with exactly those. Early returns
 * have no clean-up code of their own: the destructors of the locals do it, so moving a declaration
 * changes the tear-down order.
 */
#include "pelvanomain.h"

#include "corvath.h"
#include "fennick.h"
#include "mainwindow.h"
#include "pelvanocrashhandler.h"
#include "pelvanosdkscope.h"
#include "startupwarmup.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QProcess>

namespace {

constexpr int LogBytesPerFile = 10485760;
constexpr int LogFileCount = 20;

// The monitor logic could not open its database (the one way its init fails): without a word the
// program would just vanish, so the user learns why and where to read more. Plain text: the path
// is the user's.
void showUnusableDatabase(const QString &logPath)
{
    QMessageBox box(QMessageBox::Critical, QCoreApplication::translate("Pelvano", "Orvane Client"),
        QCoreApplication::translate("Pelvano",
            "The database cannot be used, so the client cannot start.\n"
            "Check that the database server runs and the console's database settings. "
            "The reason is in %1.")
            .arg(QDir::toNativeSeparators(logPath)),
        QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

bool launchPelvanoDetached(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

void installPelvanoCrashHandlerFor(int argc, char **argv)
{
    // The result is dropped, so a failed install does not stop the start-up.
    installPelvanoCrashHandler(argc, argv);
}

bool initMonitorLogic(QApplication *app)
{
    return Fennick::instance()->init(app);
}

std::unique_ptr<MainWindow> createPelvanoMainWindow()
{
    return std::make_unique<MainWindow>(nullptr);
}

int runPelvano(int argc, char **argv, const PelvanoDeps &deps)
{
    // Declared in the reverse order of the tear-down: window, SDK, application.
    QApplication app(argc, argv);
    const StartupWarmUp warmUp;
    // This piece may be left empty to skip the step. The others are called unchecked, and an empty
    // std::function would throw.
    if (deps.installCrashHandler)
        deps.installCrashHandler(argc, argv);

    // applicationDirPath() needs the application object, so this cannot move above it.
    const QString folder = deps.applicationFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                                            : deps.applicationFolder;
    const QByteArray logPath = QDir(folder).filePath(QStringLiteral("Pelvano.log")).toUtf8();
    Kw_Set_Log_File(logPath.constData(), LogBytesPerFile, LogFileCount, "");
    Kw_Set_Log_Level(KW_LOG_ERROR);
    Kw_Write_Log(KW_LOG_DEBUG, "main", "Start Pelvano IP: %s Port: %d", "", 0);

    // A default-constructed QSettings finds its storage by these names, so they are set before the
    // logic and the window are created.
    QCoreApplication::setOrganizationName(QStringLiteral("Daltrex"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("orvane.invalid"));
    QCoreApplication::setApplicationName(QStringLiteral("Pelvano"));

    PelvanoSdkScope sdk;

    if (!deps.initLogic(&app)) {
        showUnusableDatabase(QString::fromUtf8(logPath));
        return 0;
    }

    std::unique_ptr<MainWindow> window = deps.createMainWindow();
    // QApplication has already taken its own options out of argc and argv: "-style fusion anna"
    // leaves "anna" as argv[1], while no argument gives an empty user name.
    const QString user = argc >= 2 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (!window || window->login(user) != 1)
        return 0;

    window->show();
    const int loopResult = app.exec();
    if (loopResult != PelvanoRestartExitCode)
        return loopResult;

    const QString program = QCoreApplication::applicationFilePath();
    // The new process starts while this one still holds its window and SDK; both go only when this
    // function returns.
    if (!deps.launch(program, { QString::fromLatin1(UserRestartArgument) })) {
        Kw_Write_Log(
            KW_LOG_ERROR, "main", "Restart failed: cannot start %s", program.toUtf8().constData());
        return -1;
    }
    return 0;
}

int pelvanoMain(int argc, char **argv)
{
    return runPelvano(argc, argv, PelvanoDeps());
}
