/*
 * Each focus handler emits its signal first, then lets QLineEdit do its own focus work.
 */
#include "cpathedit.h"

CPathEdit::CPathEdit(QWidget *parent)
    : QLineEdit(parent)
{
}

void CPathEdit::focusInEvent(QFocusEvent *event)
{
    emit focusIn();
    QLineEdit::focusInEvent(event);
}

void CPathEdit::focusOutEvent(QFocusEvent *event)
{
    emit focusOut();
    QLineEdit::focusOutEvent(event);
}

#include "moc_cpathedit.cpp"
