#include "rotatingappendsink.h"

#include <spdlog/details/os.h>

#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Corvath {

namespace {

std::string numbered(const std::string &path, std::size_t index)
{
    return index == 0 ? path : path + "." + std::to_string(index);
}

// Holds an flock for one scope; a missing lock file degrades to in-process safety only.
class FileLockGuard
{
public:
    explicit FileLockGuard(int fd) : m_fd(fd)
    {
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_EX);
    }
    ~FileLockGuard()
    {
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_UN);
    }
    FileLockGuard(const FileLockGuard &) = delete;
    FileLockGuard &operator=(const FileLockGuard &) = delete;

private:
    int m_fd;
};

} // namespace

RotatingAppendSink::RotatingAppendSink(std::string path, std::size_t maxBytes, std::size_t fileCount)
    : m_path(std::move(path))
    , m_maxBytes(maxBytes)
    , m_fileCount(fileCount == 0 ? 1 : fileCount)
{
    m_lockFd = ::open((m_path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    FileLockGuard lock(m_lockFd);
    openFile();
}

RotatingAppendSink::~RotatingAppendSink()
{
    m_file.reset();
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

void RotatingAppendSink::openFile()
{
    m_file.reset();
    // truncate = false: the file is opened for appending, whoever else writes to it.
    m_file = std::make_unique<spdlog::sinks::basic_file_sink_st>(m_path, false);
    m_file->set_pattern("%v");
    struct stat st {};
    if (::stat(m_path.c_str(), &st) == 0) {
        m_inode = st.st_ino;
        m_device = st.st_dev;
    }
}

bool RotatingAppendSink::fileWasReplaced() const
{
    struct stat st {};
    if (::stat(m_path.c_str(), &st) != 0)
        return true;
    return st.st_ino != m_inode || st.st_dev != m_device;
}

void RotatingAppendSink::rotateLocked(std::size_t incomingBytes)
{
    if (fileWasReplaced())
        openFile();
    struct stat st {};
    const std::size_t size
        = ::stat(m_path.c_str(), &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
    // A line larger than the limit still goes into an empty file rather than rotating forever.
    if (size == 0 || size + incomingBytes <= m_maxBytes)
        return;

    m_file.reset();
    if (m_fileCount > 1) {
        std::remove(numbered(m_path, m_fileCount - 1).c_str());
        for (std::size_t i = m_fileCount - 1; i > 0; --i) {
            const std::string from = numbered(m_path, i - 1);
            if (spdlog::details::os::path_exists(from))
                std::rename(from.c_str(), numbered(m_path, i).c_str());
        }
    } else {
        // One file in all: there is nowhere to keep the old lines, so the file starts over.
        // Rename-then-remove still never truncates a file another writer holds open.
        const std::string old = m_path + ".old";
        std::rename(m_path.c_str(), old.c_str());
        std::remove(old.c_str());
    }
    openFile();
}

void RotatingAppendSink::sink_it_(const spdlog::details::log_msg &msg)
{
    spdlog::memory_buf_t formatted;
    formatter_->format(msg, formatted);
    {
        FileLockGuard lock(m_lockFd);
        rotateLocked(formatted.size());
        // The inner sink's pattern is "%v" and it ends the line itself: hand it ours without its end.
        std::size_t length = formatted.size();
        while (length > 0 && (formatted[length - 1] == '\n' || formatted[length - 1] == '\r'))
            --length;
        const spdlog::details::log_msg line(msg.time, msg.source, msg.logger_name, msg.level,
                                            spdlog::string_view_t(formatted.data(), length));
        m_file->log(line);
        // Another process may rotate right after we let go of the lock: our line must be on disk.
        m_file->flush();
    }
}

void RotatingAppendSink::flush_()
{
    if (m_file)
        m_file->flush();
}

} // namespace Corvath
