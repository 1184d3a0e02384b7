/*
 * Builds a small dialog from top to bottom in its constructor: a header strip, the title, the
 * version, a thin line and the button. Nothing changes afterwards, and the dialog owns all its
 * widgets.
 */
#include "cabout.h"

#include "tarvexglobals.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CAbout::CAbout(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("About"));

    auto *layout = new QVBoxLayout(this);
    // The outer layout has no margins so that the header reaches the window's edges; the inner
    // layout brings its own for the text.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QLabel(this);
    header->setObjectName(QStringLiteral("top"));
    layout->addWidget(header);

    auto *inner = new QVBoxLayout;
    inner->setContentsMargins(60, 20, 60, 10);
    inner->setSpacing(20);
    layout->addLayout(inner);

    auto *title = new QLabel(
        QStringLiteral(
            "<p><span style=\"font-size:18px; font-weight:bold; color:#000;\">%1</span></p>")
            .arg(tr("Quillmar")),
        this);
    title->setTextFormat(Qt::RichText);
    inner->addWidget(title);

    auto *version = new QLabel(tr("Version: ") + QLatin1String(Tarvex::Version), this);
    version->setObjectName(QStringLiteral("version"));
    inner->addWidget(version);

    auto *separator = new QLabel(this);
    separator->setObjectName(QStringLiteral("vflb4"));
    separator->setMaximumHeight(3);
    inner->addWidget(separator);

    auto *ok = new QPushButton(tr("OK"), this);
    inner->addWidget(ok, 0, Qt::AlignRight);
    // Closing a visible dialog rejects it, so a caller using exec() gets the rejected result from
    // this button too.
    connect(ok, &QPushButton::clicked, this, &CAbout::close);
}

CAbout::~CAbout() = default;

#include "moc_cabout.cpp"
