// The scan result table against simulated devices through the console's own SDK start: the
// default-credential checks on their threads (the pair that logs in, none, an empty pair, a plain
// stored password), where the pairs may go unasked, "Go", a refill while a check runs, the
// select-all box, sorting by the header, a silent device while the table keeps painting, rows going
// away without a wait, the network settings dialog on a double-click, and a picture of the rows in
// every state.

#include "hardware/cdevicetable.h"

#include "cpasswordsettings.h"
#include "csysteminfo.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "guistallmeter.h"
#include "hardware/caddcomplete.h"
#include "hardware/cautocheckthread.h"
#include "hardware/cautotablemodel.h"
#include "hardware/ccheckthreads.h"
#include "hardware/cdevlogincfg.h"
#include "hardware/cmodifydev.h"
#include "hardwaretestcase.h"
#include "p2prelayhost.h"
#include "scriptedservicecontrol.h"
#include "silentpeer.h"
#include "simdevices.h"
#include "testmain.h"

#include <QApplication>
#include <QCheckBox>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>

#include <algorithm>

namespace {

// Devices after the recording server (index 0).
enum SimDevice { Camera = 1, SecondCamera, EmptyPasswordCamera, SlowCamera, P2PCamera };

const QString ConnectLine = QStringLiteral("===========ConnectDevice==========>");
const QString LoginLine = QStringLiteral("===========LoginDevice==========>");

QList<DevSimDevice> devices()
{
    // Short time-outs, so a silent device fails within seconds: greeting and answers 2 s each.
    qputenv("MARISK_WAIT_TIMES", "2000,2000,1500");
    DevSimDevice empty = TestSupport::simulatedCamera("127.0.0.4");
    empty.password = "";
    // A P2P camera, reached only through devsim's relay by its serial.
    DevSimDevice p2p = TestSupport::simulatedCamera("127.0.0.6");
    p2p.type = 108;
    p2p.serial = "P2PSCAN0001";
    return { TestSupport::simulatedCamera("127.0.0.2"), TestSupport::simulatedCamera("127.0.0.3"),
        empty, TestSupport::simulatedCamera("127.0.0.5"), p2p };
}

// "user:password", with a trailing ":plain" for a value stored unprotected.
QList<DefaultPair> pairsOf(const QStringList &texts)
{
    QList<DefaultPair> pairs;
    for (const QString &text : texts) {
        const QStringList parts = text.split(QLatin1Char(':'));
        pairs.append({ parts.value(0), parts.value(1), parts.value(2) == QLatin1String("plain") });
    }
    return pairs;
}

CAutoTableModel *row(CDeviceTable &table, int index)
{
    return table.findChildren<CAutoTableModel *>().value(index);
}

template<typename W>
W *part(CDeviceTable &table, int index, const char *name)
{
    return row(table, index)->findChild<W *>(QString::fromLatin1(name));
}

// The row's status label: the one without an object name.
QLabel *status(CAutoTableModel *r)
{
    for (QLabel *label : r->findChildren<QLabel *>()) {
        if (label->objectName().isEmpty())
            return label;
    }
    return nullptr;
}

bool asksForCredentials(CDeviceTable &table, int index)
{
    CAutoTableModel *r = row(table, index);
    auto *box = r->findChild<QCheckBox *>(QStringLiteral("deviceType"));
    auto *go = r->findChild<QPushButton *>(QStringLiteral("btnCheck"));
    return !box->isEnabled() && !box->isChecked() && !go->isHidden() && go->isEnabled()
        && !r->findChild<QLineEdit *>(QStringLiteral("edtUsername"))->isHidden()
        && !r->findChild<QLineEdit *>(QStringLiteral("edtPassword"))->isHidden()
        && status(r)->isHidden();
}

bool isVerified(CDeviceTable &table, int index)
{
    CAutoTableModel *r = row(table, index);
    auto *box = r->findChild<QCheckBox *>(QStringLiteral("deviceType"));
    return box->isEnabled() && box->isChecked()
        && r->findChild<QPushButton *>(QStringLiteral("btnCheck"))->isHidden();
}

QList<int> deltas(const QSignalSpy &spy)
{
    QList<int> values;
    for (const QList<QVariant> &call : spy)
        values.append(call.at(0).toInt());
    return values;
}

// Types the pair and presses "Go"; `wait`: until its test has ended ("Go" enabled or hidden).
bool go(
    CDeviceTable &table, int index, const QString &user, const QString &password, bool wait = true)
{
    part<QLineEdit>(table, index, "edtUsername")->setText(user);
    part<QLineEdit>(table, index, "edtPassword")->setText(password);
    auto *button = part<QPushButton>(table, index, "btnCheck");
    button->click();
    return !wait
        || QTest::qWaitFor([button] { return button->isEnabled() || button->isHidden(); }, 20000);
}

// A press on a header label with the given buttons held.
void press(QLabel *label, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)),
        button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(label, &event);
}

} // namespace

class TestDeviceTable : public HardwareTestCase
{
    Q_OBJECT
public:
    TestDeviceTable()
        : HardwareTestCase(devices(),
            { QStringLiteral("s3cret"), QStringLiteral("wrong-1"), QStringLiteral("wrong-2"),
                QStringLiteral("typo-pass") })
    {
    }

private:
    // The record a LAN search gives for the device: no credentials.
    DT_DEVICE_PARAM scanned(int device)
    {
        DT_DEVICE_PARAM record = fx().sim().deviceRecord(device);
        DtText::set(record.user, QString());
        DtText::set(record.password, QString());
        return record;
    }
    DT_DEVICE_NET_PARAM network(int device) { return fx().sim().netParam(device); }
    // A search result naming the silent peer, without credentials.
    static DT_DEVICE_PARAM silentRecord(const TestSupport::SilentPeer &peer)
    {
        DT_DEVICE_PARAM record = peer.record();
        record.httpPort = peer.port();
        DtText::set(record.user, QString());
        DtText::set(record.password, QString());
        return record;
    }
    void add(CDeviceTable &table, int device) { table.addRow(scanned(device), network(device)); }

    // Waits until the row's check has reported (the status label goes away).
    bool settled(CDeviceTable &table, int index)
    {
        return QTest::qWaitFor([&] { return status(row(table, index))->isHidden(); }, 20000);
    }

    int loginAttemptsEverywhere()
    {
        int sum = 0;
        for (int i = Camera; i <= SlowCamera; ++i)
            sum += fx().sim().loginAttempts(i);
        return sum;
    }

private slots:
    void init()
    {
        HardwareTestCase::init();
        // The relay of the simulated P2P camera; the relay host is the shipped default.
        qputenv("MARISK_RELAY_PORT", QByteArray::number(fx().sim().relayPort()));
    }

    // The pairs are tried in order until one logs in; the log names address, user and result of
    // each connect and log-in, never a password.
    void defaultCredentialCheck_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<QStringList>("pairs");
        QTest::addColumn<QString>("foundUser"); // empty: the row asks for credentials
        QTest::addColumn<int>("tries"); // connect and log-in lines each

        QTest::newRow("second of three")
            << int(Camera) << QStringList { "admin:wrong-1", "admin:s3cret", "root:wrong-2" }
            << "admin" << 2;
        QTest::newRow("none accepted")
            << int(Camera) << QStringList { "admin:wrong-1", "root:wrong-2" } << "" << 2;
        QTest::newRow("plain stored password")
            << int(Camera) << QStringList { "admin:wrong-1:plain", "admin:s3cret:plain" } << "admin"
            << 2;
        QTest::newRow("accepted empty pair ends the check")
            << int(EmptyPasswordCamera) << QStringList { "admin:", "admin:s3cret" } << "" << 1;
        QTest::newRow("no pairs") << int(Camera) << QStringList {} << "" << 0;
    }
    void defaultCredentialCheck()
    {
        QFETCH(int, device);
        QFETCH(QStringList, pairs);
        QFETCH(QString, foundUser);
        QFETCH(int, tries);
        writeDefaultPairs(pairsOf(pairs));

        CDeviceTable table;
        QSignalSpy counts(&table, &CDeviceTable::changeCount);
        add(table, device);
        QCOMPARE(status(row(table, 0))->text(), QStringLiteral("  Verifying the default user"));
        QVERIFY(settled(table, 0));

        const DT_DEVICE_PARAM result = table.rowDevice(0);
        if (foundUser.isEmpty()) {
            QVERIFY(asksForCredentials(table, 0));
            QVERIFY(counts.isEmpty());
            QVERIFY(!table.isRowChecked(0));
            QCOMPARE(DtText::get(result.password), QString());
        } else {
            QVERIFY(isVerified(table, 0));
            QVERIFY(table.isRowChecked(0));
            QCOMPARE(deltas(counts), QList<int> { 1 });
            QCOMPARE(DtText::get(result.user), foundUser);
            QCOMPARE(DtText::get(result.password), QStringLiteral("s3cret"));
        }
        QCOMPARE(fx().sim().loginAttempts(device), tries);
        QCOMPARE(fx().log().count(ConnectLine), tries);
        QCOMPARE(fx().log().count(LoginLine), tries);
        for (const QString &line : fx().log().lines()) {
            if (line.contains(ConnectLine) || line.contains(LoginLine))
                QVERIFY2(line.contains(QStringLiteral("127.0.0.")), qPrintable(line));
        }
    }

    // What the default credentials dialog stores is what the checks try: an older file's plain
    // values, saved again by the dialog in the protected form, still open the device.
    void pairsSavedByTheDialog()
    {
        writeDefaultPairs(pairsOf({ "admin:wrong-1:plain", "admin:s3cret:plain" }));
        {
            CDevLoginCfg dialog;
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            buttonNamed(&dialog, QStringLiteral("OK"))->click();
        }
        QSettings settings(QStringLiteral("TarvexConfig.ini"), QSettings::IniFormat);
        QCOMPARE(settings.beginReadArray(QStringLiteral("DefaultUserInfo")), 2);
        settings.setArrayIndex(1);
        QVERIFY(
            CPasswordSettings::isProtected(settings.value(QStringLiteral("Password")).toString()));
        settings.endArray();

        CDeviceTable table;
        add(table, Camera);
        QVERIFY(settled(table, 0));
        QVERIFY(isVerified(table, 0));
        QCOMPARE(DtText::get(table.rowDevice(0).password), QStringLiteral("s3cret"));
        QCOMPARE(fx().sim().loginAttempts(Camera), 2);
    }

    // The pairs go out unasked only inside the typed ranges or, with none typed, a local subnet;
    // every other row asks for credentials at once. "Go" works on every row.
    void credentialsStayInScope_data()
    {
        QTest::addColumn<QString>("claimed"); // the address the search answer gave
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("tried");

        QTest::newRow("loopback, no range") << "127.0.0.2"
                                            << ""
                                            << "" << true;
        QTest::newRow("foreign address, no range") << "239.255.0.10"
                                                   << ""
                                                   << "" << false;
        QTest::newRow("inside a typed range") << "127.0.0.2"
                                              << "127.0.0.9"
                                              << "127.0.0.1" << true;
        QTest::newRow("outside the typed range") << "127.0.0.2"
                                                 << "127.0.0.3"
                                                 << "127.0.0.9" << false;
    }
    void credentialsStayInScope()
    {
        QFETCH(QString, claimed);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, tried);
        writeDefaultPairs(pairsOf({ "admin:s3cret" }));

        CDeviceTable table;
        if (!from.isEmpty()) {
            table.setScanRanges(
                { { QHostAddress(from).toIPv4Address(), QHostAddress(to).toIPv4Address() } });
        }
        QSignalSpy counts(&table, &CDeviceTable::changeCount);
        DT_DEVICE_PARAM record = scanned(Camera);
        DtText::set(record.address, claimed);
        table.addRow(record, network(Camera));
        QVERIFY(settled(table, 0));
        QCOMPARE(isVerified(table, 0), tried);
        QCOMPARE(asksForCredentials(table, 0), !tried);
        QCOMPARE(loginAttemptsEverywhere(), tried ? 1 : 0);
        QCOMPARE(fx().log().count(ConnectLine), tried ? 1 : 0);
        QCOMPARE(deltas(counts), tried ? QList<int> { 1 } : QList<int> {});

        if (!tried && claimed == QLatin1String("127.0.0.2")) {
            // The user's own credentials go wherever the user says.
            QVERIFY(go(table, 0, QStringLiteral("admin"), QStringLiteral("s3cret")));
            QVERIFY(isVerified(table, 0));
            QCOMPARE(deltas(counts), QList<int> { 1 });
        }
    }

    // An answer's address shows as its characters, never as markup, and gets no pair.
    void answerTextShowsAsPlainText()
    {
        writeDefaultPairs(pairsOf({ "admin:s3cret" }));
        CDeviceTable table;
        DT_DEVICE_PARAM record = scanned(Camera);
        DtText::set(record.address, QStringLiteral("<img src=/dev/zero>"));
        table.addRow(record, network(Camera));
        auto *address = part<QLabel>(table, 0, "lbIP");
        QCOMPARE(address->textFormat(), Qt::PlainText);
        QCOMPARE(address->text(), QStringLiteral("<img src=/dev/zero>"));
        QVERIFY(asksForCredentials(table, 0));
        QCOMPARE(loginAttemptsEverywhere(), 0);
    }

    // A P2P camera the scan found is checked through the relay by its serial, by the default
    // check and by "Go" alike; the row keeps the address the scan found.
    void scannedP2PCameraVerifies_data()
    {
        QTest::addColumn<bool>("viaGo");
        QTest::newRow("default pair") << false;
        QTest::newRow("Go") << true;
    }
    void scannedP2PCameraVerifies()
    {
        QFETCH(bool, viaGo);
        writeDefaultPairs(viaGo ? QList<DefaultPair> {} : pairsOf({ "admin:s3cret" }));
        CDeviceTable table;
        QSignalSpy counts(&table, &CDeviceTable::changeCount);
        // As the scan page makes a search result's record: a key of its own, the local server's.
        DT_DEVICE_PARAM found = scanned(P2PCamera);
        CSystemInfo::GetGuid(found.guid, int(sizeof found.guid));
        DtText::set(found.ownerGuid, QStringLiteral(DT_OWNER_SERVER_GUID));
        table.addRow(found, network(P2PCamera));
        QVERIFY(settled(table, 0));
        if (viaGo) {
            QVERIFY(asksForCredentials(table, 0));
            QVERIFY(go(table, 0, QStringLiteral("admin"), QStringLiteral("s3cret")));
        }
        QVERIFY(isVerified(table, 0));
        QCOMPARE(deltas(counts), QList<int> { 1 });
        QCOMPARE(fx().sim().loginAttempts(P2PCamera), 1);
        QCOMPARE(fx().sim().greetings(P2PCamera), (QList<QPair<int, int>> { { 13, 108 } }));
        const DT_DEVICE_PARAM device = table.rowDevice(0);
        QCOMPARE(DtText::get(device.address), QStringLiteral("127.0.0.6"));
        QCOMPARE(DtText::get(device.password), QStringLiteral("s3cret"));

        // Stored as the manual way stores a P2P device: at the relay host, by its serial, named
        // by the address it was found at; so it is reached again after the wizard.
        ScriptedServiceControl services;
        CAddComplete page;
        page.addScannedDevices(table);
        QString boxes;
        for (const auto &seen : responder().seen())
            boxes += seen.caption + QLatin1Char('|') + seen.text + QLatin1Char(';');
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes));
        const QList<DT_DEVICE_PARAM> stored = fx().devices();
        const auto added = std::find_if(stored.cbegin(), stored.cend(),
            [](const DT_DEVICE_PARAM &d) { return d.deviceType == 108; });
        QVERIFY(added != stored.cend());
        QCOMPARE(DtText::get(added->address), p2pRelayHost());
        QCOMPARE(DtText::bytes(added->serial), DtText::bytes(device.serial));
        QCOMPARE(DtText::get(added->name), QStringLiteral("127.0.0.6"));
        QVERIFY(!DtText::bytes(added->serial).isEmpty());
    }

    // "Go" on a device that nothing answers for names the failed connection, never the
    // credentials; the long text is elided in a narrow row and whole in the tool tip.
    void goToAnAddressNobodyHas()
    {
        writeDefaultPairs({});
        CDeviceTable table;
        DT_DEVICE_PARAM record = scanned(Camera);
        DtText::set(record.address, QStringLiteral("127.0.0.99"));
        table.addRow(record, network(Camera));
        QVERIFY(settled(table, 0));
        QVERIFY(go(table, 0, QStringLiteral("admin"), QStringLiteral("s3cret")));
        QLabel *line = status(row(table, 0));
        QCOMPARE(line->text(), QStringLiteral("       Connecting device failed"));
        QCOMPARE(line->toolTip(), QStringLiteral("Connecting device failed"));
        QVERIFY(
            line->minimumSizeHint().width() < line->fontMetrics().horizontalAdvance(line->text()));
        QCOMPARE(loginAttemptsEverywhere(), 0);
    }

    // A wrong password shows the error line with the image and keeps the fields; the right one
    // ticks the row, counted once.
    void goWithTypedCredentials()
    {
        writeDefaultPairs(pairsOf({ "admin:wrong-1" }));
        CDeviceTable table;
        QSignalSpy counts(&table, &CDeviceTable::changeCount);
        add(table, Camera);
        QVERIFY(settled(table, 0));
        QVERIFY(asksForCredentials(table, 0));

        QVERIFY(go(table, 0, QStringLiteral("admin"), QStringLiteral("typo-pass")));
        QLabel *line = status(row(table, 0));
        QVERIFY(line->isVisible() || !line->isHidden());
        QCOMPARE(line->text(), QStringLiteral("       Incorrect user name or password"));
        QVERIFY(line->styleSheet().contains(QStringLiteral("Skin/Management/Main/error.png")));
        QVERIFY(!part<QCheckBox>(table, 0, "deviceType")->isEnabled());
        QVERIFY(!part<QPushButton>(table, 0, "btnCheck")->isHidden());
        QVERIFY(counts.isEmpty());

        QVERIFY(go(table, 0, QStringLiteral("admin"), QStringLiteral("s3cret")));
        QVERIFY(isVerified(table, 0));
        QCOMPARE(deltas(counts), QList<int> { 1 });
        QCOMPARE(DtText::get(table.rowDevice(0).password), QStringLiteral("s3cret"));
    }

    // A ticked row refilled with a device the pairs do not open is unticked and counted down;
    // a refill while the first check is held up ends with the new record's result only.
    void refill()
    {
        writeDefaultPairs(pairsOf({ "admin:s3cret" }));
        fx().sim().setRefuseLogin(SecondCamera, true);
        {
            CDeviceTable table;
            QSignalSpy counts(&table, &CDeviceTable::changeCount);
            add(table, Camera);
            QVERIFY(settled(table, 0));
            QVERIFY(isVerified(table, 0));
            table.updateRow(scanned(SecondCamera), network(SecondCamera), 0);
            QCOMPARE(part<QLabel>(table, 0, "lbIP")->text(), QStringLiteral("127.0.0.3"));
            QTRY_VERIFY_WITH_TIMEOUT(asksForCredentials(table, 0), 20000);
            QCOMPARE(deltas(counts), (QList<int> { 1, -1 }));
        }
        {
            // The slow camera would accept the pair, but its answer comes late; the refilled
            // record's check refuses.
            fx().sim().setAnswerDelay(SlowCamera, 1500);
            CDeviceTable table;
            QSignalSpy counts(&table, &CDeviceTable::changeCount);
            add(table, SlowCamera);
            // The first check is inside its log-in, past its last look at the abort flag.
            QTRY_COMPARE(fx().sim().loginAttempts(SlowCamera), 1);
            table.updateRow(scanned(SecondCamera), network(SecondCamera), 0);
            QTRY_VERIFY_WITH_TIMEOUT(asksForCredentials(table, 0), 20000);
            // The first check ends (its link closes) and its result, had it been kept, arrives.
            QTRY_COMPARE_WITH_TIMEOUT(fx().sim().openLinks(SlowCamera), 0, 20000);
            QTest::qWait(300);
            QVERIFY(asksForCredentials(table, 0));
            QCOMPARE(DtText::get(table.rowDevice(0).address), QStringLiteral("127.0.0.3"));
            QVERIFY(counts.isEmpty());
        }
    }

    // The select-all box unticks and ticks only verified rows, one count per row.
    void selectAll()
    {
        writeDefaultPairs(pairsOf({ "admin:s3cret" }));
        fx().sim().setRefuseLogin(SecondCamera, true);
        CDeviceTable table;
        add(table, Camera);
        add(table, SecondCamera);
        add(table, SlowCamera);
        for (int i = 0; i < 3; ++i)
            QVERIFY(settled(table, i));
        QSignalSpy counts(&table, &CDeviceTable::changeCount);
        auto *all = table.findChildren<QCheckBox *>(QString(), Qt::FindDirectChildrenOnly).value(0);
        QVERIFY(all);
        QCOMPARE(all->size(), QSize(16, 16));
        all->click();
        QCOMPARE(deltas(counts), (QList<int> { -1, -1 }));
        QVERIFY(!table.isRowChecked(0) && !table.isRowChecked(1) && !table.isRowChecked(2));
        QVERIFY(asksForCredentials(table, 1));
        all->click();
        QCOMPARE(deltas(counts), (QList<int> { -1, -1, 1, 1 }));
        QVERIFY(table.isRowChecked(0) && !table.isRowChecked(1) && table.isRowChecked(2));
    }

    // A left press on one of the first five header labels sorts ascending; the other labels,
    // the right button and two buttons leave the order.
    void sorting_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("held");
        QTest::addColumn<QString>("order"); // the rows' addresses, last octet

        const int left = Qt::LeftButton;
        const int right = Qt::RightButton;
        QTest::newRow("Manufacturers") << "dtdevice" << left << left << "3,5,20";
        QTest::newRow("Model") << "dtType" << left << left << "5,20,3";
        QTest::newRow("Channels") << "dtCount" << left << left << "3,5,20";
        QTest::newRow("IP, as numbers") << "dtIP" << left << left << "5,3,20";
        QTest::newRow("Port") << "dtPort" << left << left << "5,20,3";
        QTest::newRow("Username") << "dtUsername" << left << left << "20,3,5";
        QTest::newRow("Password") << "dtPassword" << left << left << "20,3,5";
        QTest::newRow("Check") << "dtState" << left << left << "20,3,5";
        QTest::newRow("right button") << "dtIP" << right << right << "20,3,5";
        QTest::newRow("two buttons") << "dtIP" << left << (left | right) << "20,3,5";
    }
    void sorting()
    {
        QFETCH(QString, label);
        QFETCH(int, button);
        QFETCH(int, held);
        QFETCH(QString, order);
        writeDefaultPairs({});
        CDeviceTable table;
        // No pair goes anywhere: the rows only sort.
        table.setScanRanges({ { 1, 1 } });
        struct Row
        {
            const char *address;
            int vendor, type, channels, port;
        };
        const Row rows[] = {
            { "192.168.1.20", 16, 201, 8, 81 },
            { "192.168.1.3", 13, 207, 1, 8080 },
            { "10.0.0.5", 14, 200, 4, 80 },
        };
        for (const Row &r : rows) {
            DT_DEVICE_PARAM record {};
            DtText::set(record.address, QString::fromLatin1(r.address));
            record.vendor = r.vendor;
            record.deviceType = r.type;
            record.channelCount = r.channels;
            record.httpPort = r.port;
            table.addRow(record, DT_DEVICE_NET_PARAM {});
        }
        table.show();
        press(table.findChild<QLabel *>(label), Qt::MouseButton(button), Qt::MouseButtons(held));
        QStringList octets;
        for (int i = 0; i < table.rowCount(); ++i)
            octets.append(DtText::get(table.rowDevice(i).address).section(QLatin1Char('.'), 3));
        QCOMPARE(octets.join(QLatin1Char(',')), order);
        // The layout shows the same order.
        QStringList shown;
        QList<CAutoTableModel *> widgets = table.findChildren<CAutoTableModel *>();
        QCoreApplication::processEvents();
        std::sort(widgets.begin(), widgets.end(),
            [](const QWidget *a, const QWidget *b) { return a->y() < b->y(); });
        for (CAutoTableModel *w : widgets)
            shown.append(DtText::get(w->device().address).section(QLatin1Char('.'), 3));
        QCOMPARE(shown.join(QLatin1Char(',')), order);
    }

    // Tab on "Go" moves to the next row whose user-name field shows; from the last row to the
    // first row's field.
    void tabFromGo()
    {
        writeDefaultPairs({});
        CDeviceTable table;
        table.setScanRanges({ { 1, 1 } }); // every row asks for credentials at once
        for (int i = 0; i < 4; ++i)
            add(table, Camera);
        table.show();
        table.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&table));
        part<QLineEdit>(table, 1, "edtUsername")->hide();
        const auto tabOn = [&](int index) {
            auto *button = part<QPushButton>(table, index, "btnCheck");
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Tab);
            return QApplication::focusWidget();
        };
        QCOMPARE(tabOn(0), part<QLineEdit>(table, 2, "edtUsername"));
        QCOMPARE(tabOn(2), part<QLineEdit>(table, 3, "edtUsername"));
        QCOMPARE(tabOn(3), part<QLineEdit>(table, 0, "edtUsername"));
        QCOMPARE(loginAttemptsEverywhere(), 0);
    }

    // Past the rows made at once, Tab on "Go" hands the focus to the next row's user-name field
    // all the same: typing goes into it, made for the first key if it was not yet.
    void tabFromGoToARowNotYetMade()
    {
        ConsoleStyle style;
        writeDefaultPairs({});
        CDeviceTable table;
        table.setScanRanges({ { 1, 1 } }); // every row asks for credentials at once
        for (int i = 0; i < 40; ++i)
            add(table, Camera);
        table.resize(980, 300);
        table.show();
        table.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&table));
        auto *button = part<QPushButton>(table, 31, "btnCheck");
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Tab);
        QVERIFY(!row(table, 32)->isBuilt()); // out of view
        for (const char key : { 'a', 'd', 'm' }) // each to the focus, as the keyboard does
            QTest::keyClick(QApplication::focusWidget(), key);
        QCOMPARE(QApplication::focusWidget(), part<QLineEdit>(table, 32, "edtUsername"));
        QCOMPARE(part<QLineEdit>(table, 32, "edtUsername")->text(), QStringLiteral("adm"));
        QCOMPARE(loginAttemptsEverywhere(), 0);
    }

    // "Go" to a device that stays silent: the table keeps painting (no gap of its event loop over
    // 100 ms) while the row shows it is verifying, with its fields and "Go" disabled; then the
    // error line, as before.
    void goToASilentDevice()
    {
        writeDefaultPairs({});
        TestSupport::SilentPeer peer("127.0.0.7");
        QVERIFY(peer.isListening());
        CDeviceTable table;
        table.addRow(silentRecord(peer), network(Camera));
        QVERIFY(settled(table, 0));

        TestSupport::GuiStallMeter meter;
        meter.start();
        QVERIFY(go(table, 0, QStringLiteral("admin"), QStringLiteral("s3cret"), false));
        auto *button = part<QPushButton>(table, 0, "btnCheck");
        QVERIFY(!button->isEnabled());
        QVERIFY(!part<QLineEdit>(table, 0, "edtPassword")->isEnabled());
        QCOMPARE(status(row(table, 0))->text(), QStringLiteral("  Verifying user"));
        QVERIFY(!status(row(table, 0))->isHidden());
        QVERIFY(QTest::qWaitFor([button] { return button->isEnabled(); }, 20000));
        meter.stop();
        QVERIFY2(meter.longestGapMs() <= TestSupport::MaxGuiStallMs,
            qPrintable(QString::number(meter.longestGapMs())));
        // It never answered: not a matter of the credentials.
        QCOMPARE(status(row(table, 0))->text(), QStringLiteral("       Connecting device failed"));
        QVERIFY(part<QLineEdit>(table, 0, "edtPassword")->isEnabled());
        QCOMPARE(peer.acceptedCount(), 1);
        QTRY_COMPARE(peer.openCount(), 0);
    }

    // Rows going away while their default checks, or a "Go", wait on a silent device: nothing
    // waits for them (no gap of the event loop over 100 ms); each check ends with the SDK call
    // under way, tries no further pair, and closes what it opened.
    void teardownDoesNotWait_data()
    {
        QTest::addColumn<bool>("viaGo");
        QTest::newRow("default checks") << false;
        QTest::newRow("Go") << true;
    }
    void teardownDoesNotWait()
    {
        QFETCH(bool, viaGo);
        const int rows = viaGo ? 1 : 4;
        if (viaGo) {
            writeDefaultPairs({});
        } else {
            writeDefaultPairs(pairsOf({ "admin:wrong-1", "admin:wrong-2", "root:wrong-1",
                "root:wrong-2", "admin:s3cret" }));
        }
        TestSupport::SilentPeer peer("127.0.0.7");
        QVERIFY(peer.isListening());
        CDeviceTable table;
        for (int i = 0; i < rows; ++i)
            table.addRow(silentRecord(peer), network(Camera));
        if (viaGo) {
            QVERIFY(settled(table, 0));
            QVERIFY(go(table, 0, QStringLiteral("admin"), QStringLiteral("s3cret"), false));
        }
        QVERIFY(peer.waitForAccepted(rows, 10000));

        TestSupport::GuiStallMeter meter;
        meter.start();
        table.clearRows();
        QCOMPARE(table.rowCount(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(CCheckThreads::liveCount(), 0, 20000);
        meter.stop();
        QVERIFY2(meter.longestGapMs() <= TestSupport::MaxGuiStallMs,
            qPrintable(QString::number(meter.longestGapMs())));
        QCOMPARE(peer.acceptedCount(), rows);
        QTRY_COMPARE(peer.openCount(), 0);
        QCOMPARE(
            fx().log().count(viaGo ? QStringLiteral("DtSdkConnectDevice:") : ConnectLine), rows);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The checks run a bounded number at a time: with more rows than that on a silent device,
    // only that many connect, the rest wait their turn; clearing the rows waits for none of them,
    // and the waiting ones never connect.
    void checksRunABoundedNumberAtATime()
    {
        writeDefaultPairs(pairsOf({ "admin:wrong-1", "admin:s3cret" }));
        TestSupport::SilentPeer peer("127.0.0.7");
        QVERIFY(peer.isListening());
        const int bound = CAutoCheckThread::maxRunning();
        QVERIFY(bound >= 4 && bound <= 32);
        CDeviceTable table;
        for (int i = 0; i < bound + 8; ++i)
            table.addRow(silentRecord(peer), network(Camera));
        QVERIFY(peer.waitForAccepted(bound, 10000));
        QTest::qWait(300);
        QCOMPARE(peer.acceptedCount(), bound);
        QCOMPARE(CCheckThreads::liveCount(), bound);

        TestSupport::GuiStallMeter meter;
        meter.start();
        table.clearRows();
        QTRY_COMPARE_WITH_TIMEOUT(CCheckThreads::liveCount(), 0, 20000);
        meter.stop();
        QVERIFY2(meter.longestGapMs() <= TestSupport::MaxGuiStallMs,
            qPrintable(QString::number(meter.longestGapMs())));
        QCOMPARE(peer.acceptedCount(), bound);
        QTRY_COMPARE(peer.openCount(), 0);
    }

    // Every row is verified however many there are, and a row made when it comes into view
    // shows what a row made at once shows: its texts, the tick and no fields.
    void everyRowVerifiedAndShownAlike()
    {
        ConsoleStyle style; // the rows' height, as the console shows them
        writeDefaultPairs(pairsOf({ "admin:wrong-1", "admin:s3cret" }));
        fx().sim().setRefuseLogin(SecondCamera, true);
        const int rows = 3 * CAutoCheckThread::maxRunning();
        CDeviceTable table;
        QSignalSpy counts(&table, &CDeviceTable::changeCount);
        for (int i = 0; i < rows - 1; ++i)
            add(table, Camera);
        add(table, SecondCamera); // last: asks for credentials
        QTRY_COMPARE_WITH_TIMEOUT(counts.size(), rows - 1, 30000);
        QCOMPARE(deltas(counts), QList<int>(rows - 1, 1));
        for (int i = 0; i < rows - 1; ++i)
            QVERIFY(table.isRowChecked(i));
        QVERIFY(!table.isRowChecked(rows - 1));
        QCOMPARE(fx().sim().loginAttempts(Camera), 2 * (rows - 1));

        table.resize(980, 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        auto *scroll = table.findChild<QScrollArea *>(QStringLiteral("saTB"));
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        // In the order they were added: nothing was sorted.
        const QList<CAutoTableModel *> widgets = table.findChildren<CAutoTableModel *>();
        QVERIFY(!widgets.value(34)->isBuilt()); // after the first block, never in view
        CAutoTableModel *first = widgets.value(0);
        CAutoTableModel *lastVerified = widgets.value(rows - 2);
        const auto texts = [](CAutoTableModel *r) {
            QStringList shown;
            for (const char *name : { "lbType", "lbCount", "lbIP", "lbPort" })
                shown << r->findChild<QLabel *>(QString::fromLatin1(name))->text();
            auto *box = r->findChild<QCheckBox *>(QStringLiteral("deviceType"));
            shown << box->text() << QString::number(box->isChecked())
                  << QString::number(box->isEnabled());
            for (const char *name : { "edtUsername", "edtPassword" })
                shown << QString::number(
                    r->findChild<QLineEdit *>(QString::fromLatin1(name))->isHidden());
            shown << QString::number(
                r->findChild<QPushButton *>(QStringLiteral("btnCheck"))->isHidden());
            shown << QString::number(status(r)->isHidden()) << status(r)->text();
            return shown.join(QLatin1Char('|'));
        };
        QVERIFY(lastVerified->findChild<QLabel *>(QStringLiteral("lbIP")));
        QCOMPARE(texts(lastVerified), texts(first));
        QCOMPARE(lastVerified->height(), first->height());
        QVERIFY(asksForCredentials(table, rows - 1));
        QCOMPARE(part<QLabel>(table, rows - 1, "lbIP")->text(), QStringLiteral("127.0.0.3"));
    }

    // A double-click opens the network settings with the row's network record; the row stays.
    void doubleClickOpensNetworkSettings()
    {
        writeDefaultPairs({});
        CDeviceTable table;
        add(table, SecondCamera);
        QVERIFY(settled(table, 0));
        const QString address = DtText::get(network(SecondCamera).ip);
        QString shown;
        responder().handleWith([&shown](QWidget *modal) {
            QVERIFY(qobject_cast<CModifyDev *>(modal));
            shown = boxBeside<QLineEdit>(modal, QStringLiteral("IP Address:"))->text();
            qobject_cast<QDialog *>(modal)->reject();
        });
        QTest::mouseDClick(row(table, 0), Qt::LeftButton);
        QCOMPARE(shown.remove(QLatin1Char(' ')), address);
        QCOMPARE(
            part<QLabel>(table, 0, "lbIP")->text(), DtText::get(scanned(SecondCamera).address));
    }

    // The rows in every state with the console's style sheet: verifying, verified, asking for
    // credentials, and failed with the error image.
    void screenshot()
    {
        ConsoleStyle style;
        QVERIFY(style.isValid());
        writeDefaultPairs(pairsOf({ "admin:s3cret" }));
        fx().sim().setRefuseLogin(SecondCamera, true);
        fx().sim().setAnswerDelay(SlowCamera, 60000);
        CDeviceTable table;
        table.resize(1120, 220);
        add(table, Camera);
        add(table, SecondCamera);
        add(table, SecondCamera);
        add(table, SlowCamera);
        table.show();
        for (int i = 0; i < 3; ++i)
            QVERIFY(settled(table, i));
        QVERIFY(go(table, 2, QStringLiteral("admin"), QStringLiteral("typo-pass")));
        QVERIFY(!status(row(table, 3))->isHidden());
        QTest::qWait(50);
        QVERIFY(saveScreenshot(&table, QStringLiteral("scan-table.png")));
    }
};

ORVANE_TEST_MAIN(TestDeviceTable)
#include "tst_cdevicetable.moc"
