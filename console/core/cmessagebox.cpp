#include "cmessagebox.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

int run(QWidget *parent, QMessageBox::Icon icon, const QString &text, bool askYesNo)
{
    QMessageBox box(icon, CMessageBox::tr("Quillmar"), text, QMessageBox::NoButton, parent);
    if (askYesNo) {
        QPushButton *yes = box.addButton(CMessageBox::tr("Yes"), QMessageBox::YesRole);
        QPushButton *no = box.addButton(CMessageBox::tr("No"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() == yes ? 1 : 0;
    }
    QPushButton *ok = box.addButton(CMessageBox::tr("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
    return 1;
}

} // namespace

void CMessageBox::information(QWidget *parent, const QString &text)
{
    run(parent, QMessageBox::Information, text, false);
}

void CMessageBox::warning(QWidget *parent, const QString &text)
{
    run(parent, QMessageBox::Warning, text, false);
}

bool CMessageBox::question(QWidget *parent, const QString &text)
{
    return run(parent, QMessageBox::Question, text, true) == 1;
}
