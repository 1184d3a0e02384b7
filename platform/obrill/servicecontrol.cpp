/*
 * Passes the C calls on to the current backend, which is either the one stored in `g_control` or,
 * while that is null, a supervisor built on first use. A null name is answered here and reaches no
 * backend.
 */
#include "servicecontrol.h"

#include "servicesupervisor.h"

#include <atomic>

namespace Obrill {

namespace {

std::atomic<ServiceControl *> g_control { nullptr };

ServiceControl &defaultControl()
{
    // The data root is looked up on every call, so one supervisor serves the whole process.
    static ServiceSupervisor supervisor;
    return supervisor;
}

} // namespace

ServiceControl::~ServiceControl() = default;

ServiceControl *serviceControl()
{
    // Loaded once, so the pointer tested is also the one returned.
    ServiceControl *control = g_control.load();
    return control ? control : &defaultControl();
}

ServiceControl *setServiceControl(ServiceControl *control)
{
    // Null is turned into the default backend, so the result can be passed back later.
    ServiceControl *previous = g_control.exchange(control);
    return previous ? previous : &defaultControl();
}

} // namespace Obrill

extern "C" int CheckServiceStatus(const char *name)
{
    if (!name)
        return OBRILL_STATUS_ERROR;
    return Obrill::serviceControl()->status(QByteArray(name));
}

extern "C" int StartSevice(const char *name)
{
    if (!name)
        return 0;
    return Obrill::serviceControl()->start(QByteArray(name)) ? 1 : 0;
}

extern "C" int StopSevice(const char *name)
{
    if (!name)
        return 0;
    return Obrill::serviceControl()->stop(QByteArray(name)) ? 1 : 0;
}
