// The monitor client's trees (CClient) and the view-group read beneath them, on SQLite and on
// MariaDB (the global data rows), each case on a database of its own.

#include "cclient.h"
#include "csysteminfo.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "service/cdeviceoperation.h"
#include "testdatabase.h"
#include "testmain.h"
#include "testrecords.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

using namespace TestRecords;

namespace {

const QByteArray Server = DT_OWNER_SERVER_GUID;

CSystemInfo *info()
{
    return CSystemInfo::GetInstence();
}

// A tree as text: "name<key>" per node, a camera switched off marked "(off)", children in
// brackets. Names are quoted so that one with brackets or commas cannot pass for structure.
QString describe(const CTreeNodeInfo *node)
{
    QStringList parts;
    for (const CTreeNodeInfo *child : node->children()) {
        QString text
            = QStringLiteral("\"%1\"<%2>").arg(child->name(), QString::fromLatin1(child->guid()));
        if (child->isDisabled())
            text += QStringLiteral("(off)");
        if (child->childCount() > 0)
            text += QLatin1Char('[') + describe(child) + QLatin1Char(']');
        parts << text;
    }
    return parts.join(QLatin1Char(','));
}

// The node types of a tree, level by level, so that a device can never pose as a camera.
QString typesOf(const CTreeNodeInfo *node)
{
    QStringList parts;
    for (const CTreeNodeInfo *child : node->children()) {
        QString text = QString::number(child->GetTreeNodeType());
        if (child->childCount() > 0)
            text += QLatin1Char('[') + typesOf(child) + QLatin1Char(']');
        parts << text;
    }
    return parts.join(QLatin1Char(','));
}

DT_USER_CHANNEL_RIGHTS rightsWith(const QByteArray &key, const QByteArray &channelKey,
    const QByteArray &userKey, bool cameraAccess, bool otherFlags)
{
    DT_USER_CHANNEL_RIGHTS record = rights(key, channelKey, userKey);
    std::memset(&record.cameraAccess, otherFlags ? 1 : 0, 19);
    record.cameraAccess = cameraAccess ? 1 : 0;
    return record;
}

// One owner's chain as the console writes it: a group with its views, each view with one 2x2
// layout.
struct Chain
{
    DT_VIEW_GROUP group {};
    std::vector<DT_VIEW_DATA> views;
    std::vector<DT_VIEW_LAYOUT> layouts;
    std::vector<std::array<DT_VIEW_CELL, 4>> cells;

    Chain(const QByteArray &key, const QByteArray &owner, const QString &name,
        const QList<QPair<QByteArray, QString>> &viewKeysAndNames)
    {
        DtText::setBytes(group.guid, key);
        DtText::setBytes(group.ownerGuid, owner);
        DtText::set(group.name, name);
        group.groupKind = 3;
        const std::size_t count = static_cast<std::size_t>(viewKeysAndNames.size());
        views.resize(count);
        layouts.resize(count);
        cells.resize(count);
        for (std::size_t v = 0; v < count; ++v) {
            DT_VIEW_DATA &view = views[v];
            view = DT_VIEW_DATA {};
            DtText::setBytes(view.guid, viewKeysAndNames[qsizetype(v)].first);
            DtText::setBytes(view.groupGuid, key);
            DtText::set(view.name, viewKeysAndNames[qsizetype(v)].second);
            DT_VIEW_LAYOUT &layout = layouts[v];
            layout = DT_VIEW_LAYOUT {};
            DtText::setBytes(layout.guid, "L-" + viewKeysAndNames[qsizetype(v)].first);
            DtText::setBytes(layout.viewGuid, viewKeysAndNames[qsizetype(v)].first);
            layout.cells = cells[v].data();
            layout.cellCount = 4;
            for (int c = 0; c < 4; ++c) {
                DT_VIEW_CELL &cell = cells[v][std::size_t(c)];
                cell = DT_VIEW_CELL {};
                DtText::setBytes(cell.guid, layout.guid + QByteArray::number(c));
                DtText::setBytes(cell.layoutGuid, layout.guid);
                cell.index = c;
            }
            view.layouts = &layout;
            view.layoutCount = 1;
        }
        group.views = views.empty() ? nullptr : views.data();
        group.viewCount = static_cast<int32_t>(count);
    }
    Chain(const Chain &) = delete;
    Chain &operator=(const Chain &) = delete;
};

// Users of the tree tests: a key, a type and (in the record a login hands over) no password.
DT_USER_INFO loginRecord(const QByteArray &key, int type)
{
    DT_USER_INFO record = user(key, QString::fromLatin1(key), QByteArray(), type);
    return record;
}

} // namespace

class TestCClient : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data();
    void init();
    void cleanup();

    void instanceLifetime();
    void deviceTreeHonoursCameraRights_data();
    void deviceTreeHonoursCameraRights();
    void consoleUserSeesHisPrivateGroup();
    void viewGroupReadSelectsOneOwner();
    void viewGroupReadWithoutOwner();
    void hostileNamesRoundTrip_data();
    void hostileNamesRoundTrip();
    void reloadHandsBackTheOldRoot();
    void unreadableDatabaseGivesEmptyTrees_data();
    void unreadableDatabaseGivesEmptyTrees();
    void viewRecordKeepsWholeCharacters();

private:
    bool makeUnreadable(const QString &table);

    std::unique_ptr<TestDatabase> m_db;
};

void TestCClient::initTestCase_data()
{
    TestDatabase::addEngineRows();
}

void TestCClient::init()
{
    QFETCH_GLOBAL(int, engine);
    QString reason;
    const TestDatabase::CaseStart start
        = TestDatabase::startCase(static_cast<TestDatabase::Engine>(engine), m_db, &reason);
    if (start == TestDatabase::CaseStart::Skip)
        QSKIP(qPrintable(reason));
    if (start == TestDatabase::CaseStart::Fail)
        QFAIL(qPrintable(reason));
}

void TestCClient::cleanup()
{
    CClient::DestroyInstence();
    m_db.reset();
}

bool TestCClient::makeUnreadable(const QString &table)
{
    QSqlQuery rename(m_db->sql());
    return rename.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %1_unreadable").arg(table));
}

// The instance exists from CreateInstence to DestroyInstence only, needs the data layer, and
// keeps no password of the login.
void TestCClient::instanceLifetime()
{
    QVERIFY(!CClient::GetInstence());

    DT_USER_INFO login = loginRecord("U-1", DT_USER_BASIC);
    DtText::setBytes(login.password, "Secret-Pw-1");
    CClient *first = CClient::CreateInstence(login);
    QVERIFY(first);
    QCOMPARE(CClient::GetInstence(), first);
    QVERIFY(first->GetDeviceTree());
    QVERIFY(first->GetViewGroupTree());
    QCOMPARE(first->GetDeviceTree()->GetTreeNodeType(), TREE_NODE_ROOT);
    QCOMPARE(DtText::bytes(first->user().guid), QByteArray("U-1"));
    const QByteArray noPassword(sizeof login.password, '\0');
    QCOMPARE(QByteArray(first->user().password, sizeof login.password), noPassword);

    // A second login replaces the first.
    CClient *second = CClient::CreateInstence(loginRecord("U-2", DT_USER_SUPER));
    QVERIFY(second);
    QCOMPARE(CClient::GetInstence(), second);
    QCOMPARE(DtText::bytes(second->user().guid), QByteArray("U-2"));

    CClient::DestroyInstence();
    QVERIFY(!CClient::GetInstence());
    CClient::DestroyInstence(); // twice is harmless
    QVERIFY(!CClient::GetInstence());

    // Without the data layer there is nothing to read the trees from.
    m_db->closeInstance();
    QVERIFY(!CClient::CreateInstence(login));
    QVERIFY(!CClient::GetInstence());
}

// Devices of the local server in stored order; cameras by the camera-access byte of the user's
// own rights records, every camera for a super user.
void TestCClient::deviceTreeHonoursCameraRights_data()
{
    QTest::addColumn<int>("userType");
    QTest::addColumn<QString>("tree");

    const QString all = QStringLiteral("\"Yard\"<D-Z>[\"Gate\"<C-Z1>,\"Shed\"<C-Z2>(off)],"
                                       "\"Hall\"<D-A>[\"Door\"<C-A1>],"
                                       "\"Spare\"<D-E>");
    // Camera access alone grants; every other flag without it does not; another user's rights
    // grant nothing; a device left without a visible camera is not shown.
    const QString granted = QStringLiteral("\"Yard\"<D-Z>[\"Gate\"<C-Z1>]");
    QTest::newRow("super user") << int(DT_USER_SUPER) << all;
    QTest::newRow("administrator") << int(DT_USER_ADMIN) << granted;
    QTest::newRow("basic user") << int(DT_USER_BASIC) << granted;
}

void TestCClient::deviceTreeHonoursCameraRights()
{
    QFETCH(int, userType);
    QFETCH(QString, tree);

    // Stored order differs from key order on purpose.
    const QList<DT_DEVICE_PARAM> devices { device("D-Z", Server, QStringLiteral("Yard")),
        device("D-A", Server, QStringLiteral("Hall")),
        device("D-O", "OTHER-SERVER", QStringLiteral("Elsewhere")),
        device("D-E", Server, QStringLiteral("Spare")) };
    QList<DT_CHANNEL_PARAM> channels { channel("C-Z1", "D-Z", 0), channel("C-A1", "D-A", 0),
        channel("C-Z2", "D-Z", 1), channel("C-O1", "D-O", 0) };
    const QStringList names { QStringLiteral("Gate"), QStringLiteral("Door"),
        QStringLiteral("Shed"), QStringLiteral("Away") };
    for (int i = 0; i < channels.size(); ++i)
        DtText::set(channels[i].name, names[i]);
    channels[2].state.disabled = 1;
    QCOMPARE(info()->SetDeviceParam(DT_REQ_DEVICE_ADD, devices.constData(), int(devices.size()),
                 channels.constData(), int(channels.size())),
        0);

    const QList<DT_USER_CHANNEL_RIGHTS> rights {
        rightsWith("R-1", "C-Z1", "U-1", true, false),
        rightsWith("R-2", "C-Z2", "U-1", false, true),
        rightsWith("R-3", "C-O1", "U-1", true, true),
        rightsWith("R-4", "C-A1", "U-2", true, true),
        rightsWith("R-5", "C-Z2", "U-2", true, true),
    };
    QCOMPARE(
        info()->SetChannelRightsParam(DT_REQ_RIGHTS_ADD, rights.constData(), int(rights.size())),
        0);

    CClient *client = CClient::CreateInstence(loginRecord("U-1", userType));
    QVERIFY(client);
    QCOMPARE(describe(client->GetDeviceTree()), tree);
    const QString types
        = userType == DT_USER_SUPER ? QStringLiteral("5[3,3],5[3],5") : QStringLiteral("5[3]");
    QCOMPARE(typesOf(client->GetDeviceTree()), types);
    for (const CTreeNodeInfo *deviceNode : client->GetDeviceTree()->children()) {
        QCOMPARE(deviceNode->parent(), client->GetDeviceTree());
        for (const CTreeNodeInfo *camera : deviceNode->children())
            QCOMPARE(camera->parent(), deviceNode);
    }
}

// A user the console adds has his private group "Private" with the view "Default" and rights on
// every camera there was; the trees show exactly those.
void TestCClient::consoleUserSeesHisPrivateGroup()
{
    const QList<DT_DEVICE_PARAM> devices { device("D-1", Server, QStringLiteral("Front")) };
    const QList<DT_CHANNEL_PARAM> channels { channel("C-1", "D-1", 0), channel("C-2", "D-1", 1) };
    QCOMPARE(info()->SetDeviceParam(DT_REQ_DEVICE_ADD, devices.constData(), 1, channels.constData(),
                 int(channels.size())),
        0);

    DT_USER_INFO other = user(QByteArray(), QStringLiteral("other"), "Other-Pw-1", DT_USER_BASIC);
    DT_USER_INFO added
        = user(QByteArray(), QStringLiteral("operator"), "Secret-Pw-1", DT_USER_BASIC);
    {
        CDeviceOperation operation;
        QCOMPARE(operation.addUser(&other), 0);
        QCOMPARE(operation.addUser(&added), 0);
    }
    // A camera added after the user has no rights record for him.
    const DT_DEVICE_PARAM back = device("D-2", Server, QStringLiteral("Back"));
    const DT_CHANNEL_PARAM later = channel("C-3", "D-2", 0);
    QCOMPARE(info()->SetDeviceParam(DT_REQ_DEVICE_ADD, &back, 1, &later, 1), 0);

    DT_USER_INFO login {};
    QCOMPARE(info()->VerifyUser("operator", "Secret-Pw-1", &login), 1);
    CClient *client = CClient::CreateInstence(login);
    QVERIFY(client);

    QCOMPARE(describe(client->GetDeviceTree()),
        QStringLiteral("\"Front\"<D-1>[\"C-1\"<C-1>,\"C-2\"<C-2>]"));

    const CTreeNodeInfo *root = client->GetViewGroupTree();
    QCOMPARE(root->childCount(), 1);
    const CTreeNodeInfo *group = root->child(0);
    QCOMPARE(group->GetTreeNodeType(), TREE_NODE_VIEWGROUP);
    QCOMPARE(group->name(), QStringLiteral("Private"));
    QCOMPARE(group->childCount(), 1);
    const CTreeNodeInfo *view = group->child(0);
    QCOMPARE(view->GetTreeNodeType(), TREE_NODE_VIEW);
    QCOMPARE(view->name(), QStringLiteral("Default"));
    QCOMPARE(view->parent(), group);

    // The keys are the stored ones, and the view record carries key, name and flag 0.
    DT_VIEW_GROUP filter {};
    DtText::setBytes(filter.ownerGuid, DtText::bytes(login.guid));
    DT_VIEW_GROUP_LIST *stored = info()->GetViewGroupData(&filter);
    QVERIFY(stored);
    QCOMPARE(stored->count, 1);
    QCOMPARE(group->guid(), DtText::bytes(stored->items[0].guid));
    QCOMPARE(stored->items[0].viewCount, 1);
    QCOMPARE(view->guid(), DtText::bytes(stored->items[0].views[0].guid));
    info()->ReleaseViewGroupData(stored);
    QCOMPARE(DtText::bytes(view->GetViewInfo()->guid), view->guid());
    QCOMPARE(DtText::get(view->GetViewInfo()->name), QStringLiteral("Default"));
    QCOMPARE(view->GetViewInfo()->flag, 0);
    QVERIFY(!view->guid().isEmpty());
}

// The read gives one owner's groups in stored order, each with its own views in stored order;
// the stored bytes come back unchanged and the pointers are the list's own.
void TestCClient::viewGroupReadSelectsOneOwner()
{
    Chain first("G-Z", "U-1", QStringLiteral("Patrol"),
        { { "V-Z2", QStringLiteral("North") }, { "V-Z1", QStringLiteral("South") } });
    Chain foreign(
        "G-F", "U-2", QStringLiteral("Foreign"), { { "V-F1", QStringLiteral("Theirs") } });
    Chain second("G-A", "U-1", QStringLiteral("Empty"), {});
    Chain third("G-M", "U-1", QStringLiteral("Lobby"), { { "V-M1", QStringLiteral("Entrance") } });
    // Patterned reserved bytes (names and keys stay readable) show that nothing is lost.
    first.group.value96 = 0x5A;
    first.group.creationTime = 123456789;
    DtText::set(first.group.ownerName, QStringLiteral("alice"));
    for (int i = 0; i < 4; ++i) // the view's bytes past its name are none; fill its name's tail
        first.views[0].name[100 + i] = char(0x41 + i);
    for (const Chain *chain : { &first, &foreign, &second, &third })
        QCOMPARE(info()->SetViewGroupData(&chain->group), 0);

    DT_VIEW_GROUP filter {};
    DtText::setBytes(filter.ownerGuid, "U-1");
    DT_VIEW_GROUP_LIST *list = info()->GetViewGroupData(&filter);
    QVERIFY(list);
    QVERIFY(!info()->LastReadFailed());
    QCOMPARE(list->count, 3);

    QStringList shape;
    for (int g = 0; g < list->count; ++g) {
        const DT_VIEW_GROUP &group = list->items[g];
        QStringList views;
        for (int v = 0; v < group.viewCount; ++v) {
            views << DtText::get(group.views[v].name);
            QVERIFY(!group.views[v].layouts);
            QCOMPARE(group.views[v].layoutCount, 0);
        }
        QCOMPARE(group.views == nullptr, group.viewCount == 0);
        shape << DtText::get(group.name) + QLatin1Char('[') + views.join(QLatin1Char(','))
                + QLatin1Char(']');
    }
    QCOMPARE(shape, (QStringList { "Patrol[North,South]", "Empty[]", "Lobby[Entrance]" }));

    const auto groupBytes = [](const DT_VIEW_GROUP &group) {
        return QByteArray(reinterpret_cast<const char *>(&group), offsetof(DT_VIEW_GROUP, views));
    };
    const auto viewBytes = [](const DT_VIEW_DATA &view) {
        return QByteArray(reinterpret_cast<const char *>(&view), offsetof(DT_VIEW_DATA, layouts));
    };
    QCOMPARE(groupBytes(list->items[0]), groupBytes(first.group));
    QCOMPARE(viewBytes(list->items[0].views[0]), viewBytes(first.views[0]));
    QCOMPARE(viewBytes(list->items[0].views[1]), viewBytes(first.views[1]));
    info()->ReleaseViewGroupData(list);

    DtText::setBytes(filter.ownerGuid, "U-3");
    QVERIFY(!info()->GetViewGroupData(&filter));
    QVERIFY(!info()->LastReadFailed());
}

// An empty or missing owner selects nothing (as for the delete): never everyone's groups.
void TestCClient::viewGroupReadWithoutOwner()
{
    Chain chain("G-1", "U-1", QStringLiteral("Patrol"), { { "V-1", QStringLiteral("North") } });
    QCOMPARE(info()->SetViewGroupData(&chain.group), 0);

    const DT_VIEW_GROUP empty {};
    QVERIFY(!info()->GetViewGroupData(&empty));
    QVERIFY(!info()->LastReadFailed());
    QVERIFY(!info()->GetViewGroupData(nullptr));
    QVERIFY(!info()->LastReadFailed());

    // A user record without a key gets empty trees, not another user's groups.
    CClient *client = CClient::CreateInstence(loginRecord(QByteArray(), DT_USER_BASIC));
    QVERIFY(client);
    QCOMPARE(client->GetViewGroupTree()->childCount(), 0);
}

// Names are data: markup, SQL, quotes, non-Latin text and names that fill their fields come back
// exactly as stored, on every kind of node.
void TestCClient::hostileNamesRoundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("markup") << QStringLiteral("<img src=x onerror=alert(1)><b>cam</b>");
    QTest::newRow("sql") << QStringLiteral("x'); DROP TABLE channels;--");
    QTest::newRow("quotes and backslash") << QStringLiteral("\"a\" 'b' \\c %1 %s");
    QTest::newRow("non-latin") << QString::fromUtf8(
        "\xE9\x97\xA8\xE5\x8F\xA3 caf\xC3\xA9 \xF0\x9F\x93\xB7");
    // 21 three-byte characters: 63 bytes, the whole of a 64-byte name field.
    QTest::newRow("fills the field") << QString(21, QChar(0x95E8));
    QTest::newRow("spaces") << QStringLiteral("  padded  ");
}

void TestCClient::hostileNamesRoundTrip()
{
    QFETCH(QString, name);

    DT_DEVICE_PARAM deviceRecord = device("D-1", Server, name);
    DT_CHANNEL_PARAM channelRecord = channel("C-1", "D-1", 0);
    DtText::set(channelRecord.name, name);
    QCOMPARE(info()->SetDeviceParam(DT_REQ_DEVICE_ADD, &deviceRecord, 1, &channelRecord, 1), 0);
    Chain chain("G-1", "U-1", name, { { "V-1", name } });
    QCOMPARE(info()->SetViewGroupData(&chain.group), 0);

    CClient *client = CClient::CreateInstence(loginRecord("U-1", DT_USER_SUPER));
    QVERIFY(client);
    const CTreeNodeInfo *deviceNode = client->GetDeviceTree()->child(0);
    QVERIFY(deviceNode);
    QCOMPARE(deviceNode->name(), name);
    QVERIFY(deviceNode->child(0));
    QCOMPARE(deviceNode->child(0)->name(), name);

    const CTreeNodeInfo *group = client->GetViewGroupTree()->child(0);
    QVERIFY(group);
    // The group's field is 67 bytes, the view's 112: the longest name fits both.
    QCOMPARE(group->name(), name);
    QVERIFY(group->child(0));
    QCOMPARE(group->child(0)->name(), name);
    QCOMPARE(DtText::get(group->child(0)->GetViewInfo()->name), name);
}

// A reload hands back the old root, still whole, and the instance holds the new groups at once;
// a reload that cannot read keeps the tree shown.
void TestCClient::reloadHandsBackTheOldRoot()
{
    Chain chain("G-1", "U-1", QStringLiteral("Patrol"), { { "V-1", QStringLiteral("North") } });
    QCOMPARE(info()->SetViewGroupData(&chain.group), 0);
    CClient *client = CClient::CreateInstence(loginRecord("U-1", DT_USER_BASIC));
    QVERIFY(client);
    CTreeNodeInfo *before = client->GetViewGroupTree();
    const CTreeNodeInfo *oldView = before->child(0)->child(0);

    Chain added("G-2", "U-1", QStringLiteral("Lobby"), { { "V-2", QStringLiteral("Entrance") } });
    QCOMPARE(info()->SetViewGroupData(&added.group), 0);

    std::unique_ptr<CTreeNodeInfo> old = client->ReloadViewGroupTree();
    QCOMPARE(old.get(), before);
    QVERIFY(client->GetViewGroupTree() != before);
    QCOMPARE(describe(client->GetViewGroupTree()),
        QStringLiteral("\"Patrol\"<G-1>[\"North\"<V-1>],\"Lobby\"<G-2>[\"Entrance\"<V-2>]"));
    // The old nodes are intact until the caller lets them go.
    QCOMPARE(oldView->name(), QStringLiteral("North"));
    QCOMPARE(describe(old.get()), QStringLiteral("\"Patrol\"<G-1>[\"North\"<V-1>]"));
    old.reset();

    CTreeNodeInfo *current = client->GetViewGroupTree();
    QVERIFY(makeUnreadable(QStringLiteral("views")));
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("CClient: the view groups")));
    QVERIFY(!client->ReloadViewGroupTree());
    QCOMPARE(client->GetViewGroupTree(), current);
    QCOMPARE(current->childCount(), 2);
}

// A database that cannot be read gives an empty tree, never part of one (a wrong set of cameras
// shown as if it were all); the login itself still gets its instance.
void TestCClient::unreadableDatabaseGivesEmptyTrees_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("userType");
    QTest::addColumn<bool>("devicesRead");
    QTest::addColumn<bool>("groupsRead");
    QTest::newRow("devices") << QStringLiteral("devices") << int(DT_USER_SUPER) << false << true;
    QTest::newRow("channels") << QStringLiteral("channels") << int(DT_USER_SUPER) << false << true;
    QTest::newRow("rights, basic user")
        << QStringLiteral("channel_rights") << int(DT_USER_BASIC) << false << true;
    QTest::newRow("rights, super user")
        << QStringLiteral("channel_rights") << int(DT_USER_SUPER) << true << true;
    QTest::newRow("views") << QStringLiteral("views") << int(DT_USER_SUPER) << true << false;
}

void TestCClient::unreadableDatabaseGivesEmptyTrees()
{
    QFETCH(QString, table);
    QFETCH(int, userType);
    QFETCH(bool, devicesRead);
    QFETCH(bool, groupsRead);

    const DT_DEVICE_PARAM deviceRecord = device("D-1", Server, QStringLiteral("Front"));
    const DT_CHANNEL_PARAM channelRecord = channel("C-1", "D-1", 0);
    QCOMPARE(info()->SetDeviceParam(DT_REQ_DEVICE_ADD, &deviceRecord, 1, &channelRecord, 1), 0);
    const DT_USER_CHANNEL_RIGHTS granted = rightsWith("R-1", "C-1", "U-1", true, true);
    QCOMPARE(info()->SetChannelRightsParam(DT_REQ_RIGHTS_ADD, &granted, 1), 0);
    Chain chain("G-1", "U-1", QStringLiteral("Patrol"), { { "V-1", QStringLiteral("North") } });
    QCOMPARE(info()->SetViewGroupData(&chain.group), 0);
    QVERIFY(makeUnreadable(table));
    // The failure is logged; the trees just stay empty.
    if (!devicesRead) {
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("CClient: the device tree")));
    }
    if (!groupsRead) {
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("CClient: the view groups")));
    }

    CClient *client = CClient::CreateInstence(loginRecord("U-1", userType));
    QVERIFY(client);
    QCOMPARE(describe(client->GetDeviceTree()),
        devicesRead ? QStringLiteral("\"Front\"<D-1>[\"C-1\"<C-1>]") : QString());
    QCOMPARE(describe(client->GetViewGroupTree()),
        groupsRead ? QStringLiteral("\"Patrol\"<G-1>[\"North\"<V-1>]") : QString());
}

// A view node's record holds the name as far as whole characters fit its field: a cut inside a
// character would leave bytes that are no text at all for whoever reads the record.
void TestCClient::viewRecordKeepsWholeCharacters()
{
    // One byte, then three-byte characters: the field's last text byte falls inside one.
    const QString name = QLatin1Char('a') + QString(40, QChar(0x95E8));
    CTreeNodeInfo root(TREE_NODE_ROOT);
    CTreeNodeInfo *view = new CTreeNodeInfo(TREE_NODE_VIEW, name, "V-1", &root); // owned by root
    QCOMPARE(view->name(), name);
    const QByteArray stored = DtText::bytes(view->GetViewInfo()->name);
    QCOMPARE(stored, name.left(1 + 36).toUtf8());
    QCOMPARE(QString::fromUtf8(stored).toUtf8(), stored);
    QCOMPARE(DtText::bytes(view->GetViewInfo()->guid), QByteArray("V-1"));
    QCOMPARE(view->GetViewInfo()->flag, 0);
    QCOMPARE(root.child(0), view);
    QCOMPARE(view->row(), 0);
}

ORVANE_TEST_MAIN(TestCClient)
#include "tst_cclient.moc"
