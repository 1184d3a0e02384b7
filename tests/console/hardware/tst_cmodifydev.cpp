// The device network settings dialog against simulated devices through the console's own SDK
// start: what it shows, what reaches the device, where it connects, a refused log-in, a set that
// fails, and the values it refuses to send; a silent or late device while the dialog keeps
// painting, and the dialog closed or destroyed while its connection runs.

#include "hardware/cmodifydev.h"

#include "dtshared.h"
#include "dttextfield.h"
#include "guistallmeter.h"
#include "hardware/ccheckthreads.h"
#include "hardwaretestcase.h"
#include "silentpeer.h"
#include "simdevices.h"
#include "testmain.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace {

// Devices after the recording server (index 0).
enum SimDevice { Camera = 1, OnvifCamera, Utf8Camera, NoGatewayCamera, LateCamera };

// How long a device that answers late keeps each answer back (the layer waits 2 s for a greeting
// and for each answer, below).
constexpr int LateAnswerMs = 600;

// The euro sign has no Latin-1 code, so a Latin-1 conversion would lose it. In UTF-8 the 11
// characters take 15 bytes.
const QString Utf8Password = QStringLiteral("p\u00E4ss-\u20AC-w\u00F6rd");

// The order of the returned list must match SimDevice: the first entry becomes device 1, because
// index 0 is the recording server, and the last becomes LateCamera, 5. A new device needs its
// place in both. The function runs as a constructor argument of the base class, so the time-outs
// are set before the fixture exists.
QList<DevSimDevice> devices()
{
    // Short time-outs, so a silent device fails within seconds: greeting and answers 2 s each.
    qputenv("MARISK_WAIT_TIMES", "2000,2000,1500");
    DevSimDevice camera = TestSupport::simulatedCamera("127.0.0.2");
    camera.name = "Lobby";
    camera.mask = "255.0.0.0";
    camera.gateway = "127.0.0.1";
    camera.dns = "127.0.0.53";
    camera.rtspPort = 554;
    DevSimDevice onvif = TestSupport::simulatedCamera("127.0.0.3");
    onvif.vendor = DT_VENDOR_ONVIF;
    onvif.dhcp = true;
    DevSimDevice utf8 = TestSupport::simulatedCamera("127.0.0.4");
    utf8.password = Utf8Password.toUtf8();
    DevSimDevice noGateway = TestSupport::simulatedCamera("127.0.0.5");
    // Empty texts, not zeros: this device has neither gateway nor DNS, and the dialog has to let
    // both stay empty.
    noGateway.gateway = "";
    noGateway.dns = "";
    return { camera, onvif, utf8, noGateway, TestSupport::simulatedCamera("127.0.0.6") };
}

QLineEdit *box(QDialog &dialog, const char *label)
{
    return boxBeside<QLineEdit>(&dialog, QString::fromLatin1(label));
}

// The text must match exactly, with the colon where the dialog has one ("Subnet Mask" has none).
// Hidden labels are found as well; with no match the result is null.
QLabel *label(QDialog &dialog, const char *text)
{
    for (QLabel *candidate : dialog.findChildren<QLabel *>()) {
        if (candidate->text() == QLatin1String(text))
            return candidate;
    }
    return nullptr;
}

// Takes the first check box found, so the dialog must hold no other one; a second would need a
// name or a text to tell them apart.
QCheckBox *dhcp(QDialog &dialog)
{
    return dialog.findChild<QCheckBox *>();
}

QLabel *busyText(QDialog &dialog)
{
    return label(dialog, "Modifying the device...");
}

// Clicks "Modify" and waits until its connection has ended and the dialog has given its answer.
bool modify(QDialog &dialog, int timeoutMs = 20000)
{
    // The wait ends in one of three ways: an enabled button means the dialog stayed open with its
    // answer, a hidden dialog means it closed, and a time-out returns false. This needs the dialog
    // to disable the button within the click, otherwise the wait would end before the connection
    // had begun.
    QAbstractButton *button = buttonNamed(&dialog, QStringLiteral("Modify"));
    button->click();
    return QTest::qWaitFor([&] { return button->isEnabled() || !dialog.isVisible(); }, timeoutMs);
}

} // namespace

// The tests take a record from the simulator in place of a scan, drive the dialog with it, and
// check the outcome in the dialog, in the simulated device and in the SDK's log lines. Counts such
// as one log-in attempt are absolute, so they need a fresh simulator and log for each test row.
class TestModifyDev : public HardwareTestCase
{
    Q_OBJECT
public:
    TestModifyDev()
        : HardwareTestCase(devices(), { QStringLiteral("s3cret"), Utf8Password })
    {
    }

private:
    // Returns a copy, so a test can change the record, for instance its vendor or address, without
    // touching the simulated device.
    DT_DEVICE_NET_PARAM scanned(int device) { return fx().sim().netParam(device); }

    // The answer to the next box, which must say `text` under the caption "warning".
    void expectWarning(const QString &text)
    {
        // Has to be set before the action that raises the box, because a modal box holds up the
        // code that opened it. The text is captured by value, as the handler runs after this
        // function has returned. Tests then call waitUntilAnswered, since a box that did not come
        // would otherwise pass unnoticed.
        responder().handleWith([text](QWidget *modal) {
            QCOMPARE(modal->windowTitle(), QStringLiteral("warning"));
            auto *ok = buttonNamed(modal, QStringLiteral("Ok"));
            QVERIFY(ok);
            QCOMPARE(responderText(modal), text);
            ok->click();
        });
    }
    // QMessageBox gives the label with its main text this object name. With no such label the
    // result is empty and the comparison fails.
    static QString responderText(QWidget *modal)
    {
        for (QLabel *label : modal->findChildren<QLabel *>()) {
            if (label->objectName() == QLatin1String("qt_msgbox_label"))
                return label->text();
        }
        return QString();
    }

private slots:
    void showsTheScannedRecord_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<bool>("onvif");
        QTest::newRow("own protocol") << int(Camera) << false;
        QTest::newRow("ONVIF") << int(OnvifCamera) << true;
    }
    void showsTheScannedRecord()
    {
        QFETCH(int, device);
        QFETCH(bool, onvif);
        const DT_DEVICE_NET_PARAM record = scanned(device);
        // The second opening checks that nothing typed in the first is kept: the word put into the
        // password box at the end of the pass must be gone.
        for (int opening = 0; opening < 2; ++opening) {
            CModifyDev dialog(record);
            dialog.show();
            QCOMPARE(
                dialog.windowTitle(), QStringLiteral("Modify Device Configuration Information"));
            QCOMPARE(box(dialog, "Device Name:")->text(), DtText::get(record.name));
            QVERIFY(!box(dialog, "Device Name:")->isEnabled());
            QCOMPARE(box(dialog, "IP Address:")->text(), DtText::get(record.ip));
            QCOMPARE(box(dialog, "Subnet Mask")->text(), DtText::get(record.mask));
            QCOMPARE(box(dialog, "GateWay:")->text(), DtText::get(record.gateway));
            QCOMPARE(box(dialog, "DNS:")->text(), DtText::get(record.dns));
            QCOMPARE(box(dialog, "HTTP Port")->text(), QString::number(record.httpPort));
            QCOMPARE(box(dialog, "RTSP Port:")->text(), QString::number(record.rtspPort));
            // In an input mask 0 stands for an optional digit, and text() leaves unfilled places
            // out, so an address with short numbers reads back as typed and can be compared with
            // the record.
            QCOMPARE(box(dialog, "IP Address:")->inputMask(), QStringLiteral("000.000.000.000"));
            QCOMPARE(dhcp(dialog)->text(), QStringLiteral("DHCP Eanble"));
            QCOMPARE(dhcp(dialog)->isChecked(), record.dhcp != 0);
            // Every opening starts with "admin" and no password.
            QCOMPARE(box(dialog, "Username:")->text(), QStringLiteral("admin"));
            QCOMPARE(box(dialog, "Password")->text(), QString());
            QCOMPARE(box(dialog, "Password")->echoMode(), QLineEdit::Password);
            for (const char *hidden : { "GateWay:", "DNS:", "HTTP Port", "RTSP Port:" }) {
                QCOMPARE(label(dialog, hidden)->isHidden(), onvif);
                QCOMPARE(box(dialog, hidden)->isHidden(), onvif);
            }
            QCOMPARE(dhcp(dialog)->isHidden(), onvif);
            box(dialog, "Password")->setText(QStringLiteral("typed"));
        }
    }

    // The device takes the typed settings; the connection goes to the address and port the scan
    // reported although a new address was typed. An ONVIF device keeps what it does not show.
    void changeReachesTheDevice_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<QString>("password");
        QTest::newRow("own protocol") << int(Camera) << "s3cret";
        QTest::newRow("ONVIF") << int(OnvifCamera) << "s3cret";
        QTest::newRow("password outside Latin-1") << int(Utf8Camera) << Utf8Password;
        QTest::newRow("gateway and DNS left empty") << int(NoGatewayCamera) << "s3cret";
    }
    void changeReachesTheDevice()
    {
        QFETCH(int, device);
        QFETCH(QString, password);
        const DT_DEVICE_NET_PARAM before = scanned(device);
        const bool onvif = before.vendor == DT_VENDOR_ONVIF;
        const bool keepGateway = device == NoGatewayCamera;
        CModifyDev dialog(before);
        dialog.show();
        box(dialog, "IP Address:")->setText(QStringLiteral("10.1.2.3"));
        box(dialog, "Subnet Mask")->setText(QStringLiteral("255.255.0.0"));
        if (!keepGateway) {
            box(dialog, "GateWay:")->setText(QStringLiteral("10.1.0.1"));
            box(dialog, "DNS:")->setText(QStringLiteral("10.1.0.53"));
        }
        // For the ONVIF device these boxes and the DHCP box are hidden, but setText and setChecked
        // still work on them. The changed values must then stay in the dialog and not reach the
        // device.
        box(dialog, "HTTP Port")->setText(QStringLiteral("8080"));
        box(dialog, "RTSP Port:")->setText(QStringLiteral("5540"));
        dhcp(dialog)->setChecked(!dhcp(dialog)->isChecked());
        box(dialog, "Password")->setText(password);
        QVERIFY(modify(dialog));

        QVERIFY(responder().seen().isEmpty());
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(fx().sim().loginAttempts(device), 1);
        // The device sees the closed link a little after the dialog has gone, so this count is
        // polled.
        QTRY_COMPARE(fx().sim().openLinks(device), 0);

        // Starts from the record before the change and replaces just what should differ. The byte
        // comparison below then also catches a change in a field that this test does not mention.
        DT_DEVICE_NET_PARAM expected = before;
        DtText::set(expected.ip, QStringLiteral("10.1.2.3"));
        DtText::set(expected.mask, QStringLiteral("255.255.0.0"));
        if (!onvif) {
            if (!keepGateway) {
                DtText::set(expected.gateway, QStringLiteral("10.1.0.1"));
                DtText::set(expected.dns, QStringLiteral("10.1.0.53"));
            }
            expected.httpPort = 8080;
            expected.rtspPort = 5540;
            expected.dhcp = before.dhcp ? 0 : 1;
        }
        const DT_DEVICE_NET_PARAM after = fx().sim().netParam(device);
        QCOMPARE(DtText::get(after.ip), QStringLiteral("10.1.2.3"));
        QCOMPARE(bytesOf(&after, 1), bytesOf(&expected, 1));

        // Five debug lines, with numbers only.
        for (const char *call : { "DtSdkConnectDevice: ", "DtSdkLoginDevice: ",
                 "DtSdkSetNetParam: ", "DtSdkLogoutDevice: ", "DtSdkDisConnectDevice: " })
            QCOMPARE(fx().log().count(QString::fromLatin1(call)), 1);
    }

    // A wrong password: the warning, the link closed, the dialog open; the right one then works.
    void wrongPasswordCanBeCorrected()
    {
        const DT_DEVICE_NET_PARAM before = scanned(Camera);
        CModifyDev dialog(before);
        dialog.show();
        box(dialog, "Password")->setText(QStringLiteral("wrong"));
        expectWarning(QStringLiteral("User name or Password error"));
        QVERIFY(modify(dialog));
        QVERIFY(responder().waitUntilAnswered());
        QVERIFY(dialog.isVisible());
        QCOMPARE(fx().sim().loginAttempts(Camera), 1);
        QTRY_COMPARE(fx().sim().openLinks(Camera), 0);
        const DT_DEVICE_NET_PARAM unchanged = fx().sim().netParam(Camera);
        QCOMPARE(bytesOf(&unchanged, 1), bytesOf(&before, 1));

        box(dialog, "Subnet Mask")->setText(QStringLiteral("255.255.255.0"));
        box(dialog, "Password")->setText(QStringLiteral("s3cret"));
        QVERIFY(modify(dialog));
        QVERIFY(!dialog.isVisible());
        // The counter runs on through both tries: one refused, one accepted. The second try uses
        // the same dialog, which therefore must have become usable again after the warning.
        QCOMPARE(fx().sim().loginAttempts(Camera), 2);
        QCOMPARE(DtText::get(fx().sim().netParam(Camera).mask), QStringLiteral("255.255.255.0"));
    }

    // No access module serves these codes: nothing is connected.
    void devicesWithoutAccessModule_data()
    {
        QTest::addColumn<int>("vendor");
        QTest::addColumn<int>("type");
        QTest::newRow("XVR") << 13 << 107;
        QTest::newRow("ONVIF NVR") << 14 << 102;
    }
    void devicesWithoutAccessModule()
    {
        QFETCH(int, vendor);
        QFETCH(int, type);
        // The record keeps the address and port of a running camera, so a connection could succeed
        // if it were tried; the zero links at the end show that the codes alone stop it.
        DT_DEVICE_NET_PARAM record = scanned(Camera);
        record.vendor = vendor;
        record.deviceType = type;
        CModifyDev dialog(record);
        dialog.show();
        box(dialog, "Password")->setText(QStringLiteral("s3cret"));
        expectWarning(QStringLiteral("Connecting device failed"));
        QVERIFY(modify(dialog));
        QVERIFY(responder().waitUntilAnswered());
        QVERIFY(dialog.isVisible());
        QCOMPARE(fx().sim().linksOpened(Camera), 0);
    }

    // The link breaks right after the log-in: the set fails and is reported, the device is still
    // logged out and disconnected, and the dialog closes.
    void failedSetIsReported()
    {
        LinkWatch links;
        // The callback runs when the log-in line is written, between the log-in and the set. It
        // drops the link and holds the connection up, for at most 5 s, until the drop has been
        // noticed, so the set meets a dead link and not one that is about to die.
        fx().log().setOnMessage([this, &links](const QString &line) {
            if (line.startsWith(QLatin1String("DtSdkLoginDevice: "))) {
                fx().sim().dropLinks(Camera);
                links.waitForDrops(1, 5000);
            }
        });
        CModifyDev dialog(scanned(Camera));
        dialog.show();
        box(dialog, "Password")->setText(QStringLiteral("s3cret"));
        expectWarning(QStringLiteral("Modification fails"));
        QVERIFY(modify(dialog));
        // Removed before links goes out of scope, because the callback refers to it.
        fx().log().setOnMessage(nullptr);
        QVERIFY(responder().waitUntilAnswered());
        // A failed set closes the dialog, unlike a failed connection or log-in, after which it
        // stays open for another try.
        QVERIFY(!dialog.isVisible());
        const QStringList calls = { "DtSdkConnectDevice: ", "DtSdkLoginDevice: ",
            "DtSdkSetNetParam: ", "DtSdkLogoutDevice: ", "DtSdkDisConnectDevice: " };
        for (const QString &call : calls)
            QCOMPARE(fx().log().count(call), 1);
    }

    // A device that refuses the record after it was sent is not reported: the set call returns
    // once the request is out.
    void recordRefusedLaterIsNotReported()
    {
        const DT_DEVICE_NET_PARAM before = scanned(Camera);
        // The mask typed below differs from the device's own, so the byte comparison at the end
        // shows a real refusal and not a change to the same value.
        fx().sim().setRefusePush(Camera, true);
        CModifyDev dialog(before);
        dialog.show();
        box(dialog, "Subnet Mask")->setText(QStringLiteral("255.255.255.0"));
        box(dialog, "Password")->setText(QStringLiteral("s3cret"));
        QVERIFY(modify(dialog));
        QVERIFY(responder().seen().isEmpty());
        QVERIFY(!dialog.isVisible());
        const DT_DEVICE_NET_PARAM after = fx().sim().netParam(Camera);
        QCOMPARE(bytesOf(&after, 1), bytesOf(&before, 1));
    }

    // A device that stays silent, or answers each step late: the window keeps painting (no gap of
    // its event loop over 100 ms) and shows that it is busy while the connection runs, then gives
    // the answer it gives today: the silent one's connect fails after its time-out, the late one
    // takes the settings.
    void busyWhileTheDeviceIsSlow_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::newRow("silent device") << true;
        QTest::newRow("device answering late") << false;
    }
    void busyWhileTheDeviceIsSlow()
    {
        QFETCH(bool, silent);
        TestSupport::SilentPeer peer("127.0.0.7");
        QVERIFY(peer.isListening());
        DT_DEVICE_NET_PARAM record = scanned(LateCamera);
        if (silent) {
            DtText::set(record.ip, QStringLiteral("127.0.0.7"));
            record.httpPort = peer.port();
            expectWarning(QStringLiteral("Connecting device failed"));
        } else {
            // 600 ms lies under the 2 s allowed for each answer, so the steps are slow but none
            // times out.
            fx().sim().setAnswerDelay(LateCamera, LateAnswerMs);
        }
        CModifyDev dialog(record);
        dialog.show();
        box(dialog, "Subnet Mask")->setText(QStringLiteral("255.255.255.0"));
        box(dialog, "Password")->setText(QStringLiteral("s3cret"));
        QVERIFY(busyText(dialog));
        QVERIFY(busyText(dialog)->isHidden());

        // Started before the click, so that a click which blocked on the connection would count as
        // a gap too.
        TestSupport::GuiStallMeter meter;
        meter.start();
        QAbstractButton *button = buttonNamed(&dialog, QStringLiteral("Modify"));
        button->click();
        // The event loop has not run since the click returned, so these three checks show that the
        // click itself set the busy state and left the connection going. modify() would wait past
        // this moment.
        QVERIFY(!button->isEnabled());
        QVERIFY(!box(dialog, "Password")->isEnabled());
        QVERIFY(!busyText(dialog)->isHidden());
        QVERIFY(QTest::qWaitFor([&] { return button->isEnabled() || !dialog.isVisible(); }, 20000));
        meter.stop();
        QVERIFY2(meter.longestGapMs() <= TestSupport::MaxGuiStallMs,
            qPrintable(QString::number(meter.longestGapMs())));
        QVERIFY(busyText(dialog)->isHidden());

        if (silent) {
            QVERIFY(responder().waitUntilAnswered());
            QVERIFY(dialog.isVisible());
            // The peer accepted the link and sent nothing, so the failure comes from the time-out
            // and not from a refused connection; afterwards the link must be closed.
            QCOMPARE(peer.acceptedCount(), 1);
            QTRY_COMPARE(peer.openCount(), 0);
        } else {
            QVERIFY(responder().seen().isEmpty());
            QVERIFY(!dialog.isVisible());
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(
                DtText::get(fx().sim().netParam(LateCamera).mask), QStringLiteral("255.255.255.0"));
            QTRY_COMPARE(fx().sim().openLinks(LateCamera), 0);
        }
    }

    // The dialog closed, or destroyed, while its log-in waits for a late device: no answer shows,
    // nothing is sent, and the connection is logged out and closed.
    void goneWhileModifying_data()
    {
        QTest::addColumn<bool>("destroyed");
        QTest::newRow("closed") << false;
        QTest::newRow("destroyed") << true;
    }
    void goneWhileModifying()
    {
        QFETCH(bool, destroyed);
        const DT_DEVICE_NET_PARAM before = scanned(LateCamera);
        fx().sim().setAnswerDelay(LateCamera, LateAnswerMs);
        auto dialog = std::make_unique<CModifyDev>(before);
        dialog->show();
        box(*dialog, "Subnet Mask")->setText(QStringLiteral("255.255.255.0"));
        box(*dialog, "Password")->setText(QStringLiteral("s3cret"));
        buttonNamed(dialog.get(), QStringLiteral("Modify"))->click();
        // The attempt is counted when the log-in reaches the device, whose answer is then held
        // back for 600 ms. The dialog has to go within that gap, before the set could follow.
        QTRY_COMPARE(fx().sim().loginAttempts(LateCamera), 1);
        if (destroyed) {
            dialog.reset();
        } else {
            dialog->reject();
            // After a close the object lives on and must be back in its idle state at once,
            // although its connection is still running in the background.
            QVERIFY(buttonNamed(dialog.get(), QStringLiteral("Modify"))->isEnabled());
            QVERIFY(busyText(*dialog)->isHidden());
        }
        // The worker outlives the dialog: it still has to receive the late answer, log out and
        // disconnect. The counts and the log are read after it has ended.
        QTRY_COMPARE_WITH_TIMEOUT(CCheckThreads::liveCount(), 0, 20000);
        QTRY_COMPARE(fx().sim().openLinks(LateCamera), 0);
        // Gives an answer already queued for the dialog time to be delivered, so a wrongly shown
        // box would be seen below.
        QTest::qWait(100);
        QVERIFY(responder().seen().isEmpty());
        if (dialog)
            QCOMPARE(dialog->result(), int(QDialog::Rejected));
        const DT_DEVICE_NET_PARAM after = fx().sim().netParam(LateCamera);
        QCOMPARE(bytesOf(&after, 1), bytesOf(&before, 1));
        QCOMPARE(fx().log().count(QStringLiteral("DtSdkSetNetParam: ")), 0);
        QCOMPARE(fx().log().count(QStringLiteral("DtSdkLogoutDevice: ")), 1);
        QCOMPARE(fx().log().count(QStringLiteral("DtSdkDisConnectDevice: ")), 1);
    }

    // A refused value is named; the dialog stays open with it and no link reaches the device.
    void badValuesNeverLeave_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("warning");
        const QString ip
            = QStringLiteral("The IP address is not valid: it needs four numbers from 0 to 255.");
        const QString mask = QStringLiteral("The subnet mask is not valid: it needs four numbers "
                                            "from 0 to 255 whose bits are ones from the left, "
                                            "then zeros.");
        const QString gateway
            = QStringLiteral("The gateway is not valid: it needs four numbers from 0 to 255.");
        const QString dns
            = QStringLiteral("The DNS server is not valid: it needs four numbers from 0 to 255.");
        const QString http = QStringLiteral("The HTTP port must be a number from 1 to 65535.");
        const QString rtsp = QStringLiteral("The RTSP port must be a number from 1 to 65535.");
        QTest::newRow("address 999.1.1.1") << int(Camera) << "IP Address:"
                                           << "999.1.1.1" << ip;
        QTest::newRow("half an address") << int(Camera) << "IP Address:"
                                         << "10.1" << ip;
        QTest::newRow("ONVIF address 256.0.0.1") << int(OnvifCamera) << "IP Address:"
                                                 << "256.0.0.1" << ip;
        // In bits this mask is eight ones, eight zeros, eight ones, eight zeros: the second run of
        // ones breaks the rule.
        QTest::newRow("mask with a gap") << int(Camera) << "Subnet Mask"
                                         << "255.0.255.0" << mask;
        QTest::newRow("mask of zeros") << int(OnvifCamera) << "Subnet Mask"
                                       << "0.0.0.0" << mask;
        QTest::newRow("gateway 300.1.1.1") << int(Camera) << "GateWay:"
                                           << "300.1.1.1" << gateway;
        // An empty DNS is accepted while left as it was; once something is typed the box is
        // checked like the others, and two numbers are not four.
        QTest::newRow("empty DNS after a change") << int(NoGatewayCamera) << "DNS:"
                                                  << "10.1" << dns;
        QTest::newRow("empty HTTP port") << int(Camera) << "HTTP Port"
                                         << "" << http;
        QTest::newRow("RTSP port 0") << int(Camera) << "RTSP Port:"
                                     << "0" << rtsp;
        QTest::newRow("user name of 64 bytes")
            << int(Camera) << "Username:" << QString(64, QLatin1Char('u'))
            << "The user name is too long (at most 63 bytes).";
        // The limit counts UTF-8 bytes, not characters: 32 letters of two bytes each make 64.
        // Counting characters would let this one through.
        QTest::newRow("password of 64 bytes")
            << int(OnvifCamera) << "Password" << QString(32, QChar(0x00F6))
            << "The password is too long (at most 63 bytes).";
    }
    void badValuesNeverLeave()
    {
        QFETCH(int, device);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, warning);
        const DT_DEVICE_NET_PARAM before = scanned(device);
        CModifyDev dialog(before);
        dialog.show();
        // Set before the tested field, because in the password row both are the same box and the
        // long value has to win.
        box(dialog, "Password")->setText(QStringLiteral("s3cret"));
        auto *edit = boxBeside<QLineEdit>(&dialog, field);
        edit->setText(typed);
        // The input mask may reformat the text, so the comparison after the warning uses what the
        // box really held and not what was typed.
        const QString shown = edit->text();
        expectWarning(warning);
        QVERIFY(modify(dialog));
        QVERIFY(responder().waitUntilAnswered());
        QVERIFY(dialog.isVisible());
        QCOMPARE(edit->text(), shown);
        QCOMPARE(fx().sim().linksOpened(device), 0);
        QCOMPARE(fx().sim().loginAttempts(device), 0);
        QCOMPARE(fx().log().count(QStringLiteral("DtSdkConnectDevice: ")), 0);
        const DT_DEVICE_NET_PARAM after = fx().sim().netParam(device);
        QCOMPARE(bytesOf(&after, 1), bytesOf(&before, 1));
    }

    void screenshots_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<QString>("file");
        QTest::newRow("own protocol") << int(Camera) << "network-settings.png";
        QTest::newRow("ONVIF") << int(OnvifCamera) << "network-settings-onvif.png";
    }
    void screenshots()
    {
        QFETCH(int, device);
        QFETCH(QString, file);
        const ConsoleStyle style;
        QVERIFY(style.isValid());
        CModifyDev dialog(scanned(device));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The box draws this as masking characters, so the picture has a filled field without
        // readable text.
        box(dialog, "Password")->setText(QStringLiteral("typed"));
        QVERIFY(saveScreenshot(&dialog, file));
    }
};

ORVANE_TEST_MAIN(TestModifyDev)
#include "tst_cmodifydev.moc"
