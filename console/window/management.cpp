/*
 * Runs the main window: a navigation tree whose nodes carry an id and database keys, and a stack
 * of pages chosen by that id. A change of node goes through ShowItem(), which finishes the open
 * editor, saves the page being left, then shows and loads the new one. Saves and dialogs can run
 * event loops of their own, so m_switchDepth, m_rebuilding and m_rebuildPending hold back tree
 * rebuilds that would delete nodes still in use. Commands act on the current node and end in
 * upDeviceTree() when they change stored data.
 */
#include "management.h"

#include "backup/csqloperating.h"
#include "cameras/ccameraset.h"
#include "cameras/ccamerastorageinfo.h"
#include "cameras/csetcamera.h"
#include "cconfigwizard.h"
#include "cmenuandtoolbar.h"
#include "core/cabout.h"
#include "core/cinfoset.h"
#include "core/clogs.h"
#include "core/cmessagebox.h"
#include "core/crecordingserver.h"
#include "core/cserverinfo.h"
#include "core/cservices.h"
#include "core/currentuser.h"
#include "core/cwait.h"
#include "core/tarvexglobals.h"
#include "cpagefactory.h"
#include "csysteminfo.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "hardware/caddhardware.h"
#include "hardware/cdeviceinfo.h"
#include "service/cdatalist.h"
#include "service/cdeviceoperation.h"
#include "users/cadduser.h"
#include "users/cuserinfo.h"
#include "users/cuserset.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDebug>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScopedValueRollback>
#include <QSettings>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QVarLengthArray>

#include <vector>

namespace {

QIcon treeIcon(const QString &name)
{
    // An empty name has to be caught here, as it would otherwise build the path of the folder
    // itself.
    return name.isEmpty()
        ? QIcon()
        : QIcon(Tarvex::programFile(QStringLiteral("/Skin/Management/tree/") + name));
}

QString channelIcon(const DT_CHANNEL_PARAM &channel)
{
    return channel.state.disabled ? QStringLiteral("7.png") : QStringLiteral("5.png");
}

// An intro page: one word-wrapped rich-text label at the top.
std::unique_ptr<QWidget> introPage(const QString &text, const QString &labelStyle)
{
    // The label and the layout are children of the page, so whoever owns the page owns them too.
    auto page = std::make_unique<QWidget>();
    auto *layout = new QHBoxLayout(page.get());
    layout->setContentsMargins(30, 0, 30, 0);
    auto *label = new QLabel(text, page.get());
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setStyleSheet(labelStyle);
    layout->addWidget(label);
    return page;
}

} // namespace

// The temporary factory lives until the delegated constructor has finished, which is long enough
// because the pages are all made in there. A reference to it must not be stored.
Management::Management(QWidget *parent, Qt::WindowFlags flags)
    : Management(CPageFactory(), parent, flags)
{
}

Management::Management(const CPageFactory &pages, QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    // The order matters: buildLayout() creates the tree and the stack that the later steps fill.
    // The change signal is connected last, because ShowItem() uses the page pointers, which are
    // not set before buildPages() has run. Selecting the first node then shows its page by the
    // normal route.
    buildLayout();
    buildContextMenu();
    buildTree();
    buildPages(pages);
    connectCommands();
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &Management::ShowItem);
    // By id rather than by its (translated) text, which a translation might give another node too.
    m_tree->setCurrentItem(m_gettingStartedNode);
}

Management::~Management()
{
    // The preview draws into the page's video window; stop it before the widgets go.
    if (m_cameraSet)
        m_cameraSet->stopPreview();
}

void Management::buildLayout()
{
    setWindowTitle(tr("Quillmar"));
    resize(1000, 700);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_menuAndToolBar = new CMenuAndToolBar(this);
    layout->addWidget(m_menuAndToolBar);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->setHandleWidth(0);
    layout->addWidget(splitter, 1);

    m_tree = new QTreeWidget(splitter);
    m_tree->setObjectName(QStringLiteral("navigationTree"));
    // This keeps keyboard focus in the page when the tree is clicked, and commitFocusedEditor()
    // exists to make up for it.
    m_tree->setFocusPolicy(Qt::NoFocus);
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tree->header()->setStretchLastSection(true);
    // Mouse events of a scroll area arrive at its viewport, so a filter on the tree itself would
    // not see the clicks.
    m_tree->viewport()->installEventFilter(this);

    auto *right = new QWidget(splitter);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    auto *banner = new QHBoxLayout;
    banner->setContentsMargins(0, 0, 0, 0);
    banner->setSpacing(0);
    for (const char *name : { "IconLeft", "IconCenter", "IconRight" }) {
        auto *label = new QLabel(right);
        label->setObjectName(QLatin1String(name));
        // The fifth letter tells the labels apart: 'L', 'C' or 'R'. The centre one gets stretch 1
        // and fills the width between the two ends.
        banner->addWidget(label, name[4] == 'C' ? 1 : 0);
    }
    rightLayout->addLayout(banner);
    m_stack = new QStackedWidget(right);
    m_stack->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(m_stack, 1);

    // Fixes the order the index calls below rely on: the tree is 0 and the right side is 1. Extra
    // width is then shared 1 to 3.
    splitter->addWidget(m_tree);
    splitter->addWidget(right);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 3);
    splitter->setCollapsible(0, false);
    splitter->setCollapsible(1, false);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("statusBar"));
    layout->addWidget(m_statusBar);
}

void Management::buildContextMenu()
{
    // The menu has no parent and is held by the unique_ptr. The actions belong to the window
    // instead, so clearing the menu before each use does not delete them.
    m_contextMenu = std::make_unique<QMenu>();
    const QString popMenu = QStringLiteral("/Skin/Management/PopMenu/");
    const QIcon disable(Tarvex::programFile(popMenu + QStringLiteral("Disable.png")));
    m_addHardwareAction
        = new QAction(QIcon(Tarvex::programFile(popMenu + QStringLiteral("Device.png"))),
            tr("Add New Hardware Device"), this);
    m_deleteAllHardwareAction = new QAction(disable, tr("Delete All Hardware"), this);
    m_deleteDeviceAction = new QAction(disable, tr("Delete Hardware Device"), this);
    m_addUserAction = new QAction(treeIcon(QStringLiteral("25.png")), tr("Add New User"), this);
    m_deleteUserAction = new QAction(disable, tr("Delete User"), this);
    m_changeUserAction = new QAction(tr("Change User"), this);

    connect(m_addHardwareAction, &QAction::triggered, this, &Management::NewDevice);
    connect(m_deleteAllHardwareAction, &QAction::triggered, this, &Management::DelAllDev);
    connect(m_deleteDeviceAction, &QAction::triggered, this, &Management::DelDevice);
    connect(m_addUserAction, &QAction::triggered, this, &Management::AddUser);
    connect(m_deleteUserAction, &QAction::triggered, this, &Management::DelUser);
    connect(m_changeUserAction, &QAction::triggered, this, &Management::ChaUser);
}

// A null parent makes a top-level node. The id stored here decides which page a node shows, what
// is saved on leaving it and which commands its menu offers, so a new kind of node needs a case in
// each of those switches.
QTreeWidgetItem *Management::addNode(
    QTreeWidgetItem *parent, int id, const QString &text, const QString &icon)
{
    // Item text is plain text: names from the database are never read as markup.
    auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
    node->setText(0, text);
    node->setIcon(0, treeIcon(icon));
    node->setData(0, NodeIdRole, id);
    return node;
}

void Management::buildTree()
{
    // These fixed nodes live as long as the tree. A rebuild replaces just the children of the
    // hardware, storage and users nodes, which keeps the stored node pointers valid.
    QTreeWidgetItem *server = addNode(nullptr, ServerNode, tr("Brannock"), QStringLiteral("1.png"));
    m_gettingStartedNode
        = addNode(server, GettingStartedNode, tr("Getting Started"), QStringLiteral("2.png"));
    QTreeWidgetItem *advanced
        = addNode(server, AdvancedNode, tr("Advanced Configuration"), QStringLiteral("3.png"));
    m_hardwareNode
        = addNode(advanced, HardwareNode, tr("Hardware Devices"), QStringLiteral("4.png"));
    m_storageNode
        = addNode(advanced, StorageNode, tr("Storage Information"), QStringLiteral("5.png"));
    addNode(advanced, ServerAccessNode, tr("Server Access"), QStringLiteral("24.png"));
    m_usersNode = addNode(advanced, UsersNode, tr("Users"), QStringLiteral("26.png"));
    addNode(advanced, ServicesNode, tr("Services"), QStringLiteral("28.png"));
    server->setExpanded(true);

    fillChildNodes();
}

template<typename Page>
Page *Management::addPage(std::unique_ptr<Page> page)
{
    // Taken before release() empties the unique_ptr. The result keeps the concrete page type, so
    // the callers can store it without a cast.
    Page *raw = page.get();
    m_stack->addWidget(page.release()); // the stack owns its pages from here on
    return raw;
}

void Management::buildPages(const CPageFactory &pages)
{
    m_serverIntro = addPage(introPage(
        tr("<p><span style=\"font-size: 18px; font-weight:bold; "
           "color:#000;\"><br>Brannock\t\t\t\t\t "
           "</span><br><br>Use the wizards for guided configuration of key features. or advanced "
           "configuration\t\t\t\t\t for access to all configuration details.<br>\t\t\t\t\t You "
           "find both options in the navigation pane.</p>"),
        QStringLiteral("QLabel{background-color: #FDFDFD;}")));
    m_advancedIntro = addPage(introPage(
        tr("<p><span style=\"font-size: 18px; font-weight:bold; color:#000;\"><br>Advanced "
           "Configuration\t\t\t </span><br><br>When you select an item under Advanced "
           "Configuration in the navigation pane.\t\t\t this area shows a summary of the item's "
           "settings.<br>\t\t\t To edit settings. double-click or right-click the required item "
           "in the navigation pane.\t\t\t Alternatively. double-click settings in the summary "
           "itself.</p>"),
        QString()));
    // The order of these calls sets the index in the stack, but ShowItem() selects by pointer, so
    // pages can be added or moved freely.
    m_configWizard = addPage(pages.createConfigWizard());
    m_userInfo = addPage(pages.createUserInfo());
    m_services = addPage(pages.createServices());
    m_storageInfo = addPage(pages.createCameraStorageInfo());
    m_deviceInfo = addPage(pages.createDeviceInfo());
    m_cameraSet = addPage(pages.createCameraSet());
    m_serverInfo = addPage(pages.createServerInfo());
    m_logs = addPage(pages.createLogs());

    // These signals may arrive while the page is saving during a switch; upDeviceTree() then notes
    // the request and returns.
    connect(m_configWizard, &CConfigWizard::dataChange, this, &Management::upDeviceTree);
    connect(m_deviceInfo, &CDeviceInfo::dataChange, this, &Management::upDeviceTree);
    connect(m_cameraSet, &CCameraSet::dataChange, this, &Management::upDeviceTree);
}

void Management::connectCommands()
{
    // Menu actions and tool buttons for the same command share a slot. Exit goes through close(),
    // so closeEvent() gets to save the current page, while the log-out slot has to do that itself.
    const CMenuAndToolBar *bar = m_menuAndToolBar;
    connect(bar->importAction, &QAction::triggered, this, &Management::ImportCFG);
    connect(bar->exportAction, &QAction::triggered, this, &Management::ExportCFG);
    connect(bar->logOutAction, &QAction::triggered, this, &Management::logout);
    connect(bar->exitAction, &QAction::triggered, this, &Management::close);
    connect(bar->restartServiceAction, &QAction::triggered, this, &Management::RestartService);
    connect(bar->addHardwareAction, &QAction::triggered, this, &Management::NewDevice);
    connect(bar->configureStorageAction, &QAction::triggered, this, &Management::SetCamera);
    connect(bar->manageUsersAction, &QAction::triggered, this, &Management::AddUser);
    connect(bar->resetLayoutAction, &QAction::triggered, this, &Management::resetLayout);
    connect(bar->settingAction, &QAction::triggered, this, &Management::setLanguage);
    connect(bar->helpAction, &QAction::triggered, this, &Management::Help);
    connect(bar->aboutAction, &QAction::triggered, this, &Management::About);

    connect(bar->collapseButton, &QToolButton::clicked, this, &Management::CollapseNodes);
    connect(bar->importButton, &QToolButton::clicked, this, &Management::ImportCFG);
    connect(bar->exportButton, &QToolButton::clicked, this, &Management::ExportCFG);
    connect(bar->logOutButton, &QToolButton::clicked, this, &Management::logout);
    connect(bar->helpButton, &QToolButton::clicked, this, &Management::Help);
}

// ---- tree contents ----

void Management::fillChildNodes()
{
    // Appends without looking at what is there, so the three sections must be empty; otherwise
    // each entry would appear twice.
    fillDevices();
    fillUsers();
}

void Management::fillDevices()
{
    DT_DEVICE_PARAM filter {};
    DtText::set(filter.ownerGuid, QStringLiteral(DT_OWNER_SERVER_GUID));
    const auto devices = DataAccess::devices(DT_REQ_DEVICE_GET_ALL, &filter, 1);
    // Every channel in one read, each device's found by the key its own read would select by
    // (the filter's bytes up to the first NUL; an empty key selects none), in the same order.
    const DT_CHANNEL_PARAM allChannels {};
    const auto channels = DataAccess::channels(DT_REQ_DEVICE_GET_ALL, &allChannels, 0);
    // The map holds pointers into `channels`, which therefore has to stay alive and unchanged
    // until the loop below is done. Up to 16 channels per device fit without a separate
    // allocation.
    QHash<QByteArray, QVarLengthArray<const DT_CHANNEL_PARAM *, 16>> byDevice;
    byDevice.reserve(channels.count());
    for (const DT_CHANNEL_PARAM &channel : channels)
        byDevice[DtText::bytes(channel.deviceKey)].append(&channel);
    for (const DT_DEVICE_PARAM &device : devices) {
        const QString deviceKey = DtText::get(device.guid);
        QTreeWidgetItem *deviceNode = addNode(
            m_hardwareNode, DeviceNode, DtText::get(device.name), QStringLiteral("4.png"));
        deviceNode->setData(0, KeyRole, deviceKey);

        DT_CHANNEL_PARAM channelFilter {};
        DtText::setBytes(channelFilter.deviceKey, DtText::bytes(device.guid));
        const auto found = byDevice.constFind(DtText::bytes(channelFilter.deviceKey));
        // The device keeps its node even without channels. The empty-key test stops channels that
        // have no device key from being listed under a device that has none either.
        if (found == byDevice.cend() || found.key().isEmpty())
            continue;
        for (const DT_CHANNEL_PARAM *record : *found) {
            const DT_CHANNEL_PARAM &channel = *record;
            const QString name = DtText::get(channel.name);
            const QString channelKey = DtText::get(channel.key);
            // Under its device, and once more flat under "Storage Information".
            QTreeWidgetItem *underDevice
                = addNode(deviceNode, DeviceChannelNode, name, channelIcon(channel));
            QTreeWidgetItem *underStorage
                = addNode(m_storageNode, StorageChannelNode, name, channelIcon(channel));
            // Both nodes carry the same pair of keys: the device in KeyRole, the channel in
            // ValueRole. A device with 4 channels thus adds 4 nodes below itself and 4 below the
            // storage node.
            for (QTreeWidgetItem *node : { underDevice, underStorage }) {
                node->setData(0, KeyRole, deviceKey);
                node->setData(0, ValueRole, channelKey);
            }
        }
    }
}

void Management::fillUsers()
{
    for (const DT_USER_INFO &user : visibleUsers()) {
        QTreeWidgetItem *node = addNode(m_usersNode, UserNode, DtText::get(user.name), QString());
        // User nodes get their icon from the account type, which is why addNode() was given an
        // empty icon name.
        node->setIcon(0, userIcon(user.userType));
        node->setData(0, KeyRole, DtText::get(user.guid));
        // The delete rule reads the type back from here, both for the context menu and in
        // DelUser(), without another database read.
        node->setData(0, ValueRole, static_cast<int>(user.userType));
    }
}

// Empties a section but keeps the section node. The current node must not be among the children,
// so upDeviceTree() moves the selection away first.
void Management::clearChildNodes(QTreeWidgetItem *section)
{
    // Deleting a node deletes its own children (a device's channel nodes) first.
    qDeleteAll(section->takeChildren());
}

void Management::upDeviceTree()
{
    // A rebuild asked for while a page switch or another rebuild runs (a page that reports a
    // change while it saves, a dialog that reports one from its own event loop) would delete the
    // nodes that switch still works on; it runs once that switch is over.
    if (m_switchDepth > 0 || m_rebuilding) {
        m_rebuildPending = true;
        return;
    }
    // Resets the flag when the function is left, by whichever way.
    const QScopedValueRollback<bool> rebuilding(m_rebuilding, true);
    // Leaving the page can save it, and that save can ask for a rebuild. ShowItem() is running
    // then, so the request just sets m_rebuildPending and the loop goes round again to pick up the
    // saved data. In the second pass the node is already current, so no page is left again.
    do {
        m_rebuildPending = false;
        m_tree->setCurrentItem(m_gettingStartedNode); // leaves the current page, which saves
        clearChildNodes(m_hardwareNode);
        clearChildNodes(m_storageNode);
        clearChildNodes(m_usersNode);
        fillChildNodes();
    } while (m_rebuildPending);
}

// ---- page switch ----

void Management::ShowItem(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    if (m_switchDepth > 0) {
        // A node made current while a page is being left (the tree takes no clicks then, but a
        // right-click makes its node current): the switch under way decides which page and
        // status text show, so the tree goes back to that switch's node.
        const QSignalBlocker quiet(m_tree);
        m_tree->setCurrentItem(previous);
        return;
    }
    // Raised before anything is saved, because a save may open a message box whose event loop
    // delivers clicks and rebuild requests. While it is above 0, both `previous` and `current`
    // stay alive.
    ++m_switchDepth;
    m_statusBar->clearMessage();
    // There is no previous node at the first selection, so there is nothing to save then. The
    // editor has to be finished before leaveNode(), or its last edit would miss the save.
    if (previous) {
        commitFocusedEditor();
        leaveNode(previous);
    }
    if (current) {
        // An id without a page gives null, and the stack keeps showing what it showed.
        if (QWidget *page = pageOf(current->data(0, NodeIdRole).toInt()))
            m_stack->setCurrentWidget(page);
        enterNode(current);
    }
    // Has to drop before rebuildIfAsked(), which does nothing while the depth is above 0.
    --m_switchDepth;
    rebuildIfAsked();
}

void Management::rebuildIfAsked()
{
    // A running upDeviceTree() checks m_rebuildPending in its own loop, so nothing is queued for
    // it here.
    if (m_switchDepth == 0 && m_rebuildPending && !m_rebuilding) {
        // Not from inside the tree's own change notification, which still holds the nodes.
        QMetaObject::invokeMethod(this, &Management::upDeviceTree, Qt::QueuedConnection);
    }
}

// Saves the current page without changing the node, for closing, logging out, restarting and
// importing. It raises the depth just as ShowItem() does, so a change reported by the save leads
// to a queued rebuild afterwards rather than one in the middle.
void Management::leaveCurrentPage()
{
    const QTreeWidgetItem *node = m_tree->currentItem();
    // During a switch the page is being left already.
    if (!node || m_switchDepth > 0)
        return;
    ++m_switchDepth;
    commitFocusedEditor();
    leaveNode(node);
    --m_switchDepth;
    rebuildIfAsked();
}

bool Management::eventFilter(QObject *watched, QEvent *event)
{
    // While a page is being left (its save asks, or waits for the recording server to restart)
    // a click would select a node whose page and status text the switch under way does not show.
    if (watched == m_tree->viewport() && m_switchDepth > 0) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            // Returning true swallows the event before the tree sees it. Other events, such as
            // painting, pass through, so the tree keeps redrawing during a long save.
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Management::closeEvent(QCloseEvent *event)
{
    // Runs before the base class handles the event, while the page and its editor are still
    // visible.
    leaveCurrentPage();
    QWidget::closeEvent(event);
}

void Management::commitFocusedEditor()
{
    // The tree takes no focus, so a click on it leaves the focus in the page's editor and its
    // edit would only finish when the page hides, after the page has saved. Taking the focus away
    // here finishes it first: a line edit emits editingFinished, an item delegate commits its
    // editor, and the page marks itself changed before it is asked to save.
    QWidget *focus = QApplication::focusWidget();
    // Focus outside the page stack is left alone, since no page edit depends on it.
    if (focus && m_stack->isAncestorOf(focus))
        focus->clearFocus();
}

void Management::leaveNode(const QTreeWidgetItem *node)
{
    // Only the id is read: a page's save may rebuild the tree and take the node with it.
    switch (node->data(0, NodeIdRole).toInt()) {
    case DeviceChannelNode:
        m_cameraSet->saveInfo();
        m_cameraSet->stopPreview();
        break;
    // The flag tells the section node from a single entry: true for the node that enterNode()
    // loads with an empty name, false for one loaded by its own text. The two switches have to
    // stay in step.
    case StorageNode:
        m_storageInfo->saveInfo(true);
        break;
    case StorageChannelNode:
        m_storageInfo->saveInfo(false);
        break;
    case UsersNode:
        m_userInfo->saveInfo(true);
        break;
    case UserNode:
        m_userInfo->saveInfo(false);
        break;
    case ServerAccessNode:
        m_serverInfo->saveInfo();
        break;
    default:
        break;
    }
}

void Management::enterNode(const QTreeWidgetItem *node)
{
    // Section nodes ask their page for an empty name, entry nodes for their own text. The text is
    // copied first, so it does not depend on the node during the page's calls.
    const QString text = node->text(0);
    switch (node->data(0, NodeIdRole).toInt()) {
    case HardwareNode:
        m_deviceInfo->showInfo(QString());
        // The count stays visible because ShowItem() clears the status bar before it enters a
        // node, not after.
        showDeviceCount();
        break;
    case DeviceNode:
        m_deviceInfo->showInfo(text);
        break;
    case DeviceChannelNode:
        m_cameraSet->showInfo(text);
        break;
    case StorageNode:
        m_storageInfo->showInfo(QString());
        m_deviceInfo->showInfo(QString());
        showStorageCount();
        break;
    case StorageChannelNode:
        m_storageInfo->showInfo(text);
        break;
    case UsersNode:
        m_userInfo->showInfo(QString());
        break;
    case UserNode:
        m_userInfo->showInfo(text);
        break;
    case ServerAccessNode:
        m_serverInfo->showInfo();
        break;
    default:
        break;
    }
}

// A section and its entries can share one page, as the hardware node and its devices do;
// enterNode() then decides what the page loads. Null means that the stack is not switched.
QWidget *Management::pageOf(int id) const
{
    switch (id) {
    case ServerNode:
        return m_serverIntro;
    case GettingStartedNode:
        return m_configWizard;
    case AdvancedNode:
        return m_advancedIntro;
    case HardwareNode:
    case DeviceNode:
        return m_deviceInfo;
    case DeviceChannelNode:
        return m_cameraSet;
    case StorageNode:
    case StorageChannelNode:
        return m_storageInfo;
    case UsersNode:
    case UserNode:
        return m_userInfo;
    case ServicesNode:
        return m_services;
    case ServerAccessNode:
        return m_serverInfo;
    case LogsNode:
        return m_logs;
    default:
        return nullptr;
    }
}

void Management::showDeviceCount()
{
    const DT_CHANNEL_PARAM anyChannel {};
    const DT_DEVICE_PARAM anyDevice {};
    const int channels = DataAccess::channels(DT_REQ_DEVICE_GET_ALL, &anyChannel, 0).count();
    const int devices = DataAccess::devices(DT_REQ_DEVICE_GET_ALL, &anyDevice, 0).count();
    // The arguments fill the markers in ascending order, so 3 devices and 12 channels give "There
    // are 3 device 12 channel".
    m_statusBar->showMessage(tr("There are %1 device %2 channel").arg(devices).arg(channels));
}

void Management::showStorageCount()
{
    const auto records = DataAccess::storage(DT_REQ_STORAGE_GET_ALL, nullptr, 0);
    int recording = 0;
    // Counts the records that are set to record at some time: of 8 records with 3 in the "never"
    // mode, 5 are reported.
    for (const DT_STORAGE_INFO &record : records) {
        if (record.recordMode != DT_RECORD_MODE_NEVER)
            ++recording;
    }
    m_statusBar->showMessage(
        tr("There are %1 channels has been configured to store information").arg(recording));
}

// ---- commands ----

void Management::RestartService()
{
    CRecordingServer::restart();
}

void Management::SetCamera()
{
    CSetCamera wizard(this);
    // The wizard can report a change while it is still open. No page switch is running then, so
    // the tree is rebuilt at once behind it.
    connect(&wizard, &CSetCamera::dataChange, this, &Management::upDeviceTree);
    wizard.exec();
}

// Turns the configured help setting into an address that may be opened, or an empty QUrl when the
// setting is refused. It neither opens anything nor reads settings itself; Help() supplies both
// values.
QUrl Management::helpUrl(const QString &setting, const QString &language)
{
    const QString value = setting.trimmed();
    // A blank setting means the installed help. With language "de" the choice is index_de.htm if
    // that file exists, otherwise index.htm, which is returned without checking that it is there.
    if (value.isEmpty()) {
        const QString translated
            = Tarvex::programFile(QStringLiteral("/help/index_%1.htm").arg(language));
        if (!language.isEmpty() && QFileInfo(translated).isFile())
            return QUrl::fromLocalFile(translated);
        return QUrl::fromLocalFile(Tarvex::programFile(QStringLiteral("/help/index.htm")));
    }
    const QUrl url(value, QUrl::StrictMode);
    if (!url.isValid())
        return QUrl();
    const QString scheme = url.scheme().toLower();
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty())
        return url;
    // A local page only: a file: URL naming a program would start it.
    const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
    if (!path.isEmpty() && url.host().isEmpty()
        && (path.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive)
            || path.endsWith(QLatin1String(".html"), Qt::CaseInsensitive)))
        return QUrl::fromLocalFile(path);
    return QUrl();
}

void Management::Help()
{
    const QSettings settings(
        Tarvex::programFile(QStringLiteral("/TarvexConfig.ini")), QSettings::IniFormat);
    const QString setting = settings.value(QStringLiteral("Help/URL")).toString();
    // The language start-up reads, from the working folder's settings.
    const QSettings startSettings(QStringLiteral("TarvexConfig.ini"), QSettings::IniFormat);
    const QUrl url
        = helpUrl(setting, startSettings.value(QStringLiteral("Language/Language")).toString());
    // A refused setting is only logged; the user gets a message just when a page was accepted but
    // could not be opened.
    if (url.isEmpty()) {
        qWarning() << "Help/URL is neither an http(s) address nor a local .htm/.html page; ignored:"
                   << setting;
        return;
    }
    if (!QDesktopServices::openUrl(url)) {
        const QString page = url.toDisplayString(QUrl::PreferLocalFile);
        qWarning() << "No web browser could open the help page" << page;
        CMessageBox::warning(this, tr("No web browser could open the help page %1.").arg(page));
    }
}

void Management::About()
{
    CAbout about;
    about.exec();
}

void Management::CollapseNodes()
{
    // Follows the flag, not the real state of the tree: nodes opened or closed by hand do not
    // change it, so a click strictly alternates between the two actions.
    if (m_expanded)
        m_tree->collapseAll();
    else
        m_tree->expandAll();
    m_expanded = !m_expanded;
}

void Management::logout()
{
    // exit() ends the event loop without sending the window a close event, so closeEvent() would
    // not save this page.
    leaveCurrentPage();
    requestRestart();
}

void Management::requestRestart()
{
    // The code becomes the return value of the application's exec(), where the caller can tell a
    // restart from a normal end. The call itself returns, and the code after it still runs.
    QCoreApplication::exit(Tarvex::RestartExitCode);
}

void Management::resetLayout()
{
    showMaximized();
}

void Management::setLanguage()
{
    CInfoSet dialog;
    // Saves the page that is still showing when the dialog announces a restart, for the same
    // reason as in logout().
    connect(&dialog, &CInfoSet::aboutToRestart, this, &Management::leaveCurrentPage);
    dialog.exec();
}

void Management::NewDevice()
{
    CAddHardware wizard(this);
    connect(&wizard, &CAddHardware::dataChange, this, &Management::upDeviceTree);
    wizard.exec();
}

void Management::DelAllDev()
{
    if (!CMessageBox::question(this, tr("Delete All Hardware?")))
        return;
    DT_DEVICE_PARAM filter {};
    DtText::set(filter.ownerGuid, QStringLiteral(DT_OWNER_SERVER_GUID));
    // The count of 0 goes with the "get all" request; DelDevice() passes 1 for its single filter
    // record.
    const int result = deleteDevicesFound(DT_REQ_DEVICE_GET_ALL, filter, 0);
    // Comes before the result is reported and whatever that result is, so the tree shows what the
    // database holds now.
    upDeviceTree();
    m_deviceInfo->showInfo(QString());
    reportDeleteResult(result);
}

void Management::DelDevice()
{
    const QTreeWidgetItem *node = m_tree->currentItem();
    // The command works on the current node, which can be of another kind, so the id is checked
    // before the key is used.
    if (!node || node->data(0, NodeIdRole).toInt() != DeviceNode)
        return;
    // Copied out of the node before the question opens, because its event loop could let a rebuild
    // delete the node.
    const QString deviceKey = node->data(0, KeyRole).toString();
    if (!CMessageBox::question(this, tr("Delete Hardware Device?")))
        return;
    DT_DEVICE_PARAM filter {};
    DtText::set(filter.guid, deviceKey);
    DtText::set(filter.ownerGuid, QStringLiteral(DT_OWNER_SERVER_GUID));
    const int result = deleteDevicesFound(DT_REQ_DEVICE_GET, filter, 1);
    upDeviceTree();
    reportDeleteResult(result);
}

// Reads the devices that match the filter and deletes them in one call. The filter and count are
// passed to the read unchanged, so they must suit the request.
int Management::deleteDevicesFound(int request, const DT_DEVICE_PARAM &filter, int count)
{
    const auto found = DataAccess::devices(request, &filter, count);
    // Nothing to delete counts as success, and reportDeleteResult() then stays silent.
    if (found.isEmpty())
        return DT_OP_OK;
    // The result of the read is const, while this copy provides the writable, contiguous array
    // whose address is passed on.
    std::vector<DT_DEVICE_PARAM> devices(found.begin(), found.end());
    CDeviceOperation operation;
    return operation.deleteDevices(devices.data(), int(devices.size()), nullptr, 0);
}

void Management::reportDeleteResult(int result)
{
    // The message comes first and the restart follows once it is closed. DT_OP_OK matches neither
    // branch and shows nothing.
    if (result == DT_OP_DATABASE_FAILED) {
        CMessageBox::information(this, tr("Data Delete failed, restart the server!"));
        RestartService();
    } else if (result == DT_OP_SERVER_FAILED) {
        CMessageBox::information(this, tr("Server error, restart the server!"));
        RestartService();
    }
}

bool Management::mayDeleteUser(int loggedInType, int nodeUserType)
{
    // The leading :: selects the free function; without it the member would call itself without
    // end.
    return ::mayDeleteUser(loggedInType, nodeUserType);
}

void Management::AddUser()
{
    CAddUser wizard(this);
    connect(&wizard, &CAddUser::dataChange, this, &Management::upDeviceTree);
    wizard.exec();
}

void Management::DelUser()
{
    const QTreeWidgetItem *node = m_tree->currentItem();
    // The menu offers this only where the rule allows it; the command holds to the same rule
    // however it is reached.
    if (!node || node->data(0, NodeIdRole).toInt() != UserNode
        || !mayDeleteUser(currentUserType, node->data(0, ValueRole).toInt()))
        return;
    if (!CMessageBox::question(this, tr("Delete this user?")))
        return;
    CDeviceOperation operation;
    if (operation.deleteUser(node->data(0, KeyRole).toString()) < 0)
        CMessageBox::information(this, tr("Remove user failed!"));
    // Runs after a failure as well, so the tree again matches the stored accounts.
    upDeviceTree();
}

void Management::ChaUser()
{
    const QTreeWidgetItem *node = m_tree->currentItem();
    if (!node || node->data(0, NodeIdRole).toInt() != UserNode)
        return;
    // Gets the key rather than a record, so the dialog reads the account afresh. Its dataChange()
    // arrives before it closes, and the rebuild deletes `node`, which must therefore not be used
    // after exec().
    CUserSet dialog(node->data(0, KeyRole).toString(), this);
    connect(&dialog, &CUserSet::dataChange, this, &Management::upDeviceTree);
    dialog.exec();
}

void Management::ImportCFG()
{
    // The import replaces the database: what the page holds is saved (or discarded) before, not
    // written into the imported configuration after it.
    leaveCurrentPage();
    CWait wait(this);
    wait.setText(tr("Import Configuration..."));
    // exec() is entered only when the task has started; otherwise the wait dialog is closed at
    // once, as there would be nothing to wait for.
    const bool started = wait.run(CSQLOperating::Import);
    if (started)
        wait.exec();
    else
        wait.close();
    // After an import the tree and pages still hold data of the replaced database, so the
    // application restarts instead of refreshing them one by one. The return keeps the old page
    // from being loaded again.
    if (started && wait.succeeded()) {
        requestRestart();
        return;
    }
    // No import (cancelled, or failed with the database as it was): the page left is shown
    // again as stored.
    if (const QTreeWidgetItem *node = m_tree->currentItem())
        enterNode(node);
}

void Management::ExportCFG()
{
    // Unlike the import, this leaves the current page as it is and asks for no restart, since the
    // database is not replaced.
    CWait wait(this);
    wait.setText(tr("Export Configuration..."));
    if (wait.run(CSQLOperating::Export))
        wait.exec();
    else
        wait.close();
}

void Management::contextMenuEvent(QContextMenuEvent *event)
{
    // One menu object serves all nodes, so the entries of the previous click have to go first.
    m_contextMenu->clear();
    const QPoint global = event->globalPos();
    // The event can come from anywhere in the window, so the tree's area is worked out in screen
    // coordinates. itemAt() wants viewport coordinates and gives null for the empty space below
    // the last node.
    const QRect treeArea(m_tree->mapToGlobal(QPoint(0, 0)),
        m_tree->mapToGlobal(QPoint(m_tree->width(), m_tree->height())));
    QTreeWidgetItem *node = nullptr;
    if (treeArea.contains(global))
        node = m_tree->itemAt(m_tree->viewport()->mapFromGlobal(global));
    if (!node) {
        QWidget::contextMenuEvent(event);
        return;
    }
    // The commands act on the current node: make it the node under the pointer.
    if (m_tree->currentItem() != node)
        m_tree->setCurrentItem(node);
    // While a page is being left the tree stays where it is: no menu for a node the commands
    // would not act on.
    if (m_tree->currentItem() != node) {
        QWidget::contextMenuEvent(event);
        return;
    }
    switch (node->data(0, NodeIdRole).toInt()) {
    case HardwareNode:
        m_contextMenu->addAction(m_addHardwareAction);
        m_contextMenu->addSeparator();
        m_contextMenu->addAction(m_deleteAllHardwareAction);
        break;
    case DeviceNode:
        m_contextMenu->addAction(m_deleteDeviceAction);
        break;
    case UsersNode:
        m_contextMenu->addAction(m_addUserAction);
        break;
    case UserNode:
        // A user who may delete the account gets both commands. Otherwise a super or admin user
        // still gets "Change User", and others get no menu on this node.
        if (mayDeleteUser(currentUserType, node->data(0, ValueRole).toInt())) {
            m_contextMenu->addAction(m_deleteUserAction);
            m_contextMenu->addSeparator();
            m_contextMenu->addAction(m_changeUserAction);
        } else if (currentUserType == DT_USER_SUPER || currentUserType == DT_USER_ADMIN) {
            m_contextMenu->addAction(m_changeUserAction);
        }
        break;
    default:
        break;
    }
    // Nodes without commands, such as "Services", end up here; the base class ignores the event,
    // which lets it travel on to a parent.
    if (m_contextMenu->isEmpty()) {
        QWidget::contextMenuEvent(event);
        return;
    }
    // Where the click was: a save question of the page left may have run in between.
    m_contextMenu->exec(global);
    // Marks the event as handled, so it is not offered to a parent widget after the menu has
    // closed.
    event->accept();
}

#include "moc_management.cpp"
