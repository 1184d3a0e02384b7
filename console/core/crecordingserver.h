#pragma once
// The recording server as the console controls it: the service "Orvane_Server". Everything that
// starts, stops or restarts the server goes through here, so that the name and the rule of a
// restart live in one place.
//
// A restart stops the service and starts it again only when the stop succeeded: a server that
// did not stop still runs as before, and a start over it would report success for a server that
// never took up the new settings. All calls block until the service control has answered; they
// are meant for the GUI thread.

#include <functional>

class CRecordingServer
{
public:
    enum RestartResult { Restarted, StopFailed, StartFailed };

    static constexpr char ServiceName[] = "Orvane_Server";

    CRecordingServer() = delete;

    // The service control's state code (OBRILL_STATUS_...).
    static int status();
    // True when the service runs (stops) afterwards.
    static bool start();
    static bool stop();
    // Stops the service; only when that succeeded runs `betweenStopAndStart` (a page that shows
    // the wait, for one) and starts it again.
    static RestartResult restart(const std::function<void()> &betweenStopAndStart = {});
};
