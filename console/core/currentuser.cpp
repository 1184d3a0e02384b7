#include "currentuser.h"

QString currentUserKey;
QString currentUserName;
int currentUserType = 0;
