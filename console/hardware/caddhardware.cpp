#include "caddhardware.h"

#include "wizardshell.h"

CAddHardware::CAddHardware(QWidget *parent)
    : QDialog(parent)
{
    Tarvex::buildWizardShell(this, tr("Add Hardware"), QSize(600, 400));
}

CAddHardware::~CAddHardware() = default;

#include "moc_caddhardware.cpp"
