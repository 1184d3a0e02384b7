#pragma once
// devsim as the recording server of a console benchmark: on 127.0.0.1, accepting the console's
// server account, counting the pushed records instead of keeping them (long runs).

#include "ctarvexdefaults.h"
#include "devsim.h"
#include "simdevices.h"

inline DevSimDevice benchRecordingServer()
{
    DevSimDevice server = TestSupport::simulatedRecordingServer("127.0.0.1");
    server.user = CTarvexDefaults().serverUser().toUtf8();
    server.password = CTarvexDefaults().serverPassword().toUtf8();
    server.keepPushes = false;
    return server;
}
