/*
 * Builds a section's title row and search panel and turns input on them into signals. A mouse
 * press on the title is caught by the event filter and goes out as clicked(); the title is not
 * checked until the owner calls setSelected. The small button acts by role in onBtnClicked, and
 * edits of the search text are passed straight on. That text outlives deselection and decides
 * whether the panel returns with the next selection.
 */
#include "toolboxitemhead.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString smallButtonName(ToolBoxItemHeadButtonRole role)
{
    switch (role) {
    case SearchButtonRole:
        return QStringLiteral("searchBtn");
    case AddButtonRole:
        return QStringLiteral("addBtn");
    case NoButtonRole:
        break;
    }
    return QString();
}
} // namespace

ToolBoxItemHead::ToolBoxItemHead(
    const QString &title, ToolBoxItemHeadButtonRole role, QWidget *parent)
    : QFrame(parent)
    , m_role(role)
    , m_titleButton(new QPushButton(title, this))
    , m_smallButton(new QPushButton(this))
    , m_searchPanel(new QWidget(this))
    , m_searchEdit(new QLineEdit(m_searchPanel))
{
    m_titleButton->setCheckable(true);
    m_titleButton->setFixedHeight(32);
    m_titleButton->setObjectName(QStringLiteral("headerLabel"));
    m_titleButton->installEventFilter(this);

    m_smallButton->setFixedSize(30, 30);
    m_smallButton->setIconSize(QSize(28, 28));
    const QString name = smallButtonName(role);
    if (!name.isEmpty())
        m_smallButton->setObjectName(name);
    m_smallButton->hide();
    connect(m_smallButton, &QPushButton::clicked, this, &ToolBoxItemHead::onBtnClicked);

    m_searchPanel->setFixedHeight(50);
    m_searchPanel->hide();
    m_searchEdit->setObjectName(QStringLiteral("lineEdit"));
    m_searchEdit->setMinimumHeight(25);
    connect(m_searchEdit, &QLineEdit::textChanged, this, &ToolBoxItemHead::searchTextChanged);
    auto *searchLayout = new QHBoxLayout(m_searchPanel);
    searchLayout->setSpacing(1);
    searchLayout->setContentsMargins(2, 2, 2, 2);
    searchLayout->addWidget(new QLabel(tr("Search"), m_searchPanel), 0, Qt::AlignLeft);
    searchLayout->addWidget(m_searchEdit);

    auto *buttons = new QGridLayout;
    buttons->setSpacing(0);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(m_titleButton, 0, 0);
    // Shares the title's grid cell, so the title keeps the full width; created after the title,
    // the button stacks above it.
    buttons->addWidget(m_smallButton, 0, 0, Qt::AlignRight);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(buttons);
    layout->addWidget(m_searchPanel);
    // The head's minimum height is the layout's: 32 with the panel closed, 82 with it open. An
    // explicit minimum of 32 would let a tall content squeeze the open panel and cut its edit.
}

ToolBoxItemHead::~ToolBoxItemHead() = default;

void ToolBoxItemHead::setSelected(bool selected)
{
    if (m_role != NoButtonRole)
        m_smallButton->setVisible(selected);
    // With "abc" in the edit a selection reopens the panel; with an empty edit it stays closed
    // until the search button is clicked.
    m_searchPanel->setVisible(selected && !m_searchEdit->text().isEmpty());
    m_titleButton->setChecked(selected);
}

bool ToolBoxItemHead::eventFilter(QObject *watched, QEvent *event)
{
    // The second press of a quick pair arrives as a double click, so without that type it would
    // reach the button and toggle it.
    if (watched == m_titleButton
        && (event->type() == QEvent::MouseButtonPress
            || event->type() == QEvent::MouseButtonDblClick)) {
        emit clicked();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void ToolBoxItemHead::onBtnClicked()
{
    // isHidden reads the panel's own flag, so the toggle does not depend on ancestors being shown.
    // Receivers of buttonClicked find the panel already switched.
    if (m_role == SearchButtonRole)
        m_searchPanel->setVisible(m_searchPanel->isHidden());
    emit buttonClicked(m_role);
}
