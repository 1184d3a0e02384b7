#include "cdeviceinfo.h"

CDeviceInfo::CDeviceInfo(QWidget *parent)
    : QWidget(parent)
{
}

CDeviceInfo::~CDeviceInfo() = default;

void CDeviceInfo::showInfo(const QString &name)
{
    Q_UNUSED(name);
}

#include "moc_cdeviceinfo.cpp"
