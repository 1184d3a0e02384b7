#include "toolboxitem.h"

#include "toolboxitemhead.h"

#include <QVBoxLayout>

ToolBoxItem::ToolBoxItem(
    const QString &title, QWidget *content, ToolBoxItemHeadButtonRole role, QWidget *parent)
    : QFrame(parent)
    , m_head(new ToolBoxItemHead(title, role, this))
    , m_content(content)
{
    m_head->setObjectName(QStringLiteral("header"));
    connect(m_head, &ToolBoxItemHead::searchTextChanged, this, &ToolBoxItem::searchTextChanged);
    connect(m_head, &ToolBoxItemHead::buttonClicked, this, &ToolBoxItem::headButtonClicked);
    connect(m_head, &ToolBoxItemHead::clicked, this, &ToolBoxItem::onHeadClicked);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_head);
    // A null content would be dereferenced here and on every selection: the section is then a
    // head alone, and the caller learns of its mistake from the warning.
    if (m_content) {
        m_content->hide();
        layout->addWidget(m_content);
    } else {
        qWarning("ToolBoxItem: null content widget for section \"%s\"; it has no content",
            qUtf8Printable(title));
    }
}

ToolBoxItem::~ToolBoxItem() = default;

void ToolBoxItem::setSelected(bool selected)
{
    m_head->setSelected(selected);
    if (m_content)
        m_content->setVisible(selected);
}

void ToolBoxItem::onHeadClicked()
{
    emit clicked(this);
}
