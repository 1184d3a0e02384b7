#pragma once
// The console's main window: a navigation tree of the configuration areas and of every device,
// camera channel and user account on the left, the page of the selected node on the right.
// Leaving a node saves what its page holds; entering one loads its page.

#include "dtrecords.h"

#include <QWidget>

#include <memory>

class CCameraSet;
class CCameraStorageInfo;
class CConfigWizard;
class CDeviceInfo;
class CLogs;
class CMenuAndToolBar;
class CPageFactory;
class CServerInfo;
class CServices;
class CUserInfo;
class QAction;
class QCloseEvent;
class QMenu;
class QStackedWidget;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;
class QUrl;

class Management : public QWidget
{
    Q_OBJECT
public:
    // Node ids, kept in column 0 under NodeIdRole.
    enum NodeId {
        ServerNode = 1000,
        GettingStartedNode = 1001,
        AdvancedNode = 1002,
        HardwareNode = 1003,
        DeviceNode = 1004,
        DeviceChannelNode = 1005, // a channel under its device
        StorageNode = 1006,
        StorageChannelNode = 1007, // a channel under "Storage Information"
        UsersNode = 1008,
        UserNode = 1009,
        ServicesNode = 1010,
        ServerAccessNode = 1011,
        LogsNode = 1012, // has a page but no node
    };
    // Item-data roles of column 0: the node id, a key text and a second value (devices: device
    // key; channels: device key and channel key; users: user key and user type).
    enum NodeRole {
        NodeIdRole = Qt::UserRole,
        KeyRole = Qt::UserRole + 1,
        ValueRole = Qt::UserRole + 2,
    };

    explicit Management(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    // The same window with the pages that `pages` builds.
    explicit Management(
        const CPageFactory &pages, QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~Management() override;

    // The page Help() opens for the Help/URL setting: an http(s) address, or a local .htm/.html
    // page; empty gives the program folder's help page: help/index_<language>.htm when the
    // folder holds one for `language` (the Language/Language code, such as "de_DE"), else
    // help/index.htm. Anything else gives an empty URL, and Help() opens nothing.
    static QUrl helpUrl(const QString &setting, const QString &language = QString());
    // Whether a logged-in user of `loggedInType` may delete an account of `nodeUserType`: a super
    // user any but a super user's, an administrator any but an administrator's.
    static bool mayDeleteUser(int loggedInType, int nodeUserType);

public slots:
    void RestartService();
    void SetCamera();
    void Help();
    void About();
    void CollapseNodes();
    void logout();
    void resetLayout();
    void setLanguage();
    // Returns to the welcome page (the page left saves) and rebuilds the device, channel and
    // user nodes from the database.
    void upDeviceTree();
    // The page switch: saves the page of `previous`, shows and loads the page of `current`.
    void ShowItem(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void NewDevice();
    void DelAllDev();
    void DelDevice();
    void AddUser();
    void DelUser();
    void ChaUser();
    void ImportCFG();
    void ExportCFG();

protected:
    // File › Exit and the close box: the current page saves (or discards) first.
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    // Keeps clicks off the tree while a page is being left.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void buildContextMenu();
    void buildTree();
    void buildPages(const CPageFactory &pages);
    void connectCommands();

    QTreeWidgetItem *addNode(
        QTreeWidgetItem *parent, int id, const QString &text, const QString &icon);
    void fillChildNodes();
    void fillDevices();
    void fillUsers();
    void clearChildNodes(QTreeWidgetItem *section);

    // A value typed into the page being left and not yet committed is committed before the page
    // saves, so that it is saved or asked about instead of being dropped.
    void commitFocusedEditor();
    // Every way out of the window (exit, close box, log-out, the restarts after a language change
    // and before an import) leaves the current page as a tree click does: the page saves, or asks
    // and on "No" discards, before the way out goes on.
    void leaveCurrentPage();
    void leaveNode(const QTreeWidgetItem *node);
    // Runs a rebuild asked for during a switch once no switch runs any more.
    void rebuildIfAsked();
    void enterNode(const QTreeWidgetItem *node);
    QWidget *pageOf(int id) const;
    void showDeviceCount();
    void showStorageCount();
    // Deletes, through the configuration service, the devices a read with `filter` finds; no
    // device counts as done.
    int deleteDevicesFound(int request, const DT_DEVICE_PARAM &filter, int count);
    // Reports a deletion's -1 or -2 and restarts the recording server.
    void reportDeleteResult(int result);
    // Ends the event loop with the restart code; start-up starts the console again.
    void requestRestart();

    template<typename Page>
    Page *addPage(std::unique_ptr<Page> page);

    CMenuAndToolBar *m_menuAndToolBar = nullptr;
    QTreeWidget *m_tree = nullptr;
    QStackedWidget *m_stack = nullptr;
    QStatusBar *m_statusBar = nullptr;

    QTreeWidgetItem *m_gettingStartedNode = nullptr;
    QTreeWidgetItem *m_hardwareNode = nullptr;
    QTreeWidgetItem *m_storageNode = nullptr;
    QTreeWidgetItem *m_usersNode = nullptr;

    QWidget *m_serverIntro = nullptr;
    QWidget *m_advancedIntro = nullptr;
    CConfigWizard *m_configWizard = nullptr;
    CUserInfo *m_userInfo = nullptr;
    CServices *m_services = nullptr;
    CCameraStorageInfo *m_storageInfo = nullptr;
    CDeviceInfo *m_deviceInfo = nullptr;
    CCameraSet *m_cameraSet = nullptr;
    CServerInfo *m_serverInfo = nullptr;
    CLogs *m_logs = nullptr;

    // The tree's context menu: refilled for every right-click, so it has no parent.
    std::unique_ptr<QMenu> m_contextMenu;
    QAction *m_addHardwareAction = nullptr;
    QAction *m_deleteAllHardwareAction = nullptr;
    QAction *m_deleteDeviceAction = nullptr;
    QAction *m_addUserAction = nullptr;
    QAction *m_deleteUserAction = nullptr;
    QAction *m_changeUserAction = nullptr;

    // Whether the last CollapseNodes() expanded the whole tree.
    bool m_expanded = false;
    // Page switches and page leaves under way (a save may open a box, or wait for the server, with
    // an event loop of its own), whether a rebuild runs, and whether one was asked for meanwhile.
    int m_switchDepth = 0;
    bool m_rebuilding = false;
    bool m_rebuildPending = false;
};
