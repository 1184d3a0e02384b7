/*
 * Collects the SDK's trace lines by installing a capture function with the recorder itself as user
 * pointer, and removes that capture on destruction. The capture and the readers share one mutex,
 * so a line may arrive from another thread while a test reads.
 */
#include "tracerecorder.h"

TraceRecorder::TraceRecorder()
{
    ClientSDK::setTraceCapture(&TraceRecorder::record, this);
}

TraceRecorder::~TraceRecorder()
{
    ClientSDK::setTraceCapture(nullptr, nullptr);
}

std::vector<ClientSDK::TraceLine> TraceRecorder::lines() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
}

QStringList TraceRecorder::texts(ClientSDK::TraceStream stream) const
{
    QStringList texts;
    // lines() returns a copy, so the lock is free again before the texts are converted.
    for (const ClientSDK::TraceLine &line : lines()) {
        if (line.stream == stream)
            texts.append(QString::fromStdString(line.text));
    }
    return texts;
}

void TraceRecorder::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.clear();
}

void TraceRecorder::record(const ClientSDK::TraceLine &line, void *user)
{
    auto *recorder = static_cast<TraceRecorder *>(user);
    std::lock_guard<std::mutex> lock(recorder->m_mutex);
    recorder->m_lines.push_back(line);
}
