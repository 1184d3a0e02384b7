#pragma once
// The manual way's check table of P2P devices: one check row per ready P2P entry, each checking
// its device through the P2P relay host as soon as it is added.

#include "manualentry.h"

#include <QList>
#include <QWidget>

class CCheckRow;
class QVBoxLayout;

class CP2PCheckTable : public QWidget
{
    Q_OBJECT
public:
    explicit CP2PCheckTable(QWidget *parent = nullptr);
    ~CP2PCheckTable() override;

    int rowCount() const { return int(m_rows.size()); }
    // Connected and ticked.
    bool isRowChecked(int row) const;
    // The row's fields with the codes its check found.
    Manual_Device_Info rowInfo(int row) const;

signals:
    // The number of rows that connected.
    void changeCount(int connected);
    // Whether every check has finished.
    void btnState(bool finished);

public slots:
    void addItem(const Manual_Device_Info &entry);
    void checkState();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<CCheckRow *> m_rows;
    QVBoxLayout *m_content = nullptr;
};
