#include "cserverinfo.h"

CServerInfo::CServerInfo(QWidget *parent)
    : QWidget(parent)
{
}

CServerInfo::~CServerInfo() = default;

void CServerInfo::showInfo() { }

void CServerInfo::saveInfo() { }

#include "moc_cserverinfo.cpp"
