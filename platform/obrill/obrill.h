#pragma once
// Service-control library of the suite: asks, starts and stops the suite's services by name.
//
// The services are processes kept by the supervisor (servicesupervisor.h), described in
// "<data root>/services.ini"; a name without an entry there is "not installed". All calls block
// and are meant for the GUI thread; a start waits until the service is up (or gives up).

#ifdef __cplusplus
extern "C" {
#endif

#if defined(OBRILL_BUILD)
#define OBRILL_EXPORT __attribute__((visibility("default")))
#else
#define OBRILL_EXPORT
#endif

// Results of CheckServiceStatus. Callers treat any value they do not know like "running".
#define OBRILL_STATUS_ERROR 0
#define OBRILL_STATUS_NOT_INSTALLED 1
#define OBRILL_STATUS_RUNNING 3
#define OBRILL_STATUS_STOPPED 4

// The state of the service `name` (8-bit text): one of the OBRILL_STATUS_ values.
OBRILL_EXPORT int CheckServiceStatus(const char *name);

// Starts the service; non-zero when it runs afterwards (also when it already ran).
OBRILL_EXPORT int StartSevice(const char *name);

// Stops the service; non-zero when it is stopped afterwards (also when it was not running).
OBRILL_EXPORT int StopSevice(const char *name);

#ifdef __cplusplus
}
#endif
