#include "cadduser.h"

#include "wizardshell.h"

CAddUser::CAddUser(QWidget *parent)
    : QDialog(parent)
{
    Tarvex::buildWizardShell(this, tr("Add New Users"), QSize(600, 400));
}

CAddUser::~CAddUser() = default;

#include "moc_cadduser.cpp"
