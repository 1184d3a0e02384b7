/*
 * Builds the page from two entry tables, gives each its first row and passes their readiness on to
 * the wizard. Both tables live as long as the page; checkP2P() only switches which group is
 * visible, so rows typed into the hidden table are kept. Reports of either table run through
 * btnState(), which stores nothing itself.
 */
#include "cmanualadddevice.h"

#include "cmanualdevicetable.h"
#include "cp2ptable.h"
#include "manualtables.h"
#include "wizardpagelabels.h"

#include <QLabel>
#include <QVBoxLayout>

CManualAddDevice::CManualAddDevice(QWidget *parent)
    : QWidget(parent)
{
    // The seventh column has a blank title here, where the check page uses "Status" for the same
    // column.
    m_addressTable
        = new CManualDeviceTable({ tr("Device Address"), tr("Port"), tr("User Name"),
                                     tr("Password"), tr("Channels"), tr("Driver"), QString() },
            this);
    m_addressTable->setObjectName(QStringLiteral("ManualAddtb"));
    // The table needs this first row: later ones are added only when an existing row reports that
    // it was entered.
    m_addressTable->addItem();
    m_p2pTable = new CP2PTable(this);
    m_p2pTable->setObjectName(QStringLiteral("ManualAddtb"));
    m_p2pTable->addItem();

    m_addressGroup = ManualTables::group(tr("Add Hardware Devices"), m_addressTable, this);
    m_p2pGroup = ManualTables::group(tr("Add P2P Devices"), m_p2pTable, this);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->setContentsMargins(25, 10, 25, 0);
    layout->addWidget(wizardPageTitle(tr("Type IP addresses"), this));
    layout->addWidget(wizardPageDescription(
        tr("Type the IP addresses of the hardware you want to add to your system or import the "
           "information from a comma separated values(CSV) file. You can speed up the scanning "
           "process by selecting the manufacturer(s) of the devices you want to add."),
        this));
    layout->addWidget(m_addressGroup);
    layout->addWidget(m_p2pGroup);

    connect(m_addressTable, &CManualDeviceTable::btnState, this, &CManualAddDevice::btnState);
    connect(m_p2pTable, &CP2PTable::btnState, this, &CManualAddDevice::btnState);
}

CManualAddDevice::~CManualAddDevice() = default;

void CManualAddDevice::btnState(bool enable)
{
    emit stateChange(enable, false);
}

void CManualAddDevice::checkP2P(int kind)
{
    // The two conditions are opposites, so after a call exactly one group is switched on; the
    // constructor itself hides neither.
    m_p2pGroup->setVisible(kind == 2);
    m_addressGroup->setVisible(kind != 2);
}

#include "moc_cmanualadddevice.cpp"
