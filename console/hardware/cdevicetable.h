#pragma once
// The scan result table of the add-hardware wizard: a header of eight labels (the first five sort
// the rows, ascending, by a left press), a select-all box that ticks or unticks every verified row,
// and one CAutoTableModel row per found device in a scroll area. Rows and header line up through
// the application style sheet by object name.
//
// setScanRanges gives the ranges typed for the scan: the default credentials are tried
// automatically only on rows inside them, or inside a local subnet when none was typed. The local
// subnets are read once per fill of the table (when its first row comes), not once per row.
// The rows are laid out in blocks of consecutive rows without margins or spacing, which look like
// one column of rows. A row's widgets are made when it comes into view (the first rows at once):
// a scan of a thousand devices makes the rows a user scrolls to, not ten thousand widgets.
// clearRows and the destructor do not wait for the rows' checks: those are aborted, end with their
// SDK call under way and delete themselves.

#include "ccredentialscope.h"
#include "dtrecords.h"

#include <QHash>
#include <QList>
#include <QWidget>

class CAutoTableModel;
class QCheckBox;
class QLabel;
class QScrollArea;
class QVBoxLayout;

class CDeviceTable : public QWidget
{
    Q_OBJECT
public:
    explicit CDeviceTable(QWidget *parent = nullptr);
    ~CDeviceTable() override;

    void setScanRanges(const QList<QPair<quint32, quint32>> &ranges);

    void addRow(DT_DEVICE_PARAM device, DT_DEVICE_NET_PARAM network);
    void updateRow(DT_DEVICE_PARAM device, DT_DEVICE_NET_PARAM network, int row);
    void clearRows();
    int rowCount() const;
    DT_DEVICE_PARAM rowDevice(int row) const;
    // The row whose device has this address (the first added, should several have it), or -1;
    // found through a hash, not by copying every row's record.
    int rowOfAddress(const QString &address) const;
    bool isRowChecked(int row) const;

signals:
    void changeCount(int delta);

public slots:
    void allSelect();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void sortBy(int key);
    bool moveFocusAfter(int row);
    // Places row `index` of m_rows in its block, creating the block when it is the first.
    void placeRow(int index);
    void buildRowsInView();

    QList<CAutoTableModel *> m_rows;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
    QCheckBox *m_selectAll = nullptr;
    QList<QLabel *> m_sortLabels;
    CCredentialScope m_scope;
    QHash<QString, CAutoTableModel *> m_byAddress;
    // The rows sit in blocks of a fixed number, one under the other: Qt lays out, paints and
    // clips a widget against its siblings, so a thousand rows side by side in one parent would
    // make every added or repainted row cost the number of rows.
    QList<QWidget *> m_blocks;
};
