// The left bar page: what it reports to the monitor logic, the remembered last view, the camera
// search and the context menu, on trees built here and once on a real CClient over SQLite. Runs
// from a program folder of its own, where the page keeps params.ini.

#include "zentaro.h"

#include "screenshot.h"
#include "service/cdeviceoperation.h"
#include "testdatabase.h"
#include "testmain.h"
#include "testrecords.h"

#include <cclient.h>
#include <dtshared.h>
#include <dttextfield.h>
#include <fennick.h>
#include <pvaccess.h>
#include <toolbox.h>
#include <toolboxitem.h>
#include <videolistmodel.h>
#include <videomodel.h>
#include <viewgrouplistmodel.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include <memory>

namespace {

// The tests plant and inspect this file beside the executable, so the path must stay the one the
// page itself uses.
QString paramsFile()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("params.ini"));
}

// One test puts a folder at this path, and QFile::remove cannot delete a folder, so both kinds are
// handled. Without that, the folder would stay and spoil the tests after it. A missing file is
// fine because the result of the removal is ignored.
void removeParams()
{
    const QString path = paramsFile();
    if (QFileInfo(path).isDir())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

// A missing file or key gives an empty string here, so a comparison with a real GUID fails instead
// of passing by accident.
QString rememberedGuid()
{
    return QSettings(paramsFile(), QSettings::IniFormat)
        .value(QStringLiteral("userData/lastViewNodeGUID"))
        .toString();
}

// What one notification carried, copied during the call (the data is the page's own).
struct Notification
{
    int code = 0;
    // Borrowed from the tree and valid only while that tree lives. It stays null for codes 11 and
    // 12.
    CTreeNodeInfo *node = nullptr; // codes 8, 30 and 10
    QStringList names; // the vector's node names, codes 11 and 12
};

// Records the notifications from construction to destruction through the one shared Fennick
// instance. The handler captures this object's address, so copying is forbidden and the destructor
// clears the handler. Where the recorder is created decides what a test sees: before the page, it
// also catches anything sent during setup; after it, only the later actions.
class NotifyRecorder
{
public:
    NotifyRecorder()
    {
        Fennick::instance()->setNotifyHandler([this](PV::_NOTIFY_PARAM *param) {
            Notification notification;
            notification.code = param->code;
            // The code alone tells what the untyped data pointer refers to: a vector of nodes for
            // these two codes, a single node for the others. A new code with another payload needs
            // its own branch here, since the static_cast cannot notice a wrong type.
            if (param->code == Zentaro::NotifyAutoFill
                || param->code == Zentaro::NotifyFlaggedViews) {
                const auto *nodes = static_cast<const QVector<CTreeNodeInfo *> *>(param->data);
                for (const CTreeNodeInfo *node : *nodes)
                    notification.names << node->name();
            } else {
                notification.node = static_cast<CTreeNodeInfo *>(param->data);
            }
            received.append(notification);
        });
    }
    ~NotifyRecorder() { Fennick::instance()->setNotifyHandler(nullptr); }
    NotifyRecorder(const NotifyRecorder &) = delete;
    NotifyRecorder &operator=(const NotifyRecorder &) = delete;

    QList<int> codes() const
    {
        QList<int> result;
        for (const Notification &notification : received)
            result << notification.code;
        return result;
    }

    // In order of arrival. A test may clear it midway to leave earlier steps out of the count.
    QList<Notification> received;
};

// Two trees as CClient would hold them:
//   devices: Yard (Gate, Shed switched off), Spare (no camera), Hall (Door)
//   views:   Private (Default, Lobby flagged), Shared (Entrance flagged, Back yard)
struct Trees
{
    // Each node is attached through the parent passed as the last constructor argument, and this
    // struct holds only the two roots. The order of creation is the order the tests expect in the
    // lists, so inserting a node shifts the row numbers they use.
    Trees()
    {
        auto *yard
            = new CTreeNodeInfo(TREE_NODE_DEVICE, QStringLiteral("Yard"), "D-1", devices.get());
        new CTreeNodeInfo(TREE_NODE_CAMERA, QStringLiteral("Gate"), "C-1", yard);
        auto *shed = new CTreeNodeInfo(TREE_NODE_CAMERA, QStringLiteral("Shed"), "C-2", yard);
        // Being switched off must not hide the camera: the search for "D" and the auto-fill of
        // Yard both still expect Shed.
        shed->setDisabled(true);
        new CTreeNodeInfo(TREE_NODE_DEVICE, QStringLiteral("Spare"), "D-2", devices.get());
        auto *hall
            = new CTreeNodeInfo(TREE_NODE_DEVICE, QStringLiteral("Hall"), "D-3", devices.get());
        new CTreeNodeInfo(TREE_NODE_CAMERA, QStringLiteral("Door"), "C-3", hall);

        auto *own
            = new CTreeNodeInfo(TREE_NODE_VIEWGROUP, QStringLiteral("Private"), "G-1", views.get());
        new CTreeNodeInfo(TREE_NODE_VIEW, QStringLiteral("Default"), "V-1", own);
        auto *lobby = new CTreeNodeInfo(TREE_NODE_VIEW, QStringLiteral("Lobby"), "V-2", own);
        lobby->setViewFlag(1);
        auto *shared
            = new CTreeNodeInfo(TREE_NODE_VIEWGROUP, QStringLiteral("Shared"), "G-2", views.get());
        auto *entrance
            = new CTreeNodeInfo(TREE_NODE_VIEW, QStringLiteral("Entrance"), "V-3", shared);
        // A different value from Lobby's 1 on purpose for the checks: mode 2 is expected to send
        // both views, so any test for exactly 1 would lose Entrance.
        entrance->setViewFlag(7);
        new CTreeNodeInfo(TREE_NODE_VIEW, QStringLiteral("Back yard"), "V-4", shared);
    }

    std::unique_ptr<CTreeNodeInfo> devices = std::make_unique<CTreeNodeInfo>(TREE_NODE_ROOT);
    std::unique_ptr<CTreeNodeInfo> views = std::make_unique<CTreeNodeInfo>(TREE_NODE_ROOT);
};

// This lookup and the two after it go by object name, so renaming a widget in the page makes them
// return null.
QListView *viewList(const Zentaro &page)
{
    return page.findChild<QListView *>(QStringLiteral("viewList"));
}

QListView *searchList(const Zentaro &page)
{
    return page.findChild<QListView *>(QStringLiteral("cameraSearchList"));
}

QTreeView *cameraTree(const Zentaro &page)
{
    return page.findChild<QTreeView *>(QStringLiteral("cameraTree"));
}

// The search field of the tool box section `section` (0 views, 1 cameras).
QLineEdit *searchField(const Zentaro &page, int section)
{
    // The section number is a position in the list findChildren returns, so it depends on the
    // order in which the page holds its tool box items. A section that does not exist gives null.
    const auto items = page.findChildren<ToolBoxItem *>();
    if (section >= items.size())
        return nullptr;
    return items.at(section)->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
}

// A view whose model was deleted shows none (model() is null then).
int rowCount(const QAbstractItemView *view)
{
    return view->model() ? view->model()->rowCount() : 0;
}

QStringList rowNames(const QAbstractItemModel *model)
{
    QStringList names;
    // A null model ends the loop at once and gives an empty list. Only top-level rows are read, so
    // for the camera tree this yields the devices and not their cameras.
    for (int row = 0; model && row < model->rowCount(); ++row)
        names << model->index(row, 0).data().toString();
    return names;
}

// The index of the item named `name` anywhere in `model`.
QModelIndex find(const QAbstractItemModel *model, const QString &name)
{
    // The search starts at the first row and descends into children, so a camera is found below
    // its device. It stops at the first hit, which means names must be unique within a model for
    // the result to be clear.
    const QModelIndexList found = model->match(
        model->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? QModelIndex() : found.first();
}

QMenu *contextMenu(const Zentaro &page)
{
    // The page can have several menus as children, so the right one is recognised by the text of
    // its first action. Changing that text or putting another action in front makes this return
    // null.
    for (QMenu *menu : page.findChildren<QMenu *>()) {
        if (!menu->actions().isEmpty()
            && menu->actions().first()->text() == QLatin1String("Auto Fill to View"))
            return menu;
    }
    return nullptr;
}

} // namespace

class TestZentaro : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void viewClickNotifiesAndRemembersTheView();
    void lastViewIsSelectedAgain_data();
    void lastViewIsSelectedAgain();
    void rememberedViewSurvivesANewPage();
    void unwritableParamsIniGivesAWarning();
    void searchesFilterTheLists();
    void doubleClickSendsTheItem_data();
    void doubleClickSendsTheItem();
    void contextMenuOffersAutoFill_data();
    void contextMenuOffersAutoFill();
    void modeTwoSendsTheFlaggedViews_data();
    void modeTwoSendsTheFlaggedViews();
    void withoutClientTheListsStayEmpty();
    void afterUnInitTheSlotsDoNothing();
    void repeatedInitRefillsOncePerSave();
    void realClientTrees();
    void styleSheetColoursTheTree();

private:
    // A shown page after init, its lists filled with m_trees.
    std::unique_ptr<Zentaro> makePage();
    bool openDatabase();

    // Rebuilt for every test. The models keep using these nodes, so the trees have to outlive the
    // pages, which are locals of the test functions and are gone before cleanup runs.
    std::unique_ptr<Trees> m_trees;
    // Null unless the test calls openDatabase.
    std::unique_ptr<TestDatabase> m_db;
};

void TestZentaro::init()
{
    // The tests on built trees rely on there being no client, since the page would otherwise fill
    // its lists from it. A client left by an earlier test is caught here.
    QVERIFY(!CClient::GetInstence());
    removeParams();
    m_trees = std::make_unique<Trees>();
}

void TestZentaro::cleanup()
{
    // The shared model lets go of the trees before they go.
    pvVideoModel()->reSetDeviceTreeNode(nullptr);
    // The client is destroyed before the database that it was created over.
    CClient::DestroyInstence();
    m_trees.reset();
    m_db.reset();
    removeParams();
}

// The page is initialised first and filled afterwards, because init without a client leaves the
// view and search lists empty. Those two lists have models of their own, while the camera tree
// shows the shared video model. Returns null if the window does not appear in time, so callers
// check the result before using it.
std::unique_ptr<Zentaro> TestZentaro::makePage()
{
    auto page = std::make_unique<Zentaro>();
    page->resize(260, 520);
    page->init(PV::TabLive, PV::StateNone, nullptr);
    if (auto *model = qobject_cast<ViewGroupListModel *>(viewList(*page)->model()))
        model->reSetViewGroupTreeNode(m_trees->views.get(), false);
    pvVideoModel()->reSetDeviceTreeNode(m_trees->devices.get());
    if (auto *model = qobject_cast<VideoListModel *>(searchList(*page)->model()))
        model->reSetDeviceTreeNode(m_trees->devices.get());
    // Resetting the model drops the expanded state. Without this the cameras would have no visible
    // row, and the mouse tests could not find a place to click.
    cameraTree(*page)->expandAll();
    page->show();
    if (!QTest::qWaitForWindowExposed(page.get()))
        return nullptr;
    return page;
}

bool TestZentaro::openDatabase()
{
    m_db = std::make_unique<TestDatabase>(TestDatabase::Engine::Sqlite);
    QString error;
    // The reason is logged here because the caller's QVERIFY would only report that the call
    // returned false.
    if (!m_db->open(&error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    return true;
}

void TestZentaro::viewClickNotifiesAndRemembersTheView()
{
    NotifyRecorder recorder;
    const auto page = makePage();
    QVERIFY(page);
    QListView *list = viewList(*page);
    // The list is flat: the views of both groups follow one another and the groups themselves get
    // no row. Lobby is therefore row 1 and Back yard row 3.
    QCOMPARE(rowNames(list->model()), QStringList({ "Default", "Lobby", "Entrance", "Back yard" }));

    const QModelIndex lobby = list->model()->index(1, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(lobby).center());

    // One click sends two notifications about the same node, 8 before 30.
    QCOMPARE(recorder.codes(), QList<int>({ 8, 30 }));
    QCOMPARE(recorder.received.at(0).node->name(), QStringLiteral("Lobby"));
    QCOMPARE(recorder.received.at(1).node, recorder.received.at(0).node);
    QCOMPARE(rememberedGuid(), QStringLiteral("V-2"));
}

void TestZentaro::lastViewIsSelectedAgain_data()
{
    QTest::addColumn<QByteArray>("params");
    QTest::addColumn<QString>("selected");

    // The only row whose GUID is in the tree. In the others an empty `selected` means that nothing
    // may be selected or sent.
    QTest::newRow("listed view") << QByteArray("[userData]\nlastViewNodeGUID=V-3\n")
                                 << QStringLiteral("Entrance");
    QTest::newRow("view no longer listed")
        << QByteArray("[userData]\nlastViewNodeGUID=V-99\n") << QString();
    QTest::newRow("key in other case")
        << QByteArray("[userData]\nlastViewNodeGUID=v-3\n") << QString();
    // "V-" begins the GUID of every view in the tree, so a comparison by prefix would wrongly
    // select the first one.
    QTest::newRow("part of a key") << QByteArray("[userData]\nlastViewNodeGUID=V-\n") << QString();
    QTest::newRow("empty") << QByteArray("[userData]\nlastViewNodeGUID=\n") << QString();
    QTest::newRow("no file") << QByteArray() << QString();
    QTest::newRow("garbled value")
        << QByteArray("[userData]\nlastViewNodeGUID=@Variant(\\0\\0\\0\\x7f\\xff\\xfe)\n")
        << QString();
    // The text contains a zero byte, at which a QByteArray built from the bare pointer would stop.
    // The explicit length keeps the whole text, and the minus 1 leaves out the literal's own
    // terminator.
    static const char junk[] = "\x01\xff[userData\x00\nlastView\xfe=V-3";
    QTest::newRow("binary junk") << QByteArray(junk, sizeof junk - 1) << QString();
}

void TestZentaro::lastViewIsSelectedAgain()
{
    QFETCH(QByteArray, params);
    QFETCH(QString, selected);

    // The file object ends with this block, which flushes and closes it before the page is
    // created. An empty `params` writes nothing, so that row runs without a file.
    if (!params.isEmpty()) {
        QFile file(paramsFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(params), params.size());
    }
    // Installed before the page is made, so the empty rows also prove that init and filling the
    // lists send nothing by themselves.
    NotifyRecorder recorder;
    const auto page = makePage();
    QVERIFY(page);

    page->selectLastViewNode();

    if (selected.isEmpty()) {
        QVERIFY(recorder.received.isEmpty());
        QVERIFY(!viewList(*page)->currentIndex().isValid());
        return;
    }
    QCOMPARE(recorder.codes(), QList<int>({ 8, 30 }));
    QCOMPARE(recorder.received.at(0).node->name(), selected);
    QCOMPARE(recorder.received.at(1).node, recorder.received.at(0).node);
    QCOMPARE(viewList(*page)->currentIndex().data().toString(), selected);
}

void TestZentaro::rememberedViewSurvivesANewPage()
{
    {
        // The inner block destroys the first page, so the second can know the view only from
        // params.ini.
        const auto first = makePage();
        QVERIFY(first);
        QListView *list = viewList(*first);
        const QModelIndex backYard = list->model()->index(3, 0);
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, {}, list->visualRect(backYard).center());
    }
    QCOMPARE(rememberedGuid(), QStringLiteral("V-4"));

    NotifyRecorder recorder;
    const auto second = makePage();
    QVERIFY(second);
    second->selectLastViewNode();
    QCOMPARE(recorder.codes(), QList<int>({ 8, 30 }));
    QCOMPARE(recorder.received.at(0).node->name(), QStringLiteral("Back yard"));
    QCOMPARE(viewList(*second)->currentIndex().row(), 3);
    QCOMPARE(rememberedGuid(), QStringLiteral("V-4"));
}

// A params.ini that cannot be written (here a folder of that name) is reported; the view is still
// reported as clicked.
void TestZentaro::unwritableParamsIniGivesAWarning()
{
    // With a folder at this path the settings cannot be stored, whatever rights the user running
    // the test has.
    QVERIFY(QDir().mkpath(paramsFile()));
    NotifyRecorder recorder;
    const auto page = makePage();
    QVERIFY(page);
    QListView *list = viewList(*page);

    // Has to be announced before the click. The test also fails if the warning never comes.
    QTest::ignoreMessage(QtWarningMsg,
        QRegularExpression(QStringLiteral("cannot remember the last view in .*params\\.ini")));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
        list->visualRect(list->model()->index(0, 0)).center());

    QCOMPARE(recorder.codes(), QList<int>({ 8, 30 }));
    QCOMPARE(recorder.received.at(0).node->name(), QStringLiteral("Default"));
    QVERIFY(QFileInfo(paramsFile()).isDir());
}

void TestZentaro::searchesFilterTheLists()
{
    const auto page = makePage();
    QVERIFY(page);
    QTreeView *tree = cameraTree(*page);
    QListView *list = searchList(*page);
    // isHidden looks at the widget's own state, whereas isVisible would also be false while the
    // camera section is closed. The section is never opened in this test.
    QVERIFY(!tree->isHidden());
    QVERIFY(list->isHidden());

    QLineEdit *cameraSearch = searchField(*page, 1);
    QVERIFY(cameraSearch);
    // The match ignores case and may be anywhere in the name: "D" finds the last letter of Shed
    // and the first of Door, but not Gate.
    cameraSearch->setText(QStringLiteral("D"));
    QVERIFY(tree->isHidden());
    QVERIFY(!list->isHidden());
    QCOMPARE(rowNames(list->model()), QStringList({ "Shed", "Door" }));
    // Only cameras are listed, never the devices they belong to.
    cameraSearch->setText(QStringLiteral("a"));
    QCOMPARE(rowNames(list->model()), QStringList({ "Gate" }));
    cameraSearch->setText(QString());
    QVERIFY(!tree->isHidden());
    QVERIFY(list->isHidden());
    // The tree itself is never filtered.
    QCOMPARE(rowNames(tree->model()), QStringList({ "Yard", "Spare", "Hall" }));

    QLineEdit *viewSearch = searchField(*page, 0);
    QVERIFY(viewSearch);
    viewSearch->setText(QStringLiteral("YARD"));
    QCOMPARE(rowNames(viewList(*page)->model()), QStringList({ "Back yard" }));
    viewSearch->setText(QString());
    QCOMPARE(viewList(*page)->model()->rowCount(), 4);
}

void TestZentaro::doubleClickSendsTheItem_data()
{
    QTest::addColumn<bool>("inSearch");
    QTest::addColumn<QString>("item");

    QTest::newRow("camera in the tree") << false << QStringLiteral("Gate");
    QTest::newRow("device in the tree") << false << QStringLiteral("Hall");
    QTest::newRow("camera in the search list") << true << QStringLiteral("Door");
}

void TestZentaro::doubleClickSendsTheItem()
{
    QFETCH(bool, inSearch);
    QFETCH(QString, item);

    const auto page = makePage();
    QVERIFY(page);
    // The camera section must be open for the mouse events, and opening it may take a moment,
    // hence the waiting check below.
    page->findChild<ToolBox *>()->selectItem(page->findChildren<ToolBoxItem *>().at(1));
    QAbstractItemView *view = cameraTree(*page);
    if (inSearch) {
        searchField(*page, 1)->setText(item);
        view = searchList(*page);
    }
    QTRY_VERIFY(view->isVisible());
    const QModelIndex index = find(view->model(), item);
    QVERIFY(index.isValid());

    NotifyRecorder recorder;
    const QPoint centre = view->visualRect(index).center();
    QVERIFY2(view->viewport()->rect().contains(centre), "the item is in sight");
    // The single click must stay silent: together both gestures may send just one notification,
    // code 10.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
    QCOMPARE(recorder.codes(), QList<int>({ 10 }));
    QCOMPARE(recorder.received.at(0).node->name(), item);
}

void TestZentaro::contextMenuOffersAutoFill_data()
{
    QTest::addColumn<bool>("inSearch");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("filled");

    // An empty `filled` has a second meaning in the test: the menu entry must be disabled and
    // clicking it must send nothing.
    QTest::newRow("device with cameras")
        << false << QStringLiteral("Yard") << QStringList({ "Gate", "Shed" });
    QTest::newRow("device without cameras") << false << QStringLiteral("Spare") << QStringList();
    QTest::newRow("camera") << false << QStringLiteral("Door") << QStringList();
    QTest::newRow("no current item") << false << QString() << QStringList();
    QTest::newRow("camera in the search list") << true << QStringLiteral("Gate") << QStringList();
}

void TestZentaro::contextMenuOffersAutoFill()
{
    QFETCH(bool, inSearch);
    QFETCH(QString, current);
    QFETCH(QStringList, filled);

    const auto page = makePage();
    QVERIFY(page);
    QAbstractItemView *view = cameraTree(*page);
    if (inSearch) {
        searchField(*page, 1)->setText(current);
        view = searchList(*page);
    }
    if (!current.isEmpty()) {
        const QModelIndex index = find(view->model(), current);
        QVERIFY(index.isValid());
        view->setCurrentIndex(index);
    }

    NotifyRecorder recorder;
    // The same point is used for every row while the expected results differ, so the menu has to
    // go by the current item and not by the position. With Door current, for example, the entry
    // must be disabled.
    emit view->customContextMenuRequested(QPoint(5, 5));
    QMenu *menu = contextMenu(*page);
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    QAction *autoFill = menu->actions().first();
    QCOMPARE(autoFill->isEnabled(), !filled.isEmpty());

    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(autoFill).center());
    if (filled.isEmpty()) {
        // A click on a disabled entry does not close the menu, so the test closes it itself.
        QVERIFY(recorder.received.isEmpty());
        menu->close();
        return;
    }
    QCOMPARE(recorder.codes(), QList<int>({ 11 }));
    QCOMPARE(recorder.received.at(0).names, filled);
}

void TestZentaro::modeTwoSendsTheFlaggedViews_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("viewFilter");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QStringList>("views");

    QTest::newRow("mode 2") << 2 << QString() << true << QStringList({ "Lobby", "Entrance" });
    QTest::newRow("mode 2, only listed views")
        << 2 << QStringLiteral("en") << true << QStringList({ "Entrance" });
    // Default passes the filter but has no flag. The notification is still expected, with an empty
    // vector, unlike modes 1 and 0, which send none.
    QTest::newRow("mode 2, none flagged")
        << 2 << QStringLiteral("Default") << true << QStringList();
    QTest::newRow("mode 1") << 1 << QString() << false << QStringList();
    QTest::newRow("mode 0") << 0 << QString() << false << QStringList();
}

void TestZentaro::modeTwoSendsTheFlaggedViews()
{
    QFETCH(int, mode);
    QFETCH(QString, viewFilter);
    QFETCH(bool, sent);
    QFETCH(QStringList, views);

    const auto page = makePage();
    QVERIFY(page);
    // The filter is set before the mode changes, because the views are taken from the list as it
    // stands at that moment. With "en" only Entrance is listed, so the flagged Lobby is left out.
    searchField(*page, 0)->setText(viewFilter);

    NotifyRecorder recorder;
    page->setMode(PV::ModeType(mode));
    QCOMPARE(int(page->mode()), mode);
    if (!sent) {
        QVERIFY(recorder.received.isEmpty());
        return;
    }
    QCOMPARE(recorder.codes(), QList<int>({ 12 }));
    QCOMPARE(recorder.received.at(0).names, views);
}

void TestZentaro::withoutClientTheListsStayEmpty()
{
    // The shared model is filled before init, which lets the test check that init itself expands
    // the tree. makePage would hide this by expanding it again.
    pvVideoModel()->reSetDeviceTreeNode(m_trees->devices.get());
    Zentaro page;
    page.init(PV::TabLive, PV::StateNone, nullptr);

    QCOMPARE(rowCount(viewList(page)), 0);
    QCOMPARE(rowCount(searchList(page)), 0);
    QCOMPARE(cameraTree(page)->model(), static_cast<QAbstractItemModel *>(pvVideoModel()));
    QCOMPARE(rowNames(cameraTree(page)->model()), QStringList({ "Yard", "Spare", "Hall" }));
    // Expanded.
    QVERIFY(cameraTree(page)->isExpanded(find(pvVideoModel(), QStringLiteral("Yard"))));

    // A save changes nothing without a client.
    emit pvViewGroupListModel()->dataSaved();
    QCOMPARE(rowCount(viewList(page)), 0);
}

void TestZentaro::afterUnInitTheSlotsDoNothing()
{
    const auto page = makePage();
    QVERIFY(page);
    QFile file(paramsFile());
    // V-1 is a view of the tree, so the silence after unInit comes from unInit and not from an
    // unknown GUID.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[userData]\nlastViewNodeGUID=V-1\n");
    file.close();

    page->unInit(nullptr);
    QCOMPARE(rowCount(viewList(*page)), 0);
    QCOMPARE(rowCount(searchList(*page)), 0);

    NotifyRecorder recorder;
    page->selectLastViewNode();
    QVERIFY(recorder.received.isEmpty());
    searchField(*page, 0)->setText(QStringLiteral("Lobby"));
    emit pvViewGroupListModel()->dataSaved();

    // The camera search still switches between the tree and the (empty) list.
    searchField(*page, 1)->setText(QStringLiteral("Gate"));
    QVERIFY(cameraTree(*page)->isHidden());
    QVERIFY(!searchList(*page)->isHidden());
    emit searchList(*page)->customContextMenuRequested(QPoint(5, 5));
    QMenu *menu = contextMenu(*page);
    QVERIFY(menu);
    QVERIFY(!menu->actions().first()->isEnabled());
    menu->close();
    searchField(*page, 1)->setText(QString());
    QVERIFY(!cameraTree(*page)->isHidden());

    // Mode 2 still notifies after unInit, but with no views because the list is empty.
    page->setMode(PV::ModeType(2));
    QCOMPARE(recorder.codes(), QList<int>({ 12 }));
    QVERIFY(recorder.received.at(0).names.isEmpty());
}

// Every init connects the shared model's save signal; a save must still refill the list once.
void TestZentaro::repeatedInitRefillsOncePerSave()
{
    QVERIFY(openDatabase());
    // A client is needed because without one a save leaves the list as it was.
    DT_USER_INFO user = TestRecords::user("U-1", QStringLiteral("alice"), "", DT_USER_SUPER);
    QVERIFY(CClient::CreateInstence(user));

    Zentaro page;
    page.init(PV::TabLive, PV::StateNone, nullptr);
    page.init(PV::TabLive, PV::StateNone, nullptr);
    page.init(PV::TabLive, PV::StateNone, nullptr);
    // Created after the three init calls so that their own resets are not counted. If every init
    // added a connection, the single save below would give 3 instead of 1.
    QSignalSpy refills(viewList(page)->model(), &QAbstractItemModel::modelReset);

    emit pvViewGroupListModel()->dataSaved();
    QCOMPARE(refills.count(), 1);

    page.unInit(nullptr);
    page.init(PV::TabLive, PV::StateNone, nullptr);
    // A new spy on whatever model the list has now, as the earlier one watches the model from
    // before unInit.
    QSignalSpy afterUnInit(viewList(page)->model(), &QAbstractItemModel::modelReset);
    emit pvViewGroupListModel()->dataSaved();
    QCOMPARE(afterUnInit.count(), 1);
}

// The page over a real CClient: a user the console added sees his "Private" group's "Default"
// view and the stored device with its cameras.
void TestZentaro::realClientTrees()
{
    QVERIFY(openDatabase());
    CSystemInfo *info = CSystemInfo::GetInstence();
    // The markup in the name must appear as plain text in the tree, not be interpreted or removed.
    const DT_DEVICE_PARAM device
        = TestRecords::device("D-1", DT_OWNER_SERVER_GUID, QStringLiteral("<b>Front</b>"));
    DT_CHANNEL_PARAM channels[]
        = { TestRecords::channel("C-1", "D-1", 0), TestRecords::channel("C-2", "D-1", 1) };
    DtText::set(channels[0].name, QStringLiteral("Porch"));
    DtText::set(channels[1].name, QStringLiteral("Drive way"));
    QCOMPARE(info->SetDeviceParam(DT_REQ_DEVICE_ADD, &device, 1, channels, 2), 0);
    DT_USER_INFO added
        = TestRecords::user(QByteArray(), QStringLiteral("operator"), "Secret-Pw-1", DT_USER_BASIC);
    {
        CDeviceOperation operation;
        QCOMPARE(operation.addUser(&added), 0);
    }
    DT_USER_INFO login {};
    // Success is 1 here, while SetDeviceParam and addUser report it as 0. The client is created
    // from `login`, the record this call fills in, and not from the one passed to addUser.
    QCOMPARE(info->VerifyUser("operator", "Secret-Pw-1", &login), 1);
    QVERIFY(CClient::CreateInstence(login));
    // Loads the shared model from the new client before the page's init, so that init finds the
    // device and expands it.
    pvVideoModel()->reSetFromClient();

    NotifyRecorder recorder;
    Zentaro page;
    page.resize(260, 520);
    page.init(PV::TabLive, PV::StateNone, nullptr);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    QCOMPARE(rowNames(viewList(page)->model()), QStringList({ "Default" }));
    QCOMPARE(rowNames(cameraTree(page)->model()), QStringList({ "<b>Front</b>" }));
    const QModelIndex front = cameraTree(page)->model()->index(0, 0);
    QCOMPARE(rowNames(cameraTree(page)->model()).size(), 1);
    QCOMPARE(cameraTree(page)->model()->rowCount(front), 2);
    QVERIFY(cameraTree(page)->isExpanded(front));
    searchField(page, 1)->setText(QStringLiteral("WAY"));
    QCOMPARE(rowNames(searchList(page)->model()), QStringList({ "Drive way" }));

    QListView *list = viewList(page);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
        list->visualRect(list->model()->index(0, 0)).center());
    QCOMPARE(recorder.codes(), QList<int>({ 8, 30 }));
    const CTreeNodeInfo *view = recorder.received.at(0).node;
    QCOMPARE(view->name(), QStringLiteral("Default"));
    QVERIFY(!view->guid().isEmpty());
    // The view's GUID was not chosen by the test, so the stored value is compared with the one in
    // the notification.
    QCOMPARE(rememberedGuid(), QString::fromLatin1(view->guid()));

    // Auto-fill from the stored device.
    cameraTree(page)->setCurrentIndex(front);
    searchField(page, 1)->setText(QString());
    // Drops the 8 and 30 from the click above, leaving only what the menu sends.
    recorder.received.clear();
    emit cameraTree(page)->customContextMenuRequested(QPoint(5, 5));
    QMenu *menu = contextMenu(page);
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    menu->actions().first()->trigger();
    QCOMPARE(recorder.codes(), QList<int>({ 11 }));
    QCOMPARE(recorder.received.at(0).names, QStringList({ "Porch", "Drive way" }));
}

// The resource library's style sheet reaches the camera tree's colours in a real page (object
// name and property names agree); a screenshot shows the whole bar for a person to look at.
void TestZentaro::styleSheetColoursTheTree()
{
    QFile sheetFile(QStringLiteral(":/Resources/qss/stylesheet.css"));
    if (!sheetFile.open(QIODevice::ReadOnly))
        QSKIP("the resource library's style sheet is not linked in");
    const QString sheet = QString::fromUtf8(sheetFile.readAll());

    const auto page = makePage();
    QVERIFY(page);
    page->setStyleSheet(sheet);
    page->findChild<ToolBox *>()->selectItem(page->findChildren<ToolBoxItem *>().at(1));
    QTreeView *tree = cameraTree(*page);
    tree->setCurrentIndex(find(tree->model(), QStringLiteral("Gate")));
    QTRY_VERIFY(tree->isVisible());

    // Grabbing the page also makes sure the style sheet has been applied, so the colour properties
    // are read only afterwards.
    const QImage shot = page->grab().toImage();
    QWidget *colours = page->findChild<QWidget *>(QStringLiteral("treeItemDelegateColors"));
    QVERIFY(colours);
    const QColor background = colours->property("itemBkColor").value<QColor>();
    QVERIFY(background.isValid());
    QVERIFY(colours->property("selectTextColor").value<QColor>().isValid());
    // A plain row ("Spare") is painted in the sheet's row colour across the page's width.
    const QRect spare = tree->visualRect(find(tree->model(), QStringLiteral("Spare")));
    // Three pixels from the right edge is clear of the short name. Gate is the current item, so
    // Spare is not painted in the selection colour.
    const QPoint inPage
        = tree->viewport()->mapTo(page.get(), QPoint(spare.right() - 3, spare.center().y()));
    // The grabbed image is in device pixels and the point in logical ones. At a ratio of 2, the
    // point 200,60 is read at pixel 400,120.
    QCOMPARE(shot.pixelColor(inPage * shot.devicePixelRatio()), background);
    TestSupport::screenshot(page.get(), QStringLiteral("zentaro-left-bar.png"));
}

ORVANE_TEST_MAIN(TestZentaro)

#include "tst_zentaro.moc"
