#pragma once
// The last page of the add-hardware wizard: turns the ticked rows of the scan table, or of the two
// check tables, into device records and one channel record per video channel, and writes them in
// one addDevice call of the configuration service (which also writes storage and rights and tells
// the recording server). Channels get the lowest free "Camera %1" name, and the system never holds
// more than kMaxChannels channels: when the limit is reached in the middle of a device, that device
// keeps its full channel count and only the channels made so far are written.
//
// Both operations block the GUI thread until the service has answered (device probes included),
// then show the counts and emit addFinish(true, true) once. A database failure stores nothing and
// says so; a server failure says so and restarts the recording server.

#include "dtrecords.h"
#include "manual_device_info.h"

#include <QStringList>
#include <QWidget>

#include <vector>

class CDeviceTable;
class CManualDeviceTable;
class CP2PCheckTable;
class QLabel;
class QProgressBar;
class QVBoxLayout;

class CAddComplete : public QWidget
{
    Q_OBJECT
public:
    explicit CAddComplete(QWidget *parent = nullptr);
    ~CAddComplete() override;

    void addScannedDevices(const CDeviceTable &table);
    // The ticked rows of the check tables that connected, P2P rows first, P2P devices at the
    // relay host setting.
    void addEnteredDevices(const CManualDeviceTable &addressTable, const CP2PCheckTable &p2pTable);
    // The same for rows already taken from the tables; a P2P device is stored at `relayHost`.
    // Address rows are probed for their RTSP port and serial number (a failed probe leaves 554 and
    // no serial). Calls addDevice also when no row is ticked.
    void addEnteredDevices(const QList<Manual_Device_Info> &p2pRows,
        const QList<Manual_Device_Info> &addressRows, const QString &relayHost);

    int devicesAdded() const { return m_devicesAdded; }
    int channelsAdded() const { return m_channelsAdded; }

    // The lowest "Camera %1" that `taken` does not hold (exact comparison), appended to it.
    static QString takeChannelName(QStringList &taken);

signals:
    void addFinish(bool enable, bool finished);

private:
    // What is to be written: devices in order, each before its channels.
    struct Batch
    {
        std::vector<DT_DEVICE_PARAM> devices;
        std::vector<DT_CHANNEL_PARAM> channels;
        int stored = 0; // channels the system holds already
        QStringList names; // every channel name taken so far
        bool full() const;
    };

    Batch startBatch(int rows);
    void addDeviceWithChannels(Batch &batch, const DT_DEVICE_PARAM &device);
    void write(Batch &batch);
    void finish();

    int m_devicesAdded = 0;
    int m_channelsAdded = 0;
    QVBoxLayout *m_layout = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_text = nullptr;
    QProgressBar *m_progress = nullptr;
};
