#include "wizardpagelabels.h"

#include <QLabel>

QLabel *wizardPageTitle(const QString &text, QWidget *parent)
{
    auto *title = new QLabel(QStringLiteral("<p style=\"font-size:18px; color:#3E6C8C;\">%1</p>")
                                 .arg(text.toHtmlEscaped()),
        parent);
    title->setTextFormat(Qt::RichText);
    return title;
}

QLabel *wizardPageDescription(const QString &text, QWidget *parent)
{
    auto *description = new QLabel(text, parent);
    description->setTextFormat(Qt::PlainText);
    description->setWordWrap(true);
    description->setContentsMargins(0, 10, 0, 15);
    return description;
}
