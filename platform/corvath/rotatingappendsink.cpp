#include "rotatingappendsink.h"

#include <spdlog/details/os.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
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

std::string failedStep(const char *step, const std::string &from, const std::string &to = {})
{
    const std::string error = std::strerror(errno);
    return std::string(step) + " " + from + (to.empty() ? "" : " -> " + to) + ": " + error;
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
    try {
        FileLockGuard lock(m_lockFd);
        openFile();
    } catch (...) {
        // No destructor runs for a constructor that throws.
        if (m_lockFd >= 0)
            ::close(m_lockFd);
        throw;
    }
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
    if (!m_file || fileWasReplaced()) {
        openFile();
        m_linesBeforeRetry = 0; // rotated by another writer: a new file, a new try when it is full
    }
    struct stat st {};
    const std::size_t size
        = ::stat(m_path.c_str(), &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
    // A line larger than the limit still goes into an empty file rather than rotating forever.
    if (size == 0 || size + incomingBytes <= m_maxBytes)
        return;
    if (m_linesBeforeRetry > 0) {
        --m_linesBeforeRetry;
        return;
    }

    const ino_t full = m_inode;
    m_file.reset();
    const std::string failure = m_fileCount > 1 ? shiftFiles() : dropFile();
    openFile();
    if (failure.empty()) {
        m_failureReported = false;
        return;
    }
    if (m_inode == full) // still the full file: let it grow for a while before trying again
        m_linesBeforeRetry = RetryAfterLines;
    if (!m_failureReported) {
        m_failureReported = true;
        std::fprintf(stderr,
            "corvath: cannot rotate %s (%s); it grows past its limit until a later try "
            "succeeds\n",
            m_path.c_str(), failure.c_str());
    }
}

std::string RotatingAppendSink::shiftFiles() const
{
    // Files move up one place as far as the first free number; when every place is taken the
    // oldest is dropped first. Each rename goes onto a place just emptied, and the first step
    // that fails ends the shift, so no file is ever renamed onto one still in place.
    std::size_t free = 1;
    while (free < m_fileCount && spdlog::details::os::path_exists(numbered(m_path, free)))
        ++free;
    if (free == m_fileCount) {
        free = m_fileCount - 1;
        const std::string oldest = numbered(m_path, free);
        if (std::remove(oldest.c_str()) != 0 && errno != ENOENT)
            return failedStep("remove", oldest);
    }
    for (std::size_t i = free; i > 0; --i) {
        const std::string from = numbered(m_path, i - 1);
        const std::string to = numbered(m_path, i);
        if (std::rename(from.c_str(), to.c_str()) != 0)
            return failedStep("rename", from, to);
    }
    return {};
}

std::string RotatingAppendSink::dropFile() const
{
    // One file in all: there is nowhere to keep the old lines, so the file starts over.
    // Rename-then-remove still never truncates a file another writer holds open.
    const std::string old = m_path + ".old";
    if (std::rename(m_path.c_str(), old.c_str()) != 0)
        return failedStep("rename", m_path, old);
    if (std::remove(old.c_str()) != 0)
        return failedStep("remove", old);
    return {};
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
