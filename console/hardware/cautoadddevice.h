#pragma once
// The LAN scan page of the add-hardware wizard: one LAN search per chosen protocol ("Private" is
// the system's own protocol 13, "onvif" is 14), the devices found filtered and listed in the scan
// result table, where their default credentials are tried and the user ticks the ones to add.
//
// A scan ends only through its searches' end reports; a search that cannot start counts as ended
// at once. "Stop Scan" closes the searches, and the network layer delivers each closed search's
// end report before the close returns, so a stopped scan still completes.
//
// Lifetime: each scan has its own CDeviceOperation, the SDK's user value for that scan's searches.
// It is deleted only after its searches are closed (the close returns after callbacks in flight);
// reports it already queued to this page are still handled, since they carry only records.
// Reports are received queued, on the GUI thread only; nothing here needs a lock.

#include "dtrecords.h"
#include "service/cdatalist.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

class CDeviceOperation;
class CDeviceTable;
class CIPFilterModel;
class QLabel;
class QProgressBar;
class QPushButton;

// One open LAN search of the current scan.
struct SearchSession
{
    int deviceType; // always 201 (IPC)
    int protocol; // 13 or 14
    int handle; // from CDeviceOperation::startSearch, closed with DtSdkCloseSearchDevice
};

class CAutoAddDevice : public QWidget
{
    Q_OBJECT
public:
    // A range row's From, To and Port texts as it stored them when it last became valid.
    struct ScanRange
    {
        QString from;
        QString to;
        QString ports;
    };

    explicit CAutoAddDevice(QWidget *parent = nullptr);
    ~CAutoAddDevice() override;

    void setScanRanges(const QList<CIPFilterModel *> &rows);
    void setScanRanges(const QList<ScanRange> &ranges);
    // The manufacturer page's selection ("Private,onvif") and its multi-segment flag (1 or 0).
    void setScanProtocols(const QString &protocols, int multiSegment);
    // True when the ticked rows still fit the channel limit, or the user chose to add anyway.
    bool checkChannelLimit();

    CDeviceTable *table() const { return m_table; }

    // The range and port filter: true when some range accepts the address and connect port, or
    // when there are no ranges.
    static bool passesRanges(const QList<ScanRange> &ranges, const QString &address, int port);

signals:
    void searchFinish(bool enable, bool finished);

public slots:
    void deviceSearch(DT_DEVICE_PARAM device, DT_DEVICE_NET_PARAM net);
    void beginSearch();
    void stopSearch();
    void countChanged(int delta);

private:
    void finishScan();
    void showCounts();
    void showScanning(bool scanning);
    bool isStoredAddress(const QString &address) const;

    CDeviceTable *m_table = nullptr;
    // Every device of the local server, read once when the page is built.
    const CDataList<DT_DEVICE_PARAM_LIST> m_stored;
    // Their addresses, for the check of every report.
    QSet<QString> m_storedAddresses;
    QList<ScanRange> m_ranges;
    QStringList m_protocols;
    int m_multiSegment = 0;
    int m_selected = 0;
    std::vector<SearchSession> m_searches;
    int m_ended = 0;
    int m_attempted = 0;
    // The current scan's service object; earlier ones are deleted once their searches are closed.
    std::unique_ptr<CDeviceOperation> m_operation;

    QLabel *m_title = nullptr;
    QLabel *m_note = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_againButton = nullptr;
    QPushButton *m_stopButton = nullptr;
    QLabel *m_foundLabel = nullptr;
    QLabel *m_countLabel = nullptr;
};
