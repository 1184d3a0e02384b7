// Pelvano's crash handler in a small program: it makes Pelvano's own install call (so the program
// to restart is this one) and crashes on an unmapped address; a restarted start only reports and
// ends.
//   pelvanocrashchild [arguments]
// Environment:
//   CRASHCHILD_MARKER   every start appends "<generation>[ <arguments>]" to this file, and a
//                       restarted one also " blocked=<0|1> fds=<descriptors above 2>"
//   CRASHCHILD_FOLDERS  "<folder>|<fallback>": dump folders for the install; else the program's
//                       own choice (program folder, then data root)
// The first start of a chain crashes; later ones (restarts) end normally, so a broken restart
// guard shows as a second line instead of an endless chain.

#include "pelvanocrashhandler.h"

#include <QByteArray>
#include <QList>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Descriptors above the standard three, the directory read's own one aside.
int descriptorsAboveStandard()
{
    DIR *folder = opendir("/proc/self/fd");
    if (!folder)
        return -1;
    int count = 0;
    while (const dirent *entry = readdir(folder)) {
        const int fd = std::atoi(entry->d_name);
        if (entry->d_name[0] != '.' && fd > 2 && fd != dirfd(folder))
            ++count;
    }
    closedir(folder);
    return count;
}

void appendMarker(const QByteArray &line)
{
    const char *path = std::getenv("CRASHCHILD_MARKER");
    if (!path)
        return;
    const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const QByteArray text = line + '\n';
    if (::write(fd, text.constData(), static_cast<size_t>(text.size())) < 0)
        std::perror("marker");
    ::close(fd);
}

} // namespace

int main(int argc, char **argv)
{
    const char *previous = std::getenv("CRASHCHILD_GENERATION");
    const int generation = previous ? std::atoi(previous) + 1 : 1;
    setenv("CRASHCHILD_GENERATION", QByteArray::number(generation).constData(), 1);

    QByteArray line = QByteArray::number(generation);
    for (int i = 1; i < argc; ++i)
        line += ' ' + QByteArray(argv[i]);
    if (generation > 1) {
        sigset_t blocked;
        sigprocmask(SIG_BLOCK, nullptr, &blocked);
        bool any = false;
        for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber)
            any = any || sigismember(&blocked, signalNumber) == 1;
        line += " blocked=" + QByteArray::number(any ? 1 : 0)
            + " fds=" + QByteArray::number(descriptorsAboveStandard());
    }
    appendMarker(line);

    const QByteArray folders = qgetenv("CRASHCHILD_FOLDERS");
    const bool installed = folders.isEmpty()
        ? installPelvanoCrashHandler(argc, argv)
        : installPelvanoCrashHandler(
            argc, argv, folders.split('|').value(0), folders.split('|').value(1));
    if (generation > 1)
        return 0;
    if (!installed && folders.isEmpty())
        return 3;

    // A descriptor without close-on-exec, which the restarted program must not inherit.
    if (::dup(STDOUT_FILENO) < 0)
        return 5;
    // An address no process maps (not null, which a sanitizer build reports itself).
    volatile std::uintptr_t address = 16;
    volatile int *nowhere = reinterpret_cast<volatile int *>(address);
    *nowhere = 1;
    return 4;
}
