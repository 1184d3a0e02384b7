#include "csdkplaywindow.h"

namespace ClientSDK {

CSdkPlayWindow::CSdkPlayWindow()
    : m_id(-1)
{
}

CSdkPlayWindow::~CSdkPlayWindow() = default;

} // namespace ClientSDK
