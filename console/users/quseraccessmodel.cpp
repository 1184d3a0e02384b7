/*
 * Presents rows of access flags as check boxes, with flagOf() as the one place that maps a column
 * to a flag for both reading and ticking. data() and setData() also keep m_editViews up to date,
 * which flags() reads to enable the two dependent view columns. Writes go out as changeData()
 * first, and selectAll() follows once an access flag is stored.
 */
#include "quseraccessmodel.h"

namespace {

// Users-mode columns 2 to 7 and camera-mode columns 0 to 6: the flag a column shows, or null.
bool *flagOf(UA_Access_Info &row, int column, bool cameraMode)
{
    // The modes number their columns differently: column 4 is cameraPlayback in camera mode but
    // editViews in users mode.
    if (cameraMode) {
        switch (column) {
        case 0:
            return &row.cameraAccess;
        case 1:
            return &row.cameraLive;
        case 2:
            return &row.ptz;
        case 3:
            return &row.manualRecord;
        case 4:
            return &row.cameraPlayback;
        case 5:
            return &row.aviExport;
        case 6:
            return &row.alarms;
        default:
            return nullptr;
        }
    }
    switch (column) {
    case 2:
        return &row.live;
    case 3:
        return &row.playback;
    case 4:
        return &row.editViews;
    case 5:
        return &row.editSharedViews;
    case 6:
        return &row.editPrivateViews;
    case 7:
        return &row.accessCameras;
    default:
        return nullptr;
    }
}

} // namespace

QUserAccessModel::QUserAccessModel(const QStringList &headers, bool cameraMode, QObject *parent)
    : RowTableModel(headers, parent)
    , m_cameraMode(cameraMode)
{
}

QUserAccessModel::~QUserAccessModel() = default;

QVariant QUserAccessModel::data(const QModelIndex &index, int role) const
{
    UA_Access_Info *row = item(index.row());
    if (!row || index.column() < 0)
        return QVariant();
    const int column = index.column();
    if (role == Qt::DisplayRole) {
        if (m_cameraMode)
            return column == 0 ? QVariant(row->cameraName) : QVariant();
        switch (column) {
        case 0:
            return row->name;
        case 1:
            return row->typeText;
        case 7:
            return row->camerasText;
        default:
            return QVariant();
        }
    }
    if (role != Qt::CheckStateRole)
        return QVariant();
    const bool *flag = flagOf(*row, column, m_cameraMode);
    if (!flag)
        return QVariant();
    // Painting column 4 records its flag for flags(); data() is const, which is why the member is
    // mutable.
    if (!m_cameraMode && column == 4)
        m_editViews = *flag;
    return checkState(*flag);
}

bool QUserAccessModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    emit changeData();
    UA_Access_Info *row = item(index.row());
    if (!row || index.column() < 0)
        return false;
    const int column = index.column();
    // A plain true converts to 1, not 2, and would be stored as cleared, so callers pass a
    // Qt::CheckState.
    const bool set = value.toInt() == Qt::Checked;
    if (m_cameraMode) {
        if (role != Qt::CheckStateRole)
            return false;
        if (bool *flag = flagOf(*row, column, true))
            *flag = set;
        // Sent after the flag is stored, so a slot that reads the row back sees the new value.
        if (column == 0)
            emit selectAll(set);
        return true;
    }
    if (column == 7) {
        if (role != Qt::CheckStateRole)
            return false;
        row->accessCameras = set;
        emit selectAll(set);
        return true;
    }
    if (bool *flag = flagOf(*row, column, false))
        *flag = set;
    // Works in both directions: clearing column 4 clears columns 5 and 6, and setting it sets
    // both, whatever they held before.
    if (column == 4) {
        // The two view rights follow the edit-views right they belong to.
        row->editSharedViews = set;
        row->editPrivateViews = set;
        m_editViews = set;
    }
    return true;
}

QVariant QUserAccessModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return headers().value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags QUserAccessModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (m_cameraMode)
        return Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
    const int column = index.column();
    // Without ItemIsEnabled the view draws the box greyed. QCheckBoxDelegate does not look at
    // these flags, so a column disabled here must also be put out of its reach with
    // setCheckRule().
    if ((column == 5 || column == 6) && !m_editViews)
        return Qt::ItemIsUserCheckable;
    if (column == m_disabledColumn)
        return Qt::ItemIsUserCheckable;
    if (column >= 2 && column <= 7)
        return Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
    return Qt::ItemIsEnabled;
}

bool QUserAccessModel::removeAll(const QModelIndex &parent)
{
    return removeAllItems(parent);
}

void QUserAccessModel::setDisableColumn(int column)
{
    m_disabledColumn = column;
}

#include "moc_quseraccessmodel.cpp"
