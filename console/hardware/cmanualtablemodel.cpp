/*
 * Provides the address and port boxes of an entry row, and the completeness and duplicate tests
 * that depend on them. CEntryRow handles the remaining fields, and info() combines both parts into
 * the record that the check page later receives.
 */
#include "cmanualtablemodel.h"

#include "cedit.h"
#include "deviceinput.h"
#include "service/cdeviceoperation.h"

#include <QComboBox>
#include <QIntValidator>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

CManualTableModel::CManualTableModel(QWidget *parent)
    : CEntryRow(driverNames(), parent)
{
    m_address = new CEdit(this);
    m_address->setObjectName(QStringLiteral("edtHeadIP"));
    m_address->setMaxLength(ManualEntry::AddressLength);
    m_address->setValidator(new QRegularExpressionValidator(
        QRegularExpression(
            QStringLiteral("[a-zA-Z0-9][-a-zA-Z0-9]{0,62}(\\.[a-zA-Z0-9][-a-zA-Z0-9]{0,62})+\\.?")),
        m_address));
    m_port = new QLineEdit(QStringLiteral("80"), this);
    m_port->setObjectName(QStringLiteral("edtHeadPort"));
    m_port->setValidator(new QIntValidator(1, 65535, m_port));
    layOut({ m_address, m_port });
}

QStringList CManualTableModel::driverNames()
{
    // The position in this list is the driver index. setChnEnabled() here and in CManualCheckModel
    // relies on the two single-channel entries being at 1 and 2.
    return { tr("Auto-detect"), tr("onvif IPC"), tr("Daltrex IPC"), tr("Daltrex DVR"),
        tr("Daltrex NVR"), tr("Daltrex HVR"), tr("Daltrex Fisheye") };
}

QString CManualTableModel::key() const
{
    return m_address->text();
}

QString CManualTableModel::portText() const
{
    return m_port->text();
}

Manual_Device_Info CManualTableModel::info() const
{
    // toInt() gives 0 for an empty port, so the record is fit for a check only once
    // completeFields() holds.
    return commonInfo(m_address->text(), m_port->text().toInt());
}

void CManualTableModel::setChnEnabled(int index)
{
    fixSingleChannel(index == 1 || index == 2);
}

bool CManualTableModel::completeFields() const
{
    // An empty or "0" port (the validator lets "0" through while typing) would be taken for a
    // P2P entry.
    return DeviceInput::isPort(m_port->text());
}

int CManualTableModel::findDuplicate() const
{
    // A port that cannot be read is looked up as 0: "8080" searches for 8080, an empty box for 0.
    bool number = false;
    const int port = m_port->text().toInt(&number, 10);
    return findExistingDevice(m_address->text(), number ? port : 0);
}

#include "moc_cmanualtablemodel.cpp"
