#pragma once
// The console's message boxes. Every box is modal, shows its text as plain text (a stored name
// such as "<b>x</b>" shows as those characters) and returns when answered.
//
// By default the caption is "Quillmar"; information and warning boxes have one button "OK";
// questions have "Yes" (first, the default) and "No". Caption, texts and button labels are
// translated. A box whose caption or buttons say something else passes Options; an empty field
// keeps its default:
//
//   if (CMessageBox::information(this, tr("Restart now?"), { QString(), tr("Ok"), tr("Cancel") }))
//   CMessageBox::question(this, tr("Add it?"), { tr("Hardware"), tr("Add"), tr("Cancel") });
//
// Every box returns true only when its first button was pressed. A second button, Escape and
// the window's close box give false; a box with one button returns true however it is closed.

#include <QCoreApplication>
#include <QString>

class QWidget;

class CMessageBox
{
    Q_DECLARE_TR_FUNCTIONS(CMessageBox)
public:
    struct Options
    {
        QString caption; // empty: "Quillmar"
        QString accept; // the first button, the default: empty gives "OK", for a question "Yes"
        QString reject; // a second button, Escape's: empty gives none, for a question "No"
    };

    static bool information(QWidget *parent, const QString &text, const Options &options = {});
    static bool warning(QWidget *parent, const QString &text, const Options &options = {});
    static bool question(QWidget *parent, const QString &text, const Options &options = {});

    CMessageBox() = delete;
};
