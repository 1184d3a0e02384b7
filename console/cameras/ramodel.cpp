#include "ramodel.h"

#include <cstring>

RA_Camera_Info::RA_Camera_Info()
{
    std::memset(&info, 0, sizeof info);
}

CRAModel::CRAModel(const QStringList &headers, QObject *parent)
    : QAbstractTableModel(parent)
    , m_headers(headers)
{
}

CRAModel::~CRAModel() = default;

int CRAModel::rowCount(const QModelIndex &) const
{
    return static_cast<int>(m_rows.size());
}

int CRAModel::columnCount(const QModelIndex &) const
{
    return static_cast<int>(m_headers.size());
}

QVariant CRAModel::data(const QModelIndex &, int) const
{
    return {};
}

bool CRAModel::setData(const QModelIndex &, const QVariant &, int)
{
    return false;
}

QVariant CRAModel::headerData(int, Qt::Orientation, int) const
{
    return {};
}

Qt::ItemFlags CRAModel::flags(const QModelIndex &) const
{
    return Qt::ItemIsEnabled;
}

bool CRAModel::insertItem(int row, std::unique_ptr<RA_Camera_Info> item, const QModelIndex &parent)
{
    beginInsertRows(parent, row, row);
    m_rows.insert(m_rows.begin() + row, std::move(item));
    endInsertRows();
    return true;
}

void CRAModel::refresh()
{
    beginResetModel();
    endResetModel();
}

int CRAModel::count() const
{
    return static_cast<int>(m_rows.size());
}

RA_Camera_Info *CRAModel::item(int row) const
{
    return row >= 0 && row < count() ? m_rows[static_cast<size_t>(row)].get() : nullptr;
}

QString CRAModel::retentionText(int minutes)
{
    return QString::number(minutes);
}

int CRAModel::retentionMinutes(const QString &)
{
    return 0;
}

bool CRAModel::retentionAccepted(const QString &, int *)
{
    return false;
}

bool CRAModel::pathAccepted(QWidget *, const QString &)
{
    return true;
}

QString CRAModel::streamText(int)
{
    return {};
}

CRADelegate::CRADelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

CRADelegate::~CRADelegate() = default;

QWidget *CRADelegate::createEditor(
    QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const
{
    return nullptr;
}

void CRADelegate::setEditorData(QWidget *, const QModelIndex &) const { }

void CRADelegate::setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const { }

void CRADelegate::updateEditorGeometry(
    QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

bool CRADelegate::editorEvent(
    QEvent *, QAbstractItemModel *, const QStyleOptionViewItem &, const QModelIndex &)
{
    return false;
}

#include "moc_ramodel.cpp"
