#pragma once

#include "sdktrace.h"

#include <QStringList>

#include <mutex>
#include <vector>

// Records every SDK trace and log line while it exists.
class TraceRecorder
{
public:
    TraceRecorder();
    ~TraceRecorder();
    TraceRecorder(const TraceRecorder &) = delete;
    TraceRecorder &operator=(const TraceRecorder &) = delete;

    std::vector<ClientSDK::TraceLine> lines() const;
    // The texts written to one stream, in order.
    QStringList texts(ClientSDK::TraceStream stream) const;
    void clear();

private:
    static void record(const ClientSDK::TraceLine &line, void *user);

    mutable std::mutex m_mutex;
    std::vector<ClientSDK::TraceLine> m_lines;
};
