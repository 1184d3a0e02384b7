#pragma once
// The manual way's table of devices reached by address and port, used either as the entry table
// (entry rows, addItem()) or as the check table (check rows, addItem(Manual_Device_Info)); the
// queries of the other kind see no rows. The entry table always ends in one row whose address has
// never had focus: entering it adds the next.
//
// Duplicates are tested against the stored devices and the other rows of this table only, through
// the process-wide pending lists, which the table fills immediately before every test.

#include "manualentry.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class CCheckRow;
class CEntryRow;
class QVBoxLayout;

class CManualDeviceTable : public QWidget
{
    Q_OBJECT
public:
    // The seven column headers, in column order.
    explicit CManualDeviceTable(const QStringList &headers, QWidget *parent = nullptr);
    ~CManualDeviceTable() override;

    int entryRowCount() const { return int(m_entryRows.size()); }
    // Complete, and naming no stored device and no device of another row.
    bool isEntryRowReady(int row) const;
    Manual_Device_Info entryRowInfo(int row) const;

    int checkRowCount() const { return int(m_checkRows.size()); }
    // Connected and ticked.
    bool isCheckRowChecked(int row) const;
    Manual_Device_Info checkRowInfo(int row) const;

signals:
    // Check table: the number of rows that connected.
    void changeCount(int connected);
    // Entry table: whether the entry page may go on; check table: whether every check finished.
    void btnState(bool value);

public slots:
    void addItem();
    void addItem(const Manual_Device_Info &entry);
    void checkState();
    void checkComplete();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<CEntryRow *> m_entryRows;
    QList<CCheckRow *> m_checkRows;
    QVBoxLayout *m_content = nullptr;
};
