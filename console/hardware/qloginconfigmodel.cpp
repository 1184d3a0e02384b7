#include "qloginconfigmodel.h"

#include "dttextfield.h"

namespace {

// What the password column shows for a stored password: the same for every password, so it
// tells neither the password nor its length.
const QString PasswordMask = QStringLiteral("\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF");

} // namespace

QLoginConfigModel::QLoginConfigModel(const QStringList &headers)
    : m_headers(headers)
{
}

QLoginConfigModel::~QLoginConfigModel() = default;

int QLoginConfigModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_records.size());
}

int QLoginConfigModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant QLoginConfigModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_records.size())
        return QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    const Login_Config_Info &record = m_records.at(index.row());
    if (index.column() == UserColumn)
        return DtText::get(record.user);
    if (index.column() == PasswordColumn) {
        const QString password = DtText::get(record.password);
        if (role == Qt::EditRole)
            return password;
        return password.isEmpty() ? QString() : PasswordMask;
    }
    return QVariant();
}

bool QLoginConfigModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Q_UNUSED(role);
    if (!index.isValid() || index.row() < 0 || index.row() >= m_records.size())
        return false;
    Login_Config_Info &record = m_records[index.row()];
    if (index.column() == UserColumn)
        DtText::set(record.user, value.toString());
    else if (index.column() == PasswordColumn)
        DtText::set(record.password, value.toString());
    else
        return true;
    emit dataChanged(index, index);
    return true;
}

QVariant QLoginConfigModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_headers.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags QLoginConfigModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

bool QLoginConfigModel::insertRecord(int row, const Login_Config_Info &record)
{
    if (row < 0 || row > m_records.size())
        return false;
    beginInsertRows(QModelIndex(), row, row);
    m_records.insert(row, record);
    endInsertRows();
    return true;
}

bool QLoginConfigModel::removeRecord(int row)
{
    if (row < 0 || row >= m_records.size())
        return false;
    beginRemoveRows(QModelIndex(), row, row);
    m_records.remove(row);
    endRemoveRows();
    return true;
}

void QLoginConfigModel::resetModel()
{
    beginResetModel();
    endResetModel();
}

QVector<Login_Config_Info> QLoginConfigModel::records() const
{
    return m_records;
}

#include "moc_qloginconfigmodel.cpp"
