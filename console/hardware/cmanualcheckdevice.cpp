#include "cmanualcheckdevice.h"
CManualCheckDevice::CManualCheckDevice(QWidget *parent) : QWidget(parent) {}
CManualCheckDevice::~CManualCheckDevice() = default;
void CManualCheckDevice::loadEntries(const CManualDeviceTable *, const CP2PTable *) {}
bool CManualCheckDevice::checkChannelLimit() { return true; }
void CManualCheckDevice::setCheckCount(int) {}
void CManualCheckDevice::btnState(bool) {}
void CManualCheckDevice::showState() {}
void CManualCheckDevice::showCount() {}
#include "moc_cmanualcheckdevice.cpp"
