/*
 * Drives one table row from a one-second timer. Each poll stores the service's state in
 * m_lastStatus, sets the label and buttons to match, then looks for the marker file. A click on
 * the action button is interpreted through that stored state, not a fresh query, so it does what
 * the button's text last offered. The click handlers don't touch the label or buttons; the next
 * poll shows the result.
 */
#include "cservicestable.h"

#include "cmessagebox.h"
#include "crecordingserver.h"
#include "orvanepaths.h"
#include "tarvexglobals.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>

namespace {

// The watchdog adds the service and starts it; it has no reason to take longer than this.
constexpr int WatchdogTimeoutMs = 120000;

} // namespace

CServicesTable::CServicesTable(QTableWidget *table, QWidget *parent)
    : QWidget(nullptr)
    , m_table(table)
{
    Q_UNUSED(parent);
    const int row = table->rowCount();
    // The row must exist before its cells can be filled: in an empty table the index is 0 and the
    // count becomes 1.
    table->setRowCount(row + 1);
    table->setRowHeight(row, 21);

    auto *name = new QTableWidgetItem(serviceName());
    name->setFlags(Qt::ItemIsEnabled);
    table->setItem(row, 0, name);
    m_status = new QLabel;
    m_status->setAlignment(Qt::AlignCenter);
    // The table takes ownership of cell widgets, so the destructor deletes none of them.
    table->setCellWidget(row, 1, m_status);
    m_action = new QPushButton;
    table->setCellWidget(row, 2, m_action);
    m_restart = new QPushButton(tr("Restart"));
    table->setCellWidget(row, 3, m_restart);

    connect(m_action, &QPushButton::clicked, this, &CServicesTable::btnClicked);
    connect(m_restart, &QPushButton::clicked, this, &CServicesTable::btnClicked);
    connect(&m_timer, &QTimer::timeout, this, &CServicesTable::getServiceStatus);
    // The first poll comes a second later; until then m_lastStatus is -1 and a click on the action
    // button does nothing.
    m_timer.start(1000);
}

CServicesTable::~CServicesTable()
{
    m_timer.stop();
}

QString CServicesTable::serviceName()
{
    return QString::fromLatin1(CRecordingServer::ServiceName);
}

QString CServicesTable::markerPath()
{
    return Orvane::dataRoot() + QStringLiteral("/ServerPortExists.txt");
}

void CServicesTable::getServiceStatus()
{
    m_lastStatus = CRecordingServer::status();
    switch (m_lastStatus) {
    case StateError:
        m_status->setText(tr("Service Error"));
        m_action->setEnabled(false);
        m_restart->setEnabled(false);
        break;
    case StateNotInstalled:
        m_status->setText(tr("No Service"));
        m_action->setText(tr("Registration Service"));
        m_action->setEnabled(true);
        m_restart->setEnabled(false);
        break;
    case StateRunning:
        m_status->setText(tr("Started"));
        m_action->setText(tr("Stop"));
        m_action->setEnabled(true);
        m_restart->setEnabled(true);
        break;
    case StateStopped:
        m_status->setText(tr("Stopped"));
        m_action->setText(tr("Start"));
        m_action->setEnabled(true);
        m_restart->setEnabled(false);
        break;
    // Any other code, such as 2, leaves the label and buttons as they were, while btnClicked
    // ignores the action button.
    default:
        break;
    }
    checkMarker();
}

void CServicesTable::checkMarker()
{
    const QFileInfo marker(markerPath());
    if (!marker.exists()) {
        m_stuckMarker = false;
        return;
    }
    // A marker written again has a new time stamp or size, so it gets past this test and is
    // handled as a new one.
    if (m_stuckMarker && marker.lastModified() == m_stuckMarkerTime
        && marker.size() == m_stuckMarkerSize)
        return;

    CRecordingServer::stop();
    m_stuckMarker = !QFile::remove(marker.absoluteFilePath());
    if (m_stuckMarker) {
        // Acting again on the next poll would stop the service and show this box every second.
        qWarning() << "The marker" << marker.absoluteFilePath() << "cannot be deleted";
        m_stuckMarkerTime = marker.lastModified();
        m_stuckMarkerSize = marker.size();
    }
    // Shown last, so that a poll arriving while the box is open finds the marker deleted or
    // recorded as stuck.
    CMessageBox::information(m_table, tr("Service failed to start, modify the service port"));
}

void CServicesTable::btnClicked()
{
    // sender() is set only during a signal; a direct call to this slot would fall through to the
    // restart.
    if (sender() == m_action) {
        switch (m_lastStatus) {
        case StateNotInstalled:
            registerService();
            break;
        case StateRunning:
            if (!CRecordingServer::stop())
                CMessageBox::information(m_table, tr("Stop Service Failed"));
            break;
        case StateStopped:
            if (!CRecordingServer::start())
                CMessageBox::information(m_table, tr("Start Service Failed"));
            break;
        default:
            break;
        }
        return;
    }
    if (CRecordingServer::restart() == CRecordingServer::Restarted)
        CMessageBox::information(m_table, tr("Restart Service successfully"));
}

void CServicesTable::registerService()
{
    const QString watchdog = Tarvex::programFile(QStringLiteral("/Wexmoor.exe"));
    if (!QFile::exists(watchdog)) {
        CMessageBox::information(m_table, tr("Service does not exist!"));
        return;
    }
    QProcess process;
    process.start(watchdog, { watchdog });
    // The calling thread blocks here, up to two minutes after the start. The exit status and code
    // mean something only once the process has finished, so they are tested last.
    bool ok = process.waitForStarted() && process.waitForFinished(WatchdogTimeoutMs)
        && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    // Still not ended means that a wait gave up. The process is killed and given up to 5 seconds
    // to end before the local QProcess is destroyed.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
        ok = false;
    }
    if (!ok)
        CMessageBox::information(m_table, tr("Registration Service Failed"));
}

#include "moc_cservicestable.cpp"
