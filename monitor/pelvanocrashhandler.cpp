/*
 * Prepares the restart order for installCrashDump(): the program to start, its argument, and
 * whether this process is itself such a restart. The shorter overload supplies the program folder
 * and the data root as dump folders.
 */
#include "pelvanocrashhandler.h"

#include "crashdump.h"
#include "orvanepaths.h"

#include <QFileInfo>

#include <cstring>

namespace {

constexpr const char *DumpProgramName = "Orvane Client";

} // namespace

bool installPelvanoCrashHandler(
    int argc, char **argv, const QByteArray &folder, const QByteArray &fallbackFolder)
{
    CrashRestart restart;
    // Resolved here, in the running client, because /proc/self/exe names whichever process reads
    // it.
    restart.program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().toLocal8Bit();
    restart.argument = CrashRestartArgument;
    restart.restartedAfterCrash
        = argc >= 2 && argv[1] && std::strcmp(argv[1], CrashRestartArgument) == 0;
    return installCrashDump(DumpProgramName, PELVANO_VERSION, folder, fallbackFolder, restart);
}

bool installPelvanoCrashHandler(int argc, char **argv)
{
    return installPelvanoCrashHandler(
        argc, argv, executableFolder(), Orvane::dataRoot().toLocal8Bit());
}
