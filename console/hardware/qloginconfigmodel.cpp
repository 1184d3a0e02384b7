/*
 * Shows the credential records held by the base class as an editable table. Views read cells
 * through data() and write them through setData(), which announces each cell written;
 * insertRecord() and removeRecord() change the rows, and records() hands the whole list back.
 */
#include "qloginconfigmodel.h"

#include "dttextfield.h"

namespace {

// What the password column shows for a stored password: the same for every password, so it
// tells neither the password nor its length.
const QString PasswordMask = QStringLiteral("\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF");

} // namespace

QLoginConfigModel::QLoginConfigModel(const QStringList &headers)
    : RowTableModel(headers, nullptr)
{
}

QLoginConfigModel::~QLoginConfigModel() = default;

int QLoginConfigModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

int QLoginConfigModel::columnCount(const QModelIndex &parent) const
{
    // The number of columns follows the headers given at construction; a third header would add a
    // column that data() leaves blank.
    return parent.isValid() ? 0 : int(headers().size());
}

QVariant QLoginConfigModel::data(const QModelIndex &index, int role) const
{
    const Login_Config_Info *record = index.isValid() ? item(index.row()) : nullptr;
    if (!record)
        return QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    if (index.column() == UserColumn)
        return DtText::get(record->user);
    if (index.column() == PasswordColumn) {
        const QString password = DtText::get(record->password);
        if (role == Qt::EditRole)
            return password;
        // An empty password shows an empty cell, so a record without one can be told from a record
        // with a hidden one.
        return password.isEmpty() ? QString() : PasswordMask;
    }
    return QVariant();
}

bool QLoginConfigModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Q_UNUSED(role);
    Login_Config_Info *record = index.isValid() ? item(index.row()) : nullptr;
    if (!record)
        return false;
    if (index.column() == UserColumn)
        DtText::set(record->user, value.toString());
    else if (index.column() == PasswordColumn)
        DtText::set(record->password, value.toString());
    else
        return true;
    // Sent for the written cell only, with no list of roles, so a view renews everything it shows
    // there, the mask included.
    emit dataChanged(index, index);
    return true;
}

QVariant QLoginConfigModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return headers().value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags QLoginConfigModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // No selectable flag: a cell can be edited but not become part of a selection.
    return Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

bool QLoginConfigModel::insertRecord(int row, const Login_Config_Info &record)
{
    // insertItem() would put a row past either end at that end.
    if (row < 0 || row > count())
        return false;
    return insertItem(row, std::make_unique<Login_Config_Info>(record));
}

bool QLoginConfigModel::removeRecord(int row)
{
    return removeItem(row);
}

void QLoginConfigModel::resetModel()
{
    refresh();
}

QVector<Login_Config_Info> QLoginConfigModel::records() const
{
    QVector<Login_Config_Info> copies;
    copies.reserve(count());
    // The copies hold the passwords themselves, not the mask, and later edits in the table do not
    // reach them.
    for (int row = 0; row < count(); ++row)
        copies.append(*item(row));
    return copies;
}

#include "moc_qloginconfigmodel.cpp"
