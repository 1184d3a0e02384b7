#pragma once

#include "creferenceobjectmgr.h"

namespace ClientSDK {

// The connection registry: connections by handle.
class CConnectionManager : public ThreadLib::CReferenceObjectMgr
{
public:
    CConnectionManager();
    ~CConnectionManager() override;
};

} // namespace ClientSDK
