#pragma once
// The frame of the console's wizards: the pages fill the dialog above the "bottomwg" strip, whose
// buttons sit on its right in the order given. The style sheet addresses the strip by that name;
// each wizard connects its buttons itself, since each tells them apart in its own slot.

#include <initializer_list>

class QDialog;
class QPushButton;
class QStackedWidget;

namespace Tarvex {

void layOutWizard(
    QDialog *wizard, QStackedWidget *pages, std::initializer_list<QPushButton *> buttons);

} // namespace Tarvex
