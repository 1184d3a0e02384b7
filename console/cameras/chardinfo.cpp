#include "chardinfo.h"

#include <QLabel>
#include <QTableWidget>

CHardInfo::CHardInfo(QWidget *parent)
    : QWidget(parent)
{
}

CHardInfo::~CHardInfo() = default;

void CHardInfo::setPieview(QTableWidgetItem *, QTableWidgetItem *) { }

#include "moc_chardinfo.cpp"
