#pragma once

#include "creferenceobjectmgr.h"

namespace ClientSDK {

class CTaskObject;

// The task registry: tasks by handle.
class CSdkTaskManager : public ThreadLib::CReferenceObjectMgr
{
public:
    CSdkTaskManager();
    ~CSdkTaskManager() override;

    // The first task whose request (m_request) begins with the text `key` (read no further than
    // m_request is wide), with a reference added; null when none does. The caller holds the
    // task-registry lock for reading.
    CTaskObject *FindByRequestKey(const char *key);
};

} // namespace ClientSDK
