/*
 * Reads one account by its key into m_user, hands a pointer to that record to two form pages, and
 * writes the record back on OK. The read and the visibility check come before the pages are built,
 * so a refused account never reaches them. setInfo() then collects the edits into the same record
 * and sends it through CDeviceOperation.
 */
#include "cuserset.h"

#include "core/cmessagebox.h"
#include "core/currentuser.h"
#include "core/propertiesframe.h"
#include "cuseraccess.h"
#include "cuserbasicinfo.h"
#include "dttextfield.h"
#include "service/cdatalist.h"
#include "service/cdeviceoperation.h"

#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>

CUserSet::CUserSet(const QString &userKey, QWidget *parent)
    : QDialog(parent)
{
    DtText::set(m_user.guid, userKey);
    {
        // An unknown key finds nothing, so the loop is skipped and m_user keeps just the key set
        // above; its empty name also skips the visibility check.
        const auto found = DataAccess::users(DT_REQ_USER_GET, &m_user, 1);
        for (const DT_USER_INFO &user : found)
            m_user = user;
    }
    if (!DtText::get(m_user.name).isEmpty()
        && !mayShowUser(DtText::get(m_user.name), m_user.userType)) {
        m_denied = true;
        // Clears what was read before the title and the pages can use it, then puts the key back.
        m_user = DT_USER_INFO {};
        DtText::set(m_user.guid, userKey);
    }
    // A window title is plain text: a name with markup shows as its characters.
    setWindowTitle(tr("User Properties - %1").arg(DtText::get(m_user.name)));

    m_basic = new CUserBasicInfo(&m_user);
    m_access = new CUserAccess(&m_user);

    const PropertiesFrame::Parts frame = PropertiesFrame::layOut(this, QStringLiteral("usWidget"),
        { { tr("User Information"), m_basic }, { tr("General Access Properties"), m_access } });
    m_tree = frame.tree;
    m_pages = frame.pages;
    connect(frame.ok, &QPushButton::clicked, this, &CUserSet::setInfo);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &CUserSet::showSelItem);
    // Selected after the connection is made, so this first selection already runs showSelItem()
    // and brings up the matching page.
    m_tree->setCurrentItem(m_tree->topLevelItem(0));
    resize(560, 400);
}

CUserSet::~CUserSet() = default;

void CUserSet::showSelItem(QTreeWidgetItem *current, QTreeWidgetItem *)
{
    if (current)
        m_pages->setCurrentIndex(current->data(0, Qt::UserRole).toInt());
}

void CUserSet::setInfo()
{
    if (m_denied) {
        CMessageBox::warning(this, tr("No permission!"), { QString(), tr("Ok"), QString() });
        return;
    }
    if (m_basic->name().isEmpty()) {
        CMessageBox::information(this, tr("Please input user name!"));
        return;
    }
    // Both fields empty keep the stored password; otherwise they must match exactly.
    const QString password = m_basic->password();
    if (m_basic->repeat() != password) {
        CMessageBox::information(this, tr("Password mismatch!"));
        return;
    }
    DtText::set(m_user.name, m_basic->name());
    DtText::set(m_user.password, password);
    // Must come before modifyUser(), which sends the name, the password and these access flags in
    // one record.
    m_access->store(&m_user);

    CDeviceOperation operation;
    const int result = operation.modifyUser(&m_user, 1);
    // The record is kept for a retry; the typed password stays in its field, not here.
    DtText::set(m_user.password, QString());
    // The dialog stays open here, so the user can correct the entry and press OK again.
    if (result < 0) {
        CMessageBox::warning(
            this, tr("Modify the user fails!"), { QString(), tr("Ok"), QString() });
        return;
    }
    emit dataChange();
    close();
}

#include "moc_cuserset.cpp"
