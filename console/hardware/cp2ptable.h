#pragma once
// The manual way's entry table of P2P devices, reached by serial number through the P2P relay
// host. Like the address entry table it always ends in one row whose serial number has never had
// focus; duplicates are tested against the stored P2P devices and the other rows of this table.

#include "manualentry.h"

#include <QList>
#include <QWidget>

class CEntryRow;
class QVBoxLayout;

class CP2PTable : public QWidget
{
    Q_OBJECT
public:
    explicit CP2PTable(QWidget *parent = nullptr);
    ~CP2PTable() override;

    int rowCount() const { return int(m_rows.size()); }
    // Complete, and naming no stored P2P device and no device of another row.
    bool isRowReady(int row) const;
    Manual_Device_Info rowInfo(int row) const;

signals:
    // Declared as on the other tables; an entry table counts no connections.
    void changeCount(int connected);
    // Whether the entry page may go on, as far as the P2P rows are concerned.
    void btnState(bool value);

public slots:
    void addItem();
    void checkState();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<CEntryRow *> m_rows;
    QVBoxLayout *m_content = nullptr;
};
