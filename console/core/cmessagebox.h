#pragma once
// The console's message boxes: caption "Quillmar"; information and warning boxes with one "OK"
// button; questions with "Yes" (first, the default) and "No", of which only "Yes" goes on.
// Caption, texts and button labels are translated. Every box is modal and returns when answered.

#include <QCoreApplication>
#include <QString>

class QWidget;

class CMessageBox
{
    Q_DECLARE_TR_FUNCTIONS(CMessageBox)
public:
    static void information(QWidget *parent, const QString &text);
    static void warning(QWidget *parent, const QString &text);
    // True only when the answer is "Yes"; "No" and closing the box give false.
    static bool question(QWidget *parent, const QString &text);

    CMessageBox() = delete;
};
