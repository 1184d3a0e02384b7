#include "ccameraset.h"

CCameraSet::CCameraSet(QWidget *parent)
    : QWidget(parent)
{
}

CCameraSet::~CCameraSet() = default;

void CCameraSet::showInfo(const QString &channelName)
{
    Q_UNUSED(channelName);
}

void CCameraSet::saveInfo() { }

void CCameraSet::stopPreview() { }

#include "moc_ccameraset.cpp"
