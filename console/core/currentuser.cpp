/*
 * Holds the logged-in user's globals and answers what that user may see or delete. visibleUsers
 * filters the stored accounts through mayShowUser, whereas mayDeleteUser works only from the types
 * it is given.
 */
#include "currentuser.h"

#include "dtshared.h"
#include "dttextfield.h"
#include "service/cdatalist.h"
#include "tarvexglobals.h"

QString currentUserKey;
QString currentUserName;
int currentUserType = 0;

bool mayShowUser(const QString &name, int type)
{
    // One match is enough. An administrator thus sees himself by name, but not a second
    // administrator; the name comparison is case-sensitive.
    return currentUserType == DT_USER_SUPER || type == DT_USER_BASIC || name == currentUserName;
}

QList<DT_USER_INFO> visibleUsers()
{
    DT_USER_INFO filter {};
    const auto users = DataAccess::users(DT_REQ_USER_GET_ALL, &filter, 0);
    QList<DT_USER_INFO> shown;
    for (const DT_USER_INFO &user : users) {
        if (mayShowUser(DtText::get(user.name), user.userType))
            shown.append(user);
    }
    return shown;
}

bool mayDeleteUser(int loggedInType, int userType)
{
    // A logged-in basic user matches neither line, so the answer is false for every account type.
    return (loggedInType == DT_USER_SUPER && userType != DT_USER_SUPER)
        || (loggedInType == DT_USER_ADMIN && userType != DT_USER_ADMIN);
}

QIcon userIcon(int type)
{
    QString file;
    switch (type) {
    case DT_USER_SUPER:
        file = QStringLiteral("25-1.png");
        break;
    case DT_USER_ADMIN:
        file = QStringLiteral("27.png");
        break;
    case DT_USER_BASIC:
        file = QStringLiteral("25.png");
        break;
    default:
        return QIcon();
    }
    return QIcon(Tarvex::programFile(QStringLiteral("/Skin/Management/tree/") + file));
}
