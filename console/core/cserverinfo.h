#pragma once
// The server access page: the recording server's name, ports, internet access and client limit,
// one table row per server record. The page writes the changed records itself and then restarts
// the recording-server service so that the server takes them up. The main window calls
// showInfo() when the page is entered and saveInfo() when it is left; both are virtual so that a
// test can put a recording page in this page's place.
//
// A failed database read or write is reported and the service is then not restarted; the rows
// keep what they showed (a failed save keeps the edits, and leaving the page asks again), since
// the server record always exists and no list from the database means a failed read, not an
// empty table. While the service restarts the page is disabled and a tip "Service Restart..."
// says why, whichever way the save was confirmed.

#include <QWidget>

#include <memory>
#include <vector>

class CSaveTip;
class CServerModel;
class QTableWidget;

class CServerInfo : public QWidget
{
    Q_OBJECT
public:
    explicit CServerInfo(QWidget *parent = nullptr);
    ~CServerInfo() override;

    // Reloads all server records into rows.
    virtual void showInfo();
    // Writes the changed fields (asking first unless the bar's Yes asked already), restarts the
    // service when something was written, reloads.
    virtual void saveInfo();

    // The pause between stopping and starting the service; tests shorten it.
    void setRestartDelay(int milliseconds) { m_restartDelayMs = milliseconds; }

public slots:
    void isChange();
    void saveConfig(bool yes);

private:
    // Writes the fields that differ from the stored records and restarts the service when any
    // did; false when the database failed (nothing written, nothing restarted).
    bool writeChanges();
    void restartService();
    void waitForServerShutdown();

    std::vector<std::unique_ptr<CServerModel>> m_rows;
    bool m_changed = false;
    bool m_ask = false;
    int m_restartDelayMs = 5000;
    CSaveTip *m_saveTip;
    QTableWidget *m_table;
};
