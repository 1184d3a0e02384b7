/*
 * Supplies the serial-number part of a P2P check row: a disabled field filled from the entry, with
 * the entry rows' driver list handed to the base class so that a driver index means the same in
 * both tables.
 */
#include "cp2pcheckmodel.h"

#include "cp2ptablemodel.h"

#include <QLineEdit>

CP2PCheckModel::CP2PCheckModel(QWidget *parent)
    : CCheckRow(CP2PTableModel::driverNames(), parent)
{
    m_serial = new QLineEdit(this);
    m_serial->setObjectName(QStringLiteral("edtP2PNoCK"));
    m_serial->setMaxLength(ManualEntry::SerialLength);
    m_serial->setEnabled(false); // filled from the entry, never edited
    layOut({ m_serial });
}

void CP2PCheckModel::setChnEnabled(int index)
{
    // Index 0, "P2P IPC", passes true and index 1, "P2P NVR", passes false.
    fixSingleChannel(index == 0);
}

QString CP2PCheckModel::key() const
{
    return m_serial->text();
}

void CP2PCheckModel::setKey(const QString &key, int port)
{
    Q_UNUSED(port); // always 0: the relay host is reached by serial number
    m_serial->setText(key);
}

QString CP2PCheckModel::failureText() const
{
    return tr("Unable to connect.");
}

#include "moc_cp2pcheckmodel.cpp"
