/*
 * Reads the frame and record structs that callers pass in, and creates output files through POSIX
 * descriptors. The frame readers return pointers into the caller's data, not copies. writePng
 * builds on createExclusive, which never replaces an existing file, and removes its own file when
 * saving fails.
 */
#include "plevane_p.h"

#include <QFile>
#include <QImage>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Plevane {

const uint8_t *frameData(const DT_FRAME_INFO *frame, size_t *length)
{
    *length = 0;
    if (!frame || !frame->data || frame->length <= 0)
        return nullptr;
    *length = size_t(frame->length);
    return frame->data;
}

const uint8_t *frameHeader(const DT_FRAME_INFO *frame)
{
    return frame ? reinterpret_cast<const uint8_t *>(&frame->header) : nullptr;
}

std::string recordPath(const DT_RECORD_PARAM *params)
{
    if (!params)
        return {};
    // The search stays inside the array: a path that fills it without a terminator counts as empty
    // instead of being read past its end.
    const void *end = std::memchr(params->path, '\0', sizeof params->path);
    return end ? std::string(params->path, static_cast<const char *>(end)) : std::string();
}

int createExclusive(const std::string &path)
{
    if (path.empty())
        return -1;
    int fd;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool writeAll(int fd, const uint8_t *data, size_t length)
{
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero counts as failure too, or the loop could spin forever. After a short write of 4096
        // out of 10000 bytes, 5904 remain.
        if (n <= 0)
            return false;
        data += n;
        length -= size_t(n);
    }
    return true;
}

int writePng(const QImage &image, const std::string &path)
{
    if (image.isNull())
        return -1;
    const int fd = createExclusive(path);
    if (fd < 0)
        return -1;
    QFile file;
    bool ok = file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)
        && image.save(&file, "PNG");
    // When open fails, QFile has not taken over the descriptor, so it is closed here; otherwise
    // file.close() does it.
    if (!file.isOpen())
        ::close(fd);
    file.close();
    if (!ok)
        ::unlink(path.c_str()); // a half-written file of our own is no picture
    return ok ? 0 : -1;
}

} // namespace Plevane
