#include "cconnection.h"

namespace ClientSDK {

CConnection::CConnection() = default;

CConnection::~CConnection() = default;

} // namespace ClientSDK
