#pragma once
// The user logged in to the console, process-wide. The login dialog writes them once when it is
// accepted; the main window and the user pages read them. They keep their values until the process
// ends. GUI thread only.

#include <QString>

// The user record's key.
extern QString currentUserKey;
// The user record's name.
extern QString currentUserName;
// The user record's type: 1 super user, 2 administrator (DtUserType); 0 before a login.
extern int currentUserType;
