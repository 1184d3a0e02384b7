/*
 * A bare widget: the constructor only passes its parent on.
 */
#include "cconfigwizard.h"

CConfigWizard::CConfigWizard(QWidget *parent)
    : QWidget(parent)
{
}

CConfigWizard::~CConfigWizard() = default;

#include "moc_cconfigwizard.cpp"
