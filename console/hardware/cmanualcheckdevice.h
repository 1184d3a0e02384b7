#pragma once
// The check page of the add-hardware wizard's manual way ("Verifying connection to hardware..."):
// it receives the ready rows of both entry tables, whose check tables connect to every device on
// threads of their own, counts the devices that connected and enables Next once at least one did
// and every check of both sides has finished. A page that receives no row is finished at once,
// with Next disabled. Built anew on every Next from the entry page; deleting it leaves running
// checks to end on their own.

#include <QWidget>

class CManualDeviceTable;
class CP2PCheckTable;
class CP2PTable;
class QLabel;

class CManualCheckDevice : public QWidget
{
    Q_OBJECT
public:
    explicit CManualCheckDevice(QWidget *parent = nullptr);
    ~CManualCheckDevice() override;

    // Copies the ready rows of the entry tables into the check tables, which start the checks.
    // Called once, right after the page is created.
    void loadEntries(const CManualDeviceTable *addressEntries, const CP2PTable *p2pEntries);
    // True when the ticked devices (one channel each) still fit the channel limit, or the user
    // chose to add them anyway.
    bool checkChannelLimit();

    // The check tables, read by the completion page.
    CManualDeviceTable *addressTable() const { return m_addressTable; }
    CP2PCheckTable *p2pTable() const { return m_p2pTable; }

    // Devices connected so far and rows loaded, as the count label shows them.
    int readyCount() const { return m_p2pReady + m_addressReady; }
    int total() const { return m_total; }

signals:
    // (Next enabled, finished); finished is always false here.
    void stateChange(bool enable, bool finished);

public slots:
    // Reports of the check tables: connected rows, and whether every row has finished.
    void setCheckCount(int connected);
    void btnState(bool finished);

private:
    void showState();
    void showCount();

    CManualDeviceTable *m_addressTable = nullptr;
    CP2PCheckTable *m_p2pTable = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_note = nullptr;
    QLabel *m_count = nullptr;
    int m_p2pReady = 0;
    int m_addressReady = 0;
    bool m_p2pDone = false;
    bool m_addressDone = false;
    int m_total = 0;
};
