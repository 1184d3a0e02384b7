#pragma once
// One entry row of the manual way's P2P table: serial number, user name, password, channel count
// and driver ("P2P IPC" with one channel, or "P2P NVR"). Complete when serial number, user name,
// password and channel count are filled.

#include "centryrow.h"

class CEdit;

class CP2PTableModel : public CEntryRow
{
    Q_OBJECT
public:
    explicit CP2PTableModel(QWidget *parent = nullptr);

    // The driver list of the P2P rows; product names, not translated.
    static QStringList driverNames();

    QString key() const override;
    Manual_Device_Info info() const override;

public slots:
    // "P2P IPC" has one channel.
    void setChnEnabled(int index) override;

protected:
    bool completeFields() const override { return true; }
    int findDuplicate() const override;

private:
    CEdit *m_serial = nullptr;
};
