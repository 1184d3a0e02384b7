/*
 * Builds a static page from two nested layouts: a column with the title, a strip and the
 * description, placed to the right of a side strip.
 */
#include "ctextinfo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

CTextInfo::CTextInfo(const QString &title, const QString &description, QWidget *parent)
    : QWidget(parent)
{
    auto *side = new QLabel;
    side->setObjectName(QStringLiteral("vflb1"));
    auto *titleLabel = new QLabel;
    titleLabel->setContentsMargins(0, 10, 0, 10);
    // No text format is set, so QLabel detects markup itself: "<b>A</b>" shows a bold A, while
    // plain text stays plain.
    titleLabel->setText(title);
    auto *middle = new QLabel;
    middle->setObjectName(QStringLiteral("vflb4"));
    auto *descriptionLabel = new QLabel;
    descriptionLabel->setContentsMargins(20, 0, 0, 0);
    descriptionLabel->setText(description);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(10);
    texts->setContentsMargins(10, 10, 10, 0);
    texts->addWidget(titleLabel);
    texts->addWidget(middle);
    texts->addWidget(descriptionLabel);
    // Keeps the texts at the top when the page is taller than they are.
    texts->addStretch(10);

    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(side);
    layout->addLayout(texts);
    // The labels were created without a parent; installing the layout makes them children of this
    // page, which then deletes them.
    setLayout(layout);
}

CTextInfo::~CTextInfo() = default;

#include "moc_ctextinfo.cpp"
