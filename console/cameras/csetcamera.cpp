#include "csetcamera.h"

#include "wizardshell.h"

CSetCamera::CSetCamera(QWidget *parent)
    : QDialog(parent)
{
    Tarvex::buildWizardShell(this, tr("Configure Video and Recording"), QSize(600, 400));
}

CSetCamera::~CSetCamera() = default;

#include "moc_csetcamera.cpp"
