#pragma once
// The monitor client's left bar: a tool box with the user's views ("Views", a flat list of the
// views of every view group) and the cameras ("Cameras", the device tree, or a flat list of the
// cameras whose name contains the search text). The outside main frame places it, then calls
// init (again after a new login), selectLastViewNode, setMode and unInit.
//
// The user's choices go to the monitor logic as synchronous notifications (IClientUiElement::
// notify), each pointing at the left bar's own data, valid during the call only:
//   NotifyViewClicked, then NotifyViewOpened   a view was clicked; data: its CTreeNodeInfo
//   NotifyCameraActivated                       a camera-tree or search item was double-clicked;
//                                               data: its CTreeNodeInfo
//   NotifyAutoFill                              "Auto Fill to View" was chosen; data: a
//                                               QVector<CTreeNodeInfo *> of the device's cameras
//                                               collected when the menu opened (the nodes live
//                                               while the CClient does)
//   NotifyFlaggedViews                          setMode(2); data: a QVector<CTreeNodeInfo *> of
//                                               the listed views whose flag is nonzero
//
// The last clicked view's key is kept in "params.ini" in the program folder, key
// "userData/lastViewNodeGUID"; a write that fails is logged as a warning and changes nothing
// else. The camera tree shows the monitor logic's shared camera model; the two lists have models
// of their own, filled from CClient when it exists and refilled when the shared view-group model
// reports a save (dataSaved()). The own models hold CClient's nodes: after a new CClient
// (another login) the main frame calls init again before the event loop runs. GUI thread only.

#include "zentaroglobal.h"

#include <iclientuielement.h>

#include <QVector>
#include <QWidget>

#include <memory>

class CTreeNodeInfo;
class QAction;
class QListView;
class QMenu;
class QModelIndex;
class QTreeView;
class ToolBox;
class VideoListModel;
class ViewGroupListModel;

class ZENTARO_EXPORT Zentaro : public QWidget, public IClientUiElement
{
    Q_OBJECT

public:
    enum NotifyCode {
        NotifyViewClicked = 8,
        NotifyCameraActivated = 10,
        NotifyAutoFill = 11,
        NotifyFlaggedViews = 12,
        NotifyViewOpened = 30,
    };

    explicit Zentaro(QWidget *parent = nullptr);
    ~Zentaro() override;

    // Mode 2 reports the flagged views (NotifyFlaggedViews); every mode is kept (mode()).
    void setMode(PV::ModeType mode) override;
    // Creates the own list models (replacing those of an earlier init), fills them from CClient
    // when one exists, and shows the shared camera model expanded. The arguments are not read.
    void init(PV::TabType tab, PV::StateType state, void *context) override;
    // Deletes the own list models; the lists then show nothing and their slots do nothing.
    void unInit(void *context) override;
    // Not used by the left bar.
    void setNotify(PV::_NOTIFY_PARAM *param) override;
    // Handed on unchanged to the shared camera model.
    void setEvent(__tagDtEventInfo *event, int a, int b) override;

    // Clicks the view remembered in params.ini again (notifications and all) and makes it the
    // current one; nothing when it is no longer listed.
    void selectLastViewNode();

protected slots:
    void onViewListClicked(const QModelIndex &index);
    void onViewListSearchTextChanged(const QString &text);
    void onCameraListSearchTextChanged(const QString &text);
    void onPvViewListModelDataSaved();
    void onVideoListViewDoubleClicked(const QModelIndex &index);
    void onVideoListViewCustomContextMenuRequested(const QPoint &pos);
    void onVideoListViewMenuTriggered(QAction *action);

private:
    void create();
    void send(int code, void *data);

    ToolBox *m_toolBox = nullptr;
    QTreeView *m_cameraTree = nullptr;
    QListView *m_viewList = nullptr;
    std::unique_ptr<ViewGroupListModel> m_viewGroupModel;
    QListView *m_searchList = nullptr;
    std::unique_ptr<VideoListModel> m_cameraSearchModel;
    QMenu *m_contextMenu = nullptr;
    QAction *m_autoFillAction = nullptr;
    QVector<CTreeNodeInfo *> m_autoFillNodes;
};
