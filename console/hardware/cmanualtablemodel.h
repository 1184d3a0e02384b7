#pragma once
// One entry row of the manual way's address table: address, port, user name, password, channel
// count and driver. Complete when address, user name, password and channel count are filled and
// the port is a number from 1 to 65535 (port 0 is what marks a P2P entry to the check).

#include "centryrow.h"

class CEdit;

class CManualTableModel : public CEntryRow
{
    Q_OBJECT
public:
    explicit CManualTableModel(QWidget *parent = nullptr);

    // The driver list of the address rows, in driver-index order.
    static QStringList driverNames();

    QString key() const override;
    QString portText() const override;
    Manual_Device_Info info() const override;

public slots:
    // "onvif IPC" and "Daltrex IPC" have one channel.
    void setChnEnabled(int index) override;

protected:
    bool completeFields() const override;
    int findDuplicate() const override;

private:
    CEdit *m_address = nullptr;
    QLineEdit *m_port = nullptr;
};
