/*
 * Supplies the serial-number part of a P2P entry row: the field with its input limits, the driver
 * list and the duplicate lookup, while the base class receives the remaining fields' values
 * through commonInfo.
 */
#include "cp2ptablemodel.h"

#include "cedit.h"
#include "service/cdeviceoperation.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

CP2PTableModel::CP2PTableModel(QWidget *parent)
    : CEntryRow(driverNames(), parent)
{
    m_serial = new CEdit(this);
    m_serial->setObjectName(QStringLiteral("edtP2PNo"));
    m_serial->setMaxLength(ManualEntry::SerialLength);
    m_serial->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[a-zA-Z0-9]+$")), m_serial));
    layOut({ m_serial });
    // Applies the rule for index 0 at once, without waiting for a driver change.
    setChnEnabled(0);
}

QStringList CP2PTableModel::driverNames()
{
    // The order matters: setChnEnabled, here and in the check row, takes index 0 as the
    // single-channel driver.
    return { QStringLiteral("P2P IPC"), QStringLiteral("P2P NVR") };
}

QString CP2PTableModel::key() const
{
    return m_serial->text();
}

Manual_Device_Info CP2PTableModel::info() const
{
    return commonInfo(m_serial->text(), 0);
}

void CP2PTableModel::setChnEnabled(int index)
{
    fixSingleChannel(index == 0);
}

int CP2PTableModel::findDuplicate() const
{
    return findExistingP2PDevice(m_serial->text());
}

#include "moc_cp2ptablemodel.cpp"
