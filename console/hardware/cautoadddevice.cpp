#include "cautoadddevice.h"

#include "brisaro.h"
#include "ccredentialscope.h"
#include "cdevicetable.h"
#include "channellimitquestion.h"
#include "cipfiltermodel.h"
#include "devicecodes.h"
#include "dtmetatypes.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "service/cdeviceoperation.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

CDataList<DT_DEVICE_PARAM_LIST> readStoredDevices()
{
    DT_DEVICE_PARAM filter {};
    DtText::set(filter.ownerGuid, QStringLiteral(DT_OWNER_SERVER_GUID));
    return DataAccess::devices(DT_REQ_DEVICE_GET_ALL, &filter, 0);
}

quint32 ipv4Number(const QString &text)
{
    return CCredentialScope::ipv4Number(text);
}

// One part of a port list: "80" one port; "8080-8090" a range, bounds in either order; a "-" in
// front is no range. Non-numbers read as 0.
bool portPartMatches(const QString &part, int port)
{
    if (part.indexOf(QLatin1Char('-')) > 0) {
        const QStringList bounds = part.split(QLatin1Char('-'));
        int low = bounds.value(0).toInt();
        int high = bounds.value(1).toInt();
        if (low > high)
            std::swap(low, high);
        return port >= low && port <= high;
    }
    return part.toInt() == port;
}

bool rangeAccepts(const CAutoAddDevice::ScanRange &range, quint32 address, int port)
{
    quint32 from = ipv4Number(range.from);
    quint32 to = ipv4Number(range.to);
    if (from > to)
        std::swap(from, to);
    if (address < from || address > to)
        return false;
    const QStringList parts = range.ports.split(QLatin1Char(','));
    return std::any_of(parts.cbegin(), parts.cend(),
        [port](const QString &part) { return portPartMatches(part, port); });
}

bool isEndReport(const DT_DEVICE_PARAM &device)
{
    return DtText::get(device.name).startsWith(QLatin1String(DT_SEARCH_END_NAME));
}

} // namespace

CAutoAddDevice::CAutoAddDevice(QWidget *parent)
    : QWidget(parent)
    , m_stored(readStoredDevices())
{
    for (const DT_DEVICE_PARAM &stored : m_stored)
        m_storedAddresses.insert(DtText::get(stored.address));
    m_table = new CDeviceTable(this);
    m_table->setObjectName(QStringLiteral("tbDevice"));
    m_title = new QLabel(this);
    m_note = new QLabel(tr("This may take several minutes."), this);
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);
    m_againButton = new QPushButton(tr("Scan again"), this);
    m_againButton->hide();
    m_stopButton = new QPushButton(tr("Stop Scan"), this);
    m_foundLabel = new QLabel(this);
    m_countLabel = new QLabel(this);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->setContentsMargins(25, 10, 25, 0);
    layout->addWidget(m_title);
    layout->addWidget(m_note);
    auto *progressRow = new QHBoxLayout;
    progressRow->addWidget(m_progress);
    progressRow->addWidget(m_againButton);
    progressRow->addWidget(m_stopButton);
    layout->addLayout(progressRow);
    layout->addWidget(m_foundLabel);
    layout->addWidget(m_table);
    layout->addWidget(m_countLabel);
    layout->addStretch(10);

    showScanning(true);
    showCounts();

    connect(m_table, &CDeviceTable::changeCount, this, &CAutoAddDevice::countChanged);
    connect(m_againButton, &QPushButton::clicked, this, &CAutoAddDevice::beginSearch);
    connect(m_stopButton, &QPushButton::clicked, this, &CAutoAddDevice::stopSearch);
}

CAutoAddDevice::~CAutoAddDevice()
{
    stopSearch();
    // The rows abort their checks (which end by themselves); they go before the stored list is
    // released.
    delete m_table;
    m_table = nullptr;
}

void CAutoAddDevice::setScanRanges(const QList<CIPFilterModel *> &rows)
{
    QList<ScanRange> ranges;
    for (const CIPFilterModel *row : rows)
        ranges.append({ row->from(), row->to(), row->ports() });
    setScanRanges(ranges);
}

void CAutoAddDevice::setScanRanges(const QList<ScanRange> &ranges)
{
    m_ranges = ranges;
    // The same ranges bound where the default credentials go.
    QList<QPair<quint32, quint32>> bounds;
    for (const ScanRange &range : ranges)
        bounds.append({ ipv4Number(range.from), ipv4Number(range.to) });
    m_table->setScanRanges(bounds);
}

void CAutoAddDevice::setScanProtocols(const QString &protocols, int multiSegment)
{
    m_protocols = protocols.split(QLatin1Char(','));
    m_multiSegment = multiSegment;
}

void CAutoAddDevice::showScanning(bool scanning)
{
    m_title->setText(
        QStringLiteral("<p style=\"font-size:18px; color:#3E6C8C;\">%1</p>")
            .arg((scanning ? tr("Scanning for hardware devices...") : tr("Scan completed"))
                     .toHtmlEscaped()));
    m_note->setText(scanning ? tr("This may take several minutes.")
                             : tr("You need to provide a user name and password for one or more "
                                  "of the cameras found"));
    m_againButton->setVisible(!scanning);
    m_stopButton->setVisible(scanning);
}

void CAutoAddDevice::showCounts()
{
    const int rows = m_table ? m_table->rowCount() : 0;
    m_foundLabel->setText(tr("%1 device(s) found.").arg(rows));
    m_countLabel->setText(
        tr("%1 of %2 device(s) will be added to your system.").arg(m_selected).arg(rows));
}

void CAutoAddDevice::beginSearch()
{
    emit searchFinish(false, false);
    // A scan still running is closed first; what it had queued belongs to it, not to the new
    // scan's counts and rows.
    stopSearch();
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    m_selected = 0;
    m_ended = 0;
    m_table->clearRows();
    m_progress->setValue(5);
    showScanning(true);
    showCounts();

    // The previous scan's searches are closed above, so its service object may go.
    dtRegisterMetaTypes();
    m_operation = std::make_unique<CDeviceOperation>();
    connect(m_operation.get(), &CDeviceOperation::deviceInfo, this, &CAutoAddDevice::deviceSearch);

    m_searches.clear();
    QList<int> protocols;
    for (const QString &name : std::as_const(m_protocols)) {
        const int protocol = scanProtocolCode(name);
        if (protocol == DT_VENDOR_OWN || protocol == DT_VENDOR_ONVIF)
            protocols.append(protocol);
    }
    m_attempted = int(protocols.size());
    if (m_attempted == 0) {
        finishScan();
        return;
    }
    for (int protocol : std::as_const(protocols)) {
        const int handle = m_operation->startSearch(DT_DEVTYPE_IPC, protocol, m_multiSegment);
        if (handle >= 0) {
            m_searches.push_back({ DT_DEVTYPE_IPC, protocol, handle });
        } else {
            DT_DEVICE_PARAM end {};
            DtText::set(end.name, QStringLiteral(DT_SEARCH_END_NAME));
            DtText::set(end.guid, QStringLiteral("connection"));
            deviceSearch(end, DT_DEVICE_NET_PARAM {});
        }
    }
}

void CAutoAddDevice::finishScan()
{
    showScanning(false);
    showCounts();
    m_progress->setValue(100);
    emit searchFinish(true, false);
    stopSearch();
}

void CAutoAddDevice::stopSearch()
{
    for (const SearchSession &search : m_searches)
        qDebug() << "DtSdkCloseSearchDevice" << DtSdkCloseSearchDevice(search.handle);
    m_searches.clear();
}

bool CAutoAddDevice::isStoredAddress(const QString &address) const
{
    return m_storedAddresses.contains(address);
}

void CAutoAddDevice::deviceSearch(DT_DEVICE_PARAM device, DT_DEVICE_NET_PARAM net)
{
    if (isEndReport(device)) {
        ++m_ended;
        if (m_ended == m_attempted)
            finishScan();
        return;
    }

    const QString address = DtText::get(device.address);
    if (isStoredAddress(address))
        return;
    const int row = m_table->rowOfAddress(address);
    if (row >= 0) {
        // One row per address; the own protocol wins over ONVIF whichever reports first.
        if (m_table->rowDevice(row).vendor != DT_VENDOR_OWN && device.vendor == DT_VENDOR_OWN)
            m_table->updateRow(device, net, row);
        return;
    }
    if (passesRanges(m_ranges, address, device.port))
        m_table->addRow(device, net);
    m_progress->setValue(std::min(m_table->rowCount(), 90));
    showCounts();
}

bool CAutoAddDevice::passesRanges(const QList<ScanRange> &ranges, const QString &address, int port)
{
    if (ranges.isEmpty())
        return true;
    const quint32 number = ipv4Number(address);
    return std::any_of(ranges.cbegin(), ranges.cend(),
        [number, port](const ScanRange &range) { return rangeAccepts(range, number, port); });
}

void CAutoAddDevice::countChanged(int delta)
{
    m_selected += delta;
    showCounts();
}

bool CAutoAddDevice::checkChannelLimit()
{
    const CDataList<DT_CHANNEL_PARAM_LIST> channels
        = DataAccess::channels(DT_REQ_DEVICE_GET_ALL, nullptr, 0);
    int total = channels.count();
    for (int row = 0; row < m_table->rowCount() && total <= kMaxChannels; ++row) {
        if (m_table->isRowChecked(row))
            ++total;
    }
    return total <= kMaxChannels || confirmChannelLimitExceeded(this);
}

#include "moc_cautoadddevice.cpp"
