/*
 * Compares the counter before raising it, so focusIn goes out on the first focus-in alone.
 */
#include "cedit.h"

CEdit::CEdit(QWidget *parent)
    : QLineEdit(parent)
{
}

void CEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (m_focusCount++ == 0)
        emit focusIn();
}

void CEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
}

#include "moc_cedit.cpp"
