// The monitor logic's shared models over trees built here (Qt's model checker watching every
// reset and filter), the camera drag data, the skin manager's images and the shared objects.

#include "testmain.h"

#include <cclient.h>
#include <pvaccess.h>
#include <skinmgr.h>
#include <videolistmodel.h>
#include <videomodel.h>
#include <viewgrouplistmodel.h>

#include <QAbstractItemModelTester>
#include <QIcon>
#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// devices: Yard (Gate, Shed switched off), Spare (no camera), Hall (Door)
// views:   Private (Default, Lobby), Shared (Entrance, Back yard)
struct Trees
{
    // The parent passed as last argument places each node in the tree, so the returned pointers
    // are kept only where a child or a flag follows. Creation order is row order: the tests expect
    // Yard, Spare and Hall at rows 0, 1 and 2.
    Trees()
    {
        auto *yard
            = new CTreeNodeInfo(TREE_NODE_DEVICE, QStringLiteral("Yard"), "D-1", devices.get());
        new CTreeNodeInfo(TREE_NODE_CAMERA, QStringLiteral("Gate"), "C-1", yard);
        auto *shed = new CTreeNodeInfo(TREE_NODE_CAMERA, QStringLiteral("Shed"), "C-2", yard);
        // A switched-off camera still counts: the tests expect Shed in the tree, in searches, in
        // node lists and in drags.
        shed->setDisabled(true);
        // Spare stays childless on purpose. It is the case where a device keeps its row but yields
        // no cameras and no drag data.
        new CTreeNodeInfo(TREE_NODE_DEVICE, QStringLiteral("Spare"), "D-2", devices.get());
        auto *hall
            = new CTreeNodeInfo(TREE_NODE_DEVICE, QStringLiteral("Hall"), "D-3", devices.get());
        new CTreeNodeInfo(TREE_NODE_CAMERA, QStringLiteral("Door"), "C-3", hall);

        auto *own
            = new CTreeNodeInfo(TREE_NODE_VIEWGROUP, QStringLiteral("Private"), "G-1", views.get());
        new CTreeNodeInfo(TREE_NODE_VIEW, QStringLiteral("Default"), "V-1", own);
        new CTreeNodeInfo(TREE_NODE_VIEW, QStringLiteral("Lobby"), "V-2", own);
        auto *shared
            = new CTreeNodeInfo(TREE_NODE_VIEWGROUP, QStringLiteral("Shared"), "G-2", views.get());
        new CTreeNodeInfo(TREE_NODE_VIEW, QStringLiteral("Entrance"), "V-3", shared);
        new CTreeNodeInfo(TREE_NODE_VIEW, QStringLiteral("Back yard"), "V-4", shared);
    }

    // Default member initialisers run before the constructor body, so both roots exist by the time
    // the body hangs nodes under them.
    std::unique_ptr<CTreeNodeInfo> devices = std::make_unique<CTreeNodeInfo>(TREE_NODE_ROOT);
    std::unique_ptr<CTreeNodeInfo> views = std::make_unique<CTreeNodeInfo>(TREE_NODE_ROOT);
};

// Reads column 0 of the direct children of the parent and doesn't descend. With the default
// invalid parent it gives the top-level rows, so a camera tree yields device names and a flat list
// yields camera names.
QStringList rowNames(const QAbstractItemModel &model, const QModelIndex &parent = QModelIndex())
{
    QStringList names;
    for (int row = 0; row < model.rowCount(parent); ++row)
        names << model.index(row, 0, parent).data().toString();
    return names;
}

QModelIndex find(const QAbstractItemModel &model, const QString &name)
{
    // The search starts at the first top-level row and stops at the first hit. Without the
    // recursive flag only the top-level rows would be compared, and a camera such as Gate below
    // Yard would not be found.
    const QModelIndexList found = model.match(
        model.index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? QModelIndex() : found.first();
}

// Keeps the order of the nodes, so comparing the result checks order as well as content. Entries
// must not be null, as each one is dereferenced.
QStringList names(const QVector<CTreeNodeInfo *> &nodes)
{
    QStringList result;
    for (const CTreeNodeInfo *node : nodes)
        result << node->name();
    return result;
}

} // namespace

// Qt Test pairs each function with the one of the same name plus "_data" and runs it once per row.
// init() and cleanup() go around every such run, so rows share no tree.
class TestFennickModels : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cameraTreeFollowsTheDeviceTree();
    void cameraTreeEmptiesWithoutClient();
    void nodeListGivesTheCameras_data();
    void nodeListGivesTheCameras();
    void dragCarriesCameraKeys_data();
    void dragCarriesCameraKeys();
    void cameraSearchFilters_data();
    void cameraSearchFilters();
    void viewListFiltersAndFinds_data();
    void viewListFiltersAndFinds();
    void skinImages_data();
    void skinImages();
    void alarmStatusImages();
    void sharedObjectsBelongToTheApplication();

private:
    std::unique_ptr<Trees> m_trees;
};

void TestFennickModels::init()
{
    // Fresh trees for each run keep changes local, such as the renaming of Hall in
    // cameraTreeFollowsTheDeviceTree().
    m_trees = std::make_unique<Trees>();
}

void TestFennickModels::cleanup()
{
    // The shared model outlives the trees, so it lets go of its nodes before they are freed. The
    // models local to a test are already destroyed by now.
    pvVideoModel()->reSetDeviceTreeNode(nullptr);
    m_trees.reset();
}

void TestFennickModels::cameraTreeFollowsTheDeviceTree()
{
    VideoModel model;
    // The checker is attached while the model is still empty, so it also watches the change from
    // no tree to a full one. In QtTest mode a broken model rule fails the running test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 0);
    model.reSetDeviceTreeNode(m_trees->devices.get());

    QCOMPARE(rowNames(model), QStringList({ "Yard", "Spare", "Hall" }));
    const QModelIndex yard = model.index(0, 0);
    QCOMPARE(rowNames(model, yard), QStringList({ "Gate", "Shed" }));
    QCOMPARE(model.rowCount(model.index(1, 0)), 0);
    const QModelIndex shed = model.index(1, 0, yard);
    QCOMPARE(model.parent(shed), yard);
    QVERIFY(!model.parent(yard).isValid());
    // The index carries the tree node itself as its internal pointer. This cast, and those in the
    // other tests, rely on that pointer being exactly a CTreeNodeInfo.
    QCOMPARE(static_cast<CTreeNodeInfo *>(shed.internalPointer())->guid(), QByteArray("C-2"));
    // Just outside the valid range on both sides: there is one column, and the three devices
    // occupy rows 0 to 2.
    QVERIFY(!model.index(0, 1).isValid());
    QVERIFY(!model.index(3, 0).isValid());
    QVERIFY(model.flags(shed) & Qt::ItemIsDragEnabled);
    QVERIFY(model.flags(yard) & Qt::ItemIsDragEnabled);
    QVERIFY(!(model.flags(shed) & Qt::ItemIsEditable));
    QCOMPARE(model.data(shed, Qt::DecorationRole).userType(), int(QMetaType::QIcon));

    // Hostile names are data, handed on unchanged.
    m_trees->devices->child(2)->setName(QStringLiteral("<img src=x>&amp;"));
    // Handing in the same root again resets the model. The indexes taken earlier, yard and shed,
    // are stale from here on, so row 2 is looked up anew.
    model.reSetDeviceTreeNode(m_trees->devices.get());
    QCOMPARE(model.index(2, 0).data().toString(), QStringLiteral("<img src=x>&amp;"));

    model.reSetDeviceTreeNode(nullptr);
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!model.index(0, 0).isValid());
}

void TestFennickModels::cameraTreeEmptiesWithoutClient()
{
    // Precondition of this test: with a client present, reSetFromClient() could have something to
    // show and the empty result below would not hold.
    QVERIFY(!CClient::GetInstence());
    VideoModel model;
    // The model is filled first, so that zero rows at the end prove it was emptied and not merely
    // never filled.
    model.reSetDeviceTreeNode(m_trees->devices.get());
    // Created after the filling reset, so the count of one belongs to reSetFromClient() alone.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    model.reSetFromClient();
    QCOMPARE(resets.count(), 1);
    QCOMPARE(model.rowCount(), 0);
}

void TestFennickModels::nodeListGivesTheCameras_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("cameras");

    QTest::newRow("device") << QStringLiteral("Yard") << QStringList({ "Gate", "Shed" });
    QTest::newRow("device without cameras") << QStringLiteral("Spare") << QStringList();
    QTest::newRow("camera") << QStringLiteral("Door") << QStringList({ "Door" });
    // An empty item name stands for an invalid index, which must give no cameras rather than all
    // of them.
    QTest::newRow("no item") << QString() << QStringList();
}

void TestFennickModels::nodeListGivesTheCameras()
{
    QFETCH(QString, item);
    QFETCH(QStringList, cameras);

    VideoModel model;
    model.reSetDeviceTreeNode(m_trees->devices.get());
    const QModelIndex index = item.isEmpty() ? QModelIndex() : find(model, item);
    // Guards the lookup itself. If find() missed Spare, the invalid index would also give an empty
    // list and the row would pass for the wrong reason.
    QCOMPARE(index.isValid(), !item.isEmpty());
    QCOMPARE(names(model.nodeList(index)), cameras);

    // An index of another model is not this model's node.
    VideoListModel other;
    // Row 0 of the flat list is Gate, a valid index with a real node behind it. Only the model it
    // belongs to tells it apart from one of this model's own.
    other.reSetDeviceTreeNode(m_trees->devices.get());
    QVERIFY(model.nodeList(other.index(0, 0)).isEmpty());
}

void TestFennickModels::dragCarriesCameraKeys_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QByteArray>("keys");

    // The format is one camera key after another, each ended by a newline, the last one included.
    QTest::newRow("camera") << QStringList({ "Gate" }) << QByteArray("C-1\n");
    QTest::newRow("device") << QStringList({ "Yard" }) << QByteArray("C-1\nC-2\n");
    // Keys follow the order of the selection and appear once. Shed puts C-2 first, then Yard adds
    // only C-1, because its C-2 is already there.
    QTest::newRow("device and its camera")
        << QStringList({ "Shed", "Yard" }) << QByteArray("C-2\nC-1\n");
    // Hall is selected first, so C-3 leads although Yard comes earlier in the tree. Within Yard
    // the tree order C-1, C-2 holds.
    QTest::newRow("two devices") << QStringList({ "Hall", "Yard" })
                                 << QByteArray("C-3\nC-1\nC-2\n");
    QTest::newRow("device without cameras") << QStringList({ "Spare" }) << QByteArray();
}

void TestFennickModels::dragCarriesCameraKeys()
{
    QFETCH(QStringList, items);
    QFETCH(QByteArray, keys);

    VideoModel model;
    model.reSetDeviceTreeNode(m_trees->devices.get());
    QCOMPARE(model.mimeTypes(), QStringList({ "application/x-orvane-camera-guids" }));
    QModelIndexList indexes;
    for (const QString &item : qAsConst(items))
        indexes << find(model, item);
    // mimeData() returns an object the caller owns, hence the unique_ptr.
    const std::unique_ptr<QMimeData> mime(model.mimeData(indexes));
    // Without cameras the result must be null, not an empty object: Qt's item views start no drag
    // when they get null.
    if (keys.isEmpty()) {
        QVERIFY(!mime);
        return;
    }
    QVERIFY(mime);
    QCOMPARE(mime->data(QStringLiteral("application/x-orvane-camera-guids")), keys);
}

void TestFennickModels::cameraSearchFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("everything") << QString() << QStringList({ "Gate", "Shed", "Door" });
    // Gate has no "d" and drops out, while Shed and Door match at the end and the start of the
    // name.
    QTest::newRow("case-insensitive") << QStringLiteral("d") << QStringList({ "Shed", "Door" });
    QTest::newRow("devices are not listed") << QStringLiteral("Yard") << QStringList();
    // Read as a pattern, ".*" would match all three cameras. Read as text it occurs in no name, so
    // the list is empty.
    QTest::newRow("regular-expression characters are plain")
        << QStringLiteral(".*") << QStringList();
}

void TestFennickModels::cameraSearchFilters()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, shown);

    VideoListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The filter is set before the tree here and after it in viewListFiltersAndFinds(), so between
    // them both orders are covered.
    model.setFilter(filter);
    model.reSetDeviceTreeNode(m_trees->devices.get());
    QCOMPARE(rowNames(model), shown);
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        QCOMPARE(names(model.nodeList(index)), QStringList({ shown.at(row) }));
        QVERIFY(model.flags(index) & Qt::ItemIsDragEnabled);
        const std::unique_ptr<QMimeData> mime(model.mimeData({ index }));
        QVERIFY(mime);
        // A row of the flat list drags the same format as the camera tree, so a drop target needs
        // to read only one.
        QCOMPARE(mime->data(VideoModel::cameraMimeType()),
            static_cast<CTreeNodeInfo *>(index.internalPointer())->guid() + '\n');
    }
    // Clearing the filter must bring back all three cameras without the tree being set again.
    model.setFilter(QString());
    QCOMPARE(model.rowCount(), 3);
    model.reSetDeviceTreeNode(nullptr);
    QCOMPARE(model.rowCount(), 0);
}

void TestFennickModels::viewListFiltersAndFinds_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("guid");
    QTest::addColumn<int>("foundRow");

    // The groups are flattened in tree order: Default 0, Lobby 1, Entrance 2, Back yard 3. V-3 is
    // Entrance, hence row 2.
    QTest::newRow("all views, in order")
        << QString() << QStringList({ "Default", "Lobby", "Entrance", "Back yard" })
        << QStringLiteral("V-3") << 2;
    // The found row counts within the filtered list: Lobby is row 1 of all views but row 0 once
    // "BY" has removed the others.
    QTest::newRow("filtered, found")
        << QStringLiteral("BY") << QStringList({ "Lobby" }) << QStringLiteral("V-2") << 0;
    // The view V-3 still exists in the tree, but a key is found only among the rows shown.
    QTest::newRow("filtered out") << QStringLiteral("BY") << QStringList({ "Lobby" })
                                  << QStringLiteral("V-3") << -1;
    QTest::newRow("a group key is no view")
        << QString() << QStringList({ "Default", "Lobby", "Entrance", "Back yard" })
        << QStringLiteral("G-1") << -1;
    QTest::newRow("empty key") << QString()
                               << QStringList({ "Default", "Lobby", "Entrance", "Back yard" })
                               << QString() << -1;
    // Keys are compared case-sensitively, unlike the filter text, where "BY" matches Lobby.
    QTest::newRow("key in other case")
        << QString() << QStringList({ "Default", "Lobby", "Entrance", "Back yard" })
        << QStringLiteral("v-1") << -1;
}

void TestFennickModels::viewListFiltersAndFinds()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, shown);
    QFETCH(QString, guid);
    QFETCH(int, foundRow);

    ViewGroupListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.reSetViewGroupTreeNode(m_trees->views.get(), false);
    model.setFilter(filter);
    QCOMPARE(rowNames(model), shown);

    const QModelIndex found = model.findByGUID(guid, QModelIndex());
    // An index that isn't valid is mapped to -1, the value the data rows use for "not found".
    QCOMPARE(found.isValid() ? found.row() : -1, foundRow);
    if (found.isValid()) {
        QCOMPARE(
            ViewGroupListModel::viewGuid(static_cast<CTreeNodeInfo *>(found.internalPointer())),
            guid);
        // Only top-level rows exist.
        QVERIFY(!model.findByGUID(guid, found).isValid());
    }

    // A new tree keeps the filter.
    model.reSetViewGroupTreeNode(m_trees->views.get(), false);
    QCOMPARE(rowNames(model), shown);
    model.reSetViewGroupTreeNode(nullptr, false);
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!model.findByGUID(guid, QModelIndex()).isValid());
}

void TestFennickModels::skinImages_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("file");
    // A default QSize is invalid. As the asked size it leaves the image at its own 14 by 15, and
    // as the expected size it means that no image may come back.
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("size");

    QTest::newRow("open arrow") << QStringLiteral("LeftBar")
                                << QStringLiteral("tree-arrow-open.png") << QSize()
                                << QSize(14, 15);
    QTest::newRow("closed arrow") << QStringLiteral("LeftBar")
                                  << QStringLiteral("tree-arrow-close.png") << QSize()
                                  << QSize(14, 15);
    // Twice the natural size in both directions, so the proportions stay the same.
    QTest::newRow("scaled") << QStringLiteral("LeftBar") << QStringLiteral("tree-arrow-open.png")
                            << QSize(28, 30) << QSize(28, 30);
    QTest::newRow("other file") << QStringLiteral("LeftBar") << QStringLiteral("Settled.png")
                                << QSize() << QSize();
    QTest::newRow("path instead of a name")
        << QStringLiteral("LeftBar") << QStringLiteral("../Resources/Settled.png") << QSize()
        << QSize();
    QTest::newRow("other section")
        << QStringLiteral("TopBar") << QStringLiteral("tree-arrow-open.png") << QSize() << QSize();
}

void TestFennickModels::skinImages()
{
    QFETCH(QString, section);
    QFETCH(QString, file);
    QFETCH(QSize, asked);
    QFETCH(QSize, size);

    const QPixmap pixmap = pvSkinMgr()->getPixmap(section, file, asked, -1, -1);
    QCOMPARE(pixmap.isNull(), !size.isValid());
    if (size.isValid())
        QCOMPARE(pixmap.size(), size);
}

void TestFennickModels::alarmStatusImages()
{
    for (const char *path : { ":/Resources/Unsettled.png", ":/Resources/Settled.png" }) {
        const QImage image(QString::fromLatin1(path));
        QVERIFY2(!image.isNull(), path);
        QCOMPARE(image.size(), QSize(58, 23));
    }
    // The two arrows differ (open points down, closed right).
    const QImage open(QStringLiteral(":/Fennick/tree-arrow-open.png"));
    const QImage closed(QStringLiteral(":/Fennick/tree-arrow-close.png"));
    QVERIFY(!open.isNull());
    QVERIFY(open != closed);
}

void TestFennickModels::sharedObjectsBelongToTheApplication()
{
    QVERIFY(pvVideoModel());
    QCOMPARE(pvVideoModel(), pvVideoModel());
    // The cast reaches QObject::parent(), the owner, instead of the model's own parent() that
    // takes an index. As a child of the application the model is deleted with it, so callers must
    // not delete it.
    QCOMPARE(static_cast<QObject *>(pvVideoModel())->parent(), QCoreApplication::instance());
    QVERIFY(pvViewGroupListModel());
    QCOMPARE(pvViewGroupListModel(), pvViewGroupListModel());
    QCOMPARE(pvViewGroupListModel()->parent(), QCoreApplication::instance());
    QVERIFY(pvSkinMgr());
    QCOMPARE(pvSkinMgr(), pvSkinMgr());
}

ORVANE_TEST_MAIN(TestFennickModels)

#include "tst_fennickmodels.moc"
