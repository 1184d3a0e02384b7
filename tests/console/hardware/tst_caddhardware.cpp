// The add-hardware wizard end to end, against devsim as the recording server, as the devices and as
// the P2P relay, the console's own SDK start and the data layer on SQLite: the type page, the page
// flow back and forth, the scan way and the manual way from the type page to "OK", the
// channel-limit question on both ways, the main window's command and the welcome page running the
// real wizard, and pictures of every page.

#include "hardware/caddhardware.h"

#include "core/currentuser.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "hardware/caddcomplete.h"
#include "hardware/caddtype.h"
#include "hardware/cautoadddevice.h"
#include "hardware/cdevicetable.h"
#include "hardware/channellimitquestion.h"
#include "hardware/cipfilter.h"
#include "hardware/cmanualadddevice.h"
#include "hardware/cmanualcheckdevice.h"
#include "hardware/cmanualdevicetable.h"
#include "hardware/cmanufacturer.h"
#include "hardware/cp2ptable.h"
#include "hardwaretestcase.h"
#include "scriptedservicecontrol.h"
#include "simdevices.h"
#include "testmain.h"
#include "window/cconfigwizard.h"
#include "window/management.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

// Two cameras of the system's own protocol after the recording server (index 0).
const QStringList CameraAddresses { QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.3") };

// Then a DVR reached by address and a P2P camera reached through devsim's relay by its serial.
enum SimDevice { FirstCamera = 1, Recorder = 3, P2PCamera };
const QString RecorderAddress = QStringLiteral("127.0.0.4");
const QString P2PSerial = QStringLiteral("P2PCAM0001");

QList<DevSimDevice> devices()
{
    QList<DevSimDevice> list;
    for (const QString &address : CameraAddresses)
        list.append(TestSupport::simulatedCamera(address.toLatin1().constData()));
    DevSimDevice recorder = TestSupport::simulatedCamera("127.0.0.4");
    recorder.type = 101;
    recorder.channels = 8;
    DevSimDevice p2p = TestSupport::simulatedCamera("127.0.0.5");
    p2p.type = 108;
    p2p.serial = P2PSerial.toLatin1();
    list << recorder << p2p;
    return list;
}

// Types into the last (empty) row of an entry table: the key fields, then user and password.
void typeRow(QWidget *table, const QStringList &keys, const QString &user, const QString &password)
{
    const QStringList names = keys.size() > 1
        ? QStringList { QStringLiteral("edtHeadIP"), QStringLiteral("edtHeadPort") }
        : QStringList { QStringLiteral("edtP2PNo") };
    for (int i = 0; i < names.size(); ++i) {
        QLineEdit *field = table->findChildren<QLineEdit *>(names[i]).last();
        field->setFocus();
        field->setText(keys[i]);
    }
    table->findChildren<QLineEdit *>(QStringLiteral("edtHeadUser")).last()->setText(user);
    table->findChildren<QLineEdit *>(QStringLiteral("edtHeadPass")).last()->setText(password);
}

void press(QWidget *target, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)),
        button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void chooseType(CAddHardware &wizard, const char *option)
{
    press(wizard.findChild<QWidget *>(QString::fromLatin1(option)), Qt::LeftButton, Qt::LeftButton);
}

QPushButton *button(QWidget *wizard, const QString &text)
{
    return qobject_cast<QPushButton *>(buttonNamed(wizard, text));
}

QString currentPage(const CAddHardware &wizard)
{
    return QString::fromLatin1(wizard.pages()->currentWidget()->metaObject()->className());
}

// The visible buttons of the button row, in order.
QStringList visibleButtons(CAddHardware &wizard)
{
    QStringList shown;
    for (const char *text : { "Previous", "Next", "Cancel", "OK" }) {
        QPushButton *b = button(&wizard, QString::fromLatin1(text));
        if (b && b->isVisibleTo(&wizard) && b->parentWidget()->isVisibleTo(&wizard))
            shown << QString::fromLatin1(text);
    }
    return shown;
}

} // namespace

class TestAddHardware : public HardwareTestCase
{
    Q_OBJECT
public:
    TestAddHardware()
        : HardwareTestCase(
            devices(), { QStringLiteral("s3cret"), QStringLiteral("device-secret-1") })
    {
    }

private:
    // LAN searches go to the simulated devices only.
    void searchTheSimulator()
    {
        qputenv("MARISK_SEARCH_TARGETS", CameraAddresses.join(QLatin1Char(',')).toLatin1());
        qputenv("MARISK_SEARCH_PORT", QByteArray::number(fx().sim().searchPort()));
        writeDefaultPairs({ { QStringLiteral("admin"), QStringLiteral("s3cret") } });
    }

    // From the type page to the scan page with its scan completed and every row ticked.
    bool scanToTickedRows(CAddHardware &wizard)
    {
        chooseType(wizard, "lbAuto");
        button(&wizard, QStringLiteral("Next"))->click();
        button(&wizard, QStringLiteral("Next"))->click();
        auto *scan = qobject_cast<CAutoAddDevice *>(wizard.pages()->currentWidget());
        if (!scan)
            return false;
        return QTest::qWaitFor(
            [&] {
                if (!button(&wizard, QStringLiteral("Next"))->isEnabled()
                    || scan->table()->rowCount() != CameraAddresses.size())
                    return false;
                for (int row = 0; row < scan->table()->rowCount(); ++row) {
                    if (!scan->table()->isRowChecked(row))
                        return false;
                }
                return true;
            },
            20000);
    }

    // The whole scan way: the two cameras found, ticked and added; the wizard left with "OK".
    void runScanWay(CAddHardware &wizard)
    {
        QVERIFY(scanToTickedRows(wizard));
        button(&wizard, QStringLiteral("Next"))->click();
        QCOMPARE(currentPage(wizard), QStringLiteral("CAddComplete"));
        QCOMPARE(visibleButtons(wizard), QStringList { QStringLiteral("OK") });
        button(&wizard, QStringLiteral("OK"))->click();
    }

    // From the type page to the entry page with both tables typed in: the recorder by address
    // with "Auto-detect", the P2P camera by its serial.
    bool typeDevices(CAddHardware &wizard)
    {
        qputenv("MARISK_RELAY_PORT", QByteArray::number(fx().sim().relayPort()));
        chooseType(wizard, "lbManual");
        auto *entry = qobject_cast<CManualAddDevice *>(wizard.pages()->currentWidget());
        if (!entry)
            return false;
        typeRow(entry->addressTable(),
            { RecorderAddress, QString::number(fx().sim().port(Recorder)) },
            QStringLiteral("admin"), QStringLiteral("s3cret"));
        typeRow(
            entry->p2pTable(), { P2PSerial }, QStringLiteral("admin"), QStringLiteral("s3cret"));
        return button(&wizard, QStringLiteral("Next"))->isEnabled();
    }

    // Then on to the check page, with every check finished and both devices connected.
    bool checkTypedDevices(CAddHardware &wizard)
    {
        if (!typeDevices(wizard))
            return false;
        button(&wizard, QStringLiteral("Next"))->click();
        auto *check = qobject_cast<CManualCheckDevice *>(wizard.pages()->currentWidget());
        return check
            && QTest::qWaitFor(
                [&] {
                    return button(&wizard, QStringLiteral("Next"))->isEnabled()
                        && check->readyCount() == 2;
                },
                20000);
    }

    QStringList storedAddresses()
    {
        QStringList addresses;
        for (const DT_DEVICE_PARAM &device : fx().devices())
            addresses << DtText::get(device.address);
        addresses.sort();
        return addresses;
    }

private slots:
    // An option is chosen by a press with the left button alone.
    void typeOptionPress_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("held");
        QTest::addColumn<int>("type"); // 0: none
        const int left = Qt::LeftButton;
        const int right = Qt::RightButton;
        QTest::newRow("scan") << "lbAuto" << left << left << int(CAddType::Scan);
        QTest::newRow("manual") << "lbManual" << left << left << int(CAddType::Manual);
        QTest::newRow("right press") << "lbAuto" << right << right << 0;
        QTest::newRow("left with right held") << "lbManual" << left << (left | right) << 0;
    }
    void typeOptionPress()
    {
        QFETCH(QString, option);
        QFETCH(int, button);
        QFETCH(int, held);
        QFETCH(int, type);
        CAddType page;
        page.show();
        QSignalSpy selected(&page, &CAddType::selectType);
        press(page.findChild<QLabel *>(option), Qt::MouseButton(button), Qt::MouseButtons(held));
        if (type == 0) {
            QVERIFY(selected.isEmpty());
        } else {
            QCOMPARE(selected.count(), 1);
            QCOMPARE(selected.first().first().toInt(), type);
        }
    }

    // Each way starts on its first page with the button row shown; Previous from there goes back
    // to the type page and hides the row, and the other way then builds its own first page.
    void firstPagesAndBack_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("firstPage");
        QTest::addColumn<bool>("firstNext");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("secondPage");
        QTest::newRow("scan, then manual") << "lbAuto"
                                           << "CIPFilter" << true << "lbManual"
                                           << "CManualAddDevice";
        QTest::newRow("manual, then scan") << "lbManual"
                                           << "CManualAddDevice" << false << "lbAuto"
                                           << "CIPFilter";
    }
    void firstPagesAndBack()
    {
        QFETCH(QString, first);
        QFETCH(QString, firstPage);
        QFETCH(bool, firstNext);
        QFETCH(QString, second);
        QFETCH(QString, secondPage);
        CAddHardware wizard;
        wizard.show();
        QCOMPARE(wizard.pages()->currentIndex(), 0);
        QVERIFY(visibleButtons(wizard).isEmpty());

        chooseType(wizard, first.toLatin1().constData());
        QCOMPARE(currentPage(wizard), firstPage);
        QCOMPARE(wizard.pages()->currentIndex(), 1);
        QCOMPARE(visibleButtons(wizard),
            (QStringList {
                QStringLiteral("Previous"), QStringLiteral("Next"), QStringLiteral("Cancel") }));
        QCOMPARE(button(&wizard, QStringLiteral("Next"))->isEnabled(), firstNext);

        button(&wizard, QStringLiteral("Previous"))->click();
        QCOMPARE(wizard.pages()->currentIndex(), 0);
        QCOMPARE(wizard.pages()->count(), 1);
        QVERIFY(visibleButtons(wizard).isEmpty());

        chooseType(wizard, second.toLatin1().constData());
        QCOMPARE(currentPage(wizard), secondPage);
        QCOMPARE(wizard.pages()->count(), 2);
    }

    // Going back to the scan range page and forward again builds a new manufacturer page with
    // every entry ticked and a new scan page that searches again.
    void backAndForwardBuildsNewPages()
    {
        searchTheSimulator();
        CAddHardware wizard;
        wizard.show();
        QVERIFY(scanToTickedRows(wizard));
        QCOMPARE(fx().log().count(QStringLiteral("DtSdkOpenSearchDevice: ")), 2);
        QPointer<QWidget> firstScan = wizard.pages()->currentWidget();

        // Untick an entry of the manufacturer page, then leave it.
        button(&wizard, QStringLiteral("Previous"))->click();
        QVERIFY(firstScan.isNull());
        auto *manufacturers = qobject_cast<CManufacturer *>(wizard.pages()->currentWidget());
        QVERIFY(manufacturers);
        manufacturers->entryBox(2)->click();
        QVERIFY(!manufacturers->entryBox(2)->isChecked());
        button(&wizard, QStringLiteral("Previous"))->click();
        QCOMPARE(currentPage(wizard), QStringLiteral("CIPFilter"));
        QVERIFY(button(&wizard, QStringLiteral("Next"))->isEnabled());

        button(&wizard, QStringLiteral("Next"))->click();
        manufacturers = qobject_cast<CManufacturer *>(wizard.pages()->currentWidget());
        QVERIFY(manufacturers);
        for (int entry = 0; entry < 3; ++entry)
            QVERIFY(manufacturers->entryBox(entry)->isChecked());
        button(&wizard, QStringLiteral("Next"))->click();
        QCOMPARE(currentPage(wizard), QStringLiteral("CAutoAddDevice"));
        QCOMPARE(wizard.pages()->count(), 4);
        QVERIFY(QTest::qWaitFor(
            [&] { return fx().log().count(QStringLiteral("DtSdkOpenSearchDevice: ")) == 4; },
            5000));
    }

    // The scan way from the type page to "OK": the cameras found are ticked by their default
    // credentials, stored with their channels and pushed to the recording server; the wizard
    // reports the change once and "OK" closes it.
    void scanWayEndToEnd()
    {
        searchTheSimulator();
        CAddHardware wizard;
        wizard.show();
        QSignalSpy changed(&wizard, &CAddHardware::dataChange);
        QSignalSpy finished(&wizard, &QDialog::finished);
        runScanWay(wizard);

        QCOMPARE(changed.count(), 1);
        QCOMPARE(finished.count(), 1);
        QVERIFY(!wizard.isVisible());
        QCOMPARE(storedAddresses(), CameraAddresses);
        QCOMPARE(int(fx().channels().size()), 8);
        QCOMPARE(fx().sim().pushes(0, DT_REQ_DEVICE_ADD).size(), 1);
        QCOMPARE(fx().sim().pushes(0, DT_REQ_DEVICE_ADD).first().count, 2);
        QCOMPARE(fx().sim().pushes(0, DT_REQ_STORAGE_ADD).size(), 1);
        QCOMPARE(fx().sim().pushes(0, DT_REQ_STORAGE_ADD).first().count, 8);
    }

    // The manual way from the type page to "OK": a recorder typed by address is found with its
    // type by "Auto-detect", a P2P camera checks through the relay; both are stored (the P2P one
    // at the relay host under its serial) and pushed to the recording server. While the recorder
    // is probed the wizard shows no button and Escape does not close it.
    void manualWayEndToEnd()
    {
        CAddHardware wizard;
        wizard.show();
        QSignalSpy changed(&wizard, &CAddHardware::dataChange);
        QVERIFY(checkTypedDevices(wizard));
        button(&wizard, QStringLiteral("Next"))->click();
        QCOMPARE(currentPage(wizard), QStringLiteral("CAddComplete"));
        QVERIFY(visibleButtons(wizard).isEmpty());
        QTest::keyClick(&wizard, Qt::Key_Escape);
        QVERIFY(wizard.isVisible());
        QVERIFY(changed.count() == 1 || changed.wait(20000));
        QCOMPARE(visibleButtons(wizard), QStringList { QStringLiteral("OK") });
        QCOMPARE(changed.count(), 1);

        QList<DT_DEVICE_PARAM> stored = fx().devices();
        QCOMPARE(int(stored.size()), 2);
        // P2P devices come first.
        QCOMPARE(DtText::get(stored[0].name), P2PSerial);
        QCOMPARE(DtText::get(stored[0].serial), P2PSerial);
        QCOMPARE(DtText::get(stored[0].address), QStringLiteral("127.0.0.1"));
        QCOMPARE(stored[0].deviceType, 108);
        QCOMPARE(DtText::get(stored[1].name), RecorderAddress);
        QCOMPARE(stored[1].deviceType, 101);
        QCOMPARE(stored[1].vendor, 13);
        QCOMPARE(stored[1].port, int(fx().sim().port(Recorder)));
        QCOMPARE(int(fx().channels().size()), 2);
        QCOMPARE(fx().sim().pushes(0, DT_REQ_DEVICE_ADD).size(), 1);
        QCOMPARE(fx().sim().pushes(0, DT_REQ_STORAGE_ADD).size(), 1);
        button(&wizard, QStringLiteral("OK"))->click();
        QVERIFY(!wizard.isVisible());
    }

    // The recording server down at the end of the manual way: while the box says so (after the
    // probe thread has ended) the wizard neither closes nor goes back; after it the page
    // finishes, "OK" is left and the wizard is still there.
    void manualWayServerDownKeepsThePage()
    {
        CAddHardware wizard;
        wizard.show();
        QSignalSpy changed(&wizard, &CAddHardware::dataChange);
        QVERIFY(checkTypedDevices(wizard));
        QVERIFY(fx().cutServer(QStringLiteral("no server")));
        ScriptedServiceControl services;
        bool keptUnderTheBox = false;
        responder().handleWith([&](QWidget *box) {
            QWidget *page = wizard.pages()->currentWidget();
            wizard.reject();
            wizard.backClick();
            keptUnderTheBox = wizard.isVisible() && wizard.pages()->currentWidget() == page
                && qobject_cast<CAddComplete *>(page)
                && button(&wizard, QStringLiteral("Previous"))->isHidden()
                && button(&wizard, QStringLiteral("Next"))->isHidden();
            static_cast<QDialog *>(box)->accept();
        });
        button(&wizard, QStringLiteral("Next"))->click();
        QCOMPARE(currentPage(wizard), QStringLiteral("CAddComplete"));
        QVERIFY(changed.count() == 1 || changed.wait(20000));
        QVERIFY(keptUnderTheBox);
        QCOMPARE(responder().seen().size(), 1);
        QCOMPARE(
            responder().seen().first().text, QStringLiteral("Server error, restart the server!"));
        QCOMPARE(services.controlCalls(),
            (QList<QByteArray> { "stop Orvane_Server", "start Orvane_Server" }));
        QVERIFY(wizard.isVisible());
        QCOMPARE(currentPage(wizard), QStringLiteral("CAddComplete"));
        QCOMPARE(visibleButtons(wizard), QStringList { QStringLiteral("OK") });
        QCOMPARE(int(fx().devices().size()), 2);
        button(&wizard, QStringLiteral("OK"))->click();
        QVERIFY(!wizard.isVisible());
    }

    // Previous from the check page keeps the entries; Next then checks every device again in a
    // new check page.
    void manualBackAndForwardChecksAgain()
    {
        CAddHardware wizard;
        wizard.show();
        QVERIFY(checkTypedDevices(wizard));
        const int attempts = fx().sim().loginAttempts(Recorder);
        const int relayed = fx().sim().loginAttempts(P2PCamera);
        QVERIFY(attempts > 0 && relayed > 0);
        QPointer<QWidget> firstCheck = wizard.pages()->currentWidget();

        button(&wizard, QStringLiteral("Previous"))->click();
        QVERIFY(firstCheck.isNull());
        QCOMPARE(currentPage(wizard), QStringLiteral("CManualAddDevice"));
        QVERIFY(button(&wizard, QStringLiteral("Next"))->isEnabled());
        button(&wizard, QStringLiteral("Next"))->click();
        auto *check = qobject_cast<CManualCheckDevice *>(wizard.pages()->currentWidget());
        QVERIFY(check);
        QCOMPARE(check->total(), 2);
        QVERIFY(QTest::qWaitFor([&] { return check->readyCount() == 2; }, 20000));
        QCOMPARE(fx().sim().loginAttempts(Recorder), 2 * attempts);
        QCOMPARE(fx().sim().loginAttempts(P2PCamera), 2 * relayed);
    }

    // "Cancel" in the channel-limit question keeps the wizard on its page, buttons as they were.
    void channelLimitCancelKeepsThePage_data()
    {
        QTest::addColumn<bool>("scanWay");
        QTest::newRow("scan page") << true;
        QTest::newRow("check page") << false;
    }
    void channelLimitCancelKeepsThePage()
    {
        QFETCH(bool, scanWay);
        searchTheSimulator();
        storeDevice(QStringLiteral("Stored"), kMaxChannels);
        CAddHardware wizard;
        wizard.show();
        QVERIFY(scanWay ? scanToTickedRows(wizard) : checkTypedDevices(wizard));
        QWidget *page = wizard.pages()->currentWidget();
        const int pages = wizard.pages()->count();
        const QStringList buttonsBefore = visibleButtons(wizard);

        responder().pressButton(QStringLiteral("Cancel"));
        button(&wizard, QStringLiteral("Next"))->click();
        QCOMPARE(responder().seen().size(), 1);
        QVERIFY(responder().seen().first().text.startsWith(
            QStringLiteral("Has exceeded the maximum number of channels")));
        QCOMPARE(wizard.pages()->currentWidget(), page);
        QCOMPARE(wizard.pages()->count(), pages);
        QCOMPARE(visibleButtons(wizard), buttonsBefore);
        QVERIFY(button(&wizard, QStringLiteral("Next"))->isEnabled());
        QVERIFY(!wizard.findChild<CAddComplete *>());
        QCOMPARE(int(fx().devices().size()), 1);
    }

    // The finished report: with enable, "OK" alone, the change reported once, and "OK" closes;
    // without, no button and no change.
    void finishedReport_data()
    {
        QTest::addColumn<bool>("enable");
        QTest::newRow("finished") << true;
        QTest::newRow("finished, nothing to go on with") << false;
    }
    void finishedReport()
    {
        QFETCH(bool, enable);
        CAddHardware wizard;
        wizard.show();
        chooseType(wizard, "lbAuto");
        QSignalSpy changed(&wizard, &CAddHardware::dataChange);
        wizard.setBtnState(enable, true);
        QCOMPARE(changed.count(), enable ? 1 : 0);
        QCOMPARE(
            visibleButtons(wizard), enable ? QStringList { QStringLiteral("OK") } : QStringList());
        if (enable) {
            button(&wizard, QStringLiteral("OK"))->click();
            QVERIFY(!wizard.isVisible());
            QCOMPARE(changed.count(), 1);
        }
    }

    // Every page of the scan way and the manual entry page, with the console's style sheet, as
    // the user sees them in the wizard.
    void screenshots()
    {
        ConsoleStyle style;
        QVERIFY(style.isValid());
        searchTheSimulator();
        CAddHardware wizard;
        wizard.show();
        QVERIFY(saveScreenshot(&wizard, QStringLiteral("wizard-1-type.png")));
        chooseType(wizard, "lbAuto");
        QVERIFY(saveScreenshot(&wizard, QStringLiteral("wizard-2-scan-range.png")));
        button(&wizard, QStringLiteral("Next"))->click();
        QVERIFY(saveScreenshot(&wizard, QStringLiteral("wizard-3-manufacturer.png")));
        button(&wizard, QStringLiteral("Previous"))->click();
        button(&wizard, QStringLiteral("Previous"))->click();
        QVERIFY(scanToTickedRows(wizard));
        QVERIFY(saveScreenshot(&wizard, QStringLiteral("wizard-4-scan.png")));
        button(&wizard, QStringLiteral("Next"))->click();
        QVERIFY(saveScreenshot(&wizard, QStringLiteral("wizard-5-completion.png")));

        // The manual way: both tables typed in, the check page while it checks and once done.
        CAddHardware manual;
        manual.show();
        QVERIFY(typeDevices(manual));
        QVERIFY(saveScreenshot(&manual, QStringLiteral("wizard-6-manual-entry.png")));
        // The devices hold their answers a while, so the rows show while they check.
        fx().sim().setAnswerDelay(Recorder, 300);
        fx().sim().setAnswerDelay(P2PCamera, 300);
        button(&manual, QStringLiteral("Next"))->click();
        QTest::qWait(100);
        QVERIFY(saveScreenshot(&manual, QStringLiteral("wizard-7-check-verifying.png")));
        QVERIFY(QTest::qWaitFor(
            [&] { return button(&manual, QStringLiteral("Next"))->isEnabled(); }, 20000));
        QVERIFY(saveScreenshot(&manual, QStringLiteral("wizard-8-check-completed.png")));
        button(&manual, QStringLiteral("Next"))->click();
        QVERIFY(saveScreenshot(&manual, QStringLiteral("wizard-9-manual-completion.png")));
    }

    // The main window's command and the welcome page run the real wizard; once it has added
    // devices, the navigation tree shows them.
    void commandsRunTheWizard_data()
    {
        QTest::addColumn<QString>("from");
        QTest::newRow("menu command") << "menu";
        QTest::newRow("welcome page") << "welcome";
    }
    void commandsRunTheWizard()
    {
        QFETCH(QString, from);
        searchTheSimulator();
        currentUserType = DT_USER_SUPER;
        currentUserName = QStringLiteral("admin");
        Management window;
        window.show();
        auto *tree = window.findChild<QTreeWidget *>(QStringLiteral("navigationTree"));
        QVERIFY(tree);
        const auto treeHas = [tree](const QString &text) {
            return !tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive).isEmpty();
        };
        QVERIFY(!treeHas(CameraAddresses.first()));

        responder().handleWith([this](QWidget *modal) {
            auto *wizard = qobject_cast<CAddHardware *>(modal);
            QVERIFY(wizard);
            runScanWay(*wizard);
        });
        if (from == QLatin1String("menu")) {
            QVERIFY(QMetaObject::invokeMethod(&window, "NewDevice"));
        } else {
            auto *welcome = window.findChild<CConfigWizard *>();
            QVERIFY(welcome);
            press(welcome->findChild<QWidget *>(QStringLiteral("Hardware")), Qt::LeftButton,
                Qt::LeftButton);
        }
        QCOMPARE(responder().seen().size(), 1);
        QCOMPARE(responder().seen().first().className, QStringLiteral("CAddHardware"));
        QCOMPARE(storedAddresses(), CameraAddresses);
        for (const QString &address : CameraAddresses)
            QVERIFY2(treeHas(address), qPrintable(address));
    }
};

ORVANE_TEST_MAIN(TestAddHardware)
#include "tst_caddhardware.moc"
