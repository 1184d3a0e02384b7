#include "cuserset.h"

#include "cdatalist.h"
#include "dttextfield.h"
#include "wizardshell.h"

CUserSet::CUserSet(const QString &userKey, QWidget *parent)
    : QDialog(parent)
{
    DT_USER_INFO filter {};
    DtText::set(filter.guid, userKey);
    const auto found = DataAccess::users(DT_REQ_USER_GET, &filter, 1);
    const QString name = found.isEmpty() ? QString() : DtText::get(found.begin()->name);
    Tarvex::buildWizardShell(this, tr("User Properties - %1").arg(name), QSize(500, 400));
}

CUserSet::~CUserSet() = default;

#include "moc_cuserset.cpp"
