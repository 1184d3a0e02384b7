#pragma once
// One IP-range row of the scan range page: "From: " box, From and To addresses and a port list.
// The row is valid when all three texts are non-empty and From and To are four non-empty
// dot-separated parts each; the texts are stored only when the row becomes valid, and the scan
// page reads those stored texts (from(), to(), ports()). The Port text is not checked here: the
// scan page reads "abc" as port 0. Clearing the "From: " box asks the page to remove the row.

#include <QString>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QRegularExpressionValidator;

class CIPFilterModel : public QWidget
{
    Q_OBJECT
public:
    CIPFilterModel();
    ~CIPFilterModel() override;

    bool isValid() const { return m_valid; }
    QString from() const { return m_from; }
    QString to() const { return m_to; }
    QString ports() const { return m_ports; }

    QCheckBox *selectBox() const { return m_select; }
    QLineEdit *fromEdit() const { return m_fromEdit; }
    QLineEdit *toEdit() const { return m_toEdit; }
    QLineEdit *portEdit() const { return m_portEdit; }

signals:
    void stateChanged(int valid);

public slots:
    void strChanged(const QString &);

private:
    bool m_valid = false;
    QString m_from;
    QString m_to;
    QString m_ports;
    QCheckBox *m_select = nullptr;
    QLineEdit *m_fromEdit = nullptr;
    QLineEdit *m_toEdit = nullptr;
    QLineEdit *m_portEdit = nullptr;
    QRegularExpressionValidator *m_validator = nullptr;
};
