/*
 * Stacks a header, a content area and a hidden grip, and toggles the content area on header
 * clicks. Visibility, chevron and m_expanded change together in expand(), which the constructor,
 * the click slot and both content setters go through. Content arrives either as a widget, placed
 * in a grid made on demand, or as a ready layout.
 */
#include "expander.h"

#include "dragthumb.h"
#include "expanderheader.h"

#include <QGridLayout>
#include <QVBoxLayout>

Expander::Expander(const QString &iconName, const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_header(new ExpanderHeader(iconName, title))
    , m_contentArea(new QWidget(this))
    , m_dragThumb(new DragThumb(this))
{
    m_header->setObjectName(QStringLiteral("expanderHeader"));
    m_header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_contentArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_dragThumb->setFixedHeight(12);
    m_dragThumb->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(5);
    layout->setContentsMargins(0, 0, 0, 0);
    // The header was created without a parent; adding it here makes it a child of this widget.
    layout->addWidget(m_header);
    layout->addWidget(m_contentArea);
    layout->addWidget(m_dragThumb);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    connect(m_header, &ExpanderHeader::clicked, this, &Expander::onHeaderClicked);
    // Brings content area, chevron and flag into the same collapsed state from the start.
    expand(false);
}

Expander::~Expander() = default;

void Expander::expand(bool expanded)
{
    m_contentArea->setVisible(expanded);
    m_header->setIndicatorDirection(expanded ? IndicatorLabel::Up : IndicatorLabel::Down);
    m_expanded = expanded;
}

void Expander::onHeaderClicked()
{
    expand(!m_expanded);
}

void Expander::addContentWidget(QWidget *widget)
{
    // The grid is made only once; a layout set earlier through setContentLayout is used as it is.
    if (!m_contentArea->layout()) {
        auto *grid = new QGridLayout(m_contentArea);
        grid->setSpacing(0);
        grid->setContentsMargins(0, 0, 0, 0);
    }
    // Giving the current content widget again must not delete the widget being handed in: it
    // stays where it is, and the section collapses as for any new content.
    if (widget && widget == m_content) {
        expand(false);
        return;
    }
    if (m_content) {
        m_contentArea->layout()->removeWidget(m_content);
        // Deleting the widget also clears m_content, a QPointer, so the return below for null
        // leaves no dangling pointer.
        delete m_content;
    }
    if (!widget)
        return;

    // The layout reparents the widget to the content area, which then deletes it along with the
    // expander.
    m_contentArea->layout()->addWidget(widget);
    m_content = widget;
    expand(false);
}

void Expander::setContentLayout(QLayout *layout)
{
    if (!layout)
        return;
    m_contentArea->setLayout(layout);
    expand(false);
}

void Expander::enableSetting(bool enable)
{
    m_setting = enable;
    m_header->setState(enable ? 1 : 0);
}

bool Expander::isSetting() const
{
    return m_setting;
}
