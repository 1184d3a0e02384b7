/*
 * Takes the ready rows of the entry page, lets two check tables work on them and condenses their
 * reports into one title, one count and one Next state. loadEntries() fills the tables and sets
 * what each side starts with. After that the tables drive the page: changeCount updates the
 * connected numbers, btnState the finished flags, and each slot redraws its part of the page from
 * both sides' values.
 */
#include "cmanualcheckdevice.h"

#include "channellimitquestion.h"
#include "cmanualdevicetable.h"
#include "cp2pchecktable.h"
#include "cp2ptable.h"
#include "dtshared.h"
#include "manualtables.h"
#include "service/cdatalist.h"
#include "wizardpagelabels.h"

#include <QLabel>
#include <QVBoxLayout>

CManualCheckDevice::CManualCheckDevice(QWidget *parent)
    : QWidget(parent)
{
    m_addressTable
        = new CManualDeviceTable({ tr("IP Address"), tr("Port"), tr("User Name"), tr("Password"),
                                     tr("Channels"), tr("Driver"), tr("Status") },
            this);
    m_addressTable->setObjectName(QStringLiteral("ManualAddtb"));
    m_p2pTable = new CP2PCheckTable(this);
    m_p2pTable->setObjectName(QStringLiteral("ManualAddtb"));

    m_title = wizardPageTitle(tr("Verifying connection to hardware..."), this);
    m_note = wizardPageDescription(QString(), this);
    m_count = new QLabel(this);
    m_count->setTextFormat(Qt::PlainText);
    // Both calls need their labels to exist already. With the starting values the page shows the
    // "Verifying" title and "0 of 0", and nobody outside can be connected yet to hear the signal.
    showState();
    showCount();

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->setContentsMargins(25, 10, 25, 0);
    layout->addWidget(m_title);
    layout->addWidget(m_note);
    layout->addWidget(ManualTables::group(tr("Hardware Devices"), m_addressTable, this));
    layout->addWidget(ManualTables::group(tr("P2P Devices"), m_p2pTable, this));
    layout->addWidget(m_count);

    connect(
        m_addressTable, &CManualDeviceTable::changeCount, this, &CManualCheckDevice::setCheckCount);
    connect(m_addressTable, &CManualDeviceTable::btnState, this, &CManualCheckDevice::btnState);
    connect(m_p2pTable, &CP2PCheckTable::changeCount, this, &CManualCheckDevice::setCheckCount);
    connect(m_p2pTable, &CP2PCheckTable::btnState, this, &CManualCheckDevice::btnState);
}

CManualCheckDevice::~CManualCheckDevice() = default;

void CManualCheckDevice::loadEntries(
    const CManualDeviceTable *addressEntries, const CP2PTable *p2pEntries)
{
    // The total starts again at 0 but the check tables are not emptied, so the count matches the
    // rows only while this runs once per page.
    m_total = 0;
    for (int i = 0; i < addressEntries->entryRowCount(); ++i) {
        if (addressEntries->isEntryRowReady(i)) {
            m_addressTable->addItem(addressEntries->entryRowInfo(i));
            ++m_total;
        }
    }
    for (int i = 0; i < p2pEntries->rowCount(); ++i) {
        if (p2pEntries->isRowReady(i)) {
            m_p2pTable->addItem(p2pEntries->rowInfo(i));
            ++m_total;
        }
    }
    // A side without rows counts as finished at once. With three address rows and no P2P row,
    // m_p2pDone is true and m_addressDone false, so the address table's report alone completes the
    // page.
    m_addressDone = m_addressTable->checkRowCount() == 0;
    m_p2pDone = m_p2pTable->rowCount() == 0;
    showCount();
    // No table reports when it received no row: the page shows its state itself.
    showState();
}

// Starts from the channels already stored and adds one for every ticked row. Both loops stop once
// the limit is passed, since only the fact of passing it matters. Exactly kMaxChannels still fits:
// with one channel free and two ticked rows the total ends one above the limit and the user is
// asked.
bool CManualCheckDevice::checkChannelLimit()
{
    const CDataList<DT_CHANNEL_PARAM_LIST> channels
        = DataAccess::channels(DT_REQ_DEVICE_GET_ALL, nullptr, 0);
    int total = channels.count();
    for (int row = 0; row < m_p2pTable->rowCount() && total <= kMaxChannels; ++row) {
        if (m_p2pTable->isRowChecked(row))
            ++total;
    }
    for (int row = 0; row < m_addressTable->checkRowCount() && total <= kMaxChannels; ++row) {
        if (m_addressTable->isCheckRowChecked(row))
            ++total;
    }
    return total <= kMaxChannels || confirmChannelLimitExceeded(this);
}

void CManualCheckDevice::setCheckCount(int connected)
{
    // The side is told by sender(), so this slot must be reached through a signal; a direct call
    // would be counted for the address table.
    if (sender() == m_p2pTable)
        m_p2pReady = connected;
    else
        m_addressReady = connected;
    showCount();
}

void CManualCheckDevice::btnState(bool finished)
{
    if (sender() == m_p2pTable)
        m_p2pDone = finished;
    else
        m_addressDone = finished;
    showState();
}

void CManualCheckDevice::showState()
{
    // "Completed" only once both sides have finished, whichever reported last.
    const bool completed = m_p2pDone && m_addressDone;
    // Next needs a connected device as well as finished checks: when every check has ended and
    // none connected, the title says completed but Next stays disabled.
    emit stateChange(completed && readyCount() > 0, false);
    setWizardPageTitle(m_title,
        completed ? tr("Verifying process completed.") : tr("Verifying connection to hardware..."));
    m_note->setText(completed
            ? QString()
            : tr("Orvane is searching for compatible hardware on the specified IP addresses."));
}

void CManualCheckDevice::showCount()
{
    // Connected devices are counted here, ticked or not. Three loaded rows with one address and
    // one P2P device connected give "2 of 3".
    m_count->setText(
        tr("%1 of %2 device(s) will be added to your system.").arg(readyCount()).arg(m_total));
}

#include "moc_cmanualcheckdevice.cpp"
