#pragma once
// One row of the server access table: six editors for one server record, and the row's own copy
// of that record, which every committed edit updates. The row object is never shown; the table
// owns the editors.
//
// Port rule of both port fields: a port below 1025 other than 80 and 554 becomes 1025. The
// internet port is shown after the rule, but the copy keeps the stored value until that field is
// edited.
//
// The number fields take ports 0..65535 and 0..500 clients. Left with a number beyond a bound,
// a field shows that bound and the row takes it; left empty, it shows the row's value again. So
// no field keeps showing a value that a save would not write.

#include "dtrecords.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QTableWidget;

class CServerModel : public QWidget
{
    Q_OBJECT
public:
    enum Column {
        NameColumn,
        LocalPortColumn,
        InternetAccessColumn,
        InternetAddressColumn,
        InternetPortColumn,
        MaxClientsColumn,
        ColumnCount
    };

    // Copies `record` and appends its row to `table`.
    CServerModel(const DT_SERVER_INFO &record, QTableWidget *table);
    ~CServerModel() override;

    const DT_SERVER_INFO &record() const { return m_record; }

    static int portRule(int port);

signals:
    // The row's record changed.
    void isChange();

public slots:
    void netCheck(int state);
    void textCheck();

private:
    DT_SERVER_INFO m_record;
    QLineEdit *m_name;
    QLineEdit *m_localPort;
    QCheckBox *m_internetAccess;
    QLineEdit *m_internetAddress;
    QLineEdit *m_internetPort;
    QLineEdit *m_maxClients;
};
