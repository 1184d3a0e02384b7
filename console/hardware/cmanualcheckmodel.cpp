/*
 * Supplies what is special to an address row in the check table: its address and port boxes, how
 * they are filled and read, and which of them may be corrected after a failure. The common fields
 * and the check itself are left to CCheckRow.
 */
#include "cmanualcheckmodel.h"

#include "cmanualtablemodel.h"
#include "deviceinput.h"

#include <QIntValidator>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

CManualCheckModel::CManualCheckModel(QWidget *parent)
    : CCheckRow(CManualTableModel::driverNames(), parent)
{
    m_address = new QLineEdit(this);
    m_address->setObjectName(QStringLiteral("edtHeadIPck"));
    m_address->setEnabled(false); // filled from the entry, never edited
    // A validator restrains typing only. Text set by setKey() is shown as it is, so a host name
    // accepted by the entry row appears here too.
    m_address->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("(?:(?:25[0-5]|2[0-4]\\d|((1\\d{2})|([1-9]?\\d)))\\.){3}("
                                          "?:25[0-5]|2[0-4]\\d|((1\\d{2})|"
                                          "([1-9]?\\d)))")),
        m_address));
    m_port = new QLineEdit(this);
    m_port->setObjectName(QStringLiteral("edtHeadPort"));
    m_port->setValidator(new QIntValidator(1, 65535, m_port));
    layOut({ m_address, m_port });
}

void CManualCheckModel::setChnEnabled(int index)
{
    // The indexes are positions in CManualTableModel::driverNames(); reordering that list means
    // changing them here as well.
    fixSingleChannel(index == 1 || index == 2);
}

QString CManualCheckModel::key() const
{
    return m_address->text();
}

int CManualCheckModel::port() const
{
    return m_port->text().toInt();
}

void CManualCheckModel::setKey(const QString &key, int port)
{
    m_address->setText(key);
    m_port->setText(QString::number(port));
}

QList<QWidget *> CManualCheckModel::correctableFields() const
{
    // The port joins the fields the base class lets the user correct; the address stays out
    // because it is fixed.
    return CCheckRow::correctableFields() << m_port;
}

QString CManualCheckModel::failureText() const
{
    return tr("Unable to connect.Check user name and password before you try again");
}

bool CManualCheckModel::isCheckable() const
{
    return DeviceInput::isPort(m_port->text());
}

#include "moc_cmanualcheckmodel.cpp"
