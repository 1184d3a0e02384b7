#pragma once
// The common part of the manual way's entry rows (address rows and P2P rows): user name,
// password, channel count and driver fields, the completeness flag and the duplicate label.
//
// A row is complete when its own fields say so (completeFields); it is ready for the check page
// when it is complete and names no device that is stored or typed in another row of its table.
// The table decides the duplicate state of every row: it fills the process-wide pending lists with
// the other rows and asks the row to renew its label (renewDuplicateLabel).

#include "manualentry.h"

#include <QStringList>
#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;

class CEntryRow : public QWidget
{
    Q_OBJECT
public:
    ~CEntryRow() override;

    // The text that names the device: its address or its P2P serial number.
    virtual QString key() const = 0;
    // The port text stored with the key in the pending lists; empty for P2P rows.
    virtual QString portText() const { return QString(); }
    // The entry as the check page takes it (model and protocol code 0).
    virtual Manual_Device_Info info() const = 0;

    bool isComplete() const { return m_complete; }
    bool isDuplicate() const { return m_duplicate != 0; }
    bool isReady() const { return m_complete && !isDuplicate(); }

    // Tests the row against the stored devices and the pending lists as they stand now.
    void renewDuplicateLabel();

signals:
    // The key field received focus for the first time.
    void clicked();
    // A field changed: the table renews the other rows and reports the entry page's state.
    void btnState();

public slots:
    void isClicked();
    void strChanged(const QString &text);
    virtual void setChnEnabled(int index) = 0;

protected:
    CEntryRow(const QStringList &drivers, QWidget *parent);

    // Places `leading` (the key fields), then the common fields, the duplicate label and the
    // stretch, and connects the fields' changes.
    void layOut(const QList<QLineEdit *> &leading);
    // Whether the row's own fields hold an entry (the key field is tested by the table).
    virtual bool completeFields() const = 0;
    // 0 new, -1 stored, -2 in another row of the table (findExistingDevice's answers).
    virtual int findDuplicate() const = 0;
    // The channel field fixed at "1" and disabled, or enabled with its text kept.
    void fixSingleChannel(bool fixed);

    Manual_Device_Info commonInfo(const QString &key, int port) const;

    QLineEdit *m_user = nullptr;
    QLineEdit *m_password = nullptr;
    QComboBox *m_driver = nullptr;
    QLineEdit *m_channels = nullptr;
    QLabel *m_duplicateLabel = nullptr;

private:
    bool m_complete = false;
    int m_duplicate = 0; // as findDuplicate answered last
    int m_clickCount = 0;
};
