#include "ccamerastorageinfo.h"

CCameraStorageInfo::CCameraStorageInfo(QWidget *parent)
    : QWidget(parent)
{
}

CCameraStorageInfo::~CCameraStorageInfo() = default;

void CCameraStorageInfo::showInfo(const QString &name)
{
    Q_UNUSED(name);
}

void CCameraStorageInfo::saveInfo(bool section)
{
    Q_UNUSED(section);
}

#include "moc_ccamerastorageinfo.cpp"
