#pragma once
// The logs page: the recording system's logs by type, sub-type and time range. It offers the
// filter controls and an empty result table; "Search" reads the chosen type and runs no query, as
// the system has no log source for the console yet.

#include <QWidget>

class QComboBox;
class QDateTimeEdit;
class QTableWidget;

class CLogs : public QWidget
{
    Q_OBJECT
public:
    explicit CLogs(QWidget *parent = nullptr);
    ~CLogs() override;

public slots:
    // Fills the sub-type box with the sub-types of log type 0, 1 or 2; other indexes change
    // nothing.
    void setTypeSelect(int index);
    void searchLog();

private:
    QComboBox *m_type;
    QComboBox *m_subType;
    QDateTimeEdit *m_start;
    QDateTimeEdit *m_end;
    QTableWidget *m_table;
};
