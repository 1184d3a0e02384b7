#pragma once
// The entry page of the add-hardware wizard's manual way ("Type IP addresses"): one table for
// devices reached by address and port, one for P2P devices reached by serial number. The wizard
// enables Next by stateChange and hands both tables to the check page's loadEntries.

#include <QWidget>

class CManualDeviceTable;
class CP2PTable;

class CManualAddDevice : public QWidget
{
    Q_OBJECT
public:
    explicit CManualAddDevice(QWidget *parent = nullptr);
    ~CManualAddDevice() override;

    CManualDeviceTable *addressTable() const { return m_addressTable; }
    CP2PTable *p2pTable() const { return m_p2pTable; }

signals:
    // (Next enabled, finished): whichever table reported last decides Next; finished is false.
    void stateChange(bool enable, bool finished);

public slots:
    void btnState(bool enable);
    // 2 shows the P2P table only, any other value the address table only.
    void checkP2P(int kind);

private:
    CManualDeviceTable *m_addressTable = nullptr;
    CP2PTable *m_p2pTable = nullptr;
    QWidget *m_addressGroup = nullptr;
    QWidget *m_p2pGroup = nullptr;
};
