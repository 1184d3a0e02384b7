#include "cserverinfo.h"

#include "cmessagebox.h"
#include "crecordingserver.h"
#include "csavetip.h"
#include "cservermodel.h"
#include "cservicestable.h"
#include "csysteminfo.h"
#include "dttextfield.h"
#include "pagetitle.h"
#include "service/cdatalist.h"

#include <QDebug>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <cstring>

namespace {

// Copies every field in which `row` differs from `stored` into `stored`; true when any did.
bool copyDifferences(const DT_SERVER_INFO &row, DT_SERVER_INFO *stored)
{
    bool differs = false;
    if (DtText::get(row.name) != DtText::get(stored->name)) {
        DtText::set(stored->name, DtText::get(row.name));
        differs = true;
    }
    if (row.localPort != stored->localPort) {
        stored->localPort = row.localPort;
        differs = true;
    }
    // On/off, not the byte: a stored 2 is as much "on" as the row's 1.
    if ((row.internetAccess != 0) != (stored->internetAccess != 0)) {
        stored->internetAccess = row.internetAccess;
        differs = true;
    }
    if (DtText::get(row.internetAddress) != DtText::get(stored->internetAddress)) {
        DtText::set(stored->internetAddress, DtText::get(row.internetAddress));
        differs = true;
    }
    if (row.internetPort != stored->internetPort) {
        stored->internetPort = row.internetPort;
        differs = true;
    }
    if (row.maxClients != stored->maxClients) {
        stored->maxClients = row.maxClients;
        differs = true;
    }
    return differs;
}

} // namespace

CServerInfo::CServerInfo(QWidget *parent)
    : QWidget(parent)
{
    m_saveTip = new CSaveTip(this);
    connect(m_saveTip, &CSaveTip::saveCfg, this, &CServerInfo::saveConfig);

    QLabel *title = Tarvex::pageTitle(tr("Server Access Summary:"), this);

    m_table = new QTableWidget(0, CServerModel::ColumnCount, this);
    m_table->setHorizontalHeaderLabels({ tr("Server Name"), tr("Local Port"), tr("Internet Access"),
        tr("Internet Address"), tr("Internet Port"), tr("Max. No. of Clients") });
    m_table->verticalHeader()->setVisible(false);
    m_table->verticalHeader()->setDefaultSectionSize(21);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->resizeColumnsToContents();
    m_table->setColumnWidth(CServerModel::NameColumn, 200);
    m_table->setColumnWidth(CServerModel::InternetAddressColumn, 210);
    m_table->setEditTriggers(QAbstractItemView::AllEditTriggers);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 0, 10, 10);
    layout->setSpacing(0);
    layout->addWidget(m_saveTip);
    layout->addWidget(title);
    layout->addWidget(m_table);
}

CServerInfo::~CServerInfo()
{
    // The rows point into the table's cell widgets; they go first.
    m_rows.clear();
}

void CServerInfo::showInfo()
{
    CSystemInfo *data = CSystemInfo::GetInstence();
    const CDataList<DT_SERVER_INFO_LIST> list(
        data, data ? data->GetServerParam(DT_REQ_SERVER_GET_ALL, nullptr, 0, false) : nullptr);
    if (!list) {
        // The server record always exists, so no list is a failed read (a lost database
        // connection, for one), not an empty table: the rows stay as they were.
        CMessageBox::information(this, tr("Database error, read server access failure!"));
        return;
    }
    m_rows.clear();
    m_table->setRowCount(0);
    for (const DT_SERVER_INFO &record : list) {
        auto row = std::make_unique<CServerModel>(record, m_table);
        connect(row.get(), &CServerModel::isChange, this, &CServerInfo::isChange);
        m_rows.push_back(std::move(row));
    }
    m_changed = false;
    m_saveTip->hide();
}

void CServerInfo::isChange()
{
    m_changed = true;
    m_ask = true;
    m_saveTip->showTip();
}

void CServerInfo::saveConfig(bool yes)
{
    if (yes) {
        // Finishes a field still being edited, so that its change is part of this save.
        m_table->setFocus();
        m_ask = false;
        saveInfo();
    } else {
        showInfo();
        m_changed = false;
    }
}

void CServerInfo::saveInfo()
{
    m_saveTip->hide();
    if (!m_changed)
        return;
    m_changed = false;
    if (m_ask
        && !CMessageBox::question(this,
            tr("You have made changes to the configuration. Save the changes "
               "to apply them to the system?")))
        return;
    if (!writeChanges()) {
        CMessageBox::information(this, tr("Database error, modify server access failure!"));
        // Nothing was written: the edits stay on the page, and leaving it asks again.
        m_changed = true;
        m_ask = true;
        return;
    }
    showInfo();
}

bool CServerInfo::writeChanges()
{
    CSystemInfo *data = CSystemInfo::GetInstence();
    DT_SERVER_INFO filter {};
    const CDataList<DT_SERVER_INFO_LIST> list(
        data, data ? data->GetServerParam(DT_REQ_SERVER_GET_ALL, &filter, 0, false) : nullptr);
    // As in showInfo(): no list means the read failed, not that nothing is stored.
    if (!list)
        return false;
    std::vector<DT_SERVER_INFO> changed;
    for (const DT_SERVER_INFO &stored : list) {
        for (const auto &row : m_rows) {
            if (std::memcmp(row->record().key, stored.key, sizeof(stored.key)) != 0)
                continue;
            DT_SERVER_INFO copy = stored;
            if (copyDifferences(row->record(), &copy))
                changed.push_back(copy);
            break;
        }
    }
    if (changed.empty())
        return true;
    const int result
        = data->SetServerParam(DT_REQ_SERVER_MODIFY, changed.data(), int(changed.size()));
    qDebug() << "SetServerParam: " << result;
    if (result < 0)
        return false;
    restartService();
    return true;
}

void CServerInfo::restartService()
{
    // Nothing is typed into rows that the reload afterwards replaces.
    setEnabled(false);
    const CRecordingServer::RestartResult result
        = CRecordingServer::restart([this] { waitForServerShutdown(); });
    setEnabled(true);
    if (result == CRecordingServer::Restarted)
        return;
    // A server that cannot listen on its port leaves the marker and ends. Its failed start is
    // that one fault: the services page's poll would otherwise find the marker and add a second
    // box, so the marker is taken here and the one box says what to do on this page.
    QFile marker(CServicesTable::markerPath());
    if (result == CRecordingServer::StartFailed && marker.exists()) {
        if (!marker.remove())
            qWarning() << "The marker" << marker.fileName() << "cannot be deleted";
        CMessageBox::information(this,
            tr("Restart Service failed: the server cannot listen on its local port. Enter "
               "another local port and save again."));
        return;
    }
    CMessageBox::information(this, tr("Restart Service failed"));
}

void CServerInfo::waitForServerShutdown()
{
    // A tip window of the page's own, not QToolTip: that one hides at the first click, key or
    // window activation, such as the main window's when the leave-page question closes, and the
    // grey page would be left without a word of why.
    QLabel tip(tr("Service Restart..."), nullptr, Qt::ToolTip);
    tip.setObjectName(QStringLiteral("ServiceRestartTip"));
    tip.setPalette(QToolTip::palette());
    tip.setFont(QToolTip::font());
    tip.setForegroundRole(QPalette::ToolTipText);
    tip.setBackgroundRole(QPalette::ToolTipBase);
    tip.setAutoFillBackground(true);
    tip.setFrameStyle(QFrame::Box | QFrame::Plain);
    tip.setMargin(4);
    tip.adjustSize();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    tip.move(area.center() - tip.rect().center());
    tip.show();
    // The console stays responsive while the server shuts down.
    QEventLoop wait;
    QTimer::singleShot(m_restartDelayMs, &wait, &QEventLoop::quit);
    wait.exec();
}

#include "moc_cserverinfo.cpp"
