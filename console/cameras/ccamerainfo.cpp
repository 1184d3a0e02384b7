#include "ccamerainfo.h"

#include "videownd.h"

#include <QStackedWidget>
#include <QTreeWidget>

CCameraInfo::CCameraInfo(QWidget *parent)
    : QWidget(parent)
{
    m_tree = new QTreeWidget(this);
    m_stack = new QStackedWidget(this);
    m_preview = new VideoWnd(false, this);
}

CCameraInfo::~CCameraInfo()
{
    m_preview->autoStop();
}

void CCameraInfo::stopPreview()
{
    m_preview->autoStop();
}

void CCameraInfo::setCamera() { }

void CCameraInfo::showChangeItem(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    Q_UNUSED(current);
    Q_UNUSED(previous);
}

void CCameraInfo::refreshData() { }

void CCameraInfo::initTree(QTreeWidget *tree)
{
    Q_UNUSED(tree);
}

void CCameraInfo::startPreview(const QString &cameraName)
{
    Q_UNUSED(cameraName);
}

#include "moc_ccamerainfo.cpp"
