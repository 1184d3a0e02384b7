#include "sdktrace.h"

#include "corvath.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace ClientSDK {

namespace {

std::mutex g_captureMutex;
TraceCapture g_capture = nullptr;
void *g_captureUser = nullptr;

// The format attribute lets the compiler check this vsnprintf against the callers' own checked
// format instead of reporting a format that is not a literal.
__attribute__((format(printf, 1, 0))) std::string formatted(const char *format, va_list arguments)
{
    va_list counting;
    va_copy(counting, arguments);
    const int size = std::vsnprintf(nullptr, 0, format, counting);
    va_end(counting);
    if (size <= 0)
        return std::string();
    std::string text(static_cast<size_t>(size) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, arguments);
    text.resize(static_cast<size_t>(size));
    return text;
}

// The capture runs under the lock, so that once setTraceCapture has returned the previous
// capture is never called again and its user word may go.
void capture(const TraceLine &line)
{
    std::lock_guard<std::mutex> lock(g_captureMutex);
    if (g_capture)
        g_capture(line, g_captureUser);
}

} // namespace

void sdkTrace(TraceStream stream, const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    TraceLine line { stream, 0, std::string(), formatted(format, arguments) };
    va_end(arguments);
    std::FILE *file = stream == TraceStream::Output ? stdout : stderr;
    std::fputs(line.text.c_str(), file);
    std::fflush(file);
    capture(line);
}

void sdkLog(int level, const char *function, const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    TraceLine line { TraceStream::Log, level, function, formatted(format, arguments) };
    va_end(arguments);
    Kw_Write_Log(level, function, "%s", line.text.c_str());
    capture(line);
}

void setTraceCapture(TraceCapture capture, void *user)
{
    std::lock_guard<std::mutex> lock(g_captureMutex);
    g_capture = capture;
    g_captureUser = user;
}

} // namespace ClientSDK
