// The hardware summary page over the data layer: the rows it lists, the links it builds and what a
// double-click opens, alone and inside the real main window.

#include "hardware/cdeviceinfo.h"

#include "core/currentuser.h"
#include "core/tarvexglobals.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "hardware/chardwareproperties.h"
#include "hardwaretestcase.h"
#include "testmain.h"
#include "window/management.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

// Stands in for the browser: every http URL the desktop services are asked to open.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // Handlers are registered per scheme for the whole process, and the slot is found by its name
    // in the string, so renaming openUrl would break the recorder without a compile error.
    UrlRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "openUrl"); }
    ~UrlRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); }
    QList<QUrl> opened;

public slots:
    void openUrl(const QUrl &url) { opened.append(url); }
};

// Returns the first table found below the page; the callers use the result unchecked, so the page
// must own one.
QTableWidget *tableOf(QWidget *page)
{
    return page->findChild<QTableWidget *>();
}

// Texts come back in row order. Each row needs an item in the column, since the pointer is used
// without a null check.
QStringList column(QTableWidget *table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts << table->item(row, column)->text();
    return texts;
}

// The events a double-click delivers: press, release, double-click, release.
// The page on screen with every device, as the hardware node shows it.
bool shown(CDeviceInfo &page)
{
    // The window must be exposed before doubleClick can rely on cell positions. The empty name
    // passed to showInfo lists all devices instead of filtering by one.
    page.show();
    if (!QTest::qWaitForWindowExposed(&page))
        return false;
    page.showInfo(QString());
    return true;
}

// Builds the mouse events by hand and sends them to the viewport, which is where an item view
// takes its mouse input. sendEvent is synchronous, so whatever the page does in answer to the
// double-click runs inside this call.
void doubleClick(QTableWidget *table, int row, int column)
{
    QTableWidgetItem *item = table->item(row, column);
    // Scrolling comes first because visualItemRect gives the cell's position in the current view;
    // a cell scrolled out would yield a point outside the viewport.
    table->scrollToItem(item);
    QWidget *viewport = table->viewport();
    const QPointF at = table->visualItemRect(item).center();
    const QPointF global = viewport->mapToGlobal(at);
    const QEvent::Type sequence[] = { QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
        QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease };
    for (QEvent::Type type : sequence) {
        // A release still names the left button as its cause, but the set of buttons held is
        // already empty by then, as with a real mouse.
        const bool down = type != QEvent::MouseButtonRelease;
        QMouseEvent event(type, at, global, Qt::LeftButton,
            down ? Qt::MouseButtons(Qt::LeftButton) : Qt::MouseButtons(), Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
}

} // namespace

// Qt Test runs each private slot as a test and takes the rows for it from the slot of the same
// name ending in _data. storeAt is a plain private method, so it is not run as a test.
class TestDeviceInfo : public HardwareTestCase
{
    Q_OBJECT
public:
    TestDeviceInfo()
        : HardwareTestCase({}, { QStringLiteral("device-secret-1") })
    {
    }

private:
    // A device stored with its own address and ports.
    DT_DEVICE_PARAM storeAt(const QString &name, const QString &address, int port, int httpPort)
    {
        DT_DEVICE_PARAM device = deviceRecord(name, address, port, 2);
        device.httpPort = httpPort;
        // A negative result means the store failed. The helper returns a value, so QVERIFY, which
        // leaves with a bare return, cannot be used here; qFatal ends the run instead.
        if (fx().db()->SetDeviceParam(DT_REQ_DEVICE_ADD, &device, 1, nullptr, 0) < 0)
            qFatal("cannot store %s", qPrintable(name));
        return device;
    }

private slots:
    void listsEveryDeviceInStoredOrder_data() { addEngineRows(); }
    void listsEveryDeviceInStoredOrder()
    {
        // The names go in as Yard, Atrium, Mall, which is not alphabetical, so a page that sorted
        // by name would fail the comparison below.
        DT_DEVICE_PARAM onvif = storeDevice(QStringLiteral("Yard"), 1);
        onvif.vendor = DT_VENDOR_ONVIF;
        QVERIFY(fx().db()->SetDeviceParam(DT_REQ_DEVICE_MODIFY, &onvif, 1, nullptr, 0) >= 0);
        storeDevice(QStringLiteral("Atrium"), 4, -1, QStringLiteral("10.0.0.6"));
        storeDevice(QStringLiteral("Mall"), 16, -1, QStringLiteral("cam.example"));

        CDeviceInfo page;
        // The second round calls showInfo on a page that is already filled. The rows must be
        // replaced: appending them would give 6 instead of 3.
        for (int round = 0; round < 2; ++round) {
            page.showInfo(QString());
            QTableWidget *table = tableOf(&page);
            QCOMPARE(table->rowCount(), 3);
            QCOMPARE(
                column(table, CDeviceInfo::NameColumn), (QStringList { "Yard", "Atrium", "Mall" }));
            QCOMPARE(column(table, CDeviceInfo::ChannelsColumn), (QStringList { "1", "4", "16" }));
            QCOMPARE(column(table, CDeviceInfo::AddressColumn),
                (QStringList { "10.0.0.5", "10.0.0.6", "cam.example" }));
            QCOMPARE(column(table, CDeviceInfo::DriverColumn),
                (QStringList { "ONVIF", "Daltrex", "Daltrex" }));
            // The name cell carries the device's guid as user data, which tells devices apart even
            // where two share a name.
            QCOMPARE(table->item(0, CDeviceInfo::NameColumn)->data(Qt::UserRole).toString(),
                DtText::get(onvif.guid));
            for (int row = 0; row < table->rowCount(); ++row) {
                // The flags must be exactly ItemIsEnabled: a cell that was also editable could
                // start an in-place edit on a double-click, and one that was selectable fails as
                // well.
                for (int c = 0; c < CDeviceInfo::ColumnCount; ++c)
                    QCOMPARE(table->item(row, c)->flags(), Qt::ItemFlags(Qt::ItemIsEnabled));
                QVERIFY(!table->item(row, CDeviceInfo::WebLinkColumn)->icon().isNull());
            }
        }
    }

    void aNameShowsTheFirstDeviceOfThatName()
    {
        storeAt(QStringLiteral("Gate"), QStringLiteral("10.0.0.7"), 8000, 80);
        storeAt(QStringLiteral("Gate"), QStringLiteral("10.0.0.8"), 8000, 80);
        storeAt(QStringLiteral("Hall"), QStringLiteral("10.0.0.9"), 8000, 80);
        CDeviceInfo page;
        page.showInfo(QStringLiteral("Gate"));
        QCOMPARE(column(tableOf(&page), CDeviceInfo::AddressColumn), QStringList { "10.0.0.7" });
        page.showInfo(QStringLiteral("Hall"));
        QCOMPARE(column(tableOf(&page), CDeviceInfo::AddressColumn), QStringList { "10.0.0.9" });
        // An unknown name must empty the table; the row for Hall from the call before may not stay
        // behind.
        page.showInfo(QStringLiteral("Nowhere"));
        QCOMPARE(tableOf(&page)->rowCount(), 0);
    }

    void linkUsesTheHttpPortAndPortColumnTheConnectionPort_data()
    {
        QTest::addColumn<int>("httpPort");
        QTest::addColumn<QString>("link");
        // Port 0 means none is set, so the link ends after the host. With 81 the link gets ":81",
        // while the port column shows 8000 in both cases.
        QTest::newRow("no web port") << 0 << "http://10.0.0.5";
        QTest::newRow("web port 81") << 81 << "http://10.0.0.5:81";
    }
    void linkUsesTheHttpPortAndPortColumnTheConnectionPort()
    {
        QFETCH(int, httpPort);
        QFETCH(QString, link);
        storeAt(QStringLiteral("Gate"), QStringLiteral("10.0.0.5"), 8000, httpPort);
        CDeviceInfo page;
        page.showInfo(QString());
        QTableWidget *table = tableOf(&page);
        // The link is kept as user data and the cell's text stays empty, so the user sees just the
        // icon.
        QCOMPARE(table->item(0, CDeviceInfo::WebLinkColumn)->data(Qt::UserRole).toString(), link);
        QCOMPARE(table->item(0, CDeviceInfo::WebLinkColumn)->text(), QString());
        QCOMPARE(table->item(0, CDeviceInfo::PortColumn)->text(), QStringLiteral("8000"));
    }

    void doubleClickOnTheLinkOpensTheBrowserOnly()
    {
        storeAt(QStringLiteral("Gate"), QStringLiteral("10.0.0.5"), 8000, 81);
        UrlRecorder browser;
        CDeviceInfo page;
        QSignalSpy changes(&page, &CDeviceInfo::dataChange);
        QVERIFY(shown(page));
        doubleClick(tableOf(&page), 0, CDeviceInfo::WebLinkColumn);
        QCOMPARE(browser.opened, QList<QUrl> { QUrl(QStringLiteral("http://10.0.0.5:81")) });
        QVERIFY(responder().seen().isEmpty());
        QCOMPARE(changes.count(), 0);
    }

    // A desktop without a browser: the double-click says so instead of doing nothing visible.
    void linkThatNoBrowserOpensIsReported()
    {
        storeAt(QStringLiteral("Gate"), QStringLiteral("10.0.0.5"), 8000, 81);
        // A handler without the slot it names cannot open anything, as a desktop without a
        // browser.
        UrlRecorder noBrowser;
        // Replaces the registration the constructor made for the same scheme; the recorder's
        // destructor still removes it at the end of the test.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &noBrowser, "openInBrowser");
        CDeviceInfo page;
        QVERIFY(shown(page));
        // Cleared after the page is up, so the count of 1 below covers the double-click alone.
        fx().log().clear();
        // The answer is set up before the double-click, because the box is expected to have been
        // seen as soon as doubleClick returns.
        responder().pressButton(QStringLiteral("OK"));
        doubleClick(tableOf(&page), 0, CDeviceInfo::WebLinkColumn);
        QCOMPARE(noBrowser.opened, QList<QUrl>());
        QCOMPARE(responder().seen().size(), 1);
        QCOMPARE(responder().seen().at(0).caption, QStringLiteral("Quillmar"));
        QCOMPARE(responder().seen().at(0).text,
            QStringLiteral("No web browser could open the device's web page "
                           "http://10.0.0.5:81."));
        QCOMPARE(fx().log().count(QStringLiteral("No web browser")), 1);
    }

    // An address text from a LAN answer or typed by hand must not turn the link into another page.
    void hostileAddressesOpenNothing_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("httpPort");
        QTest::newRow("user information") << "10.0.0.5@evil.example" << 0;
        QTest::newRow("user information and port") << "10.0.0.5@evil.example" << 80;
        QTest::newRow("path, query, fragment") << "10.0.0.5/x?y#z" << 0;
        QTest::newRow("query") << "10.0.0.5?next=evil.example" << 81;
        QTest::newRow("fragment") << "10.0.0.5#x" << 0;
        QTest::newRow("second port") << "10.0.0.5:99" << 81;
        QTest::newRow("blank") << "10.0.0.5 evil.example" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void hostileAddressesOpenNothing()
    {
        QFETCH(QString, address);
        QFETCH(int, httpPort);
        storeAt(QStringLiteral("Gate"), address, 8000, httpPort);
        UrlRecorder browser;
        CDeviceInfo page;
        QVERIFY(shown(page));
        fx().log().clear();
        doubleClick(tableOf(&page), 0, CDeviceInfo::WebLinkColumn);
        QCOMPARE(browser.opened, QList<QUrl>());
        QVERIFY(responder().seen().isEmpty());
        // The refusal leaves exactly one log line and no dialog, unlike a missing browser, which
        // the user is told about.
        QCOMPARE(fx().log().count(QStringLiteral("not opened")), 1);
    }

    void plainAddressesOpen_data()
    {
        QTest::addColumn<QString>("link");
        QTest::newRow("address") << "http://10.0.0.5";
        QTest::newRow("address and port") << "http://10.0.0.5:8080";
        QTest::newRow("host name") << "http://cam-3.example";
    }
    void plainAddressesOpen()
    {
        QFETCH(QString, link);
        // Calls the static check directly, with no page or stored device. It is the counterpart to
        // the refused addresses: ordinary hosts, with or without a port, must come through
        // unchanged.
        QCOMPARE(CDeviceInfo::webPageUrl(link), QUrl(link));
    }

    // Any cell but the link opens the properties of that row's device; its save attempt reaches
    // the page's own signal.
    void doubleClickElsewhereOpensTheRowsProperties_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("save");
        // Save and cancel alternate over the columns, so both outcomes are covered without running
        // each column twice. The link column is left out because it opens the browser.
        QTest::newRow("name, cancel") << int(CDeviceInfo::NameColumn) << false;
        QTest::newRow("channels, save") << int(CDeviceInfo::ChannelsColumn) << true;
        QTest::newRow("address, cancel") << int(CDeviceInfo::AddressColumn) << false;
        QTest::newRow("port, save") << int(CDeviceInfo::PortColumn) << true;
        QTest::newRow("driver, cancel") << int(CDeviceInfo::DriverColumn) << false;
    }
    void doubleClickElsewhereOpensTheRowsProperties()
    {
        QFETCH(int, column);
        QFETCH(bool, save);
        storeAt(QStringLiteral("Gate"), QStringLiteral("10.0.0.5"), 8000, 80);
        // The test double-clicks row 1, so a page that opened the first device whatever the row
        // would show Gate and fail.
        storeAt(QStringLiteral("Hall"), QStringLiteral("10.0.0.6"), 8001, 80);
        UrlRecorder browser;
        CDeviceInfo page;
        QSignalSpy changes(&page, &CDeviceInfo::dataChange);
        QVERIFY(shown(page));

        QString shownName;
        responder().handleWith([&](QWidget *modal) {
            // A failed check here leaves just the handler, not the test; shownName then stays
            // empty and the comparison after the double-click fails too.
            QVERIFY(qobject_cast<CHardwareProperties *>(modal));
            shownName = boxBeside<QLineEdit>(modal, QStringLiteral("Hardware name:"))->text();
            buttonNamed(modal, save ? QStringLiteral("OK") : QStringLiteral("Cancel"))->click();
        });
        doubleClick(tableOf(&page), 1, column);
        QCOMPARE(shownName, QStringLiteral("Hall"));
        QCOMPARE(changes.count(), save ? 1 : 0);
        // Index 0 is the recording server: a save must send it one modify request, and a cancel
        // none.
        QCOMPARE(fx().sim().pushes(0, DT_REQ_DEVICE_MODIFY).size(), save ? 1 : 0);
        QCOMPARE(browser.opened, QList<QUrl>());
    }

    // In the real main window the save rebuilds the tree once, and the page touches nothing of
    // the double-clicked row after the dialog returns (the address sanitizer checks that).
    void savedFromTheMainWindowRebuildsTheTreeOnce()
    {
        const DT_DEVICE_PARAM gate = storeDevice(QStringLiteral("Gate"), 2);
        currentUserName = QStringLiteral("admin");
        currentUserType = DT_USER_SUPER;
        Management window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *tree = window.findChild<QTreeWidget *>(QStringLiteral("navigationTree"));
        QTreeWidgetItem *hardware = nullptr;
        // An empty text with MatchContains matches every item, and MatchRecursive reaches all
        // levels. The node is then picked by its id, so its caption does not matter.
        for (QTreeWidgetItem *item :
            tree->findItems(QString(), Qt::MatchContains | Qt::MatchRecursive)) {
            if (item->data(0, Management::NodeIdRole).toInt() == Management::HardwareNode)
                hardware = item;
        }
        QVERIFY(hardware);
        tree->setCurrentItem(hardware);
        auto *page = window.findChild<CDeviceInfo *>();
        QCOMPARE(tableOf(page)->rowCount(), 1);

        // Collects the row numbers from the hardware node up to the top level, prepending each so
        // that the list reads from the root down. A node that is the third child of the first
        // top-level item gives 0, 2.
        QList<int> rows;
        for (QTreeWidgetItem *item = hardware; item; item = item->parent()) {
            rows.prepend(item->parent() ? item->parent()->indexOfChild(item)
                                        : tree->indexOfTopLevelItem(item));
        }
        // Starts invalid, which stands for the model's root, and goes one level deeper per row.
        // Being persistent, it still points at the node after rows around it change.
        QPersistentModelIndex hardwareIndex;
        for (int row : rows)
            hardwareIndex = tree->model()->index(row, 0, hardwareIndex);
        QCOMPARE(hardwareIndex.data().toString(), hardware->text(0));
        int rebuilds = 0;
        // Only removals directly below the hardware node count. With one stored device, clearing
        // its children is one removal, so a second rebuild would bring the count to 2.
        connect(tree->model(), &QAbstractItemModel::rowsRemoved, this,
            [&](const QModelIndex &parent) { rebuilds += parent == hardwareIndex ? 1 : 0; });

        responder().handleWith([](QWidget *modal) {
            boxBeside<QLineEdit>(modal, QStringLiteral("Hardware name:"))
                ->setText(QStringLiteral("Front gate"));
            buttonNamed(modal, QStringLiteral("OK"))->click();
        });
        doubleClick(tableOf(page), 0, CDeviceInfo::NameColumn);
        QVERIFY(responder().waitUntilAnswered());
        QCOMPARE(rebuilds, 1);
        // The new name is read back from the store by guid, then from the tree. The child item is
        // fetched afresh because the rebuild removed the earlier one.
        QCOMPARE(
            DtText::get(storedDevice(DtText::get(gate.guid)).name), QStringLiteral("Front gate"));
        QCOMPARE(hardware->child(0)->text(0), QStringLiteral("Front gate"));
        // These globals outlive the window, so they are put back for the tests that follow.
        currentUserName.clear();
        currentUserType = 0;
    }

    // The page as a user sees it, with the application style sheet.
    void screenshot()
    {
        storeDevice(QStringLiteral("Entrance NVR"), 16, -1, QStringLiteral("192.168.1.20"));
        DT_DEVICE_PARAM onvif
            = storeDevice(QStringLiteral("Car park camera"), 1, -1, QStringLiteral("192.168.1.31"));
        onvif.vendor = DT_VENDOR_ONVIF;
        // Gives the picture a device without a web port next to ones stored with the helper's
        // defaults.
        onvif.httpPort = 0;
        QVERIFY(fx().db()->SetDeviceParam(DT_REQ_DEVICE_MODIFY, &onvif, 1, nullptr, 0) >= 0);
        storeDevice(QStringLiteral("Lobby"), 4, -1, QStringLiteral("192.168.1.32"));

        // Created before the page, so that the page is laid out with the style sheet from the
        // start, and kept until the picture is saved.
        const ConsoleStyle style;
        QVERIFY(style.isValid());
        CDeviceInfo page;
        page.resize(800, 400);
        page.showInfo(QString());
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(saveScreenshot(&page, QStringLiteral("hardware-summary.png")));
    }
};

ORVANE_TEST_MAIN(TestDeviceInfo)
#include "tst_cdeviceinfo.moc"
