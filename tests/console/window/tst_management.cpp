// The main window over a real SQLite database: the tree each kind of user sees, the order in which
// pages are saved and loaded on a switch, the status texts, the refresh, and a value typed into a
// page that must survive a click in the tree.

#include "cameras/ccameraset.h"
#include "cameras/ccamerastorageinfo.h"
#include "celleditordelegate.h"
#include "core/cserverinfo.h"
#include "core/currentuser.h"
#include "core/tarvexglobals.h"
#include "csysteminfo.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "hardware/cdeviceinfo.h"
#include "tempdataroot.h"
#include "testmain.h"
#include "users/cuserinfo.h"
#include "window/cconfigwizard.h"
#include "window/cpagefactory.h"
#include "window/management.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>
#include <vector>

namespace {

// Every call the main window makes into its pages, in order.
using CallLog = QStringList;

// The overrides do not call the base class, so a switch leaves a trace in the log and none of the
// real page's loading or saving runs. The object is still a CCameraSet, which is how the tests
// find it in the window.
class RecordingCameraSet : public CCameraSet
{
public:
    explicit RecordingCameraSet(CallLog &log)
        : m_log(log)
    {
    }
    void showInfo(const QString &name) override { m_log << "CCameraSet::showInfo(" + name + ")"; }
    void saveInfo() override
    {
        // The entry is written before the signal goes out, so the log shows the save first even if
        // a receiver of dataChange acts at once. The signal is emitted while the window is still
        // inside its switch.
        m_log << QStringLiteral("CCameraSet::saveInfo");
        if (reportChangeOnSave)
            emit dataChange();
    }
    void stopPreview() override { m_log << QStringLiteral("CCameraSet::stopPreview"); }

    // A page that reports a change while it saves (a relayed dialog signal, for one).
    bool reportChangeOnSave = false;

private:
    // A reference to the test object's list, shared by the recording pages. The list must outlive
    // the window, because stopPreview is still logged while the window is being destroyed.
    CallLog &m_log;
};

class RecordingStorageInfo : public CCameraStorageInfo
{
public:
    explicit RecordingStorageInfo(CallLog &log)
        : m_log(log)
    {
    }
    void showInfo(const QString &name) override
    {
        m_log << "CCameraStorageInfo::showInfo(" + name + ")";
    }
    // The flag tells which kind of node is being left: true for the storage node itself, false for
    // one of its channels. Logging it lets the switch rows tell the two saves apart.
    void saveInfo(bool section) override
    {
        m_log << QStringLiteral("CCameraStorageInfo::saveInfo(%1)")
                     .arg(section ? QStringLiteral("true") : QStringLiteral("false"));
    }

private:
    CallLog &m_log;
};

class RecordingDeviceInfo : public CDeviceInfo
{
public:
    explicit RecordingDeviceInfo(CallLog &log)
        : m_log(log)
    {
    }
    void showInfo(const QString &name) override { m_log << "CDeviceInfo::showInfo(" + name + ")"; }

private:
    CallLog &m_log;
};

class RecordingUserInfo : public CUserInfo
{
public:
    explicit RecordingUserInfo(CallLog &log)
        : m_log(log)
    {
    }
    void showInfo(const QString &name) override { m_log << "CUserInfo::showInfo(" + name + ")"; }
    // As with storage, true comes from leaving the users node and false from leaving a single
    // user's node.
    void saveInfo(bool usersOnly) override
    {
        m_log << QStringLiteral("CUserInfo::saveInfo(%1)")
                     .arg(usersOnly ? QStringLiteral("true") : QStringLiteral("false"));
    }

private:
    CallLog &m_log;
};

// A page with a field and a table cell that, like the real editing pages, take a typed value only
// when the edit finishes; its save records what they hold at that moment, as "field|cell".
class RecordingServerInfo : public CServerInfo
{
public:
    explicit RecordingServerInfo(CallLog &log)
        : m_log(log)
        , field(new QLineEdit(this))
        , table(new QTableWidget(1, 1, this))
    {
        // The real page already lays itself out: add to its layout rather than replace it.
        QLayout *layout = this->layout() ? this->layout() : new QVBoxLayout(this);
        // The layout takes over placement, while the page owns both widgets as their parent. They
        // have to be laid out and visible, since the typing test gives them the keyboard focus.
        layout->addWidget(field);
        layout->addWidget(table);
        // saveInfo reads item(0, 0) without a check, and a new QTableWidget has no items, so the
        // cell needs one from the start.
        table->setItem(0, 0, new QTableWidgetItem);
        // Text still being typed does not reach m_committed. If the window saved before the edit
        // finished, the log would show "saveInfo(|)" rather than "saveInfo(Main server|)", and
        // that difference is what the typing test looks for.
        connect(field, &QLineEdit::editingFinished, this, [this] { m_committed = field->text(); });
    }
    void showInfo() override { m_log << QStringLiteral("CServerInfo::showInfo()"); }
    // Joins the committed field and the cell's item text with a bar, so one string shows which of
    // the two was taken. A cell editor that is still open has not yet written to the item, so its
    // text would be missing here.
    void saveInfo() override
    {
        m_log << "CServerInfo::saveInfo(" + m_committed + "|" + table->item(0, 0)->text() + ")";
    }

private:
    CallLog &m_log;
    QString m_committed;

public:
    QLineEdit *field;
    QTableWidget *table;
};

// Handed to the window so that it builds recording pages. They write to one list, which keeps the
// order of calls across different pages: a save on the page left comes before a load on the page
// entered. Pages of other kinds leave nothing in the log, so entering services shows no load.
class RecordingPages : public CPageFactory
{
public:
    explicit RecordingPages(CallLog &log)
        : m_log(log)
    {
    }
    std::unique_ptr<CUserInfo> createUserInfo() const override
    {
        return std::make_unique<RecordingUserInfo>(m_log);
    }
    std::unique_ptr<CCameraStorageInfo> createCameraStorageInfo() const override
    {
        return std::make_unique<RecordingStorageInfo>(m_log);
    }
    std::unique_ptr<CDeviceInfo> createDeviceInfo() const override
    {
        return std::make_unique<RecordingDeviceInfo>(m_log);
    }
    std::unique_ptr<CCameraSet> createCameraSet() const override
    {
        return std::make_unique<RecordingCameraSet>(m_log);
    }
    std::unique_ptr<CServerInfo> createServerInfo() const override
    {
        return std::make_unique<RecordingServerInfo>(m_log);
    }

private:
    CallLog &m_log;
};

QString newKey()
{
    // fromLatin1 reads up to the first null byte, so the key and its terminator have to fit in
    // these 48 bytes.
    char key[48];
    CSystemInfo::GetGuid(key, sizeof key);
    return QString::fromLatin1(key);
}

struct ChannelSpec
{
    QString name;
    bool disabled;
};

} // namespace

// Each test works on its own database: init connects it, the add helpers store records through
// CSystemInfo, and openWindow then builds a window over them. Records stored after the window
// opens appear in the tree only after a rebuild. The window is a local of the test function, so it
// is gone before cleanup destroys the CSystemInfo instance.
class TestManagement : public QObject
{
    Q_OBJECT

private:
    // ---- database ----
    QString addDevice(const QString &name, const QList<ChannelSpec> &channels)
    {
        // Zeroed, so the fields not set below go into the database as zero or empty text.
        DT_DEVICE_PARAM device {};
        const QString key = newKey();
        DtText::set(device.guid, key);
        DtText::set(device.ownerGuid, QStringLiteral(DT_OWNER_SERVER_GUID));
        DtText::set(device.name, name);
        device.vendor = DT_VENDOR_ONVIF;
        device.deviceType = DT_DEVTYPE_IPC;
        device.channelCount = channels.size();
        // The vector value-initialises its records, which gives the channels the same zeroed start
        // as the device. For a device without channels it is empty and the count passed on is 0.
        std::vector<DT_CHANNEL_PARAM> records(channels.size());
        for (int i = 0; i < channels.size(); ++i) {
            DT_CHANNEL_PARAM &channel = records[i];
            const QString channelKey = newKey();
            DtText::set(channel.key, channelKey);
            DtText::set(channel.deviceKey, key);
            DtText::set(channel.name, channels.at(i).name);
            channel.index = i;
            channel.kind = DT_CHANNEL_KIND_CAMERA;
            // The state record carries the channel's key a second time. Both copies must be equal
            // for the state to belong to this channel.
            DtText::set(channel.state.key, channelKey);
            channel.state.disabled = channels.at(i).disabled ? 1 : 0;
            // Keys are remembered by name alone, so channel names must be unique across devices
            // within one test. A second "C1" would replace the first one's key here and addStorage
            // would configure the wrong channel.
            m_channelKeys.insert(channels.at(i).name, channelKey);
        }
        const int result = CSystemInfo::GetInstence()->SetDeviceParam(
            DT_REQ_DEVICE_ADD, &device, 1, records.data(), int(records.size()));
        // A negative result is a failure. qFatal ends the run, whereas QVERIFY would merely return
        // from the helper and let the test go on with a half-filled database.
        if (result < 0)
            qFatal("cannot add device %s", qPrintable(name));
        m_deviceKeys.insert(name, key);
        return key;
    }

    // The channel must have been added through addDevice before. For an unknown name the lookup
    // gives an empty key, and the storage record would name no channel.
    void addStorage(const QString &channel, int mode)
    {
        DT_STORAGE_INFO storage {};
        DtText::set(storage.channelGuid, m_channelKeys.value(channel));
        storage.recordMode = mode;
        // 1440 minutes is one day.
        storage.retentionMinutes = 1440;
        if (CSystemInfo::GetInstence()->SetStorageInfo(DT_REQ_STORAGE_ADD, &storage, 1) < 0)
            qFatal("cannot add storage of %s", qPrintable(channel));
    }

    void addUser(const QString &name, int type)
    {
        DT_USER_INFO user {};
        const QString key = newKey();
        DtText::set(user.guid, key);
        // The account's own key serves as its access key too, so one generated key fills both
        // fields.
        DtText::set(user.accessGuid, key);
        DtText::set(user.name, name);
        DtText::set(user.password, QStringLiteral("secret"));
        user.userType = type;
        if (CSystemInfo::GetInstence()->SetUserInfo(DT_REQ_USER_ADD, &user, 1) < 0)
            qFatal("cannot add user %s", qPrintable(name));
        m_userKeys.insert(name, key);
    }

    // Two devices, D1 with an enabled C1 and a disabled C2, D2 without channels; C1 records
    // (mode 0), C2 never records (mode 1); users S (super), A and A2 (administrators), B (basic).
    void fillStandardDatabase()
    {
        // The order of these calls matters: the tests expect devices, channels and users in the
        // tree in the order they are stored here.
        addDevice(QStringLiteral("D1"),
            { { QStringLiteral("C1"), false }, { QStringLiteral("C2"), true } });
        addDevice(QStringLiteral("D2"), {});
        addStorage(QStringLiteral("C1"), DT_RECORD_MODE_ALWAYS);
        // C2 has a storage record but never records. That is why the storage status counts 1
        // channel although two are listed under the node.
        addStorage(QStringLiteral("C2"), DT_RECORD_MODE_NEVER);
        addUser(QStringLiteral("S"), DT_USER_SUPER);
        addUser(QStringLiteral("A"), DT_USER_ADMIN);
        addUser(QStringLiteral("A2"), DT_USER_ADMIN);
        addUser(QStringLiteral("B"), DT_USER_BASIC);
    }

    // Sets the globals that decide which accounts the window lists. Call it before openWindow,
    // since the tree is filled while the window is built.
    static void logIn(const QString &name, int type)
    {
        currentUserName = name;
        currentUserType = type;
    }

    // ---- window ----
    std::unique_ptr<Management> openWindow()
    {
        // The window comes up with its tree already filled from the database, so the records a
        // test wants to see must be stored first.
        auto window = std::make_unique<Management>(RecordingPages(m_log));
        window->findChild<QTreeWidget *>(QStringLiteral("navigationTree"))->expandAll();
        // Drops the calls made while the window was being built, so a test's log starts with its
        // own first action.
        m_log.clear();
        return window;
    }

    static QTreeWidget *tree(Management &window)
    {
        return window.findChild<QTreeWidget *>(QStringLiteral("navigationTree"));
    }
    static QString status(Management &window)
    {
        return window.findChild<QStatusBar *>(QStringLiteral("statusBar"))->currentMessage();
    }
    static QStackedWidget *stack(Management &window)
    {
        return window.findChild<QStackedWidget *>();
    }

    static int nodeId(const QTreeWidgetItem *node)
    {
        return node->data(0, Management::NodeIdRole).toInt();
    }

    // Searches depth first and tests a child before its descendants, returning the first match or
    // null. An empty text matches any node with the id. The id is needed beside the text because a
    // channel's name appears twice: "C1" is a DeviceChannelNode under D1 and a StorageChannelNode
    // under storage.
    static QTreeWidgetItem *findNode(QTreeWidgetItem *under, int id, const QString &text = {})
    {
        for (int i = 0; i < under->childCount(); ++i) {
            QTreeWidgetItem *child = under->child(i);
            if (nodeId(child) == id && (text.isEmpty() || child->text(0) == text))
                return child;
            if (QTreeWidgetItem *deeper = findNode(child, id, text))
                return deeper;
        }
        return nullptr;
    }

    static QTreeWidgetItem *node(Management &window, int id, const QString &text = {})
    {
        // The top-level items are children of the invisible root, so starting there lets the
        // server node be found like the rest.
        return findNode(tree(window)->invisibleRootItem(), id, text);
    }

    // "hardware", "device:D1", "channel:C1" (under its device), "storage", "storage:C1",
    // "users", "user:A", "server", "start", "advanced", "access", "services".
    static QTreeWidgetItem *nodeFor(Management &window, const QString &spec)
    {
        // "channel:C1" splits into kind "channel" and name "C1". "hardware" has no colon, so its
        // name is empty and the search goes by id alone. For "storage" the empty name also chooses
        // the section node instead of a channel node.
        const QString kind = spec.section(QLatin1Char(':'), 0, 0);
        const QString name = spec.section(QLatin1Char(':'), 1);
        const QHash<QString, int> ids = {
            { QStringLiteral("server"), Management::ServerNode },
            { QStringLiteral("start"), Management::GettingStartedNode },
            { QStringLiteral("advanced"), Management::AdvancedNode },
            { QStringLiteral("hardware"), Management::HardwareNode },
            { QStringLiteral("device"), Management::DeviceNode },
            { QStringLiteral("channel"), Management::DeviceChannelNode },
            { QStringLiteral("storage"),
                name.isEmpty() ? Management::StorageNode : Management::StorageChannelNode },
            { QStringLiteral("users"), Management::UsersNode },
            { QStringLiteral("user"), Management::UserNode },
            { QStringLiteral("access"), Management::ServerAccessNode },
            { QStringLiteral("services"), Management::ServicesNode },
        };
        QTreeWidgetItem *found = node(window, ids.value(kind), name);
        // Ends the run with the spec in the message, so callers can use the result without a null
        // check. Fetch the node again after a refresh instead of keeping the pointer, because the
        // rebuild replaces tree items.
        if (!found)
            qFatal("no node %s", qPrintable(spec));
        return found;
    }

    static QStringList childTexts(const QTreeWidgetItem *parent)
    {
        QStringList texts;
        for (int i = 0; i < parent->childCount(); ++i)
            texts << parent->child(i)->text(0);
        return texts;
    }

    static bool hasIcon(const QTreeWidgetItem *item, const QString &file)
    {
        // The path handed to programFile begins with a slash, so the file name is appended to a
        // complete folder path.
        const QImage expected(Tarvex::programFile(QStringLiteral("/Skin/Management/tree/") + file));
        const QImage shown = item->icon(0).pixmap(expected.size()).toImage();
        // The null check matters: if the picture could not be loaded and the item had no icon, two
        // null images would compare equal. Both sides are converted to ARGB32 because the trip
        // through a pixmap can change the pixel format, and images of different formats do not
        // compare equal.
        return !expected.isNull()
            && shown.convertToFormat(QImage::Format_ARGB32)
            == expected.convertToFormat(QImage::Format_ARGB32);
    }

    // Clicks as a user would, through the mouse handling of the tree, where setCurrentItem would
    // bypass it. The typing test depends on this.
    static void clickNode(Management &window, QTreeWidgetItem *item)
    {
        QTreeWidget *navigation = tree(window);
        // The item must be scrolled into view first, or its centre could lie outside the viewport.
        // Its parents must be expanded too, which openWindow has done, since an item in a
        // collapsed branch has no visible rectangle.
        navigation->scrollToItem(item);
        // Item views receive mouse events on their viewport, and visualItemRect uses the
        // viewport's coordinates, so the click goes there and not to the tree widget.
        QTest::mouseClick(
            navigation->viewport(), Qt::LeftButton, {}, navigation->visualItemRect(item).center());
    }

    std::unique_ptr<TestSupport::TempDataRoot> m_root;
    CallLog m_log;
    QHash<QString, QString> m_deviceKeys;
    QHash<QString, QString> m_channelKeys;
    QHash<QString, QString> m_userKeys;

private slots:
    void init();
    void cleanup();

    void treeShowsDevicesChannelsAndUsers();
    void channelsStoredLaterStayUnderTheirDevice();
    void usersShownDependOnWhoIsLoggedIn_data();
    void usersShownDependOnWhoIsLoggedIn();
    void switchSavesThenLoads_data();
    void switchSavesThenLoads();
    void emptyDatabaseCountsZero();
    void closingStopsThePreview();
    void refreshRebuildsFromTheDatabase_data();
    void refreshRebuildsFromTheDatabase();
    void rebuildAskedForDuringASaveWaits();
    void typedValueIsCommittedBeforeTheSave_data();
    void typedValueIsCommittedBeforeTheSave();
    void screenshot();
};

// Qt Test runs this before every test function and again for every data row, so no row sees
// records of another. The data root is created before the CSystemInfo instance that works on it.
void TestManagement::init()
{
    m_root = std::make_unique<TestSupport::TempDataRoot>();
    m_log.clear();
    m_deviceKeys.clear();
    m_channelKeys.clear();
    m_userKeys.clear();
    CSystemInfo *db = CSystemInfo::CreateInstence();
    QVERIFY(db);
    QCOMPARE(db->ConnectDatabase("", 0, "", "", "tarvex"), 0);
    QVERIFY(db->LoadSystemInfo() >= 0);
    // The super user is the default because that login sees every account. Tests about other users
    // log in again before they open the window.
    logIn(QStringLiteral("S"), DT_USER_SUPER);
}

// Takes down in the reverse order of init: the CSystemInfo instance goes before the data root it
// was using. The login is cleared as well, because it lives in globals that would carry over into
// the next test.
void TestManagement::cleanup()
{
    CSystemInfo::DestroyInstence();
    m_root.reset();
    logIn(QString(), 0);
}

void TestManagement::treeShowsDevicesChannelsAndUsers()
{
    fillStandardDatabase();
    auto window = openWindow();

    QTreeWidget *navigation = tree(*window);
    QCOMPARE(navigation->topLevelItemCount(), 1);
    QTreeWidgetItem *server = navigation->topLevelItem(0);
    QCOMPARE(nodeId(server), int(Management::ServerNode));
    QCOMPARE(childTexts(server), (QStringList { "Getting Started", "Advanced Configuration" }));
    QTreeWidgetItem *advanced = server->child(1);
    QCOMPARE(childTexts(advanced),
        (QStringList {
            "Hardware Devices", "Storage Information", "Server Access", "Users", "Services" }));
    // A new window starts on Getting Started. Rows of the switch test therefore leave the welcome
    // page on their first step, and no save of a recorded page appears for it.
    QCOMPARE(tree(*window)->currentItem(), node(*window, Management::GettingStartedNode));

    QTreeWidgetItem *hardware = node(*window, Management::HardwareNode);
    QCOMPARE(childTexts(hardware), (QStringList { "D1", "D2" }));
    QTreeWidgetItem *d1 = hardware->child(0);
    QCOMPARE(nodeId(d1), int(Management::DeviceNode));
    QCOMPARE(d1->data(0, Management::KeyRole).toString(), m_deviceKeys.value("D1"));
    QVERIFY(hasIcon(d1, "4.png"));
    QCOMPARE(childTexts(d1), (QStringList { "C1", "C2" }));
    QCOMPARE(hardware->child(1)->childCount(), 0);

    QTreeWidgetItem *storage = node(*window, Management::StorageNode);
    QCOMPARE(childTexts(storage), (QStringList { "C1", "C2" }));
    // Each channel has two nodes, one under its device and one under storage. The loop puts both
    // through the same checks, with the node id as the one difference.
    const QList<QTreeWidgetItem *> channelNodes
        = { d1->child(0), d1->child(1), storage->child(0), storage->child(1) };
    for (QTreeWidgetItem *channel : channelNodes) {
        const bool underStorage = channel->parent() == storage;
        QCOMPARE(nodeId(channel),
            underStorage ? int(Management::StorageChannelNode)
                         : int(Management::DeviceChannelNode));
        // On a channel node KeyRole holds the key of the owning device, and the channel's own key
        // is in ValueRole. On device and user nodes KeyRole is the node's own key.
        QCOMPARE(channel->data(0, Management::KeyRole).toString(), m_deviceKeys.value("D1"));
        QCOMPARE(channel->data(0, Management::ValueRole).toString(),
            m_channelKeys.value(channel->text(0)));
        // The disabled C2 carries the disabled icon in both places.
        QVERIFY(hasIcon(channel, channel->text(0) == "C2" ? "7.png" : "5.png"));
    }

    QTreeWidgetItem *users = node(*window, Management::UsersNode);
    const QHash<QString, QString> userIcons
        = { { "S", "25-1.png" }, { "A", "27.png" }, { "A2", "27.png" }, { "B", "25.png" } };
    for (int i = 0; i < users->childCount(); ++i) {
        QTreeWidgetItem *user = users->child(i);
        QCOMPARE(nodeId(user), int(Management::UserNode));
        QCOMPARE(user->data(0, Management::KeyRole).toString(), m_userKeys.value(user->text(0)));
        QVERIFY2(hasIcon(user, userIcons.value(user->text(0))), qPrintable(user->text(0)));
    }
    // For a user node ValueRole carries the account type instead of a key.
    QCOMPARE(node(*window, Management::UserNode, "B")->data(0, Management::ValueRole).toInt(),
        int(DT_USER_BASIC));
}

// The tree reads every channel at once: a channel stored after another device's stays under its
// own device, in the order stored, and one whose device is not stored shows nowhere.
void TestManagement::channelsStoredLaterStayUnderTheirDevice()
{
    fillStandardDatabase();
    addDevice(QStringLiteral("D3"), { { QStringLiteral("C5"), false } });
    // Two channels stored without a device record of their own: later[0] joins the existing D1,
    // later[1] names a device that is not in the database.
    DT_CHANNEL_PARAM later[2] {};
    for (DT_CHANNEL_PARAM &channel : later) {
        DtText::set(channel.key, newKey());
        DtText::set(channel.state.key, DtText::get(channel.key));
        channel.kind = DT_CHANNEL_KIND_CAMERA;
    }
    DtText::set(later[0].deviceKey, m_deviceKeys.value(QStringLiteral("D1")));
    DtText::set(later[0].name, QStringLiteral("C3"));
    // C1 and C2 have index 0 and 1, so the next free index on D1 is 2.
    later[0].index = 2;
    DtText::set(later[1].deviceKey, QStringLiteral("no such device"));
    DtText::set(later[1].name, QStringLiteral("Lost"));
    // Passing no devices and two channels is accepted, and so is the channel whose device is
    // missing. It is the tree that leaves "Lost" out, not the store that refuses it.
    QVERIFY(
        CSystemInfo::GetInstence()->SetDeviceParam(DT_REQ_DEVICE_ADD, nullptr, 0, later, 2) >= 0);
    auto window = openWindow();

    QTreeWidgetItem *hardware = node(*window, Management::HardwareNode);
    QCOMPARE(childTexts(hardware), (QStringList { "D1", "D2", "D3" }));
    QCOMPARE(childTexts(hardware->child(0)), (QStringList { "C1", "C2", "C3" }));
    QCOMPARE(childTexts(hardware->child(1)), QStringList());
    QCOMPARE(childTexts(hardware->child(2)), QStringList { "C5" });
    // C3 was stored after C5 but stands before it: storage lists channels device by device, so
    // D1's three come first and D3's follow.
    QCOMPARE(childTexts(node(*window, Management::StorageNode)),
        (QStringList { "C1", "C2", "C3", "C5" }));
    QCOMPARE(hardware->child(0)->child(2)->data(0, Management::ValueRole).toString(),
        DtText::get(later[0].key));
}

void TestManagement::usersShownDependOnWhoIsLoggedIn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("super user sees every account")
        << "S" << int(DT_USER_SUPER) << QStringList { "S", "A", "A2", "B" };
    // An administrator does not see other administrators or the super user: of S, A, A2 and B,
    // user A is left with A and B.
    QTest::newRow("administrator sees himself and basic users")
        << "A" << int(DT_USER_ADMIN) << QStringList { "A", "B" };
    QTest::newRow("the other administrator likewise")
        << "A2" << int(DT_USER_ADMIN) << QStringList { "A2", "B" };
    QTest::newRow("without a login only basic users") << "" << 0 << QStringList { "B" };
}

void TestManagement::usersShownDependOnWhoIsLoggedIn()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(QStringList, shown);

    fillStandardDatabase();
    // Replaces the super user set by init. It has to come before openWindow, which fills the user
    // list for whoever is logged in at that moment.
    logIn(name, type);
    auto window = openWindow();
    QCOMPARE(childTexts(node(*window, Management::UsersNode)), shown);
    // A refresh applies the same rule.
    window->upDeviceTree();
    QCOMPARE(childTexts(node(*window, Management::UsersNode)), shown);
}

void TestManagement::switchSavesThenLoads_data()
{
    QTest::addColumn<QStringList>("path"); // nodes selected one after the other
    QTest::addColumn<QStringList>("calls"); // page calls made by the last step
    QTest::addColumn<int>("page"); // stack index shown
    QTest::addColumn<QString>("message");

    // Stack order: 0 server intro, 1 advanced intro, 2 welcome, 3 users, 4 services,
    // 5 storage, 6 hardware, 7 camera, 8 server access, 9 logs.
    QTest::newRow("enter hardware")
        << QStringList { "hardware" } << QStringList { "CDeviceInfo::showInfo()" } << 6
        << "There are 2 device 2 channel";
    // The count in the status bar belongs to the hardware node; a single device uses the same
    // page, 6, with no message.
    QTest::newRow("enter a device")
        << QStringList { "device:D1" } << QStringList { "CDeviceInfo::showInfo(D1)" } << 6 << "";
    QTest::newRow("enter a channel")
        << QStringList { "channel:C1" } << QStringList { "CCameraSet::showInfo(C1)" } << 7 << "";
    QTest::newRow("leave a channel: save, then stop the preview")
        << QStringList { "channel:C1", "hardware" }
        << QStringList { "CCameraSet::saveInfo", "CCameraSet::stopPreview",
               "CDeviceInfo::showInfo()" }
        << 6 << "There are 2 device 2 channel";
    // Entering storage loads the device page too, after the storage page, although page 5 is the
    // one shown. Both calls are part of the expected order. The message counts C1 alone, as C2
    // never records.
    QTest::newRow("enter storage")
        << QStringList { "storage" }
        << QStringList { "CCameraStorageInfo::showInfo()", "CDeviceInfo::showInfo()" } << 5
        << "There are 1 channels has been configured to store information";
    // Both nodes share page 5, yet moving between them still saves and loads. The save carries
    // true because the storage node is the one being left.
    QTest::newRow("storage to one of its channels")
        << QStringList { "storage", "storage:C2" }
        << QStringList { "CCameraStorageInfo::saveInfo(true)", "CCameraStorageInfo::showInfo(C2)" }
        << 5 << "";
    QTest::newRow("storage channel to users")
        << QStringList { "storage:C2", "users" }
        << QStringList { "CCameraStorageInfo::saveInfo(false)", "CUserInfo::showInfo()" } << 3
        << "";
    QTest::newRow("users to one user")
        << QStringList { "users", "user:A" }
        << QStringList { "CUserInfo::saveInfo(true)", "CUserInfo::showInfo(A)" } << 3 << "";
    QTest::newRow("user to server access")
        << QStringList { "user:A", "access" }
        << QStringList { "CUserInfo::saveInfo(false)", "CServerInfo::showInfo()" } << 8 << "";
    // Nothing was typed, so the field and the cell are both empty and the bar stands alone between
    // them.
    QTest::newRow("server access to services")
        << QStringList { "access", "services" } << QStringList { "CServerInfo::saveInfo(|)" } << 4
        << "";
    // Leaving hardware clears its count. The call list is empty because the device page has no
    // recorded save and the advanced page is not a recorded one.
    QTest::newRow("a count goes with its node")
        << QStringList { "hardware", "advanced" } << QStringList {} << 1 << "";
    QTest::newRow("server node") << QStringList { "server" } << QStringList {} << 0 << "";
}

void TestManagement::switchSavesThenLoads()
{
    QFETCH(QStringList, path);
    QFETCH(QStringList, calls);
    QFETCH(int, page);
    QFETCH(QString, message);

    fillStandardDatabase();
    auto window = openWindow();
    for (const QString &step : path) {
        // Cleared before each step, so the log ends up holding the last step alone. For
        // "channel:C1" then "hardware", the load of C1 is dropped and the save, the preview stop
        // and the hardware load remain.
        m_log.clear();
        tree(*window)->setCurrentItem(nodeFor(*window, step));
    }
    QCOMPARE(m_log, calls);
    QCOMPARE(stack(*window)->currentIndex(), page);
    QCOMPARE(status(*window), message);
}

// The section nodes exist even with nothing stored. The user list is empty too: S is logged in
// through the globals but has no account in this database, and the tree lists stored accounts.
void TestManagement::emptyDatabaseCountsZero()
{
    auto window = openWindow();
    QCOMPARE(node(*window, Management::HardwareNode)->childCount(), 0);
    QCOMPARE(node(*window, Management::StorageNode)->childCount(), 0);
    QCOMPARE(node(*window, Management::UsersNode)->childCount(), 0);
    tree(*window)->setCurrentItem(node(*window, Management::HardwareNode));
    QCOMPARE(status(*window), QStringLiteral("There are 0 device 0 channel"));
    tree(*window)->setCurrentItem(node(*window, Management::StorageNode));
    QCOMPARE(status(*window),
        QStringLiteral("There are 0 channels has been configured to store information"));
}

void TestManagement::closingStopsThePreview()
{
    fillStandardDatabase();
    auto window = openWindow();
    tree(*window)->setCurrentItem(nodeFor(*window, "channel:C1"));
    m_log.clear();
    // Destroys the window while a channel is shown. The log must hold the preview stop and nothing
    // else, so closing does not save the camera page.
    window.reset();
    QCOMPARE(m_log, QStringList { "CCameraSet::stopPreview" });
}

void TestManagement::refreshRebuildsFromTheDatabase_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("welcome page") << "CConfigWizard";
    QTest::newRow("hardware page") << "CDeviceInfo";
    QTest::newRow("camera page") << "CCameraSet";
    QTest::newRow("direct call") << "";
}

void TestManagement::refreshRebuildsFromTheDatabase()
{
    QFETCH(QString, source);
    fillStandardDatabase();
    auto window = openWindow();

    // A refresh without changes gives the same tree, not a second copy of it.
    window->upDeviceTree();
    // The second call would reveal a rebuild that appends to the old nodes instead of replacing
    // them: hardware would list D1 and D2 more than once.
    window->upDeviceTree();
    QCOMPARE(childTexts(node(*window, Management::HardwareNode)), (QStringList { "D1", "D2" }));
    QCOMPARE(childTexts(node(*window, Management::StorageNode)), (QStringList { "C1", "C2" }));
    QCOMPARE(
        childTexts(node(*window, Management::UsersNode)), (QStringList { "S", "A", "A2", "B" }));

    // Stored behind the window's back, so the open tree does not show D3, C3 or B2 until one of
    // the sources below asks for a refresh.
    addDevice(QStringLiteral("D3"), { { QStringLiteral("C3"), false } });
    addUser(QStringLiteral("B2"), DT_USER_BASIC);
    // Put a channel on screen, so the refresh has a page to leave. The log is cleared afterwards,
    // which keeps the load of C1 out of the final comparison.
    tree(*window)->setCurrentItem(nodeFor(*window, "channel:C1"));
    m_log.clear();

    if (source == "CConfigWizard")
        emit window->findChild<CConfigWizard *>()->dataChange();
    else if (source == "CDeviceInfo")
        emit window->findChild<CDeviceInfo *>()->dataChange();
    else if (source == "CCameraSet")
        emit window->findChild<CCameraSet *>()->dataChange();
    else
        window->upDeviceTree();

    // The rebuilt nodes are new items, so the expansion done in openWindow no longer applies to
    // them.
    tree(*window)->expandAll();
    QCOMPARE(
        childTexts(node(*window, Management::HardwareNode)), (QStringList { "D1", "D2", "D3" }));
    QCOMPARE(childTexts(node(*window, Management::HardwareNode)->child(2)), QStringList { "C3" });
    QCOMPARE(
        childTexts(node(*window, Management::StorageNode)), (QStringList { "C1", "C2", "C3" }));
    QCOMPARE(childTexts(node(*window, Management::UsersNode)),
        (QStringList { "S", "A", "A2", "B", "B2" }));
    // The page left saved, and the view is back on the welcome page.
    QCOMPARE(m_log, (QStringList { "CCameraSet::saveInfo", "CCameraSet::stopPreview" }));
    QCOMPARE(nodeId(tree(*window)->currentItem()), int(Management::GettingStartedNode));
    QCOMPARE(stack(*window)->currentIndex(), 2);
}

void TestManagement::rebuildAskedForDuringASaveWaits()
{
    fillStandardDatabase();
    auto window = openWindow();
    // The page is looked up by its base class, as the recording class has no Q_OBJECT of its own.
    // The downcast holds because openWindow gives the window RecordingPages.
    auto *cameraPage = static_cast<RecordingCameraSet *>(window->findChild<CCameraSet *>());
    cameraPage->reportChangeOnSave = true;
    // This switch leaves the welcome page, so the camera page does not save yet and its change
    // report is still to come.
    tree(*window)->setCurrentItem(nodeFor(*window, "channel:C1"));
    addDevice(QStringLiteral("D3"), {});
    m_log.clear();

    // The switch to D2 finishes on the nodes it started with; the rebuild follows it.
    tree(*window)->setCurrentItem(nodeFor(*window, "device:D2"));
    // Compared before the event loop runs again, so the rebuild has not happened yet. The load of
    // D2 shows that the switch reached its target despite the change reported in the middle of the
    // save.
    QCOMPARE(m_log,
        (QStringList {
            "CCameraSet::saveInfo", "CCameraSet::stopPreview", "CDeviceInfo::showInfo(D2)" }));
    // QTRY_COMPARE keeps processing events until the postponed rebuild has run and put the view
    // back on Getting Started. A plain comparison here would still find D2.
    QTRY_COMPARE(nodeId(tree(*window)->currentItem()), int(Management::GettingStartedNode));
    QCOMPARE(
        childTexts(node(*window, Management::HardwareNode)), (QStringList { "D1", "D2", "D3" }));
    // D3 has no channels, so the storage branch is the same after the rebuild.
    QCOMPARE(childTexts(node(*window, Management::StorageNode)), (QStringList { "C1", "C2" }));
}

void TestManagement::typedValueIsCommittedBeforeTheSave_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("stored"); // the cell's text before the edit; "<folder>" a folder
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::newRow("line edit") << "field" << QString() << "Main server"
                               << "CServerInfo::saveInfo(Main server|)";
    QTest::newRow("table cell editor") << "cell" << QString() << "Main server"
                                       << "CServerInfo::saveInfo(|Main server)";
    // The cell stores minutes while the editor takes days: typing 3 over a stored 1440 gives 3 x
    // 1440 = 4320.
    QTest::newRow("duration in a cell") << "duration"
                                        << "1440"
                                        << "3"
                                        << "CServerInfo::saveInfo(|4320)";
    QTest::newRow("folder in a cell") << "folder"
                                      << "<folder>"
                                      << "<folder>/typed"
                                      << "CServerInfo::saveInfo(|<folder>/typed)";
}

void TestManagement::typedValueIsCommittedBeforeTheSave()
{
    QFETCH(QString, editor);
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QTemporaryDir folder;
    // The data rows are built before this folder exists, so they carry a placeholder. It is
    // replaced in the stored, typed and expected texts alike, which keeps the three consistent.
    for (QString *text : { &stored, &typed, &saved })
        text->replace(QStringLiteral("<folder>"), folder.path());

    auto window = openWindow();
    window->show();
    // Keyboard focus is given to an active window, so without this wait the focus checks below
    // could fail.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    clickNode(*window, nodeFor(*window, "access"));
    auto *page = static_cast<RecordingServerInfo *>(window->findChild<CServerInfo *>());
    QCOMPARE(stack(*window)->currentWidget(), page);

    QWidget *field = page->field;
    if (editor != QLatin1String("field")) {
        if (editor == QLatin1String("duration") || editor == QLatin1String("folder")) {
            // The table is passed as parent because setItemDelegate does not take ownership. The
            // plain "cell" row keeps the table's default delegate and editor.
            page->table->setItemDelegate(new CellEditorDelegate(editor == QLatin1String("duration")
                    ? CellEditorDelegate::Duration
                    : CellEditorDelegate::Folder,
                page->table));
        }
        // The text must be in the item before editItem, because the editor is filled from the item
        // when it opens.
        page->table->item(0, 0)->setText(stored);
        page->table->setFocus();
        page->table->editItem(page->table->item(0, 0));
        // The editor's own field, or the field inside a composite editor.
        field = QApplication::focusWidget();
        QVERIFY(qobject_cast<QLineEdit *>(field));
        // Makes sure the focus is in the cell's editor. The page's own line edit would pass the
        // cast above as well, but it does not lie inside the table's viewport.
        QVERIFY(page->table->viewport()->isAncestorOf(field));
        // Selects the old text so that the typing replaces it. Otherwise "3" would be added to
        // what the editor already shows.
        qobject_cast<QLineEdit *>(field)->selectAll();
    }
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    // No Enter or Tab follows, so the edit is still open when the next node is clicked. Finishing
    // it is left to the window.
    QTest::keyClicks(field, typed);
    m_log.clear();

    // The tree takes no focus, so this click leaves the focus in the editor.
    clickNode(*window, nodeFor(*window, "services"));

    QCOMPARE(nodeId(tree(*window)->currentItem()), int(Management::ServicesNode));
    // The first call after the click must be the save, already with the typed value. value(0)
    // gives an empty string if nothing was logged, so the comparison fails with a readable message
    // instead of an index error.
    QCOMPARE(m_log.value(0), saved);
}

void TestManagement::screenshot()
{
    // The window as a user sees it, with the application style sheet and the real pages.
    fillStandardDatabase();
    // Adds longer names to the short ones of the standard database, so the picture shows a tree
    // with more realistic text.
    addDevice(QStringLiteral("Entrance NVR"),
        { { QStringLiteral("Front door"), false }, { QStringLiteral("Car park"), false } });
    QFile css(Tarvex::programFile(QStringLiteral("/Skin/Management/Default.css")));
    QVERIFY(css.open(QIODevice::ReadOnly));
    // The style sheet applies to the whole application, so it is taken off again at the end of the
    // test.
    qApp->setStyleSheet(QString::fromUtf8(css.readAll()));

    QString folder = qEnvironmentVariable("ORVANE_SCREENSHOT_DIR");
    // Deleted with its contents when the test ends, so the pictures are kept only if
    // ORVANE_SCREENSHOT_DIR names a folder.
    QTemporaryDir temporary;
    if (folder.isEmpty())
        folder = temporary.path();
    QVERIFY(QDir().mkpath(folder));

    // Built without RecordingPages, unlike the windows from openWindow, so no page calls reach
    // m_log here. The tree is expanded by hand below for the same reason.
    Management window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    tree(window)->expandAll();
    const QList<QPair<QString, QString>> shots
        = { { "server", "management-server.png" }, { "hardware", "management-hardware.png" } };
    for (const auto &shot : shots) {
        tree(window)->setCurrentItem(nodeFor(window, shot.first));
        // Runs the event loop for 50 ms so that the newly shown page can be laid out and painted
        // before it is grabbed.
        QTest::qWait(50);
        const QImage image = window.grab().toImage();
        // The size is in image pixels. grab scales with the device pixel ratio, so 1000 x 700 is
        // what a window of that size gives at a ratio of 1.
        QCOMPARE(image.size(), QSize(1000, 700));
        const QString file = QDir(folder).filePath(shot.second);
        QVERIFY(image.save(file));
        qInfo("screenshot: %s", qPrintable(file));
    }
    qApp->setStyleSheet(QString());
}

ORVANE_TEST_MAIN(TestManagement)
#include "tst_management.moc"
