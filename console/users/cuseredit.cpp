/*
 * Creates, lists, edits and deletes accounts from one page, each action taking effect when it is
 * carried out. The table is a snapshot: upUserList empties and refills it at construction, after
 * each attempt to add, after the properties dialog closes and after a successful delete. Each
 * row's first cell carries the account's key and type, which the click handlers use to find the
 * account again. The logged-in user's type, shared through currentUserType, limits which types can
 * be created or deleted.
 */
#include "cuseredit.h"

#include "core/cmessagebox.h"
#include "core/currentuser.h"
#include "cuserset.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "service/cdatalist.h"
#include "service/cdeviceoperation.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The longest name or password the console accepts.
constexpr int MaxTextLength = 21;

// These indexes must match the order of the header labels and the table's three columns, because
// itemEdit chooses its action by them.
enum Column { NameColumn, EditorColumn, DeleteColumn };

QTableWidgetItem *cell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    // Reacts to clicks only: neither selectable nor editable.
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

} // namespace

CUserEdit::CUserEdit(QWidget *parent)
    : QWidget(parent)
    , m_name(new QLineEdit)
    , m_password(new QLineEdit)
    , m_confirmation(new QLineEdit)
    , m_administrator(new QRadioButton(tr("Administrator Users")))
    , m_basic(new QRadioButton(tr("Basic Users")))
    , m_users(new QTableWidget(0, 3))
{
    auto *header = new QLabel(
        tr("<p>&nbsp;<span style=\"font-size: 18px; font-weight:bold;\">Add users</span><br>"
           "\t\t\t\t\t\t\t\t&nbsp;choose \"Basic Users\",it can be used for client login\"<br>"
           "\t\t\t\t\t\t\t\t&nbsp;choose \"Administrator Users\",it can be used for landing and "
           "configuration management\"</p>"));
    header->setObjectName(QStringLiteral("top"));
    header->setTextFormat(Qt::RichText);
    // As high as its text: the form and the table take the rest.
    header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    for (QLineEdit *edit : { m_name, m_password, m_confirmation })
        edit->setMaxLength(MaxTextLength);
    m_password->setEchoMode(QLineEdit::Password);
    m_confirmation->setEchoMode(QLineEdit::Password);
    // An administrator creates basic users only.
    m_administrator->setEnabled(currentUserType != DT_USER_ADMIN);
    // Both radio buttons end up in the same group box, where Qt makes them exclusive. One is
    // therefore always chosen, and addBasicUser needs to ask only the administrator button.
    m_basic->setChecked(true);
    auto *add = new QPushButton(tr("Add User"));
    add->setObjectName(QStringLiteral("btnAddBasicUser"));

    auto *form = new QGroupBox(tr("Add user"));
    auto *formGrid = new QGridLayout(form);
    const std::pair<QString, QLineEdit *> rows[] = {
        { tr("User name:"), m_name },
        { tr("Password:"), m_password },
        { tr("Confirm Password:"), m_confirmation },
    };
    int row = 0;
    for (const auto &[label, edit] : rows) {
        formGrid->addWidget(new QLabel(label), row, 0, Qt::AlignRight);
        formGrid->addWidget(edit, row, 1, 1, 2);
        ++row;
    }
    // The loop above filled grid rows 0 to 2, so the type buttons share row 3 and the add button
    // takes row 4.
    formGrid->addWidget(m_administrator, 3, 1);
    formGrid->addWidget(m_basic, 3, 2);
    formGrid->addWidget(add, 4, 1);

    m_users->setObjectName(QStringLiteral("trUserList"));
    m_users->setHorizontalHeaderLabels({ tr("User name"), tr("Editor"), tr("Delete") });
    m_users->verticalHeader()->hide();
    m_users->verticalHeader()->setDefaultSectionSize(21);
    // The table is still empty, so this fits the columns to their headings. The fixed name width
    // has to come afterwards, or this call would replace it.
    m_users->resizeColumnsToContents();
    m_users->setColumnWidth(NameColumn, 280);
    m_users->horizontalHeader()->setStretchLastSection(true);

    auto *grid = new QGridLayout;
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setSpacing(10);
    grid->addWidget(form, 0, 0, 2, 1);
    grid->addWidget(m_users, 0, 1, 2, 1);
    // The table takes the width the form leaves.
    grid->setColumnStretch(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addLayout(grid);

    connect(add, &QPushButton::clicked, this, &CUserEdit::addBasicUser);
    connect(m_users, &QTableWidget::itemClicked, this, &CUserEdit::itemEdit);
    upUserList();
}

CUserEdit::~CUserEdit() = default;

// Dropping the rows deletes their items, so an item pointer or row number taken before this call
// must not be used after it.
void CUserEdit::upUserList()
{
    m_users->setRowCount(0);
    for (const DT_USER_INFO &user : visibleUsers()) {
        const int row = m_users->rowCount();
        m_users->insertRow(row);
        QTableWidgetItem *nameItem = cell(DtText::get(user.name));
        nameItem->setIcon(userIcon(user.userType));
        // The key travels with the row so that editing and deleting address the account by key and
        // not by its displayed name.
        nameItem->setData(KeyRole, DtText::get(user.guid));
        nameItem->setData(TypeRole, static_cast<int>(user.userType));
        m_users->setItem(row, NameColumn, nameItem);
        m_users->setItem(row, EditorColumn, cell(tr("Editor")));
        m_users->setItem(row, DeleteColumn, cell(tr("Delete")));
    }
}

void CUserEdit::clearFields()
{
    m_name->clear();
    m_password->clear();
    m_confirmation->clear();
}

// Checks run from cheap to costly, and the database is read only once the form itself is
// acceptable. A blank or mismatched entry leaves the fields for correction, while a taken name
// clears them. After an attempt to create the account the list is reread and the form cleared,
// whether it succeeded or not.
void CUserEdit::addBasicUser()
{
    if (m_name->text().trimmed().isEmpty()) {
        CMessageBox::warning(this, tr("Please input user name!"));
        return;
    }
    // Blanks around a password count for the account but not for these checks.
    if (m_password->text().trimmed().isEmpty() || m_confirmation->text().trimmed().isEmpty()) {
        CMessageBox::warning(this, tr("Please input password!"));
        return;
    }
    if (m_password->text().trimmed() != m_confirmation->text().trimmed()) {
        CMessageBox::warning(this, tr("Password mismatch!"));
        return;
    }
    // Names compare exactly: "bob" and "bob " are other accounts than "Bob".
    bool exists = false;
    {
        // The search does not go through visibleUsers, so a name can count as taken even when the
        // table does not show it. The inner block releases the result before the new account is
        // written.
        DT_USER_INFO filter {};
        const auto users = DataAccess::users(DT_REQ_USER_GET_ALL, &filter, 0);
        for (const DT_USER_INFO &user : users)
            exists = exists || DtText::get(user.name) == m_name->text();
    }
    if (exists) {
        CMessageBox::warning(this, tr("The user already exists!"));
        clearFields();
        return;
    }

    // Zero-initialised, so every field not set below, the access flags included, goes to addUser
    // as zero.
    DT_USER_INFO user {};
    DtText::set(user.name, m_name->text());
    DtText::set(user.password, m_password->text());
    user.userType = m_administrator->isChecked() ? DT_USER_ADMIN : DT_USER_BASIC;
    CDeviceOperation operation;
    const int result = operation.addUser(&user);
    DtText::set(user.password, QString());
    // Only a negative result counts as failure; zero and positive values are reported as success.
    if (result < 0)
        CMessageBox::warning(this, tr("Add user failure"));
    else
        CMessageBox::information(this, tr("Add user successfully"));
    upUserList();
    clearFields();
}

// Clicks in the name column fall through without effect. The row is taken from the item first,
// because both branches may refill the table and so delete the item.
void CUserEdit::itemEdit(QTableWidgetItem *item)
{
    if (!item)
        return;
    const int row = item->row();
    if (item->column() == EditorColumn) {
        CUserSet properties(m_users->item(row, NameColumn)->data(KeyRole).toString(), nullptr);
        properties.exec();
        // Refills however the dialog was closed, since its result is not examined.
        upUserList();
    } else if (item->column() == DeleteColumn) {
        deleteUser(row);
    }
}

// Works in stages: a quick refusal based on the row's own type, a check against the stored
// account, the user's confirmation, then the delete itself. The table is refilled only if the
// delete succeeds.
void CUserEdit::deleteUser(int row)
{
    const QTableWidgetItem *nameItem = m_users->item(row, NameColumn);
    const int rowType = nameItem->data(TypeRole).toInt();
    // Nobody can delete an account of their own type here: an administrator clicking another
    // administrator's row is refused before any read. The wording differs only for super users.
    if (rowType == currentUserType) {
        CMessageBox::warning(this,
            rowType == DT_USER_SUPER ? tr("Super users can not delete!") : tr("No permission!"),
            { QString(), tr("Ok"), QString() });
        return;
    }
    // What the table shows is not trusted: the stored account decides.
    const QString key = nameItem->data(KeyRole).toString();
    // Starts as refused, so a failed read or an account that has meanwhile disappeared ends in "No
    // permission!" and not in a delete.
    bool allowed = false;
    {
        DT_USER_INFO filter {};
        DtText::set(filter.guid, key);
        const auto stored = DataAccess::users(DT_REQ_USER_GET, &filter, 1);
        for (const DT_USER_INFO &user : stored) {
            // All three must hold: the record carries the requested key, the logged-in user may
            // see the account, and their type may delete its stored type. If the row shows a basic
            // user but the record now holds another type, the stored type is the one judged.
            allowed = DtText::get(user.guid) == key
                && mayShowUser(DtText::get(user.name), user.userType)
                && mayDeleteUser(currentUserType, user.userType);
        }
    }
    if (!allowed) {
        CMessageBox::warning(this, tr("No permission!"), { QString(), tr("Ok"), QString() });
        return;
    }
    // Asked only after the permission check, so nobody confirms a delete that would then be
    // refused.
    if (!CMessageBox::question(this, tr("Delete this user?")))
        return;
    CDeviceOperation operation;
    if (operation.deleteUser(key) < 0) {
        CMessageBox::information(this, tr("Remove user failed!"));
        return;
    }
    upUserList();
}

#include "moc_cuseredit.cpp"
