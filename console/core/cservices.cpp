#include "cservices.h"

CServices::CServices(QWidget *parent)
    : QWidget(parent)
{
}

CServices::~CServices() = default;

#include "moc_cservices.cpp"
