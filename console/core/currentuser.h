#pragma once
// The user logged in to the console, process-wide. The login dialog writes them once when it is
// accepted; the main window and the user pages read them. They keep their values until the process
// ends. GUI thread only.

#include "dtrecords.h"

#include <QIcon>
#include <QList>
#include <QString>

// The user record's key.
extern QString currentUserKey;
// The user record's name.
extern QString currentUserName;
// The user record's type: 1 super user, 2 administrator (DtUserType); 0 before a login.
extern int currentUserType;

// Whether the logged-in user may see (and so open, change or delete) the account with this stored
// name and type. A super user sees every account; anyone else sees his own account and the basic
// users. Every list of accounts and every action on one holds to this one rule.
bool mayShowUser(const QString &name, int type);

// Every account the logged-in user may see, in stored order; empty when none can be read.
QList<DT_USER_INFO> visibleUsers();

// Whether a logged-in user of `loggedInType` may delete an account of `userType`: a super user
// any but a super user's, an administrator any but an administrator's. It compares types only:
// together with mayShowUser it gives who may delete which account.
bool mayDeleteUser(int loggedInType, int userType);

// The icon of an account of this type, the same in the navigation tree and the user lists; a null
// icon for a type the console does not know.
QIcon userIcon(int type);
