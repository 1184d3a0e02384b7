/*
 * Nonzero results from the service control become true; restart() chains stop and start, giving up
 * at the first failure.
 */
#include "crecordingserver.h"

#include "obrill.h"

int CRecordingServer::status()
{
    return CheckServiceStatus(ServiceName);
}

bool CRecordingServer::start()
{
    return StartSevice(ServiceName) != 0;
}

bool CRecordingServer::stop()
{
    return StopSevice(ServiceName) != 0;
}

CRecordingServer::RestartResult CRecordingServer::restart(
    const std::function<void()> &betweenStopAndStart)
{
    if (!stop())
        return StopFailed;
    // Calling an empty std::function would throw.
    if (betweenStopAndStart)
        betweenStopAndStart();
    return start() ? Restarted : StartFailed;
}
