// The camera settings page on the storage frame, its first camera a simulated camera that
// streams the clip: the preview's picture, the disabled-channel text, the one-record save after
// the bar's "Yes" or the question (byte-equal push, untouched bytes kept, no 0 retention), "No"
// rebuilding the row while the preview runs on, the failure boxes with the restart, and a camera
// gone silent that leaves the page responsive.

#include "cameras/ccameraset.h"
#include "clipcolours.h"

#include "cameras/ccamerastoragemodel.h"
#include "clipencoder.h"
#include "core/csavetip.h"
#include "core/qeditbox.h"
#include "core/qpatheditbutton.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "guistallmeter.h"
#include "scriptedservicecontrol.h"
#include "silentpeer.h"
#include "simdevices.h"
#include "storagetestcase.h"
#include "testmain.h"
#include "videownd.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <cstring>
#include <memory>

namespace {

// The simulated camera, device 1 of the simulator (0 is the recording server).
constexpr int CameraDevice = 1;
constexpr int PictureTimeoutMs = 15000;

void clickBar(CCameraSet &page, const char *button)
{
    auto *push = page.saveTip()->findChild<QPushButton *>(QLatin1String(button));
    QVERIFY(push);
    QTest::mouseClick(push, Qt::LeftButton);
}

} // namespace

class TestCCameraSet : public StorageTestCase
{
    Q_OBJECT
public:
    TestCCameraSet()
        : StorageTestCase({ TestSupport::simulatedMediaCamera(QStringLiteral("h264"), 25) },
            { QStringLiteral("s3cret") })
    {
    }

private slots:
    void init();
    void cleanup() { StorageTestCase::cleanup(); }

    void previewShowsTheCamera();
    void disabledCameraShowsTextAndSaves();
    void unknownNameShowsNothing();
    void firstOfTwoEqualNamesIsShown();
    void saveWritesOneRecord_data();
    void saveWritesOneRecord();
    void saveWithoutEditsAsksNothing();
    void nextCameraStartsWithoutTheBar_data();
    void nextCameraStartsWithoutTheBar();
    void barTakesAtMostTwoLines_data();
    void barTakesAtMostTwoLines();
    void previewTextsStandOnDark_data();
    void previewTextsStandOnDark();
    void noRebuildsTheRowWhilePreviewRuns();
    void failures_data();
    void failures();
    void doubleClickOpensTheProperties();
    void silentCameraLeavesThePageResponsive();

private:
    // Makes "Cam"'s stored device the one `target` reaches; its second channel is switched off.
    void pointTheCameraAt(const DT_DEVICE_PARAM &target);

    QByteArray storedBytes(int camera)
    {
        const DT_STORAGE_INFO record = storageOf(camera);
        return bytesOf(&record, 1);
    }
};

void TestCCameraSet::init()
{
    StorageTestCase::init();
    if (setUpSkipped())
        return;
    // "Cam" becomes the simulated camera.
    pointTheCameraAt(fx().sim().deviceRecord(CameraDevice));
}

void TestCCameraSet::pointTheCameraAt(const DT_DEVICE_PARAM &sim)
{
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
    channels[1].state.disabled = 1;
    QVERIFY(fx().db()->SetDeviceParam(
                DT_REQ_DEVICE_MODIFY, &device, 1, channels.data(), int(channels.size()))
        >= 0);
}

void TestCCameraSet::previewShowsTheCamera()
{
    ConsoleStyle style;
    QVERIFY(style.isValid());
    CCameraSet page;
    page.resize(800, 560);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.showInfo(QStringLiteral("Cam 1"));
    VideoWnd *preview = page.preview();
    // The window connects on a worker: the page has painted long before the picture comes.
    QCOMPARE(preview->infoType(), VideoWnd::InfoConnecting);
    QTRY_COMPARE_WITH_TIMEOUT(preview->playingChannelKey(), cameraKey(1), PictureTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(preview->hasPicture(), PictureTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(
        TestSupport::showsClipQuadrants(preview->surface()->grab().toImage()), 5000);
    QVERIFY(saveScreenshot(&page, QStringLiteral("camera-page.png")));

    QVERIFY(fx().sim().openLinks(CameraDevice) >= 1);
    page.stopPreview();
    QVERIFY(!preview->isPlaying());
    QTRY_COMPARE(fx().sim().openStreams(CameraDevice), 0);
    QTRY_COMPARE(fx().sim().openLinks(CameraDevice), 0);
}

void TestCCameraSet::disabledCameraShowsTextAndSaves()
{
    CCameraSet page;
    page.showInfo(QStringLiteral("Cam 2"));
    QCOMPARE(page.preview()->infoType(), VideoWnd::InfoChannelDisabled);
    QVERIFY(!page.preview()->isPlaying());
    QCOMPARE(page.cameraTable()->rowCount(), 1);
    // Loading the stored values marks nothing.
    QVERIFY(!page.isChanged());
    QVERIFY(page.saveTip()->isHidden());

    page.row()->retentionEditor()->setText(QStringLiteral("90"));
    QVERIFY(page.isChanged());
    clickBar(page, "SaveYes");
    QCOMPARE(storageOf(2).retentionMinutes, 90);
    QCOMPARE(responder().seen().size(), 0);
}

void TestCCameraSet::unknownNameShowsNothing()
{
    CCameraSet page;
    page.showInfo(QStringLiteral("Cam 1"));
    QTRY_COMPARE_WITH_TIMEOUT(page.preview()->playingChannelKey(), cameraKey(1), PictureTimeoutMs);
    page.showInfo(QStringLiteral("Cam 9"));
    QCOMPARE(page.cameraTable()->rowCount(), 0);
    QVERIFY(!page.row());
    QVERIFY(!page.preview()->isPlaying());
    QTRY_COMPARE(fx().sim().openLinks(CameraDevice), 0);
    // Nothing to save, and no row built for an empty key.
    page.saveInfo();
    QCOMPARE(page.cameraTable()->rowCount(), 0);
}

void TestCCameraSet::firstOfTwoEqualNamesIsShown()
{
    // A second device whose first channel is also "Cam 2"; the first stored one is shown.
    storeDevice(QStringLiteral("Cam"), 2, 0);
    CCameraSet page;
    page.showInfo(QStringLiteral("Cam 2"));
    QCOMPARE(page.channelKey(), cameraKey(2));
    QCOMPARE(page.cameraTable()->item(0, 0)->data(Qt::UserRole).toString(), cameraKey(2));
}

void TestCCameraSet::saveWritesOneRecord_data()
{
    QTest::addColumn<int>("camera");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("byBar");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("retention");
    QTest::addColumn<QString>("schedule");
    QTest::newRow("retention, bar") << 2 << "retention 90" << true << 3 << 90 << "Night";
    QTest::newRow("retention, leaving the page")
        << 2 << "retention 90" << false << 3 << 90 << "Night";
    QTest::newRow("schedule") << 1 << "schedule Night" << true << 2 << 7200 << "Night";
    QTest::newRow("always zeroes the schedule") << 1 << "mode 0" << true << 0 << 7200 << "";
    QTest::newRow("no mode saves never") << 1 << "mode -1" << true << 1 << 7200 << "";
    QTest::newRow("empty retention keeps the stored one")
        << 2 << "retention empty" << true << 3 << 2160 << "Night";
    QTest::newRow("zero retention keeps the stored one")
        << 2 << "retention 0" << true << 3 << 2160 << "Night";
}

void TestCCameraSet::saveWritesOneRecord()
{
    QFETCH(int, camera);
    QFETCH(QString, edit);
    QFETCH(bool, byBar);
    QFETCH(int, mode);
    QFETCH(int, retention);
    QFETCH(QString, schedule);

    const DT_STORAGE_INFO before = storageOf(camera);
    const DT_STORAGE_INFO untouched = storageOf(3 - camera);
    const int pushesBefore = fx().sim().pushes(0, DT_REQ_STORAGE_MODIFY).size();
    CCameraSet page;
    page.showInfo(QStringLiteral("Cam %1").arg(camera));
    CCameraStorageModel *row = page.row();
    QVERIFY(row);

    const QStringList parts = edit.split(QLatin1Char(' '));
    if (parts[0] == QLatin1String("mode")) {
        row->modeEditor()->setCurrentIndex(parts[1].toInt());
    } else if (parts[0] == QLatin1String("schedule")) {
        row->scheduleEditor()->setCurrentIndex(row->scheduleEditor()->findText(parts[1]));
    } else {
        // Typed in minutes: the unit "Minute" keeps the number as it stands.
        auto *number = row->retentionEditor()->findChild<QLineEdit *>();
        auto *unit = row->retentionEditor()->findChild<QComboBox *>();
        unit->setCurrentIndex(unit->count() - 1);
        number->clear();
        if (parts[1] != QLatin1String("empty"))
            QTest::keyClicks(number, parts[1]);
    }
    QVERIFY(page.isChanged());

    if (byBar) {
        clickBar(page, "SaveYes");
        QCOMPARE(responder().seen().size(), 0);
    } else {
        responder().pressButton(QStringLiteral("Yes"));
        page.saveInfo();
        QCOMPARE(responder().seen().size(), 1);
        QCOMPARE(responder().seen().first().text,
            QStringLiteral("You have made changes to the configuration. Save the changes to apply "
                           "them to the system?"));
    }
    QVERIFY(!page.isChanged());

    const DT_STORAGE_INFO after = storageOf(camera);
    QCOMPARE(after.recordMode, mode);
    QCOMPARE(after.retentionMinutes, retention);
    QCOMPARE(DtText::get(after.schedule.name), schedule);
    if (schedule.isEmpty()) {
        const DT_SCHEDULES_INFO zero {};
        QCOMPARE(bytesOf(&after.schedule, 1), bytesOf(&zero, 1));
    } else {
        const DT_SCHEDULES_INFO stored = this->schedule(schedule);
        QCOMPARE(bytesOf(&after.schedule, 1), bytesOf(&stored, 1));
    }
    // Every other byte as it was: the fields above set back give the record read before.
    DT_STORAGE_INFO expected = after;
    expected.recordMode = before.recordMode;
    expected.retentionMinutes = before.retentionMinutes;
    expected.schedule = before.schedule;
    QCOMPARE(bytesOf(&expected, 1), bytesOf(&before, 1));
    QCOMPARE(storedBytes(3 - camera), bytesOf(&untouched, 1));

    // One record pushed, byte-equal to the stored one.
    const QList<DevSimPush> pushes = fx().sim().pushes(0, DT_REQ_STORAGE_MODIFY);
    QCOMPARE(pushes.size(), pushesBefore + 1);
    QCOMPARE(pushes.last().records, storedBytes(camera));

    // The row was built again from the database.
    QCOMPARE(page.row()->retentionEditor()->text(), QString::number(retention));
}

void TestCCameraSet::saveWithoutEditsAsksNothing()
{
    CCameraSet page;
    page.showInfo(QStringLiteral("Cam 2"));
    const QStringList before = fx().everything();
    page.saveInfo();
    QCOMPARE(responder().seen().size(), 0);
    QCOMPARE(fx().everything(), before);

    // "No" to the question writes nothing, and the next save does not ask again.
    page.row()->retentionEditor()->setText(QStringLiteral("90"));
    responder().pressButton(QStringLiteral("No"));
    page.saveInfo();
    QCOMPARE(responder().seen().size(), 1);
    QCOMPARE(fx().everything(), before);
    page.saveInfo();
    QCOMPARE(responder().seen().size(), 1);
}

void TestCCameraSet::nextCameraStartsWithoutTheBar_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("written");
    QTest::newRow("yes") << "Yes" << 1;
    QTest::newRow("no") << "No" << 0;
}

// A change, then a move to another camera as the main window makes it (the leave question, then
// the next camera): whatever the answer, the next camera shows no bar and leaving it again writes
// and pushes nothing.
void TestCCameraSet::nextCameraStartsWithoutTheBar()
{
    QFETCH(QString, answer);
    QFETCH(int, written);
    const QByteArray first = storedBytes(1);
    const int pushesBefore = fx().sim().pushes(0, DT_REQ_STORAGE_MODIFY).size();
    CCameraSet page;
    page.resize(800, 560);
    page.show();
    page.showInfo(QStringLiteral("Cam 2"));
    page.row()->retentionEditor()->setText(QStringLiteral("90"));
    QVERIFY(page.saveTip()->isVisible());

    responder().pressButton(answer);
    page.saveInfo();
    page.stopPreview();
    QCOMPARE(responder().seen().size(), 1);
    QCOMPARE(storageOf(2).retentionMinutes, written ? 90 : 2160);
    page.showInfo(QStringLiteral("Cam 1"));
    QVERIFY(page.saveTip()->isHidden());
    QVERIFY(!page.isChanged());
    QVERIFY(!page.asksBeforeSave());

    page.saveInfo();
    page.stopPreview();
    QCOMPARE(responder().seen().size(), 1);
    QCOMPARE(fx().sim().pushes(0, DT_REQ_STORAGE_MODIFY).size(), pushesBefore + written);
    QCOMPARE(storedBytes(1), first);
}

void TestCCameraSet::barTakesAtMostTwoLines_data()
{
    QTest::addColumn<int>("width");
    // The page beside the navigation tree of a 1024 pixels wide main window, a maximised one,
    // and a narrow one.
    QTest::newRow("1024 wide window") << 780;
    QTest::newRow("maximised") << 1660;
    QTest::newRow("narrow") << 520;
    QTest::newRow("very narrow") << 420;
}

// The bar's question wraps onto a second line at most: the preview below keeps its room.
void TestCCameraSet::barTakesAtMostTwoLines()
{
    QFETCH(int, width);
    ConsoleStyle style;
    QVERIFY(style.isValid());
    CCameraSet page;
    page.resize(width, 560);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.showInfo(QStringLiteral("Cam 2"));
    page.row()->retentionEditor()->setText(QStringLiteral("90"));
    QVERIFY(page.saveTip()->isVisible());
    QApplication::processEvents();

    const int twoLines = 2 * page.saveTip()->fontMetrics().lineSpacing();
    QVERIFY2(page.saveTip()->height() <= twoLines + 12,
        qPrintable(QStringLiteral("%1 px tall").arg(page.saveTip()->height())));
    QVERIFY(page.saveTip()->height() >= 30);
    QVERIFY(page.preview()->height() >= 300);

    // The question is whole, or its second line ends in "..."; the tooltip holds it whole.
    const QString question = QStringLiteral("You have made changes to the configuration. Save the "
                                            "changes to apply them to the system?");
    QLabel *message = nullptr;
    for (QLabel *label : page.saveTip()->findChildren<QLabel *>()) {
        if (label->toolTip() == question)
            message = label;
    }
    QVERIFY(message);
    const QStringList lines = message->text().split(QLatin1Char('\n'));
    QVERIFY(lines.size() <= 2);
    if (message->text() != question) {
        QVERIFY2(
            lines.size() == 2 && lines[1].endsWith(QChar(0x2026)), qPrintable(message->text()));
        QVERIFY(question.startsWith(lines[0]));
        for (const QString &line : lines)
            QVERIFY(message->fontMetrics().horizontalAdvance(line) <= message->width());
    }
    QVERIFY(saveScreenshot(&page, QStringLiteral("camera-page-bar-%1.png").arg(width)));
}

void TestCCameraSet::previewTextsStandOnDark_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("disabled") << int(VideoWnd::InfoChannelDisabled);
    QTest::newRow("unreachable") << int(VideoWnd::InfoUnreachable);
}

// Under the console's style sheet the preview's white texts stand on the window's dark
// background, not on the page's light one.
void TestCCameraSet::previewTextsStandOnDark()
{
    QFETCH(int, type);
    ConsoleStyle style;
    QVERIFY(style.isValid());
    CCameraSet page;
    page.resize(800, 560);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.showInfo(QStringLiteral("Cam 2"));
    page.preview()->showInfoText(VideoWnd::InfoType(type));
    const QImage picture = page.preview()->grab().toImage();
    QVERIFY(!picture.isNull());

    int light = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (qGray(picture.pixel(x, y)) > 128)
                ++light;
        }
    }
    // The text's glyphs are the only light pixels, and there are some.
    QVERIFY2(light > 0, "no text drawn");
    QVERIFY2(light < picture.width() * picture.height() / 20,
        qPrintable(QStringLiteral("%1 of %2 pixels light")
                       .arg(light)
                       .arg(picture.width() * picture.height())));
    const QPoint middle = picture.rect().center();
    for (const QPoint at : { QPoint(2, 2), QPoint(middle.x(), 4), QPoint(4, middle.y()) })
        QVERIFY(qGray(picture.pixel(at)) < 64);
}

void TestCCameraSet::noRebuildsTheRowWhilePreviewRuns()
{
    CCameraSet page;
    page.showInfo(QStringLiteral("Cam 1"));
    QTRY_VERIFY_WITH_TIMEOUT(page.preview()->hasPicture(), PictureTimeoutMs);
    const QStringList before = fx().everything();
    page.row()->modeEditor()->setCurrentIndex(DT_RECORD_MODE_SCHEDULE);
    page.row()->retentionEditor()->setText(QStringLiteral("90"));
    QVERIFY(page.isChanged());

    clickBar(page, "SaveNo");
    QVERIFY(!page.isChanged());
    QVERIFY(!page.asksBeforeSave());
    QCOMPARE(page.cameraTable()->rowCount(), 1);
    QCOMPARE(page.row()->modeEditor()->currentIndex(), int(DT_RECORD_MODE_MOTION));
    QCOMPARE(page.row()->retentionEditor()->text(), QStringLiteral("7200"));
    QCOMPARE(page.row()->scheduleEditor()->currentText(), QStringLiteral("ALWAYS"));
    QVERIFY(page.preview()->isPlaying());
    QCOMPARE(page.preview()->playingChannelKey(), cameraKey(1));
    QCOMPARE(fx().sim().openStreams(CameraDevice), 1);
    QCOMPARE(fx().everything(), before);
    // A later edit of the rebuilt row marks the page again.
    page.row()->retentionEditor()->setText(QStringLiteral("60"));
    QVERIFY(page.isChanged());
    page.stopPreview();
}

void TestCCameraSet::failures_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("stopWorks");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QList<QByteArray>>("serviceCalls");
    QTest::addColumn<int>("stored");
    const QString database = QStringLiteral("Database error modify storage failure!");
    const QString server = QStringLiteral("Server error, restart the server!");
    const QList<QByteArray> restart { "stop Orvane_Server", "start Orvane_Server" };
    QTest::newRow("database refuses")
        << "database" << true << database << QList<QByteArray>() << 2160;
    QTest::newRow("server down") << "no server" << true << server << restart << 90;
    QTest::newRow("console's account refused") << "password" << true << server << restart << 90;
    QTest::newRow("server down, stop fails")
        << "no server" << false << server << QList<QByteArray> { "stop Orvane_Server" } << 90;
}

void TestCCameraSet::failures()
{
    QFETCH(QString, failure);
    QFETCH(bool, stopWorks);
    QFETCH(QString, box);
    QFETCH(QList<QByteArray>, serviceCalls);
    QFETCH(int, stored);

    ScriptedServiceControl services;
    services.stopWorks = stopWorks;
    if (failure == QLatin1String("database"))
        QVERIFY(fx().failWrites(QStringLiteral("storage"), QStringLiteral("UPDATE")));
    else
        QVERIFY(fx().cutServer(failure));

    CCameraSet page;
    page.showInfo(QStringLiteral("Cam 2"));
    page.row()->retentionEditor()->setText(QStringLiteral("90"));
    responder().pressButton(QStringLiteral("OK"));
    clickBar(page, "SaveYes");
    QVERIFY(responder().waitUntilAnswered());
    QCOMPARE(responder().seen().size(), 1);
    QCOMPARE(responder().seen().first().text, box);
    QCOMPARE(responder().seen().first().caption, QStringLiteral("Quillmar"));
    QCOMPARE(services.controlCalls(), serviceCalls);
    QCOMPARE(storageOf(2).retentionMinutes, stored);
    QCOMPARE(page.row()->retentionEditor()->text(), QString::number(stored));
}

void TestCCameraSet::doubleClickOpensTheProperties()
{
    CCameraSet page;
    page.showInfo(QStringLiteral("Cam 2"));
    page.row()->retentionEditor()->setText(QStringLiteral("90"));
    QSignalSpy relayed(&page, &CCameraSet::dataChange);
    responder().handleWith([&](QWidget *modal) {
        // The dialog's own report reaches the main window through the page.
        QVERIFY(QMetaObject::invokeMethod(modal, "dataChange"));
        qobject_cast<QDialog *>(modal)->reject();
    });
    QTableWidgetItem *name = page.cameraTable()->item(0, CCameraStorageModel::NameColumn);
    emit page.cameraTable()->itemDoubleClicked(name);
    QCOMPARE(responder().pending(), 0);
    QCOMPARE(responder().seen().first().className, QStringLiteral("CCameraProperties"));
    QCOMPARE(relayed.count(), 1);
    // The row is not reloaded: the unsaved edit is still there.
    QCOMPARE(page.row()->retentionEditor()->text(), QStringLiteral("90"));
    QVERIFY(page.isChanged());
}

// A camera that accepts the connection and never answers: the page shows its row and the
// preview's "connecting" text at once, the GUI thread goes on turning while the preview waits
// (the connect time-out, 3 s), and the preview ends in its text for an unreachable camera.
void TestCCameraSet::silentCameraLeavesThePageResponsive()
{
    TestSupport::SilentPeer silent("127.0.0.5");
    QVERIFY(silent.isListening());
    pointTheCameraAt(silent.record());
    CCameraSet page;
    page.resize(800, 560);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    TestSupport::GuiStallMeter meter;
    meter.start();
    page.showInfo(QStringLiteral("Cam 1"));
    VideoWnd *preview = page.preview();
    QCOMPARE(page.cameraTable()->rowCount(), 1);
    QCOMPARE(preview->infoType(), VideoWnd::InfoConnecting);
    QVERIFY(silent.waitForAccepted(1, 5000));
    QTRY_COMPARE_WITH_TIMEOUT(preview->infoType(), VideoWnd::InfoUnreachable, 10000);
    meter.stop();
    QVERIFY2(meter.longestGapMs() < TestSupport::MaxGuiStallMs,
        qPrintable(
            QStringLiteral("the GUI thread stood still for %1 ms").arg(meter.longestGapMs())));
    QVERIFY(!preview->isPlaying());
    QTRY_COMPARE(silent.openCount(), 0);
}

ORVANE_TEST_MAIN(TestCCameraSet)
#include "tst_ccameraset.moc"
