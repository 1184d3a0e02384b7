#pragma once
// The backend behind CheckServiceStatus, StartSevice and StopSevice.
//
// The process's backend is the supervisor of the data root unless another one is set; tests set a
// scripted one to walk every state without real services.

#include "obrill.h"

#include <QByteArray>

namespace Obrill {

class OBRILL_EXPORT ServiceControl
{
public:
    virtual ~ServiceControl();

    // One of the OBRILL_STATUS_ values.
    virtual int status(const QByteArray &name) = 0;
    // True when the service runs afterwards.
    virtual bool start(const QByteArray &name) = 0;
    // True when the service is stopped afterwards.
    virtual bool stop(const QByteArray &name) = 0;
};

// The backend the exported calls use now.
OBRILL_EXPORT ServiceControl *serviceControl();

// Makes `control` the backend (null: the supervisor of the data root again) and returns the one
// it replaces. The caller keeps ownership and must restore the old backend before destroying it.
OBRILL_EXPORT ServiceControl *setServiceControl(ServiceControl *control);

} // namespace Obrill
