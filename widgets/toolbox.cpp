#include "toolbox.h"

#include <QVBoxLayout>

ToolBox::ToolBox(QWidget *parent)
    : QFrame(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
}

ToolBox::~ToolBox() = default;

ToolBoxItem *ToolBox::addItem(
    const QString &title, QWidget *content, ToolBoxItemHeadButtonRole role)
{
    // The item copes with a null content (a head alone); the warning names this call as well, as
    // it is the one the caller made.
    if (!content)
        qWarning("ToolBox::addItem: null content widget for section \"%s\"", qUtf8Printable(title));
    auto *item = new ToolBoxItem(title, content, role, this);
    connect(item, &ToolBoxItem::clicked, this, &ToolBox::onItemClicked);
    m_layout->addWidget(item);
    selectItem(item);
    return item;
}

void ToolBox::selectItem(ToolBoxItem *item)
{
    if (item == m_currentItem)
        return;
    // m_currentItem is a QPointer: a section its owner deleted is simply no longer open.
    if (m_currentItem)
        m_currentItem->setSelected(false);
    m_currentItem = item;
    if (m_currentItem)
        m_currentItem->setSelected(true);
}

void ToolBox::onItemClicked(ToolBoxItem *item)
{
    selectItem(item);
}
