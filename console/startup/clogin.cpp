/*
 * Builds one form for both modes and decides between them once, in the constructor, by asking
 * whether the user table yields a row; the later steps read m_firstRun and do not ask again. A
 * press of the login button goes through validate to addFirstUser or checkUser, and both end in
 * accepted, which publishes the user, stores the names and closes the dialog. A failed step shows
 * a message and returns with the dialog still open, so the user can try again.
 */
#include "clogin.h"

#include "core/cmessagebox.h"
#include "core/currentuser.h"
#include "csysteminfo.h"
#include "service/cdeviceoperation.h"

#include "dtrecords.h"
#include "dtshared.h"
#include "dttextfield.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include <cstring>
#include <memory>
#include <string.h>

namespace {

constexpr int FieldLength = 21;

QLineEdit *makeField(QWidget *parent, bool secret)
{
    auto *field = new QLineEdit(parent);
    field->setMaxLength(FieldLength);
    if (secret)
        field->setEchoMode(QLineEdit::Password);
    return field;
}

// Some user exists. A read that fails gives nothing, like an empty table.
bool hasUsers()
{
    CSystemInfo *system = CSystemInfo::GetInstence();
    if (!system)
        return false;
    DT_USER_INFO filter;
    std::memset(&filter, 0, sizeof filter);
    DT_USER_INFO_LIST *users = system->GetUserInfo(DT_REQ_USER_GET_ALL, &filter, 0, false);
    const bool any = users && users->count > 0;
    // The count is read before this call, since it lives in the list that is being released.
    system->ReleaseUserInfo(users);
    return any;
}

} // namespace

// Creates the widgets of both modes and hides those the chosen mode does not need. Each has the
// dialog as its parent, hidden ones included, so they go with it and the other methods can use
// them in either mode.
CLogin::CLogin(QWidget *parent, const QString &configPath)
    : QDialog(parent)
    , m_configPath(configPath.isEmpty()
              ? QCoreApplication::applicationDirPath() + QStringLiteral("/TarvexConfig.ini")
              : configPath)
{
    setWindowTitle(tr("Login to Management Application"));

    m_nameList = new QComboBox(this);
    m_nameList->setEditable(true);
    // Names join the list only through a successful login (saveUserNames), not by Enter.
    m_nameList->setInsertPolicy(QComboBox::NoInsert);
    m_nameList->lineEdit()->setMaxLength(FieldLength);
    m_nameList->setObjectName(QStringLiteral("userName"));
    m_firstRunName = makeField(this, false);
    m_firstRunName->setObjectName(QStringLiteral("firstRunName"));
    m_password = makeField(this, true);
    m_password->setObjectName(QStringLiteral("password"));
    m_confirm = makeField(this, true);
    m_confirm->setObjectName(QStringLiteral("confirmPassword"));
    m_saveUserName = new QCheckBox(tr("Save Username"), this);
    // Keeps the box out of the Tab order, so Tab leads from the password straight on to the next
    // field or button.
    m_saveUserName->setFocusPolicy(Qt::NoFocus);
    m_loginButton = new QPushButton(tr("Login"), this);
    m_cancelButton = new QPushButton(tr("Cancel"), this);

    auto *header = new QLabel(this);
    header->setObjectName(QStringLiteral("top"));
    auto *hint = new QLabel(tr("The first landing of the system, please add users"), this);
    auto *confirmLabel = new QLabel(tr("Confirm Password:"), this);
    auto *separator = new QLabel(this);
    separator->setObjectName(QStringLiteral("vflb4"));
    separator->setMaximumHeight(3);

    auto *grid = new QGridLayout;
    grid->setContentsMargins(10, 15, 10, 0);
    grid->setSpacing(5);
    grid->addWidget(hint, 0, 0, 1, 3);
    grid->addWidget(new QLabel(tr("User name: "), this), 1, 0);
    grid->addWidget(m_nameList, 1, 1, 1, 2);
    grid->addWidget(new QLabel(tr("Password: "), this), 2, 0);
    grid->addWidget(m_password, 2, 1, 1, 2);
    grid->addWidget(confirmLabel, 3, 0);
    grid->addWidget(m_confirm, 3, 1, 1, 2);
    grid->addWidget(m_saveUserName, 4, 1);
    grid->addWidget(separator, 5, 0, 1, 3);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 5, 10, 5);
    buttons->setSpacing(5);
    buttons->addStretch();
    buttons->addWidget(m_loginButton);
    buttons->addWidget(m_cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(m_loginButton, &QPushButton::clicked, this, &CLogin::login);
    // Both buttons share the slot, which tells them apart by sender().
    connect(m_cancelButton, &QPushButton::clicked, this, &CLogin::login);

    QSettings settings(m_configPath, QSettings::IniFormat);
    const int remembered = settings.beginReadArray(QStringLiteral("UserName"));
    for (int i = 0; i < remembered; ++i) {
        settings.setArrayIndex(i);
        m_nameList->addItem(settings.value(QStringLiteral("Name")).toString());
    }
    settings.endArray();
    // beginReadArray gives 0 when the file or the array is absent, so the box starts ticked only
    // if names were stored last time.
    m_saveUserName->setChecked(remembered > 0);

    m_firstRun = !hasUsers();
    if (m_firstRun) {
        // The name list's layout item comes back to us; the list itself stays a hidden child.
        std::unique_ptr<QLayoutItem> replaced(grid->replaceWidget(m_nameList, m_firstRunName));
        m_nameList->hide();
        m_firstRunName->setFocus();
        m_loginButton->setText(tr("Add"));
        // Equal minimum and maximum fix the height: 250 here with the hint and confirmation rows,
        // 200 in login mode without them.
        setStyleSheet(QStringLiteral("CLogin{min-height:250;max-height:250;}"));
    } else {
        m_firstRunName->hide();
        hint->hide();
        confirmLabel->hide();
        m_confirm->hide();
        setStyleSheet(QStringLiteral("CLogin{min-height:200;max-height:200;}"));
    }
}

void CLogin::login()
{
    // Anything but the login button cancels. A direct call, outside a signal, has no sender and is
    // therefore a cancel too.
    if (sender() != m_loginButton) {
        reject();
        return;
    }
    if (!validate())
        return;
    if (m_firstRun)
        addFirstUser();
    else
        checkUser();
}

// Reports only the first problem, in the order of the fields; the two passwords are compared once
// both are known to be filled.
bool CLogin::validate()
{
    const QString name = m_firstRun ? m_firstRunName->text() : m_nameList->currentText();
    QString problem;
    if (name.isEmpty())
        problem = tr("Please input user name!");
    else if (m_password->text().isEmpty())
        problem = tr("Please input password!");
    else if (m_firstRun && m_confirm->text().isEmpty())
        problem = tr("Please input Confirm password!");
    else if (m_firstRun && m_confirm->text() != m_password->text())
        problem = tr("Password mismatch!");
    if (problem.isEmpty())
        return true;
    CMessageBox::information(this, problem);
    return false;
}

void CLogin::addFirstUser()
{
    DT_USER_INFO user;
    std::memset(&user, 0, sizeof user);
    const QString name = m_firstRunName->text();
    DtText::set(user.name, name);
    DtText::set(user.password, m_password->text());
    user.userType = DT_USER_SUPER;
    CDeviceOperation operation;
    const int result = operation.addUser(&user);
    // Wipes the record's copy of the password before the result is looked at, so success and
    // failure both pass here. Unlike a plain memset, this call is not optimised away.
    explicit_bzero(user.password, sizeof user.password);
    if (result < 0) {
        CMessageBox::warning(this, tr("Add user failure"));
        return;
    }
    // The key was zeroed above and is not set here, so it is what addUser put into the record.
    accepted(DtText::get(user.guid), name, DT_USER_SUPER);
}

void CLogin::checkUser()
{
    CSystemInfo *system = CSystemInfo::GetInstence();
    DT_USER_INFO user;
    std::memset(&user, 0, sizeof user);
    const int found = system ? system->VerifyUser(m_nameList->currentText().toUtf8().constData(),
                          m_password->text().toUtf8().constData(), &user)
                             : -1;
    // Only exactly 1 lets the user in; a missing data layer gives -1 and ends here as well. The
    // message does not say whether the name or the password was wrong.
    if (found != 1) {
        CMessageBox::information(this, tr("Failed to login.Check your user name and password."));
        return;
    }
    // Checked after the password, so the account's type is revealed only to someone who knows it.
    if (user.userType != DT_USER_SUPER && user.userType != DT_USER_ADMIN) {
        CMessageBox::information(this, tr("Basic users can not login."));
        return;
    }
    accepted(DtText::get(user.guid), DtText::get(user.name), user.userType);
}

void CLogin::accepted(const QString &key, const QString &name, int type)
{
    // Set before accept(), so that code continuing after the dialog finds the current user in
    // place.
    currentUserKey = key;
    currentUserName = name;
    currentUserType = type;
    saveUserNames(name);
    accept();
}

// Puts `name` first if the box is ticked and drops it otherwise; the other names keep their order.
// With A, B, C in the list, a login as B stores B, A, C when ticked and A, C when not. Names
// differing only in case count as different.
void CLogin::saveUserNames(const QString &name)
{
    if (m_nameList->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        m_nameList->addItem(name);
    QStringList names;
    if (m_saveUserName->isChecked())
        names << name;
    for (int i = 0; i < m_nameList->count(); ++i) {
        if (m_nameList->itemText(i) != name)
            names << m_nameList->itemText(i);
    }
    QSettings settings(m_configPath, QSettings::IniFormat);
    // A shorter list must not leave the names beyond its end in the file.
    settings.remove(QStringLiteral("UserName"));
    settings.beginWriteArray(QStringLiteral("UserName"));
    for (int i = 0; i < names.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("Name"), names.at(i));
    }
    settings.endArray();
}
