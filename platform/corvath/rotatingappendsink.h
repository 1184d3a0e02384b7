#pragma once

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>

#include <sys/types.h>

#include <memory>
#include <mutex>
#include <string>

namespace Corvath {

// A plain spdlog file sink, always opened in append mode, with a size rotation that never
// truncates: when the file on disk (whoever wrote it) would pass the limit, it is renamed to
// file.1 (older ones shift up, the oldest is dropped) and a fresh file is opened in append mode.
// Rotation runs under an advisory lock on "<file>.lock", so two processes never rotate the same
// file twice over. When another process has rotated the file away, the next line notices the new
// file at the path and follows it.
//
// A rotation that cannot finish (a file that cannot be removed or renamed) stops at the failed
// step, so no kept file is ever renamed onto; the live file then grows past the limit, standard
// error says so once, and rotation is tried again after RetryAfterLines further lines.
class RotatingAppendSink final : public spdlog::sinks::base_sink<std::mutex>
{
public:
    static constexpr int RetryAfterLines = 100;

    // Throws spdlog::spdlog_ex when the file cannot be opened.
    RotatingAppendSink(std::string path, std::size_t maxBytes, std::size_t fileCount);
    ~RotatingAppendSink() override;

    const std::string &path() const { return m_path; }

protected:
    void sink_it_(const spdlog::details::log_msg &msg) override;
    void flush_() override;

private:
    void openFile();
    bool fileWasReplaced() const;
    void rotateLocked(std::size_t incomingBytes);
    // Frees the place of the live file; what failed, or an empty text.
    std::string shiftFiles() const;
    std::string dropFile() const;

    std::string m_path;
    std::size_t m_maxBytes;
    std::size_t m_fileCount;
    std::unique_ptr<spdlog::sinks::basic_file_sink_st> m_file;
    ino_t m_inode = 0;
    dev_t m_device = 0;
    int m_lockFd = -1;
    int m_linesBeforeRetry = 0; // lines still to write past the limit before the next try
    bool m_failureReported = false; // since the last rotation that finished
};

} // namespace Corvath
