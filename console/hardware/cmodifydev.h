#pragma once
// "Modify Device Configuration Information": the network settings of a device a LAN scan found,
// changed on the device itself before it is added. "Modify" checks the boxes whose values go out
// (every address four numbers of 0 to 255, a mask of contiguous bits, ports from 1 to 65535, user
// name and password of at most 63 bytes); a refused value is named in a box and nothing is sent.
// Then it makes one short connection to the address and HTTP port the scan reported (connect,
// log in with the typed user name and password as UTF-8, set the network record, log out,
// disconnect) and closes. A failed connection or log-in leaves the dialog open for another try.
// An ONVIF device (code 14) shows and changes only the address and the mask.
//
// The connection runs on a thread of its own (CDeviceCall): while it does, the dialog shows a short
// busy text and takes no input, and keeps painting however long a silent device keeps it waiting.
// Its answer comes as before, once the connection has ended. Closing the dialog meanwhile drops
// the answer; the connection ends before its next step and closes what it opened. Its debug
// lines carry the name of each call and a number, never the password.

#include "dtrecords.h"

#include <QDialog>
#include <QPointer>
#include <QString>

class CDeviceCall;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CModifyDev : public QDialog
{
    Q_OBJECT
public:
    CModifyDev(DT_DEVICE_NET_PARAM record, QWidget *parent = nullptr);
    ~CModifyDev() override;

private slots:
    void modifyDev();

private:
    bool isOnvif() const;
    // The first problem with the values that would go out, or an empty text.
    QString inputProblem() const;
    // The loaded record with the typed values in place of the ones the device may change.
    DT_DEVICE_NET_PARAM recordToSend() const;
    void warn(const QString &text);
    // What the connection gave: a negative connect or log-in ends it early.
    struct Outcome
    {
        int handle = -1;
        int login = -1;
        int set = -1;
    };
    void modifyDone(const Outcome &outcome);
    void setBusy(bool busy);
    // The dialog closed while its connection runs: the answer is dropped.
    void abandonModify();

    const DT_DEVICE_NET_PARAM m_record;
    QLineEdit *m_nameBox = nullptr;
    QLineEdit *m_ipBox = nullptr;
    QLineEdit *m_maskBox = nullptr;
    QLineEdit *m_gatewayBox = nullptr;
    QLineEdit *m_dnsBox = nullptr;
    QLineEdit *m_httpPortBox = nullptr;
    QLineEdit *m_rtspPortBox = nullptr;
    QCheckBox *m_dhcpBox = nullptr;
    QLineEdit *m_userBox = nullptr;
    QLineEdit *m_passwordBox = nullptr;
    QPushButton *m_modifyButton = nullptr;
    QLabel *m_busyLabel = nullptr;
    QPointer<CDeviceCall> m_call;
    // The gateway and DNS boxes as they read right after loading: left so, they are accepted
    // and their loaded values go out.
    QString m_shownGateway;
    QString m_shownDns;
};
