#include "ccamerastoragemodel.h"

#include <QTableWidget>

CCameraStorageModel::CCameraStorageModel(const QString &channelKey, const QString &cameraName,
                                         QTableWidget *table)
    : m_channelKey(channelKey), m_cameraName(cameraName)
{
    Q_UNUSED(table);
    hide();
}

CCameraStorageModel::~CCameraStorageModel() = default;

void CCameraStorageModel::stateChange(int index)
{
    Q_UNUSED(index);
}

void CCameraStorageModel::initInfo() { }

int CCameraStorageModel::findSchedule(const QString &name) const
{
    Q_UNUSED(name);
    return -1;
}

#include "moc_ccamerastoragemodel.cpp"
