/*
 * Shows the P2P check rows and passes their progress on. addItem places a row, records it and
 * hands it the entry; a btnState signal from a row then leads to checkState, which recounts the
 * whole list and emits both signals.
 */
#include "cp2pchecktable.h"

#include "cp2pcheckmodel.h"
#include "manualtables.h"

#include <QVBoxLayout>

CP2PCheckTable::CP2PCheckTable(QWidget *parent)
    : QWidget(parent)
{
    m_content = ManualTables::build(this,
        { { tr("Serial number"), "p2pNo" }, { tr("User name"), "tbHeadName" },
            { tr("Password"), "tbHeadPass" }, { tr("Channels"), "p2pChnCount" },
            { tr("Driver"), "p2pckdri" }, { tr("Status"), "p2pDriver" } });
}

CP2PCheckTable::~CP2PCheckTable() = default;

bool CP2PCheckTable::isRowChecked(int row) const
{
    return row >= 0 && row < m_rows.size() && m_rows.at(row)->isChecked();
}

Manual_Device_Info CP2PCheckTable::rowInfo(int row) const
{
    // Unlike isRowChecked, this tests no bounds: row must lie between 0 and rowCount() - 1.
    return m_rows.at(row)->info();
}

void CP2PCheckTable::addItem(const Manual_Device_Info &entry)
{
    auto *row = new CP2PCheckModel;
    ManualTables::insertRow(m_content, row, int(m_rows.size()));
    m_rows.append(row);
    // The row is already in m_rows here, so any later recount includes it.
    row->setInfo(entry);
    connect(row, &CCheckRow::btnState, this, &CP2PCheckTable::checkState);
}

void CP2PCheckTable::checkState()
{
    emit changeCount(ManualTables::connectedRows(m_rows));
    emit btnState(ManualTables::allFinished(m_rows));
}

void CP2PCheckTable::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    ManualTables::paintBackground(this);
}

#include "moc_cp2pchecktable.cpp"
