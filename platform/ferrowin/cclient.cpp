#include "cclient.h"

#include <cstring>

namespace {

CClient *g_client = nullptr;

void copyText(char *target, int size, const QByteArray &text)
{
    std::memset(target, 0, size_t(size));
    std::memcpy(target, text.constData(), size_t(qMin(int(text.size()), size - 1)));
}

} // namespace

CTreeNodeInfo::CTreeNodeInfo(
    TREE_NODE_TYPE type, const QString &name, const QByteArray &guid, CTreeNodeInfo *parent)
    : m_type(type), m_parent(parent)
{
    std::memset(&m_viewInfo, 0, sizeof m_viewInfo);
    setName(name);
    setGuid(guid);
    if (m_parent)
        m_parent->m_children.append(this);
}

CTreeNodeInfo::~CTreeNodeInfo()
{
    qDeleteAll(m_children);
}

void CTreeNodeInfo::setName(const QString &name)
{
    m_name = name;
    if (m_type == TREE_NODE_VIEW)
        copyText(m_viewInfo.name, int(sizeof m_viewInfo.name), name.toUtf8());
}

void CTreeNodeInfo::setGuid(const QByteArray &guid)
{
    m_guid = guid;
    if (m_type == TREE_NODE_VIEW)
        copyText(m_viewInfo.guid, int(sizeof m_viewInfo.guid), guid);
}

CTreeNodeInfo *CTreeNodeInfo::child(int row) const
{
    return row >= 0 && row < m_children.size() ? m_children.at(row) : nullptr;
}

int CTreeNodeInfo::row() const
{
    return m_parent ? int(m_parent->m_children.indexOf(const_cast<CTreeNodeInfo *>(this))) : 0;
}

CClient::CClient(const DT_USER_INFO &user)
    : m_user(user),
      m_deviceTree(std::make_unique<CTreeNodeInfo>(TREE_NODE_ROOT)),
      m_viewGroupTree(std::make_unique<CTreeNodeInfo>(TREE_NODE_ROOT))
{
    std::memset(m_user.password, 0, sizeof m_user.password);
}

CClient::~CClient() = default;

CClient *CClient::GetInstence()
{
    return g_client;
}

CClient *CClient::CreateInstence(const DT_USER_INFO &user)
{
    if (!CSystemInfo::GetInstence())
        return nullptr;
    DestroyInstence();
    g_client = new CClient(user);
    // The trees are read here.
    return g_client;
}

void CClient::DestroyInstence()
{
    delete g_client;
    g_client = nullptr;
}

std::unique_ptr<CTreeNodeInfo> CClient::ReloadViewGroupTree()
{
    auto fresh = std::make_unique<CTreeNodeInfo>(TREE_NODE_ROOT);
    m_viewGroupTree.swap(fresh);
    return fresh;
}
