#include "clogs.h"

CLogs::CLogs(QWidget *parent)
    : QWidget(parent)
{
}

CLogs::~CLogs() = default;

#include "moc_clogs.cpp"
