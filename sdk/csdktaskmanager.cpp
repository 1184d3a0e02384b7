#include "csdktaskmanager.h"

namespace ClientSDK {

CSdkTaskManager::CSdkTaskManager() = default;

CSdkTaskManager::~CSdkTaskManager() = default;

} // namespace ClientSDK
