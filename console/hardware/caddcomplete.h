#pragma once
// The last page of the add-hardware wizard: turns the ticked rows of the scan table, or of the two
// check tables, into device records and one channel record per video channel, and writes them in
// one addDevice call of the configuration service (which also writes storage and rights and tells
// the recording server). Channels get the lowest free "Camera %1" name, and the system never holds
// more than kMaxChannels channels: when the limit is reached in the middle of a device, that device
// keeps its full channel count and only the channels made so far are written.
//
// The probes of typed-in address rows (RTSP port and serial) run on a thread of its own
// (CDeviceCall), so the page keeps painting while a device is slow or silent; addEnteredDevices
// then returns at once and the rest follows when the probes have ended. The database write and the
// push to the local recording server run on the GUI thread. Either way the page shows the counts
// and emits addFinish(true, true) once at the end; isWorking() is true until then, boxes included.
// A database failure stores nothing and says so; a server failure says so and restarts the
// recording server. A page destroyed while its probes run writes nothing.

#include "dtrecords.h"
#include "manual_device_info.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

class CDeviceCall;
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
    // no serial), off the GUI thread. Calls addDevice also when no row is ticked.
    void addEnteredDevices(const QList<Manual_Device_Info> &p2pRows,
        const QList<Manual_Device_Info> &addressRows, const QString &relayHost);

    // Between the start of an operation and its addFinish: device probes under way, or the write
    // with its boxes and the recording server's restart.
    bool isWorking() const;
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
    // False when the page has been destroyed meanwhile (a box runs an event loop).
    bool write(Batch &batch);
    void finish();

    QPointer<CDeviceCall> m_probeCall;
    bool m_working = false;
    int m_devicesAdded = 0;
    int m_channelsAdded = 0;
    QVBoxLayout *m_layout = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_text = nullptr;
    QProgressBar *m_progress = nullptr;
};
