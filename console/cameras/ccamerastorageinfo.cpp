#include "ccamerastorageinfo.h"

#include <QStringList>

CCameraStorageInfo::CCameraStorageInfo(QWidget *parent)
    : QWidget(parent)
{
}

CCameraStorageInfo::~CCameraStorageInfo() = default;

void CCameraStorageInfo::showInfo(const QString &name)
{
    m_channelName = name;
    initInfo();
}

void CCameraStorageInfo::saveInfo(bool section)
{
    Q_UNUSED(section);
}

void CCameraStorageInfo::loadCameras(const QString &channelName)
{
    m_channelName = channelName;
}

void CCameraStorageInfo::loadArchives() { }

void CCameraStorageInfo::showPropertiesSet(const QModelIndex &index)
{
    Q_UNUSED(index);
}

void CCameraStorageInfo::setPieview(QTableWidgetItem *current, QTableWidgetItem *previous)
{
    Q_UNUSED(current);
    Q_UNUSED(previous);
}

void CCameraStorageInfo::addArchive() { }

void CCameraStorageInfo::delArchive() { }

void CCameraStorageInfo::dataIsChange() { }

void CCameraStorageInfo::showSchedule(const QString &cameraName, const QString &scheduleName,
                                      const QString &channelKey, int recordMode)
{
    Q_UNUSED(cameraName);
    Q_UNUSED(scheduleName);
    Q_UNUSED(channelKey);
    Q_UNUSED(recordMode);
}

void CCameraStorageInfo::initInfo() { }

void CCameraStorageInfo::saveConfig(bool yes)
{
    Q_UNUSED(yes);
}

QStringList CCameraStorageInfo::scheduleNames() const
{
    return {};
}

void CCameraStorageInfo::markChanged() { }

#include "moc_ccamerastorageinfo.cpp"
