/*
 * Holds entry rows and check rows in separate lists over one shared layout and turns the signals
 * of single rows into statements about the whole table. Each report makes ManualTables go through
 * the complete list again, so no running totals are kept that could drift.
 */
#include "cmanualdevicetable.h"

#include "cmanualcheckmodel.h"
#include "cmanualtablemodel.h"
#include "manualtables.h"

#include <QVBoxLayout>

CManualDeviceTable::CManualDeviceTable(const QStringList &headers, QWidget *parent)
    : QWidget(parent)
{
    static const char *const names[] = { "tbHeadIP", "tbHeadPort", "tbHeadName", "tbHeadPass",
        "tbHeadChnCount", "tbHeadDriver", "tbHeadStatus" };
    QList<ManualTables::HeaderLabel> labels;
    // value() yields an empty string past the end, so a shorter header list gives blank titles
    // instead of an invalid access.
    for (int i = 0; i < int(std::size(names)); ++i)
        labels.append({ headers.value(i), names[i] });
    m_content = ManualTables::build(this, labels);
}

CManualDeviceTable::~CManualDeviceTable() = default;

bool CManualDeviceTable::isEntryRowReady(int row) const
{
    return row >= 0 && row < m_entryRows.size() && m_entryRows.at(row)->isReady();
}

Manual_Device_Info CManualDeviceTable::entryRowInfo(int row) const
{
    // The row number is not tested here: ask isEntryRowReady() first, as the check page does.
    return m_entryRows.at(row)->info();
}

bool CManualDeviceTable::isCheckRowChecked(int row) const
{
    return row >= 0 && row < m_checkRows.size() && m_checkRows.at(row)->isChecked();
}

Manual_Device_Info CManualDeviceTable::checkRowInfo(int row) const
{
    return m_checkRows.at(row)->info();
}

void CManualDeviceTable::addItem()
{
    auto *row = new CManualTableModel;
    connect(row, &CEntryRow::clicked, this, qOverload<>(&CManualDeviceTable::addItem));
    connect(row, &CEntryRow::btnState, this, &CManualDeviceTable::checkState);
    // The size before the append is the new row's own index: 0 for the first row, 2 when two
    // exist.
    ManualTables::insertRow(m_content, row, int(m_entryRows.size()));
    m_entryRows.append(row);
}

void CManualDeviceTable::addItem(const Manual_Device_Info &entry)
{
    auto *row = new CManualCheckModel;
    ManualTables::insertRow(m_content, row, int(m_checkRows.size()));
    // The row joins the list before it is connected, because checkComplete() judges the whole list
    // and must find the reporting row in it.
    m_checkRows.append(row);
    row->setInfo(entry);
    connect(row, &CCheckRow::btnState, this, &CManualDeviceTable::checkComplete);
}

void CManualDeviceTable::checkState()
{
    emit btnState(
        ManualTables::renewEntryRows(m_entryRows, qobject_cast<const CEntryRow *>(sender()), true));
}

void CManualDeviceTable::checkComplete()
{
    // The count must go out before the finished state. The check page decides Next when btnState
    // arrives, using the count it has by then; in reverse order a single device that connected
    // would leave Next disabled.
    emit changeCount(ManualTables::connectedRows(m_checkRows));
    emit btnState(ManualTables::allFinished(m_checkRows));
}

void CManualDeviceTable::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    ManualTables::paintBackground(this);
}

#include "moc_cmanualdevicetable.cpp"
