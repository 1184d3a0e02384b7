/*
 * Builds the left bar's two pages and turns clicks, double-clicks and the context menu into
 * notifications. create() makes the widgets with no data in them; init later gives the view list
 * and the search list models filled from CClient and hands the tree the shared camera model.
 * Choices leave through send(), as pointers to nodes or to node vectors. Search text filters the
 * view list in place, but on the camera page it swaps the tree for a flat list. Before init and
 * after unInit the own model pointers are null, so the slots that use them test first.
 */
#include "zentaro.h"

#include "listitemdelegate.h"
#include "treeitemdelegate.h"

#include <cclient.h>
#include <pvaccess.h>
#include <toolbox.h>
#include <videolistmodel.h>
#include <videomodel.h>
#include <viewgrouplistmodel.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QListView>
#include <QMenu>
#include <QPersistentModelIndex>
#include <QSettings>
#include <QTreeView>

namespace {

constexpr int ModeFlaggedViews = 2;

QString paramsFile()
{
    // Relative to the program file, so the working directory at start does not matter.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("params.ini"));
}

QString lastViewKey()
{
    return QStringLiteral("userData/lastViewNodeGUID");
}

CTreeNodeInfo *nodeOf(const QModelIndex &index)
{
    // The cast holds for models that keep a CTreeNodeInfo in internalPointer; an index from
    // another kind of model must not come here.
    return index.isValid() ? static_cast<CTreeNodeInfo *>(index.internalPointer()) : nullptr;
}

// The look and behaviour the camera tree and both lists share.
void setUpItemView(QAbstractItemView *view)
{
    view->setFocusPolicy(Qt::NoFocus);
    view->setFrameShape(QFrame::NoFrame);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// Qt leaves a view's earlier selection model to its owner; every init sets new models, so the old
// one goes here instead of piling up under the view until it is destroyed.
void setModelOf(QAbstractItemView *view, QAbstractItemModel *model)
{
    // Read before setModel(), which gives the view a new selection model.
    QItemSelectionModel *old = view->selectionModel();
    view->setModel(model);
    // Setting the model the view already has, as a second init may do with the shared camera
    // model, keeps the selection model; without the comparison the one in use would be deleted.
    if (old && old != view->selectionModel())
        old->deleteLater();
}

} // namespace

Zentaro::Zentaro(QWidget *parent)
    : QWidget(parent)
{
    create();
}

Zentaro::~Zentaro() = default;

void Zentaro::create()
{
    m_toolBox = new ToolBox(this);
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_toolBox);

    m_viewList = new QListView;
    m_viewList->setObjectName(QStringLiteral("viewList"));
    setUpItemView(m_viewList);
    m_viewList->setItemDelegate(new ListItemDelegate(this));
    ToolBoxItem *views = m_toolBox->addItem(tr("Views"), m_viewList, SearchButtonRole);
    connect(views, &ToolBoxItem::searchTextChanged, this, &Zentaro::onViewListSearchTextChanged);
    connect(m_viewList, &QListView::clicked, this, &Zentaro::onViewListClicked);

    m_cameraTree = new QTreeView;
    m_cameraTree->setObjectName(QStringLiteral("cameraTree"));
    m_cameraTree->setHeaderHidden(true);
    m_cameraTree->setDragEnabled(true);
    m_cameraTree->setDragDropMode(QAbstractItemView::DragOnly);
    setUpItemView(m_cameraTree);
    m_cameraTree->setContextMenuPolicy(Qt::CustomContextMenu);
    // The parent is more than an owner here: the delegate takes the row width and its colours from
    // it.
    m_cameraTree->setItemDelegate(new TreeItemDelegate(this));

    m_searchList = new QListView;
    m_searchList->setObjectName(QStringLiteral("cameraSearchList"));
    m_searchList->hide();
    m_searchList->setDragEnabled(true);
    m_searchList->setDragDropMode(QAbstractItemView::DragOnly);
    setUpItemView(m_searchList);
    m_searchList->setContextMenuPolicy(Qt::CustomContextMenu);
    m_searchList->setItemDelegate(new ListItemDelegate(this));

    // The casts give the braced list one element type; tree and list pointers mixed would not
    // compile.
    for (QAbstractItemView *view : { static_cast<QAbstractItemView *>(m_cameraTree),
             static_cast<QAbstractItemView *>(m_searchList) }) {
        connect(
            view, &QAbstractItemView::doubleClicked, this, &Zentaro::onVideoListViewDoubleClicked);
        connect(view, &QWidget::customContextMenuRequested, this,
            &Zentaro::onVideoListViewCustomContextMenuRequested);
    }

    auto *cameraPanel = new QWidget;
    auto *grid = new QGridLayout(cameraPanel);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_cameraTree, 0, 0);
    // Same cell as the tree, so whichever of the two is visible fills the page.
    grid->addWidget(m_searchList, 0, 0);
    ToolBoxItem *cameras = m_toolBox->addItem(tr("Cameras"), cameraPanel, SearchButtonRole);
    connect(
        cameras, &ToolBoxItem::searchTextChanged, this, &Zentaro::onCameraListSearchTextChanged);

    m_contextMenu = new QMenu(this);
    m_autoFillAction = new QAction(tr("Auto Fill to View"), this);
    m_contextMenu->addAction(m_autoFillAction);
    connect(m_contextMenu, &QMenu::triggered, this, &Zentaro::onVideoListViewMenuTriggered);

    m_toolBox->selectItem(views);
}

void Zentaro::send(int code, void *data)
{
    PV::_NOTIFY_PARAM param { code, data };
    // The receiver gets the address of a local, so it must not keep it past the call.
    notify(&param);
}

void Zentaro::setMode(PV::ModeType mode)
{
    // Stored first, so mode() already answers with the new mode while the notification runs.
    IClientUiElement::setMode(mode);
    if (int(mode) != ModeFlaggedViews)
        return;
    QVector<CTreeNodeInfo *> flagged;
    if (m_viewGroupModel) {
        for (int row = 0; row < m_viewGroupModel->rowCount(); ++row) {
            CTreeNodeInfo *view = nodeOf(m_viewGroupModel->index(row, 0));
            if (view && view->GetViewInfo()->flag != 0)
                flagged.append(view);
        }
    }
    // Sent even when the vector is empty, for example before init.
    send(NotifyFlaggedViews, &flagged);
}

void Zentaro::init(PV::TabType tab, PV::StateType state, void *context)
{
    static_cast<void>(tab);
    static_cast<void>(state);
    static_cast<void>(context);
    const CClient *client = CClient::GetInstence();

    // The list switches to the new model before the old one goes.
    auto viewGroupModel = std::make_unique<ViewGroupListModel>();
    if (client)
        viewGroupModel->reSetViewGroupTreeNode(client->GetViewGroupTree(), false);
    setModelOf(m_viewList, viewGroupModel.get());
    m_viewGroupModel = std::move(viewGroupModel);
    // Once per page, however often init runs: every save must refill the list once.
    connect(pvViewGroupListModel(), &ViewGroupListModel::dataSaved, this,
        &Zentaro::onPvViewListModelDataSaved, Qt::UniqueConnection);

    setModelOf(m_cameraTree, pvVideoModel());
    // Opens the nodes the model holds now; rows that arrive later are not covered by this call.
    m_cameraTree->expandAll();

    auto cameraSearchModel = std::make_unique<VideoListModel>();
    if (client)
        cameraSearchModel->reSetDeviceTreeNode(client->GetDeviceTree());
    setModelOf(m_searchList, cameraSearchModel.get());
    m_cameraSearchModel = std::move(cameraSearchModel);
}

void Zentaro::unInit(void *context)
{
    static_cast<void>(context);
    // The views need no setModel here: Qt views fall back to an empty model when theirs is
    // destroyed. The tree keeps the shared model, which is not owned here.
    m_viewGroupModel.reset();
    m_cameraSearchModel.reset();
}

void Zentaro::setNotify(PV::_NOTIFY_PARAM *param)
{
    static_cast<void>(param);
}

void Zentaro::setEvent(__tagDtEventInfo *event, int a, int b)
{
    pvVideoModel()->setEvent(event, a, b);
}

void Zentaro::selectLastViewNode()
{
    const QSettings settings(paramsFile(), QSettings::IniFormat);
    const QString guid = settings.value(lastViewKey(), QString()).toString();
    if (!m_viewGroupModel)
        return;
    // Kept across the notifications, whose handler may change the list.
    const QPersistentModelIndex index = m_viewGroupModel->findByGUID(guid, QModelIndex());
    if (!index.isValid())
        return;
    // setCurrentIndex() does not emit clicked, so the slot is called by hand.
    onViewListClicked(index);
    if (index.isValid())
        m_viewList->setCurrentIndex(index);
}

void Zentaro::onViewListClicked(const QModelIndex &index)
{
    CTreeNodeInfo *view = nodeOf(index);
    if (!view)
        return;
    send(NotifyViewClicked, view);
    send(NotifyViewOpened, view);

    QSettings settings(paramsFile(), QSettings::IniFormat);
    settings.setValue(lastViewKey(), ViewGroupListModel::viewGuid(view));
    // Writes the file now, so that status() below tells whether this write worked.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        qWarning("Zentaro: cannot remember the last view in %s", qUtf8Printable(paramsFile()));
}

void Zentaro::onViewListSearchTextChanged(const QString &text)
{
    if (m_viewGroupModel)
        m_viewGroupModel->setFilter(text);
}

void Zentaro::onCameraListSearchTextChanged(const QString &text)
{
    // The filter stays as it was; it is out of sight until the next text replaces it.
    if (text.isEmpty()) {
        m_searchList->hide();
        m_cameraTree->show();
        return;
    }
    m_cameraTree->hide();
    m_searchList->show();
    if (m_cameraSearchModel)
        m_cameraSearchModel->setFilter(text);
}

void Zentaro::onPvViewListModelDataSaved()
{
    const CClient *client = CClient::GetInstence();
    // Refills the existing model, so the list keeps its model and selection model.
    if (client && m_viewGroupModel)
        m_viewGroupModel->reSetViewGroupTreeNode(client->GetViewGroupTree(), false);
}

void Zentaro::onVideoListViewDoubleClicked(const QModelIndex &index)
{
    if (index.isValid())
        send(NotifyCameraActivated, index.internalPointer());
}

void Zentaro::onVideoListViewCustomContextMenuRequested(const QPoint &pos)
{
    // Otherwise a menu opened on a non-device item would still offer the cameras of the one
    // before.
    m_autoFillNodes.clear();
    // The tree and the search list share one place; whichever is shown is asked.
    const bool treeShown = !m_cameraTree->isHidden();
    const QModelIndex current
        = treeShown ? m_cameraTree->currentIndex() : m_searchList->currentIndex();
    const CTreeNodeInfo *node = nodeOf(current);
    // Other node types leave the vector empty, which greys the action out below.
    if (node && node->GetTreeNodeType() == TREE_NODE_DEVICE) {
        if (treeShown)
            m_autoFillNodes = pvVideoModel()->nodeList(current);
        else if (m_cameraSearchModel)
            m_autoFillNodes = m_cameraSearchModel->nodeList(current);
    }
    m_autoFillAction->setEnabled(!m_autoFillNodes.isEmpty());
    // popup() returns at once, which is why the nodes wait in a member until an action is
    // triggered.
    m_contextMenu->popup(m_cameraTree->mapToGlobal(pos));
}

void Zentaro::onVideoListViewMenuTriggered(QAction *action)
{
    if (action == m_autoFillAction)
        send(NotifyAutoFill, &m_autoFillNodes);
}
