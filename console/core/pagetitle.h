#pragma once
// The bold 18-pixel title a console page opens with ("Service Control:", "Server Access
// Summary:", "Logs Control:"): one rich-text paragraph between line breaks, aligned to the top.

#include <QLabel>

namespace Tarvex {

inline QLabel *pageTitle(const QString &text, QWidget *page, bool wordWrap = true)
{
    auto *title = new QLabel(page);
    title->setTextFormat(Qt::RichText);
    title->setText(QStringLiteral("<p style=\"font-size:18px; font-weight:bold; color:#000;\"><br>")
        + text + QStringLiteral("<br></p>"));
    title->setContentsMargins(30, 0, 30, 0);
    title->setWordWrap(wordWrap);
    title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return title;
}

} // namespace Tarvex
