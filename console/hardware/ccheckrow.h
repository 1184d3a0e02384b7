#pragma once
// The common part of the manual way's check rows (address rows and P2P rows): the selection, the
// typed fields, the state shown (1000 connecting, 1001 stopped, 1002 failed, 1003 connected) and
// the connection check behind it.
//
// Each check runs on a CConnetThread of its own, which reports through queued signals and deletes
// itself when it ends. The row keeps a guarded pointer to the thread it started last, only to set
// its stop flag; "Try again" starts a new thread, and reports of an earlier one are dropped (each
// check has a generation number): the row shows what its current check found, for the fields as
// they were when it started. Connecting, stopped and failed clear the connected flag and the tick,
// so a row is added only while its current state is "connected". A row that goes away sets the
// stop flag of its last thread, which then ends before its next attempt.

#include "manualentry.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class CConnetThread;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class CCheckRow : public QWidget
{
    Q_OBJECT
public:
    ~CCheckRow() override;

    // Fills the fields from the entry and starts its check.
    void setInfo(const Manual_Device_Info &entry);
    // Starts a check of the fields as they stand.
    void startCheck();

    bool isConnected() const { return m_connected; }
    bool isFinished() const { return m_finished; }
    // Connected and ticked: the device is to be added.
    bool isChecked() const;
    // The fields as they stand, with the codes the check found.
    Manual_Device_Info info() const;

signals:
    // The state shown changed.
    void btnState();

public slots:
    // "Stop" shows the stopped state at once and asks the thread to end; "Try again" checks again.
    void btnClicked();
    void setShowState(int state);
    void setDeviceType(int model, int protocol);
    virtual void setChnEnabled(int index) = 0;

protected:
    CCheckRow(const QStringList &drivers, QWidget *parent);

    // Places the selection, `leading` (the key fields), the common fields and the state widgets,
    // and connects the driver and the buttons.
    void layOut(const QList<QLineEdit *> &leading);
    virtual QString key() const = 0;
    virtual int port() const = 0;
    virtual void setKey(const QString &key, int port) = 0;
    // Fields besides the key field that the user may correct after a stop or a failure.
    virtual QList<QWidget *> correctableFields() const;
    virtual QString failureText() const = 0;
    // Whether the fields can be checked at all; a row that cannot shows the failed state.
    virtual bool isCheckable() const { return true; }
    void fixSingleChannel(bool fixed);

    QLineEdit *m_user = nullptr;
    QLineEdit *m_password = nullptr;
    QComboBox *m_driver = nullptr;
    QLineEdit *m_channels = nullptr;

private:
    // Not connected (any more): the connected flag and the tick go.
    void clearConnected();

    bool m_connected = false;
    bool m_finished = false;
    int m_model = 0;
    int m_protocol = 0;
    QPointer<CConnetThread> m_thread;
    // Raised by every check started; only the current one's reports are shown.
    quint64 m_generation = 0;
    QCheckBox *m_selection = nullptr;
    QLabel *m_status = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_againButton = nullptr;
    QPushButton *m_stopButton = nullptr;
};
