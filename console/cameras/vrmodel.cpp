#include "vrmodel.h"

#include <cstring>

VR_Camera_Info::VR_Camera_Info()
{
    std::memset(&info, 0, sizeof info);
}

CVRModel::CVRModel(const QStringList &headers, QObject *parent)
    : QAbstractTableModel(parent)
    , m_headers(headers)
{
}

CVRModel::~CVRModel() = default;

int CVRModel::rowCount(const QModelIndex &) const
{
    return static_cast<int>(m_rows.size());
}

int CVRModel::columnCount(const QModelIndex &) const
{
    return static_cast<int>(m_headers.size());
}

QVariant CVRModel::data(const QModelIndex &, int) const
{
    return {};
}

bool CVRModel::setData(const QModelIndex &, const QVariant &, int)
{
    return false;
}

QVariant CVRModel::headerData(int, Qt::Orientation, int) const
{
    return {};
}

Qt::ItemFlags CVRModel::flags(const QModelIndex &) const
{
    return Qt::ItemIsEnabled;
}

bool CVRModel::insertItem(int row, std::unique_ptr<VR_Camera_Info> item, const QModelIndex &parent)
{
    beginInsertRows(parent, row, row);
    m_rows.insert(m_rows.begin() + row, std::move(item));
    endInsertRows();
    return true;
}

void CVRModel::refresh()
{
    beginResetModel();
    endResetModel();
}

int CVRModel::count() const
{
    return static_cast<int>(m_rows.size());
}

VR_Camera_Info *CVRModel::item(int row) const
{
    return row >= 0 && row < count() ? m_rows[static_cast<size_t>(row)].get() : nullptr;
}

bool CVRModel::removeAllItems(const QModelIndex &)
{
    return true;
}

QString CVRModel::modeText(int)
{
    return {};
}

int CVRModel::secondsFromText(const QString &)
{
    return MinSeconds;
}

CVRDelegate::CVRDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

CVRDelegate::~CVRDelegate() = default;

void CVRDelegate::setScheduleList(const QStringList &list)
{
    m_schedules = list;
}

QStringList CVRDelegate::scheduleList() const
{
    return m_schedules;
}

void CVRDelegate::stateChange(int) { }

QWidget *CVRDelegate::createEditor(
    QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const
{
    return nullptr;
}

void CVRDelegate::setEditorData(QWidget *, const QModelIndex &) const { }

void CVRDelegate::setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const { }

void CVRDelegate::updateEditorGeometry(
    QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

bool CVRDelegate::editorEvent(
    QEvent *, QAbstractItemModel *, const QStyleOptionViewItem &, const QModelIndex &)
{
    return false;
}

#include "moc_vrmodel.cpp"
