/*
 * Turns an account's access flags into check boxes when the page is built, and writes five of them
 * back when store is called. The record pointer is used only during those two calls, so ticking a
 * box changes nothing in the record until then. Two of the boxes stay hidden and merely hold
 * values, which setIsEnabled overwrites when "Edit views" changes.
 */
#include "cuseraccess.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {

QCheckBox *flagBox(const QString &text, uint8_t flag)
{
    auto *box = new QCheckBox(text);
    box->setChecked(flag != 0);
    return box;
}

// The boxes arrive without a parent; adding them to the group's layout makes the group their
// owner.
QGroupBox *groupOf(const QString &title, std::initializer_list<QWidget *> widgets)
{
    auto *group = new QGroupBox(title);
    auto *layout = new QVBoxLayout(group);
    layout->setContentsMargins(20, 20, 20, 20);
    for (QWidget *widget : widgets)
        layout->addWidget(widget);
    return group;
}

} // namespace

CUserAccess::CUserAccess(const DT_USER_INFO *user, QWidget *parent)
    : QWidget(parent)
    , m_live(flagBox(tr("Live"), user->liveView))
    , m_playback(flagBox(tr("Playback"), user->playback))
    , m_editViews(flagBox(tr("Edit views"), user->editViews))
    , m_editSharedViews(flagBox(tr("Edit shared views"), user->editSharedViews))
    , m_editPrivateViews(flagBox(tr("Edit private views"), user->editPrivateViews))
    , m_managementAccess(flagBox(tr("Administrator Access"), user->managementAccess))
{
    m_managementAccess->setEnabled(false);
    // Not shown, but owned by the page so that they carry their flags.
    m_editSharedViews->setParent(this);
    m_editSharedViews->hide();
    m_editPrivateViews->setParent(this);
    m_editPrivateViews->hide();
    // Connected only after the boxes have their stored states, so building the page never runs the
    // slot. An account stored with editViews 1 and editSharedViews 0 keeps that 0 until the user
    // toggles "Edit views".
    connect(m_editViews, &QCheckBox::stateChanged, this, &CUserAccess::setIsEnabled);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(groupOf(tr("Client access settings"), { m_live, m_playback, m_editViews }));
    layout->addWidget(groupOf(tr("Management Application access"), { m_managementAccess }));
    layout->addStretch(10);
}

CUserAccess::~CUserAccess() = default;

void CUserAccess::setIsEnabled(int state)
{
    // Earlier values are not remembered: shared 0 and private 1 both become 0 on unticking, and
    // both 1 on ticking again.
    const bool on = state == Qt::Checked;
    for (QCheckBox *box : { m_editSharedViews, m_editPrivateViews }) {
        box->setEnabled(on);
        box->setChecked(on);
    }
}

void CUserAccess::store(DT_USER_INFO *user) const
{
    user->liveView = m_live->isChecked() ? 1 : 0;
    user->playback = m_playback->isChecked() ? 1 : 0;
    user->editViews = m_editViews->isChecked() ? 1 : 0;
    user->editSharedViews = m_editSharedViews->isChecked() ? 1 : 0;
    user->editPrivateViews = m_editPrivateViews->isChecked() ? 1 : 0;
}

#include "moc_cuseraccess.cpp"
