#include "caddcomplete.h"

#include "cautocheckthread.h"
#include "cdevicecall.h"
#include "cdevicetable.h"
#include "channellimitquestion.h"
#include "cmanualdevicetable.h"
#include "core/cmessagebox.h"
#include "core/crecordingserver.h"
#include "cp2pchecktable.h"
#include "csysteminfo.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "p2prelayhost.h"
#include "service/cdatalist.h"
#include "service/cdeviceoperation.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

QString newGuid()
{
    char buffer[48] = {};
    CSystemInfo::GetGuid(buffer, int(sizeof buffer));
    return DtText::get(buffer);
}

// What a typed-in device's record takes from its row, whichever kind: a new key, this server as
// owner, the codes its check logged in with, the credentials and the channel count.
DT_DEVICE_PARAM enteredDevice(const Manual_Device_Info &row)
{
    DT_DEVICE_PARAM device {};
    DtText::set(device.guid, newGuid());
    DtText::set(device.ownerGuid, QStringLiteral(DT_OWNER_SERVER_GUID));
    device.vendor = row.protocol;
    device.deviceType = row.model;
    DtText::setBytes(device.user, DtText::bytes(row.user));
    DtText::setBytes(device.password, DtText::bytes(row.password));
    device.channelCount = row.channelCount;
    return device;
}

} // namespace

CAddComplete::CAddComplete(QWidget *parent)
    : QWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(10);
    m_layout->setContentsMargins(25, 30, 25, 0);

    m_title = new QLabel(
        tr("<p style=\"font-size: 18px; color:#3E6C8C;\">Configuring your system...</p>"), this);
    m_title->setTextFormat(Qt::RichText);
    m_text = new QLabel(tr("Setting up storage and adding cameras..."), this);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setContentsMargins(0, 10, 0, 15);
    m_progress = new QProgressBar(this);
    m_progress->setMinimum(0);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);

    m_layout->addWidget(m_title);
    m_layout->addWidget(m_text);
    m_layout->addWidget(m_progress);
    m_layout->addStretch(10);
}

QString CAddComplete::takeChannelName(QStringList &taken)
{
    int number = 1;
    QString name = QStringLiteral("Camera %1").arg(number);
    while (taken.contains(name)) {
        ++number;
        name = QStringLiteral("Camera %1").arg(number);
    }
    taken.append(name);
    return name;
}

bool CAddComplete::Batch::full() const
{
    return stored + int(channels.size()) >= kMaxChannels;
}

CAddComplete::Batch CAddComplete::startBatch(int rows)
{
    m_progress->setMaximum(rows);
    m_progress->setValue(m_progress->value() + 1);

    Batch batch;
    const CDataList<DT_CHANNEL_PARAM_LIST> stored
        = DataAccess::channels(DT_REQ_DEVICE_GET_ALL, nullptr, 0);
    batch.stored = stored.count();
    for (const DT_CHANNEL_PARAM &channel : stored)
        batch.names.append(DtText::get(channel.name));
    return batch;
}

void CAddComplete::addDeviceWithChannels(Batch &batch, const DT_DEVICE_PARAM &device)
{
    batch.devices.push_back(device);
    for (int index = 0; index < device.channelCount && !batch.full(); ++index) {
        DT_CHANNEL_PARAM channel {};
        DtText::set(channel.key, newGuid());
        DtText::setBytes(channel.deviceKey, DtText::bytes(device.guid));
        DtText::set(channel.name, takeChannelName(batch.names));
        channel.index = index;
        channel.kind = DT_CHANNEL_KIND_CAMERA;
        DtText::setBytes(channel.state.key, DtText::bytes(channel.key));
        channel.state.value0 = 0;
        channel.state.disabled = 0;
        channel.state.created = 1;
        channel.state.value225 = 0;
        batch.channels.push_back(channel);
    }
}

void CAddComplete::addScannedDevices(const CDeviceTable &table)
{
    m_working = true;
    const QString relayHost = p2pRelayHost();
    Batch batch = startBatch(table.rowCount());
    for (int row = 0; row < table.rowCount() && !batch.full(); ++row) {
        if (!table.isRowChecked(row))
            continue;
        DT_DEVICE_PARAM device = table.rowDevice(row);
        // A found device is known by its address, whatever name it reported.
        DtText::setBytes(device.name, DtText::bytes(device.address));
        // A P2P device is reached through the relay by its serial, as its check reached it and
        // as the manual way stores it: at its LAN address nothing would ever reach it again.
        if (CAutoCheckThread::isP2PDevice(device))
            device = CAutoCheckThread::reachRecord(device, relayHost);
        addDeviceWithChannels(batch, device);
    }
    if (batch.devices.empty() || write(batch))
        finish();
}

void CAddComplete::addEnteredDevices(
    const CManualDeviceTable &addressTable, const CP2PCheckTable &p2pTable)
{
    QList<Manual_Device_Info> p2pRows;
    for (int row = 0; row < p2pTable.rowCount(); ++row) {
        if (p2pTable.isRowChecked(row))
            p2pRows.append(p2pTable.rowInfo(row));
    }
    QList<Manual_Device_Info> addressRows;
    for (int row = 0; row < addressTable.checkRowCount(); ++row) {
        if (addressTable.isCheckRowChecked(row))
            addressRows.append(addressTable.checkRowInfo(row));
    }
    addEnteredDevices(p2pRows, addressRows, p2pRelayHost());
}

void CAddComplete::addEnteredDevices(const QList<Manual_Device_Info> &p2pRows,
    const QList<Manual_Device_Info> &addressRows, const QString &relayHost)
{
    m_working = true;
    Batch batch = startBatch(int(p2pRows.size() + addressRows.size()));
    for (const Manual_Device_Info &row : p2pRows) {
        if (batch.full())
            break;
        DT_DEVICE_PARAM device = enteredDevice(row);
        const QByteArray serial = DtText::bytes(row.address);
        DtText::setBytes(device.serial, serial);
        DtText::setBytes(device.name, serial);
        DtText::set(device.address, relayHost);
        addDeviceWithChannels(batch, device);
    }
    // The devices to probe, as built so far, and where each stands in the batch. The probes give
    // only the RTSP port and the serial, which no channel takes, so the batch is whole before.
    auto probed = std::make_shared<std::vector<DT_DEVICE_PARAM>>();
    std::vector<size_t> positions;
    for (const Manual_Device_Info &row : addressRows) {
        if (batch.full())
            break;
        DT_DEVICE_PARAM device = enteredDevice(row);
        const QByteArray address = DtText::bytes(row.address);
        // A long host name keeps its first 63 bytes, cut at a character boundary, as its name.
        DtText::setBytes(device.name, address);
        DtText::setBytes(device.address, address);
        device.port = row.port;
        device.httpPort = row.port;
        probed->push_back(device);
        positions.push_back(batch.devices.size());
        addDeviceWithChannels(batch, device);
    }
    if (probed->empty()) {
        if (write(batch))
            finish();
        return;
    }

    auto networks = std::make_shared<std::vector<DT_DEVICE_NET_PARAM>>(probed->size());
    auto pending = std::make_shared<Batch>(std::move(batch));
    m_probeCall = CDeviceCall::start(
        this,
        [probed, networks](const CDeviceCall &call) {
            // One after the other; a page gone meanwhile needs no further probe.
            for (size_t i = 0; i < probed->size() && !call.isStopRequested(); ++i)
                (*networks)[i] = CDeviceOperation().probeNetParam((*probed)[i]);
        },
        [this, pending, networks, positions] {
            m_probeCall = nullptr;
            for (size_t i = 0; i < positions.size(); ++i) {
                DT_DEVICE_PARAM &device = pending->devices[positions[i]];
                const DT_DEVICE_NET_PARAM &network = (*networks)[i];
                device.rtspPort = network.rtspPort != 0 ? network.rtspPort : 554;
                DtText::setBytes(device.serial, DtText::bytes(network.serial));
            }
            if (write(*pending))
                finish();
        });
}

CAddComplete::~CAddComplete()
{
    if (m_probeCall)
        m_probeCall->abandon();
}

bool CAddComplete::isWorking() const
{
    return m_working;
}

bool CAddComplete::write(Batch &batch)
{
    // A box, and the restart after it, wait in event loops of their own. The page stays working
    // meanwhile, so the wizard keeps it; should it go all the same, nothing reads it afterwards.
    const QPointer<CAddComplete> page(this);
    const int deviceCount = int(batch.devices.size());
    const int channelCount = int(batch.channels.size());
    CDeviceOperation operation;
    const int result = operation.addDevice(
        batch.devices.data(), deviceCount, batch.channels.data(), channelCount);
    if (result == -1) {
        m_devicesAdded = 0;
        m_channelsAdded = 0;
        CMessageBox::information(this, tr("Database error, add a device failure!"));
        return !page.isNull();
    }
    m_devicesAdded = deviceCount;
    m_channelsAdded = channelCount;
    if (result == -2) {
        CMessageBox::information(this, tr("Server error, restart the server!"));
        CRecordingServer::restart();
    }
    return !page.isNull();
}

void CAddComplete::finish()
{
    m_layout->insertStretch(1, 5);
    m_progress->hide();
    m_title->setText(
        tr("<p style=\"font-size: 18px; color:#3E6C8C;\">Your devices are ready to use</p>"));
    m_text->setText(tr("You have now successfully added %1 device(s) %2 channel(s) to your "
                       "system. Maximum %3 channels can be added.")
                        .arg(m_devicesAdded)
                        .arg(m_channelsAdded)
                        .arg(kMaxChannels));
    m_working = false;
    emit addFinish(true, true);
}

#include "moc_caddcomplete.cpp"
