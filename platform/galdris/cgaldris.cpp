/*
 * Implements a dialog whose constructor flag and setInfo calls are ignored; its private object is
 * empty.
 */
#include "cgaldris.h"

class CGaldrisPrivate
{
};

CGaldris::CGaldris(bool, QWidget *parent)
    : QDialog(parent)
    , d(new CGaldrisPrivate)
{
}

CGaldris::~CGaldris()
{
    delete d;
}

void CGaldris::setInfo(bool) { }

void CGaldris::setInfo(const QString &, const QString &, const QString &, int) { }

#include "moc_cgaldris.cpp"
