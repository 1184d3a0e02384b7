#include "ccameraproperties.h"

#include <QStackedWidget>
#include <QTreeWidget>

CCameraProperties::CCameraProperties(const QString &cameraName, QWidget *parent)
    : QDialog(parent)
    , m_cameraName(cameraName)
    , m_general(nullptr)
    , m_recording(nullptr)
    , m_paths(nullptr)
    , m_tree(new QTreeWidget(this))
    , m_pages(new QStackedWidget(this))
{
}

CCameraProperties::~CCameraProperties() = default;

void CCameraProperties::showSelectItem(QTreeWidgetItem *, QTreeWidgetItem *) { }

void CCameraProperties::setInfo() { }

#include "moc_ccameraproperties.cpp"
