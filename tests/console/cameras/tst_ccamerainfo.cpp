// The wizard's camera page on the storage frame, the device "Cam" pointed at a simulated camera
// that streams the clip: the tree in stored order with its roles and icons, the preview of an
// enabled camera, the disabled-channel text, the explanation for a device, the camera properties
// dialog whose save rebuilds the tree and stops the preview, and the preview's end with the page.

#include "ccamerainfo.h"

#include "ccameraproperties.h"
#include "cgeneral.h"
#include "clipcolours.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "simdevices.h"
#include "storagetestcase.h"
#include "tarvexglobals.h"
#include "testmain.h"
#include "videownd.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

#include <cstring>
#include <memory>

namespace {

// The simulated camera, device 1 of the simulator (0 is the recording server).
constexpr int CameraDevice = 1;
constexpr int PictureTimeoutMs = 15000;

// The tree as text: "Device(Camera,Camera);Device()".
QString treeText(const QTreeWidget *tree)
{
    QStringList devices;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *device = tree->topLevelItem(i);
        QStringList cameras;
        for (int j = 0; j < device->childCount(); ++j)
            cameras << device->child(j)->text(0);
        devices << device->text(0) + QLatin1Char('(') + cameras.join(QLatin1Char(','))
                + QLatin1Char(')');
    }
    return devices.join(QLatin1Char(';'));
}

// The first item of the tree with this text, devices before their cameras.
QTreeWidgetItem *itemNamed(const QTreeWidget *tree, const QString &text, int occurrence = 0)
{
    const QList<QTreeWidgetItem *> found
        = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.value(occurrence);
}

bool hasIcon(const QTreeWidgetItem *item, const QString &file)
{
    const QImage expected(Tarvex::programFile(QStringLiteral("/Skin/Management/tree/") + file));
    const QImage shown = item->icon(0).pixmap(expected.size()).toImage();
    return !expected.isNull()
        && shown.convertToFormat(QImage::Format_ARGB32)
        == expected.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestCCameraInfo : public StorageTestCase
{
    Q_OBJECT
public:
    TestCCameraInfo()
        : StorageTestCase({ TestSupport::simulatedMediaCamera(QStringLiteral("h264"), 25) },
            { QStringLiteral("s3cret") })
    {
    }

private slots:
    void init();
    void cleanup() { StorageTestCase::cleanup(); }

    void layout();
    void tree_data();
    void tree();
    void choice_data();
    void choice();
    void firstOfTwoEqualNamesPlays();
    void properties_data();
    void properties();
    void pageEndStopsThePreview();

private:
    void addDevices();
};

void TestCCameraInfo::init()
{
    StorageTestCase::init();
    // A skipped set-up (a MariaDB row without the server) has no fixture to change.
    const bool mariaDb
        = QByteArray(QTest::currentDataTag()).startsWith(QByteArrayLiteral("mariadb:"));
    if (QTest::currentTestFailed() || (mariaDb && !TestDatabase::mariaDbConfigured()))
        return;
    // "Cam" becomes the simulated camera (two channels); its third channel is switched off.
    const DT_DEVICE_PARAM sim = fx().sim().deviceRecord(CameraDevice);
    DT_DEVICE_PARAM device = fx().devices().first();
    QList<DT_CHANNEL_PARAM> channels = storedChannels(DtText::get(device.guid));
    QCOMPARE(channels.size(), 3);
    device.vendor = sim.vendor;
    device.deviceType = sim.deviceType;
    std::memcpy(device.address, sim.address, sizeof device.address);
    device.port = sim.port;
    device.httpPort = sim.httpPort;
    device.rtspPort = sim.rtspPort;
    std::memcpy(device.user, sim.user, sizeof device.user);
    std::memcpy(device.password, sim.password, sizeof device.password);
    channels[2].state.disabled = 1;
    QVERIFY(fx().db()->SetDeviceParam(
                DT_REQ_DEVICE_MODIFY, &device, 1, channels.data(), int(channels.size()))
        >= 0);
}

// Two more devices after "Cam", stored out of alphabetical order, one without channels. Nothing
// listens on their address.
void TestCCameraInfo::addDevices()
{
    storeDevice(QStringLiteral("Zulu"), 2, -1, QStringLiteral("127.0.0.9"));
    storeDevice(QStringLiteral("Alpha"), 0, -1, QStringLiteral("127.0.0.9"));
}

void TestCCameraInfo::layout()
{
    CCameraInfo page;
    QCOMPARE(page.tree()->objectName(), QStringLiteral("trCFGDeviceList"));
    QCOMPARE(page.tree()->headerItem()->text(0), QStringLiteral("Select Camera"));
    QCOMPARE(page.tree()->columnCount(), 1);
    QCOMPARE(page.tree()->focusPolicy(), Qt::NoFocus);
    QVERIFY(page.findChild<QLabel *>(QStringLiteral("top")));
    QCOMPARE(page.findChild<QLabel *>(QStringLiteral("top"))->text(), QString());

    QCOMPARE(page.stack()->count(), 2);
    auto *explanation = qobject_cast<QLabel *>(page.stack()->widget(0));
    QVERIFY(explanation);
    QCOMPARE(explanation->text(),
        QStringLiteral("<p>Expansion hardware device, and select then cameras one by one to adjust "
                       "the video settings.<br>\t\t\t\t\t\t\t\tCamera settings are stored in the "
                       "camera as soon as they are changed.<br>\t\t\t\t\t\t\t\tExiting this "
                       "wizard before it is completed will not undo these changes.</p>"));
    QVERIFY(explanation->wordWrap());

    QWidget *group = page.stack()->widget(1);
    QCOMPARE(group->property("title").toString(), QStringLiteral("Video settings and preview"));
    auto *open = group->findChild<QPushButton *>(QStringLiteral("btnOpenSet"));
    QVERIFY(open);
    QCOMPARE(open->text(), QStringLiteral("Open Settings Dialog..."));
    QVERIFY(group->isAncestorOf(page.videoWnd()));
    QCOMPARE(page.videoWnd()->tab(), PV::TabLive);
    // No SDK call yet: a page can be built and dropped without a camera.
    QVERIFY(!page.videoWnd()->isPlaying());
    QCOMPARE(page.videoWnd()->infoType(), VideoWnd::InfoNone);
}

void TestCCameraInfo::tree_data()
{
    QTest::addColumn<QString>("unreadable");
    // A fourth channel of "Cam" stored after Zulu's, and a channel of a device that is not stored.
    QTest::addColumn<bool>("laterChannels");
    QTest::addColumn<QString>("expected");
    // Each device's channels are read with one filter record: "Cam" has three channels, and a
    // count taken from the channel count would read past the filter (the sanitizer build sees it).
    QTest::newRow("stored order, unsorted")
        << "" << false << "Cam(Cam 1,Cam 2,Cam 3);Zulu(Zulu 1,Zulu 2);Alpha()";
    QTest::newRow("channels stored later, one of no device")
        << "" << true << "Cam(Cam 1,Cam 2,Cam 3,Cam 4);Zulu(Zulu 1,Zulu 2);Alpha()";
    QTest::newRow("mariadb: channels stored later, one of no device")
        << "" << true << "Cam(Cam 1,Cam 2,Cam 3,Cam 4);Zulu(Zulu 1,Zulu 2);Alpha()";
    QTest::newRow("no channel list") << "channels" << false << "Cam();Zulu();Alpha()";
    QTest::newRow("no device list") << "devices" << false << "";
}

void TestCCameraInfo::tree()
{
    QFETCH(QString, unreadable);
    QFETCH(bool, laterChannels);
    QFETCH(QString, expected);
    addDevices();
    if (laterChannels) {
        DT_CHANNEL_PARAM cam4 = fx().channels().first();
        CSystemInfo::GetGuid(cam4.key, int(sizeof cam4.key));
        DtText::set(cam4.name, QStringLiteral("Cam 4"));
        cam4.index = 3;
        DT_CHANNEL_PARAM lost = cam4;
        CSystemInfo::GetGuid(lost.key, int(sizeof lost.key));
        DtText::set(lost.deviceKey, QStringLiteral("no such device"));
        DtText::set(lost.name, QStringLiteral("Lost 1"));
        const DT_CHANNEL_PARAM later[] = { cam4, lost };
        QVERIFY(fx().db()->SetDeviceParam(DT_REQ_DEVICE_ADD, nullptr, 0, later, 2) >= 0);
    }
    if (!unreadable.isEmpty())
        QVERIFY(fx().failReads(unreadable));

    CCameraInfo page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(treeText(page.tree()), expected);
    QCOMPARE(page.tree()->currentItem(), nullptr);
    QCOMPARE(page.stack()->currentIndex(), 0);
    QVERIFY(!page.videoWnd()->isPlaying());

    for (int i = 0; i < page.tree()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *device = page.tree()->topLevelItem(i);
        QCOMPARE(device->data(0, Qt::UserRole), QVariant(0));
        QVERIFY(hasIcon(device, QStringLiteral("4.png")));
        for (int j = 0; j < device->childCount(); ++j) {
            // A disabled camera ("Cam 3") is drawn like the others.
            QCOMPARE(device->child(j)->data(0, Qt::UserRole), QVariant(1));
            QVERIFY(hasIcon(device->child(j), QStringLiteral("5.png")));
            QCOMPARE(device->child(j)->childCount(), 0);
        }
    }
}

void TestCCameraInfo::choice_data()
{
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("playing"); // the camera that plays, 0 for none
    QTest::addColumn<int>("info");
    QTest::newRow("enabled camera") << QStringList { "Cam 1" } << 1 << 1 << 0;
    QTest::newRow("other camera") << QStringList { "Cam 1", "Cam 2" } << 1 << 2 << 0;
    QTest::newRow("disabled camera") << QStringList { "Cam 3" } << 1 << 0 << 19;
    QTest::newRow("disabled after enabled") << QStringList { "Cam 1", "Cam 3" } << 1 << 0 << 19;
    QTest::newRow("device after camera") << QStringList { "Cam 1", "Cam" } << 0 << 0 << 0;
    QTest::newRow("device") << QStringList { "Cam" } << 0 << 0 << 0;
}

void TestCCameraInfo::choice()
{
    QFETCH(QStringList, choices);
    QFETCH(int, page);
    QFETCH(int, playing);
    QFETCH(int, info);

    CCameraInfo camera;
    VideoWnd *preview = camera.videoWnd();
    for (const QString &choice : choices) {
        QTreeWidgetItem *item = itemNamed(camera.tree(), choice);
        QVERIFY(item);
        camera.tree()->setCurrentItem(item);
        if (choice == QLatin1String("Cam 1")) {
            // The lists the page read are back with the data layer: the window plays from its
            // own copies.
            QTRY_COMPARE_WITH_TIMEOUT(preview->playingChannelKey(), cameraKey(1), PictureTimeoutMs);
            QTRY_VERIFY_WITH_TIMEOUT(preview->hasPicture(), PictureTimeoutMs);
            QCOMPARE(fx().sim().openStreams(CameraDevice), 1);
        }
    }
    QCOMPARE(camera.stack()->currentIndex(), page);
    if (playing) {
        QTRY_VERIFY_WITH_TIMEOUT(preview->isPlaying(), PictureTimeoutMs);
        QCOMPARE(preview->playingChannelKey(), cameraKey(playing));
        QTRY_VERIFY_WITH_TIMEOUT(preview->hasPicture(), PictureTimeoutMs);
        QCOMPARE(fx().sim().openStreams(CameraDevice), 1);
        QVERIFY(fx().sim().openLinks(CameraDevice) >= 1);
    } else {
        QVERIFY(!preview->isPlaying());
        QCOMPARE(preview->playingChannelKey(), QString());
        QTRY_COMPARE(fx().sim().openStreams(CameraDevice), 0);
        QTRY_COMPARE(fx().sim().openLinks(CameraDevice), 0);
    }
    // Read once the picture is there: until then a started window says it is connecting.
    QCOMPARE(int(preview->infoType()), info);
}

void TestCCameraInfo::firstOfTwoEqualNamesPlays()
{
    // A second device, after "Cam", whose first channel is also called "Cam 1".
    storeDevice(QStringLiteral("Cam"), 1, -1, QStringLiteral("127.0.0.9"));
    CCameraInfo page;
    QTreeWidgetItem *second = itemNamed(page.tree(), QStringLiteral("Cam 1"), 1);
    QVERIFY(second);
    QCOMPARE(page.tree()->indexOfTopLevelItem(second->parent()), 1);
    page.tree()->setCurrentItem(second);
    QTRY_COMPARE_WITH_TIMEOUT(page.videoWnd()->playingChannelKey(), cameraKey(1), PictureTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(page.videoWnd()->hasPicture(), PictureTimeoutMs);
}

void TestCCameraInfo::properties_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("renamed and saved") << true;
    QTest::newRow("cancelled") << false;
}

void TestCCameraInfo::properties()
{
    QFETCH(bool, save);

    CCameraInfo page;
    QSignalSpy changed(&page, &CCameraInfo::dataChange);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.tree()->setCurrentItem(itemNamed(page.tree(), QStringLiteral("Cam 1")));
    QTRY_VERIFY_WITH_TIMEOUT(page.videoWnd()->hasPicture(), PictureTimeoutMs);

    QString opened;
    responder().handleWith([&](QWidget *modal) {
        auto *dialog = qobject_cast<CCameraProperties *>(modal);
        QVERIFY(dialog);
        opened = dialog->generalPage()->nameEdit()->text();
        if (!save) {
            dialog->reject();
            return;
        }
        dialog->generalPage()->nameEdit()->setText(QStringLiteral("Gate"));
        emit dialog->generalPage()->nameEdit()->editingFinished();
        QAbstractButton *ok = buttonNamed(dialog, QStringLiteral("OK"));
        QVERIFY(ok);
        ok->click();
    });
    auto *open = page.findChild<QPushButton *>(QStringLiteral("btnOpenSet"));
    QVERIFY(open->isVisible());
    QTest::mouseClick(open, Qt::LeftButton);
    QCOMPARE(responder().pending(), 0);
    QCOMPARE(responder().seen().size(), 1);
    QCOMPARE(responder().seen().first().className, QStringLiteral("CCameraProperties"));
    QCOMPARE(opened, QStringLiteral("Cam 1"));

    if (save) {
        QCOMPARE(changed.size(), 1);
        QCOMPARE(treeText(page.tree()), QStringLiteral("Cam(Gate,Cam 2,Cam 3)"));
        QCOMPARE(page.tree()->currentItem(), nullptr);
        QCOMPARE(page.stack()->currentIndex(), 0);
        // The camera that played was renamed: nothing plays behind the explanation.
        QVERIFY(!page.videoWnd()->isPlaying());
        QTRY_COMPARE(fx().sim().openStreams(CameraDevice), 0);
        QTRY_COMPARE(fx().sim().openLinks(CameraDevice), 0);
    } else {
        QCOMPARE(changed.size(), 0);
        QCOMPARE(treeText(page.tree()), QStringLiteral("Cam(Cam 1,Cam 2,Cam 3)"));
        QCOMPARE(page.stack()->currentIndex(), 1);
        QCOMPARE(page.videoWnd()->playingChannelKey(), cameraKey(1));
        QTRY_COMPARE(fx().sim().openStreams(CameraDevice), 1);
    }
}

void TestCCameraInfo::pageEndStopsThePreview()
{
    ConsoleStyle style;
    QVERIFY(style.isValid());
    auto page = std::make_unique<CCameraInfo>();
    // Stopping with nothing running does nothing.
    page->stopPreview();
    page->stopPreview();
    QVERIFY(!page->videoWnd()->isPlaying());
    QCOMPARE(page->videoWnd()->infoType(), VideoWnd::InfoNone);

    page->resize(800, 520);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    page->tree()->expandAll();
    page->tree()->setCurrentItem(itemNamed(page->tree(), QStringLiteral("Cam 1")));
    QTRY_VERIFY_WITH_TIMEOUT(page->videoWnd()->hasPicture(), PictureTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(
        TestSupport::showsClipQuadrants(page->videoWnd()->surface()->grab().toImage()), 5000);
    QVERIFY(saveScreenshot(page.get(), QStringLiteral("wizard-camera-page.png")));
    QCOMPARE(fx().sim().openStreams(CameraDevice), 1);

    page.reset();
    QTRY_COMPARE(fx().sim().openStreams(CameraDevice), 0);
    QTRY_COMPARE(fx().sim().openLinks(CameraDevice), 0);
}

ORVANE_TEST_MAIN(TestCCameraInfo)
#include "tst_ccamerainfo.moc"
