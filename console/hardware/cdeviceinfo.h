#pragma once
// The hardware summary page: one row per device of the server database (name, video channels,
// address, a link to the device's web page, connection port, driver). The main window fills it
// with showInfo, for every device or for the one it names, and rebuilds its tree on dataChange.
// A double-click on the link cell opens the device's web page; anywhere else in a row it opens
// the device's properties dialog, whose save attempts are passed on as dataChange.
//
// showInfo is virtual so that a test can put a recording page in this page's place.

#include <QIcon>
#include <QUrl>
#include <QWidget>

class QTableWidget;
class QTableWidgetItem;

class CDeviceInfo : public QWidget
{
    Q_OBJECT
public:
    enum Column {
        NameColumn, // user role: the device key
        ChannelsColumn,
        AddressColumn,
        WebLinkColumn, // user role: the link text "http://<address>[:<HTTP port>]"
        PortColumn,
        DriverColumn,
        ColumnCount
    };

    explicit CDeviceInfo(QWidget *parent = nullptr);
    ~CDeviceInfo() override;

    // Shows the device named `name` (the first of that name), or every device for an empty name,
    // in the order the database returns them.
    virtual void showInfo(const QString &name);

    // The page a link text may open: a plain "http://host[:port]" address. Anything else (user
    // information, a path, a query or a fragment, as an address text from a LAN answer may carry)
    // gives an empty URL.
    static QUrl webPageUrl(const QString &link);

public slots:
    void setHardware(QTableWidgetItem *item);

signals:
    // A properties dialog opened from this page tried to save; the main window rebuilds its tree.
    void dataChange();

private:
    void sizeColumns();
    void openWebPage(const QString &link);
    void openProperties(const QString &deviceKey);

    QTableWidget *m_table = nullptr;
    QIcon m_webIcon;
};
