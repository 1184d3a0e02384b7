#pragma once
// The services page: state and control of the recording-server service "Orvane_Server". Its row
// polls the service every second for as long as the page lives, whether or not it is shown.

#include <QWidget>

#include <memory>

class CServicesTable;
class QTableWidget;

class CServices : public QWidget
{
    Q_OBJECT
public:
    explicit CServices(QWidget *parent = nullptr);
    ~CServices() override;

    CServicesTable *row() const { return m_row.get(); }

private:
    QTableWidget *m_table;
    std::unique_ptr<CServicesTable> m_row;
};
