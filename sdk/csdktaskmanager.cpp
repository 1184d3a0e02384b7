/*
 * Walks the inherited registry for the first task whose whole request key matches.
 */
#include "csdktaskmanager.h"

#include "ctaskobject.h"

#include <cstring>

namespace ClientSDK {

CSdkTaskManager::CSdkTaskManager() = default;

CSdkTaskManager::~CSdkTaskManager() = default;

CTaskObject *CSdkTaskManager::FindByRequestKey(const char *key)
{
    if (!key)
        return nullptr;
    CTaskObject *found = nullptr;
    if (BeginGet()) {
        while (auto *task = static_cast<CTaskObject *>(GetNext())) {
            // Locks the visited task's m_mutex, so the walk may wait for a frame in progress.
            if (task->RequestKeyIs(key)) {
                task->AddReference();
                found = task;
                break;
            }
        }
    }
    EndGet();
    return found;
}

} // namespace ClientSDK
