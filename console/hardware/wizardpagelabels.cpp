/*
 * Makes the styled labels of a wizard page; the title's paragraph is built in one place, so a
 * later text keeps the same look.
 */
#include "wizardpagelabels.h"

#include <QLabel>

QLabel *wizardPageTitle(const QString &text, QWidget *parent)
{
    auto *title = new QLabel(parent);
    title->setTextFormat(Qt::RichText);
    setWizardPageTitle(title, text);
    return title;
}

void setWizardPageTitle(QLabel *title, const QString &text)
{
    // Escaping keeps a '<' or '&' in the text from being read as markup.
    title->setText(QStringLiteral("<p style=\"font-size:18px; color:#3E6C8C;\">%1</p>")
                       .arg(text.toHtmlEscaped()));
}

QLabel *wizardPageDescription(const QString &text, QWidget *parent)
{
    auto *description = new QLabel(text, parent);
    description->setTextFormat(Qt::PlainText);
    description->setWordWrap(true);
    description->setContentsMargins(0, 10, 0, 15);
    return description;
}
