#pragma once
// The drive usage page: the machine's volumes with size, used and free space in whole gigabytes,
// and a pie chart of the volume chosen in the list. It only reads.

#include <QWidget>

class QLabel;
class QTableWidget;
class QTableWidgetItem;

class CHardInfo : public QWidget
{
    Q_OBJECT
public:
    explicit CHardInfo(QWidget *parent = nullptr);
    ~CHardInfo() override;

public slots:
    // Draws the chart of `current`'s row; `previous` is not read.
    void setPieview(QTableWidgetItem *current, QTableWidgetItem *previous);

private:
    QTableWidget *m_table = nullptr;
    QLabel *m_chart = nullptr;
    QLabel *m_size = nullptr;
};
