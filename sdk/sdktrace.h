#pragma once
// Every trace and log line of the SDK goes through these two functions, so that tests can see
// the exact texts without reading the process's output streams.

#include <string>

namespace ClientSDK {

enum class TraceStream {
    Error, // standard error: call and failure traces
    Output, // standard output: destruction traces and the clean-up line
    Log, // the logging library (Kw_Write_Log)
};

struct TraceLine
{
    TraceStream stream;
    int level; // log level for TraceStream::Log, else 0
    std::string function; // writing function for TraceStream::Log, else empty
    std::string text; // exactly as written, line end included
};

// Writes formatted text to standard error or standard output.
void sdkTrace(TraceStream stream, const char *format, ...) __attribute__((format(printf, 2, 3)));
// Writes one line through the logging library.
void sdkLog(int level, const char *function, const char *format, ...)
    __attribute__((format(printf, 3, 4)));

// Test hook: every line is also handed to the capture (on the writing thread), after it was
// written, one line at a time. Null stops it; once this returns, the previous capture is not
// running and is not called again. A capture must not write traces or set the capture itself.
using TraceCapture = void (*)(const TraceLine &line, void *user);
void setTraceCapture(TraceCapture capture, void *user);

} // namespace ClientSDK
