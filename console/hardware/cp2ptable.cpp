/*
 * Keeps the P2P entry rows and reports whether they allow the page to go on. A row's clicked
 * signal appends a further row, while its btnState signal has checkState renew the other rows'
 * duplicate labels before it emits the result.
 */
#include "cp2ptable.h"

#include "cp2ptablemodel.h"
#include "manualtables.h"

#include <QVBoxLayout>

CP2PTable::CP2PTable(QWidget *parent)
    : QWidget(parent)
{
    m_content = ManualTables::build(this,
        { { tr("Serial number"), "p2pNo" }, { tr("User name"), "tbHeadName" },
            { tr("Password"), "tbHeadPass" }, { tr("Channels"), "p2pChnCount" },
            { tr("Driver"), "p2pDriver", false, 30 } });
}

CP2PTable::~CP2PTable() = default;

bool CP2PTable::isRowReady(int row) const
{
    return row >= 0 && row < m_rows.size() && m_rows.at(row)->isReady();
}

Manual_Device_Info CP2PTable::rowInfo(int row) const
{
    return m_rows.at(row)->info();
}

void CP2PTable::addItem()
{
    auto *row = new CP2PTableModel;
    connect(row, &CEntryRow::clicked, this, &CP2PTable::addItem);
    connect(row, &CEntryRow::btnState, this, &CP2PTable::checkState);
    // The size before the append is the new row's index, so layout order and m_rows order stay the
    // same.
    ManualTables::insertRow(m_content, row, int(m_rows.size()));
    m_rows.append(row);
}

void CP2PTable::checkState()
{
    // When no signal led here, sender() is null and no row is left out of the renewal.
    emit btnState(
        ManualTables::renewEntryRows(m_rows, qobject_cast<const CEntryRow *>(sender()), false));
}

void CP2PTable::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    ManualTables::paintBackground(this);
}

#include "moc_cp2ptable.cpp"
