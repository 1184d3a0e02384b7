// The LAN scan page against simulated devices, the console's own SDK start and the data layer on
// SQLite: scans per protocol, one row per address, stored addresses hidden, the range and port
// filter, the channel-limit question, "Stop Scan", "Scan again" and the page's teardown.

#include "hardware/cautoadddevice.h"

#include "dtshared.h"
#include "dttextfield.h"
#include "hardware/cautotablemodel.h"
#include "hardware/cdevicetable.h"
#include "hardwaretestcase.h"
#include "simdevices.h"
#include "testmain.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Devices after the recording server (index 0): own-protocol cameras on 127.0.0.2 to 127.0.0.8,
// an ONVIF camera on 127.0.0.9, a camera speaking both protocols on 127.0.0.10 and, searched only
// by the test about it, a camera on 127.0.0.11 whose answer names an address outside every local
// subnet.
constexpr int OwnCameras = 7;
constexpr int OnvifCamera = OwnCameras + 1;
constexpr int BothCamera = OnvifCamera + 1;
constexpr int ClaimingCamera = BothCamera + 1;
const QString BothAddress = QStringLiteral("127.0.0.10");
const QString ClaimedAddress = QStringLiteral("239.255.0.10");

QList<DevSimDevice> devices()
{
    QList<DevSimDevice> list;
    for (int i = 0; i < OwnCameras; ++i)
        list.append(TestSupport::simulatedCamera(
            QByteArray("127.0.0.").append(QByteArray::number(2 + i)).constData()));
    DevSimDevice onvif = TestSupport::simulatedCamera("127.0.0.9");
    onvif.vendor = DT_VENDOR_ONVIF;
    list.append(onvif);
    DevSimDevice both = TestSupport::simulatedCamera("127.0.0.10");
    both.alsoVendor = DT_VENDOR_ONVIF;
    list.append(both);
    DevSimDevice claiming = TestSupport::simulatedCamera("127.0.0.11");
    claiming.claimedAddress = ClaimedAddress;
    list.append(claiming);
    return list;
}

// The network layer's times, read when the SDK starts: connect 1 s, answer 1 s, a search window of
// 1.5 s, so that a stopped scan and a teardown show against them.
constexpr int SearchWindowMs = 1500;
constexpr int AnswerMs = 1000;
QList<DevSimDevice> devicesWithWaitTimes()
{
    qputenv("MARISK_WAIT_TIMES", "1000,1000,1500");
    return devices();
}

using Ranges = QList<CAutoAddDevice::ScanRange>;

// A found device as the configuration service hands it on.
DT_DEVICE_PARAM foundDevice(const QString &address, int port, int protocol = DT_VENDOR_OWN)
{
    DT_DEVICE_PARAM device {};
    DtText::set(device.guid, address + QLatin1Char(':') + QString::number(protocol));
    DtText::set(device.ownerGuid, QStringLiteral(DT_OWNER_SERVER_GUID));
    device.vendor = protocol;
    device.deviceType = DT_DEVTYPE_IPC;
    DtText::set(device.address, address);
    device.port = port;
    device.httpPort = port;
    device.channelCount = 1;
    return device;
}

DT_DEVICE_NET_PARAM netOf(const DT_DEVICE_PARAM &device)
{
    DT_DEVICE_NET_PARAM net {};
    net.vendor = device.vendor;
    net.deviceType = device.deviceType;
    DtText::setBytes(net.ip, DtText::bytes(device.address));
    net.httpPort = device.httpPort;
    net.channelCount = device.channelCount;
    return net;
}

void report(CAutoAddDevice &page, const DT_DEVICE_PARAM &device)
{
    page.deviceSearch(device, netOf(device));
}

QStringList rowAddresses(const CDeviceTable *table)
{
    QStringList addresses;
    for (int row = 0; row < table->rowCount(); ++row)
        addresses << DtText::get(table->rowDevice(row).address);
    addresses.sort();
    return addresses;
}

template<typename Widget>
Widget *withText(QWidget *page, const QString &text)
{
    for (Widget *widget : page->findChildren<Widget *>()) {
        if (widget->text().contains(text))
            return widget;
    }
    return nullptr;
}

QString titleOf(QWidget *page)
{
    for (QLabel *label : page->findChildren<QLabel *>()) {
        if (label->text().contains(QLatin1String("Scan completed"))
            || label->text().contains(QLatin1String("Scanning for hardware devices...")))
            return label->text().contains(QLatin1String("Scan completed"))
                ? QStringLiteral("Scan completed")
                : QStringLiteral("Scanning for hardware devices...");
    }
    return QString();
}

} // namespace

class TestAutoAddDevice : public HardwareTestCase
{
    Q_OBJECT
public:
    TestAutoAddDevice()
        : HardwareTestCase(devicesWithWaitTimes(), { QStringLiteral("s3cret") })
    {
    }

private:
    // Searches go to the simulated devices' addresses only.
    void searchTheSimulator()
    {
        QStringList targets;
        for (int i = 0; i < BothCamera; ++i)
            targets << QStringLiteral("127.0.0.%1").arg(2 + i);
        qputenv("MARISK_SEARCH_TARGETS", targets.join(QLatin1Char(',')).toLatin1());
        qputenv("MARISK_SEARCH_PORT", QByteArray::number(fx().sim().searchPort()));
    }
    static bool completed(QWidget *page)
    {
        return titleOf(page) == QLatin1String("Scan completed");
    }

private slots:
    // ---- reports handed to the page ----

    void rangeAndPortFilter_data()
    {
        QTest::addColumn<Ranges>("ranges");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("listed");
        const auto range = [](const char *from, const char *to, const char *ports) {
            return Ranges { { QString::fromLatin1(from), QString::fromLatin1(to),
                QString::fromLatin1(ports) } };
        };
        const Ranges wide = range("127.0.1.1", "127.0.1.254", "80,8080-8090,81");
        QTest::newRow("no ranges: any address") << Ranges() << "127.0.5.5" << 1234 << true;
        QTest::newRow("From above To: swapped")
            << range("127.0.1.200", "127.0.1.100", "80") << "127.0.1.150" << 80 << true;
        QTest::newRow("below the range")
            << range("127.0.1.100", "127.0.1.200", "80") << "127.0.1.99" << 80 << false;
        QTest::newRow("bounds included")
            << range("127.0.1.100", "127.0.1.200", "80") << "127.0.1.200" << 80 << true;
        QTest::newRow("list: 80") << wide << "127.0.1.10" << 80 << true;
        QTest::newRow("list: 81") << wide << "127.0.1.10" << 81 << true;
        QTest::newRow("list: 8080") << wide << "127.0.1.10" << 8080 << true;
        QTest::newRow("list: 8090") << wide << "127.0.1.10" << 8090 << true;
        QTest::newRow("list: 8091") << wide << "127.0.1.10" << 8091 << false;
        QTest::newRow("list: 82") << wide << "127.0.1.10" << 82 << false;
        QTest::newRow("range written backwards")
            << range("127.0.1.1", "127.0.1.9", "8090-8080") << "127.0.1.5" << 8085 << true;
        QTest::newRow("-80 is no range")
            << range("127.0.1.1", "127.0.1.9", "-80") << "127.0.1.5" << 80 << false;
        QTest::newRow("abc reads as port 0: 80")
            << range("127.0.1.1", "127.0.1.9", "abc") << "127.0.1.5" << 80 << false;
        QTest::newRow("abc reads as port 0: 0")
            << range("127.0.1.1", "127.0.1.9", "abc") << "127.0.1.5" << 0 << true;
        QTest::newRow("second range accepts")
            << (range("127.0.1.1", "127.0.1.9", "80") + range("127.0.2.1", "127.0.2.9", "554"))
            << "127.0.2.3" << 554 << true;
        QTest::newRow("address claimed outside every range")
            << range("127.0.1.1", "127.0.1.9", "80") << "239.255.0.10" << 80 << false;
        QTest::newRow("no IPv4 address")
            << range("127.0.1.1", "127.0.1.9", "80") << "<img src=/dev/zero>" << 80 << false;
    }
    void rangeAndPortFilter()
    {
        QFETCH(Ranges, ranges);
        QFETCH(QString, address);
        QFETCH(int, port);
        QFETCH(bool, listed);
        CAutoAddDevice page;
        page.setScanRanges(ranges);
        report(page, foundDevice(address, port));
        QCOMPARE(page.table()->rowCount(), listed ? 1 : 0);
        QCOMPARE(CAutoAddDevice::passesRanges(ranges, address, port), listed);
    }

    // One row per address: an own-protocol report wins over an ONVIF one whichever comes first;
    // an address stored for this server never shows, whatever the port. The same among many rows
    // (more than the table lays out in one block) and after a sort has moved the listed row.
    void oneRowPerAddress_data()
    {
        QTest::addColumn<QList<int>>("protocols");
        QTest::addColumn<int>("protocol");
        QTest::addColumn<int>("others"); // rows listed before, at addresses after the device's
        QTest::addColumn<bool>("sorted"); // by address, between the reports

        const QList<int> onvifOwn { DT_VENDOR_ONVIF, DT_VENDOR_OWN };
        const QList<int> ownOnvif { DT_VENDOR_OWN, DT_VENDOR_ONVIF };
        const QList<int> onvifTwice { DT_VENDOR_ONVIF, DT_VENDOR_ONVIF };
        const QList<int> ownTwice { DT_VENDOR_OWN, DT_VENDOR_OWN };
        QTest::newRow("ONVIF, then own") << onvifOwn << int(DT_VENDOR_OWN) << 0 << false;
        QTest::newRow("own, then ONVIF") << ownOnvif << int(DT_VENDOR_OWN) << 0 << false;
        QTest::newRow("ONVIF twice") << onvifTwice << int(DT_VENDOR_ONVIF) << 0 << false;
        QTest::newRow("own twice") << ownTwice << int(DT_VENDOR_OWN) << 0 << false;
        QTest::newRow("ONVIF, then own, among 70") << onvifOwn << int(DT_VENDOR_OWN) << 70 << false;
        QTest::newRow("ONVIF twice, among 70") << onvifTwice << int(DT_VENDOR_ONVIF) << 70 << false;
        QTest::newRow("ONVIF, sorted, then own") << onvifOwn << int(DT_VENDOR_OWN) << 70 << true;
        QTest::newRow("own, sorted, then ONVIF") << ownOnvif << int(DT_VENDOR_OWN) << 70 << true;
    }
    void oneRowPerAddress()
    {
        QFETCH(QList<int>, protocols);
        QFETCH(int, protocol);
        QFETCH(int, others);
        QFETCH(bool, sorted);
        const QString address = QStringLiteral("127.0.1.5");
        CAutoAddDevice page;
        // Reported in falling order: the device's row comes first, a sort by address puts it
        // last.
        for (int i = others; i > 0; --i)
            report(page, foundDevice(QStringLiteral("127.0.2.%1").arg(i), 80, DT_VENDOR_ONVIF));
        report(page, foundDevice(address, 80, protocols[0]));
        if (sorted) {
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2),
                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(
                page.table()->findChild<QLabel *>(QStringLiteral("dtIP")), &press);
            QCOMPARE(DtText::get(page.table()->rowDevice(0).address), address);
        }
        for (int i = 1; i < protocols.size(); ++i)
            report(page, foundDevice(address, 80 + i, protocols[i]));

        CDeviceTable *table = page.table();
        QCOMPARE(table->rowCount(), others + 1);
        QCOMPARE(rowAddresses(table).count(address), 1);
        const DT_DEVICE_PARAM row = table->rowDevice(table->rowOfAddress(address));
        QCOMPARE(DtText::get(row.address), address);
        QCOMPARE(row.vendor, protocol);
        // The row holds the winning report's records, not a mix.
        const int winner = int(protocols.indexOf(protocol));
        QCOMPARE(row.port, 80 + winner);
        // Every other row is untouched.
        for (int i = 0; i < table->rowCount(); ++i) {
            if (DtText::get(table->rowDevice(i).address) != address)
                QCOMPARE(table->rowDevice(i).vendor, int(DT_VENDOR_ONVIF));
        }
    }

    void storedAddressNeverShows()
    {
        storeDevice(QStringLiteral("Stored"), 1, -1, QStringLiteral("127.0.1.7"));
        CAutoAddDevice page;
        report(page, foundDevice(QStringLiteral("127.0.1.7"), 8000));
        report(page, foundDevice(QStringLiteral("127.0.1.7"), 80, DT_VENDOR_ONVIF));
        report(page, foundDevice(QStringLiteral("127.0.1.8"), 80));
        QCOMPARE(rowAddresses(page.table()), QStringList { QStringLiteral("127.0.1.8") });
    }

    // Progress follows the rows up to 90 while the scan runs; the searches' ends give 100 and the
    // completed texts.
    void progressAndCompletion()
    {
        searchTheSimulator();
        CAutoAddDevice page;
        page.setScanProtocols(QStringLiteral("Private,onvif"), 0);
        QSignalSpy finished(&page, &CAutoAddDevice::searchFinish);
        page.beginSearch();
        auto *progress = page.findChild<QProgressBar *>();
        QCOMPARE(progress->value(), 5);
        // Reports handed in before the simulator's answers are delivered.
        for (int i = 0; i < 95; ++i)
            report(page, foundDevice(QStringLiteral("127.0.3.%1").arg(i + 1), 80));
        QCOMPARE(page.table()->rowCount(), 95);
        QCOMPARE(progress->value(), 90);
        QVERIFY(withText<QLabel>(&page, QStringLiteral("95 device(s) found.")));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(titleOf(&page), QStringLiteral("Scanning for hardware devices..."));
        QTRY_VERIFY_WITH_TIMEOUT(completed(&page), 10000);
        QCOMPARE(progress->value(), 100);
        QCOMPARE(page.table()->rowCount(), 95 + OwnCameras + 2);
        QVERIFY(withText<QLabel>(
            &page, QStringLiteral("%1 device(s) found.").arg(95 + OwnCameras + 2)));
        QVERIFY(withText<QLabel>(&page,
            QStringLiteral("You need to provide a user name and password for one or more of the "
                           "cameras found")));
        QCOMPARE(finished.size(), 2);
    }

    // ---- real scans against the simulator ----

    void scanPerProtocol_data()
    {
        QTest::addColumn<QString>("protocols");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<int>("bothProtocol"); // the protocol of the both-protocol camera's row
        QStringList own;
        for (int i = 0; i < OwnCameras; ++i)
            own << QStringLiteral("127.0.0.%1").arg(2 + i);
        own << BothAddress;
        QTest::newRow("Private") << "Private" << own << int(DT_VENDOR_OWN);
        QTest::newRow("onvif") << "onvif"
                               << QStringList { BothAddress, QStringLiteral("127.0.0.9") }
                               << int(DT_VENDOR_ONVIF);
        QTest::newRow("both") << "Private,onvif"
                              << (own + QStringList { QStringLiteral("127.0.0.9") })
                              << int(DT_VENDOR_OWN);
        QTest::newRow("onvif, then Private")
            << "onvif,Private" << (own + QStringList { QStringLiteral("127.0.0.9") })
            << int(DT_VENDOR_OWN);
        QTest::newRow("neither") << "" << QStringList() << 0;
    }
    void scanPerProtocol()
    {
        QFETCH(QString, protocols);
        QFETCH(QStringList, found);
        QFETCH(int, bothProtocol);
        found.sort();
        searchTheSimulator();
        CAutoAddDevice page;
        page.setScanProtocols(protocols, 0);
        QSignalSpy finished(&page, &CAutoAddDevice::searchFinish);
        page.beginSearch();
        QTRY_VERIFY_WITH_TIMEOUT(completed(&page), 10000);
        QCOMPARE(rowAddresses(page.table()), found);
        for (int row = 0; row < page.table()->rowCount(); ++row) {
            const DT_DEVICE_PARAM device = page.table()->rowDevice(row);
            if (DtText::get(device.address) == BothAddress)
                QCOMPARE(device.vendor, bothProtocol);
        }
        QCOMPARE(finished.size(), 2);
        QCOMPARE(finished.first(), (QVariantList { false, false }));
        QCOMPARE(finished.last(), (QVariantList { true, false }));
        QCOMPARE(page.findChild<QProgressBar *>()->value(), 100);
        QVERIFY(withText<QLabel>(&page, QStringLiteral("%1 device(s) found.").arg(found.size())));
        QVERIFY(withText<QPushButton>(&page, QStringLiteral("Scan again"))->isVisibleTo(&page));
        QVERIFY(!withText<QPushButton>(&page, QStringLiteral("Stop Scan"))->isVisibleTo(&page));
        // Every search opened was closed once.
        const int opened = int(protocols.split(QLatin1Char(','), Qt::SkipEmptyParts).size());
        QCOMPARE(fx().log().count(QStringLiteral("DtSdkOpenSearchDevice: ")), opened);
        QCOMPARE(fx().log().count(QStringLiteral("DtSdkCloseSearchDevice")), opened);
    }

    // With no range typed, a device whose answer names an address outside every local subnet is
    // listed but gets no pair: it asks for credentials at once, and "Go" says the connection
    // failed, as nothing listens at the named address (the credentials are not to blame).
    void claimedForeignAddressGetsNoPair()
    {
        qputenv("MARISK_SEARCH_TARGETS", "127.0.0.11");
        qputenv("MARISK_SEARCH_PORT", QByteArray::number(fx().sim().searchPort()));
        writeDefaultPairs({ { QStringLiteral("admin"), QStringLiteral("s3cret") } });
        CAutoAddDevice page;
        page.setScanProtocols(QStringLiteral("Private"), 0);
        page.beginSearch();
        QTRY_VERIFY_WITH_TIMEOUT(completed(&page), 10000);
        QCOMPARE(rowAddresses(page.table()), QStringList { ClaimedAddress });
        auto *row = page.table()->findChild<CAutoTableModel *>();
        auto *go = row->findChild<QPushButton *>(QStringLiteral("btnCheck"));
        QVERIFY(go->isEnabled() && !go->isHidden());
        QVERIFY(!row->isChecked());
        // Not even a connect: the address may be anybody's.
        QTest::qWait(200);
        QCOMPARE(fx().log().count(QStringLiteral("===========ConnectDevice==========>")), 0);

        row->findChild<QLineEdit *>(QStringLiteral("edtUsername"))
            ->setText(QStringLiteral("admin"));
        row->findChild<QLineEdit *>(QStringLiteral("edtPassword"))
            ->setText(QStringLiteral("s3cret"));
        go->click();
        QTRY_VERIFY_WITH_TIMEOUT(go->isEnabled(), 20000);
        QVERIFY(withText<QLabel>(row, QStringLiteral("Connecting device failed")));
        QVERIFY(!row->isChecked());
        QCOMPARE(fx().sim().loginAttempts(ClaimingCamera), 0);
        QCOMPARE(fx().sim().linksOpened(ClaimingCamera), 0);
    }

    // Searches that cannot start count as ended: the scan completes at once with nothing found.
    void searchesThatCannotStart()
    {
        qputenv("MARISK_SEARCH_TARGETS", "no address");
        CAutoAddDevice page;
        page.setScanProtocols(QStringLiteral("onvif,Private"), 0);
        QSignalSpy finished(&page, &CAutoAddDevice::searchFinish);
        page.beginSearch();
        QVERIFY(completed(&page));
        QCOMPARE(finished.size(), 2);
        QCOMPARE(finished.last(), (QVariantList { true, false }));
        QVERIFY(withText<QLabel>(&page, QStringLiteral("0 device(s) found.")));
        QCOMPARE(fx().log().count(QStringLiteral("DtSdkCloseSearchDevice")), 0);
    }

    // "Stop Scan" completes the scan well before the search window ends: the stopped searches
    // report their ends.
    void stopScanCompletes()
    {
        searchTheSimulator();
        CAutoAddDevice page;
        page.setScanProtocols(QStringLiteral("Private,onvif"), 0);
        QElapsedTimer timer;
        timer.start();
        page.beginSearch();
        QVERIFY(!completed(&page));
        withText<QPushButton>(&page, QStringLiteral("Stop Scan"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(completed(&page), 3000);
        QVERIFY2(timer.elapsed() < SearchWindowMs * 3 / 4, QByteArray::number(timer.elapsed()));
        QCOMPARE(fx().log().count(QStringLiteral("DtSdkCloseSearchDevice")), 2);
    }

    // "Scan again" empties the table, resets labels and counts, and opens new searches.
    void scanAgain()
    {
        searchTheSimulator();
        CAutoAddDevice page;
        page.setScanProtocols(QStringLiteral("Private,onvif"), 0);
        page.beginSearch();
        QTRY_VERIFY_WITH_TIMEOUT(completed(&page), 10000);
        QCOMPARE(page.table()->rowCount(), OwnCameras + 2);
        QSignalSpy finished(&page, &CAutoAddDevice::searchFinish);
        withText<QPushButton>(&page, QStringLiteral("Scan again"))->click();
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first(), (QVariantList { false, false }));
        QCOMPARE(page.table()->rowCount(), 0);
        QCOMPARE(titleOf(&page), QStringLiteral("Scanning for hardware devices..."));
        QVERIFY(withText<QLabel>(&page, QStringLiteral("This may take several minutes.")));
        QVERIFY(withText<QLabel>(&page, QStringLiteral("0 device(s) found.")));
        QVERIFY(withText<QLabel>(
            &page, QStringLiteral("0 of 0 device(s) will be added to your system.")));
        QVERIFY(withText<QPushButton>(&page, QStringLiteral("Stop Scan"))->isVisibleTo(&page));
        QCOMPARE(fx().log().count(QStringLiteral("DtSdkOpenSearchDevice: ")), 4);
        QTRY_VERIFY_WITH_TIMEOUT(completed(&page), 10000);
        QCOMPARE(page.table()->rowCount(), OwnCameras + 2);
    }

    // A scan begun while another runs: what the earlier scan had queued (its results and the
    // end reports of its closed searches) does not count for the new one.
    void newScanDropsTheEarlierScansReports()
    {
        searchTheSimulator();
        CAutoAddDevice page;
        page.setScanProtocols(QStringLiteral("Private"), 0);
        int rowsAtCompletion = -1;
        connect(&page, &CAutoAddDevice::searchFinish, this, [&](bool enable, bool) {
            if (enable)
                rowsAtCompletion = page.table()->rowCount();
        });
        page.beginSearch();
        const DT_DEVICE_PARAM stale = foundDevice(QStringLiteral("127.0.5.5"), 80);
        QMetaObject::invokeMethod(
            &page, [&page, stale] { report(page, stale); }, Qt::QueuedConnection);
        page.beginSearch();
        QTRY_VERIFY_WITH_TIMEOUT(completed(&page), 10000);
        QCOMPARE(rowsAtCompletion, OwnCameras + 1);
        QVERIFY(!rowAddresses(page.table()).contains(QStringLiteral("127.0.5.5")));
    }

    // The ticked devices against the channel limit: 250 stored channels and 7 ticked rows ask;
    // 6 pass without a box. Rows are ticked by their checks of the default credentials.
    void channelLimit_data()
    {
        QTest::addColumn<int>("ticked");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("goesOn");
        QTest::newRow("7 ticked, Cancel") << 7 << "Cancel" << false;
        QTest::newRow("7 ticked, Escape") << 7 << "Escape" << false;
        QTest::newRow("7 ticked, Add") << 7 << "Add" << true;
        QTest::newRow("6 ticked") << 6 << "" << true;
    }
    void channelLimit()
    {
        QFETCH(int, ticked);
        QFETCH(QString, answer);
        QFETCH(bool, goesOn);
        storeDevice(QStringLiteral("Big"), 250);
        writeDefaultPairs({ { QStringLiteral("admin"), QStringLiteral("s3cret") } });
        CAutoAddDevice page;
        for (int i = 1; i <= ticked; ++i) {
            const DT_DEVICE_NET_PARAM net = fx().sim().netParam(i);
            DT_DEVICE_PARAM device = foundDevice(DtText::get(net.ip), net.httpPort);
            page.deviceSearch(device, net);
        }
        QTRY_VERIFY_WITH_TIMEOUT(withText<QLabel>(&page,
                                     QStringLiteral("%1 of %1 device(s) will be added to your "
                                                    "system.")
                                         .arg(ticked)),
            10000);
        QString caption;
        QString text;
        if (answer == QLatin1String("Escape")) {
            responder().handleWith([&](QWidget *box) {
                caption = box->windowTitle();
                QTest::keyClick(box, Qt::Key_Escape);
            });
        } else if (!answer.isEmpty()) {
            responder().handleWith([&, answer](QWidget *box) {
                caption = box->windowTitle();
                QCOMPARE(buttonNamed(box, QStringLiteral("Add")),
                    qobject_cast<QMessageBox *>(box)->defaultButton());
                buttonNamed(box, answer)->click();
            });
        }
        QCOMPARE(page.checkChannelLimit(), goesOn);
        QCOMPARE(responder().seen().size(), answer.isEmpty() ? 0 : 1);
        if (!answer.isEmpty()) {
            QCOMPARE(caption, QStringLiteral("Quillmar"));
            QCOMPARE(responder().seen().first().text,
                QStringLiteral("Has exceeded the maximum number of channels, more than after the "
                               "devices and channels will not be added, click Cancel to reselect "
                               "the device to be added."));
        }
    }

    // Leaving the page during a scan, with checks held up by a slow device, returns within the
    // one SDK call under way and closes every open search once.
    void teardownDuringScan()
    {
        searchTheSimulator();
        writeDefaultPairs({ { QStringLiteral("admin"), QStringLiteral("wrong") },
            { QStringLiteral("admin"), QStringLiteral("s3cret") } });
        for (int i = 1; i <= BothCamera; ++i)
            fx().sim().setAnswerDelay(i, 3000);
        QElapsedTimer timer;
        {
            CAutoAddDevice page;
            page.setScanProtocols(QStringLiteral("Private"), 0);
            page.beginSearch();
            QTRY_COMPARE_WITH_TIMEOUT(page.table()->rowCount(), OwnCameras + 1, 10000);
            QTest::qWait(200); // the checks are waiting for the slow answers
            timer.start();
        }
        QVERIFY2(timer.elapsed() < AnswerMs + 800, QByteArray::number(timer.elapsed()));
        QCOMPARE(fx().log().count(QStringLiteral("DtSdkCloseSearchDevice")), 1);
    }
};

ORVANE_TEST_MAIN(TestAutoAddDevice)
#include "tst_cautoadddevice.moc"
