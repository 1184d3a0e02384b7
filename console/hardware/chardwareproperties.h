#pragma once
// "Hardware Properties" of one stored device, opened from the hardware summary page: the
// device's name and which of its channels are enabled (first page), its address, ports, log-in
// and type (second page). "OK" writes the device and its channels through the configuration
// service (database, then a push to the recording server), reports a failure of either as
// "Device information modify failed!", emits dataChange once and closes; "Cancel" writes nothing.
//
// While the dialog is open it keeps the number of enabled channels in the whole system at 256 or
// fewer, whether a box is ticked with the mouse or the keyboard, and refuses a name that another
// device already has. Bad input (a port outside 1 to 65535, a user name or password over 63 bytes)
// is named in a box and never leaves the dialog. A P2P device (types 108, 110) shows its P2P id as
// address and keeps address and ports as loaded. A device that is no longer stored shows empty
// boxes and cannot be saved.

#include "dtrecords.h"

#include <QDialog>
#include <QString>

#include <vector>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QStackedLayout;
class QTableWidget;
class QTableWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;

class CHardwareProperties : public QDialog
{
    Q_OBJECT
public:
    enum ChannelColumn { EnableColumn, CameraColumn };

    CHardwareProperties(const QString &deviceKey, QWidget *parent = nullptr);
    ~CHardwareProperties() override;

    // Closing ends the name box's editing once more; by then the name is saved or given up.
    void done(int result) override;

signals:
    // Emitted once by every save attempt, after the configuration service has returned.
    void dataChange();

private slots:
    void ShowItem(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void changeDevInfo();
    void repDevInfo();
    void stateChanged(int state);
    void itemCheck(QTableWidgetItem *item);

private:
    QWidget *buildNamePage();
    QWidget *buildNetworkPage();
    void load();
    void showLoadedValues();
    bool isP2P() const;
    void restoreName();
    // The first problem with the typed values, or an empty text when they may be saved.
    QString inputProblem() const;
    std::vector<DT_CHANNEL_PARAM> editedChannels() const;

    const QString m_deviceKey;
    bool m_loaded = false;
    DT_DEVICE_PARAM m_device {};
    std::vector<DT_CHANNEL_PARAM> m_channels;
    QString m_loadedName;
    QString m_loadedHttpPort;
    QString m_loadedRtspPort;
    // Enabled channels of the whole system: the stored count, moved by the user's ticks.
    int m_enabledCount = 0;
    // The state each channel row's box had when last seen, and whether the dialog itself is
    // changing a box (loading, or taking back a tick over the limit).
    std::vector<bool> m_checked;
    bool m_settingChecks = false;
    bool m_checkingName = false;
    bool m_closing = false;

    QTreeWidget *m_tree = nullptr;
    QStackedLayout *m_pages = nullptr;
    QLineEdit *m_nameBox = nullptr;
    QTableWidget *m_channelTable = nullptr;
    QGroupBox *m_networkGroup = nullptr;
    QLineEdit *m_addressBox = nullptr;
    QLineEdit *m_httpPortBox = nullptr;
    QLineEdit *m_rtspPortBox = nullptr;
    QCheckBox *m_defaultHttpBox = nullptr;
    QCheckBox *m_defaultRtspBox = nullptr;
    QLineEdit *m_userBox = nullptr;
    QLineEdit *m_passwordBox = nullptr;
    QLineEdit *m_hardwareTypeBox = nullptr;
    QLineEdit *m_serialBox = nullptr;
    QPushButton *m_okButton = nullptr;
};
