/*
 * Appends one template row to the given table while constructing and keeps the returned editor
 * pointers for callers.
 */
#include "csavepathmodel.h"

CSavePathModel::CSavePathModel(
    const QString &key, const QString &name, QTableWidget *table, QWidget *parent)
    : QWidget(parent)
    , m_key(key)
    , m_name(name)
    , m_editors(CRecordAndArchiveModel::appendRow(table, name))
{
}

CSavePathModel::~CSavePathModel() = default;

#include "moc_csavepathmodel.cpp"
