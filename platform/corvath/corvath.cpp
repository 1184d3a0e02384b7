/*
 * Keeps one process-wide logger that the C entry points install, drop and write through. A write
 * first compares its level with an atomic threshold, then takes its own reference to the logger
 * under the mutex, and formats and writes after releasing that mutex. A log file must be set
 * before lines are written; until then they are dropped silently.
 */
#include "corvath.h"

#include "rotatingappendsink.h"

#include <spdlog/logger.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

std::mutex g_setupMutex;
std::shared_ptr<spdlog::logger> g_logger; // guarded by g_setupMutex; copied out to write
std::atomic<int> g_level{KW_LOG_INFO};

// Returns a counted copy, so a logger that another thread replaces or closes stays alive until the
// write using it has finished.
std::shared_ptr<spdlog::logger> currentLogger()
{
    std::lock_guard<std::mutex> lock(g_setupMutex);
    return g_logger;
}

const char *levelName(int level)
{
    switch (level) {
    case KW_LOG_ERROR:
        return "error";
    case KW_LOG_DEBUG:
        return "debug";
    case KW_LOG_INFO:
        return "info";
    default:
        return nullptr;
    }
}

// The format attribute lets the compiler check this vsnprintf against the callers' own checked
// format instead of reporting a format that is not a literal.
__attribute__((format(printf, 1, 0))) std::string formatText(const char *format, va_list args)
{
    if (!format)
        return {};
    va_list measure;
    // Measuring consumes an argument list, so it works on a copy and leaves args fresh for the
    // second pass.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0)
        return {};
    // The measured length excludes the terminator: "ab" gives 2 and needs 3 bytes.
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

} // namespace

extern "C" int Kw_Set_Log_File(const char *path, int bytesPerFile, int fileCount, const char *)
{
    if (!path || !*path || bytesPerFile <= 0)
        return -1;
    // Built completely before the mutex is taken, so a failed open returns -1 with the previous
    // logger still in place.
    std::shared_ptr<spdlog::logger> logger;
    try {
        auto sink = std::make_shared<Corvath::RotatingAppendSink>(
            path, static_cast<std::size_t>(bytesPerFile),
            static_cast<std::size_t>(fileCount > 0 ? fileCount : 1));
        logger = std::make_shared<spdlog::logger>("corvath", std::move(sink));
        logger->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%t] %v");
        logger->set_level(spdlog::level::trace);
        logger->flush_on(spdlog::level::trace);
    } catch (const spdlog::spdlog_ex &) {
        return -1;
    }
    std::lock_guard<std::mutex> lock(g_setupMutex);
    g_logger = std::move(logger);
    return 0;
}

extern "C" void Kw_Set_Log_Level(int level)
{
    g_level.store(level);
}

extern "C" void Kw_Close_Log(void)
{
    std::lock_guard<std::mutex> lock(g_setupMutex);
    g_logger.reset();
}

extern "C" void Kw_Write_Log(int level, const char *function, const char *format, ...)
{
    // With the level at 600, a 300 line passes and a 700 line ends here, before any formatting.
    if (level > g_level.load())
        return;
    const std::shared_ptr<spdlog::logger> logger = currentLogger();
    if (!logger)
        return;

    va_list args;
    va_start(args, format);
    std::string text = formatText(format, args);
    va_end(args);
    if (!text.empty() && text.back() == '\n')
        text.pop_back();

    // A level without a name, such as 450, is printed as its number.
    const char *name = levelName(level);
    try {
        if (name)
            logger->info("[{}] {}: {}", name, function ? function : "", text);
        else
            logger->info("[{}] {}: {}", level, function ? function : "", text);
    } catch (const spdlog::spdlog_ex &) {
        // A full disk or a vanished folder must never take the caller down with it.
    }
}
