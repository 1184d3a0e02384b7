/*
 * Drives the console's main window against a temporary data folder, a scripted service control and
 * a real database, and checks what its menus, tree clicks and ways out do. Tests that need a
 * window call openDatabase(), where wanted populate(), and then createWindow(), in that order,
 * because records and window meet in the one shared CSystemInfo instance. Answers to modal dialogs
 * are queued in a ModalResponder before a command starts, since the command blocks until its
 * dialogs are gone. Commands that may ask for a restart run through runInLoop(), whose result
 * tells a restart from a plain return. Afterwards cleanup() takes everything down, the window
 * first.
 */
#include "window/management.h"

#include "core/cinfoset.h"
#include "core/clogs.h"
#include "core/csavetip.h"
#include "core/cserverinfo.h"
#include "core/cservermodel.h"
#include "core/cservices.h"
#include "core/cservicestable.h"
#include "core/cwait.h"
#include "hardware/cdeviceinfo.h"
#include "restarttip.h"
#include "scriptedservicecontrol.h"
#include "window/cmenuandtoolbar.h"

#include "core/currentuser.h"
#include "core/tarvexglobals.h"
#include "csysteminfo.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "modalresponder.h"
#include "orvanepaths.h"
#include "tempdataroot.h"
#include "testmain.h"
#include "testrecords.h"

#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QUuid>
#include <QWindow>

#include <memory>

namespace {

using namespace TestRecords;

// After an exit(773) every new event loop would end at once; one run of the application's own
// loop clears that, as a restarted console starts afresh.
void clearExitRequest()
{
    // The exit has to come from a timer: called before exec() is running it would do nothing, and
    // exec() would then not return.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

// Runs `command` inside an event loop, as the console's main loop runs it; the loop's result,
// or -2 when the command left the loop running.
int runInLoop(const std::function<void()> &command, int timeoutMs = 20000)
{
    // There are three outcomes: the code of an application-wide exit such as the restart request,
    // -2 when the command came back without one, and -3 when the time ran out.
    QEventLoop loop;
    // The command starts from inside the loop because QCoreApplication::exit() ends just the loops
    // that are running at that moment.
    QTimer::singleShot(0, &loop, [&] {
        command();
        // Later, so that a restart request made by the command keeps its code.
        QTimer::singleShot(0, &loop, [&loop] { loop.exit(-2); });
    });
    // No caller expects -3, so a timeout shows up as a failed comparison. A command still sitting
    // in a nested loop is not interrupted; this loop ends once that command has returned.
    QTimer::singleShot(timeoutMs, &loop, [&loop] { loop.exit(-3); });
    const int result = loop.exec();
    // loop.exit() ends this one loop, so -2 and -3 leave nothing to clear. An application-wide
    // exit would otherwise spoil the next test in the same process.
    if (result == Tarvex::RestartExitCode)
        clearExitRequest();
    return result;
}

// Answers a file dialog with `path`.
TestSupport::ModalResponder::Handler chooseFile(const QString &path)
{
    // The handler runs after chooseFile() has returned, hence the copy of `path`. A failing
    // QVERIFY in here marks the test as failed but leaves just the handler, so the test function
    // goes on.
    return [path](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        // This is the object name of the input field in Qt's own file dialog; a native platform
        // dialog has no such child. Return then accepts the typed path.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    };
}

// Compared as a whole with the text of boxes and labels, so it has to match the console's wording
// to the letter.
const QString SaveQuestion = QStringLiteral(
    "You have made changes to the configuration. Save the changes to apply them to the system?");

// Where screenshots go: $ORVANE_SCREENSHOT_DIR when it is set, else `temporary`.
QString screenshotFolder(const QTemporaryDir &temporary)
{
    // A variable that is set but empty counts as unset. Files that go to `temporary` vanish with
    // that object, so the caller keeps it alive until it has finished writing.
    const QString folder = qEnvironmentVariable("ORVANE_SCREENSHOT_DIR");
    return folder.isEmpty() ? temporary.path() : folder;
}

// Gives layout and painting 50 ms to settle before the widget is grabbed. A failed check returns
// from this helper and is recorded, but does not stop the calling test.
void saveScreenshot(QWidget *widget, const QString &folder, const QString &name)
{
    QVERIFY(QDir().mkpath(folder));
    QTest::qWait(50);
    const QImage image = widget->grab().toImage();
    QVERIFY(!image.isNull());
    QVERIFY(image.save(QDir(folder).filePath(name)));
}

void clickNode(QTreeWidget *tree, QTreeWidgetItem *item)
{
    // Scrolling comes first because the rectangle of an item outside the visible part lies outside
    // the viewport, and the click would miss it. The click goes to the viewport since
    // visualItemRect() uses its coordinates.
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

QByteArray key(const char *text)
{
    return QByteArray(text);
}

// Every record of every kind that the console backs up, byte for byte, in list order.
QByteArray snapshot()
{
    // Each kind adds its label, its count and its raw records: after populate() the text starts
    // with "devices2:" followed by two whole DT_DEVICE_PARAM structures. Order and every byte of a
    // structure count, so two snapshots are equal just when the lists are identical.
    CSystemInfo *data = CSystemInfo::GetInstence();
    QByteArray all;
    // Generic, because each kind has its own list type and its own release method. A null list
    // adds the label alone, and is still handed to `release`.
    auto take = [&all](const char *kind, auto *list, auto release) {
        all += kind;
        if (list) {
            all += QByteArray::number(list->count) + ':';
            // The explicit length keeps zero bytes inside the records; without it the text would
            // end at the first one.
            all += QByteArray(reinterpret_cast<const char *>(list->items),
                qsizetype(sizeof(*list->items)) * list->count);
        }
        release(list);
    };
    take("devices", data->GetDeviceParam(DT_REQ_DEVICE_GET_ALL, nullptr, 0, false),
        [data](auto *l) { data->ReleaseDeviceParamList(l); });
    take("channels", data->GetChannelParam(DT_REQ_DEVICE_GET_ALL, nullptr, 0, false),
        [data](auto *l) { data->ReleaseChannelParamList(l); });
    take("storage", data->GetStorageInfo(DT_REQ_STORAGE_GET_ALL, nullptr, 0, false),
        [data](auto *l) { data->ReleaseStorageInfoList(l); });
    take("schedules", data->GetSchedulesInfo(DT_REQ_SCHEDULE_GET_ALL, nullptr, 0, false),
        [data](auto *l) { data->ReleaseSchedulesInfoList(l); });
    take("users", data->GetUserInfo(DT_REQ_USER_GET_ALL, nullptr, 0, false),
        [data](auto *l) { data->ReleaseUserInfo(l); });
    take("rights", data->GetChannelRightsParam(DT_REQ_RIGHTS_GET_ALL, nullptr, 0, false),
        [data](auto *l) { data->ReleaseChannelRightsList(l); });
    take("servers", data->GetServerParam(DT_REQ_SERVER_GET_ALL, nullptr, 0, false),
        [data](auto *l) { data->ReleaseServerParamList(l); });
    take("archives", data->GetArchiveParam(DT_REQ_ARCHIVE_GET_ALL, nullptr, 0, false),
        [data](auto *l) { data->ReleaseArchiveParamList(l); });
    return all;
}

} // namespace

// Qt Test calls init() and cleanup() around each data row, not just each function, so every row
// starts with a new folder, database and window. The helpers return nothing about failure: a check
// that fails in one of them ends the helper, and the test carries on with the failure recorded.
class TestManagementCommands : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void contextMenu_data();
    void contextMenu();
    void commandsRunTheirDialogs_data();
    void commandsRunTheirDialogs();
    void delUserHoldsToTheMenuRule_data();
    void delUserHoldsToTheMenuRule();
    void failedUserDeletionIsReported();
    void helpUrl_data();
    void helpUrl();
    void helpPagesAreInTheProgramFolder();
    void helpOpensTheProgramFolderPage_data();
    void helpOpensTheProgramFolderPage();
    void helpThatNoBrowserOpensIsReported();
    void logoutRequestsRestart();
    void exportImportRoundTrip_data();
    void exportImportRoundTrip();
    void importStopsEarly_data();
    void importStopsEarly();
    void failedImportIsReportedAndRestartsNothing();
    void wayOutSavesOrDiscards_data();
    void wayOutSavesOrDiscards();
    void treeClickDuringTheRestartWaitIsPutBack();
    void saveBarShowsTheWholeQuestion();
    void screenshots();

private:
    void openDatabase(const QString &engine);
    void populate();
    void createWindow(int userType, const QString &userName);
    // A `userType` below zero, as in the default, accepts any node with the id.
    QTreeWidgetItem *findNode(int id, int userType = -1) const;
    QStringList menuAt(const QPoint &global);
    QTreeWidget *tree() const;
    // Shows the server access page and types `clients` into its client field.
    CServerInfo *editServerAccess(const QString &clients);
    int storedMaxClients() const;

    // cleanup() releases these by hand instead of leaving it to the destructor, because the object
    // outlives the single test and the order matters.
    std::unique_ptr<TestSupport::TempDataRoot> m_root;
    std::unique_ptr<QTemporaryDir> m_work;
    std::unique_ptr<ScriptedServiceControl> m_control;
    std::unique_ptr<Management> m_window;
    QString m_previousDir;
    // Filled by openDatabase() for the "mysql" engine alone; cleanup() takes a non-empty name as
    // the sign that there is something to drop.
    QString m_serverDatabase; // a MariaDB database to drop at the end
};

void TestManagementCommands::init()
{
    m_root = std::make_unique<TestSupport::TempDataRoot>();
    m_work = std::make_unique<QTemporaryDir>();
    // Read before the change below, so that cleanup() can go back and leave the temporary folder
    // before it is deleted.
    m_previousDir = QDir::currentPath();
    // TarvexConfig.ini of the console is the working directory's.
    QDir::setCurrent(m_work->path());
    // A new one for each test, as several tests compare controlCalls() with an exact list or
    // expect it to be empty.
    m_control = std::make_unique<ScriptedServiceControl>();
}

void TestManagementCommands::cleanup()
{
    // The window goes first, while the data object and the service control it works with still
    // exist.
    m_window.reset();
    // The shared instance goes before its database is dropped and its folder is removed; the next
    // openDatabase() creates another.
    CSystemInfo::DestroyInstence();
    if (!m_serverDatabase.isEmpty()) {
        {
            // The inner block ends the life of the handle and of its query before removeDatabase()
            // below; Qt warns about a connection that is still in use otherwise. No database name
            // is set, so the connection is to the server and not to the database about to be
            // dropped.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), "drop");
            db.setHostName(qEnvironmentVariable("ORVANE_TEST_MYSQL_HOST"));
            db.setPort(qEnvironmentVariableIntValue("ORVANE_TEST_MYSQL_PORT"));
            db.setUserName(qEnvironmentVariable("ORVANE_TEST_MYSQL_USER"));
            db.setPassword(qEnvironmentVariable("ORVANE_TEST_MYSQL_PASSWORD"));
            // When the server cannot be reached the drop is skipped without failing the test, and
            // the database stays there.
            if (db.open())
                QSqlQuery(db).exec(QStringLiteral("DROP DATABASE IF EXISTS ") + m_serverDatabase);
        }
        QSqlDatabase::removeDatabase("drop");
        // The same object runs the following tests, and a name left here would make their cleanup
        // connect to the server again.
        m_serverDatabase.clear();
    }
    m_control.reset();
    // Done before m_work is reset, since that deletes the folder which is the working directory
    // until now.
    QDir::setCurrent(m_previousDir);
    m_work.reset();
    m_root.reset();
}

void TestManagementCommands::openDatabase(const QString &engine)
{
    // A relative name, so it lands in the temporary folder that init() made the working directory.
    // Called without init(), it would write into whatever folder the tests were started from.
    QSettings settings(QStringLiteral("TarvexConfig.ini"), QSettings::IniFormat);
    CSystemInfo *data = CSystemInfo::CreateInstence();
    if (engine == QLatin1String("mysql")) {
        // Id128 gives 32 hexadecimal digits without braces or dashes, of which 12 are kept, as in
        // commands_3f2a9c0b1d4e. Runs sharing a server so do not meet in one database, and the
        // name needs no quoting in the DROP statement of cleanup().
        m_serverDatabase = QStringLiteral("commands_%1")
                               .arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
        // The file and the ConnectDatabase() call below get the same values, so that code reading
        // the file finds the database the test is using.
        settings.setValue("SQL/ENGINE", engine);
        settings.setValue("SQL/HOST", qEnvironmentVariable("ORVANE_TEST_MYSQL_HOST"));
        settings.setValue("SQL/PORT", qEnvironmentVariable("ORVANE_TEST_MYSQL_PORT"));
        settings.setValue("SQL/USER", qEnvironmentVariable("ORVANE_TEST_MYSQL_USER"));
        settings.setValue("SQL/PASS", qEnvironmentVariable("ORVANE_TEST_MYSQL_PASSWORD"));
        settings.setValue("SQL/NAME", m_serverDatabase);
        data->SetEngine("mysql");
        // Zero means connected. The connection is made after the engine is chosen and before
        // LoadSystemInfo(), which needs it.
        QCOMPARE(data->ConnectDatabase(qPrintable(qEnvironmentVariable("ORVANE_TEST_MYSQL_HOST")),
                     qEnvironmentVariableIntValue("ORVANE_TEST_MYSQL_PORT"),
                     qPrintable(qEnvironmentVariable("ORVANE_TEST_MYSQL_USER")),
                     qPrintable(qEnvironmentVariable("ORVANE_TEST_MYSQL_PASSWORD")),
                     qPrintable(m_serverDatabase)),
            0);
    } else {
        settings.setValue("SQL/ENGINE", QString());
        // The database of this branch is the file velmora.db in the data root;
        // failedUserDeletionIsReported() opens that file on its own, so the two names have to
        // agree.
        settings.setValue("SQL/NAME", QStringLiteral("velmora"));
        data->SetEngine("");
        QCOMPARE(data->ConnectDatabase("", 0, "", "", "velmora"), 0);
    }
    // Negative values alone are failures here; zero and above are accepted.
    QVERIFY(data->LoadSystemInfo() >= 0);
}

// Two devices with three channels, their storage, a schedule, users of the three types with
// rights, an archiving time and a changed server record; every byte patterned.
void TestManagementCommands::populate()
{
    // Each record gets a different pattern number (10 and 11 for devices, 20 to 22 for channels,
    // and so on), so that mixed-up records or fields show in a snapshot comparison.
    CSystemInfo *data = CSystemInfo::GetInstence();
    QList<DT_DEVICE_PARAM> devices;
    for (int i = 0; i < 2; ++i) {
        // The pattern fills the whole structure, so the keys, names and counts that have to make
        // sense are written over it afterwards, never before.
        DT_DEVICE_PARAM device = patterned<DT_DEVICE_PARAM>(10 + i);
        putKey(device.guid, key(i == 0 ? "DEV-A" : "DEV-B"));
        putKey(device.ownerGuid, QByteArray(DT_OWNER_SERVER_GUID));
        DtText::set(device.name, i == 0 ? QStringLiteral("Lobby") : QStringLiteral("Yard"));
        // Has to agree with the channels added below: two for DEV-A and one for DEV-B.
        device.channelCount = i == 0 ? 2 : 1;
        devices << device;
    }
    QList<DT_CHANNEL_PARAM> channels;
    const QList<QByteArray> channelKeys { "CH-A1", "CH-A2", "CH-B1" };
    for (int i = 0; i < channelKeys.size(); ++i) {
        DT_CHANNEL_PARAM channel = patterned<DT_CHANNEL_PARAM>(20 + i);
        putKey(channel.key, channelKeys.at(i));
        // The first two keys, CH-A1 and CH-A2, go to DEV-A and the third, CH-B1, to DEV-B.
        putKey(channel.deviceKey, i < 2 ? key("DEV-A") : key("DEV-B"));
        DtText::set(channel.name, QStringLiteral("Camera %1").arg(i + 1));
        // Set outright, because the pattern would leave an arbitrary value in this flag.
        channel.state.disabled = 0;
        channels << channel;
    }
    // Devices and their channels go in with one call. The storage and rights records that follow
    // refer to these channels by key.
    QVERIFY(data->SetDeviceParam(DT_REQ_DEVICE_ADD, devices.data(), int(devices.size()),
                channels.data(), int(channels.size()))
        >= 0);
    QList<DT_STORAGE_INFO> storage;
    for (int i = 0; i < channelKeys.size(); ++i) {
        DT_STORAGE_INFO record = patterned<DT_STORAGE_INFO>(30 + i);
        putKey(record.channelGuid, channelKeys.at(i));
        // Folders the camera page can create: it tries the stored paths when it shows a camera
        // and warns about any it cannot use.
        DtText::set(record.recordPath, Orvane::dataRoot() + QStringLiteral("/rec%1").arg(i));
        DtText::set(record.archivePath, Orvane::dataRoot() + QStringLiteral("/arc%1").arg(i));
        storage << record;
    }
    QVERIFY(data->SetStorageInfo(DT_REQ_STORAGE_ADD, storage.data(), int(storage.size())) >= 0);
    DT_SCHEDULES_INFO schedule = patterned<DT_SCHEDULES_INFO>(40);
    putKey(schedule.key, key("SCHED-1"));
    QVERIFY(data->SetSchedulesInfo(DT_REQ_SCHEDULE_ADD, &schedule, 1) >= 0);

    QList<DT_USER_INFO> users;
    // The tests rely on there being one account of each type: findNode() with a user type then has
    // a single node to find.
    const QList<QPair<QByteArray, int>> accounts { { "USER-S", DT_USER_SUPER },
        { "USER-A", DT_USER_ADMIN }, { "USER-B", DT_USER_BASIC } };
    for (int i = 0; i < accounts.size(); ++i) {
        DT_USER_INFO user = patterned<DT_USER_INFO>(50 + i);
        putKey(user.guid, accounts.at(i).first);
        putKey(user.accessGuid, accounts.at(i).first);
        DtText::set(user.name, QString::fromLatin1(accounts.at(i).first).toLower());
        // The three accounts become user-s with secret0, user-a with secret1 and user-b with
        // secret2. exportImportRoundTrip() logs in with the last pair, so the order of the list
        // matters.
        DtText::set(user.password, QStringLiteral("secret%1").arg(i));
        user.userType = accounts.at(i).second;
        users << user;
    }
    QVERIFY(data->SetUserInfo(DT_REQ_USER_ADD, users.data(), int(users.size())) >= 0);
    QList<DT_USER_CHANNEL_RIGHTS> rights;
    for (int i = 0; i < channelKeys.size(); ++i) {
        DT_USER_CHANNEL_RIGHTS record = patterned<DT_USER_CHANNEL_RIGHTS>(60 + i);
        putKey(record.key, "RIGHT-" + QByteArray::number(i));
        putKey(record.channelGuid, channelKeys.at(i));
        // The rights to all three channels belong to the basic user; the other two accounts get
        // none.
        putKey(record.userGuid, key("USER-B"));
        rights << record;
    }
    QVERIFY(data->SetChannelRightsParam(DT_REQ_RIGHTS_ADD, rights.data(), int(rights.size())) >= 0);
    DT_ARCHIVE_INFO archive = patterned<DT_ARCHIVE_INFO>(70);
    putKey(archive.key, key("ARCH-1"));
    QVERIFY(data->SetArchiveParam(DT_REQ_ARCHIVE_ADD, &archive, 1) >= 0);

    DT_SERVER_INFO_LIST *servers = data->GetServerParam(DT_REQ_SERVER_GET_ALL, nullptr, 0, false);
    // A database that has just been loaded already holds exactly one server record. It is
    // therefore modified below, not added.
    QVERIFY(servers && servers->count == 1);
    DT_SERVER_INFO server = patterned<DT_SERVER_INFO>(80);
    // The stored key is kept so that the modify request finds its record; the pattern had put
    // other bytes there. It is copied before the list that owns it is released.
    std::memcpy(server.key, servers->items[0].key, sizeof server.key);
    data->ReleaseServerParamList(servers);
    QVERIFY(data->SetServerParam(DT_REQ_SERVER_MODIFY, &server, 1) >= 0);
}

void TestManagementCommands::createWindow(int userType, const QString &userName)
{
    // The globals tell the window who is logged in, so they are set before it is constructed.
    currentUserType = userType;
    currentUserName = userName;
    m_window = std::make_unique<Management>();
    m_window->show();
    // Items under a collapsed parent have an empty rectangle, and the tests that click or
    // right-click on nodes need a real one.
    m_window->findChild<QTreeWidget *>(QStringLiteral("navigationTree"))->expandAll();
}

QTreeWidgetItem *TestManagementCommands::findNode(int id, int userType) const
{
    auto *tree = m_window->findChild<QTreeWidget *>(QStringLiteral("navigationTree"));
    // Walks the tree from top to bottom and returns the first match, or null when there is none.
    // The tree owns the item, so the pointer is good until the tree is next rebuilt; tests look
    // the node up again after a command that rebuilds it.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->data(0, Management::NodeIdRole).toInt() == id
            && (userType < 0 || (*it)->data(0, Management::ValueRole).toInt() == userType))
            return *it;
    }
    return nullptr;
}

QTreeWidget *TestManagementCommands::tree() const
{
    return m_window->findChild<QTreeWidget *>(QStringLiteral("navigationTree"));
}

CServerInfo *TestManagementCommands::editServerAccess(const QString &clients)
{
    // Making the node current is what brings the page up, so the field is edited on a page that is
    // showing.
    tree()->setCurrentItem(findNode(Management::ServerAccessNode));
    auto *page = m_window->findChild<CServerInfo *>();
    // The field is a widget set into the first row of the table, not a plain table item, and is
    // reached through its cell.
    auto *field = qobject_cast<QLineEdit *>(
        page->findChild<QTableWidget *>()->cellWidget(0, CServerModel::MaxClientsColumn));
    // del() and insert() edit the field through its validation much as typing does, where
    // setText() would replace the text as a program's own change. Return then ends the edit.
    field->setFocus();
    field->selectAll();
    field->del();
    field->insert(clients);
    QTest::keyClick(field, Qt::Key_Return);
    return page;
}

int TestManagementCommands::storedMaxClients() const
{
    CSystemInfo *data = CSystemInfo::GetInstence();
    DT_SERVER_INFO_LIST *list = data->GetServerParam(DT_REQ_SERVER_GET_ALL, nullptr, 0, false);
    // The number is copied out before the list is released. -1 stands for no server record.
    const int clients = list && list->count > 0 ? list->items[0].maxClients : -1;
    data->ReleaseServerParamList(list);
    return clients;
}

// The entries of the context menu a right-click at `global` opens ("-" for a separator); empty
// when none opens.
QStringList TestManagementCommands::menuAt(const QPoint &global)
{
    // The menu blocks inside sendEvent() until it is closed, so a timer that keeps running
    // meanwhile reads the entries. When no menu opens, sendEvent() returns at once and the list
    // stays empty.
    QStringList entries;
    QTimer closer;
    closer.setInterval(20);
    connect(&closer, &QTimer::timeout, this, [&entries] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions())
            entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
        // Closing at the first sight of the menu triggers none of its actions, ends the blocked
        // sendEvent() and keeps a second tick from adding the entries again.
        menu->close();
    });
    closer.start();
    // The event is sent to the window, not to the tree, so it is the window's own choice by
    // position that is tested.
    QContextMenuEvent event(QContextMenuEvent::Mouse, m_window->mapFromGlobal(global), global);
    QApplication::sendEvent(m_window.get(), &event);
    closer.stop();
    return entries;
}

void TestManagementCommands::contextMenu_data()
{
    QTest::addColumn<int>("loggedIn");
    QTest::addColumn<int>("node");
    QTest::addColumn<int>("nodeUserType");
    QTest::addColumn<QStringList>("entries");
    const QStringList hardware { "Add New Hardware Device", "-", "Delete All Hardware" };
    const QStringList deleteAndChange { "Delete User", "-", "Change User" };
    const QStringList change { "Change User" };
    // Eight kinds of node for two kinds of login give 16 rows that do not depend on who is logged
    // in; the three rows after the loop are those where it does matter. An empty list means that
    // no menu may open.
    for (int loggedIn : { int(DT_USER_SUPER), int(DT_USER_ADMIN) }) {
        const QByteArray who = loggedIn == DT_USER_SUPER ? "super user: " : "administrator: ";
        QTest::newRow(who + "hardware section")
            << loggedIn << int(Management::HardwareNode) << -1 << hardware;
        QTest::newRow(who + "device") << loggedIn << int(Management::DeviceNode) << -1
                                      << QStringList { "Delete Hardware Device" };
        QTest::newRow(who + "channel")
            << loggedIn << int(Management::DeviceChannelNode) << -1 << QStringList();
        QTest::newRow(who + "storage channel")
            << loggedIn << int(Management::StorageChannelNode) << -1 << QStringList();
        QTest::newRow(who + "users section")
            << loggedIn << int(Management::UsersNode) << -1 << QStringList { "Add New User" };
        QTest::newRow(who + "basic user")
            << loggedIn << int(Management::UserNode) << int(DT_USER_BASIC) << deleteAndChange;
        QTest::newRow(who + "services")
            << loggedIn << int(Management::ServicesNode) << -1 << QStringList();
        QTest::newRow(who + "server")
            << loggedIn << int(Management::ServerNode) << -1 << QStringList();
    }
    // Deletion is offered for accounts of a lower type alone: a super user may delete
    // administrators and basic users, an administrator basic users, and neither an account of the
    // own type. Changing a user is offered in all these cases.
    QTest::newRow("super user: super user")
        << int(DT_USER_SUPER) << int(Management::UserNode) << int(DT_USER_SUPER) << change;
    QTest::newRow("super user: administrator")
        << int(DT_USER_SUPER) << int(Management::UserNode) << int(DT_USER_ADMIN) << deleteAndChange;
    QTest::newRow("administrator: own account")
        << int(DT_USER_ADMIN) << int(Management::UserNode) << int(DT_USER_ADMIN) << change;
}

void TestManagementCommands::contextMenu()
{
    QFETCH(int, loggedIn);
    QFETCH(int, node);
    QFETCH(int, nodeUserType);
    QFETCH(QStringList, entries);
    openDatabase(QString());
    populate();
    createWindow(loggedIn, loggedIn == DT_USER_SUPER ? "user-s" : "user-a");
    QTreeWidgetItem *item = findNode(node, nodeUserType);
    QVERIFY(item);
    auto *tree = m_window->findChild<QTreeWidget *>(QStringLiteral("navigationTree"));
    tree->scrollToItem(item);
    // Taken after scrolling, as the position of the item on the screen depends on it.
    const QPoint global = tree->viewport()->mapToGlobal(tree->visualItemRect(item).center());
    // Nothing is queued, so a dialog that opens along with the menu counts as unexpected.
    TestSupport::ModalResponder responder;
    QCOMPARE(menuAt(global), entries);
    // The entries act on the node that was clicked.
    if (!entries.isEmpty())
        QCOMPARE(tree->currentItem(), item);
    QCOMPARE(responder.unexpected(), 0);

    // A click beside the tree opens nothing.
    const QPoint beside
        = m_window->mapToGlobal(QPoint(m_window->width() - 20, m_window->height() / 2));
    // The point lies 20 pixels from the right edge at half height, for a window of 1000 by 700 at
    // (980, 350), which is over the page and not over the tree.
    QVERIFY(menuAt(beside).isEmpty());
}

void TestManagementCommands::commandsRunTheirDialogs_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("reportsChange"); // its dataChange() rebuilds the tree
    QTest::newRow("NewDevice") << "NewDevice"
                               << "CAddHardware"
                               << "Add Hardware" << true;
    QTest::newRow("SetCamera") << "SetCamera"
                               << "CSetCamera"
                               << "Configure Video and Recording" << true;
    QTest::newRow("AddUser") << "AddUser"
                             << "CAddUser"
                             << "Add New Users" << true;
    // The title names the account of the basic user, which the test makes the current node before
    // it runs the command.
    QTest::newRow("ChaUser") << "ChaUser"
                             << "CUserSet"
                             << "User Properties - user-b" << true;
    QTest::newRow("setLanguage") << "setLanguage"
                                 << "CInfoSet"
                                 << "Settings" << false;
    QTest::newRow("About") << "About"
                           << "CAbout"
                           << "About" << false;
}

void TestManagementCommands::commandsRunTheirDialogs()
{
    QFETCH(QString, command);
    QFETCH(QString, dialog);
    QFETCH(QString, title);
    QFETCH(bool, reportsChange);
    openDatabase(QString());
    populate();
    createWindow(DT_USER_SUPER, "user-s");
    auto *tree = m_window->findChild<QTreeWidget *>(QStringLiteral("navigationTree"));
    // The change-user command acts on the current user node.
    tree->setCurrentItem(findNode(Management::UserNode, DT_USER_BASIC));

    TestSupport::ModalResponder responder;
    // The change is reported while the dialog is still open, so the rebuild happens underneath it.
    // Rejecting the dialog then ends the blocked command without storing anything.
    responder.handleWith([&](QWidget *modal) {
        // A dialog that reports a change: the main window rebuilds its tree at once.
        if (reportsChange)
            QMetaObject::invokeMethod(modal, "dataChange");
        qobject_cast<QDialog *>(modal)->reject();
    });
    // The command is looked up by name, so one test serves every row. The call gives false when
    // there is no such slot, and comes back after the handler has closed the dialog.
    QVERIFY(QMetaObject::invokeMethod(m_window.get(), command.toLatin1().constData()));
    QCOMPARE(responder.unexpected(), 0);
    QCOMPARE(responder.seen().size(), 1);
    QCOMPARE(responder.seen().first().className, dialog);
    QCOMPARE(responder.seen().first().caption, title);
    const int current = tree->currentItem()->data(0, Management::NodeIdRole).toInt();
    // Checked both ways: a rebuilt tree stands on the welcome node, and without a reported change
    // it has to stay on the user node chosen above.
    QCOMPARE(current == Management::GettingStartedNode, reportsChange);
}

void TestManagementCommands::delUserHoldsToTheMenuRule_data()
{
    QTest::addColumn<int>("loggedIn");
    QTest::addColumn<int>("nodeUserType");
    QTest::addColumn<QString>("answer"); // empty: no question may come
    QTest::addColumn<bool>("deleted");
    // DelUser() is called directly here, without the menu that would hide the entry, so the
    // command has to apply the same rule itself. In the first two rows it must return without even
    // asking.
    QTest::newRow("super user on a super user")
        << int(DT_USER_SUPER) << int(DT_USER_SUPER) << QString() << false;
    QTest::newRow("administrator on own type")
        << int(DT_USER_ADMIN) << int(DT_USER_ADMIN) << QString() << false;
    QTest::newRow("super user on an administrator, No")
        << int(DT_USER_SUPER) << int(DT_USER_ADMIN) << "No" << false;
    QTest::newRow("super user on an administrator, Yes")
        << int(DT_USER_SUPER) << int(DT_USER_ADMIN) << "Yes" << true;
    QTest::newRow("administrator on a basic user, Yes")
        << int(DT_USER_ADMIN) << int(DT_USER_BASIC) << "Yes" << true;
}

void TestManagementCommands::delUserHoldsToTheMenuRule()
{
    QFETCH(int, loggedIn);
    QFETCH(int, nodeUserType);
    QFETCH(QString, answer);
    QFETCH(bool, deleted);
    openDatabase(QString());
    populate();
    createWindow(loggedIn, loggedIn == DT_USER_SUPER ? "user-s" : "user-a");
    QTreeWidgetItem *item = findNode(Management::UserNode, nodeUserType);
    QVERIFY(item);
    // Kept as a string because the rebuild after a deletion destroys `item`.
    const QString userKey = item->data(0, Management::KeyRole).toString();
    auto *tree = m_window->findChild<QTreeWidget *>(QStringLiteral("navigationTree"));
    tree->setCurrentItem(item);

    TestSupport::ModalResponder responder;
    // Without a queued answer, a question that comes up is counted as unexpected and fails the
    // test.
    if (!answer.isEmpty())
        responder.pressButton(answer);
    m_window->DelUser();
    QCOMPARE(responder.unexpected(), 0);
    QCOMPARE(responder.seen().size(), answer.isEmpty() ? 0 : 1);
    if (!answer.isEmpty())
        QCOMPARE(responder.seen().first().text, QStringLiteral("Delete this user?"));

    DT_USER_INFO filter {};
    DtText::set(filter.guid, userKey);
    // The database is asked directly, by key. A null list means that no such user is stored any
    // more.
    DT_USER_INFO_LIST *list
        = CSystemInfo::GetInstence()->GetUserInfo(DT_REQ_USER_GET, &filter, 1, false);
    QCOMPARE(list == nullptr, deleted);
    CSystemInfo::GetInstence()->ReleaseUserInfo(list);
    // A deletion rebuilds the tree, which shows the welcome page again.
    if (deleted) {
        QCOMPARE(tree->currentItem()->data(0, Management::NodeIdRole).toInt(),
            int(Management::GettingStartedNode));
        // Either no user of that type is left, or the one found is another account. The node is
        // looked up again, since the old pointer no longer holds.
        QVERIFY(!findNode(Management::UserNode, nodeUserType)
            || findNode(Management::UserNode, nodeUserType)->data(0, Management::KeyRole)
                != userKey);
    }
}

void TestManagementCommands::failedUserDeletionIsReported()
{
    openDatabase(QString());
    populate();
    {
        // A second, named connection to the same file leaves the console's own connection alone.
        // As in cleanup(), the block makes the handle go away before removeDatabase().
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "raw");
        raw.setDatabaseName(m_root->filePath(QStringLiteral("velmora.db")));
        QVERIFY(raw.open());
        // The trigger makes any deletion from the users table fail inside the database, while
        // reading and adding go on working. It is created after populate() and before the command.
        QVERIFY(QSqlQuery(raw).exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON users "
                                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    }
    QSqlDatabase::removeDatabase("raw");
    createWindow(DT_USER_SUPER, "user-s");
    auto *tree = m_window->findChild<QTreeWidget *>(QStringLiteral("navigationTree"));
    tree->setCurrentItem(findNode(Management::UserNode, DT_USER_BASIC));

    TestSupport::ModalResponder responder;
    responder.pressButton("Yes");
    responder.pressButton("OK");
    m_window->DelUser();
    // The question and then the failure message, in the order in which the answers were queued.
    QCOMPARE(responder.seen().size(), 2);
    QCOMPARE(responder.seen().at(1).text, QStringLiteral("Remove user failed!"));
    // The record is still stored, so the rebuilt tree has to show its node again.
    QVERIFY(findNode(Management::UserNode, DT_USER_BASIC));
    // Rebuilt all the same: back on the welcome page.
    QCOMPARE(tree->currentItem()->data(0, Management::NodeIdRole).toInt(),
        int(Management::GettingStartedNode));
}

void TestManagementCommands::helpUrl_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QUrl>("expected"); // empty: nothing is opened
    // The page that a blank setting leads to. An empty URL in the column stands for the opposite,
    // a setting that is refused.
    const QUrl local = QUrl::fromLocalFile(
        QCoreApplication::applicationDirPath() + QStringLiteral("/help/index.htm"));
    QTest::newRow("empty") << QString() << local;
    QTest::newRow("blank") << QStringLiteral("  ") << local;
    QTest::newRow("https") << QStringLiteral("https://help.example.org/console?x=1")
                           << QUrl(QStringLiteral("https://help.example.org/console?x=1"));
    QTest::newRow("http") << QStringLiteral("http://10.0.0.5/help.html")
                          << QUrl(QStringLiteral("http://10.0.0.5/help.html"));
    // The upper-case ending is deliberate: the check of the file ending has to ignore case.
    QTest::newRow("local page") << QStringLiteral("file:///opt/orvane/help/start.HTML")
                                << QUrl::fromLocalFile(
                                       QStringLiteral("/opt/orvane/help/start.HTML"));
    // A local file needs the ending of a web page, so this one is refused, while the smb address
    // in the next row fails on its scheme although it ends in .htm.
    QTest::newRow("local program") << QStringLiteral("file:///usr/bin/xterm") << QUrl();
    QTest::newRow("other scheme") << QStringLiteral("smb://host/share/help.htm") << QUrl();
    QTest::newRow("script") << QStringLiteral("javascript:alert(1)") << QUrl();
    // Three slashes leave the host empty, so the scheme alone does not make an address acceptable.
    QTest::newRow("http without host") << QStringLiteral("http:///x.htm") << QUrl();
}

void TestManagementCommands::helpUrl()
{
    QFETCH(QString, setting);
    QFETCH(QUrl, expected);
    QCOMPARE(Management::helpUrl(setting), expected);
}

// Stands in for the browser: registered as the handler of a URL scheme, it notes each address that
// QDesktopServices would have opened. Qt calls the slot by its name, so renaming open() means
// changing the registration too.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

namespace {

QString programHelpPage(const QString &name)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/help/") + name;
}

// Looks at the configuration beside the program, not at the one in the working directory. When an
// address is set there, the tests of the default help page have nothing to check and are skipped.
bool programFolderSetsHelpUrl()
{
    const QSettings config(
        QCoreApplication::applicationDirPath() + QStringLiteral("/TarvexConfig.ini"),
        QSettings::IniFormat);
    return !config.value(QStringLiteral("Help/URL")).toString().isEmpty();
}

} // namespace

void TestManagementCommands::helpPagesAreInTheProgramFolder()
{
    // The build puts them there: a fresh install has a page to open, in English and in German.
    for (const auto &[name, language] : { std::pair { "index.htm", "lang=\"en\"" },
             std::pair { "index_de_DE.htm", "lang=\"de\"" } }) {
        QFile page(programHelpPage(QLatin1String(name)));
        QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(page.fileName()));
        const QByteArray text = page.readAll();
        // The language attribute tells the two pages apart, and the closing tag below shows that
        // the file is complete.
        QVERIFY(text.contains(language));
        QVERIFY(text.contains("</html>"));
    }
}

void TestManagementCommands::helpOpensTheProgramFolderPage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("page");
    QTest::newRow("no language yet") << QString() << "index.htm";
    QTest::newRow("English") << "en_US"
                             << "index.htm";
    QTest::newRow("German") << "de_DE"
                            << "index_de_DE.htm";
    // A language without a page in the program folder falls back to the English one.
    QTest::newRow("no page of its own") << "fr_FR"
                                        << "index.htm";
}

void TestManagementCommands::helpOpensTheProgramFolderPage()
{
    QFETCH(QString, language);
    QFETCH(QString, page);
    if (programFolderSetsHelpUrl())
        QSKIP("the program folder's TarvexConfig.ini sets Help/URL");
    openDatabase(QString());
    createWindow(DT_USER_SUPER, "user-s");
    // Written after the window was built, so Help() has to look at the setting when it is called.
    // The temporary object writes the file when it is destroyed at the end of the statement.
    QSettings(QStringLiteral("TarvexConfig.ini"), QSettings::IniFormat)
        .setValue(QStringLiteral("Language/Language"), language);
    UrlRecorder recorder;
    TestSupport::ModalResponder responder; // no box is expected
    // The handler holds for the whole process, so it is removed right after the call; `recorder`
    // has to live until then.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
    m_window->Help();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // Exactly one address, so opening a page twice fails as well.
    QCOMPARE(recorder.opened, QList<QUrl> { QUrl::fromLocalFile(programHelpPage(page)) });
    QVERIFY(responder.seen().isEmpty());
}

void TestManagementCommands::helpThatNoBrowserOpensIsReported()
{
    if (programFolderSetsHelpUrl())
        QSKIP("the program folder's TarvexConfig.ini sets Help/URL");
    openDatabase(QString());
    createWindow(DT_USER_SUPER, "user-s");
    // A handler without the slot it names cannot open anything, as a desktop without a browser.
    UrlRecorder noBrowser;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &noBrowser, "openInBrowser");
    TestSupport::ModalResponder responder;
    responder.pressButton(QStringLiteral("OK"));
    // Qt's own warning about the missing slot. A message announced with ignoreMessage() must
    // actually come, otherwise the test fails, so both warnings are checked as well as silenced.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No such method")));
    const QString page = programHelpPage(QStringLiteral("index.htm"));
    // The path holds characters such as dots that mean something in a pattern, hence the escaping.
    // The anchors demand that the message be exactly this sentence.
    QTest::ignoreMessage(QtWarningMsg,
        QRegularExpression(QStringLiteral("^No web browser could open the help page \"%1\"$")
                               .arg(QRegularExpression::escape(page))));
    m_window->Help();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    QCOMPARE(responder.unexpected(), 0);
    QCOMPARE(responder.seen().size(), 1);
    QCOMPARE(responder.seen().at(0).caption, QStringLiteral("Quillmar"));
    QCOMPARE(responder.seen().at(0).text,
        QStringLiteral("No web browser could open the help page %1.").arg(page));
}

void TestManagementCommands::logoutRequestsRestart()
{
    openDatabase(QString());
    createWindow(DT_USER_SUPER, "user-s");
    // runInLoop() also clears the request again, so the tests that follow can run their loops.
    QCOMPARE(runInLoop([this] { m_window->logout(); }), Tarvex::RestartExitCode);
}

void TestManagementCommands::exportImportRoundTrip_data()
{
    QTest::addColumn<QString>("engine");
    QTest::newRow("sqlite") << QString();
    QTest::newRow("mariadb") << QStringLiteral("mysql");
}

void TestManagementCommands::exportImportRoundTrip()
{
    QFETCH(QString, engine);
    if (!engine.isEmpty() && qEnvironmentVariable("ORVANE_TEST_MYSQL_HOST").isEmpty()) {
        // On a machine that is meant to have the server, a missing one must fail, as a skipped row
        // would pass unnoticed.
        if (qEnvironmentVariableIntValue("ORVANE_REQUIRE_MYSQL"))
            QFAIL("ORVANE_REQUIRE_MYSQL is set but no test server is described");
        QSKIP("no MariaDB test server (scripts/test starts one)");
    }
    openDatabase(engine);
    populate();
    // Taken after populate() and before the export, so it describes exactly what the backup should
    // contain.
    const QByteArray before = snapshot();
    createWindow(DT_USER_SUPER, "user-s");

    // Export, answering the file dialog and the result box; the wait box closes itself.
    const QString backup = m_work->filePath(QStringLiteral("BackupData.sql"));
    {
        TestSupport::ModalResponder responder;
        // The wait box is to be neither answered nor counted as unexpected. The indexes into
        // seen() below follow the queued answers: 0 is the file dialog and 1 the result box.
        responder.leaveOpen(QStringLiteral("CWait"));
        responder.handleWith(chooseFile(backup));
        responder.pressButton("OK");
        // -2 says that the export came to its end and asked for no restart.
        QCOMPARE(runInLoop([this] { m_window->ExportCFG(); }), -2);
        QCOMPARE(responder.unexpected(), 0);
        QCOMPARE(responder.seen().at(0).caption, QStringLiteral("Export Configuration"));
        QCOMPARE(responder.seen().at(1).text, QStringLiteral("Export Configuration Success!"));
    }
    QVERIFY(QFileInfo(backup).size() > 0);

    // Change every kind of record.
    CSystemInfo *data = CSystemInfo::GetInstence();
    // The key alone is filled in, as it is all that the deletion goes by.
    DT_DEVICE_PARAM gone {};
    DtText::setBytes(gone.guid, "DEV-A");
    QVERIFY(data->SetDeviceParam(DT_REQ_DEVICE_DELETE, &gone, 1, nullptr, 0) >= 0);
    DT_ARCHIVE_INFO extra = archive("ARCH-2", "03:00:00");
    QVERIFY(data->SetArchiveParam(DT_REQ_ARCHIVE_ADD, &extra, 1) >= 0);
    DT_USER_INFO renamed = user("USER-X", "someone", "pw", DT_USER_BASIC);
    QVERIFY(data->SetUserInfo(DT_REQ_USER_ADD, &renamed, 1) >= 0);
    // Makes sure the changes took effect; otherwise the final comparison would hold even if the
    // import did nothing.
    QVERIFY(snapshot() != before);

    // Import: the overwrite question, the file dialog, the result box; then the server restarts
    // and the console asks for its own restart.
    {
        TestSupport::ModalResponder responder;
        responder.leaveOpen(QStringLiteral("CWait"));
        responder.pressButton("Yes");
        responder.handleWith(chooseFile(backup));
        responder.pressButton("OK");
        // Question, file dialog and result box are answered in this order, after which the command
        // itself must ask for the restart.
        QCOMPARE(runInLoop([this] { m_window->ImportCFG(); }), Tarvex::RestartExitCode);
        QCOMPARE(responder.unexpected(), 0);
        QCOMPARE(responder.seen().at(0).text,
            QStringLiteral("This action will overwrite the current data, to determine "
                           "whether"));
        QCOMPARE(responder.seen().at(2).text, QStringLiteral("Import Configuration Success!"));
    }
    // The order counts: the server is stopped before it is started, once each.
    QCOMPARE(m_control->controlCalls(),
        QList<QByteArray>({ "stop Orvane_Server", "start Orvane_Server" }));
    // The deleted device has to be back and the two added records gone, byte for byte.
    QCOMPARE(snapshot(), before);
    DT_USER_INFO found {};
    // One means that name and password match. The password of this account was secret2 from the
    // start, so it has come through both export and import.
    QCOMPARE(data->VerifyUser("user-b", "secret2", &found), 1);
}

void TestManagementCommands::importStopsEarly_data()
{
    QTest::addColumn<bool>("answerYes");
    QTest::newRow("overwrite answered No") << false;
    QTest::newRow("file dialog cancelled") << true;
}

void TestManagementCommands::importStopsEarly()
{
    QFETCH(bool, answerYes);
    openDatabase(QString());
    createWindow(DT_USER_SUPER, "user-s");
    TestSupport::ModalResponder responder;
    responder.leaveOpen(QStringLiteral("CWait"));
    // "No" to the overwrite question ends the import there. "Yes" leads on to the file dialog,
    // which then needs the second answer below.
    responder.pressButton(answerYes ? "Yes" : "No");
    if (answerYes)
        responder.pressButton("Cancel");
    QCOMPARE(runInLoop([this] { m_window->ImportCFG(); }), -2);
    QCOMPARE(responder.unexpected(), 0);
    // The server must not be stopped before there is a file to import.
    QVERIFY(m_control->controlCalls().isEmpty());
}

void TestManagementCommands::failedImportIsReportedAndRestartsNothing()
{
    openDatabase(QString());
    populate();
    const QByteArray before = snapshot();
    createWindow(DT_USER_SUPER, "user-s");
    const QString broken = m_work->filePath(QStringLiteral("broken.sql"));
    {
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The first two statements are valid and would replace the devices table; the third one
        // fails. The snapshot at the end so proves that what had already run was undone, not just
        // that nothing had started.
        file.write("DROP TABLE IF EXISTS devices;\nCREATE TABLE devices(x);\nnot sql;\n");
    }
    TestSupport::ModalResponder responder;
    responder.leaveOpen(QStringLiteral("CWait"));
    responder.pressButton("Yes");
    responder.handleWith(chooseFile(broken));
    responder.pressButton("OK");
    // The database is as it was: the server and the console go on with it, unrestarted.
    QCOMPARE(runInLoop([this] { m_window->ImportCFG(); }), -2);
    // The answers are question, file dialog and result box, which makes the failure message the
    // box with index 2.
    QCOMPARE(responder.unexpected(), 0);
    QCOMPARE(responder.seen().at(2).text, QStringLiteral("Import Configuration Failed!"));
    QCOMPARE(snapshot(), before);
    QVERIFY(m_control->controlCalls().isEmpty());
}

void TestManagementCommands::wayOutSavesOrDiscards_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("save");
    // Five ways out with two answers each give ten rows. The test picks its branch by these words,
    // so they have to match the comparisons there.
    for (const char *way : { "File Exit", "close box", "log out", "language", "import" }) {
        QTest::newRow(QByteArray(way).append(": Yes saves").constData()) << way << true;
        QTest::newRow(QByteArray(way).append(": No discards").constData()) << way << false;
    }
}

// An edit with the save bar showing, then a way out of the window: the page asks as on a tree
// click, saves on "Yes", discards on "No", and the way out goes on.
void TestManagementCommands::wayOutSavesOrDiscards()
{
    QFETCH(QString, way);
    QFETCH(bool, save);
    openDatabase(QString());
    createWindow(DT_USER_SUPER, "user-s");
    const int before = storedMaxClients();
    // Always differs from the stored number, for 100 it is 101 and for anything else 100. Equal
    // values would be no change and could not tell a save from a discard.
    const int typed = before == 100 ? 101 : 100;
    CServerInfo *page = editServerAccess(QString::number(typed));
    // A save restarts the server and waits; the wait itself is the subject of
    // treeClickDuringTheRestartWaitIsPutBack().
    page->setRestartDelay(0);
    // Without a pending change there would be no question to answer on the way out.
    QVERIFY(page->findChild<CSaveTip *>()->isVisible());

    TestSupport::ModalResponder responder;
    const QString answer = save ? QStringLiteral("Yes") : QStringLiteral("No");
    int result = 0;
    if (way == QLatin1String("File Exit")) {
        responder.pressButton(answer);
        QAction *exit = m_window->findChild<CMenuAndToolBar *>()->exitAction;
        result = runInLoop([exit] { exit->trigger(); });
    } else if (way == QLatin1String("close box")) {
        responder.pressButton(answer);
        // Closes the native window underneath the widget, which is nearer to the title bar's close
        // box than calling close() on the widget.
        result = runInLoop([this] { m_window->windowHandle()->close(); });
    } else if (way == QLatin1String("log out")) {
        responder.pressButton(answer);
        result = runInLoop([this] { m_window->logout(); });
    } else if (way == QLatin1String("language")) {
        // The dialog's own OK is pressed as a person presses it; the boxes it opens are answered.
        responder.leaveOpen(QStringLiteral("CInfoSet"));
        // The order is that of the boxes: first the one with an "Ok" button, then the save
        // question. The dialog's own button reads "OK", and the comparison below respects the
        // case.
        responder.pressButton("Ok");
        responder.pressButton(answer);
        // setLanguage() blocks while the dialog is open, so its button is pressed from a timer
        // that runs inside the dialog's loop.
        QTimer pressOk;
        pressOk.setInterval(20);
        connect(&pressOk, &QTimer::timeout, this, [&pressOk] {
            auto *dialog = qobject_cast<CInfoSet *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Stopped before the click, because the click opens further boxes and the timer would
            // go on ticking in their loops and could press the button again.
            pressOk.stop();
            const auto buttons = dialog->findChildren<QPushButton *>();
            for (QPushButton *button : buttons) {
                if (button->text() == QLatin1String("OK"))
                    button->click();
            }
        });
        pressOk.start();
        result = runInLoop([this] { m_window->setLanguage(); });
    } else {
        responder.pressButton(answer);
        responder.pressButton("No"); // the import's own question: no import after all
        result = runInLoop([this] { m_window->ImportCFG(); });
    }

    QCOMPARE(responder.unexpected(), 0);
    QVERIFY(responder.waitUntilAnswered(0));
    // The question is not always the first box, with the language dialog another one comes before
    // it, so the whole list is searched for it together with the answer given.
    bool asked = false;
    for (const auto &seen : responder.seen())
        asked = asked || (seen.text == SaveQuestion && seen.pressed == answer);
    QVERIFY(asked);
    // The database decides, not the page: the typed number after "Yes", the former one after "No".
    QCOMPARE(storedMaxClients(), save ? typed : before);
    // The way out went on as before.
    if (way == QLatin1String("File Exit") || way == QLatin1String("close box")) {
        // Closing hides the window and asks for no restart.
        QCOMPARE(result, -2);
        QVERIFY(!m_window->isVisible());
    } else if (way == QLatin1String("import")) {
        QCOMPARE(result, -2);
        QCOMPARE(responder.seen().last().text,
            QStringLiteral("This action will overwrite the current data, to determine whether"));
        // No import: the page shows what is stored.
        auto *field = qobject_cast<QLineEdit *>(
            page->findChild<QTableWidget *>()->cellWidget(0, CServerModel::MaxClientsColumn));
        // Holds for both answers: a saved number is now the stored one, and a discarded one must
        // have left the field as well.
        QCOMPARE(field->text(), QString::number(storedMaxClients()));
    } else {
        // Logging out and changing the language both end in a restart of the console, whether or
        // not the edit was saved.
        QCOMPARE(result, Tarvex::RestartExitCode);
    }
}

// The save of a page confirmed in its leave-page question restarts the server and waits; a click
// in the tree meanwhile neither takes the tip away nor leaves the tree on a node whose page and
// status text do not show.
void TestManagementCommands::treeClickDuringTheRestartWaitIsPutBack()
{
    openDatabase(QString());
    createWindow(DT_USER_SUPER, "user-s");
    m_window->activateWindow(); // no window manager under a bare X server
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    CServerInfo *page = editServerAccess(QStringLiteral("100"));
    // Long enough for at least ten looks, 20 ms apart, while the page is disabled.
    page->setRestartDelay(600);
    QVERIFY(page->findChild<CSaveTip *>()->isVisible());

    // `looks` counts the timer ticks during the wait and sets the course: the click comes at the
    // 5th, the selection is read at the 8th, and the picture is taken at the 10th. The three ticks
    // in between give the window time to put the selection back.
    int looks = 0;
    int tipShown = 0;
    bool clicked = false;
    QList<QTreeWidgetItem *> selectedMeanwhile;
    QImage wait;
    QTimer look;
    look.setInterval(20);
    connect(&look, &QTimer::timeout, this, [&] {
        if (page->isEnabled())
            return; // the wait runs while the page is disabled
        ++looks;
        QLabel *tip = shownRestartTip();
        tipShown += tip ? 1 : 0;
        if (!clicked && looks == 5) {
            clicked = true;
            clickNode(tree(), findNode(Management::UsersNode));
        }
        if (looks == 8)
            selectedMeanwhile = tree()->selectedItems();
        if (tip && looks == 10) {
            // The window with the tip over it, as the screen shows both.
            wait = m_window->grab().toImage();
            // The tip is a window of its own, which grab() of the main window leaves out; the
            // difference of the two positions puts it where it stood on the screen.
            QPainter painter(&wait);
            painter.drawPixmap(tip->pos() - m_window->pos(), tip->grab());
        }
    });
    // Started before the click, because clickNode() does not return until question, save and
    // restart wait are over.
    look.start();
    TestSupport::ModalResponder responder;
    responder.pressButton("Yes");
    // This click leaves the edited page, which starts everything the timer watches.
    clickNode(tree(), findNode(Management::HardwareNode));
    look.stop();

    QCOMPARE(responder.seen().size(), 1);
    QCOMPARE(responder.seen().first().text, SaveQuestion);
    QCOMPARE(m_control->controlCalls(),
        QList<QByteArray>({ "stop Orvane_Server", "start Orvane_Server" }));
    QCOMPARE(storedMaxClients(), 100);
    QVERIFY(clicked);
    // Proves that the wait lasted long enough for all three steps. With fewer looks the checks of
    // the selection and the picture would have nothing behind them.
    QVERIFY2(looks >= 10, qPrintable(QString::number(looks)));
    // The tip was there at every single look, so the click in between did not take it away.
    QCOMPARE(tipShown, looks);
    // The first click wins: tree, page and status text all belong to the hardware node, and the
    // click on the users node during the wait has left no trace.
    QCOMPARE(tree()->currentItem()->data(0, Management::NodeIdRole).toInt(),
        int(Management::HardwareNode));
    QCOMPARE(tree()->selectedItems(), { findNode(Management::HardwareNode) });
    // The selection had already been put back during the wait, not just at its end.
    QVERIFY(!selectedMeanwhile.contains(findNode(Management::UsersNode)));
    QCOMPARE(m_window->findChild<QStackedWidget *>()->currentWidget(),
        m_window->findChild<CDeviceInfo *>());
    // Nothing was added to the database in this test, hence the zeros.
    QCOMPARE(m_window->findChild<QStatusBar *>(QStringLiteral("statusBar"))->currentMessage(),
        QStringLiteral("There are 0 device 0 channel"));
    QTemporaryDir temporary;
    QVERIFY(QDir().mkpath(screenshotFolder(temporary)));
    QVERIFY(wait.save(QDir(screenshotFolder(temporary)).filePath("restart-wait.png")));
}

// At the window's first size, with the application style sheet: the bar's question shows whole
// (on two lines) and the navigation tree keeps its width. Kept as a screenshot.
void TestManagementCommands::saveBarShowsTheWholeQuestion()
{
    QFile css(Tarvex::programFile(QStringLiteral("/Skin/Management/Default.css")));
    QVERIFY(css.open(QIODevice::ReadOnly));
    // Set before the window is built, and for the whole application, so it is taken back at the
    // end of the test.
    qApp->setStyleSheet(QString::fromUtf8(css.readAll()));
    openDatabase(QString());
    createWindow(DT_USER_SUPER, "user-s");
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // The room for the text depends on the window's size, so the measurements below mean something
    // at this size alone.
    QCOMPARE(m_window->size(), QSize(1000, 700));
    // The page is shown without its save bar first, which gives the width of the tree to compare
    // with once the bar has appeared.
    tree()->setCurrentItem(findNode(Management::ServerAccessNode));
    QTest::qWait(50);
    const int treeWidth = tree()->width();

    CServerInfo *page = editServerAccess(QStringLiteral("100"));
    auto *bar = page->findChild<CSaveTip *>();
    QVERIFY(bar->isVisible());
    QLabel *message = nullptr;
    // The bar may hold other labels too, so the one with the question is found by its text.
    for (QLabel *label : bar->findChildren<QLabel *>()) {
        if (label->text() == SaveQuestion)
            message = label;
    }
    QVERIFY(message);
    QTest::qWait(50);
    // The space inside the margins, which is what the text can really use.
    const QRect room = message->contentsRect();
    // What the label draws: one line, or lines wrapped to its width.
    const QRect needed = message->wordWrap() ? message->fontMetrics().boundingRect(
                             QRect(0, 0, room.width(), 10000), Qt::TextWordWrap, message->text())
                                             : message->fontMetrics().boundingRect(message->text());
    // With wrapping, the height of 10000 is no limit, so the result is as tall as the text needs:
    // in a room 300 wide, a text 450 wide takes at least two lines, whose height must fit. Without
    // wrapping the same text needs 450 and fails on the width.
    QVERIFY2(needed.width() <= room.width() && needed.height() <= room.height(),
        qPrintable(QStringLiteral("needs %1x%2, has %3x%4")
                       .arg(needed.width())
                       .arg(needed.height())
                       .arg(room.width())
                       .arg(room.height())));
    // A bar that demanded more width could have squeezed the tree to get it.
    QCOMPARE(tree()->width(), treeWidth);

    QTemporaryDir temporary;
    saveScreenshot(m_window.get(), screenshotFolder(temporary), QStringLiteral("save-bar.png"));
    qApp->setStyleSheet(QString());
}

void TestManagementCommands::screenshots()
{
    // Every page of the console core as a user sees it, with the application style sheet; kept in
    // $ORVANE_SCREENSHOT_DIR when it is set.
    openDatabase(QString());
    CSystemInfo *data = CSystemInfo::GetInstence();
    const QList<DT_DEVICE_PARAM> devices { device("DEV-A", DT_OWNER_SERVER_GUID, "Lobby NVR"),
        device("DEV-B", DT_OWNER_SERVER_GUID, "Yard camera") };
    const QList<DT_CHANNEL_PARAM> channels { channel("CH-A1", "DEV-A", 0),
        channel("CH-A2", "DEV-A", 1), channel("CH-B1", "DEV-B", 0) };
    // The counts 2 and 3 are those of the two lists above and have to change with them.
    QVERIFY(data->SetDeviceParam(DT_REQ_DEVICE_ADD, devices.data(), 2, channels.data(), 3) >= 0);
    const QList<DT_USER_INFO> users { user("USER-S", "admin", "pw", DT_USER_SUPER),
        user("USER-B", "guard", "pw", DT_USER_BASIC) };
    QVERIFY(data->SetUserInfo(DT_REQ_USER_ADD, users.data(), 2) >= 0);
    QFile css(Tarvex::programFile(QStringLiteral("/Skin/Management/Default.css")));
    QVERIFY(css.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromUtf8(css.readAll()));
    QTemporaryDir temporary;
    const QString folder = screenshotFolder(temporary);
    auto save
        = [&folder](QWidget *widget, const QString &name) { saveScreenshot(widget, folder, name); };

    createWindow(DT_USER_SUPER, "admin");
    // Asks for the service status now, so that the services page has it when its picture is taken.
    m_window->findChild<CServices *>()->row()->getServiceStatus();
    auto *tree = m_window->findChild<QTreeWidget *>(QStringLiteral("navigationTree"));
    const QList<QPair<int, QString>> pages { { Management::GettingStartedNode, "welcome.png" },
        { Management::ServicesNode, "services.png" },
        { Management::ServerAccessNode, "server-access.png" } };
    for (const auto &page : pages) {
        // Changing the current node switches the page; saveScreenshot() then waits a moment so
        // that the new page is drawn.
        tree->setCurrentItem(findNode(page.first));
        save(m_window.get(), page.second);
    }
    // The logs page has no node; show it in the stack directly.
    auto *stack = m_window->findChild<QStackedWidget *>();
    // The tree is not told, so in this picture it still stands on the last node of the loop.
    stack->setCurrentWidget(m_window->findChild<CLogs *>());
    save(m_window.get(), QStringLiteral("logs.png"));

    CInfoSet language;
    // show() returns at once, where exec() would block before the picture could be taken.
    language.show();
    save(&language, QStringLiteral("language.png"));
    // A child of the window, but a local object: it is destroyed when the test ends, before
    // cleanup() deletes its parent, so it is not deleted twice.
    CWait wait(m_window.get());
    wait.setText(QStringLiteral("Export Configuration..."));
    wait.show();
    save(&wait, QStringLiteral("wait.png"));
    qApp->setStyleSheet(QString());
}

// The include after it brings in the generated code for the two Q_OBJECT classes defined in this
// source, without which the program would not link.
ORVANE_TEST_MAIN(TestManagementCommands)
#include "tst_managementcommands.moc"
