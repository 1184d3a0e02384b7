#pragma once
// The monitor client's view of the server database: two trees for the logged-in user, read
// through CSystemInfo (which must be connected and loaded first).
//
//   device tree:     root -> devices of the local server (TREE_NODE_DEVICE) -> their cameras
//                    (TREE_NODE_CAMERA), in stored order. A super user sees every camera and
//                    every device, also one without cameras; any other user sees the cameras
//                    whose rights record for him grants camera access, and only the devices
//                    that have at least one such camera (rights are per camera: a device with
//                    none would show a name he has no right to). A device node carries the
//                    device key and name, a camera node the channel key, name and disabled flag.
//   view-group tree: root -> the user's view groups (TREE_NODE_VIEWGROUP) -> their views
//                    (TREE_NODE_VIEW), in stored order, each view node carrying its DT_VIEW_INFO
//                    (key, name, flag 0: no stored field carries the flag).
//
// A tree that cannot be read (the database fails) stays empty, with a warning in the log: a
// partly read tree would show a wrong set of cameras or views as if it were the whole.
//
// CClient exists from a successful login on: GetInstence() is null before CreateInstence and
// after DestroyInstence. Both trees belong to the instance; pages hold node pointers only while
// the instance lives. GUI thread only, like every data-layer call.

#include "csysteminfo.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <memory>

enum TREE_NODE_TYPE : int {
    TREE_NODE_ROOT = 0,
    TREE_NODE_VIEWGROUP = 1,
    TREE_NODE_VIEW = 2,
    TREE_NODE_CAMERA = 3,
    TREE_NODE_DEVICE = 5, // a node whose cameras the camera models list
};

class FERROWIN_EXPORT CTreeNodeInfo
{
public:
    // A node appends itself to `parent`, which then owns it.
    explicit CTreeNodeInfo(TREE_NODE_TYPE type, const QString &name = QString(),
        const QByteArray &guid = QByteArray(), CTreeNodeInfo *parent = nullptr);
    ~CTreeNodeInfo(); // deletes the children

    CTreeNodeInfo(const CTreeNodeInfo &) = delete;
    CTreeNodeInfo &operator=(const CTreeNodeInfo &) = delete;

    TREE_NODE_TYPE GetTreeNodeType() const { return m_type; }
    // The view record of a view node; zeroed for every other node. A view node's record holds
    // its key and name as the node does (setGuid/setName keep them in step).
    const DT_VIEW_INFO *GetViewInfo() const { return &m_viewInfo; }
    void setViewFlag(int flag) { m_viewInfo.flag = flag; }

    QString name() const { return m_name; }
    void setName(const QString &name);
    // The record key (device, camera, view group or view); empty for the root.
    QByteArray guid() const { return m_guid; }
    void setGuid(const QByteArray &guid);
    // A camera that is switched off in the console.
    bool isDisabled() const { return m_disabled; }
    void setDisabled(bool disabled) { m_disabled = disabled; }

    CTreeNodeInfo *parent() const { return m_parent; }
    int childCount() const { return int(m_children.size()); }
    CTreeNodeInfo *child(int row) const;
    // This node's row under its parent, 0 for a root.
    int row() const;
    const QVector<CTreeNodeInfo *> &children() const { return m_children; }

private:
    TREE_NODE_TYPE m_type;
    QString m_name;
    QByteArray m_guid;
    bool m_disabled = false;
    DT_VIEW_INFO m_viewInfo;
    CTreeNodeInfo *m_parent = nullptr;
    QVector<CTreeNodeInfo *> m_children;
};

class FERROWIN_EXPORT CClient
{
public:
    // The instance of the logged-in user, or null.
    static CClient *GetInstence();
    // Reads both trees for `user` (its key and type are used) and makes the result the instance,
    // replacing an earlier one. Null when CSystemInfo does not exist.
    static CClient *CreateInstence(const DT_USER_INFO &user);
    static void DestroyInstence();

    CTreeNodeInfo *GetViewGroupTree() const { return m_viewGroupTree.get(); }
    CTreeNodeInfo *GetDeviceTree() const { return m_deviceTree.get(); }

    // Reads the user's view groups again. The instance holds the new tree at once; the old root
    // is handed back so that its nodes outlive every page that still shows them. When the read
    // fails the instance keeps the tree it has and null is returned.
    std::unique_ptr<CTreeNodeInfo> ReloadViewGroupTree();

    const DT_USER_INFO &user() const { return m_user; }

    CClient(const CClient &) = delete;
    CClient &operator=(const CClient &) = delete;
    ~CClient();

private:
    explicit CClient(const DT_USER_INFO &user);

    // A tree's new root, or null when a read failed.
    static std::unique_ptr<CTreeNodeInfo> readDeviceTree(
        CSystemInfo *info, const DT_USER_INFO &user);
    static std::unique_ptr<CTreeNodeInfo> readViewGroupTree(
        CSystemInfo *info, const DT_USER_INFO &user);

    DT_USER_INFO m_user;
    std::unique_ptr<CTreeNodeInfo> m_deviceTree;
    std::unique_ptr<CTreeNodeInfo> m_viewGroupTree;
};
