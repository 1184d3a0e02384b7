/*
 * Hands each slot to a single QWidget call and stores nothing, so the window's state and position
 * live in QWidget alone.
 */
#include "mainwindowbase.h"

MainWindowBase::MainWindowBase(QWidget *parent)
    : QFrame(parent)
{
}

MainWindowBase::~MainWindowBase() = default;

void MainWindowBase::showMax()
{
    setWindowState(Qt::WindowMaximized);
}

void MainWindowBase::showMin()
{
    setWindowState(Qt::WindowMinimized);
}

void MainWindowBase::showNormal()
{
    setWindowState(Qt::WindowNoState);
}

void MainWindowBase::dragMove(const QPoint &point)
{
    move(point);
}
