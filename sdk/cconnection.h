#pragma once

#include "creferenceidobject.h"

namespace ClientSDK {

// One device or recording-server connection (or a LAN search), named by its id. Tasks keep the
// object alive while they work on it.
class CConnection : public ThreadLib::CReferenceIdObject
{
public:
    CConnection();

protected:
    ~CConnection() override;
};

} // namespace ClientSDK
