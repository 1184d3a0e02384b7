#include "ccameraset.h"

#include "ccamerastoragemodel.h"
#include "csavetip.h"

#include <QTableWidget>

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

void CCameraSet::showPropertiesSet(QTableWidgetItem *item)
{
    Q_UNUSED(item);
}

void CCameraSet::dataIsChange(const QString &text)
{
    Q_UNUSED(text);
}

void CCameraSet::saveConfig(bool yes)
{
    Q_UNUSED(yes);
}

void CCameraSet::buildRow() { }

#include "moc_ccameraset.cpp"
