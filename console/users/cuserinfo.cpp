#include "cuserinfo.h"

CUserInfo::CUserInfo(QWidget *parent)
    : QWidget(parent)
{
}

CUserInfo::~CUserInfo() = default;

void CUserInfo::showInfo(const QString &name)
{
    Q_UNUSED(name);
}

void CUserInfo::saveInfo(bool usersOnly)
{
    Q_UNUSED(usersOnly);
}

#include "moc_cuserinfo.cpp"
