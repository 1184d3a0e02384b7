/*
 * Builds a user's device tree and view-group tree from lists read through CSystemInfo and holds
 * them in one process-wide CClient. CreateInstence reads both trees into a new client and only
 * then replaces the old one; ReloadViewGroupTree can later swap in fresh groups. The tree readers
 * return null for a failed read but a root, perhaps childless, for a successful one, and their
 * callers depend on that difference. The global pointer has no lock of its own.
 */
#include "cclient.h"

#include "dtshared.h"
#include "dttextfield.h"
#include "ferrowinlog.h"

#include <QHash>
#include <QSet>

#include <cstring>

namespace {

CClient *g_client = nullptr;

// A list read through CSystemInfo, handed back to its Release call on every path. Whether the
// read failed is taken at once, before the next read overwrites LastReadFailed.
template<class List>
class HeldList
{
public:
    using Release = void (CSystemInfo::*)(List *);

    HeldList(CSystemInfo *info, List *list, Release release)
        : m_info(info)
        , m_list(list)
        , m_release(release)
        , m_failed(!list && info->LastReadFailed())
    {
    }
    ~HeldList()
    {
        if (m_list)
            (m_info->*m_release)(m_list);
    }
    // A copy would hand the same list to its Release call twice.
    HeldList(const HeldList &) = delete;
    HeldList &operator=(const HeldList &) = delete;

    // A null list without a read error is not a failure: it counts as empty, and loops over
    // count() do nothing.
    bool failed() const { return m_failed; }
    int count() const { return m_list && m_list->items ? m_list->count : 0; }
    const auto &operator[](int i) const { return m_list->items[i]; }

private:
    CSystemInfo *m_info;
    List *m_list;
    Release m_release;
    bool m_failed;
};

using DeviceList = HeldList<DT_DEVICE_PARAM_LIST>;
using ChannelList = HeldList<DT_CHANNEL_PARAM_LIST>;
using RightsList = HeldList<DT_USER_CHANNEL_RIGHTS_LIST>;
using ViewGroupList = HeldList<DT_VIEW_GROUP_LIST>;

// The keys of the channels whose rights record for `userKey` grants camera access.
bool readGrantedChannels(CSystemInfo *info, const QByteArray &userKey, QSet<QByteArray> *granted)
{
    if (userKey.isEmpty())
        return true; // a user without a key holds no rights record
    DT_USER_CHANNEL_RIGHTS filter {};
    DtText::setBytes(filter.userGuid, userKey);
    const RightsList rights(info, info->GetChannelRightsParam(DT_REQ_RIGHTS_GET, &filter, 1, false),
        &CSystemInfo::ReleaseChannelRightsList);
    if (rights.failed())
        return false;
    for (int i = 0; i < rights.count(); ++i) {
        // The user key is compared again for each record, so a record of another user in the list
        // grants nothing.
        if (rights[i].cameraAccess != 0 && DtText::bytes(rights[i].userGuid) == userKey)
            granted->insert(DtText::bytes(rights[i].channelGuid));
    }
    return true;
}

} // namespace

CTreeNodeInfo::CTreeNodeInfo(
    TREE_NODE_TYPE type, const QString &name, const QByteArray &guid, CTreeNodeInfo *parent)
    : m_type(type)
    , m_parent(parent)
{
    // Must come before setName and setGuid, which write into this record for view nodes; clearing
    // it later would wipe both.
    std::memset(&m_viewInfo, 0, sizeof m_viewInfo);
    setName(name);
    setGuid(guid);
    if (m_parent)
        m_parent->m_children.append(this);
}

// Frees the whole subtree. A node does not remove itself from its parent's list, so a tree is
// freed from its root, not by deleting a child alone.
CTreeNodeInfo::~CTreeNodeInfo()
{
    qDeleteAll(m_children);
}

// A view node holds its name twice, in m_name and in m_viewInfo; changing it through here keeps
// the two together.
void CTreeNodeInfo::setName(const QString &name)
{
    m_name = name;
    if (m_type == TREE_NODE_VIEW)
        DtText::set(m_viewInfo.name, name);
}

void CTreeNodeInfo::setGuid(const QByteArray &guid)
{
    m_guid = guid;
    if (m_type == TREE_NODE_VIEW)
        DtText::setBytes(m_viewInfo.guid, guid);
}

CTreeNodeInfo *CTreeNodeInfo::child(int row) const
{
    return row >= 0 && row < m_children.size() ? m_children.at(row) : nullptr;
}

int CTreeNodeInfo::row() const
{
    // A linear search among the siblings; a node without a parent reports row 0.
    return m_parent ? int(m_parent->m_children.indexOf(const_cast<CTreeNodeInfo *>(this))) : 0;
}

CClient::CClient(const DT_USER_INFO &user)
    : m_user(user)
    , m_deviceTree(std::make_unique<CTreeNodeInfo>(TREE_NODE_ROOT))
    , m_viewGroupTree(std::make_unique<CTreeNodeInfo>(TREE_NODE_ROOT))
{
    // Only this copy is cleared. Both tree readers need just the user's key and type.
    std::memset(m_user.password, 0, sizeof m_user.password);
}

CClient::~CClient() = default;

CClient *CClient::GetInstence()
{
    return g_client;
}

CClient *CClient::CreateInstence(const DT_USER_INFO &user)
{
    CSystemInfo *info = CSystemInfo::GetInstence();
    if (!info)
        return nullptr;
    std::unique_ptr<CClient> client(new CClient(user));
    // If a read fails, the childless root made by the constructor stays, so the tree pointer is
    // not null either way.
    if (std::unique_ptr<CTreeNodeInfo> devices = readDeviceTree(info, client->m_user))
        client->m_deviceTree = std::move(devices);
    if (std::unique_ptr<CTreeNodeInfo> groups = readViewGroupTree(info, client->m_user))
        client->m_viewGroupTree = std::move(groups);
    // Node pointers taken from the previous client's trees become invalid here.
    DestroyInstence();
    g_client = client.release();
    return g_client;
}

void CClient::DestroyInstence()
{
    delete g_client;
    g_client = nullptr;
}

std::unique_ptr<CTreeNodeInfo> CClient::ReloadViewGroupTree()
{
    CSystemInfo *info = CSystemInfo::GetInstence();
    std::unique_ptr<CTreeNodeInfo> fresh = info ? readViewGroupTree(info, m_user) : nullptr;
    if (!fresh)
        return nullptr; // the pages keep showing the tree they have
    // After the swap, fresh holds the old tree. Returning it lets the caller move its views to the
    // new nodes first; a caller that ignores the result deletes the old nodes at once.
    m_viewGroupTree.swap(fresh);
    return fresh;
}

std::unique_ptr<CTreeNodeInfo> CClient::readDeviceTree(CSystemInfo *info, const DT_USER_INFO &user)
{
    DT_DEVICE_PARAM deviceFilter {};
    DtText::set(deviceFilter.ownerGuid, QStringLiteral(DT_OWNER_SERVER_GUID));
    const DeviceList devices(info,
        info->GetDeviceParam(DT_REQ_DEVICE_GET_ALL, &deviceFilter, 1, false),
        &CSystemInfo::ReleaseDeviceParamList);
    const DT_CHANNEL_PARAM channelFilter {};
    const ChannelList channels(info,
        info->GetChannelParam(DT_REQ_DEVICE_GET_ALL, &channelFilter, 0, false),
        &CSystemInfo::ReleaseChannelParamList);
    const QByteArray userKey = DtText::bytes(user.guid);
    const bool seesEveryCamera = user.userType == DT_USER_SUPER;
    QSet<QByteArray> granted;
    // A super user skips the rights read entirely. For others a failed rights read fails the whole
    // tree, since it would otherwise look like a user without cameras.
    if (devices.failed() || channels.failed()
        || (!seesEveryCamera && !readGrantedChannels(info, userKey, &granted))) {
        qCWarning(lcFerrowin, "CClient: the device tree could not be read; it stays empty");
        return nullptr;
    }

    // The visible cameras of each device, in stored order.
    QHash<QByteArray, QVector<int>> camerasOf;
    // Stores indices into channels, which therefore has to stay held until the nodes are built. If
    // channels 0 and 2 belong to device A and channel 1 to device B, and only 0 and 2 are granted,
    // A maps to 0 and 2 and B gets no entry.
    for (int c = 0; c < channels.count(); ++c) {
        const QByteArray key = DtText::bytes(channels[c].key);
        if (seesEveryCamera || granted.contains(key))
            camerasOf[DtText::bytes(channels[c].deviceKey)].append(c);
    }

    auto root = std::make_unique<CTreeNodeInfo>(TREE_NODE_ROOT);
    for (int d = 0; d < devices.count(); ++d) {
        const QByteArray deviceKey = DtText::bytes(devices[d].guid);
        const QVector<int> cameras = camerasOf.value(deviceKey);
        // Rights are given per camera: a device none of whose cameras the user may see is not
        // shown to him at all (not even its name). A super user sees every device.
        if (cameras.isEmpty() && !seesEveryCamera)
            continue;
        auto *device = new CTreeNodeInfo(
            TREE_NODE_DEVICE, DtText::get(devices[d].name), deviceKey, root.get());
        for (const int c : cameras) {
            auto *camera = new CTreeNodeInfo(TREE_NODE_CAMERA, DtText::get(channels[c].name),
                DtText::bytes(channels[c].key), device);
            // A disabled camera still gets its node and only carries the flag.
            camera->setDisabled(channels[c].state.disabled != 0);
        }
    }
    return root;
}

std::unique_ptr<CTreeNodeInfo> CClient::readViewGroupTree(
    CSystemInfo *info, const DT_USER_INFO &user)
{
    auto root = std::make_unique<CTreeNodeInfo>(TREE_NODE_ROOT);
    const QByteArray userKey = DtText::bytes(user.guid);
    if (userKey.isEmpty())
        return root; // nobody's groups
    DT_VIEW_GROUP filter {};
    DtText::setBytes(filter.ownerGuid, userKey);
    const ViewGroupList groups(
        info, info->GetViewGroupData(&filter), &CSystemInfo::ReleaseViewGroupData);
    // A failed read must not pass for a user without groups: a reload would then replace a filled
    // tree with an empty one.
    if (groups.failed()) {
        qCWarning(lcFerrowin, "CClient: the view groups could not be read");
        return nullptr;
    }
    for (int g = 0; g < groups.count(); ++g) {
        const DT_VIEW_GROUP &group = groups[g];
        auto *groupNode = new CTreeNodeInfo(
            TREE_NODE_VIEWGROUP, DtText::get(group.name), DtText::bytes(group.guid), root.get());
        // A group whose views pointer is null gets a node without children, whatever its viewCount
        // says.
        for (int v = 0; group.views && v < group.viewCount; ++v) {
            // The result needs no variable: the constructor appends the node to groupNode, which
            // then owns it.
            new CTreeNodeInfo(TREE_NODE_VIEW, DtText::get(group.views[v].name),
                DtText::bytes(group.views[v].guid), groupNode);
        }
    }
    return root;
}
