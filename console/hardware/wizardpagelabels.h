#pragma once
// The title and description at the top of the add-hardware wizard's pages, one look for all:
// the title one paragraph in 18-pixel type, colour #3E6C8C; the description word-wrapped with
// 10 pixels above and 15 below. Both texts are the program's own, shown as given.

#include <QString>

class QLabel;
class QWidget;

QLabel *wizardPageTitle(const QString &text, QWidget *parent);
// Gives a title made by wizardPageTitle a new text.
void setWizardPageTitle(QLabel *title, const QString &text);
QLabel *wizardPageDescription(const QString &text, QWidget *parent);
