#include "cconnectionmanager.h"

namespace ClientSDK {

CConnectionManager::CConnectionManager() = default;

CConnectionManager::~CConnectionManager() = default;

} // namespace ClientSDK
