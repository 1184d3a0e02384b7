/*
 * Drives the wizard from two pieces of state: the way stored by setType and the current index of
 * the page stack, which counts how deep the user has gone. A click on Next picks the handler for
 * the way, and that handler builds the page for the next index, connects its signal to
 * setBtnState, shows it and starts its work. Later pages read their input from earlier ones, which
 * stay alive in the stack until previous() deletes them. The QPointers turn null at that deletion,
 * so the handlers can test whether a page exists.
 */
#include "caddhardware.h"

#include "caddcomplete.h"
#include "caddtype.h"
#include "cautoadddevice.h"
#include "cipfilter.h"
#include "cmanualadddevice.h"
#include "cmanualcheckdevice.h"
#include "cmanufacturer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

CAddHardware::CAddHardware(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Add Hardware"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages);

    m_buttonBar = new QWidget(this);
    auto *bar = new QHBoxLayout(m_buttonBar);
    bar->setContentsMargins(10, 10, 10, 10);
    bar->addStretch(10);
    m_previous = new QPushButton(tr("Previous"), m_buttonBar);
    m_next = new QPushButton(tr("Next"), m_buttonBar);
    m_cancel = new QPushButton(tr("Cancel"), m_buttonBar);
    // All three buttons share one slot, which tells them apart by sender().
    for (QPushButton *button : { m_previous, m_next, m_cancel }) {
        button->setFocusPolicy(Qt::NoFocus);
        bar->addWidget(button);
        connect(button, &QPushButton::clicked, this, &CAddHardware::onBtnClick);
    }
    layout->addWidget(m_buttonBar);

    // The hint names P2P drivers ("New P2P IPC", "New P2P NVR") that the P2P entry table does not
    // offer, so it would mislead: it is kept off the pages.
    m_tip = new QLabel(tr("Tips: P2P IPC and P2P NVR enter device username and password ,New P2P "
                          "IPC and New P2P NVR enter Platform username and password"),
        this);
    m_tip->setObjectName(QStringLiteral("lbTip"));
    m_tip->setWordWrap(true);
    m_tip->setContentsMargins(20, 0, 0, 0);
    m_tip->hide();

    m_typePage = new CAddType(m_pages);
    m_pages->addWidget(m_typePage);
    m_pages->setCurrentWidget(m_typePage);
    // The type page moves on when an option is pressed, so it needs no buttons; setType shows the
    // bar.
    m_buttonBar->hide();
    connect(m_typePage, &CAddType::selectType, this, &CAddHardware::setType);

    // Wide enough for the manual way's tables with their header, so the dialog keeps its size.
    resize(980, 660);
}

CAddHardware::~CAddHardware() = default;

// Expects the type page to be the only one in the stack, so that the page built here lands at
// index 1, where both Next handlers start.
void CAddHardware::setType(int type)
{
    m_type = type;
    if (type == CAddType::Scan) {
        m_rangePage = new CIPFilter(m_pages);
        connect(m_rangePage, &CIPFilter::stateChange, this, &CAddHardware::setBtnState);
        showPage(m_rangePage);
    } else {
        m_entryPage = new CManualAddDevice(m_pages);
        connect(m_entryPage, &CManualAddDevice::stateChange, this, &CAddHardware::setBtnState);
        showPage(m_entryPage);
        // Next stays disabled until the entry page reports through stateChange that it can be
        // used.
        setBtnState(false, false);
    }
    m_buttonBar->show();
}

// The page is appended, so its index equals the number of pages before it. The scan way thus runs
// type 0, range 1, manufacturers 2, scan 3, completion 4; the manual way runs type 0, entry 1,
// check 2, completion 3. The Next handlers rely on these numbers.
void CAddHardware::showPage(QWidget *page)
{
    m_pages->addWidget(page);
    m_pages->setCurrentWidget(page);
}

void CAddHardware::onBtnClick()
{
    const int index = m_pages->currentIndex();
    if (sender() == m_previous)
        previous();
    else if (sender() == m_next && m_type == CAddType::Scan)
        nextOnScanWay(index);
    else if (sender() == m_next)
        nextOnManualWay(index);
    else if (sender() == m_cancel)
        reject();
}

void CAddHardware::previous()
{
    const int index = m_pages->currentIndex();
    // The completion page is not left while it writes; its boxes and the server's restart run
    // event loops in which a click could otherwise arrive.
    if (index <= 0 || (m_completionPage && m_completionPage->isWorking()))
        return;
    QWidget *page = m_pages->currentWidget();
    // The stack only lets go of the page and does not delete it, so the pointer is fetched before
    // the removal changes the current widget.
    m_pages->removeWidget(page);
    // At once: a scan page closes its searches and aborts its rows' checks as it goes.
    delete page;
    m_pages->setCurrentIndex(index - 1);
    // The page now shown was left through an enabled Next, so it gets it back. Going from index 1
    // to 0 hides the whole bar instead.
    m_next->setEnabled(true);
    if (index == 1)
        m_buttonBar->hide();
}

void CAddHardware::nextOnScanWay(int index)
{
    if (index == 1 && m_rangePage) {
        m_manufacturerPage = new CManufacturer(m_pages);
        connect(m_manufacturerPage, &CManufacturer::stateChange, this, &CAddHardware::setBtnState);
        showPage(m_manufacturerPage);
    } else if (index == 2 && m_rangePage && m_manufacturerPage) {
        m_scanPage = new CAutoAddDevice(m_pages);
        connect(m_scanPage, &CAutoAddDevice::searchFinish, this, &CAddHardware::setBtnState);
        showPage(m_scanPage);
        // Ranges and protocols come from the two pages still beneath this one and are handed over
        // before the search begins.
        m_scanPage->setScanRanges(m_rangePage->rows());
        m_scanPage->setScanProtocols(m_manufacturerPage->selectedManufacturers(),
            m_manufacturerPage->multiSegment() ? 1 : 0);
        m_scanPage->beginSearch();
    } else if (index == 3 && m_scanPage) {
        // A refusal keeps the user on the scan page, with no completion page built.
        if (!m_scanPage->checkChannelLimit())
            return;
        // Hides all the buttons before the work starts. The connection below must also come first,
        // because addFinish can be emitted before addScannedDevices returns.
        setBtnState(false, true);
        m_completionPage = new CAddComplete(m_pages);
        connect(m_completionPage, &CAddComplete::addFinish, this, &CAddHardware::setBtnState);
        showPage(m_completionPage);
        m_completionPage->addScannedDevices(*m_scanPage->table());
    }
}

void CAddHardware::nextOnManualWay(int index)
{
    if (index == 1 && m_entryPage) {
        m_checkPage = new CManualCheckDevice(m_pages);
        connect(m_checkPage, &CManualCheckDevice::stateChange, this, &CAddHardware::setBtnState);
        showPage(m_checkPage);
        m_checkPage->loadEntries(m_entryPage->addressTable(), m_entryPage->p2pTable());
        setBtnState(false, false);
    } else if (index == 2 && m_checkPage) {
        if (!m_checkPage->checkChannelLimit())
            return;
        m_completionPage = new CAddComplete(m_pages);
        connect(m_completionPage, &CAddComplete::addFinish, this, &CAddHardware::setBtnState);
        // addEnteredDevices may return while its probes still run, so the buttons stay hidden
        // until addFinish arrives.
        setBtnState(false, true);
        showPage(m_completionPage);
        m_completionPage->addEnteredDevices(*m_checkPage->addressTable(), *m_checkPage->p2pTable());
    }
}

// While unfinished, `enable` only switches Next. With `finished`, (false, true) hides every button
// as the work starts, and (true, true) then brings back Cancel as "OK" and announces the change.
void CAddHardware::setBtnState(bool enable, bool finished)
{
    if (!finished) {
        m_next->setEnabled(enable);
        return;
    }
    m_previous->hide();
    m_next->hide();
    m_cancel->hide();
    if (enable) {
        // The button still leads to reject(), so the dialog's result is Rejected even after
        // devices were added; dataChange() is what reports them.
        m_cancel->setText(tr("OK"));
        m_cancel->show();
        emit dataChange();
    }
}

void CAddHardware::reject()
{
    if (m_completionPage && m_completionPage->isWorking())
        return;
    QDialog::reject();
}

void CAddHardware::backClick()
{
    if (m_completionPage && m_completionPage->isWorking())
        return;
    // click() also works on a hidden button, which matters after setBtnState has hidden Previous.
    m_previous->click();
    m_previous->show();
    m_next->show();
    m_cancel->show();
}

#include "moc_caddhardware.cpp"
