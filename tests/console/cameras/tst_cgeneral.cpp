// The general settings page: the name and enabled rules while editing, the channel record it
// hands to the dialog, and the live preview of a simulated camera.

#include "cameras/cgeneral.h"
#include "clipcolours.h"

#include "clipencoder.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "hardwaretestcase.h"
#include "screenshot.h"
#include "simdevices.h"
#include "testmain.h"
#include "testrecords.h"
#include "videownd.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include <cstring>

namespace {

// Compared word for word with what the message box showed, so a change to the page's wording has
// to be made here too.
const QString NameTaken = QStringLiteral("Name already exists, modify the invalid!");
const QString TooMany = QStringLiteral(
    "Have exceeded the maximum number of channels supported, please disable other channels");

} // namespace

// The test cases talk to the page and read back its message boxes through responder(), and the
// simulated camera given to the base class is device 1 in the fx().sim() calls.
class TestCGeneral : public HardwareTestCase
{
    Q_OBJECT
public:
    TestCGeneral()
        : HardwareTestCase({ TestSupport::simulatedMediaCamera(QStringLiteral("h264"), 25) },
            { QStringLiteral("s3cret") })
    {
    }

private slots:
    // Qt Test finds init and cleanup by name and runs them around each data row, so forwarding to
    // the base class gives every row its own setup and teardown.
    void init() { HardwareTestCase::init(); }
    void cleanup() { HardwareTestCase::cleanup(); }

    void nameChange_data();
    void nameChange();
    void enabledLimit_data();
    void enabledLimit();
    void getInfoChangesOnlyFlagAndName();
    void previewPlaysTheCamera();
    void disabledCameraShowsItsText();
    void unknownCameraStartsNothing();

private:
    // The simulated camera stored with its two channels "Live 1" and "Live 2"; the second
    // disabled when `secondDisabled`.
    QList<DT_CHANNEL_PARAM> storeSimulatedCamera(bool secondDisabled)
    {
        // The key, owner and name are filled in before the channel records are made, because
        // channelRecord builds each channel from this device.
        DT_DEVICE_PARAM device = fx().sim().deviceRecord(1);
        CSystemInfo::GetGuid(device.guid, int(sizeof device.guid));
        DtText::set(device.ownerGuid, QStringLiteral(DT_OWNER_SERVER_GUID));
        DtText::set(device.name, QStringLiteral("Live"));
        device.channelCount = 2;
        QList<DT_CHANNEL_PARAM> channels { channelRecord(device, 0, QStringLiteral("Live 1")),
            channelRecord(device, 1, QStringLiteral("Live 2")) };
        // Set before the device is stored, because the page under test reads the stored state and
        // not this list.
        channels[1].state.disabled = secondDisabled ? 1 : 0;
        // A negative result is a failed store. The empty list then fails the callers' check for
        // two channels, so no test goes on without its camera.
        if (fx().db()->SetDeviceParam(DT_REQ_DEVICE_ADD, &device, 1, channels.data(), 2) < 0)
            return {};
        return channels;
    }
};

// "Cam 1" of three cameras renamed by typing and leaving the field.
void TestCGeneral::nameChange_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("warned");
    QTest::newRow("empty gives the name back") << ""
                                               << "Cam 1" << false;
    QTest::newRow("another camera's name") << "Cam 2"
                                           << "Cam 1" << true;
    QTest::newRow("its own name") << "Cam 1"
                                  << "Cam 1" << false;
    // "cam 2" is accepted although "Cam 2" exists: the duplicate check is case-sensitive.
    QTest::newRow("differs only in case") << "cam 2"
                                          << "cam 2" << false;
    QTest::newRow("a new name") << "Gate"
                                << "Gate" << false;
}

void TestCGeneral::nameChange()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, warned);
    storeDevice(QStringLiteral("Cam"), 3);
    // The answer is queued before the field is left, because the warning opens inside the
    // editingFinished call and is counted straight after it.
    if (warned)
        responder().pressButton(QStringLiteral("OK"));

    CGeneral page;
    page.showInfo(QStringLiteral("Cam 1"));
    QCOMPARE(page.nameEdit()->text(), QStringLiteral("Cam 1"));
    QCOMPARE(page.nameEdit()->maxLength(), 21);
    page.nameEdit()->setText(typed);
    // setText does not emit editingFinished, so the signal is sent by hand in place of the focus
    // leaving the field.
    emit page.nameEdit()->editingFinished();
    QCOMPARE(page.nameEdit()->text(), shown);
    QCOMPARE(responder().seen().size(), warned ? 1 : 0);
    if (warned) {
        QCOMPARE(responder().seen().first().text, NameTaken);
        QCOMPARE(responder().seen().first().caption, QStringLiteral("Quillmar"));
    }
    // The record must carry the name shown, not the one refused: typing "Cam 2" into "Cam 1" still
    // hands back "Cam 1".
    DT_CHANNEL_PARAM out {};
    page.getInfo(&out);
    QCOMPARE(DtText::get(out.name), shown);
}

// A device with 257 channels of which `enabled` are enabled; the camera clicked once or twice.
void TestCGeneral::enabledLimit_data()
{
    QTest::addColumn<int>("enabled");
    QTest::addColumn<QString>("camera");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<bool>("warned");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("count");
    // Cam 1 is one of the 256, so unchecking brings the count to 255 and checking it again to 256,
    // which is allowed without a warning.
    QTest::newRow("256 enabled with it: uncheck, check")
        << 256 << "Cam 1" << 2 << false << true << 256;
    // Cam 257 is the disabled one here. Checking it would make 257, so the box springs back and
    // the count stays at 256.
    QTest::newRow("256 enabled without it: check refused")
        << 256 << "Cam 257" << 1 << true << false << 256;
    QTest::newRow("255 enabled: check accepted") << 255 << "Cam 257" << 1 << false << true << 256;
    // The count runs 256, 255, 256. Each click has to move it by one, or the third click would be
    // refused or end on a wrong number.
    QTest::newRow("255 enabled: check, uncheck, check")
        << 255 << "Cam 257" << 3 << false << true << 256;
}

void TestCGeneral::enabledLimit()
{
    QFETCH(int, enabled);
    QFETCH(QString, camera);
    QFETCH(int, clicks);
    QFETCH(bool, warned);
    QFETCH(bool, checked);
    QFETCH(int, count);
    storeDevice(QStringLiteral("Cam"), 257, enabled);
    if (warned)
        responder().pressButton(QStringLiteral("OK"));

    CGeneral page;
    page.showInfo(camera);
    // The count covers the stored channels, not just the one shown: for Cam 257 it reads 256 while
    // that camera itself is disabled.
    QCOMPARE(page.enabledCount(), enabled);
    // click() goes the way of a user's click, with the clicked signal, which setChecked would not
    // send.
    for (int i = 0; i < clicks; ++i)
        page.enabledBox()->click();
    QCOMPARE(page.enabledBox()->isChecked(), checked);
    QCOMPARE(page.enabledCount(), count);
    QCOMPARE(responder().seen().size(), warned ? 1 : 0);
    if (warned)
        QCOMPARE(responder().seen().first().text, TooMany);
    DT_CHANNEL_PARAM out {};
    page.getInfo(&out);
    // The record stores the opposite of the box, so a refused check leaves disabled at 1.
    QCOMPARE(out.state.disabled, checked ? 0 : 1);
}

// A channel stored with every byte patterned: the page hands back the stored bytes with only
// the enabled flag and the name changed.
void TestCGeneral::getInfoChangesOnlyFlagAndName()
{
    DT_DEVICE_PARAM device
        = deviceRecord(QStringLiteral("Pat"), QStringLiteral("127.0.0.9"), 8000, 1);
    // With a pattern in every byte, a field the page drops or clears shows up in the comparison.
    // Only the fields needed to store and find the channel are overwritten below.
    auto channel = TestRecords::patterned<DT_CHANNEL_PARAM>(5);
    TestRecords::putKey(channel.key, QByteArrayLiteral("CHANNEL-PATTERNED"));
    // The channel must carry its device's key, since storedChannels looks it up by that key.
    std::memcpy(channel.deviceKey, device.guid, sizeof channel.deviceKey);
    TestRecords::putKey(channel.name, QByteArrayLiteral("Patterned"));
    channel.state.disabled = 1;
    QVERIFY(fx().db()->SetDeviceParam(DT_REQ_DEVICE_ADD, &device, 1, &channel, 1) >= 0);
    // The record as read back is the reference, so the comparison measures the page and not the
    // trip through the database.
    const QList<DT_CHANNEL_PARAM> stored = storedChannels(DtText::get(device.guid));
    QCOMPARE(stored.size(), 1);

    CGeneral page;
    page.showInfo(QStringLiteral("Patterned"));
    QVERIFY(!page.enabledBox()->isChecked());
    page.enabledBox()->click();
    // Five characters but seven UTF-8 bytes, as ö and ß take two each, so a name stored in another
    // encoding fails the byte check at the end.
    page.nameEdit()->setText(QStringLiteral("Größe"));
    emit page.nameEdit()->editingFinished();
    DT_CHANNEL_PARAM out;
    // Any byte getInfo leaves unwritten stays 0xEE and fails the comparison, so the whole record
    // has to be filled.
    std::memset(&out, 0xEE, sizeof out);
    page.getInfo(&out);

    DT_CHANNEL_PARAM expected = stored.first();
    expected.state.disabled = 0;
    DtText::set(expected.name, QStringLiteral("Größe"));
    QCOMPARE(TestRecords::bytesOf(out), TestRecords::bytesOf(expected));
    QCOMPARE(DtText::bytes(out.name), QStringLiteral("Größe").toUtf8());
}

// An enabled camera plays its own channel in the preview until the preview stops.
void TestCGeneral::previewPlaysTheCamera()
{
    const QList<DT_CHANNEL_PARAM> channels = storeSimulatedCamera(false);
    QCOMPARE(channels.size(), 2);
    CGeneral page;
    page.resize(520, 560);
    page.showInfo(QStringLiteral("Live 2"));
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    VideoWnd *preview = page.previewWindow();
    QVERIFY(preview);
    QVERIFY(!preview->isPlaying());
    QCOMPARE(fx().sim().openLinks(1), 0); // nothing before the preview starts

    page.startPreview();
    // The picture arrives some time after startPreview returns, so the test polls for up to ten
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(preview->hasPicture(), 10000);
    // Live 2 is channels[1] and channel 1 on the device, counted from zero. Checking key and
    // channel number catches a preview that plays the first channel instead.
    QCOMPARE(preview->playingChannelKey(), DtText::get(channels[1].key));
    const QSize clipSize(320, 240);
    QTRY_VERIFY(TestSupport::showsClipFitted(preview->surface()->grab().toImage(), clipSize));
    QCOMPARE(fx().sim().openStreams(1), 1);
    QCOMPARE(fx().sim().streams(1).first().channel, 1);
    {
        // The style object lives only in this block, around the screenshot.
        ConsoleStyle style;
        QVERIFY(style.isValid());
        TestSupport::screenshot(&page, QStringLiteral("camera-general-preview.png"));
    }

    page.stopPreview();
    QVERIFY(!preview->isPlaying());
    // The window stops playing at once, but the simulator sees the stream and the link close
    // later, so both counts are polled.
    QTRY_COMPARE(fx().sim().openStreams(1), 0);
    QTRY_COMPARE(fx().sim().openLinks(1), 0);
    page.stopPreview(); // a second stop is harmless
}

// A camera stored as disabled shows the window's text for it, also after its box was checked,
// and connects nothing.
void TestCGeneral::disabledCameraShowsItsText()
{
    QCOMPARE(storeSimulatedCamera(true).size(), 2);
    CGeneral page;
    page.showInfo(QStringLiteral("Live 2"));
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(!page.enabledBox()->isChecked());
    page.enabledBox()->click();
    QVERIFY(page.enabledBox()->isChecked());

    // The checked box is only an edit in the page. The preview goes by the stored flag, which
    // still says disabled.
    page.startPreview();
    VideoWnd *preview = page.previewWindow();
    // Compared as a plain number, so renumbering the info types fails here.
    QCOMPARE(int(preview->infoType()), 19);
    QCOMPARE(preview->infoText(), VideoWnd::textFor(VideoWnd::InfoChannelDisabled));
    QVERIFY(!preview->isPlaying());
    // A connection started by mistake needs time to reach the simulator, or the zero below would
    // prove nothing.
    QTest::qWait(200);
    QCOMPARE(fx().sim().linksOpened(1), 0);
    page.stopPreview();
}

// No channel of that name: empty fields, a zero-filled record, and no device to preview.
void TestCGeneral::unknownCameraStartsNothing()
{
    storeDevice(QStringLiteral("Cam"), 2);
    CGeneral page;
    page.showInfo(QStringLiteral("Nobody"));
    QCOMPARE(page.nameEdit()->text(), QString());
    QVERIFY(!page.enabledBox()->isChecked());
    // The count does not depend on the channel shown, so both stored cameras are counted even for
    // an unknown name.
    QCOMPARE(page.enabledCount(), 2);
    page.startPreview();
    QVERIFY(!page.previewWindow()->isPlaying());
    QCOMPARE(int(page.previewWindow()->infoType()), int(VideoWnd::InfoNone));
    DT_CHANNEL_PARAM out;
    std::memset(&out, 0xEE, sizeof out);
    page.getInfo(&out);
    DT_CHANNEL_PARAM expected {};
    // The unchecked box is handed back as disabled, so this flag is the one field that is not
    // zero.
    expected.state.disabled = 1;
    QCOMPARE(TestRecords::bytesOf(out), TestRecords::bytesOf(expected));
    page.stopPreview();
}

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
ORVANE_TEST_MAIN(TestCGeneral)
#include "tst_cgeneral.moc"
