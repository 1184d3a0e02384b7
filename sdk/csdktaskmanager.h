#pragma once

#include "creferenceobjectmgr.h"

namespace ClientSDK {

// The task registry: tasks by handle.
class CSdkTaskManager : public ThreadLib::CReferenceObjectMgr
{
public:
    CSdkTaskManager();
    ~CSdkTaskManager() override;
};

} // namespace ClientSDK
