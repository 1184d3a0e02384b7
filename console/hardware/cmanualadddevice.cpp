#include "cmanualadddevice.h"
CManualAddDevice::CManualAddDevice(QWidget *parent) : QWidget(parent) {}
CManualAddDevice::~CManualAddDevice() = default;
void CManualAddDevice::btnState(bool) {}
void CManualAddDevice::checkP2P(int) {}
#include "moc_cmanualadddevice.cpp"
