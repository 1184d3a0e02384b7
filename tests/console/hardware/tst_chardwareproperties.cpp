// The hardware properties dialog over the data layer and the simulated recording server: what it
// loads, the channel limit by mouse and keyboard, the name and port rules, what a save writes and
// pushes, how a failed save is reported, and the input it refuses.

#include "hardware/chardwareproperties.h"

#include "dtshared.h"
#include "dttextfield.h"
#include "hardwaretestcase.h"
#include "testmain.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

// Tests compare this with the whole text of the message box, so a reworded message in the dialog
// has to be changed here as well.
const QString LimitText = QStringLiteral(
    "Have exceeded the maximum number of channels supported, please disable other channels");
const QString FailedText = QStringLiteral("Device information modify failed!");

// The guid as text is the one handle these tests use, both to open a dialog and to read the stored
// records back afterwards.
QString keyOf(const DT_DEVICE_PARAM &device)
{
    return DtText::get(device.guid);
}

// The dialog shown and active, as a user has it in front of him.
void showActive(QDialog &dialog)
{
    dialog.show();
    dialog.activateWindow();
    // QVERIFY in a helper returns from the helper alone: a window that does not become active is
    // recorded as a failure, but the calling test runs on.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
}

// Edit boxes are reached through the label the user sees, colon included, so renaming a label in
// the dialog breaks the tests that look for it.
QLineEdit *box(QDialog &dialog, const char *label)
{
    return boxBeside<QLineEdit>(&dialog, QString::fromLatin1(label));
}

// Without an object name findChild takes the first table it meets, which relies on the channel
// table being the only one in the dialog.
QTableWidget *channelTable(QDialog &dialog)
{
    return dialog.findChild<QTableWidget *>();
}

// Reads the boxes in row order, one bool for each channel; a device stored with three channels,
// two of them enabled, gives { true, true, false }. A partly checked box would count as false.
QList<bool> checks(QDialog &dialog)
{
    QList<bool> states;
    QTableWidget *table = channelTable(dialog);
    for (int row = 0; row < table->rowCount(); ++row)
        states << (table->item(row, CHardwareProperties::EnableColumn)->checkState()
            == Qt::Checked);
    return states;
}

// Press and release go straight to the viewport, because that is the widget on which an item view
// gets its mouse events. The point is in viewport coordinates, the same system visualItemRect
// uses. sendEvent is synchronous, so the view has handled both events when this returns.
void click(QTableWidget *table, const QPoint &at)
{
    QWidget *viewport = table->viewport();
    for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
        const bool down = type == QEvent::MouseButtonPress;
        // The buttons argument is the state after the event: left is held during the press, and
        // nothing is held any more at the release.
        QMouseEvent event(type, QPointF(at), viewport->mapToGlobal(QPointF(at)), Qt::LeftButton,
            down ? Qt::MouseButtons(Qt::LeftButton) : Qt::MouseButtons(), Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
}

// Where the view draws a row's check box.
QRect checkIndicator(QTableWidget *table, int row)
{
    QTableWidgetItem *item = table->item(row, CHardwareProperties::EnableColumn);
    QStyleOptionViewItem option;
    option.initFrom(table->viewport());
    option.rect = table->visualItemRect(item);
    // The style reserves room for a box only if the option says there is one; without this flag
    // the rectangle asked for below would not mark a place to click.
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    option.checkState = item->checkState();
    option.widget = table;
    return table->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, table);
}

// Toggles a row's box as a user does: a click on the box, or Space on the current cell.
void toggle(QDialog &dialog, int row, bool bySpace)
{
    QTableWidget *table = channelTable(dialog);
    if (bySpace) {
        // Space acts on the current cell, so the row's box has to be made current before the key
        // is sent.
        table->setCurrentCell(row, CHardwareProperties::EnableColumn);
        QTest::keyClick(table, Qt::Key_Space);
    } else {
        // The centre of the indicator is used and not that of the cell, since a click elsewhere in
        // the cell leaves the box as it is.
        click(table, checkIndicator(table, row).center());
    }
}

} // namespace

// The tests mostly follow one path: store devices, open a dialog by guid, act on its widgets, then
// compare the boxes, the stored records and what the simulated server received. The channel limit
// counts over the whole system, so the limit test depends on the database holding just the devices
// it stored itself.
class TestHardwareProperties : public HardwareTestCase
{
    Q_OBJECT
public:
    TestHardwareProperties()
        : HardwareTestCase({},
            { QStringLiteral("device-secret-1"), QStringLiteral("n3w-secret"),
                QStringLiteral("wrong-server-pw") })
    {
    }

private:
    // Adds a device with its channels and returns the copy that went through the data layer.
    // Callers go on with that copy, for the key and for byte comparisons. The first "enabled"
    // channels are on and the rest off: store(gate, 3, 2) gives "Gate 1" and "Gate 2" enabled and
    // "Gate 3" disabled.
    DT_DEVICE_PARAM store(const DT_DEVICE_PARAM &device, int channels, int enabled)
    {
        std::vector<DT_CHANNEL_PARAM> records;
        for (int i = 0; i < channels; ++i) {
            records.push_back(channelRecord(
                device, i, QStringLiteral("%1 %2").arg(DtText::get(device.name)).arg(i + 1)));
            // The record keeps the opposite of the check box: 0 is a ticked channel, 1 a cleared
            // one.
            records.back().state.disabled = i < enabled ? 0 : 1;
        }
        DT_DEVICE_PARAM copy = device;
        // No channels means a null pointer with count 0. A negative result ends the whole run
        // through qFatal, because QVERIFY contains a plain return and cannot be used in a function
        // that returns a value.
        if (fx().db()->SetDeviceParam(DT_REQ_DEVICE_ADD, &copy, 1,
                records.empty() ? nullptr : records.data(), int(records.size()))
            < 0)
            qFatal("cannot store");
        return copy;
    }

    // The stored bytes of every device and channel, to show that nothing was written.
    QList<QByteArray> everything()
    {
        // Both tables go into one list, so comparing two snapshots notices a change to a device as
        // well as one to a channel.
        return fx().storedRecords(QStringLiteral("devices"))
            + fx().storedRecords(QStringLiteral("channels"));
    }

private slots:
    void showsTheLoadedValues_data()
    {
        // The stored device is the same in each row but for vendor and type; the other columns are
        // what the dialog must make of those two.
        QTest::addColumn<int>("vendor");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("hardwareType");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<bool>("networkEnabled");
        QTest::newRow("ONVIF IP camera") << 14 << 201 << "ONVIF IPC"
                                         << "10.0.0.5"
                                         << "SN-77" << true;
        QTest::newRow("own NVR") << 13 << 102 << "Daltrex NVR"
                                 << "10.0.0.5"
                                 << "SN-77" << true;
        // For the P2P types the serial number moves into the address box, the serial box stays
        // empty and the network group is disabled. The trailing space in the type text counts, as
        // the comparison is exact.
        QTest::newRow("P2P NVR") << 13 << 110 << "Daltrex "
                                 << "SN-77"
                                 << "" << false;
        QTest::newRow("P2P IP camera") << 13 << 108 << "Daltrex "
                                       << "SN-77"
                                       << "" << false;
        // A type the dialog has no name for still shows the vendor, followed by the space, and is
        // otherwise treated like a device reached by address.
        QTest::newRow("unlisted type") << 5 << 999 << "JINGYANG "
                                       << "10.0.0.5"
                                       << "SN-77" << true;
    }
    void showsTheLoadedValues()
    {
        QFETCH(int, vendor);
        QFETCH(int, type);
        QFETCH(QString, hardwareType);
        QFETCH(QString, address);
        QFETCH(QString, serial);
        QFETCH(bool, networkEnabled);
        DT_DEVICE_PARAM device
            = deviceRecord(QStringLiteral("Gate"), QStringLiteral("10.0.0.5"), 8000, 3);
        device.vendor = vendor;
        device.deviceType = type;
        // 81 differs from the 8000 passed to deviceRecord, so finding 81 in the HTTP box shows
        // that it is filled from httpPort.
        device.httpPort = 81;
        device.rtspPort = 5540;
        DtText::set(device.serial, QStringLiteral("SN-77"));
        device = store(device, 3, 2);

        // The constructor does the loading: this test never shows the dialog, yet finds all boxes
        // filled.
        CHardwareProperties dialog(keyOf(device));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Hardware Properties"));
        QCOMPARE(dialog.size(), QSize(750, 650));
        QCOMPARE(box(dialog, "Hardware name:")->text(), QStringLiteral("Gate"));
        QCOMPARE(box(dialog, "Address:")->text(), address);
        QVERIFY(!box(dialog, "Address:")->isEnabled());
        QCOMPARE(box(dialog, "HTTP port:")->text(), QStringLiteral("81"));
        QCOMPARE(box(dialog, "RTSP port:")->text(), QStringLiteral("5540"));
        QCOMPARE(box(dialog, "User name:")->text(), QStringLiteral("admin"));
        QCOMPARE(box(dialog, "Password:")->text(), QStringLiteral("device-secret-1"));
        // Password echo hides the characters on the screen only; text() above still returns the
        // real password.
        QCOMPARE(box(dialog, "Password:")->echoMode(), QLineEdit::Password);
        QCOMPARE(box(dialog, "Hardware type:")->text(), hardwareType);
        QCOMPARE(box(dialog, "Serial number (Mac address):")->text(), serial);
        // The group is looked up by its title and the pointer starts as null, so a missing group
        // fails at the QVERIFY and is not dereferenced.
        QGroupBox *network = nullptr;
        for (QGroupBox *group : dialog.findChildren<QGroupBox *>()) {
            if (group->title() == QLatin1String("Network"))
                network = group;
        }
        QVERIFY(network);
        QCOMPARE(network->isEnabled(), networkEnabled);

        QTableWidget *table = channelTable(dialog);
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(
            table->item(2, CHardwareProperties::CameraColumn)->text(), QStringLiteral("Gate 3"));
        QCOMPARE(checks(dialog), (QList<bool> { true, true, false }));
        // The flags are compared as a whole: a box can be ticked, but neither column may be
        // selected or edited.
        QCOMPARE(table->item(0, CHardwareProperties::EnableColumn)->flags(),
            Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        QCOMPARE(table->item(0, CHardwareProperties::CameraColumn)->flags(),
            Qt::ItemFlags(Qt::ItemIsEnabled));
        QVERIFY(buttonNamed(&dialog, QStringLiteral("OK"))->isEnabled());

        // The tree switches the pages.
        auto *tree = dialog.findChild<QTreeWidget *>(QStringLiteral("devSetTree"));
        QCOMPARE(tree->topLevelItemCount(), 2);
        // The dialog is not shown, so isVisible() would be false for all its children. isVisibleTo
        // asks whether the widget would appear if the dialog did, which is enough to tell the
        // pages apart.
        QVERIFY(table->isVisibleTo(&dialog));
        tree->setCurrentItem(tree->topLevelItem(1));
        QVERIFY(!table->isVisibleTo(&dialog));
        QVERIFY(box(dialog, "HTTP port:")->isVisibleTo(&dialog));
    }

    // One filter record goes with the channel query, whatever the device's channel count says:
    // a count larger than the records passed would read past them.
    void channelsAreReadWithTheFilterTheyAreGiven()
    {
        // The device claims 64 channels but two are stored for it, and a second device has three
        // more. Two rows is the right answer; 64 would come from trusting the count, five from
        // ignoring the filter.
        DT_DEVICE_PARAM device
            = deviceRecord(QStringLiteral("Gate"), QStringLiteral("10.0.0.5"), 8000, 64);
        device = store(device, 2, 2);
        store(deviceRecord(QStringLiteral("Hall"), QStringLiteral("10.0.0.6"), 8000, 3), 3, 3);
        CHardwareProperties dialog(keyOf(device));
        QCOMPARE(channelTable(dialog)->rowCount(), 2);
        QCOMPARE(channelTable(dialog)->item(1, CHardwareProperties::CameraColumn)->text(),
            QStringLiteral("Gate 2"));
    }

    // A device deleted since the summary was filled, or a database that cannot be read, gives
    // empty boxes and no "OK".
    void nothingToSaveWithoutTheStoredDevice_data()
    {
        QTest::addColumn<QString>("unreadable");
        QTest::newRow("device deleted") << "";
        QTest::newRow("devices unreadable") << "devices";
        QTest::newRow("channels unreadable") << "channels";
    }
    void nothingToSaveWithoutTheStoredDevice()
    {
        QFETCH(QString, unreadable);
        DT_DEVICE_PARAM gone
            = deviceRecord(QStringLiteral("Gone"), QStringLiteral("10.0.0.5"), 8000, 2);
        // The device is stored first and its table made unreadable afterwards, so the record
        // exists but cannot be loaded. Otherwise the record is never stored, and its key matches
        // nothing.
        if (!unreadable.isEmpty()) {
            gone = store(gone, 2, 2);
            QVERIFY(fx().failReads(unreadable));
        }
        CHardwareProperties dialog(keyOf(gone));
        // This holds for unreadable channels too: a device whose channels cannot be loaded is not
        // shown in part, since its name, address and password stay empty as well.
        QCOMPARE(box(dialog, "Hardware name:")->text(), QString());
        QCOMPARE(box(dialog, "Address:")->text(), QString());
        QCOMPARE(box(dialog, "Password:")->text(), QString());
        QCOMPARE(channelTable(dialog)->rowCount(), 0);
        QVERIFY(!buttonNamed(&dialog, QStringLiteral("OK"))->isEnabled());
    }

    // 256 channels are enabled in the system: ticking one more is refused, by mouse and by Space;
    // a click that changes no box moves nothing; clearing one makes room for exactly one.
    void channelLimitHolds_data()
    {
        QTest::addColumn<bool>("bySpace");
        QTest::newRow("mouse") << false;
        QTest::newRow("space") << true;
    }
    void channelLimitHolds()
    {
        QFETCH(bool, bySpace);
        // 254 enabled channels here and two of the four on the next device make 256. The dialog
        // under test shows just two ticks, so the refusal can only come from a count over all
        // devices.
        store(
            deviceRecord(QStringLiteral("Hall"), QStringLiteral("10.0.0.6"), 8000, 254), 254, 254);
        const DT_DEVICE_PARAM gate = store(
            deviceRecord(QStringLiteral("Gate"), QStringLiteral("10.0.0.5"), 8000, 4), 4, 2);
        CHardwareProperties dialog(keyOf(gate));
        showActive(dialog);
        QTableWidget *table = channelTable(dialog);

        // The answer is set up before the tick, because the message box may come up while the tick
        // is still being handled.
        responder().pressButton(QStringLiteral("OK"));
        toggle(dialog, 2, bySpace);
        QVERIFY(responder().waitUntilAnswered());
        QCOMPARE(responder().seen().last().text, LimitText);
        QCOMPARE(responder().seen().last().caption, QStringLiteral("Quillmar"));
        // The refused box has gone back to unticked, so the table never keeps a tick beyond the
        // limit.
        QCOMPARE(checks(dialog), (QList<bool> { true, true, false, false }));

        // A click on a name and one beside a box change no box and count nothing.
        click(table,
            table->visualItemRect(table->item(0, CHardwareProperties::CameraColumn)).center());
        const QRect cell = table->visualItemRect(table->item(0, CHardwareProperties::EnableColumn));
        // Two pixels in from the right edge is still inside the cell but clear of the box.
        click(table, QPoint(cell.right() - 2, cell.center().y()));
        QCOMPARE(checks(dialog), (QList<bool> { true, true, false, false }));
        responder().pressButton(QStringLiteral("OK"));
        // This second refusal is what checks the two clicks before it. Had one of them on ticked
        // row 0 been counted as clearing it, the total would have dropped from 256 to 255 and this
        // tick would have been accepted.
        toggle(dialog, 3, bySpace);
        QVERIFY(responder().waitUntilAnswered());
        QCOMPARE(checks(dialog), (QList<bool> { true, true, false, false }));

        // Clearing a box makes room for one, and only one.
        toggle(dialog, 0, bySpace);
        // Clearing row 0 gives 255 and ticking row 2 gives 256 again. The number of boxes seen
        // stays at two, so this tick passed without a warning.
        toggle(dialog, 2, bySpace);
        QCOMPARE(checks(dialog), (QList<bool> { false, true, true, false }));
        QCOMPARE(responder().seen().size(), 2);
        responder().pressButton(QStringLiteral("OK"));
        // The next tick would be channel 257, so a third box comes and row 3 stays clear.
        toggle(dialog, 3, bySpace);
        QVERIFY(responder().waitUntilAnswered());
        QCOMPARE(responder().seen().size(), 3);
        QCOMPARE(checks(dialog), (QList<bool> { false, true, true, false }));
    }

    void nameRules_data()
    {
        // "typed" goes into the name box, "kept" is what it must hold after leaving, and "warning"
        // is the text of the one box expected, if there is one.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("leave"); // the box, by Tab, or the dialog, by a button
        const QString taken = QStringLiteral("Name already exists, modify the invalid!");
        QTest::newRow("another device's name") << "Hall"
                                               << "Gate" << taken << "Tab";
        QTest::newRow("its own name") << "Gate"
                                      << "Gate"
                                      << ""
                                      << "Tab";
        QTest::newRow("a new name") << "Front gate"
                                    << "Front gate"
                                    << ""
                                    << "Tab";
        // An emptied name is put back to the old one without a message, unlike a name that is
        // already taken.
        QTest::newRow("empty") << ""
                               << "Gate"
                               << ""
                               << "Tab";
        // Closing the dialog ends the editing too, after the save or instead of it.
        QTest::newRow("another device's name, cancelled") << "Hall"
                                                          << "Hall"
                                                          << ""
                                                          << "Cancel";
        QTest::newRow("a new name, saved") << "Front gate"
                                           << "Front gate"
                                           << ""
                                           << "OK";
    }
    void nameRules()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QString, warning);
        QFETCH(QString, leave);
        store(deviceRecord(QStringLiteral("Hall"), QStringLiteral("10.0.0.6"), 8000, 1), 1, 1);
        const DT_DEVICE_PARAM gate = store(
            deviceRecord(QStringLiteral("Gate"), QStringLiteral("10.0.0.5"), 8000, 1), 1, 1);
        CHardwareProperties dialog(keyOf(gate));
        showActive(dialog);
        QLineEdit *name = box(dialog, "Hardware name:");
        name->setFocus();
        // The name check runs when editing ends, and Tab can end it only if the box really has the
        // focus. Focus may arrive late, so this polls for it.
        QTRY_VERIFY(name->hasFocus());
        name->selectAll();
        // The name is cleared and typed by key, as QLineEdit reports a user's edit only for real
        // input and not for setText.
        QTest::keyClick(name, Qt::Key_Backspace);
        QTest::keyClicks(name, typed);
        if (!warning.isEmpty())
            responder().pressButton(QStringLiteral("OK"));
        // click() on a button does not move the focus, so in the rows with a button the name box
        // is left only through the closing of the dialog.
        if (leave == QLatin1String("Tab"))
            QTest::keyClick(name, Qt::Key_Tab);
        else
            buttonNamed(&dialog, leave)->click();
        QVERIFY(responder().waitUntilAnswered());
        QTest::qWait(50); // time for a box that must not come
        QCOMPARE(name->text(), kept);
        // The count catches both faults: a warning that fails to come and one too many.
        QCOMPARE(responder().seen().size(), warning.isEmpty() ? 0 : 1);
        if (!warning.isEmpty())
            QCOMPARE(responder().seen().first().text, warning);
    }

    // A stored name longer than the box allows is not cut on "OK" unless the user edits it.
    void longStoredNameIsKeptUnlessEdited_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("stored");
        // The name has 26 characters and the box allows 21, so an edited name ends as "Warehouse
        // north entra".
        const QString longName = QStringLiteral("Warehouse north entrance 2");
        QTest::newRow("not edited") << false << longName;
        QTest::newRow("edited") << true << longName.left(21);
    }
    void longStoredNameIsKeptUnlessEdited()
    {
        QFETCH(bool, edit);
        QFETCH(QString, stored);
        const DT_DEVICE_PARAM gate
            = store(deviceRecord(QStringLiteral("Warehouse north entrance 2"),
                        QStringLiteral("10.0.0.5"), 8000, 1),
                1, 1);
        CHardwareProperties dialog(keyOf(gate));
        showActive(dialog);
        QLineEdit *name = box(dialog, "Hardware name:");
        // Loading shows all 26 characters; the limit must not cut a name just because it is
        // displayed.
        QCOMPARE(name->text(), QStringLiteral("Warehouse north entrance 2"));
        if (edit) {
            name->setFocus();
            QTRY_VERIFY(name->hasFocus());
            name->end(false);
            QTest::keyClick(name, Qt::Key_Backspace);
            // One Backspace alone would leave 25 characters. Finding 21 shows that the first edit
            // by the user applies the limit to the whole text.
            QCOMPARE(name->text().size(), 21);
        }
        buttonNamed(&dialog, QStringLiteral("OK"))->click();
        QCOMPARE(DtText::get(storedDevice(keyOf(gate)).name), stored);
    }

    // "Use default ..." fixes the port and disables its box; clearing it brings back the loaded
    // port, not what was typed before.
    void defaultPortBoxes_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("defaultBox");
        QTest::addColumn<QString>("fixed");
        QTest::addColumn<QString>("loaded");
        QTest::newRow("HTTP") << "HTTP port:"
                              << "Use default HTTP port"
                              << "80"
                              << "8000";
        QTest::newRow("RTSP") << "RTSP port:"
                              << "Use default RTSP port"
                              << "554"
                              << "5540";
    }
    void defaultPortBoxes()
    {
        QFETCH(QString, label);
        QFETCH(QString, defaultBox);
        QFETCH(QString, fixed);
        QFETCH(QString, loaded);
        DT_DEVICE_PARAM device
            = deviceRecord(QStringLiteral("Gate"), QStringLiteral("10.0.0.5"), 8000, 1);
        // 5540 and the 8000 above are both away from the defaults, so each "Use default" box must
        // start out cleared.
        device.rtspPort = 5540;
        device = store(device, 1, 1);
        CHardwareProperties dialog(keyOf(device));
        auto *port = boxBeside<QLineEdit>(&dialog, label);
        auto *useDefault = qobject_cast<QCheckBox *>(buttonNamed(&dialog, defaultBox));
        QVERIFY(!useDefault->isChecked());
        // 9999 is neither the default nor the loaded port, so it would be recognised if clearing
        // the check box brought it back.
        port->setText(QStringLiteral("9999"));
        useDefault->click();
        QCOMPARE(port->text(), fixed);
        QVERIFY(!port->isEnabled());
        useDefault->click();
        QCOMPARE(port->text(), loaded);
        QVERIFY(port->isEnabled());

        // The third click leaves the box ticked, so the save below has to write the default port
        // although its edit box is disabled.
        useDefault->click();
        buttonNamed(&dialog, QStringLiteral("OK"))->click();
        const DT_DEVICE_PARAM stored = storedDevice(keyOf(device));
        // The one HTTP box feeds two fields of the record, port and httpPort, and both must follow
        // it. The RTSP box has a single field.
        if (fixed == QLatin1String("80")) {
            QCOMPARE(stored.port, 80);
            QCOMPARE(stored.httpPort, 80);
        } else {
            QCOMPARE(stored.rtspPort, 554);
        }
    }

    // "OK" writes name, ports, log-in and channel flags through the configuration service and the
    // recording server receives the same records.
    void saveWritesAndPushes_data() { addEngineRows(); }
    void saveWritesAndPushes()
    {
        // A second device with channels of its own is there to be left out: the push checked below
        // must carry one device and three channels, not these as well.
        store(deviceRecord(QStringLiteral("Hall"), QStringLiteral("10.0.0.6"), 8000, 2), 2, 2);
        const DT_DEVICE_PARAM gate = store(
            deviceRecord(QStringLiteral("Gate"), QStringLiteral("10.0.0.5"), 8000, 3), 3, 2);
        CHardwareProperties dialog(keyOf(gate));
        // The spy is connected before anything is changed, so a signal sent too early would raise
        // the count above one.
        QSignalSpy changes(&dialog, &CHardwareProperties::dataChange);
        showActive(dialog);
        box(dialog, "Hardware name:")->setText(QStringLiteral("Front gate"));
        box(dialog, "HTTP port:")->setText(QStringLiteral("8081"));
        box(dialog, "RTSP port:")->setText(QStringLiteral("5541"));
        box(dialog, "User name:")->setText(QStringLiteral("operator"));
        box(dialog, "Password:")->setText(QStringLiteral("n3w-secret"));
        // The loaded state is on, on, off. Clearing row 0 by mouse and ticking row 2 by Space
        // turns it into off, on, on and covers both ways of toggling.
        toggle(dialog, 0, false); // off
        toggle(dialog, 2, true); // on
        buttonNamed(&dialog, QStringLiteral("OK"))->click();

        QCOMPARE(changes.count(), 1);
        QVERIFY(!dialog.isVisible());
        QVERIFY(responder().seen().isEmpty());
        // The expected record starts as the stored one and takes over just the edited fields.
        // Comparing all bytes therefore also catches a save that disturbs a field the dialog does
        // not offer.
        DT_DEVICE_PARAM expected = gate;
        DtText::set(expected.name, QStringLiteral("Front gate"));
        expected.port = 8081;
        expected.httpPort = 8081;
        expected.rtspPort = 5541;
        DtText::set(expected.user, QStringLiteral("operator"));
        DtText::set(expected.password, QStringLiteral("n3w-secret"));
        const DT_DEVICE_PARAM stored = storedDevice(keyOf(gate));
        QCOMPARE(bytesOf(&stored, 1), bytesOf(&expected, 1));
        const QList<DT_CHANNEL_PARAM> channels = storedChannels(keyOf(gate));
        QCOMPARE(channels.size(), 3);
        QCOMPARE(channels[0].state.disabled, 1);
        QCOMPARE(channels[1].state.disabled, 0);
        QCOMPARE(channels[2].state.disabled, 0);

        // The recording server got request 2 with the device and its channels, byte for byte.
        const QList<DevSimPush> pushes = fx().sim().pushes(0, DT_REQ_DEVICE_MODIFY);
        QCOMPARE(pushes.size(), 1);
        QCOMPARE(pushes[0].count, 1);
        QCOMPARE(pushes[0].records, bytesOf(&expected, 1));
        QCOMPARE(pushes[0].count2, 3);
        // The pushed channels are compared with those read back from the database, so the server
        // and the database must agree and not merely both look plausible.
        QCOMPARE(pushes[0].records2, bytesOf(channels.constData(), int(channels.size())));
    }

    // For a P2P device the address box shows the serial number and the ports are 0. A save that
    // copied the boxes back would overwrite the address, and one that applied the 1 to 65535 rule
    // would refuse the ports. Only the name may change.
    void p2pDeviceKeepsAddressAndPorts()
    {
        DT_DEVICE_PARAM device
            = deviceRecord(QStringLiteral("Relay cam"), QStringLiteral("relay.example"), 0, 1);
        device.deviceType = DT_DEVTYPE_P2P_IPC;
        device.httpPort = 0;
        device.rtspPort = 0;
        DtText::set(device.serial, QStringLiteral("P2P-4711"));
        device = store(device, 1, 1);
        CHardwareProperties dialog(keyOf(device));
        box(dialog, "Hardware name:")->setText(QStringLiteral("Relay camera"));
        buttonNamed(&dialog, QStringLiteral("OK"))->click();
        QVERIFY(responder().seen().isEmpty());
        DT_DEVICE_PARAM expected = device;
        DtText::set(expected.name, QStringLiteral("Relay camera"));
        const DT_DEVICE_PARAM stored = storedDevice(keyOf(device));
        QCOMPARE(bytesOf(&stored, 1), bytesOf(&expected, 1));
    }

    // A failed database write (-1) and an unreachable or refusing recording server (-2) read the
    // same; the dialog still reports its attempt once and closes.
    void failedSaveIsReported_data()
    {
        QTest::addColumn<QString>("failure");
        // The database is written before the server is told. A server failure thus leaves the new
        // name stored although the user sees an error, while a failed write leaves the old one.
        QTest::addColumn<bool>("written");
        QTest::newRow("database write fails") << "write" << false;
        QTest::newRow("server stopped") << "no server" << true;
        QTest::newRow("wrong server account") << "password" << true;
    }
    void failedSaveIsReported()
    {
        QFETCH(QString, failure);
        QFETCH(bool, written);
        const DT_DEVICE_PARAM gate = store(
            deviceRecord(QStringLiteral("Gate"), QStringLiteral("10.0.0.5"), 8000, 2), 2, 2);
        // The fault is set after the device is stored and hits updates of the devices table, the
        // step the save has to take.
        if (failure == QLatin1String("write"))
            QVERIFY(fx().failWrites(QStringLiteral("devices"), QStringLiteral("UPDATE")));
        else
            QVERIFY(fx().cutServer(failure));
        // Taken after the setup, so that any difference later on comes from the save alone.
        const QList<QByteArray> before = everything();

        CHardwareProperties dialog(keyOf(gate));
        QSignalSpy changes(&dialog, &CHardwareProperties::dataChange);
        showActive(dialog);
        box(dialog, "Hardware name:")->setText(QStringLiteral("Front gate"));
        responder().pressButton(QStringLiteral("OK"));
        buttonNamed(&dialog, QStringLiteral("OK"))->click();
        QVERIFY(responder().waitUntilAnswered());
        QCOMPARE(responder().seen().size(), 1);
        QCOMPARE(responder().seen().first().text, FailedText);
        QCOMPARE(responder().seen().first().caption, QStringLiteral("Quillmar"));
        // The signal is sent on failure too, since the records may have changed all the same; this
        // differs from refused input, which sends none.
        QCOMPARE(changes.count(), 1);
        QVERIFY(!dialog.isVisible());
        // With the write failing the snapshot must be equal in both tables, so the channels may
        // not be saved without their device.
        QCOMPARE(everything() != before, written);
        QCOMPARE(DtText::get(storedDevice(keyOf(gate)).name),
            written ? QStringLiteral("Front gate") : QStringLiteral("Gate"));
    }

    // Bad input is named in a box; the dialog stays open with what was typed, nothing is written
    // and nothing pushed.
    void badInputIsRefused_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("warning");
        const QString http = QStringLiteral("The HTTP port must be a number from 1 to 65535.");
        const QString rtsp = QStringLiteral("The RTSP port must be a number from 1 to 65535.");
        QTest::newRow("empty HTTP port") << "HTTP port:"
                                         << "" << http;
        QTest::newRow("HTTP port 0") << "HTTP port:"
                                     << "0" << http;
        QTest::newRow("empty RTSP port") << "RTSP port:"
                                         << "" << rtsp;
        QTest::newRow("RTSP port 0") << "RTSP port:"
                                     << "0" << rtsp;
        // 64 letters are 64 bytes, one more than allowed.
        QTest::newRow("user name of 64 bytes") << "User name:" << QString(64, QLatin1Char('u'))
                                               << "The user name is too long (at most 63 bytes).";
        // 32 characters look short enough, but each takes two bytes in UTF-8, which makes 64. The
        // limit counts bytes, not characters.
        QTest::newRow("password of 64 bytes") << "Password:" << QString(32, QChar(0x00FC))
                                              << "The password is too long (at most 63 bytes).";
    }
    void badInputIsRefused()
    {
        QFETCH(QString, label);
        QFETCH(QString, typed);
        QFETCH(QString, warning);
        const DT_DEVICE_PARAM gate = store(
            deviceRecord(QStringLiteral("Gate"), QStringLiteral("10.0.0.5"), 8000, 2), 2, 2);
        const QList<QByteArray> before = everything();
        CHardwareProperties dialog(keyOf(gate));
        QSignalSpy changes(&dialog, &CHardwareProperties::dataChange);
        showActive(dialog);
        auto *field = boxBeside<QLineEdit>(&dialog, label);
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        // The two encodings give the same bytes only for plain ASCII. The character in the
        // password row is one byte in Latin-1 and two in UTF-8, so that row takes the other
        // branch.
        if (typed.toLatin1() == typed.toUtf8())
            QTest::keyClicks(field, typed);
        else
            field->insert(typed); // pasted: the keyboard of the test types ASCII only
        // The box itself accepts the bad value, so the refusal checked below comes from "OK" and
        // not from a limit on typing.
        QCOMPARE(field->text(), typed);

        responder().pressButton(QStringLiteral("OK"));
        buttonNamed(&dialog, QStringLiteral("OK"))->click();
        QVERIFY(responder().waitUntilAnswered());
        QCOMPARE(responder().seen().size(), 1);
        QCOMPARE(responder().seen().first().text, warning);
        QCOMPARE(responder().seen().first().caption, QStringLiteral("Quillmar"));
        QVERIFY(dialog.isVisible());
        // The typed text is neither cut nor replaced by the old value, so the user can correct it.
        QCOMPARE(field->text(), typed);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(everything(), before);
        // Together with the equal snapshot above this shows that the check comes before both the
        // write and the push.
        QCOMPARE(fx().sim().pushCount(0), 0);
    }

    // The counterpart to the refused 64 bytes: 63 must pass and come back uncut. The user name is
    // 63 one-byte letters, the password 31 two-byte characters and one single byte, 62 + 1 = 63.
    void longestCredentialsAreSaved()
    {
        const DT_DEVICE_PARAM gate = store(
            deviceRecord(QStringLiteral("Gate"), QStringLiteral("10.0.0.5"), 8000, 1), 1, 1);
        CHardwareProperties dialog(keyOf(gate));
        const QString user = QString(63, QLatin1Char('u'));
        const QString password = QString(31, QChar(0x00FC)) + QLatin1Char('x');
        box(dialog, "User name:")->setText(user);
        box(dialog, "Password:")->setText(password);
        buttonNamed(&dialog, QStringLiteral("OK"))->click();
        const DT_DEVICE_PARAM stored = storedDevice(keyOf(gate));
        QCOMPARE(DtText::get(stored.user), user);
        QCOMPARE(DtText::get(stored.password), password);
    }

    void screenshots()
    {
        const DT_DEVICE_PARAM gate = store(
            deviceRecord(QStringLiteral("Entrance NVR"), QStringLiteral("192.168.1.20"), 8000, 8),
            8, 6);
        // Declared before the dialog, so the dialog is created under this style and destroyed
        // before it.
        const ConsoleStyle style;
        QVERIFY(style.isValid());
        CHardwareProperties dialog(keyOf(gate));
        showActive(dialog);
        QVERIFY(saveScreenshot(&dialog, QStringLiteral("hardware-properties-name.png")));
        auto *tree = dialog.findChild<QTreeWidget *>(QStringLiteral("devSetTree"));
        // The second tree item brings up the network page for the second picture, the same switch
        // that showsTheLoadedValues checks.
        tree->setCurrentItem(tree->topLevelItem(1));
        QVERIFY(saveScreenshot(&dialog, QStringLiteral("hardware-properties-network.png")));
    }
};

// The class is declared in this source file, so the moc output has to be included below: it holds
// the meta-object through which Qt Test finds the slots and their _data functions.
ORVANE_TEST_MAIN(TestHardwareProperties)
#include "tst_chardwareproperties.moc"
