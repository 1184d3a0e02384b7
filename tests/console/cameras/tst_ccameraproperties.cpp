// The camera properties dialog end to end: its three pages loaded from the data layer, OK through
// the configuration service to devsim as the recording server, the result boxes and restarts, and
// the preview of a simulated camera that runs only while the General page is shown.

#include "cameras/ccameraproperties.h"

#include "cameras/cgeneral.h"
#include "cameras/crapathset.h"
#include "cameras/crecordproperties.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "hardwaretestcase.h"
#include "scriptedservicecontrol.h"
#include "simdevices.h"
#include "testmain.h"
#include "videownd.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

#include <cstring>

namespace {

// The error texts are compared whole with what the boxes show, so spacing and commas count. When
// the storage write fails, this box comes first and a differently worded one follows it.
const QString StorageFailed = QStringLiteral("Database error modify storage failure!");
const QString ServerFailed = QStringLiteral("Server error, restart the server!");
// Service calls in the order they must happen. When the stop fails, only the first of the two is
// expected.
const QList<QByteArray> Restart { "stop Orvane_Server", "start Orvane_Server" };

// A failed QVERIFY in here returns from this helper only. The calling test is marked as failed but
// runs on with the dialog still open.
void clickOk(CCameraProperties &dialog)
{
    QAbstractButton *ok = buttonNamed(&dialog, QStringLiteral("OK"));
    QVERIFY(ok);
    QTest::mouseClick(ok, Qt::LeftButton);
}

// Row numbers of the page tree serve as page numbers: 0 is General, 1 recording, 2 paths. The
// preview test checks rows 0 and 1 against the index of the page stack.
QTreeWidgetItem *pageItem(CCameraProperties &dialog, int page)
{
    return dialog.pageTree()->topLevelItem(page);
}

} // namespace

// Each test starts from the one device, two channels and two storage records that init() stores.
// It opens the dialog by a channel's name, works its widgets, and then reads the database, the
// simulator or the answered boxes rather than trusting the dialog's own state.
class TestCCameraProperties : public HardwareTestCase
{
    Q_OBJECT
public:
    // The camera given here is the simulator's device 1, whose record init() copies into the
    // database. Device 0 is the recording server, whose received pushes results() reads.
    TestCCameraProperties()
        : HardwareTestCase({ TestSupport::simulatedMediaCamera(QStringLiteral("h264"), 25) },
            { QStringLiteral("s3cret") })
    {
    }

private slots:
    void init();
    void cleanup() { HardwareTestCase::cleanup(); }

    void results_data();
    void results();
    void savedStorageTakesThePathsPage();
    void cancelWritesNothing();
    void previewRunsOnlyOnTheGeneralPage();
    void screenshots();

private:
    // The simulated camera with its channels "Live 1" and "Live 2", each with a storage record.
    DT_DEVICE_PARAM m_device {};
    // Filled anew by init(). Index 0 is "Live 1" and index 1 is "Live 2", and storageOf() takes
    // the same index.
    QList<DT_CHANNEL_PARAM> m_channels;
    DT_STORAGE_INFO storageOf(int channel);
};

// A failed check in the base set-up only leaves the base function, so the failure is asked for
// here before the fixture is touched.
void TestCCameraProperties::init()
{
    HardwareTestCase::init();
    if (QTest::currentTestFailed())
        return;
    m_device = fx().sim().deviceRecord(1);
    // The simulator's record supplies the connection details. It gets its own key, under which
    // results() later finds the stored row.
    CSystemInfo::GetGuid(m_device.guid, int(sizeof m_device.guid));
    DtText::set(m_device.ownerGuid, QStringLiteral(DT_OWNER_SERVER_GUID));
    DtText::set(m_device.name, QStringLiteral("Live"));
    m_device.channelCount = 2;
    m_channels = { channelRecord(m_device, 0, QStringLiteral("Live 1")),
        channelRecord(m_device, 1, QStringLiteral("Live 2")) };
    QVERIFY(fx().db()->SetDeviceParam(DT_REQ_DEVICE_ADD, &m_device, 1, m_channels.data(), 2) >= 0);
    QList<DT_STORAGE_INFO> records;
    for (int i = 0; i < 2; ++i) {
        // A record belongs to a channel through the channel's key, which storageOf() searches for.
        // The record starts zeroed, so whole records can be compared byte by byte later.
        DT_STORAGE_INFO record {};
        std::memcpy(record.channelGuid, m_channels[i].key, sizeof record.channelGuid);
        DtText::set(record.recordPath, fx().dataRoot() + QStringLiteral("/rec%1").arg(i));
        DtText::set(record.archivePath, fx().dataRoot() + QStringLiteral("/arc%1").arg(i));
        record.recordMode = DT_RECORD_MODE_ALWAYS;
        // 7200 minutes are 120 hours. No test enters that value, so a retention that was written
        // can be told from one left alone.
        record.retentionMinutes = 7200;
        record.preRecordSeconds = 5;
        record.postRecordSeconds = 5;
        // A save that built a new record from the pages, instead of changing the one it read,
        // would lose this byte. savedStorageTakesThePathsPage() would then fail on its comparison
        // of whole records.
        record.reserved[3] = 0x5A; // a byte no page shows
        records << record;
    }
    QVERIFY(fx().db()->SetStorageInfo(DT_REQ_STORAGE_ADD, records.data(), 2) >= 0);
}

// Reads the stored records afresh on each call, so it shows the state before or after a save.
// Without a match it returns a zeroed record, whose retention of 0 equals neither 90 nor 7200, so
// results() fails instead of passing by accident.
DT_STORAGE_INFO TestCCameraProperties::storageOf(int channel)
{
    for (const DT_STORAGE_INFO &record : fx().storage()) {
        if (DtText::get(record.channelGuid) == DtText::get(m_channels[channel].key))
            return record;
    }
    return DT_STORAGE_INFO {};
}

// In the row names, -1 stands for a failed database write and -2 for a write that was stored but
// did not get through to the recording server. That is why the -2 rows still expect written data,
// together with the server box and a restart.
void TestCCameraProperties::results_data()
{
    QTest::addColumn<QStringList>("failures"); // "table OPERATION", "cut <how>", "no device"
    QTest::addColumn<bool>("stopWorks");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QList<QByteArray>>("serviceCalls");
    QTest::addColumn<bool>("storageWritten");
    QTest::addColumn<bool>("channelWritten");

    const QString storageDevice = QStringLiteral("Database error ,modify storage failure!");
    const QString deviceOnly = QStringLiteral("Database error ,modify device device failure!");
    const QString both
        = QStringLiteral("Database error ,modify storage,modify device device failure!");
    // The two writes are independent: the storage write fails, yet the new camera name is still
    // stored.
    QTest::newRow("storage -1") << QStringList { "storage UPDATE" } << true
                                << QStringList { StorageFailed, storageDevice }
                                << QList<QByteArray>() << false << true;
    // The device and its channel are saved together, so a refused update of the devices table also
    // leaves the old channel name in place.
    QTest::newRow("device -1") << QStringList { "devices UPDATE" } << true
                               << QStringList { deviceOnly } << QList<QByteArray>() << true
                               << false;
    QTest::newRow("device row missing")
        << QStringList { "no device" } << true << QStringList { deviceOnly } << QList<QByteArray>()
        << true << false;
    QTest::newRow("both -1") << QStringList { "storage UPDATE", "devices UPDATE" } << true
                             << QStringList { StorageFailed, both } << QList<QByteArray>() << false
                             << false;
    QTest::newRow("both written") << QStringList() << true << QStringList() << QList<QByteArray>()
                                  << true << true;
    // The boxes have a fixed order: storage, then the summary, then the server. The restart
    // follows even though one of the writes failed.
    QTest::newRow("storage -1, device -2")
        << QStringList { "storage UPDATE", "cut no server" } << true
        << QStringList { StorageFailed, storageDevice, ServerFailed } << Restart << false << true;
    // Neither save reaches the server here, yet one box and one restart are expected for both.
    QTest::newRow("-2, console's account refused")
        << QStringList { "cut password" } << true << QStringList { ServerFailed } << Restart << true
        << true;
    QTest::newRow("-2, stop fails")
        << QStringList { "cut no server" } << false << QStringList { ServerFailed }
        << QList<QByteArray> { "stop Orvane_Server" } << true << true;
}

// Faults are set up before the dialog exists, so they cover its loading as well as its saving. The
// device is read before that, as the reference for the comparison after the save.
void TestCCameraProperties::results()
{
    QFETCH(QStringList, failures);
    QFETCH(bool, stopWorks);
    QFETCH(QStringList, boxes);
    QFETCH(QList<QByteArray>, serviceCalls);
    QFETCH(bool, storageWritten);
    QFETCH(bool, channelWritten);

    ScriptedServiceControl services;
    services.stopWorks = stopWorks;
    const DT_DEVICE_PARAM deviceBefore = storedDevice(DtText::get(m_device.guid));
    QString orphanKey;
    for (const QString &failure : failures) {
        if (failure == QLatin1String("no device")) {
            // The channel names a device that no row holds.
            DT_CHANNEL_PARAM orphan = m_channels[0];
            CSystemInfo::GetGuid(orphan.deviceKey, int(sizeof orphan.deviceKey));
            QVERIFY(fx().db()->SetDeviceParam(DT_REQ_DEVICE_MODIFY, &m_device, 1, &orphan, 1) >= 0);
            orphanKey = DtText::get(orphan.deviceKey);
        } else if (failure.startsWith(QLatin1String("cut "))) {
            // Drops the leading "cut ", so "cut no server" passes on "no server".
            QVERIFY(fx().cutServer(failure.mid(4)));
        } else {
            // "storage UPDATE" becomes the table "storage" and the operation "UPDATE".
            const QStringList parts = failure.split(QLatin1Char(' '));
            QVERIFY(fx().failWrites(parts[0], parts[1]));
        }
    }
    // One answer for each expected box, queued before the click so that it is ready when the box
    // opens.
    for (int i = 0; i < boxes.size(); ++i)
        responder().pressButton(QStringLiteral("OK"));

    CCameraProperties dialog { QStringLiteral("Live 1") };
    QSignalSpy changed(&dialog, &CCameraProperties::dataChange);
    dialog.show();
    dialog.generalPage()->nameEdit()->setText(QStringLiteral("Gate"));
    // QLineEdit does not emit editingFinished for setText(), only when a user ends the edit, so
    // the test emits it by hand.
    emit dialog.generalPage()->nameEdit()->editingFinished();
    // The unit is chosen before the number is typed, so 90 means 90 minutes and is stored as 90.
    dialog.pathsPage()->unitBox()->setCurrentIndex(CRAPathSet::Minute);
    dialog.pathsPage()->retentionEdit()->setText(QStringLiteral("90"));
    clickOk(dialog);

    if (!boxes.isEmpty())
        QVERIFY(responder().waitUntilAnswered());
    QStringList seen;
    for (const auto &box : responder().seen()) {
        seen << box.text;
        QCOMPARE(box.caption, QStringLiteral("Quillmar"));
    }
    // Compares order and number too, so a surplus box fails the row as surely as a missing one.
    QCOMPARE(seen, boxes);
    QCOMPARE(services.controlCalls(), serviceCalls);
    // The dialog reports a change once and closes in every row, even when both writes failed.
    QCOMPARE(changed.size(), 1);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(storageOf(0).retentionMinutes, storageWritten ? 90 : 7200);
    // Stays zeroed if the channel is gone. Its empty name then matches neither expected name.
    DT_CHANNEL_PARAM storedChannel {};
    for (const DT_CHANNEL_PARAM &channel : fx().channels()) {
        if (DtText::get(channel.key) == DtText::get(m_channels[0].key))
            storedChannel = channel;
    }
    const QString name = DtText::get(storedChannel.name);
    QCOMPARE(name, channelWritten ? QStringLiteral("Gate") : QStringLiteral("Live 1"));
    // The device is written back as it was read; one that could not be read gets no row.
    const DT_DEVICE_PARAM deviceAfter = storedDevice(DtText::get(m_device.guid));
    QCOMPARE(bytesOf(&deviceAfter, 1), bytesOf(&deviceBefore, 1));
    if (failures.isEmpty()) {
        // The recording server is told exactly what the database holds.
        const QList<DevSimPush> storagePushes = fx().sim().pushes(0, DT_REQ_STORAGE_MODIFY);
        // One push for each kind of record, compared as raw bytes. The device push carries the
        // device in its first block and the channel in its second.
        QCOMPARE(storagePushes.size(), 1);
        const DT_STORAGE_INFO storedStorage = storageOf(0);
        QCOMPARE(storagePushes.first().records, bytesOf(&storedStorage, 1));
        const QList<DevSimPush> devicePushes = fx().sim().pushes(0, DT_REQ_DEVICE_MODIFY);
        QCOMPARE(devicePushes.size(), 1);
        QCOMPARE(devicePushes.first().records, bytesOf(&deviceAfter, 1));
        QCOMPARE(devicePushes.first().records2, bytesOf(&storedChannel, 1));
    }
    // The key only marks the row without a device. The table must still hold just the device from
    // init().
    if (!orphanKey.isEmpty()) {
        // No write of a zero-filled record was even tried.
        for (const QString &line : fx().log().lines())
            QVERIFY2(!line.contains(QLatin1String("SetDeviceParam")), qPrintable(line));
        QCOMPARE(fx().devices().size(), 1);
        QCOMPARE(fx().rowCount(QStringLiteral("devices")), 1);
    }
}

void TestCCameraProperties::savedStorageTakesThePathsPage()
{
    const DT_STORAGE_INFO before = storageOf(1);
    CCameraProperties dialog { QStringLiteral("Live 2") };
    dialog.show();
    // Page 1: "Never" and post-recording; page 2: another archive path and 36 hours.
    QTest::mouseClick(dialog.recordingPage()->neverButton(), Qt::LeftButton);
    const QString archive = fx().dataRoot() + QStringLiteral("/elsewhere");
    dialog.pathsPage()->archivePathEdit()->setText(archive);
    dialog.pathsPage()->unitBox()->setCurrentIndex(CRAPathSet::Hour);
    dialog.pathsPage()->retentionEdit()->setText(QStringLiteral("36"));
    clickOk(dialog);

    // The expected record is the old one with three fields changed. The recording path, the pre-
    // and post-recording times and the hidden byte must therefore survive the save, and 36 hours
    // must arrive as 2160 minutes.
    DT_STORAGE_INFO expected = before;
    expected.recordMode = DT_RECORD_MODE_NEVER;
    DtText::set(expected.archivePath, archive);
    expected.retentionMinutes = 36 * 60;
    const DT_STORAGE_INFO after = storageOf(1);
    QCOMPARE(bytesOf(&after, 1), bytesOf(&expected, 1));
}

void TestCCameraProperties::cancelWritesNothing()
{
    const QStringList before = fx().everything();
    CCameraProperties dialog { QStringLiteral("Live 1") };
    QSignalSpy changed(&dialog, &CCameraProperties::dataChange);
    dialog.show();
    // Neither 2 minutes nor 2 hours (120 minutes) equals the stored 7200, so an edit that leaked
    // through Cancel would show in the snapshot.
    dialog.pathsPage()->retentionEdit()->setText(QStringLiteral("2"));
    QAbstractButton *cancel = buttonNamed(&dialog, QStringLiteral("Cancel"));
    QVERIFY(cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(changed.size(), 0);
    QCOMPARE(fx().everything(), before);
}

void TestCCameraProperties::previewRunsOnlyOnTheGeneralPage()
{
    // Held by pointer so that the dialog can be destroyed in mid-test, while the simulator is
    // still there to be asked about its streams.
    std::unique_ptr<CCameraProperties> dialog(new CCameraProperties(QStringLiteral("Live 2")));
    dialog->show();
    VideoWnd *preview = dialog->generalPage()->previewWindow();
    QCOMPARE(dialog->pageStack()->currentIndex(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(preview->hasPicture(), 10000);
    QCOMPARE(preview->playingChannelKey(), DtText::get(m_channels[1].key));

    dialog->pageTree()->setCurrentItem(pageItem(*dialog, 1));
    QCOMPARE(dialog->pageStack()->currentIndex(), 1);
    // The window must have stopped by the time the page has changed. The simulator notices the
    // closed connections a little later, so its counts are polled.
    QVERIFY(!preview->isPlaying());
    QTRY_COMPARE(fx().sim().openStreams(1), 0);
    QTRY_COMPARE(fx().sim().openLinks(1), 0);
    // Moving between two pages without a preview must not start it again.
    dialog->pageTree()->setCurrentItem(pageItem(*dialog, 2));
    QVERIFY(!preview->isPlaying());

    dialog->pageTree()->setCurrentItem(pageItem(*dialog, 0));
    QCOMPARE(dialog->pageStack()->currentIndex(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(preview->hasPicture(), 10000);
    // Exactly one stream: coming back starts the preview anew without leaving an earlier stream
    // open.
    QCOMPARE(fx().sim().openStreams(1), 1);

    // Closing the dialog ends the stream and the link.
    dialog.reset();
    QTRY_COMPARE(fx().sim().openStreams(1), 0);
    QTRY_COMPARE(fx().sim().openLinks(1), 0);
}

void TestCCameraProperties::screenshots()
{
    // Declared before the dialog, so the style is in place when the widgets are built and outlives
    // them.
    ConsoleStyle style;
    QVERIFY(style.isValid());
    CCameraProperties dialog { QStringLiteral("Live 2") };
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTRY_VERIFY_WITH_TIMEOUT(dialog.generalPage()->previewWindow()->hasPicture(), 10000);
    const char *names[] = { "camera-properties-general.png", "camera-properties-recording.png",
        "camera-properties-paths.png" };
    for (int page = 0; page < 3; ++page) {
        dialog.pageTree()->setCurrentItem(pageItem(dialog, page));
        // The General page, with its running video, gets the longer wait before it is grabbed.
        QTest::qWait(page == 0 ? 300 : 50);
        QVERIFY(saveScreenshot(&dialog, QString::fromLatin1(names[page])));
    }
}

ORVANE_TEST_MAIN(TestCCameraProperties)
#include "tst_ccameraproperties.moc"
