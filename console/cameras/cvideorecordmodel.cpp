#include "cvideorecordmodel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

CVideoRecordModel::CVideoRecordModel(const QString &name, QTableWidget *)
    : m_name(name)
{
}

CVideoRecordModel::~CVideoRecordModel() = default;

int CVideoRecordModel::mode() const
{
    return 2;
}

QString CVideoRecordModel::schedule() const
{
    return {};
}

bool CVideoRecordModel::preRecord() const
{
    return false;
}

int CVideoRecordModel::preSeconds() const
{
    return 3;
}

bool CVideoRecordModel::postRecord() const
{
    return false;
}

int CVideoRecordModel::postSeconds() const
{
    return 3;
}

void CVideoRecordModel::stateChange(int) { }

void CVideoRecordModel::textCheck() { }

void CVideoRecordModel::initInfo() { }

#include "moc_cvideorecordmodel.cpp"
