/*
 * Stacks the pages above a button strip in a zero-margin column; installing the layouts makes the
 * dialog the parent of the pages, the strip and the buttons, so it deletes them.
 */
#include "wizardframe.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>
#include <QStackedWidget>

namespace Tarvex {

void layOutWizard(
    QDialog *wizard, QStackedWidget *pages, std::initializer_list<QPushButton *> buttons)
{
    auto *bottom = new QWidget;
    bottom->setObjectName(QStringLiteral("bottomwg"));
    auto *row = new QHBoxLayout(bottom);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(10);
    // The stretch precedes the buttons and takes up the spare width.
    row->addStretch(10);
    for (QPushButton *button : buttons)
        row->addWidget(button);

    auto *layout = new QVBoxLayout(wizard);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pages);
    layout->addWidget(bottom);
}

} // namespace Tarvex
